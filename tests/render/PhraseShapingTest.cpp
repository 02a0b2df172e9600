// Every phrase of the shipped table in every language, as the text renderer shapes it: a real
// glyph for every character, Arabic right to left and joined, Devanagari conjuncts formed, the
// longest translations shrunk or wrapped until they fit the boxes the screens give them, and our
// own FriBidi + HarfBuzz shaper giving the very glyphs raqm gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Localization.h"
#include "platform/sdl/TextRenderer.h"
#include "tests/EngineFixture.h"
#include "tests/game/ShippedPhrases.h"

namespace {

/// Phrases the screens show wrapped in a text box rather than on one line.
bool IsParagraph(const std::string& phrase) {
    return phrase.size() > 60 || phrase == "Loading the privacy text…";
}

using eng::Localization;
using platform::ShapedLine;
using platform::TextRenderer;

TextRenderer& Renderer() {
    static TextRenderer text;
    static std::string error;
    static const bool ok = text.Init(&error);
    EXPECT_TRUE(ok) << error;
    return text;
}

class PhraseShaping : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Localization::Reset();
        std::string error;
        ASSERT_TRUE(Localization::Load(ShippedPhrasesPath(), error)) << error;
    }
    void TearDown() override {
        Localization::Reset();
        EngineTest::TearDown();
    }
    /// Every phrase name of the table (the table has no list of them: read through one language).
    static std::vector<std::string> Phrases() {
        std::vector<std::string> out = ShippedPhraseNames();
        EXPECT_GT(out.size(), 70u);
        return out;
    }
};

char32_t CodePointAt(const std::string& s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return cp;
}

bool IsArabicLetter(char32_t c) { return c >= 0x0621 && c <= 0x064A; }

TEST_F(PhraseShaping, EveryCharacterOfEveryTranslationHasARealGlyph) {
    for (const std::string& phrase : Phrases()) {
        for (const std::string& language : Localization::Languages()) {
            const std::string text = Localization::Get(phrase, language);
            const ShapedLine line = Renderer().Shape(text, 40.0f);
            ASSERT_FALSE(line.glyphs.empty()) << phrase << " in " << language;
            for (const auto& g : line.glyphs) {
                EXPECT_NE(g.glyph, 0u) << phrase << " in " << language << ": no glyph for U+" << std::hex
                                       << static_cast<uint32_t>(CodePointAt(line.text, g.cluster)) << " from "
                                       << Renderer().faces()[static_cast<size_t>(g.face)].family;
            }
        }
    }
}

TEST_F(PhraseShaping, ArabicRunsRightToLeftAndItsLettersJoin) {
    for (const std::string& phrase : Phrases()) {
        const std::string text = Localization::Get(phrase, "Arabic");
        const ShapedLine line = Renderer().Shape(text, 40.0f);
        // Visual order is left to right: an Arabic text starts at the right, so its first letter's
        // glyph comes after (to the right of) its last letter's.
        size_t firstLetter = SIZE_MAX, lastLetter = 0;
        for (size_t i = 0; i < line.text.size(); ++i) {
            if ((static_cast<unsigned char>(line.text[i]) & 0xC0) == 0x80 || !IsArabicLetter(CodePointAt(line.text, i))) continue;
            firstLetter = std::min(firstLetter, i);
            lastLetter = i;
        }
        ASSERT_NE(firstLetter, SIZE_MAX) << phrase;
        // A ligature (lam-alef) holds both letters in the glyph of the first one's cluster.
        auto visualIndex = [&](size_t byte) {
            size_t best = SIZE_MAX;
            for (size_t k = 0; k < line.glyphs.size(); ++k)
                if (line.glyphs[k].cluster <= byte && (best == SIZE_MAX || line.glyphs[k].cluster > line.glyphs[best].cluster))
                    best = k;
            return best;
        };
        if (visualIndex(firstLetter) != visualIndex(lastLetter)) {
            EXPECT_GT(visualIndex(firstLetter), visualIndex(lastLetter)) << phrase << ": " << text;
        }

        // Joined: letters in the middle of words take other shapes than when they stand alone.
        int contextual = 0, letters = 0;
        for (const auto& g : line.glyphs) {
            const char32_t cp = CodePointAt(line.text, g.cluster);
            if (!IsArabicLetter(cp)) continue;
            ++letters;
            std::string alone;
            alone += line.text.substr(g.cluster, 2);
            const ShapedLine isolated = Renderer().Shape(alone, 40.0f);
            contextual += isolated.glyphs.size() == 1 && isolated.glyphs[0].glyph != g.glyph;
        }
        if (letters >= 2) {
            EXPECT_GT(contextual, 0) << phrase << ": " << text << " is not joined";
        }
    }
    // A word whose every letter joins: none of them keeps its isolated shape.
    const ShapedLine word = Renderer().Shape("عربية", 40.0f);
    ASSERT_EQ(word.glyphs.size(), 5u);
    for (const auto& g : word.glyphs) {
        const ShapedLine alone = Renderer().Shape(word.text.substr(g.cluster, 2), 40.0f);
        EXPECT_NE(alone.glyphs[0].glyph, g.glyph) << "letter at byte " << g.cluster;
    }
}

TEST_F(PhraseShaping, DevanagariConjunctsForm) {
    const ShapedLine ksha = Renderer().Shape("क्ष", 40.0f);
    EXPECT_LT(ksha.glyphs.size(), 3u) << "क्ष is one conjunct, not ka, virama, ssa";
    // Every Hindi text with a virama joins its consonants: fewer glyphs than characters.
    for (const std::string& phrase : Phrases()) {
        const std::string text = Localization::Get(phrase, "Hindi");
        if (text.find("्") == std::string::npos) continue;
        const ShapedLine line = Renderer().Shape(text, 40.0f);
        size_t codePoints = 0;
        for (char c : line.text) codePoints += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_LT(line.glyphs.size(), codePoints) << phrase << ": " << text;
    }
}

TEST_F(PhraseShaping, TheLongestTranslationShrinksIntoTheBoxMadeForTheEnglish) {
    // A screen sizes a caption's box for its English text (a button at least 300 canvas units wide,
    // 36 units per em) and draws at 540 x 960 (0.75 pixels a unit). Every translation must fit that
    // box at no less than 16 units: one that would need more room is too long for its place.
    constexpr float kPpu = 540.0f / 720.0f;
    int shrunk = 0;
    for (const std::string& phrase : Phrases()) {
        if (IsParagraph(phrase)) continue; // shown wrapped in a text box, not on one line
        const eng::Rect box{0, 0, std::max(300.0f, Renderer().MeasureWidth(phrase, 36.0f) + 20.0f), 64};
        std::string longest;
        float widest = 0;
        for (const std::string& language : Localization::Languages()) {
            const std::string text = Localization::Get(phrase, language);
            const float w = Renderer().MeasureWidth(text, 36.0f);
            if (w > widest) {
                widest = w;
                longest = text;
            }
        }
        const float size = Renderer().FitSize(longest, 36.0f, 16.0f, box, false, kPpu);
        EXPECT_LE(size, 36.0f);
        EXPECT_GT(size, 16.0f) << longest << " needs more room than " << phrase;
        // Measured at the raster size the screen uses, in canvas units.
        EXPECT_LE(Renderer().MeasureWidth(longest, size * kPpu) / kPpu, box.w + 1.0f) << longest << " at " << size;
        if (widest <= box.w) {
            EXPECT_EQ(size, 36.0f) << longest << " fits and keeps its size";
        }
        shrunk += size < 36.0f;
    }
    EXPECT_GT(shrunk, 0) << "some translation is longer than its English: the test must reach the shrinking";
}

/// A renderer like Renderer() (the same faces) whose shaper is `kind`; null when this build lacks it.
TextRenderer* RendererWith(platform::ShaperKind kind) {
    static std::unique_ptr<TextRenderer> renderers[2];
    auto& r = renderers[static_cast<int>(kind)];
    if (!r && platform::MakeTextShaper(kind)) {
        platform::TextConfig config = Renderer().config();
        config.shaper = kind;
        r = std::make_unique<TextRenderer>(config);
        std::string error;
        EXPECT_TRUE(r->Init(&error)) << error;
    }
    return r.get();
}

/// Where two shapings of `text` differ, or "" when they give the same glyphs, faces, clusters and
/// (to a hundredth of a pixel) the same positions.
std::string Difference(const ShapedLine& a, const ShapedLine& b) {
    if (a.glyphs.size() != b.glyphs.size())
        return "glyph counts " + std::to_string(a.glyphs.size()) + " and " + std::to_string(b.glyphs.size());
    constexpr float kTolerance = 0.01f;
    for (size_t i = 0; i < a.glyphs.size(); ++i) {
        const auto &g = a.glyphs[i], &h = b.glyphs[i];
        if (g.glyph != h.glyph || g.face != h.face || g.cluster != h.cluster || std::abs(g.x - h.x) > kTolerance ||
            std::abs(g.y - h.y) > kTolerance || std::abs(g.advance - h.advance) > kTolerance)
            return "glyph " + std::to_string(i) + ": id " + std::to_string(g.glyph) + "/" + std::to_string(h.glyph) +
                   ", face " + std::to_string(g.face) + "/" + std::to_string(h.face) + ", cluster " +
                   std::to_string(g.cluster) + "/" + std::to_string(h.cluster) + ", x " + std::to_string(g.x) + "/" +
                   std::to_string(h.x) + ", advance " + std::to_string(g.advance) + "/" + std::to_string(h.advance);
    }
    return std::abs(a.width - b.width) > kTolerance ? "widths differ" : "";
}

TEST_F(PhraseShaping, OurHarfBuzzShaperGivesTheGlyphsRaqmGives) {
    TextRenderer* raqm = RendererWith(platform::ShaperKind::Raqm);
    TextRenderer* ours = RendererWith(platform::ShaperKind::HarfBuzz);
    ASSERT_NE(ours, nullptr);
    if (!raqm) GTEST_SKIP() << "this build has no raqm to compare with";
    std::vector<std::string> texts;
    for (const std::string& phrase : Phrases())
        for (const std::string& language : Localization::Languages()) texts.push_back(Localization::Get(phrase, language));
    // Lines that mix directions and scripts, where run splitting and reordering show.
    texts.insert(texts.end(), {
        "مرحبا Anna، لديك 250 عملة و 3 جواهر!",       // Latin name and digits inside Arabic
        "النتيجة: 1,250 (أفضل: 980)",                  // brackets mirror, numbers stay left to right
        "Score: 120 — مستوى ٣ «ممتاز»",               // Arabic inside a Latin line, Arabic-Indic digit
        "क्षत्रिय श्रृंखला द्वार हृदय 2x बूस्टर",         // Devanagari conjuncts, reph, Latin digits
        "ゲームオーバー！スコア 1200 点 (Best: 980)",      // kana, Han, Latin, full-width and ASCII brackets
        "「ユニコーン」で走ろう — Meadow Run",            // CJK brackets, Latin after Japanese
        "  ,.!  مرحبا  ",                              // leading neutrals, trailing spaces
        "(abc) [مرحبا] {中文}",                         // brackets around three scripts
        "abc \u202Bمرحبا 12   ",                       // an embedding left open: its last spaces
                                                       // return to the paragraph's level
    });
    int compared = 0;
    for (float px : {40.0f, 17.0f}) { // two sizes: the HarfBuzz fonts must follow the faces' size
        for (const std::string& text : texts) {
            const ShapedLine a = raqm->Shape(text, px), b = ours->Shape(text, px);
            ASSERT_EQ(a.text, b.text);
            const std::string diff = Difference(a, b);
            EXPECT_EQ(diff, "") << text << " at " << px << " px";
            compared += diff.empty();
        }
    }
    EXPECT_GT(compared, 1300);
}

} // namespace

namespace {

TEST(TextFit, ShrinksOnlyWhatDoesNotFitAndRemembersEachBoxApart) {
    constexpr float kPpu = 0.75f;
    const std::string text = "Schmetterlingsflügel";
    const float natural = Renderer().MeasureWidth(text, 36.0f * kPpu) / kPpu;
    const eng::Rect wide{0, 0, natural + 40, 60}, narrow{0, 0, natural / 2, 60}, tiny{0, 0, 10, 60};
    EXPECT_EQ(Renderer().FitSize(text, 36, 16, wide, false, kPpu), 36.0f);
    const float half = Renderer().FitSize(text, 36, 16, narrow, false, kPpu);
    EXPECT_LT(half, 19.0f);
    EXPECT_GT(half, 16.0f);
    EXPECT_EQ(Renderer().FitSize(text, 36, 16, wide, false, kPpu), 36.0f) << "the wide box keeps its own answer";
    EXPECT_EQ(Renderer().FitSize(text, 36, 16, narrow, false, kPpu), half);
    EXPECT_EQ(Renderer().FitSize(text, 36, 16, tiny, false, kPpu), 16.0f) << "never below the minimum";

    // Wrapped, the height decides: four lines' worth of words in a box two lines high shrink.
    const std::string words = "one two three four five six seven eight nine ten eleven twelve";
    const eng::Rect box{0, 0, 300, 110};
    const float wrapped = Renderer().FitSize(words, 36, 10, box, true, kPpu);
    EXPECT_LT(wrapped, 36.0f);
    EXPECT_LT(Renderer().FitSize(words, 36, 10, {0, 0, 300, 60}, true, kPpu), wrapped);
    EXPECT_EQ(Renderer().FitSize(words, 36, 10, {0, 0, 300, 1000}, true, kPpu), 36.0f) << "a tall box wraps, no shrink";
}

} // namespace
