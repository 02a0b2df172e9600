#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/time/Routine.h"
#include "engine/time/Scheduler.h"
#include "tests/AllocationCounter.h"
#include "tests/EngineFixture.h"

using namespace eng;

namespace {
// Expose ties a method to the string that Invoke and CancelInvoke take. `log` must be set before a
// call fires, which Make does; A and B use it unchecked.
struct Timed : Behaviour {
    std::vector<std::string>* log = nullptr;
    std::function<void(Timed&)> onA;
    Timed() {
        Expose("A", &Timed::A);
        Expose("B", &Timed::B);
    }
    void A() {
        log->push_back("A@" + std::to_string(Time::frameCount()));
        // Runs after the entry is logged, so a hook that cancels or schedules calls still leaves a
        // trace of the firing it ran in.
        if (onA) onA(*this);
    }
    void B() { log->push_back("B@" + std::to_string(Time::frameCount())); }
};

class SchedulerTest : public EngineTest {
protected:
    std::vector<std::string> log;
    Timed& Make(const char* name = "timed") {
        auto& t = GameObject::Create(name).AddComponent<Timed>();
        t.log = &log;
        return t;
    }
};

int Count(const std::vector<std::string>& v, const std::string& prefix) {
    // rfind with position 0 can only match at the start, so this is a "starts with" test: "A"
    // counts "A@3" but not "B@3".
    return static_cast<int>(std::count_if(v.begin(), v.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
}
} // namespace

TEST_F(SchedulerTest, DueCallsRunInDueOrderThenScheduleOrder) {
    Timed& t = Make();
    t.Invoke("B", 0.5f);
    t.Invoke("A", 0.2f);
    t.Invoke("A", 0.5f); // same name again adds a second call
    Advance(1.0, 0.1);
    ASSERT_EQ(log.size(), 3u);
    // Only the letter is compared, as this test is about order and not about frame numbers.
    EXPECT_EQ(log[0].substr(0, 1), "A");
    EXPECT_EQ(log[1].substr(0, 1), "B"); // tie at 0.5 s: B was scheduled first
    EXPECT_EQ(log[2].substr(0, 1), "A");
}

TEST_F(SchedulerTest, FiresAtTheFirstFrameAtOrAfterTheDelay) {
    Timed& t = Make();
    t.Invoke("A", 0.25f);
    // Two frames of 0.1 s reach 0.2 s, short of 0.25. The third reaches 0.3 s, the first frame at
    // or past the delay, hence "A@3".
    Advance(0.2, 0.1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(t.IsInvoking("A"));
    Frames(1, 0.1);
    EXPECT_EQ(log, std::vector<std::string>{"A@3"});
    EXPECT_FALSE(t.IsInvoking("A"));
}

TEST_F(SchedulerTest, CancellingTheFiringRepeatingCallStopsIt) {
    Timed& t = Make();
    // Cancels the call from within its own firing, so the scheduler must not re-arm it afterwards.
    // Left alone it would fire about ten times in the second that follows.
    t.onA = [](Timed& self) { self.CancelInvoke("A"); };
    t.InvokeRepeating("A", 0.1f, 0.1f);
    Advance(1.0, 0.1);
    EXPECT_EQ(Count(log, "A"), 1);
    EXPECT_FALSE(t.IsInvoking("A"));
}

TEST_F(SchedulerTest, ScheduleInsideACallRunsInALaterFrame) {
    Timed& t = Make();
    t.onA = [](Timed& self) {
        self.onA = nullptr;
        // A zero delay is due at once, yet it waits for the next frame. If it ran in the same
        // pass, a call that schedules itself with no delay would keep that frame from ending.
        self.Invoke("B", 0.0f);
    };
    t.Invoke("A", 0.0f);
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"A@1"});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A@1", "B@2"}));
}

TEST_F(SchedulerTest, RepeatingCallReArmsByItsPeriodWithoutDrift) {
    struct Case {
        double frame, seconds;
        int firings;
    };
    // 1/60 s frames: frame 60 (t = 1.0 s) to frame 6000 (t = 100 s), exactly 100 firings.
    // 0.3 s frames do not divide the period, so each call runs up to 0.2 s late; it must keep its
    // phase (due at 1, 2, ... 10 s) rather than re-arm from the late moment, which gives 8.
    for (Case c : {Case{1.0 / 60.0, 100.0, 100}, Case{0.3, 10.2, 10}}) {
        // A repeating call left over from the first case would add its firings to the second
        // case's count.
        Clean();
        log.clear();
        Make().InvokeRepeating("A", 1.0f, 1.0f);
        // In the second case the call due at 1 s fires at 1.2, the one due at 2 s at 2.1, and the
        // one due at 10 s at 10.2, the last frame. Re-arming from the late moment would fire every
        // 1.2 s, and 10.2 / 1.2 leaves room for 8.
        Advance(c.seconds, c.frame);
        EXPECT_EQ(Count(log, "A"), c.firings) << c.frame << " s frames";
    }
}

TEST_F(SchedulerTest, CancelInvokeByNameLeavesTheOtherNamesPending) {
    Timed& t = Make();
    t.Invoke("A", 0.1f);
    t.InvokeRepeating("A", 0.1f, 0.1f);
    t.Invoke("B", 0.1f);
    // Takes away both calls named A, the single one and the repeating one.
    t.CancelInvoke("A");
    EXPECT_FALSE(t.IsInvoking("A"));
    EXPECT_TRUE(t.IsInvoking("B"));
    Advance(0.5);
    // 0.1 s at 1/60 s a frame is 6 frames.
    EXPECT_EQ(log, std::vector<std::string>{"B@6"});
}

TEST_F(SchedulerTest, CancellingAllOfOneTargetKeepsEveryOtherTargetsCalls) {
    Timed& live = Make("live");
    Timed& other = Make("other");
    // A target whose handle dies while it still has a call pending, with no destruction pass to
    // cancel it: the scheduler must tell it apart from the target being cancelled.
    auto loose = std::make_unique<Timed>();
    loose->log = &log;
    live.Invoke("A", 0.1f);
    live.InvokeRepeating("B", 0.1f, 0.1f);
    other.Invoke("B", 0.2f);
    loose->Invoke("A", 0.1f);
    // Destroyed directly, not through GameObject::Destroy, so its pending call stays in the
    // scheduler with a target that no longer exists.
    loose.reset();
    // Should the new object take over the dead target's slot, a check by slot alone would take it
    // for that target.
    GameObject::Create("reuses the freed slot");

    live.CancelInvoke();
    EXPECT_FALSE(live.IsInvoking("A"));
    EXPECT_FALSE(live.IsInvoking("B"));
    EXPECT_TRUE(other.IsInvoking("B"));
    EXPECT_EQ(Scheduler::PendingCount(), 2u); // the other's call and the dead target's
    // The other target's call is due at 0.2 s, which is frame 12. The dead target's call falls due
    // at 0.1 s and is dropped then, which brings the pending count to zero.
    Advance(0.5);
    EXPECT_EQ(log, std::vector<std::string>{"B@12"}); // the dead target's call was dropped, not run
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

TEST_F(SchedulerTest, DeactivationCancelsNothingButDestructionCancelsAll) {
    Timed& t = Make();
    t.Invoke("A", 0.1f);
    // The pending call still fires on an inactive object.
    t.gameObject().SetActive(false);
    Advance(0.2);
    EXPECT_EQ(Count(log, "A"), 1);

    Timed& u = Make("other");
    u.Invoke("A", 0.1f);
    u.InvokeRepeating("B", 0.1f, 0.1f);
    GameObject::Destroy(&u.gameObject());
    Advance(0.5);
    // Still 1 from the first target; a call of the destroyed one would make it 2.
    EXPECT_EQ(Count(log, "A"), 1);
    EXPECT_EQ(Count(log, "B"), 0);
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

TEST_F(SchedulerTest, TimeScaleZeroHoldsCallsButNotFrameSteps) {
    struct Counter : Behaviour {
        int updates = 0;
        void Update() override { ++updates; }
    };
    Timed& t = Make();
    auto& c = t.gameObject().AddComponent<Counter>();
    t.Invoke("A", 0.1f);
    Time::SetTimeScale(0.0f);
    Advance(2.0);
    EXPECT_TRUE(log.empty());
    // 2 s at 1/60 s is 120 frames; one is allowed for rounding. Update keeps running while scaled
    // time stands still.
    EXPECT_GE(c.updates, 119);
    Time::SetTimeScale(1.0f);
    Advance(0.2);
    EXPECT_EQ(Count(log, "A"), 1);
}

TEST_F(SchedulerTest, FixedStepsFollowScaledTime) {
    struct Fixed : Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto& f = GameObject::Create("f").AddComponent<Fixed>();
    Time::SetTimeScale(0.0f);
    // The second spent at scale zero must not be saved up either: it would add about 50 steps to
    // the count below.
    Advance(1.0);
    EXPECT_EQ(f.steps, 0);
    Time::SetTimeScale(0.5f);
    Advance(2.0);
    EXPECT_NEAR(f.steps, 50, 1); // one second of scaled time at 0.02 s a step
}

TEST_F(SchedulerTest, UnknownNameLogsOneLineAndSchedulesNothing) {
    Timed& t = Make();
    ExpectError("Timed has no method \"Nope\"");
    t.Invoke("Nope", 0.1f);
    // A refused name must leave nothing behind, neither under that name nor in the scheduler's
    // total.
    EXPECT_FALSE(t.IsInvoking("Nope"));
    EXPECT_EQ(Scheduler::PendingCount(), 0u);
}

// --- Routines ---

namespace {
struct Runner : Behaviour {
    std::vector<std::string> steps;
    // Passes through three kinds of wait in turn: scaled seconds, a single frame, and a condition.
    // Each step is recorded right after its wait, so the last entry tells where the routine
    // stands.
    Routine Walk() {
        steps.push_back("begin");
        co_await WaitForSeconds{0.5f};
        steps.push_back("after-wait");
        co_await NextFrame{};
        steps.push_back("next-frame");
        // Captures `this`, so each check reads the current value of `flag`, which a test may set
        // later.
        co_await WaitUntil{[this] { return flag; }};
        steps.push_back("until");
    }
    Routine SelfDisable() {
        co_await NextFrame{};
        gameObject().SetActive(false); // kills this very routine while it runs
        // Still reached, because a running routine can only be stopped at its next wait; its frame
        // has to stay alive until then.
        steps.push_back("still-running");
        co_await NextFrame{};
        steps.push_back("never");
    }
    Routine Thrower() {
        // Waiting first moves the throw out of StartCoroutine and into a later frame, where the
        // scheduler resumes the routine.
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    }
    // A trail-like routine: a few steps, a scaled wait between them, locals that outlive the waits.
    Routine Counted(int n, int* done) {
        // `sum` and `i` live in the coroutine frame across the waits. The total is 0 + 1 + ... +
        // (n - 1): 3 for n = 3 and 6 for n = 4. `done` must outlive the routine, which writes to
        // it only at the very end.
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            sum += i;
            co_await WaitForSeconds{0.1f};
        }
        *done += static_cast<int>(sum);
    }
    bool flag = false;
};
} // namespace

TEST_F(SchedulerTest, RoutineRunsToFirstWaitAtOnceThenResumesAfterUpdate) {
    auto& r = GameObject::Create("r").AddComponent<Runner>();
    r.StartCoroutine(r.Walk());
    // No frame has been stepped yet: StartCoroutine itself runs the body up to its first wait.
    EXPECT_EQ(r.steps, std::vector<std::string>{"begin"});
    Advance(0.5);
    EXPECT_EQ(r.steps.back(), "after-wait");
    Frames(1);
    EXPECT_EQ(r.steps.back(), "next-frame");
    // With `flag` false the routine stays at its condition, however many frames pass.
    Frames(3);
    EXPECT_EQ(r.steps.size(), 3u);
    r.flag = true;
    Frames(1);
    EXPECT_EQ(r.steps.back(), "until");
    EXPECT_EQ(Scheduler::RoutineCount(), 0u);
}

TEST_F(SchedulerTest, AnEndedRoutinesFrameIsReusedSoAWarmStartAllocatesNothing) {
    auto& r = GameObject::Create("r").AddComponent<Runner>();
    int done = 0;
    auto twoAtOnce = [&] {
        r.StartCoroutine(r.Counted(3, &done));
        r.StartCoroutine(r.Counted(4, &done));
    };
    // Two at once need two frames; both come back when they end, and are handed out again.
    twoAtOnce();
    // The longer routine waits 4 times 0.1 s, so both have ended well within the second.
    Advance(1.0);
    EXPECT_EQ(done, 3 + 6);
    const size_t spare = detail::SpareRoutineFrames();
    EXPECT_GE(spare, 2u);
    const uint64_t allocations = AllocationCount();
    twoAtOnce();
    EXPECT_EQ(detail::SpareRoutineFrames(), spare - 2);
    // Read before time advances, so the comparison covers the two starts and not the frames that
    // follow.
    const uint64_t started = AllocationCount();
    Advance(1.0);
    EXPECT_EQ(done, 2 * (3 + 6)) << "a reused frame holds its routine's state as a new one would";
    EXPECT_EQ(detail::SpareRoutineFrames(), spare);
    EXPECT_EQ(started, allocations) << "starting a routine whose frames were given back";
    // A routine killed mid-wait gives its frame back too.
    r.StartCoroutine(r.Counted(50, &done));
    EXPECT_EQ(detail::SpareRoutineFrames(), spare - 1);
    // The frame comes back at once, with no further step. Its routine never reaches the line that
    // writes `done`.
    r.gameObject().SetActive(false);
    EXPECT_EQ(detail::SpareRoutineFrames(), spare);
}

TEST_F(SchedulerTest, RoutineStartedInsideUpdateResumesFromNextFrameOneFrameLater) {
    struct Starter : Behaviour {
        std::vector<int64_t> frames;
        Routine OneFrame() {
            frames.push_back(Time::frameCount());
            co_await NextFrame{};
            frames.push_back(Time::frameCount());
        }
        void Update() override {
            // Starts just one routine: OneFrame records its first frame before it waits, so
            // `frames` is no longer empty at the next Update.
            if (frames.empty()) StartCoroutine(OneFrame());
        }
    };
    auto& s = GameObject::Create("s").AddComponent<Starter>();
    Frames(3);
    // Started in frame 1's Update and resumed in frame 2. Routines resume after Update, so without
    // care the wait could end within frame 1.
    EXPECT_EQ(s.frames, (std::vector<int64_t>{1, 2}));
}

TEST_F(SchedulerTest, TimeScaleZeroHoldsRoutineWaits) {
    auto& r = GameObject::Create("r").AddComponent<Runner>();
    r.StartCoroutine(r.Walk());
    Time::SetTimeScale(0.0f);
    Advance(3.0);
    // Three unscaled seconds pass, but none of them count towards the 0.5 s wait.
    EXPECT_EQ(r.steps, std::vector<std::string>{"begin"});
}

TEST_F(SchedulerTest, SwitchingTheObjectOffInsideItsRoutineStopsItSafely) {
    auto& r = GameObject::Create("r").AddComponent<Runner>();
    r.StartCoroutine(r.SelfDisable());
    // The first frame switches the object off; the other two would bring up "never" if the routine
    // were still resumed.
    Frames(3);
    EXPECT_EQ(r.steps, std::vector<std::string>{"still-running"});
    EXPECT_EQ(Scheduler::RoutineCount(), 0u);
}

TEST_F(SchedulerTest, DestroyDuringARoutineEndsIt) {
    auto& r = GameObject::Create("r").AddComponent<Runner>();
    r.StartCoroutine(r.Walk());
    GameObject::Destroy(&r.gameObject());
    Advance(1.0);
    // Nothing sets `flag`, so a Walk that survived would still be waiting at its condition and be
    // counted here.
    EXPECT_EQ(Scheduler::RoutineCount(), 0u);
}

TEST_F(SchedulerTest, ExceptionInARoutineIsLoggedAndEndsOnlyThatRoutine) {
    auto& r = GameObject::Create("r").AddComponent<Runner>();
    r.StartCoroutine(r.Thrower());
    r.StartCoroutine(r.Walk());
    // Announced before the frames are stepped, since the throw comes only when the routine
    // resumes.
    ExpectError("Runner routine: routine broke");
    Advance(1.0);
    // Walk passes its 0.5 s wait after the other routine has thrown, so the failure did not stop
    // its neighbour on the same component.
    EXPECT_EQ(r.steps.back(), "next-frame");
}
