// DataManager: the player's profile, read and written straight through to the preference store.
//
// It keeps no copies: every getter reads the store when called and every setter writes at once,
// so two screens (or a store edited underneath) can never disagree with what is saved.
// One lives per process: a second one destroys its own object in Awake.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

class DataManager : public eng::Behaviour {
public:
    static constexpr std::string_view totalCoins = "TotalCoins";
    static constexpr std::string_view bestDistance = "BestDistance";
    static constexpr std::string_view powerUpTime = "PowerUpTime";
    static constexpr std::string_view Total_score = "TotalDistance";

    /// The live profile; empty until the first DataManager has woken.
    static inline eng::Ref<DataManager> data;

    // Store keys of the list- and challenge-style entries.
    std::string BuyPlayer;
    std::string BuyDress;
    std::string lastDay;
    std::string isChallengeCompletePrefs;
    std::string _currentAlphabetIndex;
    std::string _IsAlphabetPick;
    std::string GetCurrentChallenge;

    DataManager();

    /// Becomes `data`, or destroys its own object when another live DataManager already is.
    void Awake() override;

    // Absent keys read 0 unless noted. Setters store exactly what they are given.
    int TotalCoins() const;
    void TotalCoins(int v);
    /// `balance` + `amount`, stopping at the ends of the int range instead of wrapping: a full
    /// purse stays full rather than turning into a debt of two billion coins.
    static int CoinSum(int balance, int amount);
    /// Every credit to the balance goes through here (rewards, a run's coins): adds `amount` with
    /// CoinSum and returns the new balance.
    int AddCoins(int amount);
    /// Takes `price` coins when the balance covers it; a negative price is no price and buys
    /// nothing. False, changing nothing, when it does not.
    bool SpendCoins(int price);
    int TotalScore() const;
    void TotalScore(int v);
    int BestScore() const;
    void BestScore(int v);
    int LifeTimeCoins() const;
    void LifeTimeCoins(int v);
    int GamesPlayed() const;
    void GamesPlayed(int v);
    int HighestCoins() const;
    void HighestCoins(int v);
    /// Which characters are owned, by index.
    std::vector<bool> currentPlayer() const;
    void currentPlayer(const std::vector<bool>& v);
    /// Which dresses are owned, by index.
    std::vector<bool> _newDress() const;
    void _newDress(const std::vector<bool>& v);
    int LastDayPlay() const;
    void LastDayPlay(int v);
    /// The calendar day ("YYYY-MM-DD") the word of "LastDay" was chosen on: "LastDay" alone is a
    /// day of the year, the same a year later. Absent reads "" (a profile from before it was kept).
    std::string LastDatePlay() const;
    void LastDatePlay(const std::string& v);
    /// Absent reads false.
    bool isChallengeComplete() const;
    void isChallengeComplete(bool v);
    int currentAlphabetIndex() const;
    void currentAlphabetIndex(int v);
    std::vector<bool> IsAlphabetPick() const;
    void IsAlphabetPick(const std::vector<bool>& v);
    /// Absent reads -1: no challenge picked today yet.
    int GetTodaysChallengedIndex() const;
    void GetTodaysChallengedIndex(int v);
    /// Written once ever: later writes are ignored so the first-play marker cannot be reset.
    int FirstTimePlay() const;
    void FirstTimePlay(int v);
    int LifeTimeDistance() const;
    void LifeTimeDistance(int v);
    int BestDistance() const;
    void BestDistance(int v);
    int RedDiamonds() const;
    void RedDiamonds(int v);
    int TotalDiamondsPick() const;
    void TotalDiamondsPick(int v);
};
