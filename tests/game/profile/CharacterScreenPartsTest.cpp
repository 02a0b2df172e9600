// The character screen's and the upgrade store's pieces on their own: the turntable, the stage
// that takes the menu character's place, the screen's opening focus, what the dress buttons and
// the store's cards say about a price, and the dresses put on again at the menu's start, without
// building the menu.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "engine/prefs/Prefs.h"
#include "engine/ui/Widgets.h"
#include "game/profile/AffordLook.h"
#include "game/profile/CharacterStageSwitch.h"
#include "game/profile/CharacterTurntable.h"
#include "game/profile/ChosenDress.h"
#include "game/profile/DataManager.h"
#include "game/profile/DressButtons.h"
#include "game/profile/OpensOnSelectedCharacter.h"
#include "game/profile/PlayerSelection.h"
#include "game/profile/PrefsEncoding.h"
#include "game/profile/UpgradeCards.h"
#include "game/profile/WearsChosenDresses.h"
#include "game/profile/_StoreManagers.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UserInterface_Manager.h"
#include "tests/EngineFixture.h"

using eng::GameObject;
using eng::Prefs;
using eng::Vec3;
using eng::Vec4;

namespace {

constexpr Vec4 kBuyable{0, 1, 0, 1}, kPrice{1, 1, 1, 1}, kGreyed{0.5f, 0.5f, 0.5f, 1}, kRed{1, 0, 0, 1};

class CharacterScreenPartsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject::Create("DataManager").AddComponent<DataManager>();
    }
    static void Balance(int coins) { DataManager::data->TotalCoins(coins); }
    /// A selection that takes no start step of its own (switched off), with `n` models on a stage.
    static PlayerSelection& Selection(int n) {
        GameObject& screen = GameObject::Create("CharacterSelection");
        auto& sel = screen.AddComponent<PlayerSelection>();
        sel.SetEnabled(false);
        GameObject& stage = GameObject::Create("CharacterStage");
        const auto point = [&](const char* name, Vec3 at) {
            GameObject& p = GameObject::Create(name, &stage.transform());
            p.transform().SetLocalPosition(at);
            return &p;
        };
        sel.LeftPoint = point("LeftPoint", {-16, 0, 0});
        sel.CenterPoint = point("CenterPoint", {0, 0, 0});
        sel.RightPoint = point("RightPoint", {16, 0, 0});
        for (int c = 0; c < n; ++c) sel._Player.push_back(&GameObject::Create("Model", &stage.transform()));
        return sel;
    }
    /// How far (degrees) model `c` is turned from a turn of `yaw` about the vertical.
    static float OffBy(const PlayerSelection& sel, int c, float yaw) {
        const eng::Quat q = sel._Player[static_cast<size_t>(c)]->transform().localRotation();
        const float d = std::min(1.0f, std::abs(glm::dot(q, eng::QuatFromEuler({0, yaw, 0}))));
        return 2.0f * std::acos(d) * 57.29578f;
    }
};

TEST_F(CharacterScreenPartsTest, OnlyTheFocusedCharacterTurnsAndOneLeftBehindFacesTheCameraAgain) {
    PlayerSelection& sel = Selection(2);
    auto& turn = GameObject::Create("Turntable").AddComponent<CharacterTurntable>();
    turn.selection = &sel;
    Advance(1.0);
    EXPECT_LT(OffBy(sel, 0, 180.0f + 28.0f), 0.5f);
    EXPECT_LT(OffBy(sel, 1, 180.0f), 0.01f);
    sel._currentPlayer = 1;
    Advance(0.5);
    EXPECT_LT(OffBy(sel, 0, 180.0f), 0.01f) << "back to facing the camera at once";
    EXPECT_LT(OffBy(sel, 1, 180.0f + 14.0f), 0.5f) << "the new one starts from facing the camera";
    // Turn after turn, it keeps going round.
    turn.degreesPerSecond = 360.0f;
    Advance(1.0);
    EXPECT_LT(OffBy(sel, 1, 180.0f + 14.0f), 1.0f);
}

TEST_F(CharacterScreenPartsTest, TheScreenOpensOnTheStoredCharacterWithTheOthersOnTheirSides) {
    struct Case {
        int santa;
        int focus;
        std::vector<float> x; // by character
    };
    const Case cases[] = {
        {0, 0, {0, -16, -16}},
        {1, 1, {16, 0, -16}},
        {2, 2, {16, 16, 0}},
        {7, 0, {0, -16, -16}},  // out of range: the first
        {-2, 0, {0, -16, -16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.santa);
        Prefs::SetInt("Santa", c.santa);
        PlayerSelection& sel = Selection(3);
        auto& opening = sel.gameObject().AddComponent<OpensOnSelectedCharacter>();
        opening.selection = &sel;
        Frames(1);
        EXPECT_EQ(sel._currentPlayer, c.focus);
        for (int m = 0; m < 3; ++m) EXPECT_EQ(sel._Player[static_cast<size_t>(m)]->transform().localPosition().x, c.x[static_cast<size_t>(m)]) << m;
        eng::Destroy(&sel.gameObject());
        Frames(1);
    }
}

TEST_F(CharacterScreenPartsTest, TheStageTakesTheMenuCharactersPlaceAndGivesBackTheSelectedOne) {
    GameObject& holder = GameObject::Create("Menu");
    auto& menu = holder.AddComponent<UserInterface_Manager>();
    holder.SetActive(false); // lends its models only
    GameObject& girl = GameObject::Create("DemoGirl");
    GameObject& fairy = GameObject::Create("DemoFairy");
    fairy.SetActive(false);
    menu.DemoPlayer = {&girl, &fairy};
    GameObject& stage = GameObject::Create("CharacterStage");
    stage.SetActive(false);
    GameObject& screen = GameObject::Create("CharacterSelection");
    screen.SetActive(false);
    auto& change = screen.AddComponent<CharacterStageSwitch>();
    change.stage = &stage;
    change.menu = &menu;
    struct Case {
        int santa;
        bool girl, fairy;
    };
    for (const Case c : {Case{1, false, true}, Case{0, true, false}, Case{5, true, false}}) {
        SCOPED_TRACE(c.santa);
        screen.SetActive(true);
        EXPECT_TRUE(stage.activeSelf());
        EXPECT_FALSE(girl.activeSelf());
        EXPECT_FALSE(fairy.activeSelf());
        Prefs::SetInt("Santa", c.santa); // chosen on the screen
        screen.SetActive(false);
        EXPECT_FALSE(stage.activeSelf());
        EXPECT_EQ(girl.activeSelf(), c.girl);
        EXPECT_EQ(fairy.activeSelf(), c.fairy);
    }
}

TEST_F(CharacterScreenPartsTest, ABuyButtonIsGreyedWithItsPriceRedOnlyWhileTheBalanceFallsShort) {
    EXPECT_FALSE(AffordLook::Short(-1, 0)) << "nothing to buy";
    EXPECT_FALSE(AffordLook::Short(0, 0));
    EXPECT_FALSE(AffordLook::Short(500, 500));
    EXPECT_TRUE(AffordLook::Short(500, 499));

    const AffordLook look{kBuyable, kPrice, kGreyed, kRed};
    GameObject& g = GameObject::Create("BuyPlayer");
    auto& face = g.AddComponent<eng::Image>();
    auto& price = g.AddComponent<eng::Text>();
    Balance(499);
    EXPECT_TRUE(look.Show(face, &price, 500));
    EXPECT_EQ(face.color, kGreyed);
    EXPECT_EQ(price.color, kRed);
    Balance(500);
    EXPECT_FALSE(look.Show(face, &price, 500));
    EXPECT_EQ(face.color, kBuyable);
    EXPECT_EQ(price.color, kPrice);
    EXPECT_FALSE(look.Show(face, nullptr, -1)) << "no price label, nothing asked";
}

TEST_F(CharacterScreenPartsTest, EachDressButtonShowsItsPriceUntilOwnedAndTheRingOnTheChosenOne) {
    PlayerSelection& sel = Selection(1);
    sel.dress_price = {0, 500, 750};
    sel.newDress = {true, false, false};
    sel.currentDressIndex = 0;
    auto& view = GameObject::Create("Dresses").AddComponent<DressButtons>();
    view.selection = &sel;
    view.priceColor = kPrice;
    view.shortPriceColor = kRed;
    struct Parts {
        GameObject *price, *owned, *chosen;
        eng::Text* amount;
    };
    std::vector<Parts> parts;
    for (int i = 0; i < 3; ++i) {
        GameObject& button = GameObject::Create("BuyDressOne");
        Parts p{&GameObject::Create("Price", &button.transform()), &GameObject::Create("Owned", &button.transform()),
                &GameObject::Create("Chosen", &button.transform()), nullptr};
        p.amount = &p.price->AddComponent<eng::Text>();
        parts.push_back(p);
        view.entries.push_back({p.price, p.owned, p.chosen, p.amount});
    }
    struct Step {
        const char* what;
        int balance;
        std::vector<bool> owned;
        int chosen;
        std::vector<bool> red; // by dress: its price shown in red
    };
    const Step steps[] = {
        {"a new profile with 600 coins", 600, {true, false, false}, 0, {false, false, true}},
        {"the second bought and worn", 100, {true, true, false}, 1, {false, false, true}},
        {"rich enough for everything", 5000, {true, true, false}, 1, {false, false, false}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Balance(s.balance);
        sel.newDress = s.owned;
        sel.currentDressIndex = s.chosen;
        Frames(1);
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_EQ(parts[i].price->activeSelf(), !s.owned[i]) << i;
            EXPECT_EQ(parts[i].owned->activeSelf(), s.owned[i]) << i;
            EXPECT_EQ(parts[i].chosen->activeSelf(), static_cast<int>(i) == s.chosen) << i;
            if (!s.owned[i]) {
                EXPECT_EQ(parts[i].amount->color, s.red[i] ? kRed : kPrice) << i;
            }
        }
    }
}

TEST_F(CharacterScreenPartsTest, AStoreCardFollowsItsPowersDurationAndSaysWhenItIsFullOrTooDear) {
    GameObject& obj = GameObject::Create("_StoreManagers");
    auto& store = obj.AddComponent<_StoreManagers>();
    GameObject& screen = GameObject::Create("UpgradeStore");
    screen.SetActive(false);
    auto& cards = screen.AddComponent<UpgradeCards>();
    cards.store = &store;
    cards.look = {kBuyable, kPrice, kGreyed, kRed};
    cards.fullButton = {0.2f, 0.2f, 0.2f, 1};
    GameObject& card = GameObject::Create("MagnetCard", &screen.transform());
    UpgradeCards::Card c;
    c.level = &_StoreManagers::SMT_Value;
    c.duration = &_StoreManagers::_MagnetsTime;
    c.price = &_StoreManagers::validBuyMagnetCoins;
    GameObject& durationObj = GameObject::Create("MagnetDuration", &card.transform());
    durationObj.AddComponent<eng::Text>();
    auto& duration = durationObj.AddComponent<LocalizedText>();
    duration.phrase = "{0} s";
    c.durationText = &duration;
    GameObject& full = GameObject::Create("Full", &card.transform());
    c.full = &full;
    auto& button = GameObject::Create("BuyMagnet", &card.transform()).AddComponent<eng::Image>();
    c.button = &button;
    auto& price = GameObject::Create("MagnetText", &card.transform()).AddComponent<eng::Text>();
    c.priceText = &price;
    cards.cards.push_back(c);

    struct Step {
        const char* what;
        int balance;
        float level, seconds;
        const char* shown;
        bool isFull;
        Vec4 face, priceInk;
    };
    const Step steps[] = {
        {"a new profile, short of coins", 100, 0.0f, 7.0f, "7", false, kGreyed, kRed},
        {"coins enough", 1000, 0.0f, 7.0f, "7", false, kBuyable, kPrice},
        {"an upgrade bought", 1000, 0.2f, 12.0f, "12", false, kBuyable, kPrice},
        {"the bar full", 1000, 1.0f, 32.0f, "32", true, cards.fullButton, kPrice},
    };
    screen.SetActive(true);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Balance(s.balance);
        store.SMT_Value = s.level;
        store._MagnetsTime = s.seconds;
        Frames(1);
        EXPECT_THAT(duration.args, ::testing::ElementsAre(s.shown));
        EXPECT_EQ(full.activeSelf(), s.isFull);
        EXPECT_EQ(button.color, s.face);
        EXPECT_EQ(price.color, s.priceInk);
    }
}

TEST_F(CharacterScreenPartsTest, AtTheStartEachCharacterWearsItsLastChoiceWhenTheProfileBacksIt) {
    // Two characters of three dresses; a dress is its top's colour.
    const auto colour = [](int d) { return Vec4(0.1f * static_cast<float>(d + 1), 0, 0, 1); };
    struct Case {
        const char* what;
        int stored0, stored1; // -1: none stored
        std::vector<bool> owned;
        int worn0, worn1; // -1: still the colour it had
        int warnings;
    };
    const Case cases[] = {
        {"nothing stored", -1, -1, {}, -1, -1, 0},
        {"owned choices", 2, 4, {true, false, true, true, true, false}, 2, 4, 0},
        {"the first dresses, owned with the characters", 0, 3, {}, 0, 3, 0},
        {"a dress never bought, another character's", 1, 2, {true, false, true, true, false, false}, -1, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::DeleteAll();
        eng::Log::Clear();
        if (c.stored0 >= 0) Prefs::SetInt(ChosenDress::Key(0), c.stored0);
        if (c.stored1 >= 0) Prefs::SetInt(ChosenDress::Key(1), c.stored1);
        if (!c.owned.empty()) PrefsEncoding::SetBoolArray("OwnedDresses", c.owned);
        auto& wear = GameObject::Create("DemoPlayers").AddComponent<WearsChosenDresses>();
        wear.dressesPerCharacter = 3;
        for (int d = 0; d < 6; ++d) wear.dress.push_back({{{"", colour(d)}, {"dots", colour(d)}}});
        const Vec4 before{0.9f, 0.9f, 0.9f, 1};
        for (int ch = 0; ch < 2; ++ch) {
            wear.playerMaterials.push_back(
                {{std::make_shared<eng::Material>("top", before), std::make_shared<eng::Material>("skirt", before)}});
        }
        Frames(1);
        const int worn[] = {c.worn0, c.worn1};
        for (int ch = 0; ch < 2; ++ch) {
            const auto& m = wear.playerMaterials[static_cast<size_t>(ch)].materials;
            EXPECT_EQ(m[0]->color, worn[ch] < 0 ? before : colour(worn[ch])) << ch;
            EXPECT_EQ(m[1]->texture, worn[ch] < 0 ? "" : "dots") << ch;
        }
        int warnings = 0;
        for (const auto& l : eng::Log::Entries()) warnings += l.level == eng::LogLevel::Warning;
        EXPECT_EQ(warnings, c.warnings);
        eng::Destroy(&wear.gameObject());
        Frames(1);
    }
}

} // namespace
