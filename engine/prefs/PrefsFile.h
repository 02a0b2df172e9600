// PrefsFile: what the file store needs to know about its file on disk before and besides SQLite.
//
// SQLite answers "can this be read" and "can this be written"; these helpers answer the questions
// it does not: whether the header promises a format this build can write, whether a log beside
// the file would be skipped by a read that ignores it, and where a damaged file goes when it is
// set aside.
#pragma once
#include <optional>
#include <string>

namespace eng::prefsfile {

/// Files that belong to a database and must travel with it when it is moved aside: a stale log
/// left next to a fresh file would be replayed into it.
inline constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

/// A reason when the header says SQLite will refuse to read the file at all; nullopt for a
/// readable header, a file too short to have one, or one that is not SQLite's (SQLite says so).
std::optional<std::string> UnreadableHeader(const std::string& path);
/// A reason when the header is readable but asks for a writer newer than ours, so every write
/// would be refused; nullopt otherwise.
std::optional<std::string> UnwritableHeader(const std::string& path);
/// True when a write-ahead log with content sits beside the file.
bool HasLogContent(const std::string& path);
/// A URI that opens `path` as a file nothing else changes: no lock, no shared memory, no log.
std::string ImmutableUri(const std::string& path);
/// Gives this user's -wal and -shm beside `path` back their owner's write permission when a
/// session that could only read the file left them read-only.
void MakeSidecarsWritable(const std::string& path);
/// Renames the file (and its sidecars) to the first free `<path>.damaged[.N]`; nullopt with
/// `error` set when the file itself could not be moved.
std::optional<std::string> MoveAside(const std::string& path, std::string& error);

} // namespace eng::prefsfile
