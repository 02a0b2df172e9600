// GamePlayLocaltext: the "Game Play" scene's holder of its localized texts (save-me panel,
// game-over screen, pause menu), published for LocalizationScript to fill.
#pragma once
#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"

class GamePlayLocaltext : public eng::Behaviour {
public:
    static inline eng::Ref<GamePlayLocaltext> Instance;

    eng::Ref<eng::Text> saveMeHeadingText, saveMeText, YesText, NoText;
    eng::Ref<eng::Text> finalScoreText, finalGemsText, finalCoinsText, finalDistanceText;
    eng::Ref<eng::Text> gameOverText, pauseMenuText;

    void Awake() override { Instance = this; }
};
