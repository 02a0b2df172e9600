#include "engine/prefs/PrefsFile.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng::prefsfile {
namespace {
namespace fs = std::filesystem;

constexpr size_t kHeaderSize = 100;
constexpr char kMagic[] = "SQLite format 3"; // and its terminating zero: 16 bytes
// Offsets in the database header.
constexpr size_t kWriteVersion = 18; // 1 rollback journal, 2 write-ahead log; higher: read-only
constexpr size_t kSchemaFormat = 44; // big-endian 32-bit; 0 (nothing stored yet) to 4
constexpr unsigned kNewestSchemaFormat = 4;

using Header = std::array<unsigned char, kHeaderSize>;

// Only a header that is SQLite's: anything else is SQLite's to reject, with its own words.
std::optional<Header> ReadHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Header h{};
    // A missing file or one shorter than 100 bytes fails here, so callers report no reason for it.
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    if (std::memcmp(h.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
    return h;
}

bool Exists(const std::string& p) {
    std::error_code ec;
    // Looks at the link itself, so a dangling symlink also counts as taken and is not replaced by
    // a rename.
    return fs::exists(fs::symlink_status(p, ec));
}

// A leftover sidecar alone also blocks a name; otherwise the moved database would be paired with a
// log that is not its own.
bool TakenAsTarget(const std::string& p) {
    if (Exists(p)) return true;
    for (const char* s : kSidecars)
        if (Exists(p + s)) return true;
    return false;
}

} // namespace

std::optional<std::string> UnreadableHeader(const std::string& path) {
    const auto h = ReadHeader(path);
    if (!h) return std::nullopt;
    // Most significant byte first: bytes 0, 0, 0, 5 give 5, which is above 4 and yields a reason.
    const unsigned format = (unsigned{(*h)[kSchemaFormat]} << 24) | (unsigned{(*h)[kSchemaFormat + 1]} << 16) |
                            (unsigned{(*h)[kSchemaFormat + 2]} << 8) | unsigned{(*h)[kSchemaFormat + 3]};
    if (format <= kNewestSchemaFormat) return std::nullopt;
    return fmt::format("unsupported file format: schema format {}", format);
}

std::optional<std::string> UnwritableHeader(const std::string& path) {
    const auto h = ReadHeader(path);
    if (!h) return std::nullopt;
    const unsigned version = (*h)[kWriteVersion];
    if (version == 1 || version == 2) return std::nullopt;
    return fmt::format("its header asks for a writer of file format {}", version);
}

bool HasLogContent(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path + "-wal", ec);
    // A missing log sets the error code and so counts as no content, as does an empty one.
    return !ec && size > 0;
}

std::string ImmutableUri(const std::string& path) {
    // Everything but unreserved characters and '/' is escaped: '?', '#' and '%' would otherwise
    // end or change the path part of the URI.
    std::string uri = "file:";
    // The unsigned type keeps bytes above 127 positive, so each escapes to exactly two hex digits.
    // A path "a b" becomes "file:a%20b?immutable=1".
    for (const unsigned char c : path) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (alnum || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?immutable=1";
}

void MakeSidecarsWritable(const std::string& path) {
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string sidecar = path + suffix;
        struct stat st {};
        if (::lstat(sidecar.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if ((st.st_mode & S_IWUSR) == 0) ::chmod(sidecar.c_str(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR);
    }
}

std::optional<std::string> MoveAside(const std::string& path, std::string& error) {
    std::string target = path + ".damaged";
    // Tries the plain name, then suffixes 1 to 999, so it gives up after a thousand taken names.
    // The search matters because rename silently replaces an existing file.
    for (int n = 1; TakenAsTarget(target); ++n) {
        if (n > 999) {
            error = "a thousand damaged copies are already there";
            return std::nullopt;
        }
        target = fmt::format("{}.damaged.{}", path, n);
    }
    // The database goes first: if this fails, the sidecars are still beside it and nothing has
    // changed.
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    for (const char* s : kSidecars) {
        const std::string from = path + s;
        if (!Exists(from)) continue;
        // The database has already moved, so a sidecar that cannot follow is deleted rather than
        // left for the next file at this path; the move still counts as a success.
        if (std::rename(from.c_str(), (target + s).c_str()) != 0) ::unlink(from.c_str());
    }
    return target;
}

} // namespace eng::prefsfile
