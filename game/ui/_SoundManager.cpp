#include "game/ui/_SoundManager.h"

#include "engine/audio/Audio.h"
#include "game/profile/PrefsEncoding.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/SoundVolumes.h"

void _SoundManager::Start() {
    const bool muted = PrefsEncoding::GetBool("Music", false);
    if (auto* s = MainMenuAudioSource.Get()) s->SetMute(muted);
    // A run played muted leaves the listener at 0: the menu sets it too, or sound switched on here
    // would stay silent until the next run starts.
    SoundVolumes::ApplySwitch(muted);
    ShowIcon();

    music_ = SoundVolumes::Music();
    effects_ = SoundVolumes::Effects();
    if (auto* s = MainMenuAudioSource.Get()) {
        musicLevel_ = s->volume;
        s->SetVolume(musicLevel_ * music_);
    }
    effectSources_.Capture(EffectSources);
    effectSources_.Apply(effects_);
    if (auto* slider = MusicVolumeSlider.Get()) slider->SetValueWithoutNotify(music_);
    if (auto* slider = EffectsVolumeSlider.Get()) slider->SetValueWithoutNotify(effects_);
}

void _SoundManager::SetMusicVolume(float level) {
    music_ = SoundVolumes::StoreMusic(level);
    if (auto* s = MainMenuAudioSource.Get()) s->SetVolume(musicLevel_ * music_);
}

void _SoundManager::SetEffectsVolume(float level) {
    effects_ = SoundVolumes::StoreEffects(level);
    effectSources_.Apply(effects_);
}

void _SoundManager::Mute_Resume_Music() {
    eng::AudioSource* s = MainMenuAudioSource.Get();
    if (!s) return;
    s->SetMute(!s->mute());
    PrefsEncoding::SetBool("Music", s->mute());
    SoundVolumes::ApplySwitch(s->mute());
    ShowIcon();
}

void _SoundManager::Play_One_Shot_Clip() {
    eng::AudioSource* s = MainMenuAudioSource.Get();
    if (!s || s->mute()) return;
    // The click shares the music's source but is an effect: it goes by the effects level.
    s->PlayOneShot(ButtonClickClip, musicLevel_ * effects_);
}

void _SoundManager::ShowIcon() {
    const eng::AudioSource* s = MainMenuAudioSource.Get();
    const Sprite& look = (s && s->mute()) ? MusicOffSprite : MusicOnSprite;
    if (eng::Image* bar = MusicBar.Get()) bar->color = look.barColor;
    eng::Image* icon = MusicOnImage.Get();
    if (!icon) return;
    icon->sprite = look.shape;
    icon->color = look.color;
    // The label is a phrase: it shows in the player's language and follows a change of it.
    if (auto* word = icon->gameObject().GetComponentInChildren<eng::Text>()) Localize(*word, look.label);
}
