// GameManager: the run director of "Game Play". Holds every tuning value of the runner, starts the
// run on the first touch, freezes it on a fatal hit (save-me panel) and runs the game-over sequence;
// each of these is told to the run's listeners (RunEvents).
#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/object/Behaviour.h"

class GameManager : public eng::Behaviour {
public:
    static inline eng::Ref<GameManager> instance;

    eng::Vec4 platformCurveAmount{0.0f}; // the track material's bend (see SetShaderOffsets)
    float MagnetpowerDuration = 0.0f;    // seconds; from the store
    float JetPackPowerDuration = 0.0f;   // seconds, also the boom stick's and the unicorn's
    float MultiplierDuration = 0.0f;     // seconds, the 2x coins
    std::vector<float> lanePositions;    // world x of lanes 0 (left), 1, 2
    float jumpHeight = 40.0f;            // upward speed of a jump or bounce, units/s
    float jugHeight = 150.0f;            // upward speed of the jug high jump, units/s
    float gravity = 120.0f;              // units/s^2
    float jetPackHeight = 30.0f;         // height ceiling and flight height, units
    float playerStartSpeed = 50.0f;      // forward speed at the start, units/s
    float speedBoostDueToJetPack = 2.0f; // forward-speed factor in flight and on the unicorn
    float playerLeftRightSpeed = 30.0f;  // sideways speed toward the lane, units/s
    float gapBetweenCoins = 6.0f;        // along the track between coins of a row, units
    int32_t numberOfUpperCoins = 0;      // coins in the current flight's trail
    eng::Ref<eng::GameObject> rewadedVideoPanel;

    /// Which reward the next completed rewarded video grants; -1 before any choice.
    static inline int32_t CURRMODE = -1;
    static inline int32_t FREECOINS = 0;
    static inline int32_t COINS2X = 1;
    static inline int32_t CONTINIOUS = 2;

    std::vector<eng::Ref<eng::GameObject>> _SantaGirl;
    std::vector<eng::Ref<eng::GameObject>> _GameOverCharacters;

    GameManager();
    void Awake() override;
    void Start() override;

    /// First touch: Start -> Playing, told to the run's listeners (the HUD shows its running layout).
    void StartGame();
    /// A fatal hit: time stops, the save-me panel opens (the state stays Playing) and the run's
    /// listeners hear of it.
    void GameIsOver();
    /// The player declined the revive: statistics from the run's counters, sounds, bests, then the
    /// run's end is told (the runner's clips play the death, the HUD brings the game-over popup).
    void Over();
    /// Last step of Over(): asks for an interstitial.
    void GameOver();

    /// World x of a lane (0 left, 1 middle, 2 right); the middle when the scene gave fewer lanes.
    float LaneX(int lane) const;

    /// True once this scene's start step has set the run up; a `Start` left over from an earlier
    /// scene, seen before that, is not a run waiting for its touch.
    bool runSetUp() const { return runSetUp_; }

private:
    bool runSetUp_ = false;
};
