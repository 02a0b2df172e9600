// Test fixture: a clean engine (as at process start), a memory preference store, and helpers that
// drive frames by hand.
//
// An error line in the log is a failure unless the test said it would happen: a test that means
// to provoke one calls ExpectError("part of the line") first. At teardown every error line no
// expectation matches fails the test, and so does an expectation no line matched, so a test can
// neither hide an error it did not foresee nor keep silencing one that no longer happens.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/Localization.h"
#include "engine/time/Time.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override {
        CheckErrors();
        Clean();
    }
    static void Clean() {
        eng::Engine::ResetForTests();
        eng::Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
        // A language a test chose must not follow the next one: each starts in the source language,
        // as a process does.
        eng::Localization::SetCurrentLanguage(eng::Localization::kSourceLanguage);
        eng::Log::SetEcho(false);
        eng::Log::Clear();
    }
    /// Runs `n` frames of `dt` seconds.
    static void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) eng::Engine::Frame(dt);
    }
    /// Runs frames of `dt` until `seconds` of unscaled time have passed.
    static void Advance(double seconds, double dt = 1.0 / 60.0) {
        const int n = static_cast<int>(seconds / dt + 0.5);
        Frames(n, dt);
    }
    /// This test causes error lines containing `text` (any number of them, at least one).
    void ExpectError(std::string text) { expectedErrors_.push_back({std::move(text), false}); }
    /// The teardown check: one failure per undeclared error line and per unmet expectation. It
    /// forgets the expectations and clears the log, so each call judges what came since the last.
    void CheckErrors() {
        if (IsSkipped()) return;
        for (const eng::LogLine& line : eng::Log::Entries()) {
            if (line.level != eng::LogLevel::Error) continue;
            const auto it = std::find_if(expectedErrors_.begin(), expectedErrors_.end(), [&](const Expected& e) {
                return line.text.find(e.text) != std::string::npos;
            });
            if (it == expectedErrors_.end()) ADD_FAILURE() << "unexpected error line: " << line.text;
            else it->seen = true;
        }
        for (const Expected& e : expectedErrors_)
            if (!e.seen) ADD_FAILURE() << "expected an error line containing \"" << e.text << "\"; none was written";
        expectedErrors_.clear();
        eng::Log::Clear();
    }

private:
    struct Expected {
        std::string text;
        bool seen;
    };
    std::vector<Expected> expectedErrors_;
};
