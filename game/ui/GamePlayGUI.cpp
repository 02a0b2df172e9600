#include "game/ui/GamePlayGUI.h"

#include "engine/object/SceneManager.h"
#include "engine/services/Localization.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPowerManager.h"
#include "game/profile/DataManager.h"
#include "game/profile/stats.h"
#include "game/profile/_ObjectiveManager.h"

GamePlayGUI::GamePlayGUI() { Expose(kShowGameOverPopup, &GamePlayGUI::ShowGameOverPopup); }

void GamePlayGUI::Awake() {
    instance = this;
    RunEvents::Listen(*this, *this);
}

void GamePlayGUI::OnRunEvent(const RunEvent& event) {
    switch (event.kind) {
    case RunEvent::Kind::Started: OnGameStart(); return;
    case RunEvent::Kind::PickedUp:
        if (event.pickUp == PickUpKind::Coin) OnCoinCollected();
        else if (event.pickUp == PickUpKind::Gem || event.pickUp == PickUpKind::Candy) OnGemCollected();
        return;
    case RunEvent::Kind::PowerOn:
    case RunEvent::Kind::PowerOff: ShowPowerBars(); return;
    case RunEvent::Kind::Ended: Invoke(kShowGameOverPopup, 1.0f); return;
    case RunEvent::Kind::FatalHit: return; // the save-me panel is the director's
    }
}

void GamePlayGUI::Start() {
    TotalCoins = DataManager::data->TotalCoins();
    ShowNumber(scoreText, 0);
    ShowNumber(coinText, 0);
    ShowNumber(gemText, 0);
    if (auto* g = hudPanel.Get()) g->SetActive(false);
    if (auto* g = Coin_2x.Get()) g->SetActive(true);
    if (auto* objectives = _ObjectiveManager::Instance.Get()) objectives->GetDataFromPrefs();
}

void GamePlayGUI::ShowNumber(const eng::Ref<eng::Text>& label, int32_t value) {
    auto* t = label.Get();
    if (!t) return;
    // Written as every amount is, the language's way; reuses the string's buffer, so the distance
    // written every frame allocates nothing.
    eng::Localization::FormatNumberInto(t->text, value);
}

void GamePlayGUI::Update() {
    const RunState* run = RunState::instance.Get();
    ShowNumber(scoreText, run ? run->score : 0);
    ShowPowerBars();
    if (const auto* power = PlayerPowerManager::instance.Get()) Show2xPower(power->isScoreMultiplierEnabled);
}

void GamePlayGUI::OnGameStart() {
    if (auto* g = tapToStart.Get()) g->SetActive(false);
    if (auto* t = scoreText.Get()) t->gameObject().SetActive(true);
    if (auto* g = hudPanel.Get()) g->SetActive(true);
}

void GamePlayGUI::OnCoinCollected() {
    if (const RunState* run = RunState::instance.Get()) ShowNumber(coinText, run->coinsCollected);
}

void GamePlayGUI::OnGemCollected() {
    if (const RunState* run = RunState::instance.Get()) ShowNumber(gemText, run->gemsCollected);
}

void GamePlayGUI::ShowGameOverPopup() {
    // Runs first so that the card's numbers are filled in before the card is switched on below.
    ShowScore();
    if (auto* g = hudPanel.Get()) g->SetActive(false);
    // The distance is on the game-over card now; above it stands the score stage.
    if (auto* t = scoreText.Get()) t->gameObject().SetActive(false);
    if (auto* g = gameOverScreenPrefab.Get()) g->SetActive(true);
}

void GamePlayGUI::ShowScore() {
    RunState& run = *RunState::instance;
    int32_t& score = run.score;
    const int32_t coinsCollected = run.coinsCollected, gemsCollected = run.gemsCollected;
    score = RunState::FinalScore(score, coinsCollected, gemsCollected);
    run.finalScore = score;
    if (auto* objectives = _ObjectiveManager::Instance.Get()) objectives->IsObjectiveComplete(score, "Points");
    CheckBestCoins();
    CheckBestScore();
    ShowNumber(_Current_Coins_Text, coinsCollected);
    ShowNumber(_Current_Score_Text, score);
    DataManager& data = *DataManager::data;
    TotalCoins = data.AddCoins(coinsCollected);
    ShowNumber(_Total_Coins_Text, TotalCoins);
    ShowNumber(gemTextGO, gemsCollected);
    if (auto* d = distanceText.Get()) d->text = scoreText ? scoreText->text : std::string();
    data.TotalScore(static_cast<int32_t>(static_cast<uint32_t>(data.TotalScore()) + static_cast<uint32_t>(score)));
    data.LifeTimeCoins(static_cast<int32_t>(static_cast<uint32_t>(data.LifeTimeCoins()) + static_cast<uint32_t>(coinsCollected)));
}

void GamePlayGUI::CheckBestCoins() {
    DataManager& data = *DataManager::data;
    const int32_t coinsCollected = RunState::instance->coinsCollected;
    if (data.HighestCoins() < coinsCollected) data.HighestCoins(coinsCollected);
}

void GamePlayGUI::CheckBestScore() {
    DataManager& data = *DataManager::data;
    const int32_t score = RunState::instance->score;
    if (data.BestScore() < score) data.BestScore(score);
}

void GamePlayGUI::ShowBar(const RunState::Bar& bar, const eng::Ref<eng::Image>& fill, const eng::Ref<eng::GameObject>& container) {
    eng::Image* image = fill.Get();
    eng::GameObject* box = container.Get();
    if (bar.shown) {
        if (box && !box->activeSelf()) box->SetActive(true);
        if (image) image->fillAmount = bar.share;
        return;
    }
    // Put away, the bar is left as it stood: the scene's bars fill up again while hidden.
    if (!box || !box->activeSelf()) return;
    if (image) image->fillAmount = bar.share;
    box->SetActive(false);
}

void GamePlayGUI::ShowPowerBars() {
    const RunState* run = RunState::instance.Get();
    if (!run) return;
    ShowBar(run->bar(PowerBar::Magnet), FillBarMagnet, powerUpMagnet);
    ShowBar(run->bar(PowerBar::Flight), FillBarButterfly, powerUpButterfly);
    ShowBar(run->bar(PowerBar::DoubleCoins), FillBar2X, powerUp2X);
}

void GamePlayGUI::Show2xPower(bool on) {
    if (auto* g = Power_2x.Get()) g->SetActive(on);
}

void GamePlayGUI::RestartButtonClicked() { eng::SceneManager::LoadScene(eng::SceneManager::ActiveSceneName()); }

void GamePlayGUI::MainMenuButtonClicked() { eng::SceneManager::LoadScene("Main Menu"); }

void GamePlayGUI::Show2xCoinsRewardedVideoBtn() { GameManager::CURRMODE = GameManager::COINS2X; }

void GamePlayGUI::RewardedVideoComplete() {
    if (GameManager::CURRMODE != GameManager::COINS2X) return;
    // Only on the game-over screen, once its credit is made, and once: the offer goes away with it.
    const auto* offer = Coin_2x.Get();
    if (!offer || !offer->activeInHierarchy()) return;
    RunState& run = *RunState::instance;
    run.coinsCollected = stats::WrappingSum(run.coinsCollected, run.coinsCollected);
    GetRewardAfter2XCoins();
    if (DataManager* data = DataManager::data.Get()) data->AddCoins(run.coinsCollected / 2);
    ShowTotalCoins();
}

void GamePlayGUI::ShowTotalCoins() {
    // Without a profile the last known TotalCoins is shown.
    if (DataManager* data = DataManager::data.Get()) TotalCoins = data->TotalCoins();
    ShowNumber(_Total_Coins_Text, TotalCoins);
}

void GamePlayGUI::GetRewardAfter2XCoins() {
    if (auto* g = Coin_2x.Get()) g->SetActive(false);
    if (const RunState* run = RunState::instance.Get()) ShowNumber(_Current_Coins_Text, run->coinsCollected);
}
