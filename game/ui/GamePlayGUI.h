// GamePlayGUI: the in-run HUD. It shows the run's counters (distance, coins, gems; RunState keeps
// them) and its power bars as the run tells of its pick-ups and powers (RunEvents), and at game over
// computes the final score, updates the bests and the coin balance in the profile and shows the
// game-over screen.
#pragma once
#include <cstdint>

#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"
#include "game/core/RunEvents.h"
#include "game/core/RunState.h"

class GamePlayGUI : public eng::Behaviour, public RunListener {
public:
    static inline eng::Ref<GamePlayGUI> instance;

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
    /// Publishes itself and listens to the run.
    void Awake() override;
    void Start() override;
    /// Every frame, in every state: the distance, the power bars and the 2x badge as they stand.
    void Update() override;
    /// The run's start shows the running layout, its pick-ups their counts, its powers their bars,
    /// and its end the game-over screen a second later.
    void OnRunEvent(const RunEvent& event) override;

    void OnGameStart();
    /// The run's coin count, as it stands.
    void OnCoinCollected();
    /// The run's gem count, as it stands.
    void OnGemCollected();
    void ShowGameOverPopup();
    void ShowScore();
    void CheckBestCoins();
    void CheckBestScore();
    /// The three bars as the run's powers have them: up and filled to their share, or put away.
    void ShowPowerBars();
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

private:
    static void ShowNumber(const eng::Ref<eng::Text>& label, int32_t value);
    static void ShowBar(const RunState::Bar& bar, const eng::Ref<eng::Image>& fill, const eng::Ref<eng::GameObject>& container);
};
