/*
 * Applies the stored mute setting at scene start, through the listener volume and the mute of six
 * sources, and plays the button click.
 */
#include "game/ui/SoundFxManager.h"

#include "game/profile/PrefsEncoding.h"

void SoundFxManager::Start() {
    // With nothing stored the default is false, so sound is on.
    const bool muted = PrefsEncoding::GetBool("Music", false);
    eng::Audio::SetListenerVolume(muted ? 0.0f : 1.0f);
    CheckSoundIsOn(muted);
}

void SoundFxManager::CheckSoundIsOn(bool mute) {
    for (const auto* src : {&gameMusic, &buttonTapSound, &jumpSound, &candySound, &gameOverSound, &coinSound})
        if (auto* s = src->Get()) s->SetMute(mute);
}

void SoundFxManager::ButtonClickSound() {
    if (auto* s = buttonTapSound.Get()) s->PlayOneShot(_ButtonClickSound);
}
