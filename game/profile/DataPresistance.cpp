/*
 * Keeps a set of counters in the preference store, each with its own key and its own starting
 * amount. The amount is only the fallback handed to the read, so a stored 0 comes back as 0, and
 * changing a fallback affects just those profiles where the key is still absent. Setters
 * overwrite: adding one to an untouched _MagnetsPicks means reading 2 and writing 3.
 */
#include "game/profile/DataPresistance.h"

#include "engine/prefs/Prefs.h"

using eng::Prefs;

// Unlike DataManager, an earlier object is not destroyed here; both would use the same keys and so
// see the same values.
void DataPresistance::Awake() { instance = this; }

int DataPresistance::_Coins() const { return Prefs::GetInt("Obj_Coins", 100); }
void DataPresistance::_Coins(int v) { Prefs::SetInt("Obj_Coins", v); }

int DataPresistance::_Gems() const { return Prefs::GetInt("Obj_Gems", 100); }
void DataPresistance::_Gems(int v) { Prefs::SetInt("Obj_Gems", v); }

int DataPresistance::_Distance() const { return Prefs::GetInt("Obj_Distance", 500); }
void DataPresistance::_Distance(int v) { Prefs::SetInt("Obj_Distance", v); }

int DataPresistance::_Score() const { return Prefs::GetInt("Obj_Score", 500); }
void DataPresistance::_Score(int v) { Prefs::SetInt("Obj_Score", v); }

int DataPresistance::_MagnetsPicks() const { return Prefs::GetInt("Obj_MagnetPicks", 2); }
void DataPresistance::_MagnetsPicks(int v) { Prefs::SetInt("Obj_MagnetPicks", v); }

int DataPresistance::_JetPackPicks() const { return Prefs::GetInt("Obj_JetPackPick", 2); }
void DataPresistance::_JetPackPicks(int v) { Prefs::SetInt("Obj_JetPackPick", v); }

int DataPresistance::_ScoreBoosterPicks() const { return Prefs::GetInt("Obj_Score_Booster", 2); }
void DataPresistance::_ScoreBoosterPicks(int v) { Prefs::SetInt("Obj_Score_Booster", v); }

int DataPresistance::currentIndex() const { return Prefs::GetInt("Obj_CurrentIndex", 1); }
void DataPresistance::currentIndex(int v) { Prefs::SetInt("Obj_CurrentIndex", v); }
