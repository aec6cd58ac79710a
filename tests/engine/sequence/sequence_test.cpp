/*
 * Exercises coroutine sequences that belong to a component and are advanced by World::Step.
 * StartSequence runs the body up to its first wait, and later frames resume it once the wait is
 * over. The coroutines record what happened, and when, into a trace or a frame number that the
 * tests compare after stepping a known number of frames. A sequence ends by finishing, by
 * throwing, or by being stopped through its handle, its component or its object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "support/case_name.h"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60.0;

// Records "late" in each LateUpdate, but only once a test sets the trace pointer. It stays null
// elsewhere, so other tests see only their sequences' entries.
struct Owner : Component {
    std::vector<std::string>* trace = nullptr;
    void LateUpdate() override {
        if (trace) trace->push_back("late");
    }
};

class SequenceTest : public ::testing::Test {
  protected:
    // Members are initialised in declaration order, so the world must stay above the object and
    // owner made from it.
    World world;
    GameObject* object = world.CreateGameObject("owner");
    Owner* owner = object->AddComponent<Owner>();
    std::vector<std::string> trace;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
};

// The coroutine keeps only a reference to the vector across its waits, so the vector has to
// outlive the sequence.
Sequence Steps(std::vector<std::string>& trace) {
    trace.push_back("first");
    co_await NextFrame();
    trace.push_back("second");
}

TEST_F(SequenceTest, FirstStepRunsInsideStart) {
    SequenceHandle h = owner->StartSequence(Steps(trace));
    EXPECT_EQ(trace, std::vector<std::string>{"first"});
    EXPECT_TRUE(h);
    EXPECT_TRUE(world.IsRunning(h));
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(world.IsRunning(h));
}

Sequence Immediate(int& n) {
    ++n;
    co_return;
}

TEST_F(SequenceTest, FinishedInsideStartGivesEmptyHandle) {
    int n = 0;
    // The body has already finished when StartSequence returns, so there is nothing left to stop
    // and the handle is empty.
    EXPECT_FALSE(owner->StartSequence(Immediate(n)));
    EXPECT_EQ(n, 1);
}

// Taking the wait as a parameter lets one body serve several kinds of wait. It stores the number
// of the frame in which it resumed.
Sequence Counter(int& frameSeen, WaitAwaiter wait) {
    co_await std::move(wait);
    frameSeen = Time::FrameCount();
}

TEST_F(SequenceTest, WaitFramesResumesOnTheNthFrame) {
    Frames(99);  // the next frame is number 100
    int seen = 0;
    struct Starter : Component {
        int* seen;
        void Update() override {
            // Started from inside Update, so frame 100 is already under way. Three frames later is
            // 103.
            if (Time::FrameCount() == 100) StartSequence(Counter(*seen, WaitFrames(3)));
        }
    };
    object->AddComponent<Starter>()->seen = &seen;
    Frames(10);
    EXPECT_EQ(seen, 103);
}

TEST_F(SequenceTest, WaitSecondsUsesScaledTime) {
    world.time.timeScale = 0.5f;
    int seen = 0;
    owner->StartSequence(Counter(seen, WaitSeconds(0.5f)));
    // At half speed each frame adds 1/120 of a scaled second. After 59 frames that is about 0.492,
    // still short of 0.5, and the 60th reaches it.
    Frames(59);
    EXPECT_EQ(seen, 0);
    Frames(1);  // one second of real time
    EXPECT_EQ(seen, 60);
}

Sequence EndOfFrameStep(std::vector<std::string>& trace) {
    co_await EndOfFrame();
    trace.push_back("end");
}

TEST_F(SequenceTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    owner->trace = &trace;
    struct Starter : Component {
        std::vector<std::string>* trace;
        void Update() override {
            if (Time::FrameCount() == 2) StartSequence(EndOfFrameStep(*trace));
        }
    };
    object->AddComponent<Starter>()->trace = &trace;
    Frames(1);
    // Drops the "late" entry of frame 1, leaving only what frame 2 records.
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"late", "end"}));
}

Sequence UntilFlag(bool& flag, int& seen) {
    co_await WaitUntil([&] { return flag; });
    seen = Time::FrameCount();
}

TEST_F(SequenceTest, WaitUntilPollsOncePerFrame) {
    bool flag = true;  // already true: still resumes on the next frame, not inside the start
    int seen = 0;
    owner->StartSequence(UntilFlag(flag, seen));
    EXPECT_EQ(seen, 0);
    Frames(1);
    EXPECT_EQ(seen, 1);
}

Sequence Inner(std::vector<std::string>& trace) {
    trace.push_back("inner-start");
    co_await WaitFrames(2);
    trace.push_back("inner-end");
}

Sequence Outer(std::vector<std::string>& trace) {
    trace.push_back("outer-start");
    // Awaiting a sequence runs it immediately up to its own first wait. When it ends, the outer
    // one continues in the same frame, so both end entries appear together after the second step.
    co_await Inner(trace);
    trace.push_back("outer-end");
}

TEST_F(SequenceTest, NestedSequenceRunsAtOnceAndOuterContinuesWhenItEnds) {
    owner->StartSequence(Outer(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"outer-start", "inner-start"}));
    Frames(1);
    EXPECT_EQ(trace.size(), 2u);
    Frames(1);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
}

struct StopCase {
    const char* name;
    std::function<void(World&, GameObject&, Owner&, SequenceHandle)> stop;
    // Makes a failing case print its name instead of the raw bytes of the struct.
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class SequenceStopTest : public SequenceTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SequenceStopTest, StoppedSequenceNeverCallsBack) {
    // Two sequences run on one owner, so that stopping by handle can be told apart from the ways
    // that stop everything.
    owner->StartSequence(Outer(trace));
    SequenceHandle h = owner->StartSequence(Steps(trace));
    trace.clear();
    GetParam().stop(world, *object, *owner, h);
    // Reactivating the object must not bring back sequences that ended when it was deactivated.
    object->SetActive(true);
    Frames(5);
    if (std::string(GetParam().name) == "handle") {
        // Only the stopped one is gone; the other sequence of the owner goes on.
        EXPECT_EQ(trace, (std::vector<std::string>{"inner-end", "outer-end"}));
    } else {
        EXPECT_TRUE(trace.empty());
    }
    EXPECT_FALSE(world.IsRunning(h));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SequenceStopTest,
    ::testing::Values(
        StopCase{"handle",
                 [](World& w, GameObject&, Owner&, SequenceHandle h) { w.StopSequence(h); }},
        StopCase{"deactivate",
                 [](World&, GameObject& o, Owner&, SequenceHandle) { o.SetActive(false); }},
        StopCase{"destroy", [](World& w, GameObject& o, Owner&, SequenceHandle) { w.Destroy(&o); }},
        StopCase{"all",
                 [](World&, GameObject&, Owner& c, SequenceHandle) { c.StopAllSequences(); }}),
    CaseName());

TEST_F(SequenceTest, InactiveOwnerCannotStart) {
    LogCapture log;
    object->SetActive(false);
    EXPECT_FALSE(owner->StartSequence(Steps(trace)));
    // The body isn't entered at all: even the entry before its first wait is missing.
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(log.Count(LogType::Warning), 1);
}

// The handle comes by reference because it is assigned only after StartSequence returns. The first
// wait puts its use into a later frame, when it is set. Stopping doesn't cut short the step that
// is running: it goes on to the next wait and is not resumed from there.
Sequence StopsItself(World& world, SequenceHandle& self, std::vector<std::string>& trace) {
    co_await NextFrame();
    world.StopSequence(self);
    trace.push_back("after stop, same step");
    co_await NextFrame();
    trace.push_back("never");
}

TEST_F(SequenceTest, SequenceCanStopItself) {
    SequenceHandle self;
    self = owner->StartSequence(StopsItself(world, self, trace));
    Frames(3);
    EXPECT_EQ(trace, std::vector<std::string>{"after stop, same step"});
}

Sequence Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(SequenceTest, ThrowingSequenceIsLoggedAndEnds) {
    LogCapture log;
    SequenceHandle h = owner->StartSequence(Throws());
    // The exception is raised while a frame resumes the sequence. It must end up in the log and
    // not escape from Step, or the test would fail here.
    Frames(2);
    EXPECT_TRUE(log.Contains(LogType::Exception, "boom"));
    EXPECT_FALSE(world.IsRunning(h));
}

}  // namespace
