#include "game/ui/GamePlayGUI.h"

#include "engine/prefs/Prefs.h"
#include "game/core/PlayerPowerManager.h"
#include "game/core/RunState.h"
#include "tests/game/GameFixture.h"

namespace {
class GamePlayGUITest : public GameTest {
protected:
    static GamePlayGUI& Hud() { return *GamePlayGUI::instance; }
    static std::string Text(const eng::Ref<eng::Text>& t) { return t->text; }
};
} // namespace

// The HUD shows what the run tells it: counts as they are taken, and each bar as its power has it,
// in the frame it changes (a screenshot of that frame shows it).
TEST_F(GamePlayGUITest, TheCountsAndBarsFollowTheRunAsItTellsOfThem) {
    eng::Prefs::SetFloat("MagnetTime", 2.0f);
    eng::Prefs::SetFloat("DoubleCoins", 4.0f);
    LoadRun();
    Tap();
    Take("Coin", 2);
    Take("Choco");
    EXPECT_EQ(Text(Hud().coinText), "2");
    EXPECT_EQ(Text(Hud().gemText), "1");

    Take("BoostPower");
    Take("Coin");
    EXPECT_EQ(Text(Hud().coinText), "4") << "two for a coin under the multiplier";
    EXPECT_TRUE(Hud().powerUp2X->activeSelf());
    Frames(1);
    EXPECT_TRUE(Hud().Power_2x->activeSelf());

    Take("MagnetPower");
    EXPECT_TRUE(Hud().powerUpMagnet->activeSelf()) << "up with the pick-up, before any frame";
    EXPECT_EQ(Hud().FillBarMagnet->fillAmount, 1.0f);
    Advance(1.0);
    EXPECT_NEAR(Hud().FillBarMagnet->fillAmount, 0.5f, 0.02f);
    EXPECT_EQ(Hud().FillBarMagnet->fillAmount, Run().bar(PowerBar::Magnet).share);
    Advance(1.05);
    EXPECT_FALSE(PlayerPowerManager::instance->isMagnetEnabled);
    EXPECT_FALSE(Hud().powerUpMagnet->activeSelf());
    EXPECT_FALSE(PlayerScript::instance->inPowerup) << "the magnet's end is the end of the power-up pose";
    EXPECT_TRUE(Hud().powerUp2X->activeSelf()) << "the multiplier runs on";

    // The boom stick ends the magnet early: its bar goes in the same step.
    Take("MagnetPower");
    Take("BoomStick");
    EXPECT_FALSE(Hud().powerUpMagnet->activeSelf());
    EXPECT_TRUE(Hud().powerUpButterfly->activeSelf());
}
