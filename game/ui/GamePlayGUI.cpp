#include "game/ui/GamePlayGUI.h"

#include <cmath>

#include "engine/object/SceneManager.h"
#include "engine/services/Localization.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPowerManager.h"
#include "game/core/PlayerScript.h"
#include "game/profile/DataManager.h"
#include "game/profile/stats.h"
#include "game/profile/_ObjectiveManager.h"

GamePlayGUI::GamePlayGUI() { Expose(kShowGameOverPopup, &GamePlayGUI::ShowGameOverPopup); }

void GamePlayGUI::Awake() { instance = this; }

void GamePlayGUI::Start() {
    TotalCoins = DataManager::data->TotalCoins();
    ShowNumber(scoreText, 0);
    ShowNumber(coinText, 0);
    ShowNumber(gemText, 0);
    if (auto* g = hudPanel.Get()) g->SetActive(false);
    if (auto* g = Coin_2x.Get()) g->SetActive(true);
    if (auto* objectives = _ObjectiveManager::Instance.Get()) objectives->GetDataFromPrefs();
}

int32_t GamePlayGUI::DistanceFor(double z) {
    const double d = std::trunc(z - 2.0);
    return d <= 0.0 ? 0 : d >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(d);
}

int32_t GamePlayGUI::FinalScore(int32_t distance, int32_t coins, int32_t gems) {
    return static_cast<int32_t>(static_cast<uint32_t>(distance) + static_cast<uint32_t>(coins) * 10u + static_cast<uint32_t>(gems) * 20u);
}

void GamePlayGUI::ShowNumber(const eng::Ref<eng::Text>& label, int32_t value) {
    auto* t = label.Get();
    if (!t) return;
    // Written as every amount is, the language's way; reuses the string's buffer, so the distance
    // written every frame allocates nothing.
    eng::Localization::FormatNumberInto(t->text, value);
}

void GamePlayGUI::Update() {
    if (auto* runner = PlayerScript::instance.Get()) score = DistanceFor(runner->TrackZ());
    ShowNumber(scoreText, score);
    // "Run N Meters" counts the distance run, nothing else: less ten per coin and gem would have a
    // player who collects well run farther than the objective says.
    if (auto* objectives = _ObjectiveManager::Instance.Get()) objectives->IsObjectiveComplete(score, "Meters");
}

void GamePlayGUI::OnGameStart() {
    if (auto* g = tapToStart.Get()) g->SetActive(false);
    if (auto* t = scoreText.Get()) t->gameObject().SetActive(true);
    if (auto* g = hudPanel.Get()) g->SetActive(true);
}

void GamePlayGUI::OnCoinCollected() {
    const auto* power = PlayerPowerManager::instance.Get();
    coinsCollected += power && power->isScoreMultiplierEnabled ? 2 : 1;
    ShowNumber(coinText, coinsCollected);
    if (auto* objectives = _ObjectiveManager::Instance.Get(); objectives && objectives->GetCurrentObjective("Coins"))
        objectives->IsObjectiveComplete(coinsCollected, "Coins");
}

void GamePlayGUI::OnGemCollected() {
    ++gemsCollected;
    ShowNumber(gemText, gemsCollected);
    if (auto* objectives = _ObjectiveManager::Instance.Get(); objectives && objectives->GetCurrentObjective("Gems"))
        objectives->IsObjectiveComplete(gemsCollected, "Gems");
}

void GamePlayGUI::ShowGameOverPopup() {
    ShowScore();
    if (auto* g = hudPanel.Get()) g->SetActive(false);
    // The distance is on the game-over card now; above it stands the score stage.
    if (auto* t = scoreText.Get()) t->gameObject().SetActive(false);
    if (auto* g = gameOverScreenPrefab.Get()) g->SetActive(true);
}

void GamePlayGUI::ShowScore() {
    score = FinalScore(score, coinsCollected, gemsCollected);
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
    if (data.HighestCoins() < coinsCollected) data.HighestCoins(coinsCollected);
}

void GamePlayGUI::CheckBestScore() {
    DataManager& data = *DataManager::data;
    if (data.BestScore() < score) data.BestScore(score);
}

void GamePlayGUI::DrainBar(const eng::Ref<eng::Image>& fill, const eng::Ref<eng::GameObject>& container, float step, bool clearsPowerup) {
    eng::Image& image = *fill;
    if (image.fillAmount <= 0.01f) {
        if (clearsPowerup) PlayerScript::instance->inPowerup = false;
        if (auto* c = container.Get()) c->SetActive(false);
        return;
    }
    if (auto* c = container.Get(); c && !c->activeSelf()) c->SetActive(true);
    image.fillAmount -= step;
}

void GamePlayGUI::ShowMagnetPowerUpBar(float step) { DrainBar(FillBarMagnet, powerUpMagnet, step, true); }
void GamePlayGUI::ShowButterflyPowerUpBar(float step) { DrainBar(FillBarButterfly, powerUpButterfly, step, true); }
void GamePlayGUI::Show2XPowerUpBar(float step) { DrainBar(FillBar2X, powerUp2X, step, false); }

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
    coinsCollected = stats::WrappingSum(coinsCollected, coinsCollected);
    GetRewardAfter2XCoins();
    if (DataManager* data = DataManager::data.Get()) data->AddCoins(coinsCollected / 2);
    ShowTotalCoins();
}

void GamePlayGUI::ShowTotalCoins() {
    if (DataManager* data = DataManager::data.Get()) TotalCoins = data->TotalCoins();
    ShowNumber(_Total_Coins_Text, TotalCoins);
}

void GamePlayGUI::GetRewardAfter2XCoins() {
    if (auto* g = Coin_2x.Get()) g->SetActive(false);
    ShowNumber(_Current_Coins_Text, coinsCollected);
}
