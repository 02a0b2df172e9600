// GamePlayGUI: the in-run HUD and keeper of the run's counters — distance (the final score at the
// end), coins and gems. At game over it computes the final score, updates the bests and the coin
// balance in the profile and shows the game-over screen.
#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"

class GamePlayGUI : public eng::Behaviour {
public:
    static inline eng::Ref<GamePlayGUI> instance;

    int32_t score = 0;
    int32_t coinsCollected = 0;
    int32_t gemsCollected = 0;
    int32_t TotalCoins = 0;

    eng::Ref<eng::GameObject> gameOverScreenPrefab;
    eng::Ref<eng::GameObject> hudPanel;
    eng::Ref<eng::Text> scoreText, coinText, gemText;
    eng::Ref<eng::Text> gemTextGO, distanceText;
    eng::Ref<eng::GameObject> tapToStart;
    eng::Ref<eng::Text> _Total_Coins_Text, _Current_Coins_Text, _Current_Score_Text;
    eng::Ref<eng::Image> FillBarMagnet;
    eng::Ref<eng::GameObject> powerUpMagnet;
    eng::Ref<eng::Image> FillBarButterfly;
    eng::Ref<eng::GameObject> powerUpButterfly;
    eng::Ref<eng::Image> FillBar2X;
    eng::Ref<eng::GameObject> powerUp2X;
    eng::Ref<eng::GameObject> Power_2x;
    eng::Ref<eng::GameObject> Coin_2x;
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<GamePlayGUI> kShowGameOverPopup{"ShowGameOverPopup"};

    GamePlayGUI();
    void Awake() override;
    void Start() override;
    /// Every frame, in every state: the distance from the runner's depth along the whole track.
    void Update() override;

    void OnGameStart();
    void OnCoinCollected();
    void OnGemCollected();
    void ShowGameOverPopup();
    void ShowScore();
    void CheckBestCoins();
    void CheckBestScore();
    void ShowMagnetPowerUpBar(float step);
    void ShowButterflyPowerUpBar(float step);
    void Show2XPowerUpBar(float step);
    void Show2xPower(bool on);
    void RestartButtonClicked();
    void MainMenuButtonClicked();

    /// The double-coins offer on the mode path: CURRMODE = COINS2X.
    void Show2xCoinsRewardedVideoBtn();
    /// Mode path: when CURRMODE is COINS2X and the offer is still open, the run's coins double on
    /// the screen and the balance gets them once more, as on the flag path, so the screen and the
    /// balance agree.
    void RewardedVideoComplete();
    /// Hides the offer button and shows the run's (doubled) coins on the game-over screen.
    void GetRewardAfter2XCoins();
    /// TotalCoins and the game-over balance text from the stored balance (after a reward credited it).
    void ShowTotalCoins();

    /// Distance shown for a runner at depth z along the whole track: whole units past z = 2, never
    /// negative.
    static int32_t DistanceFor(double z);
    /// distance + 10 per coin + 20 per gem, in wrapping 32-bit arithmetic.
    static int32_t FinalScore(int32_t distance, int32_t coins, int32_t gems);

private:
    static void ShowNumber(const eng::Ref<eng::Text>& label, int32_t value);
    void DrainBar(const eng::Ref<eng::Image>& fill, const eng::Ref<eng::GameObject>& container, float step, bool clearsPowerup);
};
