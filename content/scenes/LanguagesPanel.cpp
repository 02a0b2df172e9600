#include "content/scenes/LanguagesPanel.h"

#include "content/scenes/ButtonCaption.h"

#include <string>
#include <string_view>

#include "content/scenes/Palette.h"
#include "engine/ui/UiBuild.h"
#include "game/ui/LocalizationScript.h"
#include "game/ui/LocalizedText.h"

namespace ui {
namespace {

using eng::Vec2;
using eng::Vec4;

constexpr Vec4 kBackdrop{0.10f, 0.16f, 0.30f, 0.94f};
constexpr Vec4 kRow{0.98f, 0.96f, 0.90f, 1.0f};
using palette::languages::kInk;
constexpr Vec4 kRing{0.55f, 0.58f, 0.66f, 1.0f};
constexpr Vec4 kMark{0.24f, 0.70f, 0.30f, 1.0f};
using palette::languages::kGold;

constexpr Vec4 kBackOrange = palette::menu::kOrange; // every screen's BACK
using palette::kWhite;

constexpr float kRowW = 520, kRowH = 88, kRowStep = 100;
// The band the rows share, from the panel's centre: under the title, down to well above the foot
// of the screen (nine rows at the full step fill it).
constexpr float kRowsTop = 384, kRowsBottom = -504;

// The rows' size: the full step while they fit the band, else all shrunk alike so the last one
// still ends where the band does.
struct RowFit {
    float step = kRowStep, height = kRowH, scale = 1.0f;
};
RowFit Fit(size_t rows) {
    const float band = kRowsTop - kRowsBottom;
    const float full = static_cast<float>(rows - 1) * kRowStep + kRowH;
    if (rows < 2 || full <= band) return {};
    const float scale = band / full;
    return {kRowStep * scale, kRowH * scale, scale};
}

eng::Toggle& LanguageToggle(eng::Transform& panel, std::string_view name, std::string_view caption, float y,
                            const RowFit& fit) {
    eng::Image& row = Shape(panel, std::string(name), {0.5f, 0.5f}, {0, y}, {kRowW, fit.height}, "round", kRow);
    auto& toggle = row.gameObject().AddComponent<eng::Toggle>();
    Shape(row.transform(), "Ring", {0.0f, 0.5f}, {56, 0}, Vec2(48) * fit.scale, "circle", kRing);
    eng::Image& mark = Shape(row.transform(), "Check", {0.0f, 0.5f}, {56, 0}, Vec2(30) * fit.scale, "circle", kMark);
    toggle.graphic = &mark.gameObject();
    eng::Text& label = Label(row.transform(), "Caption", std::string(caption), {0.5f, 0.5f}, {40, 0}, 44 * fit.scale, kInk);
    label.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {kRowW - 160, fit.height - 8};
    label.bestFit = true;
    return toggle;
}

} // namespace

eng::GameObject& BuildLanguagesPanel(eng::Transform& parent, LocalizationScript& script) {
    eng::GameObject& panel = Panel(parent, "LanguagesPanel", kBackdrop);
    panel.AddComponent<eng::Button>(); // a press between the rows must not reach the menu beneath
    // The title and BACK sit where every other menu screen has them.
    eng::Text& title = Label(panel.transform(), "LanguagesTitle", "LANGUAGES", {0.5f, 1.0f}, {0, -175}, 64, kGold);
    title.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {640, 90};
    title.bestFit = true;
    script.Bind(&LocalizationScript::languagesText, title);

    // A row per language the script offers, top to bottom in its order.
    const RowFit fit = Fit(script.languages.size());
    float y = kRowsTop - fit.height / 2;
    for (const Language& l : script.languages) {
        eng::Toggle& toggle = LanguageToggle(panel.transform(), l.toggle, l.ownName, y, fit);
        *script.ToggleFor(l.name) = &toggle;
        script.ListenTo(toggle, std::string(l.name));
        y -= fit.step;
    }

    eng::Button& back = ButtonWidget(panel.transform(), "LanguagesBack", "BACK", {0.0f, 1.0f}, {115, -70}, {190, 76},
                                     kBackOrange);
    back.GetComponent<eng::Image>()->sprite = "round";
    eng::Text& caption = CaptionOf(back);
    caption.color = kWhite;
    caption.fontSize = 32;
    Localize(caption, "BACK");
    back.AddListener([p = eng::Ref<eng::GameObject>(&panel)] {
        if (p) p->SetActive(false);
    });
    panel.SetActive(false);
    return panel;
}

} // namespace ui
