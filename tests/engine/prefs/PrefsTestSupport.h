// Helpers shared by the preference store tests: a private folder per test and a quiet log.
#pragma once
#include "engine/base/Log.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <unistd.h>

namespace eng::test {

/// A fresh, empty folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                fmt::format("meadow-prefs-{}-{}", static_cast<long>(::getpid()), counter++);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

/// Starts the log empty and keeps the lines the tests provoke off stderr.
class QuietLog {
public:
    QuietLog() {
        Log::Clear();
        Log::SetEcho(false);
    }
    ~QuietLog() { Log::SetEcho(true); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

} // namespace eng::test
