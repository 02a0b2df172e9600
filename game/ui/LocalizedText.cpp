#include "game/ui/LocalizedText.h"

#include "engine/base/Log.h"
#include "engine/services/Localization.h"

void LocalizedText::Set(std::string newPhrase, std::vector<std::string> newArgs) {
    phrase = std::move(newPhrase);
    args = std::move(newArgs);
    Refresh();
}

void LocalizedText::SetArgs(std::vector<std::string> newArgs) {
    args = std::move(newArgs);
    Refresh();
}

void LocalizedText::Refresh() {
    shown_ = eng::Localization::Revision();
    if (phrase.empty()) return;
    auto* text = GetComponent<eng::Text>();
    if (!text) return;
    text->text = eng::Localization::Format(phrase, args);
    if (oneLine)
        for (char& c : text->text)
            if (c == '\n') c = ' ';
}

void LocalizedText::Update() {
    if (shown_ != eng::Localization::Revision()) Refresh();
}

LocalizedText& Localize(eng::Text& text, std::string phrase, std::vector<std::string> args) {
    EnsurePhraseTable();
    auto* l = text.GetComponent<LocalizedText>();
    if (!l) l = &text.gameObject().AddComponent<LocalizedText>();
    l->Set(std::move(phrase), std::move(args));
    return *l;
}

void EnsurePhraseTable() {
    static bool refused = false; // a broken file is reported once, not by every label
    if (refused || eng::Localization::Loaded()) return;
    std::string error;
    if (eng::Localization::Load(std::string(MR_CONTENT_DIR) + "/data/phrases.json", error)) return;
    refused = true;
    eng::Log::Errorf("Localization: {}; texts show in English", error);
}
