#include "game/profile/_StoreManagers.h"

#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/profile/DataManager.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UserInterface_Manager.h"

using eng::Prefs;

namespace {
constexpr float kLevelStep = 0.2f;     // a fifth of the bar: five upgrades fill it
constexpr float kSecondsPerStep = 5.0f;
constexpr float kNoticeSeconds = 0.5f;
constexpr int kUpgrades = 5;
// No power bought here lasts anywhere near an hour: a stored duration past it is damage, not a purchase.
constexpr float kLongestSeconds = 3600.0f;

void Show(const eng::Ref<eng::Text>& label, int32_t price) {
    if (auto* t = label.Get()) ShowAmount(*t, price);
}
// A level below nothing (a damaged or hand-edited profile) would need more than five purchases and
// draw a bar running backwards: it starts again from an empty bar. Returns true when it did.
bool Repaired(float& level, const std::string& key) {
    if (level >= 0.0f) return false; // above a full bar stays: the store's own rules cover it
    level = 0.0f;
    Prefs::SetFloat(key, level);
    return true;
}
void Fill(const eng::Ref<eng::Image>& bar, float level) {
    if (auto* b = bar.Get()) b->fillAmount = level;
}
// How many of the five upgrades a bar's level stands for.
int Bought(float level) {
    const float steps = std::round(level / kLevelStep);
    return steps <= 0.0f ? 0 : steps >= kUpgrades ? kUpgrades : static_cast<int>(steps);
}
// A duration the run can use: a float number of seconds from none to an hour. Anything else
// (another type, infinity, 1e30) becomes what the bar's purchases give, and the store keeps that.
bool RepairedDuration(float& duration, const std::string& key, float first, float level) {
    const eng::PrefValue* stored = Prefs::Store().Find(key);
    const float* f = stored ? std::get_if<float>(stored) : nullptr;
    if (f && std::isfinite(*f) && *f >= 0.0f && *f <= kLongestSeconds) return false;
    duration = first + kSecondsPerStep * static_cast<float>(Bought(level));
    Prefs::SetFloat(key, duration);
    return true;
}
// A price below nothing would turn a purchase into a credit: it becomes what the bar's purchases
// make the next upgrade cost. Absent stays 0, as the store always read it.
bool RepairedPrice(int32_t& price, const std::string& key, int32_t first, float level) {
    const eng::PrefValue* stored = Prefs::Store().Find(key);
    if (!stored) return false;
    if (std::holds_alternative<int32_t>(*stored) && price >= 0) return false;
    price = first << Bought(level);
    Prefs::SetInt(key, price);
    return true;
}
// The next price: twice this one, stopping at the largest int (a price stored near it must not wrap).
int32_t Doubled(int32_t price) {
    return price > std::numeric_limits<int32_t>::max() / 2 ? std::numeric_limits<int32_t>::max() : price * 2;
}
} // namespace

_StoreManagers::_StoreManagers() { Expose(kShowPopUp, &_StoreManagers::ShowPopUp); }

void _StoreManagers::Awake() {
    instance = this;
    // A new profile's values, before anything is loaded: a damaged stored value is rebuilt from them.
    const float firstSeconds[] = {_MagnetsTime, _JetPackPower, _ScoreMultiplier};
    const int32_t firstPrices[] = {validBuyMagnetCoins, Valid_Buy_JetPack_Coins, Valid_Buy_Multiplier_Coins};

    if (Prefs::HasKey(BoostTimeString) && Prefs::HasKey(MagnetTimeString) && Prefs::HasKey(DoubleCoinsDistanceString)) {
        _JetPackPower = Prefs::GetFloat(BoostTimeString);
        _MagnetsTime = Prefs::GetFloat(MagnetTimeString);
        _ScoreMultiplier = Prefs::GetFloat(DoubleCoinsDistanceString);
    } else {
        Prefs::SetFloat(BoostTimeString, _JetPackPower);
        Prefs::SetFloat(MagnetTimeString, _MagnetsTime);
        Prefs::SetFloat(DoubleCoinsDistanceString, _ScoreMultiplier);
    }

    // Only the jetpack's price key says whether prices were ever written; the store's saves have
    // always written all three together.
    if (Prefs::HasKey(validFireEmojiToBuyString)) {
        validBuyMagnetCoins = Prefs::GetInt(validMagnetToBuyString);
        Valid_Buy_JetPack_Coins = Prefs::GetInt(validFireEmojiToBuyString);
        Valid_Buy_Multiplier_Coins = Prefs::GetInt(validDoubleCoinDistanceToBuyString);
    } else {
        Prefs::SetInt(validMagnetToBuyString, validBuyMagnetCoins);
        Prefs::SetInt(validFireEmojiToBuyString, Valid_Buy_JetPack_Coins);
        Prefs::SetInt(validDoubleCoinDistanceToBuyString, Valid_Buy_Multiplier_Coins);
    }

    if (Prefs::HasKey(SaveMagnetTime) && Prefs::HasKey(Save_Jet_Pack_Power) && Prefs::HasKey(Save_Multiplier_Power)) {
        SMT_Value = Prefs::GetFloat(SaveMagnetTime);
        SFET_Value = Prefs::GetFloat(Save_Jet_Pack_Power);
        SDCD_value = Prefs::GetFloat(Save_Multiplier_Power);
        const bool a = Repaired(SMT_Value, SaveMagnetTime), b = Repaired(SFET_Value, Save_Jet_Pack_Power),
                   c = Repaired(SDCD_value, Save_Multiplier_Power);
        if (a || b || c) eng::Log::Warning("Upgrade store: a stored upgrade level was below zero; that bar starts empty again");
        Fill(MagnetBar, SMT_Value);
        Fill(JetPack, SFET_Value);
        Fill(DoubleCoinsBar, SDCD_value);
    } else {
        Prefs::SetFloat(SaveMagnetTime, SMT_Value);
        Prefs::SetFloat(Save_Jet_Pack_Power, SFET_Value);
        Prefs::SetFloat(Save_Multiplier_Power, SDCD_value);
    }

    // What each power's bar says was bought is the truth the other values are repaired to.
    struct Row {
        float& duration;
        const std::string& durationKey;
        int32_t& price;
        const std::string& priceKey;
        float level;
    };
    const Row rows[] = {{_MagnetsTime, MagnetTimeString, validBuyMagnetCoins, validMagnetToBuyString, SMT_Value},
                        {_JetPackPower, BoostTimeString, Valid_Buy_JetPack_Coins, validFireEmojiToBuyString, SFET_Value},
                        {_ScoreMultiplier, DoubleCoinsDistanceString, Valid_Buy_Multiplier_Coins,
                         validDoubleCoinDistanceToBuyString, SDCD_value}};
    bool durationRepaired = false, priceRepaired = false;
    for (size_t i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        durationRepaired |= RepairedDuration(r.duration, r.durationKey, firstSeconds[i], r.level);
        priceRepaired |= RepairedPrice(r.price, r.priceKey, firstPrices[i], r.level);
    }
    if (durationRepaired)
        eng::Log::Warning("Upgrade store: a stored power duration was not a sensible number of seconds; "
                          "it is set back to what the power's upgrades give");
    if (priceRepaired)
        eng::Log::Warning("Upgrade store: a stored upgrade price was below zero or not a whole number; "
                          "it is set back to what the next upgrade costs");

    Show(MagnetText, validBuyMagnetCoins);
    Show(JetPackText, Valid_Buy_JetPack_Coins);
    Show(MultiplierText, Valid_Buy_Multiplier_Coins);
}

void _StoreManagers::BuyMagnet() {
    Purchase(validBuyMagnetCoins, validMagnetToBuyString, MagnetText, SMT_Value, SaveMagnetTime, MagnetBar,
             _MagnetsTime, MagnetTimeString);
}

void _StoreManagers::BuyJetPack() {
    Purchase(Valid_Buy_JetPack_Coins, validFireEmojiToBuyString, JetPackText, SFET_Value, Save_Jet_Pack_Power,
             JetPack, _JetPackPower, BoostTimeString);
}

void _StoreManagers::Buy_Score_multiplier() {
    Purchase(Valid_Buy_Multiplier_Coins, validDoubleCoinDistanceToBuyString, MultiplierText, SDCD_value,
             Save_Multiplier_Power, DoubleCoinsBar, _ScoreMultiplier, DoubleCoinsDistanceString);
}

void _StoreManagers::Purchase(int32_t& price, const std::string& priceKey, const eng::Ref<eng::Text>& label,
                              float& level, const std::string& levelKey, const eng::Ref<eng::Image>& bar,
                              float& duration, const std::string& durationKey) {
    DataManager* data = DataManager::data.Get();
    if (!data) return;
    if (data->TotalCoins() < price) {
        // A full power has nothing left to buy, so being short of coins is no news there.
        if (level != 1.0f) NotEnoughCoins(kNoticeSeconds);
        return;
    }
    if (level >= 1.0f || !data->SpendCoins(price)) return;
    level += kLevelStep;
    Fill(bar, level);
    Prefs::SetFloat(levelKey, level);
    duration += kSecondsPerStep;
    Prefs::SetFloat(durationKey, duration);
    price = Doubled(price);
    Show(label, price);
    if (auto* menu = UserInterface_Manager::Instance.Get()) menu->UpdateTotalCoins();
    Prefs::SetInt(priceKey, price);
}

void _StoreManagers::NotEnoughCoins(float seconds) {
    if (auto* notice = _Store.Get()) notice->SetActive(true);
    Invoke(kShowPopUp, seconds);
}

void _StoreManagers::ShowPopUp() {
    if (auto* notice = _Store.Get()) notice->SetActive(false);
}
