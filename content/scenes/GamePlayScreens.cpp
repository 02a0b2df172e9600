#include "content/scenes/GamePlayScreens.h"

#include "content/scenes/ButtonCaption.h"
#include "content/scenes/Palette.h"
#include "engine/ui/UiBuild.h"
#include "engine/render/Render.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/Widgets.h"
#include "game/core/GameManager.h"
#include "game/ui/DoubleCoins_Script.h"
#include "game/ui/GameOverPopupScript.h"
#include "game/ui/GamePlayGUI.h"
#include "game/ui/GamePlayLocaltext.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/PauseScreenScript.h"
#include "game/ui/SaveMeScript.h"
#include "game/ui/SaveMe_Script.h"
#include "game/ui/VideoOfferButton.h"
#include "game/ui/SoundFxManager.h"
#include "game/ui/btns_manager_gp.h"

using eng::GameObject;
using eng::Ref;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
using ui::OnClick;

namespace screens {
namespace {

// What the player reads, one table per screen: the phrases each label shows in the player's language.
struct HudWords {
    const char* pause = "II"; // a sign, not a word: the same everywhere
};
struct PauseWords {
    const char* title = "PAUSE MENU";
    const char* resume = "RESUME";
    const char* restart = "RESTART";
    const char* menu = "MAIN MENU";
};
struct SaveMeWords {
    const char* heading = "SAVE ME";
    const char* question = "Save Me?";
    const char* hint = "Watch a video and run on";
    const char* yes = "YES";
    const char* no = "NO";
};
struct GameOverWords {
    const char* title = "GAME OVER";
    const char* score = "SCORE";
    const char* distance = "DISTANCE";
    const char* coins = "COINS";
    const char* gems = "GEMS";
    const char* total = "TOTAL COINS";
    const char* doubleCoins = "2X COINS";
    const char* doubleCoinsHint = "watch a video";
    const char* restart = "PLAY AGAIN";
    const char* menu = "MENU";
    const char* stageScore = "Score"; // over the number on the 3D stage
};

using palette::kGold;
using palette::kWhite;
using namespace palette::run;

// A rounded card with a gold rim, centred at `anchor` of its parent.
GameObject& Card(eng::Transform& parent, const char* name, Vec2 anchor, Vec2 size) {
    eng::Image& rim = ui::Shape(parent, std::string(name) + "Rim", anchor, {0, 0}, size + Vec2(12), "round", kCardEdge);
    return ui::Shape(rim.transform(), name, {0.5f, 0.5f}, {0, 0}, size, "round", kCard).gameObject();
}

// A full-screen dimming layer that holds a screen's card.
GameObject& Overlay(eng::Transform& parent, const char* name) { return ui::Panel(parent, name, kDim); }

// A line of text showing the phrase `phrase` in the player's language ("0" and other plain values
// are written as they are, unlocalized, by the code that owns them).
eng::Text& Line(eng::Transform& parent, const char* name, const char* phrase, Vec2 anchor, Vec2 offset, float size,
                Vec4 color, eng::TextAlign align = eng::TextAlign::Center) {
    eng::Text& t = ui::Label(parent, name, "", anchor, offset, size, color);
    Localize(t, phrase);
    t.alignment = align;
    if (align != eng::TextAlign::Center)
        t.gameObject().GetComponent<eng::RectTransform>()->pivot = {align == eng::TextAlign::Left ? 0.0f : 1.0f, 0.5f};
    return t;
}

// How wide a game-over caption may grow: the rest of the card's row is its number's.
constexpr float kCaptionWidth = 340.0f;

void BuildPauseButton(eng::Transform& hud, PauseScreenScript& pause) {
    const HudWords words;
    eng::Button& b = ClickingButton(hud, "GamePause", "", {1.0f, 1.0f}, {-60, -150}, {88, 88}, kPlum);
    CaptionOf(b).text = words.pause;
    OnClick(b, pause, &PauseScreenScript::RequestPause);
    pause.pauseButton = &b.gameObject();
}

// A value the code writes (a score, a count): plain digits, in no language.
eng::Text& Value(eng::Transform& parent, const char* name, Vec2 anchor, Vec2 offset, float size, Vec4 color,
                 eng::TextAlign align) {
    eng::Text& t = Line(parent, name, "", anchor, offset, size, color, align);
    t.text.assign(1, '0'); // not `= "0"`: GCC 12 at -O2 warns of a memcpy overlap in that assignment
    return t;
}

void BuildPauseMenu(eng::Transform& canvas, PauseScreenScript& pause, GamePlayLocaltext& texts) {
    const PauseWords words;
    GameObject& menu = Overlay(canvas, "PauseMenu");
    eng::Transform& card = Card(menu.transform(), "PauseCard", {0.5f, 0.5f}, {560, 660}).transform();
    texts.pauseMenuText = &Line(card, "PauseTitle", words.title, {0.5f, 1.0f}, {0, -90}, 60, kGold);
    OnClick(ClickingButton(card, "GameResume", words.resume, {0.5f, 1.0f}, {0, -240}, {420, 112}, kGreen), pause,
            &PauseScreenScript::GameResume);
    OnClick(ClickingButton(card, "RestartGame", words.restart, {0.5f, 1.0f}, {0, -384}, {420, 112}, kBlue), pause,
            &PauseScreenScript::RestartGame);
    OnClick(ClickingButton(card, "BackToMainMenu", words.menu, {0.5f, 1.0f}, {0, -528}, {420, 112}, kOrange), pause,
            &PauseScreenScript::BackToMainMenu);
    pause.PauseMenu = &menu;
    menu.SetActive(false);
}

void BuildSaveMePanel(eng::Transform& canvas, GamePlayGUI& gui, GameManager& gm, GamePlayLocaltext& texts) {
    const SaveMeWords words;
    GameObject& panel = Overlay(canvas, "SaveMePanel");
    // Both components sit on the panel: every fatal hit of a run offers the revive again.
    auto& hider = panel.AddComponent<SaveMeScript>();
    hider.HudPanel = gui.hudPanel;
    auto& revive = panel.AddComponent<SaveMe_Script>();
    auto& buttons = panel.AddComponent<btns_manager_gp>();
    buttons.saveMePanel = &panel;

    eng::Transform& card = Card(panel.transform(), "SaveMeCard", {0.5f, 0.52f}, {580, 600}).transform();
    texts.saveMeHeadingText = &Line(card, "SaveMeHeading", words.heading, {0.5f, 1.0f}, {0, -90}, 72, kGold);
    texts.saveMeText = &Line(card, "SaveMeQuestion", words.question, {0.5f, 1.0f}, {0, -200}, 52, kWhite);
    Line(card, "SaveMeHint", words.hint, {0.5f, 1.0f}, {0, -270}, 32, kGemBlue);
    eng::Button& yes = ClickingButton(card, "SaveMe_Video", words.yes, {0.5f, 0.0f}, {0, 230}, {420, 120}, kGreen);
    texts.YesText = &CaptionOf(yes);
    VideoOfferButton::Attach(yes, CaptionOf(yes).gameObject());
    // The mode path learns what is wanted, then the video is asked for.
    OnClick(yes, buttons, &btns_manager_gp::ShowRewardedVideoBtn);
    OnClick(yes, revive, &SaveMe_Script::SaveMe_Video);
    eng::Button& no = ClickingButton(card, "CancelBtn", words.no, {0.5f, 0.0f}, {0, 90}, {300, 96}, kRed);
    OnClick(no, buttons, &btns_manager_gp::CancelBtn);
    texts.NoText = &CaptionOf(no);
    gm.rewadedVideoPanel = &panel;
    // Built closed: up before the director's start step hides it, its YES button would take the
    // first touch of the run.
    panel.SetActive(false);
}

// The score stands in the world off the track's side, seen by its own camera from the front.
void BuildScoreStage(GameObject& screen, const GameOverWords& words) {
    GameObject& stage = GameObject::Create("GameOverPopup", &screen.transform());
    auto& popup = stage.AddComponent<GameOverPopupScript>();
    popup.scoreCaption = words.stageScore;
    GameObject& text = GameObject::Create("GameOverScore3D", &stage.transform());
    text.transform().SetLocalPosition({0, 17, 0});
    auto& mesh = text.AddComponent<eng::TextMesh>();
    mesh.characterSize = 3.6f;
    mesh.color = kGold;
    popup.scoreText = &mesh;

    GameObject& cam = GameObject::Create("GameOverCamera", &stage.transform());
    cam.tag = "MainCamera";
    cam.transform().SetLocalPosition({0, 4, -35});
    auto& camera = cam.AddComponent<eng::Camera>();
    camera.fogStart = 115.0f;
    camera.fogEnd = 230.0f;
    cam.SetActive(false);
    popup.stageCamera = &cam;
}

void BuildGameOverScreen(eng::Transform& canvas, GamePlayGUI& gui, GamePlayLocaltext& texts) {
    const GameOverWords words;
    // No dimming layer: the upper third shows the score stage in the world.
    GameObject& over = ui::Widget(canvas, "GameOverScreen", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Stretched over the canvas's area, so it moves below a banner's strip with everything else.
    over.GetComponent<eng::RectTransform>()->anchorMin = {0, 0};
    over.GetComponent<eng::RectTransform>()->anchorMax = {1, 1};
    eng::Transform& card = Card(over.transform(), "GameOverCard", {0.5f, 0.0f}, {620, 820}).transform();
    // The card's rim stands on the lower part of the screen: centre 470 up, top edge at 886.
    card.parent()->gameObject().GetComponent<eng::RectTransform>()->anchoredPosition = {0, 470};
    texts.gameOverText = &Line(card, "GameOverTitle", words.title, {0.5f, 1.0f}, {0, -70}, 64, kGold);

    // One row per value: the caption at the left edge, the number at the right. The caption's box
    // ends where the number's begins, so a long translation shrinks instead of running into it.
    float y = -160;
    eng::Text* caption = nullptr;
    auto row = [&](const char* name, const char* phrase, float size, Vec4 color) -> eng::Text& {
        caption = &Line(card, (std::string(name) + "Caption").c_str(), phrase, {0.0f, 1.0f}, {56, y}, size * 0.8f,
                        kWhite, eng::TextAlign::Left);
        caption->GetComponent<eng::RectTransform>()->sizeDelta = {kCaptionWidth, size * 1.4f};
        eng::Text& value = Value(card, name, {1.0f, 1.0f}, {-56, y}, size, color, eng::TextAlign::Right);
        y -= size + 22;
        return value;
    };
    gui._Current_Score_Text = &row("ScoreValue", words.score, 56, kWhite);
    texts.finalScoreText = caption;
    gui.distanceText = &row("DistanceValue", words.distance, 42, kWhite);
    texts.finalDistanceText = caption;
    gui._Current_Coins_Text = &row("CoinsValue", words.coins, 42, kGold);
    texts.finalCoinsText = caption;
    gui.gemTextGO = &row("GemsValue", words.gems, 42, kGemBlue);
    texts.finalGemsText = caption;
    gui._Total_Coins_Text = &row("TotalCoinsValue", words.total, 42, kGold);

    eng::Button& twice = ClickingButton(card, "DoubleCoins_Video", words.doubleCoins, {0.5f, 0.0f}, {0, 250},
                                        {460, 118}, {0.95f, 0.72f, 0.12f, 1});
    // The caption moves up to make room for the line that says what the offer costs.
    if (auto* rect = CaptionOf(twice).GetComponent<eng::RectTransform>()) rect->anchoredPosition = {0, 14};
    Line(twice.transform(), "DoubleCoinsHint", words.doubleCoinsHint, {0.5f, 0.0f}, {0, 22}, 28, kWhite);
    VideoOfferButton::Attach(twice, CaptionOf(twice).gameObject());
    auto& doubler = twice.gameObject().AddComponent<DoubleCoins_Script>();
    OnClick(twice, gui, &GamePlayGUI::Show2xCoinsRewardedVideoBtn);
    OnClick(twice, doubler, &DoubleCoins_Script::DoubleCoins_Video);
    gui.Coin_2x = &twice.gameObject();

    OnClick(ClickingButton(card, "RestartButtonClicked", words.restart, {0.5f, 0.0f}, {-108, 96}, {340, 104}, kGreen,
                           38),
            gui, &GamePlayGUI::RestartButtonClicked);
    OnClick(ClickingButton(card, "MainMenuButtonClicked", words.menu, {0.5f, 0.0f}, {178, 96}, {200, 104}, kOrange, 38),
            gui, &GamePlayGUI::MainMenuButtonClicked);

    BuildScoreStage(over, words);
    gui.gameOverScreenPrefab = &over;
    over.SetActive(false);
}

} // namespace

eng::Button& ClickingButton(eng::Transform& parent, const char* name, const char* caption, Vec2 anchor, Vec2 offset,
                            Vec2 size, Vec4 color, float captionSize) {
    eng::Button& b = ui::ButtonWidget(parent, name, caption, anchor, offset, size, color);
    b.gameObject().GetComponent<eng::Image>()->sprite = "round";
    eng::Text& label = CaptionOf(b);
    if (captionSize > 0.0f) label.fontSize = captionSize;
    Localize(label, caption);
    b.AddListener([] {
        if (auto* sfx = SoundFxManager::instance.Get()) sfx->ButtonClickSound();
    });
    return b;
}

PauseScreenScript& BuildPauseScript() {
    GameObject& g = GameObject::Create("PauseScreen");
    return g.AddComponent<PauseScreenScript>();
}

void BuildGamePlayScreens(eng::Transform& canvas, GamePlayGUI& gui, GameManager& gm, PauseScreenScript& pause,
                          GamePlayLocaltext& texts) {
    pause.Hud = gui.hudPanel;
    BuildPauseButton(gui.hudPanel->transform(), pause);
    BuildSaveMePanel(canvas, gui, gm, texts);
    BuildGameOverScreen(canvas, gui, texts);
    BuildPauseMenu(canvas, pause, texts);
}

} // namespace screens
