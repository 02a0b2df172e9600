#include "game/ui/SoundFxManager.h"

#include <array>

#include "game/profile/PrefsEncoding.h"
#include "game/ui/SoundVolumes.h"

void SoundFxManager::Awake() {
    instance = this;
    RunSounds::Listen(&SoundFxManager::PlayRunSound);
}

void SoundFxManager::PlayRunSound(RunSound sound) {
    SoundFxManager* sfx = instance.Get();
    if (!sfx) return;
    const auto play = [](const eng::Ref<eng::AudioSource>& source) {
        if (auto* s = source.Get()) s->Play();
    };
    switch (sound) {
    case RunSound::Jump: play(sfx->jumpSound); break;
    case RunSound::MushroomJump: play(sfx->_mushroomJumpSound); break;
    case RunSound::Coin: play(sfx->coinSound); break;
    case RunSound::Candy: play(sfx->candySound); break;
    case RunSound::PowerUpPick: play(sfx->powerUpPickSound); break;
    case RunSound::Bump: play(sfx->bumpSound); break;
    case RunSound::PlantGrow:
        if (auto* s = sfx->_mushroomJumpSound.Get()) s->PlayOneShot(sfx->_plantGrowSound);
        break;
    case RunSound::RunOver:
        play(sfx->gameOverSound);
        if (auto* s = sfx->gameMusic.Get()) s->Stop();
        break;
    }
}

void SoundFxManager::Start() {
    const bool muted = PrefsEncoding::GetBool("Music", false);
    SoundVolumes::ApplySwitch(muted);
    CheckSoundIsOn(muted);
    // The levels scale each source's own, once: the scene starts with the levels it was made at.
    ScaledSources scaled;
    scaled.Capture(std::array{gameMusic});
    scaled.Apply(SoundVolumes::Music());
    scaled.Capture(std::array{buttonTapSound, jumpSound, candySound, gameOverSound, coinSound, whopSound,
                              powerUpPickSound, _mushroomJumpSound, bumpSound});
    scaled.Apply(SoundVolumes::Effects());
}

void SoundFxManager::CheckSoundIsOn(bool mute) {
    for (const auto* src : {&gameMusic, &buttonTapSound, &jumpSound, &candySound, &gameOverSound, &coinSound})
        if (auto* s = src->Get()) s->SetMute(mute);
}

void SoundFxManager::ButtonClickSound() {
    if (auto* s = buttonTapSound.Get()) s->PlayOneShot(_ButtonClickSound);
}
