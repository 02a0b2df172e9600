#include "content/scenes/MenuScreens.h"

#include "content/scenes/CharacterScreen.h"
#include "content/scenes/GoalsScreen.h"
#include "content/scenes/StatisticsScreen.h"
#include "content/scenes/UpgradeStoreScreen.h"
#include "engine/ui/UiBuild.h"
#include "game/ui/MenuScreen.h"

namespace menuscreens {

void BuildMenuScreens(const MenuScreenContext& ctx, const MenuScreenOpeners& openers) {
    MenuScreen& upgrades = BuildUpgradeStoreScreen(ctx);
    MenuScreen& characters = BuildCharacterScreen(ctx, upgrades.gameObject());
    MenuScreen& statistics = BuildStatisticsScreen(ctx);
    MenuScreen& goals = BuildGoalsScreen(ctx);
    ui::OnClick(openers.upgrades, upgrades, &MenuScreen::Open);
    ui::OnClick(openers.characters, characters, &MenuScreen::Open);
    ui::OnClick(openers.statistics, statistics, &MenuScreen::Open);
    ui::OnClick(openers.missions, goals, &MenuScreen::Open);
    ui::OnClick(openers.dailyChallenge, goals, &MenuScreen::Open);
}

} // namespace menuscreens
