// FontSource: where the text renderer's faces come from. The desktop asks fontconfig; a platform
// without it (the browser) reads a folder of bundled fonts whose fonts.json names the file for each
// role. Which sources are built is a build option; MakeFontSource() says which this build has.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// What a face is in the fallback chain for (Latin and Cyrillic first, a wide-coverage face last).
enum class FontRole { Latin, Arabic, Devanagari, Cjk, Fallback };
inline constexpr FontRole kFontRoles[] = {FontRole::Latin, FontRole::Arabic, FontRole::Devanagari, FontRole::Cjk,
                                          FontRole::Fallback};

/// "Latin", "Arabic", "Devanagari", "Cjk", "Fallback": the keys of fonts.json.
const char* FontRoleKey(FontRole role);

/// A face a source offers for a role.
struct FontCandidate {
    std::string family;
    std::string file;
    int index = 0;       // face index inside the file (collections)
    bool listed = false; // named by a manifest: failing to open it is a fault worth a log line
};

enum class FontSourceKind { Fontconfig, Bundled };

/// "fontconfig" or "bundled", the names the build option uses.
const char* FontSourceName(FontSourceKind kind);

class FontSource {
public:
    virtual ~FontSource() = default;
    virtual FontSourceKind kind() const = 0;
    /// Loads what the source needs. False with `error` (one line naming the folder or file at
    /// fault) when it can offer no face at all.
    virtual bool Open(std::string* error) = 0;
    /// Faces for `role`, best first; valid between Open() and Close().
    virtual std::vector<FontCandidate> Candidates(FontRole role) = 0;
    /// Drops what Open() loaded; the faces opened from the candidates stay valid.
    virtual void Close() {}
};

/// The source of `kind` (`folder` is the bundled fonts' folder), or null when this build has none.
std::unique_ptr<FontSource> MakeFontSource(FontSourceKind kind, const std::string& folder);
/// The kind the build option chose for this build.
FontSourceKind DefaultFontSourceKind();
/// The bundled fonts' folder this build looks in unless told otherwise.
std::string DefaultFontFolder();

} // namespace platform
