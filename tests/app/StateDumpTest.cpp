// The dump's "powers": every power a run can be under reads apart from the others.
#include "app/StateDump.h"

#include <functional>
#include <string>
#include <vector>

#include "game/core/PlayerPowerManager.h"
#include "tests/game/GameFixture.h"

using nlohmann::ordered_json;

namespace {
class StateDumpTest : public GameTest {};
} // namespace

TEST_F(StateDumpTest, PowersTellTheWingsTheBoomStickAndTheRideApart) {
    struct Row {
        const char* what;
        std::function<void(PlayerPowerManager&)> start;
        bool jetpack, boomStick, unicorn;
    };
    const Row rows[] = {
        {"on foot", [](PlayerPowerManager&) {}, false, false, false},
        {"the wings", [](PlayerPowerManager& p) { p.EnableJetPack(); }, true, false, false},
        {"the boom stick", [](PlayerPowerManager& p) { p.EnableBoomStick(); }, true, true, false},
        {"the unicorn", [](PlayerPowerManager& p) { p.EnableUnicorn(); }, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        eng::Prefs::SetFloat("Booster", 7.0f); // the flights and the ride last this long
        LoadRun();
        Tap();
        row.start(*PlayerPowerManager::instance);
        Frames(1);
        const ordered_json powers = StateDump::Capture()["powers"];
        std::vector<std::string> keys;
        for (const auto& [key, value] : powers.items()) keys.push_back(key);
        ASSERT_EQ(keys, (std::vector<std::string>{"magnet", "jetpack", "multiplier", "jetpackJustOff", "boomStick",
                                                  "unicorn"}))
            << "the newest keys come last";
        EXPECT_EQ(powers["jetpack"], row.jetpack) << "any flight";
        EXPECT_EQ(powers["boomStick"], row.boomStick);
        EXPECT_EQ(powers["unicorn"], row.unicorn);
    }
}
