#include "content/scenes/MenuScreenParts.h"

#include "content/scenes/CharacterScreen.h"
#include "content/scenes/GoalsScreen.h"
#include "content/scenes/StatisticsScreen.h"
#include "engine/ui/UiBuild.h"
#include "content/scenes/UpgradeStoreScreen.h"
#include "engine/input/Input.h"
#include "game/profile/DataManager.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UserInterface_Manager.h"
#include "game/ui/_SoundManager.h"

using eng::GameObject;
using eng::Ref;
using eng::Vec2;
using eng::Vec4;

namespace menuscreens {
namespace {

void ShowMainPanel(UserInterface_Manager* menu, bool on) {
    if (!menu) return;
    if (auto* panel = menu->MainMenu.Get()) panel->SetActive(on);
}

// The back key closes the screen in the frame's timed calls, after every Update: the menu's own
// back-key check in the same frame still sees its panel hidden and opens no exit panel.
class ScreenBackKey : public eng::Behaviour {
public:
    Ref<UserInterface_Manager> menu;
    static constexpr eng::CallName<ScreenBackKey> kClose{"Close"};
    ScreenBackKey() { Expose(kClose, &ScreenBackKey::Close); }
    void Update() override {
        if (eng::Input::GetKeyDown(eng::Key::Back)) Invoke(kClose, 0.0f);
    }
    void Close() {
        if (gameObject().activeSelf()) CloseScreen(menu.Get(), gameObject());
    }
};

} // namespace

bool HasOwnScreen(std::string_view buttonName) {
    return buttonName == "Upgrades" || buttonName == "Characters" || buttonName == "Statistics" ||
           buttonName == "Missions" || buttonName == "DailyChallenge";
}

void BuildMenuScreens(const MenuScreenContext& ctx, eng::Transform& mainPanel) {
    GameObject& upgrades = BuildUpgradeStoreScreen(ctx);
    GameObject& characters = BuildCharacterScreen(ctx, upgrades);
    GameObject& statistics = BuildStatisticsScreen(ctx);
    GameObject& goals = BuildGoalsScreen(ctx);
    const std::pair<const char*, GameObject*> hooks[] = {{"Upgrades", &upgrades},
                                                         {"Characters", &characters},
                                                         {"Statistics", &statistics},
                                                         {"Missions", &goals},
                                                         {"DailyChallenge", &goals}};
    for (const auto& [name, screen] : hooks) {
        eng::Transform* t = mainPanel.Find(name);
        eng::Button* opener = t ? t->gameObject().GetComponent<eng::Button>() : nullptr;
        if (opener) OpensScreen(ctx, *opener, *screen);
    }
}

GameObject& ScreenPanel(const MenuScreenContext& ctx, const char* name, Vec4 color) {
    GameObject& panel = ui::Panel(*ctx.canvas, name, color);
    panel.AddComponent<eng::Button>(); // a press between the widgets goes nowhere
    panel.AddComponent<ScreenBackKey>().menu = ctx.menu;
    panel.SetActive(false);
    return panel;
}

eng::Text& Caption(eng::Button& button) {
    return *button.transform().Find("Caption")->gameObject().GetComponent<eng::Text>();
}

eng::Button& ScreenButton(const MenuScreenContext& ctx, eng::Transform& parent, const char* name, const char* phrase,
                          Vec2 anchor, Vec2 offset, Vec2 size, Vec4 color, float fontSize) {
    eng::Button& b = ui::ButtonWidget(parent, name, "", anchor, offset, size, color);
    b.GetComponent<eng::Image>()->sprite = "round";
    eng::Text& caption = Caption(b);
    caption.fontSize = fontSize;
    caption.minFontSize = 12.0f;
    caption.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {size.x - 24.0f, size.y - 12.0f};
    if (phrase && *phrase) Localize(caption, phrase);
    ui::OnClick(b, ctx.sound, &_SoundManager::Play_One_Shot_Clip);
    return b;
}

bool ShowAfford(eng::Image& button, eng::Text* priceLabel, int64_t price, Vec4 buyable, Vec4 priceColor) {
    const DataManager* data = DataManager::data.Get();
    const bool shortOf = price >= 0 && data && data->TotalCoins() < price;
    button.color = shortOf ? kGrey : buyable;
    if (priceLabel) priceLabel->color = shortOf ? kShortPrice : priceColor;
    return shortOf;
}

eng::Image& CoinIcon(eng::Transform& parent, const char* name, Vec2 anchor, Vec2 offset, float size) {
    eng::Image& coin = ui::Shape(parent, name, anchor, offset, {size, size}, "circle", {0.8f, 0.5f, 0.06f, 1});
    ui::Shape(coin.transform(), "Face", {0.5f, 0.5f}, {0, 0}, {size * 0.74f, size * 0.74f}, "circle",
              {1.0f, 0.84f, 0.24f, 1});
    return coin;
}

eng::Text& CoinPill(eng::Transform& screen, const char* labelName) {
    eng::Transform& pill = ui::Shape(screen, "CoinPill", {1, 1}, {-150, -70}, {240, 76}, "round", {0, 0, 0, 0.35f})
                               .transform();
    CoinIcon(pill, "CoinIcon", {0, 0.5f}, {40, 0}, 54);
    eng::Text& coins = ui::Label(pill, labelName, "0", {0, 0.5f}, {80, 0}, 40, kGold);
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

eng::Button& BackButton(const MenuScreenContext& ctx, GameObject& screen) {
    eng::Button& back =
        ScreenButton(ctx, screen.transform(), (screen.name + "Back").c_str(), "BACK", {0, 1}, {115, -70}, {190, 76}, kOrange, 32);
    back.AddListener([menu = Ref<UserInterface_Manager>(ctx.menu), s = Ref<GameObject>(&screen)] {
        if (s) CloseScreen(menu.Get(), *s);
    });
    return back;
}

void CloseScreen(UserInterface_Manager* menu, GameObject& screen) {
    screen.SetActive(false);
    ShowMainPanel(menu, true);
}

void OpensScreen(const MenuScreenContext& ctx, eng::Button& opener, GameObject& screen) {
    opener.AddListener([menu = Ref<UserInterface_Manager>(ctx.menu), s = Ref<GameObject>(&screen)] {
        ShowMainPanel(menu.Get(), false);
        if (s) s->SetActive(true);
    });
}

} // namespace menuscreens
