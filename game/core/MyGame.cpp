/*
 * Copies three static counters to and from the preference store under fixed keys, which saving and
 * loading must spell alike.
 */
#include "game/core/MyGame.h"

#include "engine/prefs/Prefs.h"

using eng::Prefs;

void MyGame::SaveGameSettings() {
    Prefs::SetInt("Best Score", bestScore);
    Prefs::SetInt("Boost Power", boostPowerCount);
    Prefs::SetInt("Megnet Power", MegnetPowerCount);
}

void MyGame::LoadGameSettings() {
    bestScore = Prefs::GetInt("Best Score", bestScore);
    boostPowerCount = Prefs::GetInt("Boost Power", boostPowerCount);
    MegnetPowerCount = Prefs::GetInt("Megnet Power", MegnetPowerCount);
}

void MyGame::Reset() {
    Prefs::DeleteAll();
    bestScore = 0;
    // Writes the keys again after the wipe: the best score as 0, the two power counts with their
    // values in memory.
    SaveGameSettings();
}
