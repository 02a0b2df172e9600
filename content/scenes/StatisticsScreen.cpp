// Layout (720 x 1280): BACK on top, "LIFE TIME STATS" with the three totals, then "BEST STATS" with
// the three bests, each a row of caption and value on a card.
#include "content/scenes/StatisticsScreen.h"

#include <string>

#include "content/scenes/Palette.h"
#include "engine/ui/UiBuild.h"
#include "game/ui/MenuScreen.h"
#include "game/profile/StatisticsRefresh.h"
#include "game/profile/stats.h"
#include "game/ui/LocalizationScript.h"
#include "game/ui/LocalizedText.h"

using eng::GameObject;
using eng::Vec4;
using namespace menuscreens;
using namespace palette;
using namespace palette::menu;

namespace {

// Every text the player reads on this screen, by phrase (the captions are the statistics' keys too).
struct StatisticsTexts {
    const char* lifetime = "LIFE TIME STATS";
    const char* best = "BEST STATS";
    const char* totalCoins = "TOTAL COINS";
    const char* totalGames = "TOTAL GAMES";
    const char* totalDistance = "TOTAL DISTANCE";
    const char* highestScore = "HIGHEST SCORE";
    const char* bestDistance = "BEST DISTANCE";
    const char* highestCoins = "HIGHEST COINS";
};

constexpr Vec4 kBackdrop{0.12f, 0.20f, 0.36f, 0.96f};
constexpr float kRowW = 640, kRowH = 104, kRowStep = 120;

eng::Text& Row(const MenuScreenContext& ctx, eng::Transform& screen, const char* name, const char* caption,
               LocalizationScript::MenuText field, float y) {
    eng::Transform& row =
        ui::Shape(screen, std::string(name) + "Row", {0.5f, 1}, {0, y}, {kRowW, kRowH}, "round", kCard).transform();
    eng::Text& label = ui::Label(row, std::string(name) + "Caption", "", {0, 0.5f}, {30, 0}, 36, kInk);
    label.alignment = eng::TextAlign::Left;
    auto* lr = label.gameObject().GetComponent<eng::RectTransform>();
    lr->pivot = {0, 0.5f};
    lr->sizeDelta = {370, 64};
    Localize(label, caption);
    MenuText(ctx, field, label);
    eng::Text& value = ui::Label(row, name, "0", {1, 0.5f}, {-30, 0}, 44, {0.70f, 0.28f, 0.0f, 1}); // dark enough to read without a halo
    value.alignment = eng::TextAlign::Right;
    auto* vr = value.gameObject().GetComponent<eng::RectTransform>();
    vr->pivot = {1, 0.5f};
    vr->sizeDelta = {220, 64};
    return value;
}

} // namespace

MenuScreen& BuildStatisticsScreen(const MenuScreenContext& ctx) {
    const StatisticsTexts t;
    MenuScreen& screen = ScreenPanel(ctx, "StatisticsScreen", kBackdrop);
    eng::Transform& s = screen.transform();
    BackButton(ctx, screen);

    GameObject& obj = GameObject::Create("stats");
    auto& st = obj.AddComponent<stats>();
    MenuText(ctx, &LocalizationScript::lifeTimeStatsText, Title(s, "LifetimeTitle", t.lifetime, -190, kGold));
    float y = -300;
    using L = LocalizationScript;
    st.totalCoins = &Row(ctx, s, "totalCoins", t.totalCoins, &L::totalCoinsText, y);
    st.totalGames = &Row(ctx, s, "totalGames", t.totalGames, &L::totalGamesText, y -= kRowStep);
    st.totalDistance = &Row(ctx, s, "totalDistance", t.totalDistance, &L::totalDistanceText, y -= kRowStep);
    MenuText(ctx, &L::bestDistanceStatsText, Title(s, "BestTitle", t.best, y -= 150, kGold));
    y -= 110;
    st.highestScore = &Row(ctx, s, "highestScore", t.highestScore, &L::highestScoreText, y);
    st.bestDistance = &Row(ctx, s, "bestDistance", t.bestDistance, &L::bestDistanceText, y -= kRowStep);
    st.highestCoins = &Row(ctx, s, "highestCoins", t.highestCoins, &L::highestCoinsText, y -= kRowStep);
    screen.gameObject().AddComponent<StatisticsRefresh>().source = &st;
    return screen;
}
