// The music and effects levels: the settings' sliders are heard as they move and stored, the
// stored levels come back at every start of the menu and the run, the sound switch still silences
// everything, and a damaged profile falls back to full level.
#include "game/ui/SoundVolumes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/Mixer.h"
#include "game/profile/PrefsEncoding.h"
#include "game/ui/SoundFxManager.h"
#include "game/ui/_SoundManager.h"
#include "tests/game/ui/MenuFixture.h"

namespace {
using eng::Mixer;

eng::AudioClipPtr Tone(double amplitude, const char* name, double seconds = 0.5) {
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = name;
    clip->samples.resize(static_cast<size_t>(seconds * Mixer::kRate));
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = static_cast<int16_t>(std::lround(
            32767.0 * amplitude * std::sin(2.0 * std::numbers::pi * 441.0 * static_cast<double>(i) / Mixer::kRate)));
    return clip;
}

class SoundVolumesTest : public MenuTest {
protected:
    void TearDown() override {
        eng::Audio::UseBackend(nullptr);
        MenuTest::TearDown();
    }
    static _SoundManager& Sound() { return *eng::GameObject::FindObjectOfType<_SoundManager>(); }
    static eng::Slider& SliderOf(const char* name) { return *Widget(name).GetComponent<eng::Slider>(); }
    /// A press at `fraction` of the slider's width, as a player's finger puts it there.
    static void Drag(const char* name, float fraction) {
        const eng::Rect r = Widget(name).GetComponent<eng::RectTransform>()->CanvasRect();
        const eng::Vec2 at{r.x + fraction * r.w, r.y + r.h * 0.5f};
        eng::Input::QueuePointerDown(at);
        eng::Input::QueuePointerUp(at);
        Frames(2);
    }
    /// The loudest sample over the next 40 ms, once the glides are over (`settled`: and once the
    /// short clicks before have ended too).
    float Heard(bool settled = true) {
        std::vector<float> out(Mixer::kRate / 8);
        mixer_.RenderFloat(out.data(), settled ? out.size() : 512);
        mixer_.RenderFloat(out.data(), Mixer::kRate / 25);
        float peak = 0;
        for (size_t i = 0; i < Mixer::kRate / 25; ++i) peak = std::max(peak, std::fabs(out[i]));
        return peak;
    }
    /// The menu heard through a mixer, its music and click swapped for steady tones of known level.
    void LoadMenuHeard() {
        eng::Audio::UseBackend(std::make_shared<eng::MixerBackend>(mixer_));
        LoadMenu();
        eng::AudioSource& music = *Sound().MainMenuAudioSource;
        music.clip = Tone(0.4, "steady_music");
        music.loop = true;
        music.Play();
        Sound().ButtonClickClip = Tone(0.4, "steady_click", 0.1);
        Click("Settings");
    }
    Mixer mixer_;
};

TEST_F(SoundVolumesTest, EachSliderIsHeardAsItMovesAndIsStored) {
    LoadMenuHeard();
    EXPECT_NEAR(Heard(), 0.4f, 0.01f) << "full level at first";
    EXPECT_FLOAT_EQ(SliderOf("MusicVolume").value(), 1.0f);
    EXPECT_FLOAT_EQ(SliderOf("EffectsVolume").value(), 1.0f);

    Drag("MusicVolume", 0.5f);
    EXPECT_NEAR(eng::Prefs::GetFloat(SoundVolumes::kMusicKey, -1), 0.5f, 0.01f);
    EXPECT_NEAR(Heard(), 0.2f, 0.01f) << "the music playing now follows the slider";
    Drag("MusicVolume", 0.0f);
    EXPECT_EQ(eng::Prefs::GetFloat(SoundVolumes::kMusicKey, -1), 0.0f);
    EXPECT_LT(Heard(), 1e-4f);

    // With the music at 0 the clicks still go by the effects level, not the music's.
    Drag("EffectsVolume", 0.25f);
    EXPECT_NEAR(eng::Prefs::GetFloat(SoundVolumes::kEffectsKey, -1), 0.25f, 0.01f);
    EXPECT_LT(Heard(), 1e-4f) << "a slider does not click";
    Sound().Play_One_Shot_Clip();
    EXPECT_NEAR(Heard(false), 0.1f, 0.01f);
    EXPECT_LT(Heard(), 1e-4f) << "the click is over";
    const eng::AudioSource& tap = *eng::GameObject::Find("DemoPlayerTapSound")->GetComponent<eng::AudioSource>();
    EXPECT_NEAR(tap.volume, 0.25f, 0.01f) << "the character's tap is an effect too";
    Drag("EffectsVolume", 1.0f);
    Sound().Play_One_Shot_Clip();
    EXPECT_NEAR(Heard(false), 0.4f, 0.01f);
}

TEST_F(SoundVolumesTest, TheSwitchOffSilencesEverythingWhateverTheLevels) {
    LoadMenuHeard();
    Drag("MusicVolume", 1.0f);
    Drag("EffectsVolume", 1.0f);
    Click("Mute_Resume_Music");
    ASSERT_TRUE(PrefsEncoding::GetBool("Music", false));
    Sound().Play_One_Shot_Clip();
    EXPECT_LT(Heard(false), 1e-4f);
    Drag("MusicVolume", 0.8f); // a level moved while off stays silent, and is kept for later
    EXPECT_LT(Heard(), 1e-4f);
    Click("Mute_Resume_Music");
    EXPECT_NEAR(Heard(), 0.32f, 0.01f) << "back on, at the level set while off";

    // The run started muted is silent too, effects of every source included.
    Click("Mute_Resume_Music");
    eng::SceneManager::LoadSceneNow("Game Play");
    Frames(1);
    EXPECT_EQ(eng::Audio::ListenerVolume(), 0.0f);
    SoundFxManager::instance->whopSound->PlayOneShot(Tone(0.4, "steady_whop"));
    EXPECT_LT(Heard(false), 1e-4f);
}

// Every source of the run at its level scaled by the stored one: the music by the music's, the
// rest by the effects'; and the menu starts with its sliders and sources at the stored levels.
TEST_F(SoundVolumesTest, StoredLevelsApplyAtTheNextStartOfTheMenuAndTheRun) {
    const auto runLevels = [] {
        eng::SceneManager::LoadSceneNow("Game Play");
        Frames(1);
        const SoundFxManager& fx = *SoundFxManager::instance;
        std::map<std::string, float> levels;
        for (const auto* s : {&fx.gameMusic, &fx.buttonTapSound, &fx.jumpSound, &fx.candySound, &fx.gameOverSound,
                              &fx.coinSound, &fx.whopSound, &fx.powerUpPickSound, &fx._mushroomJumpSound, &fx.bumpSound})
            levels[s->Get()->gameObject().name] = s->Get()->volume;
        return levels;
    };
    const auto full = runLevels();
    const std::string musicName = SoundFxManager::instance->gameMusic->gameObject().name;
    eng::Prefs::SetFloat(SoundVolumes::kMusicKey, 0.3f);
    eng::Prefs::SetFloat(SoundVolumes::kEffectsKey, 0.6f);
    for (int run = 0; run < 2; ++run) { // the second load is a restart: the levels are not applied twice
        const auto scaled = runLevels();
        for (const auto& [name, level] : full)
            EXPECT_NEAR(scaled.at(name), level * (name == musicName ? 0.3f : 0.6f), 1e-5f) << name << " run " << run;
    }
    LoadMenu();
    EXPECT_NEAR(Sound().MainMenuAudioSource->volume, 0.3f, 1e-5f);
    EXPECT_NEAR(eng::GameObject::Find("DemoPlayerTapSound")->GetComponent<eng::AudioSource>()->volume, 0.6f, 1e-5f);
    Click("Settings");
    EXPECT_FLOAT_EQ(SliderOf("MusicVolume").value(), 0.3f);
    EXPECT_FLOAT_EQ(SliderOf("EffectsVolume").value(), 0.6f);
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat(SoundVolumes::kMusicKey), 0.3f) << "a start only reads";
}

TEST_F(SoundVolumesTest, ADamagedLevelIsClampedOrReadAsFull) {
    struct Case {
        const char* what;
        eng::PrefValue stored;
        float level;
    };
    const Case cases[] = {{"below 0", -2.0f, 0.0f},
                          {"above 1", 7.5f, 1.0f},
                          {"not a number", std::numeric_limits<float>::quiet_NaN(), 1.0f},
                          {"infinite", std::numeric_limits<float>::infinity(), 1.0f},
                          {"an int", int32_t{0}, 1.0f},
                          {"a string", std::string("loud"), 1.0f}};
    for (const Case& c : cases) {
        eng::Prefs::Store().Set(SoundVolumes::kMusicKey, c.stored);
        eng::Prefs::Store().Set(SoundVolumes::kEffectsKey, c.stored);
        EXPECT_EQ(SoundVolumes::Music(), c.level) << c.what;
        EXPECT_EQ(SoundVolumes::Effects(), c.level) << c.what;
        LoadMenu();
        EXPECT_EQ(Sound().MainMenuAudioSource->volume, c.level) << c.what;
        Click("Settings");
        EXPECT_EQ(SliderOf("EffectsVolume").value(), c.level) << c.what;
        eng::SceneManager::LoadSceneNow("Game Play");
        Frames(1);
        EXPECT_EQ(SoundFxManager::instance->gameMusic->volume, c.level) << c.what;
    }
    EXPECT_EQ(SoundVolumes::StoreMusic(std::numeric_limits<float>::quiet_NaN()), 1.0f) << "nothing stored";
    EXPECT_EQ(SoundVolumes::StoreMusic(3.0f), 1.0f);
    EXPECT_EQ(eng::Prefs::GetFloat(SoundVolumes::kMusicKey), 1.0f);
}

} // namespace
