// The desktop's font source: fontconfig finds the families by name, then the best face it has for
// the role's language.
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <optional>

#include "platform/sdl/FontSource.h"

namespace platform {
namespace {

/// Asks fontconfig for `family` (bold where the family has it). With `exact`, only a face of that
/// very family counts: fontconfig always answers with something, often DejaVu.
std::optional<FontCandidate> FindFont(FcConfig* config, const char* family, const char* lang, bool exact) {
    FcPattern* pat = FcPatternCreate();
    if (!pat) return std::nullopt;
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (lang) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddInteger(pat, FC_WEIGHT, FC_WEIGHT_BOLD);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, pat, &result);
    FcPatternDestroy(pat);
    if (!found) return std::nullopt;
    std::optional<FontCandidate> m;
    FcChar8* file = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
        FontCandidate candidate;
        candidate.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(found, FC_INDEX, 0, &candidate.index);
        FcChar8* fam = nullptr;
        bool familyOk = !exact;
        for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
            if (i == 0) candidate.family = reinterpret_cast<const char*>(fam);
            if (strcasecmp(reinterpret_cast<const char*>(fam), family) == 0) {
                candidate.family = family;
                familyOk = true;
            }
        }
        if (familyOk) m = std::move(candidate);
    }
    FcPatternDestroy(found);
    return m;
}

struct Want {
    std::vector<const char*> families; // tried by exact name, in order
    const char* lang;                  // then the best face fontconfig has for this language
};

Want WantFor(FontRole role) {
    switch (role) {
    case FontRole::Latin: return {{"Noto Sans", "DejaVu Sans"}, "en"};
    case FontRole::Arabic: return {{"Noto Sans Arabic"}, "ar"}; // fontconfig prefers DejaVu for Arabic
    case FontRole::Devanagari: return {{"Noto Sans Devanagari"}, "hi"};
    case FontRole::Cjk: return {{"WenQuanYi Micro Hei", "Noto Sans CJK SC"}, "zh-cn"};
    case FontRole::Fallback: return {{"DejaVu Sans"}, nullptr};
    }
    return {{}, nullptr};
}

class FontconfigSource final : public FontSource {
public:
    ~FontconfigSource() override { Close(); }
    FontSourceKind kind() const override { return FontSourceKind::Fontconfig; }

    bool Open(std::string* error) override {
        // A configuration of our own, dropped by Close(): nothing of fontconfig stays loaded.
        if (!config_) config_ = FcInitLoadConfigAndFonts();
        if (!config_ && error) *error = "fontconfig could not load its configuration";
        return config_ != nullptr;
    }

    std::vector<FontCandidate> Candidates(FontRole role) override {
        std::vector<FontCandidate> out;
        if (!config_) return out;
        const Want w = WantFor(role);
        for (const char* fam : w.families)
            if (auto m = FindFont(config_, fam, nullptr, true)) out.push_back(*m);
        if (w.lang)
            if (auto m = FindFont(config_, "sans-serif", w.lang, false)) out.push_back(*m);
        return out;
    }

    void Close() override {
        if (config_) FcConfigDestroy(config_);
        config_ = nullptr;
    }

private:
    FcConfig* config_ = nullptr;
};

} // namespace

std::unique_ptr<FontSource> MakeFontconfigSource() { return std::make_unique<FontconfigSource>(); }

} // namespace platform
