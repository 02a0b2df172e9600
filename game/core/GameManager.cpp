#include "game/core/GameManager.h"

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "game/ads/AdsUtility.h"
#include "game/core/MyGame.h"
#include "game/core/RunEvents.h"
#include "game/core/RunSounds.h"
#include "game/core/RunState.h"
#include "game/profile/DataManager.h"
#include "game/profile/stats.h"

using eng::Log;
using eng::Prefs;
using GS = MyGame::GameState;

GameManager::GameManager() { lanePositions = {-8.0f, 0.0f, 8.0f}; }

namespace {
// An index outside the arrays (a damaged or foreign profile) falls back to the first character
// rather than leaving the runner invisible.
void ActivateCharacter(std::vector<eng::Ref<eng::GameObject>>& list, int index, const char* what) {
    if (list.empty()) return;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        Log::Warningf("GameManager: selected character {} is not among the {} {}; using character 0", index, list.size(), what);
        index = 0;
    }
    // Only switches one character on and never the others off, so the rest of the list has to be
    // inactive already.
    if (auto* g = list[static_cast<size_t>(index)].Get()) g->SetActive(true);
}
} // namespace

void GameManager::Awake() {
    instance = this;
    // The same index picks from both lists, so they must hold the characters in the same order.
    const int santa = Prefs::GetInt("Santa", 0);
    ActivateCharacter(_SantaGirl, santa, "run characters");
    ActivateCharacter(_GameOverCharacters, santa, "game-over characters");
}

void GameManager::Start() {
    // The static state outlives the scene. Left at Playing, it would make StartGame return at once
    // and the HUD would miss OnGameStart.
    MyGame::gameState = GS::Start;
    runSetUp_ = true;
    // A missing key gives 0 seconds: the power's timer is due at once, and BarStep in
    // PlayerPowerManager returns a full step instead of dividing by zero.
    MagnetpowerDuration = Prefs::GetFloat("MagnetTime", 0.0f);
    JetPackPowerDuration = Prefs::GetFloat("Booster", 0.0f);
    MultiplierDuration = Prefs::GetFloat("DoubleCoins", 0.0f);
    DataManager::data->GamesPlayed(stats::WrappingSum(DataManager::data->GamesPlayed(), 1));
    if (auto* p = rewadedVideoPanel.Get()) p->SetActive(false);
}

void GameManager::StartGame() {
    if (MyGame::gameState == GS::Playing) return;
    MyGame::gameState = GS::Playing;
    RunEvents::Raise(RunEvent::Of(RunEvent::Kind::Started));
}

void GameManager::GameIsOver() {
    if (MyGame::gameState == GS::GameOver) return;
    eng::Time::SetTimeScale(0.0f);
    if (auto* p = rewadedVideoPanel.Get()) p->SetActive(true);
    RunEvents::Raise(RunEvent::Of(RunEvent::Kind::FatalHit));
}

void GameManager::Over() {
    const RunState& run = *RunState::instance;
    const int32_t score = run.score, coins = run.coinsCollected, gems = run.gemsCollected;

    if (stats* st = stats::Current()) {
        st->UpdateBestDistance(score);
        st->UpdateHighestCoins(coins);
        st->UpdateHighestScore(RunState::FinalScore(score, coins, gems));
        st->AddTotalCoins(coins);
        st->AddTotalDistance(score);
        st->AddTotalGames();
    } else {
        Log::Error("GameManager.Over: no statistics component in this scene; lifetime statistics not updated");
    }

    RunSounds::Play(RunSound::RunOver);

    MyGame::gameState = GS::GameOver;
    MyGame::bestScore = std::max(score, MyGame::bestScore);
    MyGame::SaveGameSettings();
    // The runner's clips play the death; the HUD brings the game-over screen a second later.
    RunEvents::Raise(RunEvent::Of(RunEvent::Kind::Ended));
    GameOver();
}

void GameManager::GameOver() { AdsUtility::showAd(0); }

float GameManager::LaneX(int lane) const {
    if (lane < 0 || lane >= static_cast<int>(lanePositions.size())) return 0.0f;
    return lanePositions[static_cast<size_t>(lane)];
}
