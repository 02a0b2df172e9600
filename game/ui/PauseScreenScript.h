// PauseScreenScript: the pause menu of "Game Play". Pausing freezes the run through the time scale
// and leaves the run state at Playing.
//
// A pause is asked for by the HUD's pause button, the pause and back keys, and the window losing
// focus; each only while a run is live and unfrozen (not before the first touch, not under the
// save-me panel, not after the end). The pause interstitial is asked for after the menu is up and
// time stands still, so no advertisement ever covers a moving run.
#pragma once
#include "engine/object/Behaviour.h"

class PauseScreenScript : public eng::Behaviour {
public:
    static inline eng::Ref<PauseScreenScript> instance;

    eng::Ref<eng::GameObject> Hud;
    eng::Ref<eng::GameObject> PauseMenu;
    /// The HUD's pause button; shown only while a pause can be asked for.
    eng::Ref<eng::GameObject> pauseButton;

    /// Time scale 1, the HUD shown, the pause menu hidden.
    void Start() override;
    /// Pause and back keys, and the pause button's visibility.
    void Update() override;
    void OnApplicationFocus(bool focused) override;

    void GamePause();
    void GameResume();
    void BackToMainMenu();
    void RestartGame();

    /// True when the run is live and nothing holds it: Playing, not paused, no save-me panel.
    bool CanPause() const;
    /// GamePause() when CanPause(); what the button, the keys and a lost focus call.
    void RequestPause();
    bool paused() const;
};
