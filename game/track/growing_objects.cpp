#include "game/track/growing_objects.h"

#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "game/core/RunSounds.h"
#include "game/track/UnicornRide.h"

growing_objects::growing_objects() { Expose(kSoundAgain, &growing_objects::SoundAgain); }

void growing_objects::Start() {
    playSound = true;
    // Must be read before the next line zeroes the scale, or the plant would grow to nothing.
    initialScale = transform().localScale();
    transform().SetLocalScale(eng::Vec3(0.0f));
    if (time == 0.0f) time = 1.0f;
    grow_ = eng::TweenParams::ScaleTo(initialScale, time);
    grow_.delay = delay;
    grow_.ease = eng::Ease::EaseOutBounce;
    grow_.name = "growAnim";
}

void growing_objects::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject().CompareTag("Grower") || track::RidingUnicorn()) return;
    eng::Tweens::Start(gameObject(), grow_);
    // Only a plant still in the ground is heard: one that is already up merely repeats its tween.
    if (transform().localScale().y >= 0.1f || !playSound) return;
    RunSounds::Play(RunSound::PlantGrow);
    playSound = false;
    Invoke(kSoundAgain, 1.0f);
}

void growing_objects::SoundAgain() { playSound = true; }
