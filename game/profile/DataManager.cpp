#include "game/profile/DataManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/profile/PrefsEncoding.h"

using eng::Prefs;

namespace {
// The running totals test for the key before reading, so an absent total never touches the value path.
int IntOrZeroWhenAbsent(std::string_view key) {
    if (!Prefs::HasKey(key)) return 0;
    return Prefs::GetInt(key, 0);
}
} // namespace

// Not all of these are literal store keys: the list and boolean names get prefixes from
// PrefsEncoding. With "Owned", the length sits under "meadowArr:Bool:L:Owned" and element 0 under
// "meadow:bool:meadowArr:Bool:Owned0".
DataManager::DataManager()
    : BuyPlayer("Owned"),
      BuyDress("OwnedDresses"),
      lastDay("LastDay"),
      isChallengeCompletePrefs("isChallengeCompletePrefs"),
      _currentAlphabetIndex("_currentAlphabetIndex"),
      _IsAlphabetPick("IsAlphabetPick"),
      GetCurrentChallenge("GetCurrentDayChellengedPrefs") {}

void DataManager::Awake() {
    // The comparison with this lets the registered object wake again without destroying itself. A
    // duplicate returns before the assignment below, so data keeps pointing at the first one.
    if (data && data.Get() != this) {
        eng::GameObject::Destroy(&gameObject());
        return;
    }
    data = this;
}

int DataManager::TotalCoins() const { return IntOrZeroWhenAbsent(totalCoins); }
void DataManager::TotalCoins(int v) { Prefs::SetInt(totalCoins, v); }

int DataManager::CoinSum(int balance, int amount) {
    const int64_t sum = int64_t{balance} + amount;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int DataManager::AddCoins(int amount) {
    const int balance = CoinSum(TotalCoins(), amount);
    TotalCoins(balance);
    return balance;
}

bool DataManager::SpendCoins(int price) {
    const int balance = TotalCoins();
    if (price < 0 || balance < price) return false;
    TotalCoins(balance - price);
    return true;
}

int DataManager::TotalScore() const { return IntOrZeroWhenAbsent(Total_score); }
void DataManager::TotalScore(int v) { Prefs::SetInt(Total_score, v); }

// The best score lives under the key "BestDistance", whereas BestDistance() uses "BD"; the two
// records are independent, and swapping the keys would mix scores with distances in existing
// saves.
int DataManager::BestScore() const { return IntOrZeroWhenAbsent(bestDistance); }
void DataManager::BestScore(int v) { Prefs::SetInt(bestDistance, v); }

int DataManager::LifeTimeCoins() const { return Prefs::GetInt("LTC", 0); }
void DataManager::LifeTimeCoins(int v) { Prefs::SetInt("LTC", v); }

int DataManager::GamesPlayed() const { return Prefs::GetInt("GP", 0); }
void DataManager::GamesPlayed(int v) { Prefs::SetInt("GP", v); }

int DataManager::HighestCoins() const { return Prefs::GetInt("HCs", 0); }
void DataManager::HighestCoins(int v) { Prefs::SetInt("HCs", v); }

// Each call builds a new vector from the store, so changing an element of the result saves nothing
// until the whole list is passed to the setter.
std::vector<bool> DataManager::currentPlayer() const { return PrefsEncoding::GetBoolArray(BuyPlayer); }
void DataManager::currentPlayer(const std::vector<bool>& v) { PrefsEncoding::SetBoolArray(BuyPlayer, v); }

std::vector<bool> DataManager::_newDress() const { return PrefsEncoding::GetBoolArray(BuyDress); }
void DataManager::_newDress(const std::vector<bool>& v) { PrefsEncoding::SetBoolArray(BuyDress, v); }

int DataManager::LastDayPlay() const { return Prefs::GetInt(lastDay, 0); }
void DataManager::LastDayPlay(int v) { Prefs::SetInt(lastDay, v); }
std::string DataManager::LastDatePlay() const { return Prefs::GetString("LastDate", ""); }
void DataManager::LastDatePlay(const std::string& v) { Prefs::SetString("LastDate", v); }

bool DataManager::isChallengeComplete() const { return PrefsEncoding::GetBool(isChallengeCompletePrefs, false); }
void DataManager::isChallengeComplete(bool v) { PrefsEncoding::SetBool(isChallengeCompletePrefs, v); }

int DataManager::currentAlphabetIndex() const { return Prefs::GetInt(_currentAlphabetIndex, 0); }
void DataManager::currentAlphabetIndex(int v) { Prefs::SetInt(_currentAlphabetIndex, v); }

std::vector<bool> DataManager::IsAlphabetPick() const { return PrefsEncoding::GetBoolArray(_IsAlphabetPick); }
void DataManager::IsAlphabetPick(const std::vector<bool>& v) { PrefsEncoding::SetBoolArray(_IsAlphabetPick, v); }

int DataManager::GetTodaysChallengedIndex() const { return Prefs::GetInt(GetCurrentChallenge, -1); }
void DataManager::GetTodaysChallengedIndex(int v) { Prefs::SetInt(GetCurrentChallenge, v); }

int DataManager::FirstTimePlay() const { return Prefs::GetInt("FTP", 0); }
void DataManager::FirstTimePlay(int v) {
    // The test is for the key, not its value, so even a stored 0 locks the entry: after
    // FirstTimePlay(0), a call with 1 changes nothing and the getter still returns 0.
    if (Prefs::HasKey("FTP")) return;
    Prefs::SetInt("FTP", v);
}

int DataManager::LifeTimeDistance() const { return Prefs::GetInt("LTD", 0); }
void DataManager::LifeTimeDistance(int v) { Prefs::SetInt("LTD", v); }

int DataManager::BestDistance() const { return Prefs::GetInt("BD", 0); }
void DataManager::BestDistance(int v) { Prefs::SetInt("BD", v); }

int DataManager::RedDiamonds() const { return Prefs::GetInt("RedDiamonds", 0); }
void DataManager::RedDiamonds(int v) { Prefs::SetInt("RedDiamonds", v); }

int DataManager::TotalDiamondsPick() const { return Prefs::GetInt("TotalDiamonds", 0); }
void DataManager::TotalDiamondsPick(int v) { Prefs::SetInt("TotalDiamonds", v); }
