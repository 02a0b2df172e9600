#include "game/ui/PopupAnimationController.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/ui/Widgets.h"

namespace {
constexpr float kCloseSeconds = 0.5f;
// How small the popup gets before it is hidden: shrinking to nothing reads as a glitch, not a close.
constexpr float kClosedScale = 0.6f;
} // namespace

PopupAnimationController::PopupAnimationController() {
    Expose(kDisablePopup, &PopupAnimationController::DisablePopup);
}

eng::AnimationClipPtr PopupAnimationController::PopupCloseClip() {
    static const eng::AnimationClipPtr clip =
        eng::MakeClip("PopupClose", kCloseSeconds, false, [](eng::GameObject& root, float t) {
            const float k = std::clamp(t / kCloseSeconds, 0.0f, 1.0f);
            const float eased = k * k; // slow at first, so the player sees it go
            const float s = 1.0f - (1.0f - kClosedScale) * eased;
            root.transform().SetLocalScale({s, s, 1.0f});
            if (auto* group = root.GetComponent<eng::CanvasGroup>()) group->alpha = 1.0f - eased;
        });
    return clip;
}

void PopupAnimationController::ReverseAnimationForPopu() {
    if (auto* anim = GetComponent<eng::Animation>()) anim->Play("PopupClose");
    Invoke(kDisablePopup, kCloseSeconds);
}

void PopupAnimationController::DisablePopup() {
    auto* rect = GetComponent<eng::RectTransform>();
    // The clip's pose stays on the object; the next opening starts whole again.
    transform().SetLocalScale(eng::Vec3(1.0f));
    if (auto* group = GetComponent<eng::CanvasGroup>()) group->alpha = 1.0f;
    if (auto* anim = GetComponent<eng::Animation>()) anim->Stop();
    if (_parentDeactive) {
        if (rect) {
            rect->offsetMin({0, 0});
            rect->offsetMax({0, 0});
            if (statPopup) rect->sizeDelta = {677, 1129};
            if (GDRP) rect->sizeDelta = {520, 418};
            if (GDRP1) rect->sizeDelta = {520, 788};
        }
        eng::Transform* parent = transform().parent();
        if (parent && parent->IsAlive()) parent->gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(false);
    if (!rect) return;
    if (statPopup) rect->sizeDelta = {0, 0};
    rect->offsetMin({0, 0});
    rect->offsetMax({0, 0});
}
