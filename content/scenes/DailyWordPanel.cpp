#include "content/scenes/DailyWordPanel.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "content/models/LetterModels.h"
#include "content/scenes/Palette.h"
#include "engine/ui/UiBuild.h"
#include "engine/base/DataFile.h"
#include "engine/base/Log.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/ui/LocalizedText.h"
#include "game/profile/_DailyChallengeManager.h"
#include "game/profile/_Timer.h"
#include "game/profile/daily_challenge_check.h"

using eng::GameObject;
using eng::Vec2;
using eng::Vec4;

namespace {
// Used when the list file is missing or broken: the game never goes without a word.
const std::vector<std::string> kBuiltInWords = {"MEADOW", "DAISY", "HONEY", "CLOVER", "TULIP"};
constexpr size_t kMinLetters = 3, kMaxLetters = kDailyWordSlots;

constexpr Vec4 kGreyTile{0.62f, 0.63f, 0.68f, 1.0f}, kGreyInk{0.93f, 0.93f, 0.95f, 1.0f};
constexpr Vec4 kGreenTile{0.26f, 0.74f, 0.33f, 1.0f}, kGreenInk{1.0f, 1.0f, 1.0f, 1.0f};
using palette::kGold;
using palette::kWhite;
// The row hangs this far below its panel's centre: far enough that the run's drop (to 610) leaves
// the tiles under the HUD's counters and clear of its pause button, near enough that the parked
// panel (at 800) keeps the whole row above the screen's top edge.
constexpr float kSlotSize = 52.0f;
constexpr float kRowDrop = -120.0f;

bool ValidWord(const std::string& w) {
    if (w.size() < kMinLetters || w.size() > kMaxLetters) return false;
    for (const char c : w)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

std::string WordListPath() { return std::string(MR_CONTENT_DIR) + "/data/words.json"; }

std::vector<std::string> ParseWordList(std::string_view text, const std::string& source) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("words") || !doc["words"].is_array()) {
        eng::Log::Errorf("{}: not a word list (an object with an array \"words\"); using the built-in words", source);
        return kBuiltInWords;
    }
    std::vector<std::string> out;
    for (const auto& entry : doc["words"]) {
        const std::string word = entry.is_string() ? Upper(entry.get<std::string>()) : std::string();
        if (!ValidWord(word)) {
            eng::Log::Warningf("{}: {} is not a word of {} to {} letters A to Z; skipped", source, entry.dump(), kMinLetters,
                               kMaxLetters);
            continue;
        }
        out.push_back(word);
    }
    if (out.empty()) {
        eng::Log::Errorf("{}: the list holds no usable word; using the built-in words", source);
        return kBuiltInWords;
    }
    return out;
}

std::vector<std::string> LoadWordList() {
    const std::string path = WordListPath();
    const auto text = eng::ReadDataFile(path);
    if (!text) {
        eng::Log::Errorf("{}: cannot be read; using the built-in words", path);
        return kBuiltInWords;
    }
    return ParseWordList(*text, path);
}

Words MakeWord(std::string_view letters) {
    Words w;
    for (const char c : letters) {
        w.Alphabets.push_back(c);
        w.CollectableAlphabets.push_back(&LetterPickUpTemplate(c));
        w.IsAlphabetPicked.push_back(false);
        w.GreyAlphabet.push_back({std::string(1, c), "round", kGreyTile, kGreyInk});
        w.GreenAlphabet.push_back({std::string(1, c), "round", kGreenTile, kGreenInk});
    }
    return w;
}

namespace {
// Where the pieces go: the run's full-screen panel or the goals screen's card.
struct Look {
    bool card;
    float titleY, titleFont, collectY, rewardY, captionFont; // anchors' y in the panel, sizes
    float rowY;                                               // the row's offset from its panel's centre
    eng::Vec2 timerAt;                                        // the countdown panel's anchor
};
constexpr Look kScreenLook{false, 0.74f, 60, 0.62f, 0.57f, 38, kRowDrop, {0.5f, 0.5f}};
constexpr Look kCardLook{true, 0.86f, 44, 0.69f, 0.54f, 30, -70.0f, {0.5f, 0.42f}};

eng::Text& Caption(eng::Transform& parent, const char* name, const char* phrase, Vec2 anchor, float font, Vec4 color,
                   float width) {
    eng::Text& t = ui::Label(parent, name, "", anchor, {0, 0}, font, color);
    t.gameObject().GetComponent<eng::RectTransform>()->sizeDelta = {width, font * 1.4f};
    t.minFontSize = 12.0f;
    Localize(t, phrase);
    return t;
}

DailyWordPanel Build(eng::Transform& parent, const std::vector<std::string>& words, bool withBack, const Look& look) {
    DailyWordPanel out;
    GameObject& main = ui::Panel(parent, "DailyWordPanel", look.card ? Vec4{0.0f, 0.0f, 0.0f, 0.30f}
                                                                     : Vec4{0.08f, 0.16f, 0.12f, 0.88f});
    if (look.card) main.GetComponent<eng::Image>()->sprite = "round";
    eng::Transform& m = main.transform();
    out.root = &main;
    const float width = look.card ? 600.0f : 680.0f;

    out.title = &Caption(m, "DailyWordTitle", DailyWordTexts::kTitle, {0.5f, look.titleY}, look.titleFont, kGold, width);

    // The word panel: the letter row, laid out with margins that suit the word's length. On the card
    // it holds the captions too, so the countdown takes the place of all that speaks of the word.
    GameObject& wordPanel = look.card ? ui::Widget(m, "DailyWordRowPanel", {0.5f, 0.5f}, {0, -20}, {640, 260})
                                      : ui::Widget(m, "DailyWordRowPanel", {0.5f, 0.5f}, {0, 0}, {720, 140});
    eng::Transform& captions = look.card ? wordPanel.transform() : m;
    out.collect = &Caption(captions, "DailyWordCollect", DailyWordTexts::kCollectWord, {0.5f, look.collectY},
                           look.captionFont, kWhite, width);
    out.reward = &Caption(captions, "DailyWordReward", DailyWordTexts::kReward, {0.5f, look.rewardY}, look.captionFont,
                          kGold, width);
    eng::Image& strip = ui::Shape(wordPanel.transform(), "DailyWordRow", {0.5f, 0.5f}, {0, look.rowY},
                                  {500, kSlotSize + 18}, "round", {0.0f, 0.0f, 0.0f, 0.35f});
    GameObject& row = strip.gameObject();
    auto& layout = row.AddComponent<eng::HorizontalLayoutGroup>();
    layout.spacing = 10.0f;
    layout.maxSpacing = 24.0f;
    std::vector<eng::Ref<eng::Image>> slots;
    for (int i = 0; i < kDailyWordSlots; ++i) {
        eng::Image& slot = ui::Shape(row.transform(), "DailyWordSlot" + std::to_string(i), {0.5f, 0.5f}, {0, 0},
                                     Vec2(kSlotSize), "round", kGreyTile);
        ui::Label(slot.transform(), kDailyWordLetterName, "", {0.5f, 0.5f}, {0, 0}, 36, kGreyInk);
        slot.gameObject().SetActive(false); // shown for the letters of the day's word
        slots.emplace_back(&slot);
    }

    // The countdown panel: shown instead of the word once it is complete.
    GameObject& timerPanel = ui::Widget(m, "DailyWordTimerPanel", look.timerAt, {0, look.card ? 0.0f : kRowDrop}, {640, 200});
    eng::Transform& tp = timerPanel.transform();
    Caption(tp, "DailyWordComplete", DailyWordTexts::kComplete, {0.5f, 0.86f}, 36, {0.55f, 0.95f, 0.55f, 1}, width);
    Caption(tp, "DailyWordNextWord", DailyWordTexts::kNextWord, {0.5f, 0.56f}, 30, kWhite, width);
    eng::Text& timerText = ui::Label(tp, "DailyWordTimer", "", {0.5f, 0.22f}, {0, 0}, 56, kGold);
    auto& timer = timerPanel.AddComponent<_Timer>();
    timer.timerText = &timerText;
    timerPanel.SetActive(false);

    GameObject* back = nullptr;
    if (withBack) {
        eng::Button& button = ui::ButtonWidget(m, "DailyWordBack", "", {0.5f, 0.2f}, {0, 0}, {300, 90}, {0.9f, 0.55f, 0.2f, 1});
        Localize(*button.gameObject().GetComponentInChildren<eng::Text>(true), DailyWordTexts::kBack);
        back = &button.gameObject();
        button.AddListener([p = eng::Ref<GameObject>(&main)] {
            if (GameObject* g = p.Get()) g->SetActive(false);
        });
    }

    // The manager (and in the run the drop-in) runs whether the panel is shown or not: beside it,
    // and for the card, whose screen opens later, at the scene's top so it starts with the scene.
    GameObject& holder = look.card ? GameObject::Create("DailyChallengeManager")
                                   : GameObject::Create("DailyChallenge", &parent);
    auto& manager = holder.AddComponent<_DailyChallengeManager>();
    for (const std::string& w : words) manager._AllWords.push_back(MakeWord(w));
    manager.DailyChallengeText_Image = slots;
    manager.timerPanel = &timerPanel;
    manager.dailyChallengePanel = &wordPanel;
    manager.layoutgroup = &layout;
    out.manager = &manager;
    out.timer = &timer;
    // The menu's card follows the day; the run's row keeps the word its letters belong to.
    manager.newWordAtMidnight = look.card;
    if (look.card) return out;

    auto& check = holder.AddComponent<daily_challenge_check>();
    check.main = &main;
    check.mainImage = main.GetComponent<eng::Image>();
    check.dailyChallenge = &out.title->gameObject();
    check.back = back;
    check.timerPanel = &timerPanel;
    check.collectWord = &out.collect->gameObject();
    check.rewardText = &out.reward->gameObject();
    check.wordPanel = &wordPanel;
    check.time = 0.6f;
    check.delay = 0.0f;
    out.check = &check;
    main.SetActive(false);
    return out;
}
} // namespace

DailyWordPanel BuildDailyWordPanel(eng::Transform& canvas, const std::vector<std::string>& words, bool withBack) {
    return Build(canvas, words, withBack, kScreenLook);
}

DailyWordPanel BuildDailyWordCard(eng::Transform& card, const std::vector<std::string>& words) {
    return Build(card, words, false, kCardLook);
}
