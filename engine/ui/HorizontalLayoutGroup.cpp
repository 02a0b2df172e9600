/*
 * Places a row of child widgets by rewriting their RectTransforms. One pass collects the active
 * children that have a RectTransform and adds up their widths, then a gap is chosen and a running
 * left edge walks the row in child order. Nothing is remembered between calls.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/ui/Widgets.h"

namespace eng {

void HorizontalLayoutGroup::Layout() {
    const auto* own = GetComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> row;
    for (Transform* child : transform().children()) {
        GameObject& g = child->gameObject();
        if (!g.activeSelf()) continue;
        if (auto* r = g.GetComponent<RectTransform>()) row.push_back(r);
    }
    if (row.empty()) return;
    float used = 0.0f;
    for (const RectTransform* r : row) used += r->sizeDelta.x;
    const float width = own->sizeDelta.x - paddingLeft - paddingRight;
    const float n = static_cast<float>(row.size());
    float gap = spacing;
    // Two children or more are needed, since the free width is shared among n - 1 gaps. Three
    // children of 100 in a width of 400 leave 100, so 50 a gap, which a maxSpacing of 40 cuts to
    // 40.
    if (spread && row.size() > 1) gap = std::clamp((width - used) / (n - 1.0f), spacing, maxSpacing < spacing ? spacing : maxSpacing);
    // Children are anchored at the middle of the row; the row is centred in the width inside the padding.
    float x = -own->sizeDelta.x * 0.5f + paddingLeft + (width - used - gap * (n - 1.0f)) * 0.5f;
    for (RectTransform* r : row) {
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        r->pivot = {0.5f, 0.5f};
        r->anchoredPosition = {x + r->sizeDelta.x * 0.5f, 0.0f};
        x += r->sizeDelta.x + gap;
    }
}

} // namespace eng
