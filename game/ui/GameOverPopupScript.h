// GameOverPopupScript: the game-over popup's stage in the world, where the final score stands as
// 3D text. The popup is placed at its display position whatever the scene says, and shows the
// score the HUD holds when the popup first opens.
#pragma once
#include <string>

#include "engine/base/Math.h"
#include "engine/object/Behaviour.h"
#include "engine/ui/TextMesh.h"

class GameOverPopupScript : public eng::Behaviour {
public:
    static inline eng::Ref<GameOverPopupScript> instance;

    eng::Vec3 displayPosition{0.0f};
    eng::Ref<eng::TextMesh> scoreText;
    /// The phrase written over the score, shown in the player's language.
    std::string scoreCaption = "Score";
    /// The camera that looks at the stage; it takes over the view from the run's camera when the
    /// popup opens (ours: without it the stage, far off the track, would never be seen).
    eng::Ref<eng::GameObject> stageCamera;

    void Awake() override { instance = this; }
    void Start() override;
    void RestartButtonClicked();
    void MainMenuButtonClicked();
};
