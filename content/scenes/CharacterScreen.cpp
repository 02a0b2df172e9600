// Layout (720 x 1280): BACK and the balance on top, the title and the character's name; the focused
// character stands on a turntable in the middle of the 3D view with an arrow on each side; below,
// its six dresses (each button in the dress's colours, with its price until bought), then the
// main button. While the screen is open the menu's own character steps aside.
#include "content/scenes/CharacterScreen.h"

#include <array>
#include <string>

#include "content/models/ModelKit.h"
#include "content/models/RunnerModel.h"
#include "content/scenes/ButtonCaption.h"
#include "content/scenes/Palette.h"
#include "engine/ui/UiBuild.h"
#include "game/profile/BuyButtonLook.h"
#include "game/profile/CharacterStageSwitch.h"
#include "game/profile/CharacterTurntable.h"
#include "game/profile/DressButtons.h"
#include "game/profile/OpensOnSelectedCharacter.h"
#include "game/profile/PlayerSelection.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/UserInterface_Manager.h"

using eng::GameObject;
using eng::Ref;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
using namespace menuscreens;
using namespace palette;
using namespace palette::menu;

namespace {

// Every text the player reads on this screen, by phrase.
struct CharacterTexts {
    const char* title = "CHARACTERS";
    std::array<const char*, kRunnerCharacters> names{"Poppy", "Lily"};
    const char* buyCharacterFirst = "Buy this character first";
};

// Prices in coins: the second character costs about ten runs' coins, dresses rise through the
// panel; each character's first dress comes with it.
constexpr std::array<int32_t, kRunnerCharacters> kCharacterPrices{0, 5000};
constexpr std::array<int32_t, kDressesPerCharacter> kDressPrices{0, 500, 750, 1000, 1500, 2000};

// Where the models stand: the focused one in front of the menu's camera, the others out of view
// beside it, all on a pedestal above the path so the dress panel does not hide their feet.
constexpr Vec3 kCenter{0, 3.1f, -10.3f}, kLeft{-16, 3.1f, -10.3f}, kRight{16, 3.1f, -10.3f};
constexpr float kTurnDegreesPerSecond = 28.0f;

constexpr float kDressButtonW = 100, kDressButtonH = 150, kDressStep = 110;
constexpr Vec4 kShortPriceOnCard{0.78f, 0.16f, 0.14f, 1}; // a dress price the balance does not reach

GameObject& Point(GameObject& stage, const char* name, Vec3 at) {
    GameObject& p = GameObject::Create(name, &stage.transform());
    p.transform().SetLocalPosition(at);
    return p;
}

// A character on its turntable: a pedestal disc under its feet and, for the one in focus, a gold ring.
GameObject& StageModel(GameObject& stage, int character, Vec3 at, GameObject*& demo) {
    GameObject& model = model::Node(stage, character == 0 ? "SelectGirl" : "SelectFairy", at, {0, 180, 0});
    AddRunnerLimbs(model);
    BuildRunnerCharacter(model, character);
    const auto top = model::Mat("select.pedestal", model::Rgb(250, 244, 228));
    const auto side = model::Mat("select.pedestal.side", model::Rgb(196, 150, 98));
    model::Part(model, "PedestalSide", model::Tube(), side, {0, -1.2f, 0}, {5.6f, 2.4f, 5.6f}, Vec3(0), false);
    model::Part(model, "Pedestal", model::Tube(), top, {0, -0.05f, 0}, {5.8f, 0.1f, 5.8f}, Vec3(0), false);
    demo = &model::Part(model, "Spotlight", eng::meshes::TorusArc(2.7f, 0.16f, 360.0f),
                        model::Mat("select.ring", model::Rgb(255, 205, 60)), {0, 0.1f, 0}, Vec3(1), {90, 0, 0}, false);
    return model;
}

void DressButton(const MenuScreenContext& ctx, eng::Transform& panel, PlayerSelection& sel, DressButtons& view,
                 int dressIndex, int slot) {
    const dresses d = DressTextures(dressIndex);
    const float x = (static_cast<float>(slot) - (kDressesPerCharacter - 1) / 2.0f) * kDressStep;
    const std::string name = "BuyDressOne" + std::to_string(dressIndex);
    eng::Button& b = ScreenButton(ctx, panel, name.c_str(), "", {0.5f, 0.5f}, {x, 0}, {kDressButtonW, kDressButtonH},
                                  kCard, 20);
    CaptionOf(b).gameObject().SetActive(false); // the dress's colours and its price say what it is
    b.AddListener([s = Ref<PlayerSelection>(&sel), dressIndex] {
        if (auto* ps = s.Get()) ps->BuyDressOne(dressIndex);
    });
    eng::Transform& t = b.transform();
    eng::Image& chosen = ui::Shape(t, "Chosen", {0.5f, 0.5f}, {0, 0}, {kDressButtonW + 12, kDressButtonH + 12}, "round",
                                   kGold);
    chosen.gameObject().SetActive(false);
    // The ring goes behind the card: drawn first among the children.
    ui::Shape(t, "CardFace", {0.5f, 0.5f}, {0, 0}, {kDressButtonW, kDressButtonH}, "round", kCard);
    ui::Shape(t, "Top", {0.5f, 0.5f}, {0, 38}, {46, 40}, "round", d.dress[0].tint);
    ui::Shape(t, "Skirt", {0.5f, 0.5f}, {0, 2}, {74, 40}, "round", d.dress[1].tint);
    if (!d.dress[1].pattern.empty() || !d.dress[0].pattern.empty()) // a patterned cloth gets a row of dots
        for (int k = -1; k <= 1; ++k)
            ui::Shape(t, "Dot", {0.5f, 0.5f}, {18.0f * k, d.dress[1].pattern.empty() ? 38 : 2}, {9, 9}, "circle",
                      {1, 1, 1, 0.85f});
    GameObject& price = ui::Widget(t, "Price", {0.5f, 0}, {0, 28}, {kDressButtonW - 8, 36});
    CoinIcon(price.transform(), "Coin", {0, 0.5f}, {14, 0}, 24);
    eng::Text& p = ui::Label(price.transform(), "Amount", "", {0, 0.5f}, {30, 0}, 24, kInk);
    p.alignment = eng::TextAlign::Left;
    auto* pr = p.gameObject().GetComponent<eng::RectTransform>();
    pr->pivot = {0, 0.5f};
    pr->sizeDelta = {54, 32}; // a four-digit price shrinks short of the card's rounded edge
    ShowAmount(p, sel.dress_price[static_cast<size_t>(dressIndex)]);
    eng::Image& owned = ui::Shape(t, "Owned", {0.5f, 0}, {0, 28}, {30, 30}, "circle", kGreen);
    ui::Shape(owned.transform(), "Mark", {0.5f, 0.5f}, {0, 0}, {12, 12}, "circle", kWhite);
    view.entries[static_cast<size_t>(dressIndex)] = {&price, &owned.gameObject(), &chosen.gameObject(), &p};
}

void MainButton(const MenuScreenContext& ctx, eng::Transform& s, PlayerSelection& sel) {
    eng::Button& buy = ScreenButton(ctx, s, "BuyPlayer", "START", {0.5f, 0}, {0, 110}, {440, 124}, kGreen, 56);
    ui::OnClick(buy, sel, &PlayerSelection::BuyPlayer);
    auto& look = buy.gameObject().AddComponent<BuyButtonLook>();
    look.selection = &sel;
    look.look = {kGreen, kWhite, kGrey, kShortPrice};
    eng::Text& label = CaptionOf(buy);
    label.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {300, 100};
    sel.PriceButtonText = &label;
    eng::Image& coin = CoinIcon(buy.transform(), "coinImage", {0.5f, 0.5f}, {-150, 0}, 64);
    coin.gameObject().SetActive(false);
    sel.coinImage = &coin;
}

} // namespace

MenuScreen& BuildCharacterScreen(const MenuScreenContext& ctx, GameObject& store) {
    const CharacterTexts t;
    MenuScreen& opener = ScreenPanel(ctx, "CharacterSelection", {0, 0, 0, 0});
    GameObject& screen = opener.gameObject();
    eng::Transform& s = screen.transform();
    // Shade behind the texts at the top and the panels at the bottom; the meadow shows between.
    ui::Shape(s, "TopShade", {0.5f, 1}, {0, -150}, {720, 300}, "", {0, 0, 0, 0.30f});
    ui::Shape(s, "BottomShade", {0.5f, 0}, {0, 200}, {720, 400}, "", {0, 0, 0, 0.30f});
    BackButton(ctx, opener);
    ctx.menu->totalCoins_CS = &CoinPill(s, "totalCoins_CS");
    Title(s, "CharactersTitle", t.title, -175, kGold);

    // The screen opens on the character the run would take: placed before the selection takes the focus.
    auto& opening = screen.AddComponent<OpensOnSelectedCharacter>();
    auto& sel = screen.AddComponent<PlayerSelection>();
    opening.selection = &sel;
    sel.CharacterSelection = &screen;
    sel.Store = &store;

    eng::Text& name = ui::Label(s, "PlayerNameText", "", {0.5f, 1}, {0, -262}, 60, kWhite);
    name.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {440, 80};
    sel.PlayerNameText = &name;

    GameObject& stage = GameObject::Create("CharacterStage");
    sel.LeftPoint = &Point(stage, "LeftPoint", kLeft);
    sel.CenterPoint = &Point(stage, "CenterPoint", kCenter);
    sel.RightPoint = &Point(stage, "RightPoint", kRight);

    auto& view = screen.AddComponent<DressButtons>();
    view.selection = &sel;
    view.entries.resize(kDressCount);
    view.priceColor = kInk;
    view.shortPriceColor = kShortPriceOnCard;
    for (int c = 0; c < kRunnerCharacters; ++c) {
        // Where they stand when the first is in focus; the screen's start puts the selected one in the middle.
        const Vec3 at = c == 0 ? kCenter : kLeft;
        GameObject* demo = nullptr;
        sel._Player.push_back(&StageModel(stage, c, at, demo));
        demo->SetActive(false);
        sel.demo.push_back(demo);
        sel._playerNames.push_back(t.names[static_cast<size_t>(c)]);
        sel.Player_Price.push_back(kCharacterPrices[static_cast<size_t>(c)]);
        sel.isBuy.push_back(c == 0);
        sel.playerMaterials.push_back(CharacterDressMaterials(c));
        for (int d = 0; d < kDressesPerCharacter; ++d) {
            sel.dress.push_back(DressTextures(c * kDressesPerCharacter + d));
            sel.dress_price.push_back(kDressPrices[static_cast<size_t>(d)]);
            sel.newDress.push_back(d == 0);
        }
    }
    for (int c = 0; c < kRunnerCharacters; ++c) {
        GameObject& panel = ui::Shape(s, "DressPanel" + std::to_string(c), {0.5f, 0}, {0, 300}, {690, 180}, "round",
                                      {1, 1, 1, 0.25f})
                                .gameObject();
        for (int d = 0; d < kDressesPerCharacter; ++d)
            DressButton(ctx, panel.transform(), sel, view, c * kDressesPerCharacter + d, d);
        panel.SetActive(false);
        sel._DressPanel.push_back(&panel);
    }

    eng::Button& previous = ScreenButton(ctx, s, "Previous", "", {0, 0.5f}, {70, 40}, {100, 120}, kPink, 56);
    CaptionOf(previous).text = "\u25C0"; // an arrow, the same in every language
    ui::OnClick(previous, sel, &PlayerSelection::Previous);
    eng::Button& next = ScreenButton(ctx, s, "Next", "", {1, 0.5f}, {-70, 40}, {100, 120}, kPink, 56);
    CaptionOf(next).text = "\u25B6";
    ui::OnClick(next, sel, &PlayerSelection::Next);

    MainButton(ctx, s, sel);

    eng::Text& hint = ui::Label(s, "BuyCharacterFirst", "", {0.5f, 0}, {0, 430}, 36, kGold);
    hint.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {640, 56};
    Localize(hint, t.buyCharacterFirst);
    hint.gameObject().SetActive(false);
    sel.buyCharacterFirst = &hint.gameObject();

    auto& turn = stage.AddComponent<CharacterTurntable>();
    turn.selection = &sel;
    turn.degreesPerSecond = kTurnDegreesPerSecond;
    auto& stageSwitch = screen.AddComponent<CharacterStageSwitch>();
    stageSwitch.stage = &stage;
    stageSwitch.menu = ctx.menu;
    stage.SetActive(false);
    return opener;
}
