// MainMenuScreen: a second way into a run from the menu, without the interstitial.
#pragma once
#include "engine/object/Behaviour.h"

class MainMenuScreen : public eng::Behaviour {
public:
    /// Loads "Game Play".
    void PlayButtonClicked();
};
