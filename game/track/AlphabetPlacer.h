// AlphabetPlacer: lays the daily word's letters on the track, a few per run. Now and then (every
// `spacing` of track, the first at `firstAt`) it asks the word for its next letter and stands it
// in a lane `ahead` of the runner, where the runner can see it come out of the haze and reach it.
//
// A letter only goes where the lane is clear of everything but coins and gems for `clearance`
// before and after it, at any height: no obstacle, prop, power-up or stair shares its place or
// sits where the runner must be to take it. Anything that moves sideways (swinging mallets, drifting
// or sliding items) counts as filling every lane along its length. The centre lane is tried first,
// then left, then right; when none is clear the place moves on by `retryStep` and is tried again.
// Letters come from the scene's LetterSupply (the day's word); those the camera has passed go back
// to it, to be stood again later.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Bounds.h"

class AlphabetPlacer : public eng::Behaviour {
public:
    static inline eng::Ref<AlphabetPlacer> instance;

    /// Track depth (from the start of the track) of the first letter.
    float firstAt = 300.0f;
    /// Track between two letters: about one every eight seconds on foot.
    float spacing = 400.0f;
    /// How far ahead of the runner a letter is stood: inside the view, beyond the first hazards.
    float ahead = 140.0f;
    /// Free lane before and after a letter.
    float clearance = 18.0f;
    /// How far a place moves on when no lane is free there.
    float retryStep = 10.0f;
    /// Places a supplied letter is tried at before it is given up (and the next one asked for).
    int32_t maxTries = 24;
    /// Letters stood in this run.
    int32_t placed = 0;

    void Awake() override;
    void Update() override;

    /// The world box a letter at lane x `x`, world depth `z` keeps free.
    eng::Bounds KeepClear(float x, float z) const;
    /// True when nothing but coins, gems and the ground meets `box` (movers widened to all lanes).
    static bool IsClear(const eng::Bounds& box);
    /// Stands `letter` in the first clear lane at world depth `z`; false (letter untouched) when none is clear.
    bool Place(eng::GameObject& letter, float z);

private:
    void DropPassed();
    double nextZ_ = -1.0; // track depth of the next letter; set at the first frame
    std::vector<eng::Ref<eng::GameObject>> letters_;
    eng::Ref<eng::GameObject> waiting_; // a letter supplied but not yet stood (switched off)
    int32_t tries_ = 0;                  // places tried for the waiting letter
};
