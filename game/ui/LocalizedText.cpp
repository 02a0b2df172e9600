#include "game/ui/LocalizedText.h"

#include "engine/base/Log.h"
#include "engine/services/Localization.h"
#include "game/ui/Languages.h"

void LocalizedText::Set(std::string newPhrase, std::vector<std::string> newArgs) {
    phrase = std::move(newPhrase);
    args = std::move(newArgs);
    amount.reset();
    Refresh();
}

void LocalizedText::SetAmount(int64_t value) {
    phrase.clear();
    args.clear();
    amount = value;
    Refresh();
}

void LocalizedText::SetArgs(std::vector<std::string> newArgs) {
    args = std::move(newArgs);
    Refresh();
}

namespace {
// The followers switched on now. Refs, so a follower freed without its switch-off (a test's
// engine reset) reads as gone instead of dangling.
std::vector<eng::Ref<LanguageFollower>>& Followers() {
    static std::vector<eng::Ref<LanguageFollower>> list;
    return list;
}
} // namespace

void LanguageFollower::OnEnable() {
    EnsurePhraseTable();
    eng::Localization::SetChangeHook(&LanguageFollower::RefreshAll);
    Followers().emplace_back(this);
    Refresh();
}

void LanguageFollower::OnDisable() {
    std::erase_if(Followers(), [this](const eng::Ref<LanguageFollower>& r) { return !r || r.Get() == this; });
}

void LanguageFollower::RefreshAll() {
    auto& list = Followers();
    std::erase_if(list, [](const eng::Ref<LanguageFollower>& r) { return !r; });
    // By index: a refresh writes text only, but stays safe if it ever switches a follower.
    for (size_t i = 0; i < list.size(); ++i)
        if (LanguageFollower* f = list[i].Get()) f->Refresh();
}

void LocalizedText::Refresh() {
    if (phrase.empty() && !amount) return;
    auto* text = GetComponent<eng::Text>();
    if (!text) return;
    if (amount) {
        text->text = eng::Localization::FormatNumber(*amount);
        return;
    }
    text->text = eng::Localization::Format(phrase, args);
    if (oneLine)
        for (char& c : text->text)
            if (c == '\n') c = ' ';
}

LocalizedText& Localize(eng::Text& text, std::string phrase, std::vector<std::string> args) {
    EnsurePhraseTable();
    auto* l = text.GetComponent<LocalizedText>();
    if (!l) l = &text.gameObject().AddComponent<LocalizedText>();
    l->Set(std::move(phrase), std::move(args));
    return *l;
}

LocalizedText& ShowAmount(eng::Text& text, int64_t value) {
    auto* l = text.GetComponent<LocalizedText>();
    if (!l) l = &text.gameObject().AddComponent<LocalizedText>();
    l->SetAmount(value);
    return *l;
}

std::string ShippedPhrasesPath() { return std::string(MR_CONTENT_DIR) + "/data/phrases.json"; }

void EnsurePhraseTable() {
    // The languages' numbers are the program's own: written their way even without a table.
    [[maybe_unused]] static const bool numbers = (UseNumberWritings(kLanguages), true);
    static bool refused = false; // a broken file is reported once, not by every label
    if (refused || eng::Localization::Loaded()) return;
    std::string error;
    if (eng::Localization::Load(ShippedPhrasesPath(), error)) return;
    refused = true;
    eng::Log::Errorf("Localization: {}; texts show in English", error);
}
