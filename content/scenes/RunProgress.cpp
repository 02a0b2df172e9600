#include "content/scenes/RunProgress.h"

#include "content/scenes/DailyWordPanel.h"
#include "content/scenes/Palette.h"
#include "engine/ui/UiBuild.h"
#include "engine/object/GameObject.h"
#include "game/track/AlphabetPlacer.h"
#include "game/ui/GamePlayGUI.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/ShownWith.h"
#include "game/profile/DailyWordRunCue.h"
#include "game/profile/MissionProgress.h"
#include "game/profile/Missions.h"
#include "game/profile/_DailyChallengeManager.h"
#include "game/profile/_ObjectiveManager.h"
#include "game/profile/daily_challenge_check.h"

using eng::GameObject;
using eng::Vec2;
using eng::Vec4;

namespace {
using palette::kGold;
using palette::kWhite;
using palette::run::kBox;

// Every text of these panels that is not a value, in one place for the phrase table.
struct Texts {
    static constexpr const char* kObjectives = "OBJECTIVES";
    static constexpr const char* kMissions = "MISSIONS";
};

// A label of `width` that shrinks its text to fit; `phrase` (if any) shown in the player's language.
eng::Text& Line(eng::Transform& parent, const char* name, const char* phrase, Vec2 anchor, float font, Vec4 color,
                float width) {
    eng::Text& t = ui::Label(parent, name, "", anchor, {0, 0}, font, color);
    t.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {width, font * 1.4f};
    t.minFontSize = 12.0f;
    if (*phrase) Localize(t, phrase);
    return t;
}

void BuildObjectives(GamePlayGUI& gui) {
    GameObject& holder = GameObject::Create("Objectives");
    auto& objectives = holder.AddComponent<_ObjectiveManager>();
    GameObject* hint = gui.tapToStart.Get();
    if (!hint) return;
    // Under the hint's own object, so the lines come and go with it: read before the run starts, in
    // the sky above the track, clear of the runner.
    GameObject& box = ui::Widget(hint->transform(), "ObjectivesPanel", {0.5f, 1.0f}, {0, 700}, {680, 210});
    box.AddComponent<eng::Image>().color = kBox;
    eng::Transform& b = box.transform();
    Line(b, "ObjectivesTitle", Texts::kObjectives, {0.5f, 0.86f}, 30, kGold, 640);
    objectives.mission1Text = &Line(b, "Objective1", "", {0.5f, 0.62f}, 28, kWhite, 650);
    objectives.mission2Text = &Line(b, "Objective2", "", {0.5f, 0.40f}, 24, kWhite, 650);
    objectives.mission3Text = &Line(b, "Objective3", "", {0.5f, 0.18f}, 24, kWhite, 650);
}

eng::Toggle& TickBox(eng::Transform& parent, const char* name, Vec2 anchor) {
    GameObject& g = ui::Widget(parent, name, anchor, {0, 0}, {30, 30});
    g.AddComponent<eng::Image>().color = {1, 1, 1, 0.9f};
    auto& box = g.AddComponent<eng::Toggle>();
    box.interactable = false; // ticked by the game when a goal is met, never by a tap
    eng::Image& tick = ui::Shape(g.transform(), "Tick", {0.5f, 0.5f}, {0, 0}, {20, 20}, "round", {0.26f, 0.74f, 0.33f, 1});
    box.graphic = &tick.gameObject();
    return box;
}

void BuildMissions(GamePlayGUI& gui) {
    // A canvas of its own: the panel outlives the scene, as the missions do.
    GameObject& root = GameObject::Create("MissionsPanel");
    auto& canvas = root.AddComponent<eng::Canvas>();
    canvas.sortingOrder = 5;
    auto& rect = root.AddComponent<eng::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    // A slim strip along the top edge of the game-over screen, above its score, opaque enough to
    // cover the run's distance behind it.
    GameObject& panel = ui::Widget(root.transform(), "MissionsBox", {0.5f, 1.0f}, {0, -46}, {700, 84});
    panel.AddComponent<eng::Image>().color = {0.08f, 0.06f, 0.16f, 0.92f};
    eng::Transform& p = panel.transform();
    Line(p, "MissionsTitle", Texts::kMissions, {0.12f, 0.5f}, 20, kGold, 150);
    auto& missions = root.AddComponent<Missions>();
    missions.Mission1Text = &Line(p, "Mission1", "", {0.53f, 0.72f}, 26, kWhite, 420);
    missions.Mission2Text = &Line(p, "Mission2", "", {0.53f, 0.27f}, 22, {0.85f, 0.85f, 0.85f, 1}, 420);
    // A tick goes to the box at the active mission's place on the ladder: whichever that is, it is
    // the one beside the first line. The second line's box waits for its turn.
    eng::Toggle& activeBox = TickBox(p, "Mission1Tick", {0.93f, 0.72f});
    TickBox(p, "Mission2Tick", {0.93f, 0.27f});
    missions.MissionToggle.assign(Missions::kMissionCount, &activeBox);
    missions.currentMissionActive = 0; // until the profile keeps another
    panel.SetActive(false);
    auto& show = root.AddComponent<ShownWith>(); // the missions come up with the game-over screen
    show.panel = &panel;
    show.with = gui.gameOverScreenPrefab;

    GameObject::Create("MissionProgress").AddComponent<MissionProgress>();
}

void BuildDailyWord(eng::Transform& canvas) {
    DailyWordPanel panel = BuildDailyWordPanel(canvas, LoadWordList(), false);
    // The run shows only the letter row: the choice between the word and the countdown is the
    // menu's, and a countdown appearing mid-run when the last letter is picked would sit in the way.
    panel.manager->timerPanel = {};
    panel.manager->dailyChallengePanel = {};
    panel.manager->onLetterPicked = [] {
        if (daily_challenge_check* check = daily_challenge_check::instance.Get()) check->PlayAnimation();
    };
    GameObject::Create("DailyWordRunCue").AddComponent<DailyWordRunCue>();
    GameObject::Create("AlphabetPlacer").AddComponent<AlphabetPlacer>();
}
} // namespace

void BuildRunProgress(GamePlayGUI& gui, eng::Transform& canvas) {
    BuildObjectives(gui);
    BuildMissions(gui);
    BuildDailyWord(canvas);
}
