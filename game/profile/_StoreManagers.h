// _StoreManagers: the upgrade store. Coins buy longer powers: each of the three powers has five
// upgrades, each adding 5 s of duration and doubling the next price. Everything lives in the
// preference store at once, and the component's creation writes a new profile's first values
// (7 s each, 500 coins each), which the run reads at its start: it must exist before the first run.
#pragma once
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/ui/Widgets.h"

class _StoreManagers : public eng::Behaviour {
public:
    std::string BoostTimeString = "Booster";
    std::string MagnetTimeString = "MagnetTime";
    std::string DoubleCoinsDistanceString = "DoubleCoins";
    std::string validMagnetToBuyString = "ValidCoinsToBuyMagnet";
    std::string validFireEmojiToBuyString = "ValidcoinsToBuyFire";
    std::string validDoubleCoinDistanceToBuyString = "ValidCoinsToBuyDoubleCoins";
    float _JetPackPower = 7.0f;
    float _MagnetsTime = 7.0f;
    float _ScoreMultiplier = 7.0f;
    int32_t validBuyMagnetCoins = 500;
    int32_t Valid_Buy_JetPack_Coins = 500;
    int32_t Valid_Buy_Multiplier_Coins = 500;
    std::string SaveMagnetTime = "SMT";
    std::string Save_Jet_Pack_Power = "SFET";
    std::string Save_Multiplier_Power = "SDCD";
    float SMT_Value = 0.0f;
    float SFET_Value = 0.0f;
    float SST_Value = 0.0f; // declared by the store's layout; nothing reads it
    float SDCD_value = 0.0f;
    eng::Ref<eng::Image> JetPack;
    eng::Ref<eng::Image> MagnetBar;
    eng::Ref<eng::Image> DoubleCoinsBar;
    eng::Ref<eng::Text> MagnetText;
    eng::Ref<eng::Text> JetPackText;
    eng::Ref<eng::Text> MultiplierText;
    static inline eng::Ref<_StoreManagers> instance;
    /// The not-enough-coins notice, shown for half a second.
    eng::Ref<eng::GameObject> _Store;
    eng::Ref<eng::GameObject> _UpgradeStore; // declared by the store's layout; nothing uses it
    // The names its methods can be called by (Invoke, CallByName).
    static constexpr eng::CallName<_StoreManagers> kShowPopUp{"ShowPopUp"};

    _StoreManagers();
    /// Publishes the store and writes or loads durations, prices and levels.
    void Awake() override;
    void BuyMagnet();
    void BuyJetPack();
    void Buy_Score_multiplier();
    /// Shows the not-enough-coins notice for `seconds` (the character screen uses it too).
    void NotEnoughCoins(float seconds);
    /// Hides the not-enough-coins notice (the delayed call "ShowPopUp").
    void ShowPopUp();

private:
    void Purchase(int32_t& price, const std::string& priceKey, const eng::Ref<eng::Text>& label, float& level,
                  const std::string& levelKey, const eng::Ref<eng::Image>& bar, float& duration,
                  const std::string& durationKey);
};
