// SoundFxManager: the audio sources of "Game Play". Applies the sound setting when the scene
// starts, and plays the run's sounds as the run names them (RunSounds), so the run's code never
// reaches for its sources.
#pragma once
#include "engine/audio/Audio.h"
#include "engine/object/Behaviour.h"
#include "game/core/RunSounds.h"

class SoundFxManager : public eng::Behaviour {
public:
    static inline eng::Ref<SoundFxManager> instance;

    eng::Ref<eng::AudioSource> gameMusic;
    eng::Ref<eng::AudioSource> buttonTapSound;
    eng::Ref<eng::AudioSource> jumpSound;
    eng::Ref<eng::AudioSource> candySound;
    eng::Ref<eng::AudioSource> gameOverSound;
    eng::Ref<eng::AudioSource> coinSound;
    eng::Ref<eng::AudioSource> whopSound;
    eng::Ref<eng::AudioSource> powerUpPickSound;
    eng::AudioClipPtr _ButtonClickSound;
    eng::Ref<eng::AudioSource> _mushroomJumpSound;
    eng::AudioClipPtr _plantGrowSound;
    /// The runner brushed the flank of a tall item and is turned back to its lane.
    eng::Ref<eng::AudioSource> bumpSound;

    /// Publishes itself and listens for the run's sounds.
    void Awake() override;
    /// The source the run's `sound` stands for, played (the run's end also stops the music).
    static void PlayRunSound(RunSound sound);
    /// Listener volume 0 when "Music" (muted) is set, else 1; then the sources' mute; then the
    /// player's levels: the music's on `gameMusic`, the effects' on every other source.
    void Start() override;
    void CheckSoundIsOn(bool mute);
    void ButtonClickSound();
};
