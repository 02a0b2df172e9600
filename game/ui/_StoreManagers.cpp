/*
 * Sells three upgrades, each made of a price, a bar level and a duration kept both in members and
 * in Prefs. Awake loads each of these groups or, when its keys are missing, stores the members'
 * starting values, then shows the prices. The three buy methods only pass their own set of
 * references to Purchase, which does all the checking, paying and storing. A purchase the player
 * cannot afford brings up a notice that a delayed ShowPopUp takes down again.
 */
#include "game/ui/_StoreManagers.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Localization.h"
#include "game/profile/DataManager.h"
#include "game/ui/UserInterface_Manager.h"

using eng::Prefs;

namespace {
constexpr float kLevelStep = 0.2f;     // a fifth of the bar: five upgrades fill it
constexpr float kSecondsPerStep = 5.0f;
constexpr float kNoticeSeconds = 0.5f;

void Show(const eng::Ref<eng::Text>& label, int32_t price) {
    if (auto* t = label.Get()) t->text = eng::Localization::FormatNumber(price);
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
} // namespace

// Registers the method under the name that Purchase passes to Invoke, so the two strings must stay
// the same.
_StoreManagers::_StoreManagers() { Expose("ShowPopUp", &_StoreManagers::ShowPopUp); }

void _StoreManagers::Awake() {
    instance = this;

    // All three keys must be there; if one is missing, the starting values overwrite the other two
    // as well.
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
        // Each result gets its own variable so that all three repairs run; joined directly with
        // ||, the first true would skip the rest.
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

// The references tie one upgrade's members to their keys, label and bar, so a mismatched argument
// would store one upgrade's value under another's key. Both ways of refusing return before
// anything is changed.
void _StoreManagers::Purchase(int32_t& price, const std::string& priceKey, const eng::Ref<eng::Text>& label,
                              float& level, const std::string& levelKey, const eng::Ref<eng::Image>& bar,
                              float& duration, const std::string& durationKey) {
    DataManager* data = DataManager::data.Get();
    if (!data) return;
    const int coins = data->TotalCoins();
    if (coins < price) {
        // A full power has nothing left to buy, so being short of coins is no news there.
        if (level != 1.0f) {
            if (auto* notice = _Store.Get()) notice->SetActive(true);
            Invoke("ShowPopUp", kNoticeSeconds);
        }
        return;
    }
    // Checked after the coins, so a full bar with enough coins ends here without a notice or a
    // charge.
    if (level >= 1.0f) return;
    level += kLevelStep;
    Fill(bar, level);
    Prefs::SetFloat(levelKey, level);
    data->TotalCoins(coins - price);
    // Five purchases from an empty bar add 25 to the duration.
    duration += kSecondsPerStep;
    Prefs::SetFloat(durationKey, duration);
    // The price doubles after the old one has been paid: starting at 1000, five purchases cost
    // 1000, 2000, 4000, 8000 and 16000, and the label ends at 32000.
    price <<= 1;
    Show(label, price);
    // Comes after the coins are taken, so the menu's totals can show the new balance. The purchase
    // goes through without a menu too.
    if (auto* menu = UserInterface_Manager::Instance.Get()) menu->UpdateTotalCoins();
    Prefs::SetInt(priceKey, price);
}

// Despite its name this hides the notice; Purchase shows it and calls this half a second later.
void _StoreManagers::ShowPopUp() {
    if (auto* notice = _Store.Get()) notice->SetActive(false);
}
