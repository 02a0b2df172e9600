// The SDL_mixer backend on SDL's dummy driver (no sound card needed): sources really reach the mix.
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "content/audio/SoundBank.h"
#include "engine/object/GameObject.h"
#include "tests/EngineFixture.h"

namespace {
class SdlAudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio_ = std::make_shared<platform::SdlAudio>();
        std::string error;
        ASSERT_TRUE(audio_->Open(&error)) << error;
        audio_->SetCapture(true);
        eng::Audio::UseBackend(audio_);
    }
    void TearDown() override {
        eng::Audio::UseBackend(nullptr);
        audio_->Close();
        EngineTest::TearDown();
    }
    // The dummy driver mixes in real time; wait for a few buffers and return the loudest.
    float PeakOver(int ms) {
        float peak = 0.0f;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            peak = std::max(peak, audio_->lastMixPeak());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return peak;
    }
    std::shared_ptr<platform::SdlAudio> audio_;
};
} // namespace

TEST_F(SdlAudioTest, PlayedClipIsMixedAndMuteOrListenerZeroSilencesIt) {
    auto& src = eng::GameObject::Create("music").AddComponent<eng::AudioSource>();
    src.clip = SoundBank::Get().music;
    src.loop = true;
    src.Play();
    EXPECT_GT(PeakOver(300), 0.05f);
    src.SetMute(true);
    PeakOver(100); // let buffers mixed before the mute drain
    EXPECT_LT(PeakOver(200), 0.01f);
    src.SetMute(false);
    eng::Audio::SetListenerVolume(0.0f);
    PeakOver(100);
    EXPECT_LT(PeakOver(200), 0.01f);
    eng::Audio::SetListenerVolume(1.0f);
    src.Stop();
    PeakOver(100);
    EXPECT_LT(PeakOver(200), 0.01f);
}
