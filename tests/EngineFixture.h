// Test fixture: a clean engine (as at process start), a memory preference store, and helpers that
// drive frames by hand.
#pragma once
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean() {
        eng::Engine::ResetForTests();
        eng::Prefs::Use(std::make_unique<eng::MemoryPrefsStore>());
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
};
