// The sound setting: the menu's button, its music, and how the run scene applies the setting.
#include "game/ui/_SoundManager.h"

#include <gmock/gmock.h>

#include "engine/audio/Audio.h"
#include "game/profile/PrefsEncoding.h"
#include "game/ui/SoundFxManager.h"
#include "tests/game/ui/MenuFixture.h"

namespace {

class SoundManagerTest : public MenuTest {
protected:
    static _SoundManager& Sound() { return *eng::GameObject::FindObjectOfType<_SoundManager>(); }
    static eng::AudioSource& Music() { return *Sound().MainMenuAudioSource; }
    static const std::string& Icon() { return Widget("MusicState").GetComponent<eng::Text>()->text; }
    static eng::Vec4 Bar() { return Widget("Mute_Resume_Music").GetComponent<eng::Image>()->color; }
    static bool Looping(const std::string& clip) {
        for (const auto& e : eng::Audio::Recorder()->events)
            if (e.kind == eng::AudioEventKind::Play && e.clip == clip) return true;
        return false;
    }
};

TEST_F(SoundManagerTest, AFirstLaunchPlaysTheMenuLoopAndTheGameAtFullVolume) {
    LoadMenu();
    EXPECT_TRUE(Looping("music_menu"));
    EXPECT_TRUE(Music().loop);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_FALSE(Music().mute());
    Click("Settings");
    EXPECT_EQ(Icon(), "ON");
    eng::SceneManager::LoadSceneNow("Game Play");
    Frames(1);
    EXPECT_EQ(eng::Audio::ListenerVolume(), 1.0f);
    EXPECT_TRUE(Looping("music_meadow"));
    EXPECT_TRUE(SoundFxManager::instance->gameMusic->loop);
    EXPECT_TRUE(SoundFxManager::instance->gameMusic->isPlaying());
}

TEST_F(SoundManagerTest, OnePressMutesAndStoresItTwoPressesGiveTheFirstStateBack) {
    LoadMenu();
    Click("Settings");
    Click("Mute_Resume_Music");
    EXPECT_TRUE(Music().mute());
    EXPECT_TRUE(PrefsEncoding::GetBool("Music", false));
    EXPECT_EQ(Icon(), "OFF");
    // The whole bar says it, not only its badge: off is grey, on is green again.
    const eng::Vec4 off = Bar();
    EXPECT_TRUE(off.x == off.y && off.y == off.z) << "the bar stays coloured while the sound is off";
    Click("Mute_Resume_Music");
    EXPECT_FALSE(Music().mute());
    EXPECT_TRUE(eng::Prefs::HasKey(PrefsEncoding::BoolKey("Music")));
    EXPECT_FALSE(PrefsEncoding::GetBool("Music", true)) << "stored as false, not removed";
    EXPECT_EQ(Icon(), "ON");
    EXPECT_GT(Bar().y, Bar().x + 0.2f) << "green while the sound is on";
}

TEST_F(SoundManagerTest, MutedTheRunIsSilentThroughRestartsAndTheMenuStartsMuted) {
    PrefsEncoding::SetBool("Music", true);
    for (int run = 0; run < 2; ++run) { // the second load is a restart from the game-over screen
        eng::SceneManager::LoadSceneNow("Game Play");
        Frames(1);
        EXPECT_EQ(eng::Audio::ListenerVolume(), 0.0f) << "run " << run;
        EXPECT_TRUE(SoundFxManager::instance->gameMusic->mute());
        EXPECT_FALSE(SoundFxManager::instance->whopSound->mute()) << "silenced by the listener volume alone";
    }
    LoadMenu();
    EXPECT_TRUE(Music().mute());
}

// A run played muted leaves the listener at 0; switching sound on in the menu must be heard there
// and then, not only once the next run starts. Off again silences the menu as at once.
TEST_F(SoundManagerTest, SoundSwitchedOnInTheMenuAfterAMutedRunIsHeardAtOnce) {
    PrefsEncoding::SetBool("Music", true);
    eng::SceneManager::LoadSceneNow("Game Play");
    Frames(1);
    ASSERT_EQ(eng::Audio::ListenerVolume(), 0.0f);
    LoadMenu();
    EXPECT_EQ(eng::Audio::ListenerVolume(), 0.0f) << "the menu starts muted as stored";
    Click("Settings");
    Click("Mute_Resume_Music"); // sound on again in the menu
    EXPECT_FALSE(Music().mute());
    EXPECT_EQ(eng::Audio::ListenerVolume(), 1.0f) << "on means on";
    Click("Mute_Resume_Music");
    EXPECT_EQ(eng::Audio::ListenerVolume(), 0.0f);
    Click("Mute_Resume_Music");
    eng::SceneManager::LoadSceneNow("Game Play");
    Frames(1);
    EXPECT_EQ(eng::Audio::ListenerVolume(), 1.0f);
}

TEST_F(SoundManagerTest, EveryMenuButtonClicksAndAMutedMenuClicksSilently) {
    LoadMenu();
    std::vector<std::string> names;
    for (const eng::Button* b : eng::GameObject::FindObjectsOfType<eng::Button>(true))
        if (!b->onClick.empty()) names.push_back(b->gameObject().name); // the dims behind popups only swallow presses
    ASSERT_THAT(names, ::testing::IsSupersetOf({"GameStart", "Upgrades", "Characters", "Missions", "Statistics",
                                                "Languages", "Settings", "FreeCoins_Video", "GameExit", "ExitNo",
                                                "RateUs", "MoreApps", "PrivacyPolicyBtnCallBack", "Mute_Resume_Music",
                                                "OnWithdrawButtonClicked", "OnSettingsYesClicked",
                                                "OnSettingsNoClicked", "SettingsClose"}));
    for (bool muted : {false, true}) {
        for (const std::string& name : names) {
            PrefsEncoding::SetBool("Music", muted);
            LoadMenu();
            eng::Button* button = nullptr;
            for (eng::Button* b : eng::GameObject::FindObjectsOfType<eng::Button>(true))
                if (b->gameObject().name == name) button = b;
            ASSERT_TRUE(button) << name;
            // From the top down: a popup that hides some of its buttons when it opens (the consent
            // popup's OK) must not hide this one again after it was switched on.
            std::vector<eng::GameObject*> chain;
            for (eng::Transform* t = &button->transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SetActive(true);
            const int before = Plays("sfx_click");
            button->Click();
            EXPECT_EQ(Plays("sfx_click") - before, muted ? 0 : 1)
                << name << (muted ? " (muted)" : "");
        }
    }
}

} // namespace
