#include "content/scenes/LanguagesPanel.h"

#include "content/scenes/Palette.h"
#include "engine/ui/UiBuild.h"
#include "game/ui/LocalizationScript.h"
#include "game/ui/LocalizedText.h"

namespace ui {
namespace {

using eng::Vec2;
using eng::Vec4;

struct Choice {
    const char* language; // the phrase table's name, which is also what is stored
    const char* ownName;  // what a reader of the language calls it: never translated
    const char* toggleName;
    eng::Ref<eng::Toggle> LocalizationScript::*field;
};
// Top to bottom as the player reads the list.
const Choice kChoices[] = {
    {"English", "English", "englishToggle", &LocalizationScript::englishToggle},
    {"German", "Deutsch", "germmanToggle", &LocalizationScript::germmanToggle},
    {"French", "Français", "frenchToggle", &LocalizationScript::frenchToggle},
    {"Spanish", "Español", "spanishToggle", &LocalizationScript::spanishToggle},
    {"Russian", "Русский", "russianToggle", &LocalizationScript::russianToggle},
    {"Arabic", "العربية", "arabicToggle", &LocalizationScript::arabicToggle},
    {"Hindi", "हिन्दी", "hindiToggle", &LocalizationScript::hindiToggle},
    {"Chinese", "中文", "chineseToggle", &LocalizationScript::chineseToggle},
    {"Japanese", "日本語", "japaneseToggle", &LocalizationScript::japaneseToggle},
};

constexpr Vec4 kBackdrop{0.10f, 0.16f, 0.30f, 0.94f};
constexpr Vec4 kRow{0.98f, 0.96f, 0.90f, 1.0f};
using palette::languages::kInk;
constexpr Vec4 kRing{0.55f, 0.58f, 0.66f, 1.0f};
constexpr Vec4 kMark{0.24f, 0.70f, 0.30f, 1.0f};
using palette::languages::kGold;

constexpr Vec4 kBackOrange = palette::menu::kOrange; // every screen's BACK
using palette::kWhite;

constexpr float kRowW = 520, kRowH = 88, kRowStep = 100, kFirstRowY = 340; // from the panel's centre

eng::Toggle& LanguageToggle(eng::Transform& panel, const char* name, const char* caption, float y) {
    eng::Image& row = Shape(panel, name, {0.5f, 0.5f}, {0, y}, {kRowW, kRowH}, "round", kRow);
    auto& toggle = row.gameObject().AddComponent<eng::Toggle>();
    Shape(row.transform(), "Ring", {0.0f, 0.5f}, {56, 0}, {48, 48}, "circle", kRing);
    eng::Image& mark = Shape(row.transform(), "Check", {0.0f, 0.5f}, {56, 0}, {30, 30}, "circle", kMark);
    toggle.graphic = &mark.gameObject();
    eng::Text& label = Label(row.transform(), "Caption", caption, {0.5f, 0.5f}, {40, 0}, 44, kInk);
    label.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {kRowW - 160, kRowH - 8};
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
    script.languagesText = &title;

    float y = kFirstRowY;
    for (const Choice& c : kChoices) {
        eng::Toggle& toggle = LanguageToggle(panel.transform(), c.toggleName, c.ownName, y);
        script.*c.field = &toggle;
        script.ListenTo(toggle, c.language);
        y -= kRowStep;
    }

    eng::Button& back = ButtonWidget(panel.transform(), "LanguagesBack", "BACK", {0.0f, 1.0f}, {115, -70}, {190, 76},
                                     kBackOrange);
    back.GetComponent<eng::Image>()->sprite = "round";
    eng::Text* caption = back.transform().Find("Caption")->gameObject().GetComponent<eng::Text>();
    caption->color = kWhite;
    caption->fontSize = 32;
    Localize(*caption, "BACK");
    back.AddListener([p = eng::Ref<eng::GameObject>(&panel)] {
        if (p) p->SetActive(false);
    });
    panel.SetActive(false);
    return panel;
}

} // namespace ui
