// The float mixer: what it leaves alone, what its limiter catches, and that nothing it does to a
// voice (a restart, a mute, a stop) steps the waveform.
#include "engine/audio/Mixer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/object/GameObject.h"
#include "tests/EngineFixture.h"

namespace {
using eng::Mixer;

eng::AudioClipPtr Tone(double hz, double amplitude, double seconds, const char* name = "tone") {
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = name;
    clip->samples.resize(static_cast<size_t>(seconds * Mixer::kRate));
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = static_cast<int16_t>(
            std::lround(32767.0 * amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / Mixer::kRate)));
    return clip;
}
std::vector<float> Render(Mixer& m, size_t frames) {
    std::vector<float> out(frames);
    m.RenderFloat(out.data(), frames);
    return out;
}
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}
// The largest step between neighbouring samples: a click shows as a step far above the tone's own.
float LargestStep(const std::vector<float>& s) {
    float most = 0;
    for (size_t i = 1; i < s.size(); ++i) most = std::max(most, std::fabs(s[i] - s[i - 1]));
    return most;
}
} // namespace

// Under the ceiling the mix is the clip itself, one look-ahead late: the limiter does not touch it.
TEST(Mixer, AQuietMixPassesUntouched) {
    Mixer m;
    const auto clip = Tone(440, 0.5, 0.2);
    m.Play(0, clip, 1.0f, false);
    const auto out = Render(m, clip->samples.size() + Mixer::kLookAhead);
    for (size_t i = 0; i < clip->samples.size(); ++i)
        ASSERT_FLOAT_EQ(out[i + Mixer::kLookAhead - 1], clip->samples[i] / 32768.0f) << i;
    EXPECT_EQ(m.stats().overCeiling, 0u);
    EXPECT_NEAR(m.stats().sumPeak, 0.5f, 1e-3f);
}

// Three loud voices at once sum to well over full scale: the limiter brings every sample under
// its ceiling in a smooth ramp, the 16-bit output never reaches full scale, and the gain comes
// back once the loud part is over.
TEST(Mixer, TheLimiterHoldsALoudSumUnderTheCeiling) {
    Mixer m;
    const auto loud = Tone(220, 0.9, 0.5);
    for (int v = 0; v < 3; ++v) m.Play(v, loud, 1.0f, false);
    std::vector<int16_t> out((loud->samples.size() + Mixer::kRate) * 2);
    m.RenderS16(out.data(), out.size() / 2, 2);
    EXPECT_GT(m.stats().sumPeak, 2.5f);
    EXPECT_GT(m.stats().overCeiling, 1000u);
    EXPECT_EQ(m.stats().clipped, 0u);
    EXPECT_LE(m.stats().peak, Mixer::kCeiling + 1e-6f);
    int most = 0;
    for (int16_t s : out) most = std::max(most, std::abs(static_cast<int>(s)));
    EXPECT_LT(most, 32767);
    EXPECT_EQ(out[0], out[1]) << "both channels carry the mix";
    // Long after the loud voices ended, a quiet one plays at its own level again.
    m.Play(3, Tone(440, 0.3, 0.1), 1.0f, false);
    EXPECT_NEAR(Peak(Render(m, 4410 + Mixer::kLookAhead)), 0.3f, 0.01f);
}

// A restart mid-tone, a mute, an unmute, the listener volume off and on, and a stop: each
// glides, none clicks. The tone's own
// steps at 440 Hz and 0.5 are under 0.032 (twice that while the restart's old tail fades beside
// the new start); a cut would step by up to 0.5.
TEST(Mixer, RestartMuteAndStopNeverStepTheWave) {
    Mixer m;
    const auto clip = Tone(440, 0.5, 1.0);
    m.Play(0, clip, 1.0f, false);
    std::vector<float> all = Render(m, 1111);
    const auto more = [&](size_t n) {
        const auto part = Render(m, n);
        all.insert(all.end(), part.begin(), part.end());
    };
    m.Play(0, clip, 1.0f, false); // starts over at the clip's beginning, the old tail fades out
    more(1000);
    m.SetGain(0, 0.0f);
    more(1000);
    EXPECT_LT(Peak(std::vector<float>(all.end() - 500, all.end())), 1e-6f) << "muted";
    m.SetGain(0, 1.0f);
    more(1000);
    m.SetMaster(0.0f); // the sound switched off and on
    more(1000);
    EXPECT_LT(Peak(std::vector<float>(all.end() - 500, all.end())), 1e-6f) << "the listener at 0";
    m.SetMaster(1.0f);
    more(1000);
    m.Stop(0);
    more(1000);
    EXPECT_FALSE(m.Playing(0));
    EXPECT_LT(Peak(std::vector<float>(all.end() - 500, all.end())), 1e-6f) << "stopped";
    EXPECT_LT(LargestStep(all), 0.07f);
}

// The backend gives each source a voice of its own and one-shots voices of theirs: Play starts a
// source over, Stop and mute reach its voice, the listener volume scales everything.
class MixerBackendTest : public EngineTest {};

TEST_F(MixerBackendTest, SourcesAndOneShotsReachTheirVoices) {
    Mixer m;
    auto backend = std::make_shared<eng::MixerBackend>(m);
    eng::Audio::UseBackend(backend);
    auto& music = eng::GameObject::Create("music").AddComponent<eng::AudioSource>();
    music.clip = Tone(440, 0.4, 0.5);
    music.loop = true;
    auto& fx = eng::GameObject::Create("fx").AddComponent<eng::AudioSource>();
    fx.clip = Tone(2200, 0.2, 0.1); // the three crest together every 1/440 s
    fx.volume = 0.5f;
    music.Play();
    fx.Play();
    fx.PlayOneShot(Tone(3960, 0.2, 0.1));
    const int musicVoice = backend->VoiceOf(music), fxVoice = backend->VoiceOf(fx);
    EXPECT_GE(musicVoice, 0);
    EXPECT_GE(fxVoice, 0);
    EXPECT_NE(musicVoice, fxVoice);
    EXPECT_LT(fxVoice, eng::MixerBackend::kSourceVoices);
    EXPECT_TRUE(m.Playing(eng::MixerBackend::kSourceVoices)) << "the one-shot on a voice of its own";
    // The one-shot plays at its source's volume too.
    EXPECT_NEAR(Peak(Render(m, 4410 + Mixer::kLookAhead)), 0.4f + 0.1f + 0.1f, 0.03f);
    EXPECT_NEAR(Peak(Render(m, Mixer::kRate)), 0.4f, 0.01f) << "the loop plays on after the effects end";

    music.SetMute(true);
    Render(m, 200);
    EXPECT_LT(Peak(Render(m, 2000)), 1e-6f);
    music.SetMute(false);
    eng::Audio::SetListenerVolume(0.0f);
    Render(m, 200);
    EXPECT_LT(Peak(Render(m, 2000)), 1e-6f);
    eng::Audio::SetListenerVolume(1.0f);
    EXPECT_NEAR(Peak(Render(m, 4000)), 0.4f, 0.01f);
    music.Stop();
    Render(m, 200);
    EXPECT_LT(Peak(Render(m, 2000)), 1e-6f);
    EXPECT_FALSE(m.Playing(musicVoice));
    eng::Audio::UseBackend(nullptr);
}

// A new volume reaches the voice a source plays now, gliding; a one-shot keeps the level it was
// given, not its source's; a voice fading out after a stop is not brought back.
TEST_F(MixerBackendTest, AVolumeChangeIsHeardAtOnceAndAOneShotKeepsItsOwnLevel) {
    Mixer m;
    eng::Audio::UseBackend(std::make_shared<eng::MixerBackend>(m));
    auto& music = eng::GameObject::Create("music").AddComponent<eng::AudioSource>();
    music.clip = Tone(441, 0.4, 0.5);
    music.loop = true;
    music.Play();
    EXPECT_NEAR(Peak(Render(m, 4000)), 0.4f, 0.01f);
    music.SetVolume(0.5f);
    const auto glide = Render(m, 2000);
    EXPECT_NEAR(Peak(glide), 0.4f, 0.01f) << "the samples still on their way out";
    EXPECT_LT(LargestStep(glide), 0.07f) << "no click";
    EXPECT_NEAR(Peak(Render(m, 4000)), 0.2f, 0.01f);
    music.SetVolume(0.0f);
    Render(m, 200);
    EXPECT_LT(Peak(Render(m, 2000)), 1e-6f);
    music.SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(music.volume, 0.0f) << "not a number leaves the volume alone";
    music.PlayOneShot(Tone(441, 0.4, 0.1), 0.75f);
    EXPECT_NEAR(Peak(Render(m, 4000)), 0.3f, 0.01f) << "the one-shot at its own level over a silent source";
    music.SetVolume(1.0f);
    music.Stop();
    music.SetVolume(1.0f);
    Render(m, 1000); // the one-shot's end too
    EXPECT_LT(Peak(Render(m, 2000)), 1e-6f) << "stopped stays stopped";
    eng::Audio::UseBackend(nullptr);
}
