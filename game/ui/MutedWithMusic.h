// MutedWithMusic: a menu sound that keeps to the music's mute (the character's tap): muted at the
// start when the stored "Music" says so, and following the music after each press of the sound
// button (which calls Follow after the sound manager has flipped it).
#pragma once
#include "engine/audio/Audio.h"
#include "engine/object/Behaviour.h"

class MutedWithMusic : public eng::Behaviour {
public:
    eng::Ref<eng::AudioSource> source, music;
    void Start() override;
    /// The source takes the music's mute.
    void Follow();
};
