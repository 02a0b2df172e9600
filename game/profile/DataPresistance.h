// DataPresistance: the in-run object counters and pick-up stock, kept in the preference store.
//
// Like DataManager it holds nothing itself; each property is one store key with the starting
// amount a new player gets when the key is absent.
#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"

class DataPresistance : public eng::Behaviour {
public:
    /// The most recently woken DataPresistance (a later one replaces an earlier one).
    static inline eng::Ref<DataPresistance> instance;

    void Awake() override;

    int _Coins() const; ///< absent: 100
    void _Coins(int v);
    int _Gems() const; ///< absent: 100
    void _Gems(int v);
    int _Distance() const; ///< absent: 500
    void _Distance(int v);
    int _Score() const; ///< absent: 500
    void _Score(int v);
    int _MagnetsPicks() const; ///< absent: 2
    void _MagnetsPicks(int v);
    int _JetPackPicks() const; ///< absent: 2
    void _JetPackPicks(int v);
    int _ScoreBoosterPicks() const; ///< absent: 2
    void _ScoreBoosterPicks(int v);
    int currentIndex() const; ///< absent: 1
    void currentIndex(int v);
};
