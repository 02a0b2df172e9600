#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Random.h"

namespace {
std::vector<uint64_t> Draws() {
    std::vector<uint64_t> v;
    for (int i = 0; i < 8; ++i) v.push_back(eng::Random::Next());
    return v;
}
} // namespace

// The reset between tests stands for a new process: a test that seeded or drew from the generator,
// or routed input through a hook, leaves nothing of it to whichever test runs next in the process.
TEST(EngineReset, PutsTheGeneratorAndTheHooksBackAsAProcessStartsThem) {
    eng::Engine::ResetForTests();
    const std::vector<uint64_t> fresh = Draws();

    eng::Random::Seed(42);
    Draws();
    int inputCalls = 0, renderCalls = 0;
    eng::Engine::SetInputHook([&] { ++inputCalls; });
    eng::Engine::SetRenderHook([&] { ++renderCalls; });
    eng::Engine::Frame(1.0 / 60.0);
    ASSERT_EQ(inputCalls, 1);
    ASSERT_EQ(renderCalls, 1);

    eng::Engine::ResetForTests();
    EXPECT_EQ(Draws(), fresh) << "the sequence a fresh process draws";
    eng::Engine::Frame(1.0 / 60.0);
    EXPECT_EQ(inputCalls, 1) << "no hook of the previous test runs";
    EXPECT_EQ(renderCalls, 1);
    eng::Engine::ResetForTests();
}
