#include "game/ui/_SoundManager.h"

#include "game/profile/PrefsEncoding.h"
#include "game/ui/LocalizedText.h"

void _SoundManager::Start() {
    if (auto* s = MainMenuAudioSource.Get()) s->SetMute(PrefsEncoding::GetBool("Music", false));
    ShowIcon();
}

void _SoundManager::Mute_Resume_Music() {
    eng::AudioSource* s = MainMenuAudioSource.Get();
    if (!s) return;
    s->SetMute(!s->mute());
    PrefsEncoding::SetBool("Music", s->mute());
    ShowIcon();
}

void _SoundManager::Play_One_Shot_Clip() {
    eng::AudioSource* s = MainMenuAudioSource.Get();
    if (!s || s->mute()) return;
    s->PlayOneShot(ButtonClickClip);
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
