// Layout (720 x 1280): BACK and the balance on top, the title, then one card per power: its icon,
// name and duration, a bar in fifths, and the buy button with the next price. "Not Enough Coins!"
// pops up over the cards for half a second.
#include "content/scenes/UpgradeStoreScreen.h"

#include <array>
#include <string>

#include "content/scenes/ButtonCaption.h"
#include "content/scenes/Palette.h"
#include "engine/ui/UiBuild.h"
#include "game/profile/UpgradeCards.h"
#include "game/ui/LocalizationScript.h"
#include "game/profile/_StoreManagers.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/NoticePop.h"
#include "game/ui/UserInterface_Manager.h"

using eng::GameObject;
using eng::Vec2;
using eng::Vec4;
using namespace menuscreens;
using namespace palette;
using namespace palette::menu;

namespace {

// Every text the player reads on this screen, by phrase.
struct UpgradeTexts {
    const char* title = "STORE"; // LocalizationScript's storeText, as the menu's button reads
    const char* magnet = "Coin Magnet";
    const char* wings = "Butterfly Wings";
    const char* doubleCoins = "2x Coins";
    const char* seconds = "{0} s";
    const char* full = "MAX";
    const char* notEnoughCoins = "Not Enough Coins!";
};

constexpr Vec4 kBackdrop{0.13f, 0.30f, 0.22f, 0.96f};
constexpr Vec4 kBarBack{0.20f, 0.22f, 0.20f, 0.9f};
constexpr float kCardW = 660, kCardH = 250, kFirstCardY = -370, kCardStep = 290; // from the top

// One power of the store: its fields in _StoreManagers and what its card shows.
struct Power {
    const char* key;      // widget name part: "Magnet", "JetPack", "Multiplier"
    const char* button;   // the buy button, named after its operation
    const char* barName;  // the fill image, named after its field
    const char* textName; // the price label, named after its field
    void (_StoreManagers::*buy)();
    eng::Ref<eng::Image> _StoreManagers::*bar;
    eng::Ref<eng::Text> _StoreManagers::*priceLabel;
    float _StoreManagers::*level;
    float _StoreManagers::*duration;
    int32_t _StoreManagers::*price;
};
const std::array<Power, 3> kPowers{{
    {"Magnet", "BuyMagnet", "MagnetBar", "MagnetText", &_StoreManagers::BuyMagnet, &_StoreManagers::MagnetBar,
     &_StoreManagers::MagnetText, &_StoreManagers::SMT_Value, &_StoreManagers::_MagnetsTime,
     &_StoreManagers::validBuyMagnetCoins},
    {"JetPack", "BuyJetPack", "JetPack", "JetPackText", &_StoreManagers::BuyJetPack, &_StoreManagers::JetPack,
     &_StoreManagers::JetPackText, &_StoreManagers::SFET_Value, &_StoreManagers::_JetPackPower,
     &_StoreManagers::Valid_Buy_JetPack_Coins},
    {"Multiplier", "Buy_Score_multiplier", "DoubleCoinsBar", "MultiplierText", &_StoreManagers::Buy_Score_multiplier,
     &_StoreManagers::DoubleCoinsBar, &_StoreManagers::MultiplierText, &_StoreManagers::SDCD_value,
     &_StoreManagers::_ScoreMultiplier, &_StoreManagers::Valid_Buy_Multiplier_Coins},
}};

// The power's picture, drawn from shapes.
void Icon(eng::Transform& card, size_t power) {
    eng::Transform& disc =
        ui::Shape(card, "Icon", {0, 0.5f}, {95, 0}, {140, 140}, "circle", {0.93f, 0.96f, 1.0f, 1}).transform();
    const Vec2 c{0.5f, 0.5f};
    if (power == 0) { // a horseshoe magnet
        const Vec4 red{0.88f, 0.20f, 0.22f, 1}, tip{0.85f, 0.85f, 0.88f, 1};
        ui::Shape(disc, "Left", c, {-26, 6}, {28, 72}, "round", red);
        ui::Shape(disc, "Right", c, {26, 6}, {28, 72}, "round", red);
        ui::Shape(disc, "Bend", c, {0, -26}, {80, 28}, "round", red);
        ui::Shape(disc, "TipL", c, {-26, 38}, {28, 18}, "", tip);
        ui::Shape(disc, "TipR", c, {26, 38}, {28, 18}, "", tip);
    } else if (power == 1) { // butterfly wings
        const Vec4 pink{0.95f, 0.50f, 0.72f, 1}, violet{0.62f, 0.45f, 0.90f, 1};
        ui::Shape(disc, "UpperL", c, {-26, 14}, {50, 58}, "circle", pink);
        ui::Shape(disc, "UpperR", c, {26, 14}, {50, 58}, "circle", pink);
        ui::Shape(disc, "LowerL", c, {-20, -24}, {36, 40}, "circle", violet);
        ui::Shape(disc, "LowerR", c, {20, -24}, {36, 40}, "circle", violet);
        ui::Shape(disc, "Body", c, {0, 0}, {12, 70}, "round", {0.30f, 0.22f, 0.18f, 1});
    } else { // two coins: twice the coins
        CoinIcon(disc, "CoinBack", c, {-16, -10}, 62);
        CoinIcon(disc, "CoinFront", c, {16, 12}, 62);
    }
}

// The level bar in fifths: a dark track, the fill image the store drives, four notches.
struct Bar {
    eng::Transform& track;
    eng::Image& fill;
};
Bar LevelBar(eng::Transform& card, const Power& p) {
    constexpr float w = 250, h = 30;
    eng::Transform& track = ui::Shape(card, std::string(p.key) + "Track", {0, 0}, {185 + w / 2, 52}, {w, h}, "round",
                                      kBarBack)
                                .transform();
    eng::Image& fill = ui::Shape(track, p.barName, {0.5f, 0.5f}, {0, 0}, {w - 8, h - 8}, "", kGold);
    fill.fillMethod = eng::FillMethod::Horizontal;
    fill.fillAmount = 0.0f;
    for (int i = 1; i < 5; ++i)
        ui::Shape(track, "Notch", {0, 0.5f}, {4 + (w - 8) * i / 5.0f, 0}, {4, h - 8}, "", kBarBack);
    return {track, fill};
}

void PowerCard(const MenuScreenContext& ctx, eng::Transform& screen, _StoreManagers& store, UpgradeCards& view,
               size_t i, const UpgradeTexts& t) {
    const Power& p = kPowers[i];
    const char* names[] = {t.magnet, t.wings, t.doubleCoins};
    eng::Transform& card = ui::Shape(screen, std::string(p.key) + "Card", {0.5f, 1},
                                     {0, kFirstCardY - kCardStep * static_cast<float>(i)}, {kCardW, kCardH}, "round",
                                     kCard)
                               .transform();
    Icon(card, i);

    eng::Text& name = ui::Label(card, std::string(p.key) + "Name", "", {0, 1}, {185, -52}, 40, kInk);
    name.alignment = eng::TextAlign::Left;
    auto* nameRect = name.gameObject().GetComponent<eng::RectTransform>();
    nameRect->pivot = {0, 0.5f};
    nameRect->sizeDelta = {260, 56};
    Localize(name, names[i]);

    eng::Text& duration = ui::Label(card, std::string(p.key) + "Duration", "", {0, 1}, {185, -108}, 34,
                                    {0.10f, 0.38f, 0.70f, 1}); // dark enough to read without a halo
    duration.alignment = eng::TextAlign::Left;
    auto* durationRect = duration.gameObject().GetComponent<eng::RectTransform>();
    durationRect->pivot = {0, 0.5f};
    durationRect->sizeDelta = {260, 46};

    const Bar bar = LevelBar(card, p);
    store.*p.bar = &bar.fill;

    eng::Button& buy = ScreenButton(ctx, card, p.button, "", {1, 0.5f}, {-110, 0}, {190, 120}, kGreen, 34);
    CaptionOf(buy).gameObject().SetActive(false); // the price row below says what the button does
    ui::OnClick(buy, store, p.buy);
    GameObject& row = ui::Widget(buy.transform(), "PriceRow", {0.5f, 0.5f}, {0, 0}, {170, 100});
    CoinIcon(row.transform(), "Coin", {0, 0.5f}, {26, 0}, 42);
    eng::Text& price = ui::Label(row.transform(), p.textName, "", {0, 0.5f}, {52, 0}, 36, kWhite);
    price.alignment = eng::TextAlign::Left;
    auto* priceRect = price.gameObject().GetComponent<eng::RectTransform>();
    priceRect->pivot = {0, 0.5f};
    priceRect->sizeDelta = {112, 56};
    store.*p.priceLabel = &price;
    // A full bar says so on itself; the price stays, as the last one asked.
    eng::Image& full = ui::Shape(bar.track, "Full", {0.5f, 0.5f}, {0, 0}, {96, 34}, "round", kInk);
    eng::Text& fullText = ui::Label(full.transform(), "FullText", "", {0.5f, 0.5f}, {0, 0}, 24, kGold);
    fullText.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {88, 30};
    Localize(fullText, t.full);
    full.gameObject().SetActive(false);

    UpgradeCards::Card& c = view.cards[i];
    c.level = p.level;
    c.duration = p.duration;
    c.price = p.price;
    c.durationText = &Localize(duration, t.seconds, {"7"});
    c.full = &full.gameObject();
    c.button = buy.GetComponent<eng::Image>();
    c.priceText = &price;
}

GameObject& Notice(const MenuScreenContext& ctx, eng::Transform& screen, const UpgradeTexts& t) {
    eng::Image& box = ui::Shape(screen, "_Store", {0.5f, 0.5f}, {0, 0}, {560, 140}, "round", {0.12f, 0.10f, 0.08f, 0.92f});
    eng::Text& line = ui::Label(box.transform(), "NotEnoughCoins", "", {0.5f, 0.5f}, {0, 0}, 48, kGold);
    line.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {520, 100};
    Localize(line, t.notEnoughCoins);
    MenuText(ctx, &LocalizationScript::notEnoughCoinsText, line);
    box.gameObject().AddComponent<NoticePop>();
    box.gameObject().SetActive(false);
    return box.gameObject();
}

} // namespace

MenuScreen& BuildUpgradeStoreScreen(const MenuScreenContext& ctx) {
    const UpgradeTexts t;
    MenuScreen& screen = ScreenPanel(ctx, "UpgradeStore", kBackdrop);
    eng::Transform& s = screen.transform();
    BackButton(ctx, screen);
    ctx.menu->Total_Coins_Upgrades = &CoinPill(s, "Total_Coins_Upgrades");
    MenuText(ctx, &LocalizationScript::storeText, Title(s, "UpgradesTitle", t.title, -175, kGold));

    // Always on, so a new profile's durations are written when the menu loads.
    GameObject& obj = GameObject::Create("_StoreManagers");
    auto& store = obj.AddComponent<_StoreManagers>();
    store._UpgradeStore = &screen.gameObject();
    auto& view = screen.gameObject().AddComponent<UpgradeCards>();
    view.store = &store;
    view.cards.resize(kPowers.size());
    view.look = {kGreen, kWhite, kGrey, kShortPrice};
    view.fullButton = kGrey;
    for (size_t i = 0; i < kPowers.size(); ++i) PowerCard(ctx, s, store, view, i, t);
    store._Store = &Notice(ctx, s, t); // made last: drawn over the cards
    return screen;
}
