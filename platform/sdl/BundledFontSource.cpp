// Fonts shipped with the game in one folder, for platforms without fontconfig. The folder's
// fonts.json names the file for each role:
//   {"Latin": {"file": "latin.ttf", "index": 0, "family": "Noto Sans"}, "Arabic": {...}, ...}
// "index" (the face inside a collection, default 0) and "family" (for the log, default the file
// name) may be left out; a role left out has no face, as when fontconfig finds none.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/sdl/FontSource.h"

namespace platform {
namespace {

/// A manifest is a few lines; anything much bigger is not one.
constexpr std::uintmax_t kMaxManifestBytes = 64 * 1024;

// Reads the manifest in Open() and keeps at most one face per role. Candidates() answers from that
// map without touching the disk, and gives an empty list before Open(), after Close() or after a
// failed Open().
class BundledFontSource final : public FontSource {
public:
    explicit BundledFontSource(std::string folder) : folder_(std::move(folder)) {}
    FontSourceKind kind() const override { return FontSourceKind::Bundled; }

    // Clears the map first so that reopening reloads everything, and again on failure because
    // Read() may have stored some roles before meeting a bad one. error may be null.
    bool Open(std::string* error) override {
        roles_.clear();
        std::string why;
        if (!Read(why)) {
            roles_.clear();
            if (error) *error = why;
            return false;
        }
        return true;
    }

    std::vector<FontCandidate> Candidates(FontRole role) override {
        auto it = roles_.find(role);
        if (it == roles_.end()) return {};
        return {it->second};
    }

    void Close() override { roles_.clear(); }

private:
    // Fills roles_ or returns false with the first problem found in why. The checks go from the
    // outside in: folder, manifest size, JSON shape, each role's entry, and last the Latin font.
    // The font files themselves are not opened or looked for here, so a name with no file behind
    // it still passes.
    bool Read(std::string& why) {
        namespace fs = std::filesystem;
        std::error_code ec;
        if (folder_.empty()) {
            why = "no folder of bundled fonts was given";
            return false;
        }
        if (!fs::is_directory(folder_, ec)) {
            why = fmt::format("the font folder {} does not exist", folder_);
            return false;
        }
        const fs::path manifest = fs::path(folder_) / "fonts.json";
        // With ec passed, a missing manifest is reported through it instead of as an exception.
        const std::uintmax_t size = fs::file_size(manifest, ec);
        if (ec) {
            why = fmt::format("{} cannot be read: {}", manifest.string(), ec.message());
            return false;
        }
        // Tested before the read, so an oversized file is never loaded; exactly 65536 bytes still
        // passes.
        if (size > kMaxManifestBytes) {
            why = fmt::format("{} is not a font list: {} bytes is far too long", manifest.string(), size);
            return false;
        }
        std::ifstream in(manifest, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // This catches a file that did not open. An empty one gets past it, since the failed
        // insertion marks text rather than in, and is then rejected by the parse.
        if (!in) {
            why = fmt::format("{} cannot be read", manifest.string());
            return false;
        }
        // The last argument turns parse exceptions off, so malformed text comes back as a
        // discarded value.
        const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            why = fmt::format("{} is not a font list: not a JSON object", manifest.string());
            return false;
        }
        // Walks the known roles rather than the document's keys, so other keys in the manifest are
        // ignored.
        for (FontRole role : kFontRoles) {
            const auto it = doc.find(FontRoleKey(role));
            if (it == doc.end()) continue;
            const auto& entry = *it;
            // find() is called only on an object. For anything else the is_object() test below
            // fails first, so the iterator is not dereferenced.
            const auto file = entry.is_object() ? entry.find("file") : entry.end();
            if (!entry.is_object() || file == entry.end() || !file->is_string()) {
                why = fmt::format("{} is not a font list: \"{}\" needs a \"file\"", manifest.string(), FontRoleKey(role));
                return false;
            }
            const std::string name = file->get<std::string>();
            // A file of this folder, never a path that leads out of it.
            if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
                name.find('\\') != std::string::npos) {
                why = fmt::format("{} is not a font list: \"{}\" names no file of the folder", manifest.string(), name);
                return false;
            }
            FontCandidate c;
            c.file = (fs::path(folder_) / name).string();
            c.family = name;
            c.listed = true;
            if (const auto idx = entry.find("index"); idx != entry.end()) {
                // The range is checked before narrowing to int: 0 and 65535 pass, while -1, 65536
                // and 1.0 are refused.
                if (!idx->is_number_integer() || idx->get<long long>() < 0 || idx->get<long long>() > 0xFFFF) {
                    why = fmt::format("{} is not a font list: the \"index\" of \"{}\" is no face number",
                                      manifest.string(), FontRoleKey(role));
                    return false;
                }
                c.index = static_cast<int>(idx->get<long long>());
            }
            // Unlike a bad index, a family that is empty or not a string is no error; the file
            // name set above stays.
            if (const auto fam = entry.find("family"); fam != entry.end() && fam->is_string() && !fam->get<std::string>().empty())
                c.family = fam->get<std::string>();
            roles_[role] = std::move(c);
        }
        // Latin is the one required role, so a manifest of {} passes the JSON checks and fails
        // here.
        if (!roles_.contains(FontRole::Latin)) {
            why = fmt::format("{} is not a font list: it names no \"Latin\" font", manifest.string());
            return false;
        }
        return true;
    }

    std::string folder_;
    std::map<FontRole, FontCandidate> roles_;
};

} // namespace

std::unique_ptr<FontSource> MakeBundledFontSource(const std::string& folder) {
    return std::make_unique<BundledFontSource>(folder);
}

} // namespace platform
