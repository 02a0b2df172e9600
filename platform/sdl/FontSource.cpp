/*
 * Maps font roles and source kinds to their text names and creates the source of a requested kind.
 * Build macros decide whether fontconfig's maker is available, which kind is the default and which
 * folder is the default.
 */
#include "platform/sdl/FontSource.h"

namespace platform {

// Each source's file defines its maker; the build compiles only the ones it has libraries for.
#if MR_HAVE_FONTCONFIG
std::unique_ptr<FontSource> MakeFontconfigSource();
#endif
std::unique_ptr<FontSource> MakeBundledFontSource(const std::string& folder);

const char* FontRoleKey(FontRole role) {
    // Indexed by the enum's value, so the order must follow FontRole: Cjk is 3 and gives "Cjk". A
    // new role needs its key added here.
    static const char* const kKeys[] = {"Latin", "Arabic", "Devanagari", "Cjk", "Fallback"};
    return kKeys[static_cast<int>(role)];
}

const char* FontSourceName(FontSourceKind kind) { return kind == FontSourceKind::Fontconfig ? "fontconfig" : "bundled"; }

std::unique_ptr<FontSource> MakeFontSource(FontSourceKind kind, const std::string& folder) {
    switch (kind) {
    case FontSourceKind::Fontconfig:
#if MR_HAVE_FONTCONFIG
        return MakeFontconfigSource();
#else
        return nullptr;
#endif
    case FontSourceKind::Bundled:
        return MakeBundledFontSource(folder);
    }
    return nullptr;
}

FontSourceKind DefaultFontSourceKind() {
#if MR_FONT_SOURCE_BUNDLED
    return FontSourceKind::Bundled;
#else
    return FontSourceKind::Fontconfig;
#endif
}

std::string DefaultFontFolder() {
#ifdef MR_FONT_DIR
    return MR_FONT_DIR;
#else
    return {};
#endif
}

} // namespace platform
