// Layout (720 x 1280): BACK on top, then three cards down the screen: the daily word (its title,
// the captions and the letter row, or the countdown once the word is complete), the objectives
// (their title and three lines, the current one brightest) and the missions (their title, the
// active mission and the next, each with its tick box).
//
// The objectives are shown as they stood when the menu started: a run's completion shows here on
// the menu's next load, as everywhere else. The missions panel is the ladder's own panel: it
// outlives the menu like the run's does and is replaced by the next one, so its ticks go with it;
// the active mission it shows is the one the profile keeps.
#include "content/scenes/GoalsScreen.h"

#include "content/scenes/DailyWordPanel.h"
#include "content/scenes/Palette.h"
#include "engine/ui/UiBuild.h"
#include "game/ui/LocalizationScript.h"
#include "game/profile/DataPresistance.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/ShownWith.h"
#include "game/profile/Missions.h"
#include "game/profile/_ObjectiveManager.h"

using eng::GameObject;
using eng::Vec2;
using eng::Vec4;
using namespace menuscreens;
using namespace palette;
using namespace palette::menu;

namespace {

// Every text of this screen that is not a goal or a value, by phrase.
struct GoalsTexts {
    const char* objectives = "OBJECTIVES";
    const char* missions = "MISSIONS";
};

constexpr Vec4 kBackdrop{0.24f, 0.17f, 0.42f, 0.96f};
constexpr Vec4 kCardColor{0.0f, 0.0f, 0.0f, 0.30f}, kRowColor{1.0f, 1.0f, 1.0f, 0.10f}, kFirstRow{1.0f, 1.0f, 1.0f, 0.22f};
constexpr Vec4 kSoft{0.86f, 0.86f, 0.92f, 1};
constexpr float kCardW = 660;
// Card tops and heights, from the top of the screen.
constexpr float kWordTop = -130, kWordH = 360;
constexpr float kObjectivesTop = -515, kObjectivesH = 340;
constexpr float kMissionsTop = -880, kMissionsH = 280;

eng::Transform& Card(eng::Transform& parent, const char* name, float top, float height) {
    return ui::Shape(parent, name, {0.5f, 1}, {0, top - height / 2}, {kCardW, height}, "round", kCardColor).transform();
}

eng::Text& Heading(eng::Transform& card, const char* name, const char* phrase) {
    eng::Text& t = ui::Label(card, name, "", {0.5f, 1}, {0, -42}, 42, kGold);
    t.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {600, 60};
    t.minFontSize = 14.0f;
    Localize(t, phrase);
    return t;
}

// A rounded strip across the card with a label filling `labelW` of it, `labelX` from its centre.
eng::Text& RowLabel(eng::Transform& card, const char* name, float y, Vec4 stripColor, float font, Vec4 ink,
                    float labelW, float labelX) {
    eng::Transform& strip =
        ui::Shape(card, std::string(name) + "Row", {0.5f, 1}, {0, y}, {620, 74}, "round", stripColor).transform();
    eng::Text& t = ui::Label(strip, name, "", {0.5f, 0.5f}, {labelX, 0}, font, ink);
    t.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {labelW, 60};
    t.minFontSize = 12.0f;
    return t;
}

eng::Toggle& TickBox(eng::Transform& parent, const char* name) {
    GameObject& g = ui::Widget(parent, name, {1, 0.5f}, {-40, 0}, {40, 40});
    auto& image = g.AddComponent<eng::Image>();
    image.sprite = "round";
    image.color = {1, 1, 1, 0.9f};
    auto& box = g.AddComponent<eng::Toggle>();
    box.interactable = false; // ticked by the game when a goal is met, never by a tap
    eng::Image& tick = ui::Shape(g.transform(), "Tick", {0.5f, 0.5f}, {0, 0}, {26, 26}, "round", {0.26f, 0.74f, 0.33f, 1});
    box.graphic = &tick.gameObject();
    return box;
}

void ObjectivesCard(eng::Transform& screen, const GoalsTexts& t) {
    eng::Transform& card = Card(screen, "GoalsObjectives", kObjectivesTop, kObjectivesH);
    Heading(card, "GoalsObjectivesTitle", t.objectives);
    // The targets and the place in the cycle come from the profile, through the same store the run uses.
    GameObject& holder = GameObject::Create("GoalsObjectiveManager");
    holder.AddComponent<DataPresistance>();
    auto& objectives = holder.AddComponent<_ObjectiveManager>();
    objectives.mission1Text = &RowLabel(card, "GoalsObjective1", -118, kFirstRow, 30, kWhite, 590, 0);
    objectives.mission2Text = &RowLabel(card, "GoalsObjective2", -200, kRowColor, 26, kSoft, 590, 0);
    objectives.mission3Text = &RowLabel(card, "GoalsObjective3", -282, kRowColor, 26, kSoft, 590, 0);
}

void MissionsCard(GameObject& screen, const GoalsTexts& t) {
    // A canvas of its own over the menu's: the ladder's panel outlives the scene.
    GameObject& root = GameObject::Create("GoalsMissionsPanel");
    root.AddComponent<eng::Canvas>().sortingOrder = 1;
    auto& rect = root.AddComponent<eng::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    eng::Transform& card = Card(root.transform(), "GoalsMissions", kMissionsTop, kMissionsH);
    Heading(card, "GoalsMissionsTitle", t.missions);
    eng::Text& first = RowLabel(card, "GoalsMission1", -120, kFirstRow, 30, kWhite, 520, -35);
    eng::Text& second = RowLabel(card, "GoalsMission2", -205, kRowColor, 26, kSoft, 520, -35);
    auto& missions = root.AddComponent<Missions>();
    missions.Mission1Text = &first;
    missions.Mission2Text = &second;
    // As in the run: a tick at any place on the ladder goes to the first line's box.
    eng::Toggle& activeBox = TickBox(*first.transform().parent(), "GoalsMission1Tick");
    TickBox(*second.transform().parent(), "GoalsMission2Tick");
    missions.MissionToggle.assign(Missions::kMissionCount, &activeBox);
    missions.currentMissionActive = 0; // until the profile keeps another
    GameObject& panel = card.gameObject();
    panel.SetActive(false);
    // Up exactly while the screen is, and down with it when a scene load leaves the screen behind.
    auto& show = root.AddComponent<ShownWith>();
    show.panel = &panel;
    show.with = &screen;
}

} // namespace

MenuScreen& BuildGoalsScreen(const MenuScreenContext& ctx) {
    const GoalsTexts t;
    MenuScreen& screen = ScreenPanel(ctx, "GoalsScreen", kBackdrop);
    eng::Transform& s = screen.transform();
    BackButton(ctx, screen);

    GameObject& word = ui::Widget(s, "GoalsDailyWord", {0.5f, 1}, {0, kWordTop - kWordH / 2}, {kCardW, kWordH});
    const DailyWordPanel card = BuildDailyWordCard(word.transform(), LoadWordList());
    MenuText(ctx, &LocalizationScript::dailyChallenge2Text, *card.title);
    MenuText(ctx, &LocalizationScript::statement1Text, *card.collect);
    MenuText(ctx, &LocalizationScript::statement2Text, *card.reward);
    ObjectivesCard(s, t);
    MissionsCard(screen.gameObject(), t);
    return screen;
}
