// The menu's screens and popups on their own: what opens and closes them, the back key, and the
// small pieces that keep a menu panel in step with something else.
#include "game/ui/MenuScreen.h"

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/ui/Widgets.h"
#include "game/profile/PrefsEncoding.h"
#include "game/ui/DemoPlayerPose.h"
#include "game/ui/MutedWithMusic.h"
#include "game/ui/NoticePop.h"
#include "game/ui/PopupAnimationController.h"
#include "game/ui/RendererWarmUpSteps.h"
#include "game/ui/ScreenBackKey.h"
#include "game/ui/ShownWith.h"
#include "game/ui/UserInterface_Manager.h"
#include "tests/EngineFixture.h"

using eng::GameObject;

namespace {

class MenuScreenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The manager only lends its main panel here: switched off, it takes no start step.
        GameObject& holder = GameObject::Create("UserInterface_Manager");
        menu = &holder.AddComponent<UserInterface_Manager>();
        holder.SetActive(false);
        mainPanel = &GameObject::Create("MainMenu");
        menu->MainMenu = mainPanel;
    }
    /// A screen, off until opened; with `clip`, a popup whose card closes with the popup clip.
    MenuScreen& Screen(const char* name, bool clip = false) {
        GameObject& g = GameObject::Create(name);
        auto& screen = g.AddComponent<MenuScreen>();
        screen.menu = menu;
        if (clip) {
            GameObject& card = GameObject::Create(std::string(name) + "Card", &g.transform());
            card.AddComponent<eng::RectTransform>();
            card.AddComponent<eng::Animation>().AddClip(PopupAnimationController::PopupCloseClip());
            auto& closer = card.AddComponent<PopupAnimationController>();
            closer._parentDeactive = true;
            screen.closer = &closer;
        }
        g.AddComponent<ScreenBackKey>().screen = &screen;
        g.SetActive(false);
        return screen;
    }
    UserInterface_Manager* menu = nullptr;
    GameObject* mainPanel = nullptr;
};

TEST_F(MenuScreenTest, AScreenTakesTheMainPanelsPlaceAndAPopupLeavesThroughItsClip) {
    struct Case {
        const char* what;
        bool clip;
        bool upRightAfterClose; // the popup plays its clip before it hides
    };
    for (const Case c : {Case{"screen", false, false}, Case{"popup", true, true}}) {
        SCOPED_TRACE(c.what);
        MenuScreen& screen = Screen(c.what, c.clip);
        screen.Open();
        EXPECT_TRUE(screen.gameObject().activeSelf());
        EXPECT_FALSE(mainPanel->activeSelf());
        screen.Close();
        EXPECT_TRUE(mainPanel->activeSelf()) << "the panel is back at once";
        EXPECT_EQ(screen.gameObject().activeSelf(), c.upRightAfterClose);
        Advance(0.6);
        EXPECT_FALSE(screen.gameObject().activeSelf());
    }
}

// Records, in its frame step, whether the main panel is up on a frame the back key went down.
class PanelWatcher : public eng::Behaviour {
public:
    GameObject* panel = nullptr;
    int seenUp = -1;
    void Update() override {
        if (eng::Input::GetKeyDown(eng::Key::Back)) seenUp = panel->activeSelf() ? 1 : 0;
    }
};

TEST_F(MenuScreenTest, TheBackKeyClosesTheOpenScreenAfterEveryFrameStepOfItsFrame) {
    MenuScreen& screen = Screen("Stats");
    auto& watcher = GameObject::Create("Watcher").AddComponent<PanelWatcher>();
    watcher.panel = mainPanel;
    screen.Open();
    Frames(1);
    eng::Input::QueueKeyDown(eng::Key::Back);
    Frames(1);
    EXPECT_EQ(watcher.seenUp, 0) << "the menu's own check that frame still sees its panel hidden";
    EXPECT_FALSE(screen.gameObject().activeSelf());
    EXPECT_TRUE(mainPanel->activeSelf());

    // A closed screen does not answer the key: the panel stays as something else left it.
    mainPanel->SetActive(false);
    eng::Input::QueueKeyDown(eng::Key::Back);
    Frames(1);
    EXPECT_FALSE(mainPanel->activeSelf());
}

TEST_F(MenuScreenTest, APanelIsUpExactlyWhileItsCompanionIsAndGoesDownWithIt) {
    GameObject& panel = GameObject::Create("Missions");
    GameObject& parent = GameObject::Create("Canvas");
    GameObject& with = GameObject::Create("GameOver", &parent.transform());
    auto& shown = GameObject::Create("Holder").AddComponent<ShownWith>();
    shown.panel = &panel;
    shown.with = &with;
    struct Step {
        const char* what;
        void (*act)(GameObject& parent, GameObject& with);
        bool up;
    };
    const Step steps[] = {
        {"companion up", [](GameObject&, GameObject&) {}, true},
        {"companion off", [](GameObject&, GameObject& w) { w.SetActive(false); }, false},
        {"companion on again", [](GameObject&, GameObject& w) { w.SetActive(true); }, true},
        {"its parent off", [](GameObject& p, GameObject&) { p.SetActive(false); }, false},
        {"parent on", [](GameObject& p, GameObject&) { p.SetActive(true); }, true},
        {"companion destroyed", [](GameObject&, GameObject& w) { eng::Destroy(&w); }, false},
    };
    for (const Step& s : steps) {
        s.act(parent, with);
        Frames(1);
        EXPECT_EQ(panel.activeSelf(), s.up) << s.what;
    }
}

TEST_F(MenuScreenTest, TheWarmUpSwitchesOnOneGroupAFrameInOrder) {
    auto& steps = GameObject::Create("RendererWarmUp").AddComponent<RendererWarmUpSteps>();
    std::vector<GameObject*> groups;
    for (int i = 0; i < 3; ++i) {
        GameObject& g = GameObject::Create("WarmUpGroup", &steps.transform());
        g.SetActive(false);
        groups.push_back(&g);
        steps.groups.push_back(&g);
    }
    eng::Destroy(groups[1]); // a group gone still has its frame: the later ones keep their pace
    for (int frame = 1; frame <= 4; ++frame) {
        Frames(1);
        EXPECT_EQ(groups[0]->activeSelf(), frame >= 1) << frame;
        EXPECT_EQ(groups[2]->activeSelf(), frame >= 3) << frame;
    }
}

TEST_F(MenuScreenTest, TheMenuCharacterIdlesWavesWhenAskedAndIdlesAgainAfter) {
    GameObject& girl = GameObject::Create("DemoGirl");
    girl.SetActive(false);
    auto& anim = girl.AddComponent<eng::Animation>();
    anim.AddClip(eng::MakeClip("idle", 6.0f, true, nullptr));
    anim.AddClip(eng::MakeClip("wave", 1.6f, false, nullptr));
    auto& pose = girl.AddComponent<DemoPlayerPose>();
    girl.SetActive(true);
    Frames(1);
    EXPECT_EQ(anim.current(), "idle");
    pose.Invoke(DemoPlayerPose::kWave, 0.0f); // as MyButtonScript calls it, by name
    Frames(2);
    EXPECT_EQ(anim.current(), "wave");
    Advance(1.0);
    EXPECT_EQ(anim.current(), "wave") << "the wave plays to its end";
    Advance(1.0);
    EXPECT_EQ(anim.current(), "idle");
}

TEST_F(MenuScreenTest, TheTapSoundStartsAsStoredAndThenFollowsTheMusic) {
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored muted" : "stored on");
        PrefsEncoding::SetBool("Music", stored);
        GameObject& g = GameObject::Create("Sounds");
        auto& music = g.AddComponent<eng::AudioSource>();
        auto& tap = g.AddComponent<eng::AudioSource>();
        auto& follow = g.AddComponent<MutedWithMusic>();
        follow.source = &tap;
        follow.music = &music;
        Frames(1);
        EXPECT_EQ(tap.mute(), stored);
        music.SetMute(!stored); // the sound button flips the music, then the tap follows it
        follow.Follow();
        EXPECT_EQ(tap.mute(), !stored);
        eng::Destroy(&g);
        Frames(1);
    }
}

TEST_F(MenuScreenTest, ANoticePopsInFromSmallEachTimeItShows) {
    GameObject& notice = GameObject::Create("_Store");
    notice.SetActive(false);
    notice.AddComponent<NoticePop>();
    for (int shown = 0; shown < 2; ++shown) {
        notice.SetActive(true);
        EXPECT_EQ(notice.transform().localScale(), eng::Vec3(0.8f, 0.8f, 1.0f)) << "showing " << shown;
        Advance(0.3);
        EXPECT_EQ(notice.transform().localScale(), eng::Vec3(1.0f));
        notice.SetActive(false);
    }
}

} // namespace
