#include "game/ui/GameOverPopupScript.h"

#include "engine/object/SceneManager.h"
#include "engine/render/Render.h"
#include "engine/services/Localization.h"
#include "game/core/RunState.h"
#include "game/ui/LocalizedText.h"

void GameOverPopupScript::Start() {
    displayPosition = {-50.0f, 0.0f, 0.0f};
    transform().SetPosition(displayPosition);
    if (auto* t = scoreText.Get()) {
        const auto* run = RunState::instance.Get();
        EnsurePhraseTable();
        t->text = eng::Localization::Get(scoreCaption) + "\n" + eng::Localization::FormatNumber(run ? run->score : 0);
    }
    // The view is the first active camera tagged "MainCamera": the run's camera steps aside.
    if (auto* cam = stageCamera.Get()) {
        cam->SetActive(true);
        eng::SceneManager::ForEachObject([cam](eng::GameObject& g) {
            if (&g != cam && g.activeInHierarchy() && g.tag == "MainCamera" && g.GetComponent<eng::Camera>()) g.SetActive(false);
        });
    }
}

void GameOverPopupScript::RestartButtonClicked() { eng::SceneManager::LoadScene(eng::SceneManager::ActiveSceneName()); }

void GameOverPopupScript::MainMenuButtonClicked() { eng::SceneManager::LoadScene("Main Menu"); }
