#include "game/ui/MutedWithMusic.h"

#include "game/profile/PrefsEncoding.h"

void MutedWithMusic::Start() {
    if (eng::AudioSource* s = source.Get()) s->SetMute(PrefsEncoding::GetBool("Music", false));
}

void MutedWithMusic::Follow() {
    eng::AudioSource* s = source.Get();
    const eng::AudioSource* m = music.Get();
    if (s && m) s->SetMute(m->mute());
}
