#include "game/profile/PlayerSelection.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/base/Log.h"
#include "engine/object/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "game/profile/ChosenDress.h"
#include "game/profile/DataManager.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/UserInterface_Manager.h"
#include "game/profile/_StoreManagers.h"

using eng::Log;

namespace {
constexpr float kHintSeconds = 1.5f;

template <class T> bool InRange(const std::vector<T>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()); }

void SetActive(const eng::Ref<eng::GameObject>& g, bool on) {
    if (auto* o = g.Get()) o->SetActive(on);
}

void RefreshMenuCoins() {
    if (auto* menu = UserInterface_Manager::Instance.Get()) menu->UpdateTotalCoins();
}
} // namespace

PlayerSelection::PlayerSelection() { Expose(kHideBuyCharacterFirst, &PlayerSelection::HideBuyCharacterFirst); }

std::vector<bool> PlayerSelection::Completed(std::vector<bool> stored, const std::vector<bool>& own, const char* what) {
    if (stored.empty()) return own; // nothing stored yet: the screen's list decides
    if (stored.size() < own.size()) {
        Log::Warningf("Character screen: {} stored entries of owned {} for {}; the missing ones are taken as at first",
                      stored.size(), what, own.size());
        for (size_t i = stored.size(); i < own.size(); ++i) stored.push_back(own[i]);
    } else if (stored.size() > own.size()) {
        // Kept whole, so nothing bought is lost if the list grows again; only the first ones are shown.
        Log::Warningf("Character screen: {} stored entries of owned {} for {}; the extra ones are kept unused",
                      stored.size(), what, own.size());
    }
    return stored;
}

void PlayerSelection::Start() {
    if (DataManager* data = DataManager::data.Get()) {
        isBuy = Completed(data->currentPlayer(), isBuy, "characters");
        newDress = Completed(data->_newDress(), newDress, "dresses");
    }
    if (!InRange(_Player, _currentPlayer)) _currentPlayer = 0;

    lastOwnedDress_.assign(static_cast<size_t>(Characters()), 0);
    for (int c = 0; c < Characters(); ++c) {
        const int shown = DressShownOn(c);
        SetLastOwned(c, DressOwned(shown) ? shown : FirstDressOf(c));
        TakeOffUnboughtDress(c);
    }
    currentDressIndex = LastOwned(_currentPlayer);

    for (int c = 0; c < Characters(); ++c) {
        ShowPanel(c, false);
        ShowDemo(c, c == _currentPlayer);
    }
    if (CharacterOwned(_currentPlayer)) {
        ShowStart();
        ShowPanel(_currentPlayer, true);
    } else {
        CharacterToBuy(_currentPlayer); // the screen must say what the character costs
    }
    SlideTo(_currentPlayer, CenterPoint);
    ShowName();
    started_ = true;
}

void PlayerSelection::OnDisable() {
    // Before its start the screen has not read the stored lists, so it cannot tell a bought dress.
    if (!started_) return;
    for (int c = 0; c < Characters(); ++c) TakeOffUnboughtDress(c);
}

void PlayerSelection::CharacterToBuy(int index) {
    RefreshMenuCoins();
    int32_t price = 0;
    if (CharacterOwned(index)) {
        if (DressOwned(currentDressIndex)) {
            ShowStart();
            eng::Prefs::SetInt("Santa", index);
            return;
        }
        price = InRange(dress_price, currentDressIndex) ? dress_price[static_cast<size_t>(currentDressIndex)] : 0;
    } else {
        price = InRange(Player_Price, index) ? Player_Price[static_cast<size_t>(index)] : 0;
    }
    ShowPrice(price);
}

void PlayerSelection::Next() {
    if (_currentPlayer >= Characters() - 1) return;
    SlideTo(_currentPlayer, RightPoint);
    ShowPanel(_currentPlayer, false);
    ShowDemo(_currentPlayer, false);
    TakeOffUnboughtDress(_currentPlayer);
    Focus(_currentPlayer + 1);
    CharacterToBuy(_currentPlayer);
    ShowDemo(_currentPlayer, true);
}

void PlayerSelection::Previous() {
    if (_currentPlayer <= 0) return;
    SlideTo(_currentPlayer, LeftPoint);
    ShowPanel(_currentPlayer, false);
    TakeOffUnboughtDress(_currentPlayer);
    Focus(_currentPlayer - 1);
    CharacterToBuy(_currentPlayer);
    // Only the focused character's demo shows, owned or not (two at once would say nothing).
    for (int c = 0; c < Characters(); ++c) ShowDemo(c, c == _currentPlayer);
}

void PlayerSelection::Focus(int character) {
    _currentPlayer = character;
    ShowPanel(_currentPlayer, true);
    SlideTo(_currentPlayer, CenterPoint);
    ShowName();
    currentDressIndex = LastOwned(_currentPlayer);
}

void PlayerSelection::BuyPlayer() {
    DataManager* data = DataManager::data.Get();
    if (CharacterOwned(_currentPlayer)) {
        if (DressOwned(currentDressIndex)) {
            // The run takes the character shown, even when the screen opened on another than the stored one.
            eng::Prefs::SetInt("Santa", _currentPlayer);
            eng::SceneManager::LoadScene(kRunScene);
            return;
        }
        const int32_t price =
            InRange(dress_price, currentDressIndex) ? dress_price[static_cast<size_t>(currentDressIndex)] : 0;
        if (data && InRange(newDress, currentDressIndex) && data->SpendCoins(price)) {
            newDress[static_cast<size_t>(currentDressIndex)] = true;
            data->_newDress(newDress);
            SetLastOwned(_currentPlayer, currentDressIndex);
            CharacterToBuy(_currentPlayer);
            return;
        }
        BackToPreviousDress();
    } else {
        const int32_t price = InRange(Player_Price, _currentPlayer) ? Player_Price[static_cast<size_t>(_currentPlayer)] : 0;
        if (data && InRange(isBuy, _currentPlayer) && data->SpendCoins(price)) {
            isBuy[static_cast<size_t>(_currentPlayer)] = true;
            data->currentPlayer(isBuy);
            // A dress pressed while the character was for sale did nothing; it starts in what it wears.
            currentDressIndex = LastOwned(_currentPlayer);
            CharacterToBuy(_currentPlayer);
            return;
        }
    }
    SetActive(CharacterSelection, false);
    SetActive(Store, true);
    // Said as the store says it, or the player lands in the upgrades with no word of why.
    if (auto* store = _StoreManagers::instance.Get()) store->NotEnoughCoins(kHintSeconds);
}

void PlayerSelection::BuyDressOne(int index) {
    if (!InRange(dress, index)) {
        Log::Warningf("Character screen: there is no dress {}", index);
        return;
    }
    currentDressIndex = index;
    if (!CharacterOwned(_currentPlayer)) {
        Log::Info("Please Buy Character");
        if (auto* hint = buyCharacterFirst.Get()) {
            hint->SetActive(true);
            CancelInvoke(kHideBuyCharacterFirst);
            Invoke(kHideBuyCharacterFirst, kHintSeconds);
        }
        return;
    }
    if (!DressBelongsTo(index, _currentPlayer)) {
        Log::Warningf("Character screen: dress {} is not one of character {}'s", index, _currentPlayer);
        currentDressIndex = LastOwned(_currentPlayer);
        return;
    }
    PutOn(_currentPlayer, index); // tried on, owned or not
    if (DressOwned(index)) {
        SetLastOwned(_currentPlayer, index);
        ShowStart();
    } else {
        ShowPrice(InRange(dress_price, index) ? dress_price[static_cast<size_t>(index)] : 0);
    }
}

void PlayerSelection::BackToPreviousDress() {
    if (DressOwned(currentDressIndex)) return;
    for (int c = 0; c < Characters(); ++c) {
        PutOn(c, FirstDressOf(c));
        SetLastOwned(c, FirstDressOf(c));
    }
    ShowStart();
    Previous();
    currentDressIndex = FirstDressOf(_currentPlayer); // dress 0 once focus is on the first character
    ShowStart();
    SetActive(CharacterSelection, false);
}

int PlayerSelection::LastOwned(int character) const {
    return InRange(lastOwnedDress_, character) ? lastOwnedDress_[static_cast<size_t>(character)] : FirstDressOf(character);
}

void PlayerSelection::SetLastOwned(int character, int dressIndex) {
    if (character < 0) return;
    while (static_cast<int>(lastOwnedDress_.size()) <= character)
        lastOwnedDress_.push_back(FirstDressOf(static_cast<int>(lastOwnedDress_.size())));
    lastOwnedDress_[static_cast<size_t>(character)] = dressIndex;
    if (started_) ChosenDress::Store(character, dressIndex); // worn again at the next launch
}

void PlayerSelection::HideBuyCharacterFirst() { SetActive(buyCharacterFirst, false); }

bool PlayerSelection::CharacterOwned(int index) const { return InRange(isBuy, index) && isBuy[static_cast<size_t>(index)]; }

bool PlayerSelection::DressOwned(int index) const {
    return InRange(newDress, index) && newDress[static_cast<size_t>(index)];
}

int PlayerSelection::FirstDressOf(int character) const {
    const int per = Characters() > 0 ? static_cast<int>(dress.size()) / Characters() : 0;
    return character * per;
}

int StoredCharacter(int count) {
    const int stored = eng::Prefs::GetInt("Santa", 0);
    return stored >= 0 && stored < count ? stored : 0;
}

bool PlayerSelection::DressBelongsTo(int dressIndex, int character) const {
    const int per = Characters() > 0 ? static_cast<int>(dress.size()) / Characters() : 0;
    return dressIndex >= FirstDressOf(character) && dressIndex < FirstDressOf(character) + per;
}

void PlayerSelection::PutOn(int character, int dressIndex) {
    if (!InRange(playerMaterials, character) || !InRange(dress, dressIndex)) return;
    playerMaterials[static_cast<size_t>(character)].Wear(dress[static_cast<size_t>(dressIndex)]);
}

int PlayerSelection::DressShownOn(int character) const {
    if (!InRange(playerMaterials, character)) return FirstDressOf(character);
    const auto& materials = playerMaterials[static_cast<size_t>(character)].materials;
    if (materials.size() < 2 || !materials[0] || !materials[1]) return FirstDressOf(character);
    for (int d = 0; d < static_cast<int>(dress.size()); ++d) {
        if (!DressBelongsTo(d, character)) continue;
        const auto& t = dress[static_cast<size_t>(d)].dress;
        if (t.size() >= 2 && t[0].ShownOn(*materials[0]) && t[1].ShownOn(*materials[1])) return d;
    }
    return FirstDressOf(character);
}

void PlayerSelection::TakeOffUnboughtDress(int character) {
    if (DressOwned(DressShownOn(character))) return;
    PutOn(character, LastOwned(character));
}

void PlayerSelection::SlideTo(int character, const eng::Ref<eng::GameObject>& point) {
    if (!InRange(_Player, character)) return;
    eng::GameObject* model = _Player[static_cast<size_t>(character)].Get();
    const eng::GameObject* target = point.Get();
    if (!model || !target) return;
    eng::Tweens::Start(*model, eng::TweenParams::MoveTo(target->transform().position(), kSlideSeconds));
}

void PlayerSelection::ShowPanel(int character, bool on) {
    if (InRange(_DressPanel, character)) SetActive(_DressPanel[static_cast<size_t>(character)], on);
}

void PlayerSelection::ShowDemo(int character, bool on) {
    if (InRange(demo, character)) SetActive(demo[static_cast<size_t>(character)], on);
}

void PlayerSelection::ShowName() {
    eng::Text* label = PlayerNameText.Get();
    if (!label || !InRange(_playerNames, _currentPlayer)) return;
    Localize(*label, _playerNames[static_cast<size_t>(_currentPlayer)]);
}

void PlayerSelection::ShowStart() {
    shownPrice_ = -1;
    if (auto* label = PriceButtonText.Get()) Localize(*label, "START");
    if (auto* coin = coinImage.Get()) coin->gameObject().SetActive(false);
}

void PlayerSelection::ShowPrice(int32_t price) {
    shownPrice_ = price;
    if (auto* label = PriceButtonText.Get()) ShowAmount(*label, price); // until it says "START" again
    if (auto* coin = coinImage.Get()) coin->gameObject().SetActive(true);
}
