#include "game/profile/_DailyChallengeManager.h"

#include <algorithm>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/services/Clock.h"
#include "game/profile/DataManager.h"

namespace {
// The stored state lives under the profile's own keys; the manager reads them straight from the
// store when no DataManager is in the scene yet (its Awake may come later in the same load).
DataManager* Profile() { return DataManager::data.Get(); }

int32_t Margin(int letters) {
    if (letters >= 1 && letters <= 5) return 120;
    if (letters == 6) return 60;
    if (letters == 7) return 30;
    if (letters == 8) return 0;
    return -1;
}

void Show(const eng::Ref<eng::GameObject>& g, bool on) {
    if (eng::GameObject* o = g.Get()) o->SetActive(on);
}
} // namespace

void _DailyChallengeManager::Awake() {
    Instance = this;
    Supply(*this);
    RunEvents::Listen(*this, *this);
}

void _DailyChallengeManager::OnRunEvent(const RunEvent& event) {
    if (event.kind == RunEvent::Kind::PickedUp && event.pickUp == PickUpKind::Letter) UpdateIndexValue(event.count);
}

void _DailyChallengeManager::Start() {
    DataManager* data = Profile();
    if (!data) {
        eng::Log::Warning("daily word: no profile in the scene; no word today");
        return;
    }
    isChallengeComplete = data->isChallengeComplete();
    currentChallenge = data->GetTodaysChallengedIndex();
    ShowPanel();
    lastDay = data->LastDayPlay();
    today_ = eng::Clock::Today();
    currentDay = today_.DayOfYear();
    if (_AllWords.empty()) {
        eng::Log::Warning("daily word: the word list is empty; no word today");
        return;
    }
    if (lastDay < 0 || lastDay > 366)
        eng::Log::Warningf("daily word: the stored day {} is not a day of the year; a new word starts", lastDay);
    const bool completeBefore = isChallengeComplete;
    Init_Challenge();
    // The first start of a new day chose the panel from yesterday's finished word: that would count
    // down to a word that is already here, and hide the one whose letters the track now offers.
    if (completeBefore != isChallengeComplete) ShowPanel();
    TakeUpTodaysWord();
}

void _DailyChallengeManager::Update() {
    if (!newWordAtMidnight || !ready_) return;
    const eng::CalendarDate today = eng::Clock::Today();
    if (today == today_) return;
    // Midnight with the menu open: the countdown has reached the new word, which comes here and
    // now rather than at the next scene load.
    DataManager* data = Profile();
    if (!data) return;
    today_ = today;
    currentDay = today.DayOfYear();
    lastDay = data->LastDayPlay();
    ready_ = false;
    Init_Challenge();
    ShowPanel();
    TakeUpTodaysWord();
}

void _DailyChallengeManager::TakeUpTodaysWord() {
    DataManager* data = Profile();
    const int32_t count = static_cast<int32_t>(_AllWords.size());
    if (currentChallenge < 0 || currentChallenge >= count) {
        // Only a shorter list than the one the word was chosen from (or an edited profile) gets here.
        const int32_t wrapped = ((currentChallenge % count) + count) % count;
        eng::Log::Warningf("daily word: the stored word {} is not in the list of {}; word {} is today's", currentChallenge,
                           count, wrapped);
        currentChallenge = wrapped;
        data->GetTodaysChallengedIndex(currentChallenge);
    }
    Initialize_Challenge_Data();
    AdjustImageSize(static_cast<int>(word.Alphabets.size()));
    ready_ = true;
}

void _DailyChallengeManager::ShowPanel() {
    Show(timerPanel, isChallengeComplete);
    Show(dailyChallengePanel, !isChallengeComplete);
}

void _DailyChallengeManager::Init_Challenge() {
    DataManager& data = *Profile();
    const std::string stored = data.LastDatePlay();
    const std::optional<eng::CalendarDate> lastDate = eng::CalendarDate::Parse(stored);
    const bool newDay = lastDate ? !(*lastDate == today_) : currentDay != lastDay;
    if (!newDay) {
        if (!lastDate) data.LastDatePlay(today_.ToString()); // dated from now on
        return;
    }
    lastDay = currentDay;
    isChallengeComplete = false;
    const int32_t count = static_cast<int32_t>(_AllWords.size());
    currentChallenge = (((currentChallenge + 1) % count) + count) % count;
    data.IsAlphabetPick(_AllWords[static_cast<size_t>(currentChallenge)].IsAlphabetPicked);
    data.GetTodaysChallengedIndex(currentChallenge);
    data.isChallengeComplete(false);
    data.LastDayPlay(lastDay);
    data.LastDatePlay(today_.ToString());
}

void _DailyChallengeManager::Initialize_Challenge_Data() {
    DataManager& data = *Profile();
    currentIndex = data.currentAlphabetIndex();
    word = _AllWords[static_cast<size_t>(currentChallenge)];
    const size_t n = word.Alphabets.size();
    if (currentIndex < 0 || static_cast<size_t>(currentIndex) >= std::max<size_t>(n, 1)) {
        eng::Log::Warningf("daily word: the stored first letter {} is not in \"{}\"; starting at its first letter",
                           currentIndex, word.Text());
        currentIndex = 0;
    }
    const std::vector<bool> stored = data.IsAlphabetPick();
    IsAlphabetPicked = stored.empty() ? word.IsAlphabetPicked : stored;
    if (IsAlphabetPicked.size() != n) {
        // Every letter needs a flag: a shorter list would leave a letter that can never count.
        eng::Log::Warningf("daily word: {} picked flags are stored for the {} letters of \"{}\"; the missing ones read "
                           "as not picked",
                           IsAlphabetPicked.size(), n, word.Text());
        IsAlphabetPicked.resize(n, false);
    }
    UpdateWord();
}

void _DailyChallengeManager::UpdateWord() {
    const size_t n = word.Alphabets.size();
    for (size_t i = 0; i < n && i < DailyChallengeText_Image.size(); ++i) {
        eng::Image* slot = DailyChallengeText_Image[i].Get();
        if (!slot) continue;
        const auto& pictures = i < IsAlphabetPicked.size() && IsAlphabetPicked[i] ? word.GreenAlphabet : word.GreyAlphabet;
        slot->gameObject().SetActive(true);
        if (i >= pictures.size()) continue;
        const LetterPicture& p = pictures[i];
        slot->sprite = p.sprite;
        slot->color = p.tile;
        for (eng::Transform* child : slot->transform().children())
            if (auto* t = child->gameObject().GetComponent<eng::Text>()) {
                t->text = p.letter;
                t->color = p.ink;
            }
    }
    if (eng::HorizontalLayoutGroup* row = layoutgroup.Get()) row->Layout();
}

void _DailyChallengeManager::AdjustImageSize(int letters) {
    const int32_t margin = Margin(letters);
    eng::HorizontalLayoutGroup* row = layoutgroup.Get();
    if (margin < 0 || !row) return;
    row->paddingLeft = row->paddingRight = static_cast<float>(margin);
    row->Layout();
}

eng::GameObject* _DailyChallengeManager::GetAlphabet() {
    if (!ready_ || isChallengeComplete) return nullptr;
    const int32_t n = static_cast<int32_t>(word.Alphabets.size());
    if (n == 0) return nullptr;
    const int32_t at = currentIndex;
    currentIndex = (currentIndex + 1) % n;
    if (at < 0 || at >= n || IsAlphabetPicked[static_cast<size_t>(at)]) return nullptr;
    const eng::Prefab* tmpl =
        static_cast<size_t>(at) < word.CollectableAlphabets.size() ? word.CollectableAlphabets[static_cast<size_t>(at)] : nullptr;
    if (!tmpl) {
        eng::Log::Warningf("daily word: letter {} of \"{}\" has no pick-up", at, word.Text());
        return nullptr;
    }
    eng::GameObject* copy = nullptr;
    for (size_t i = 0; i < spare_.size() && !copy; ++i) {
        if (spare_[i].from != tmpl) continue;
        copy = spare_[i].letter.Get();
        spare_[i] = spare_.back();
        spare_.pop_back();
        if (!copy) --i; // destroyed while kept (a scene's end): look on
    }
    if (copy) copy->SetActive(true);
    else copy = &eng::Instantiate(*tmpl);
    std::erase_if(out_, [](const Spare& s) { return !s.letter; });
    out_.push_back({tmpl, copy});
    copy->name = fmt::format("{}", at);
    return copy;
}

void _DailyChallengeManager::HandBackLetter(eng::GameObject& letter) {
    if (_DailyChallengeManager* m = Instance.Get()) m->TakeBack(letter);
    else eng::Destroy(&letter);
}

void _DailyChallengeManager::TakeBack(eng::GameObject& letter) {
    for (size_t i = 0; i < out_.size(); ++i) {
        if (out_[i].letter.Get() != &letter) continue;
        letter.SetActive(false);
        spare_.push_back(out_[i]);
        out_[i] = out_.back();
        out_.pop_back();
        return;
    }
    eng::Destroy(&letter);
}

void _DailyChallengeManager::UpdateIndexValue(int index) {
    if (!ready_ || index < 0 || static_cast<size_t>(index) >= IsAlphabetPicked.size()) {
        eng::Log::Warningf("daily word: letter {} is not in today's word; not recorded", index);
        return;
    }
    if (onLetterPicked) onLetterPicked();
    IsAlphabetPicked[static_cast<size_t>(index)] = true;
    if (DataManager* data = Profile()) data->IsAlphabetPick(IsAlphabetPicked);
    isDailyChallengeComplete();
    ShowPanel();
    UpdateWord();
}

void _DailyChallengeManager::isDailyChallengeComplete() {
    DataManager* data = Profile();
    if (!data) return;
    // A second copy of a letter can still be on the track when the word completes; picking it
    // walks the flags again, and only the pick that completes the word is paid.
    const bool wasComplete = isChallengeComplete;
    for (const bool picked : IsAlphabetPicked) {
        if (!picked) {
            isChallengeComplete = false;
            data->isChallengeComplete(false);
            return;
        }
        isChallengeComplete = true;
        data->isChallengeComplete(true);
    }
    if (isChallengeComplete && !wasComplete) {
        data->AddCoins(kReward);
        eng::Log::Infof("daily word \"{}\" complete: {} coins", word.Text(), kReward);
    }
}
