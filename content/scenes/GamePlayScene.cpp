// "Game Play": the run scene. Creation order matters where start steps depend on each other: the
// swipe detector is made before the run director, so its start step sees no run waiting yet and
// the first touch is what starts the run.
#include <memory>

#include "content/audio/SoundBank.h"
#include "content/models/ItemParts.h"
#include "content/models/ModelKit.h"
#include "content/models/RunnerClips.h"
#include "content/models/RunnerModel.h"
#include "content/scenes/GamePlayScreens.h"
#include "content/scenes/RunPowers.h"
#include "content/scenes/RunProgress.h"
#include "content/scenes/RunnerReach.h"
#include "content/scenes/TrackSetup.h"
#include "content/scenes/RunCollisions.h"
#include "content/scenes/Scenes.h"
#include "engine/ui/UiBuild.h"
#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Render.h"
#include "game/core/CameraFollowScript.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerAnimationController.h"
#include "game/core/PlayerPowerManager.h"
#include "game/core/PlayerScript.h"
#include "game/core/RunState.h"
#include "game/core/SwipeControl.h"
#include "game/profile/DataManager.h"
#include "game/profile/DataPresistance.h"
#include "game/profile/stats.h"
#include "game/ui/GamePlayGUI.h"
#include "game/ui/GamePlayLocaltext.h"
#include "game/ui/LocalizationScript.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/PauseScreenScript.h"
#include "game/ui/SoundFxManager.h"

using eng::GameObject;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

namespace {

// A child that starts switched off (power-up looks and the characters wait to be shown).
GameObject& HiddenChild(GameObject& parent, const char* name, Vec3 local = Vec3(0)) {
    GameObject& g = model::Node(parent, name, local);
    g.SetActive(false);
    return g;
}

// One selectable character: the limbs the clips pose. Meshes and dresses come with the models.
GameObject& Character(GameObject& fbx, const char* name) {
    GameObject& c = HiddenChild(fbx, name);
    AddRunnerLimbs(c);
    return c;
}

eng::AudioSource& Source(GameObject& parent, const char* name, eng::AudioClipPtr clip, bool loop = false) {
    GameObject& g = model::Node(parent, name);
    auto& s = g.AddComponent<eng::AudioSource>();
    s.clip = std::move(clip);
    s.loop = loop;
    s.playOnAwake = loop; // the run's music plays from the start of the scene
    return s;
}

// HUD counters: where the icons' centres and the numbers' near edges sit from the screen's sides.
constexpr float kIconInset = 56.0f, kCounterInset = 92.0f, kIconSize = 52.0f;

// A gold coin: a darker rim round the face, and a glint toward the light (top left).
void CoinIcon(eng::Transform& hud, Vec2 offset) {
    eng::Transform& coin = ui::Shape(hud, "CoinIcon", {0.0f, 1.0f}, offset, Vec2(kIconSize), "circle",
                                     {0.80f, 0.50f, 0.06f, 1})
                               .transform();
    ui::Shape(coin, "CoinIconFace", {0.5f, 0.5f}, {0, 0}, Vec2(kIconSize * 0.74f), "circle", {1.0f, 0.84f, 0.24f, 1});
    ui::Shape(coin, "CoinIconGlint", {0.5f, 0.5f}, {-kIconSize * 0.14f, kIconSize * 0.14f}, Vec2(kIconSize * 0.2f),
              "circle", {1.0f, 0.97f, 0.8f, 1});
}

// A cut gem, taller than wide: a deep rim, the lighter table, and a glint on the upper left facet.
void GemIcon(eng::Transform& hud, Vec2 offset) {
    const Vec2 size{kIconSize * 0.86f, kIconSize * 1.04f};
    eng::Transform& gem = ui::Shape(hud, "GemIcon", {1.0f, 1.0f}, offset, size, "diamond", {0.14f, 0.41f, 0.91f, 1})
                              .transform();
    ui::Shape(gem, "GemIconFace", {0.5f, 0.5f}, {0, 0}, size * 0.68f, "diamond", {0.50f, 0.77f, 1.0f, 1});
    ui::Shape(gem, "GemIconGlint", {0.5f, 0.5f}, {-size.x * 0.12f, size.y * 0.12f}, size * 0.22f, "diamond",
              {1.0f, 0.9f, 0.97f, 1});
}

// A counter's number, aligned away from its icon.
eng::Text& CounterLabel(eng::Transform& hud, const char* name, Vec2 anchor, Vec2 offset, Vec4 color,
                        eng::TextAlign align) {
    eng::Text& t = ui::Label(hud, name, "0", anchor, offset, 40, color);
    t.alignment = align;
    t.gameObject().GetComponent<eng::RectTransform>()->pivot = {align == eng::TextAlign::Left ? 0.0f : 1.0f, 0.5f};
    return t;
}

struct Runner {
    GameObject* root;
    PlayerScript* script;
};

Runner BuildRunner() {
    GameObject& player = GameObject::Create("Player");
    player.tag = "Player";
    player.layer = model::kRunnerLayer;
    auto& cc = player.AddComponent<eng::CharacterController>();
    cc.radius = 1.5f;
    cc.height = 7.0f;
    cc.center = {0, 3.5f, 0};
    auto& ps = player.AddComponent<PlayerScript>();
    ps.controller = &cc;

    GameObject& fbx = model::Node(player, "playerFBX");
    auto& anim = fbx.AddComponent<eng::Animation>();
    for (auto& clip : RunnerClips()) anim.AddClip(clip);
    fbx.AddComponent<PlayerAnimationController>();
    ps.playerFBX = &fbx;

    ps.magnetObject = &HiddenChild(player, "magnet", {0, 6, 0});
    ps.jetPackObject = &HiddenChild(player, "butterfly wings", {0, 4.5f, -1});
    ps.boomStickObject = &HiddenChild(player, "boomstick", {0, 1, 0});
    ps.unicorn = &HiddenChild(player, "unicorn", {0, 0, 0});
    ps.rainBow = &HiddenChild(player, "rainbow", {0, 0, 20});
    return {&player, &ps};
}
} // namespace

void BuildGamePlayScene(eng::Scene& scene) {
    GameObject& swipe = GameObject::Create("SwipeControl");
    swipe.AddComponent<SwipeControl>();

    GameObject& profile = GameObject::Create("DataManager");
    profile.AddComponent<DataManager>();
    profile.AddComponent<DataPresistance>();
    profile.AddComponent<stats>();

    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    // High enough that at the top of a jump (her head some 14 up) the runner sits below her lane
    // ahead on screen instead of in front of it, and tilted down to keep her in the lower third.
    cam.transform().SetLocalPosition({0, 23, -26});
    cam.transform().SetLocalEulerAngles({21, 0, 0});
    // The bend takes the ground below the eye a little beyond 230 ahead; the fog is whole by then,
    // so the track's crest melts into the sky's horizon colour instead of cutting across it (at 300
    // the crest still showed as a sandy line). Near the horizon the view packs much distance into
    // few rows: a shorter fade would show as a band. Hills, pines and clouds on the skyline take the
    // fog at twice these distances (model::Skyline), so the backdrop keeps its shapes.
    auto& camera = cam.AddComponent<eng::Camera>();
    camera.fogStart = 115.0f;
    camera.fogEnd = 230.0f;
    auto& follow = cam.AddComponent<CameraFollowScript>();
    follow.time = 1.0f; // the jug lift and its return; no delay, so the follow resumes as the return ends
    follow.delay = 0.0f;

    BuildTrack(scene);

    Runner runner = BuildRunner();
    BuildRunnerReach(*runner.root);
    GameObject& fbx = *runner.script->playerFBX;

    GameObject& managerObj = GameObject::Create("GameManager");
    auto& gm = managerObj.AddComponent<GameManager>();
    managerObj.AddComponent<RunState>(); // the run's counters, beside its director
    gm.lanePositions = {-8.0f, 0.0f, 8.0f};
    gm.platformCurveAmount = {-0.0012f, -0.0016f, 0.0f, 0.0f}; // a gentle bend to the left and over the horizon
    GameObject& girl = Character(fbx, "Girl");
    GameObject& fairy = Character(fbx, "Fairy");
    WearChosenDressesAtStart(fbx); // a run loaded straight from a script wears them too
    BuildRunnerCharacter(girl, 0);
    BuildRunnerCharacter(fairy, 1);
    gm._SantaGirl = {&girl, &fairy};

    GameObject& powers = GameObject::Create("PlayerPowerManager");
    powers.AddComponent<PlayerPowerManager>();

    GameObject& sound = GameObject::Create("SoundFxManager");
    auto& sfx = sound.AddComponent<SoundFxManager>();
    const SoundBank& bank = SoundBank::Get();
    sfx.gameMusic = &Source(sound, "gameMusic", bank.music, true);
    sfx.buttonTapSound = &Source(sound, "buttonTapSound", bank.click);
    sfx.jumpSound = &Source(sound, "jumpSound", bank.jump);
    sfx.candySound = &Source(sound, "candySound", bank.candy);
    sfx.gameOverSound = &Source(sound, "gameOverSound", bank.gameOver);
    sfx.coinSound = &Source(sound, "coinSound", bank.coin);
    sfx.whopSound = &Source(sound, "whopSound", bank.whop);
    sfx.powerUpPickSound = &Source(sound, "powerUpPickSound", bank.powerUp);
    sfx._mushroomJumpSound = &Source(sound, "_mushroomJumpSound", bank.mushroom);
    sfx._ButtonClickSound = bank.click;
    sfx._plantGrowSound = bank.plantGrow;

    PauseScreenScript& pause = screens::BuildPauseScript();

    // HUD canvas.
    GameObject& canvas = GameObject::Create("GamePlayGUI");
    canvas.tag = "GamePlayGUI";
    canvas.AddComponent<eng::Canvas>();
    auto& canvasRect = canvas.AddComponent<eng::RectTransform>();
    canvasRect.anchorMin = {0, 0};
    canvasRect.anchorMax = {1, 1};
    canvasRect.sizeDelta = {0, 0};
    auto& gui = canvas.AddComponent<GamePlayGUI>();
    eng::Transform& c = canvas.transform();
    const Vec4 white(1), gold(1.0f, 0.85f, 0.2f, 1.0f), gemBlue(0.55f, 0.8f, 1.0f, 1.0f);

    eng::Text& tap = ui::Label(c, "TapToStart", "", {0.5f, 0.22f}, {0, 0}, 56, white);
    Localize(tap, "TAP TO START");
    gui.tapToStart = &tap.gameObject();
    gui.scoreText = &ui::Label(c, "ScoreText", "0", {0.5f, 1.0f}, {0, -60}, 48, white);
    GameObject& hud = ui::Widget(c, "HudPanel", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Stretched over the canvas's area, so it moves below a banner's strip with everything else.
    hud.GetComponent<eng::RectTransform>()->anchorMin = {0, 0};
    hud.GetComponent<eng::RectTransform>()->anchorMax = {1, 1};
    gui.hudPanel = &hud;
    // The counters read outward from their icons in the top corners, so a growing number never runs
    // into its icon or into the distance in the middle.
    CoinIcon(hud.transform(), {kIconInset, -60});
    gui.coinText = &CounterLabel(hud.transform(), "CoinText", {0.0f, 1.0f}, {kCounterInset, -60}, gold,
                                 eng::TextAlign::Left);
    GemIcon(hud.transform(), {-kIconInset, -60});
    gui.gemText = &CounterLabel(hud.transform(), "GemText", {1.0f, 1.0f}, {-kCounterInset, -60}, gemBlue,
                                eng::TextAlign::Right);

    auto bar = [&](const char* name, float y, Vec4 color, eng::Ref<eng::Image>& fill, eng::Ref<GameObject>& box) {
        GameObject& container = ui::Widget(hud.transform(), name, {0.5f, 0.0f}, {0, y}, {400, 28});
        container.AddComponent<eng::Image>().color = {0, 0, 0, 0.4f};
        GameObject& f = ui::Widget(container.transform(), std::string(name) + "Fill", {0.5f, 0.5f}, {0, 0}, {396, 24});
        auto& img = f.AddComponent<eng::Image>();
        img.color = color;
        fill = &img;
        box = &container;
        container.SetActive(false);
    };
    bar("MagnetBar", 160, {0.9f, 0.2f, 0.2f, 1}, gui.FillBarMagnet, gui.powerUpMagnet);
    bar("ButterflyBar", 120, {0.5f, 0.7f, 1.0f, 1}, gui.FillBarButterfly, gui.powerUpButterfly);
    bar("DoubleCoinsBar", 80, gold, gui.FillBar2X, gui.powerUp2X);
    gui.Power_2x = &ui::Label(hud.transform(), "Power2x", "x2", {0.0f, 1.0f}, {120, -120}, 36, gold).gameObject();
    gui.Power_2x->SetActive(false);

    // The run's screens publish their ten labels here; LocalizationScript's start applies the stored
    // language and picks them up. Each label also shows its phrase itself from its first frame: the
    // script's own rewrite comes only two seconds in.
    auto& texts = canvas.AddComponent<GamePlayLocaltext>();
    screens::BuildGamePlayScreens(c, gui, gm, pause, texts);
    GameObject::Create("LocalizationScript").AddComponent<LocalizationScript>();

    BuildRunCollisions(scene);
    BuildRunPowers(*runner.script, gui);
    BuildRunProgress(gui, c);
}

void RegisterScenes() {
    // The splash opens the app; "Game Play" sits at position 1, the one the character screen's
    // "START" loads by position.
    eng::SceneManager::Register(kSplashSceneName, BuildSplashScene);
    eng::SceneManager::Register("Game Play", BuildGamePlayScene);
    eng::SceneManager::Register("Main Menu", BuildMainMenuScene);
}
