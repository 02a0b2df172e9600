#include "content/scenes/MenuScreenParts.h"

#include "content/scenes/ButtonCaption.h"
#include "content/scenes/Palette.h"
#include "engine/ui/UiBuild.h"
#include "game/ui/LocalizationScript.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/ScreenBackKey.h"
#include "game/ui/UserInterface_Manager.h"
#include "game/ui/_SoundManager.h"

using eng::GameObject;
using eng::Vec2;
using eng::Vec4;

namespace menuscreens {

eng::Text& MenuText(const MenuScreenContext& ctx, eng::Ref<eng::Text> LocalizationScript::*field, eng::Text& label) {
    if (ctx.words) return ctx.words->Bind(field, label);
    if (const char* phrase = LocalizationScript::PhraseOf(field)) Localize(label, phrase);
    return label;
}

MenuScreen& ScreenPanel(const MenuScreenContext& ctx, const char* name, Vec4 color) {
    GameObject& panel = ui::Panel(*ctx.canvas, name, color);
    panel.AddComponent<eng::Button>(); // a press between the widgets goes nowhere
    auto& screen = panel.AddComponent<MenuScreen>();
    screen.menu = ctx.menu;
    panel.AddComponent<ScreenBackKey>().screen = &screen;
    panel.SetActive(false);
    return screen;
}

eng::Button& ScreenButton(const MenuScreenContext& ctx, eng::Transform& parent, const char* name, const char* phrase,
                          Vec2 anchor, Vec2 offset, Vec2 size, Vec4 color, float fontSize) {
    eng::Button& b = ui::ButtonWidget(parent, name, "", anchor, offset, size, color);
    b.GetComponent<eng::Image>()->sprite = "round";
    eng::Text& caption = CaptionOf(b);
    caption.fontSize = fontSize;
    caption.minFontSize = 12.0f;
    caption.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {size.x - 24.0f, size.y - 12.0f};
    if (phrase && *phrase) Localize(caption, phrase);
    ui::OnClick(b, ctx.sound, &_SoundManager::Play_One_Shot_Clip);
    return b;
}

eng::Image& CoinIcon(eng::Transform& parent, const char* name, Vec2 anchor, Vec2 offset, float size) {
    eng::Image& coin = ui::Shape(parent, name, anchor, offset, {size, size}, "circle", {0.8f, 0.5f, 0.06f, 1});
    // At size 54 the face is about 40 across, which leaves a rim of about 7 all round.
    ui::Shape(coin.transform(), "Face", {0.5f, 0.5f}, {0, 0}, {size * 0.74f, size * 0.74f}, "circle",
              {1.0f, 0.84f, 0.24f, 1});
    return coin;
}

eng::Text& CoinPill(eng::Transform& screen, const char* labelName) {
    eng::Transform& pill = ui::Shape(screen, "CoinPill", {1, 1}, {-150, -70}, {240, 76}, "round", {0, 0, 0, 0.35f})
                               .transform();
    CoinIcon(pill, "CoinIcon", {0, 0.5f}, {40, 0}, 54);
    eng::Text& coins = ui::Label(pill, labelName, "0", {0, 0.5f}, {80, 0}, 40, palette::kGold);
    coins.alignment = eng::TextAlign::Left;
    auto* rt = coins.gameObject().GetComponent<eng::RectTransform>();
    rt->pivot = {0, 0.5f};
    rt->sizeDelta = {150, 56};
    return coins;
}

eng::Text& Title(eng::Transform& screen, const char* name, const char* phrase, float y, Vec4 color) {
    eng::Text& t = ui::Label(screen, name, "", {0.5f, 1}, {0, y}, 64, color);
    t.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {640, 90};
    Localize(t, phrase);
    return t;
}

eng::Button& BackButton(const MenuScreenContext& ctx, MenuScreen& screen) {
    const std::string name = screen.gameObject().name + "Back";
    eng::Button& back = ScreenButton(ctx, screen.transform(), name.c_str(), "BACK", {0, 1}, {115, -70}, {190, 76},
                                     palette::menu::kOrange, 32);
    ui::OnClick(back, screen, &MenuScreen::Close);
    return back;
}

} // namespace menuscreens
