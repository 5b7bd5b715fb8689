/*
 * Drives coroutines owned by a component through hand-stepped frames and checks when each step
 * runs and what ends it. The fixture makes a parent with an owner node below it, and the harness
 * advances frames by a chosen number of seconds. Routines report through pointers to locals of the
 * test, so a count or a log shows exactly how far they got. The last test covers scene switches,
 * which report completion through isDone.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/app.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/testing/harness.h"
#include "trace.h"

using namespace plat;
using plat::test::joined;
using plat::test::trace;

namespace {

// An empty component, there only to own routines.
struct Owner : Component {};

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        trace().clear();
        parent = Node::create("Parent");
        node = Node::create("Owner", parent);
        owner = &node->attach<Owner>();
        // A frame of zero seconds lets the new nodes go through one frame before the test without
        // adding to any wait.
        h.frame(0.0);
    }
    // Declared first, so it is constructed before the refs below and destroyed after them.
    plat::testing::Harness h;
    Ref<Node> parent;
    Ref<Node> node;
    // A plain pointer into node's component, not to be used once the node is destroyed.
    Owner* owner = nullptr;
};

// Counts one step inside startRoutine and one per frame after it. It never returns, so it runs
// until it is stopped or its owner goes, and the counter must live that long.
Routine counter(int* steps) {
    ++*steps;
    while (true) {
        co_await nextFrame();
        ++*steps;
    }
}

Routine waiter(double seconds, bool* done) {
    co_await waitSeconds(seconds);
    *done = true;
}

}  // namespace

TEST_F(Routines, FirstStepRunsInsideStartThenOncePerFrame) {
    int steps = 0;
    RoutineHandle handle = owner->startRoutine(counter(&steps));
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(handle.isRunning());
    h.frame();
    EXPECT_EQ(steps, 2);
    h.frames(3);
    // One step at the start, one for the single frame and three more: 5.
    EXPECT_EQ(steps, 5);
    owner->stopRoutine(handle);
    EXPECT_FALSE(handle.isRunning());
    // A stopped routine's handle is not running but not empty either; empty means that no routine
    // was started.
    EXPECT_FALSE(handle.empty());
    h.frame();
    EXPECT_EQ(steps, 5);
    owner->stopRoutine(handle);  // a second stop does nothing
}

TEST_F(Routines, WaitSecondsFollowsScaledTime) {
    bool done = false;
    owner->startRoutine(waiter(0.1, &done));
    h.frame(0.05);
    EXPECT_FALSE(done);
    h.frame(0.05);
    EXPECT_TRUE(done);

    clock::setTimeScale(0.0f);
    done = false;
    owner->startRoutine(waiter(0.1, &done));
    // Ten frames of 0.1 would cover the wait ten times over, but at scale 0 they add no scaled
    // time.
    h.frames(10, 0.1);
    EXPECT_FALSE(done);
    clock::setTimeScale(1.0f);
    h.frame(0.1);
    EXPECT_TRUE(done);

    done = false;
    owner->startRoutine(waiter(0.0, &done));  // acts as nextFrame
    EXPECT_FALSE(done);
    h.frame();
    EXPECT_TRUE(done);
}

TEST_F(Routines, UnscaledWaitRunsAtTimeScaleZero) {
    bool done = false;
    clock::setTimeScale(0.0f);
    // Lambda routines take their state as parameters, which are copied into the coroutine.
    // Captures would stay in the lambda object and be lost if that went first.
    auto wait = [](bool* d) -> Routine {
        co_await waitUnscaledSeconds(0.1);
        *d = true;
    };
    owner->startRoutine(wait(&done));
    h.frame(0.05);
    EXPECT_FALSE(done);
    h.frame(0.05);
    EXPECT_TRUE(done);
}

TEST_F(Routines, EndOfFrameResumesAfterRendering) {
    auto render = frame::addSystem(Phase::Render, [] { trace().push_back("render"); });
    auto eof = [](int n) -> Routine {
        for (int i = 0; i < n; ++i) {
            co_await endOfFrame();
            trace().push_back("eof");
        }
    };
    owner->startRoutine(eof(2));
    h.frame();
    EXPECT_EQ(joined(), "render eof");  // this frame's, then from inside that phase the next one's
    h.frame();
    EXPECT_EQ(joined(), "render eof render eof");
    frame::removeSystem(render);
}

TEST_F(Routines, StopOnAncestorDeactivationNotOnDisable) {
    int steps = 0;
    RoutineHandle handle = owner->startRoutine(counter(&steps));
    owner->setEnabled(false);
    h.frame();
    // Still counting: one step at the start and one in the frame after disabling.
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(handle.isRunning());
    parent->setActive(false);
    EXPECT_FALSE(handle.isRunning());
    parent->setActive(true);
    h.frames(2);
    EXPECT_EQ(steps, 2);  // not restarted

    parent->setActive(false);
    // The start is refused under an inactive parent, and not even the first step runs, so steps
    // stays at 2.
    EXPECT_TRUE(owner->startRoutine(counter(&steps)).empty());
    EXPECT_EQ(steps, 2);
}

TEST_F(Routines, StopOnDestroyAndSelfStop) {
    int steps = 0;
    RoutineHandle handle = owner->startRoutine(counter(&steps));
    auto selfStop = [](Owner* o, int* ran) -> Routine {
        ++*ran;
        // Stops the calling routine along with the counter. The handles report this at once, yet
        // the code runs on until it next suspends, so ran reaches 2 and not 3.
        o->stopAllRoutines();
        ++*ran;  // runs on to the next suspension point
        co_await nextFrame();
        ++*ran;
    };
    int ran = 0;
    RoutineHandle self = owner->startRoutine(selfStop(owner, &ran));
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(self.isRunning());
    EXPECT_FALSE(handle.isRunning());
    h.frame();
    EXPECT_EQ(ran, 2);

    handle = owner->startRoutine(counter(&steps));
    destroy(node);
    // The checks on the destroyed owner come after a full frame, which gives destroy time to take
    // effect.
    h.frame();
    EXPECT_FALSE(handle.isRunning());
    EXPECT_EQ(routines::runningCount(), 0u);
}

namespace {

Routine inner(std::string* log) {
    *log += "i1 ";
    co_await nextFrame();
    *log += "i2 ";
}

Routine outer(std::string* log) {
    *log += "o1 ";
    // Awaiting a routine runs it inline: its first step comes at once, and this one carries on in
    // the same frame in which it ends. Hence i1 follows o1 inside the start, and o2 follows i2
    // with no frame between.
    co_await inner(log);
    *log += "o2 ";
    co_await nextFrame();
    *log += "o3 ";
}

// Having isDone is enough for a type to be awaited. The wait reads the original object, so it must
// outlive the routine and later changes to done are seen.
struct Operation {
    bool done = false;
    bool isDone() const { return done; }
};

}  // namespace

TEST_F(Routines, InlineRoutinesConditionsAndOperations) {
    std::string log;
    owner->startRoutine(outer(&log));
    EXPECT_EQ(log, "o1 i1 ");
    h.frame();
    EXPECT_EQ(log, "o1 i1 i2 o2 ");
    h.frame();
    EXPECT_EQ(log, "o1 i1 i2 o2 o3 ");

    Operation op;
    bool flag = true;  // true already: still waits for the next frame
    int stage = 0;
    auto waits = [](Operation* op, bool* flag, int* stage) -> Routine {
        co_await untilTrue([flag] { return *flag; });
        *stage = 1;
        co_await *op;
        *stage = 2;
    };
    owner->startRoutine(waits(&op, &flag, &stage));
    EXPECT_EQ(stage, 0);
    h.frame();
    EXPECT_EQ(stage, 1);
    // The operation is not done yet, so any number of frames leaves the stage at 1.
    h.frames(2);
    EXPECT_EQ(stage, 1);
    op.done = true;
    h.frame();
    EXPECT_EQ(stage, 2);
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
    auto throwing = []() -> Routine {
        // Suspending first puts the throw inside a frame instead of inside startRoutine.
        co_await nextFrame();
        throw std::runtime_error("broken");
    };
    int steps = 0;
    RoutineHandle bad = owner->startRoutine(throwing());
    RoutineHandle good = owner->startRoutine(counter(&steps));
    h.frame();
    EXPECT_FALSE(bad.isRunning());
    EXPECT_TRUE(good.isRunning());
    h.frame();
    EXPECT_EQ(steps, 3);
}

TEST_F(Routines, AnExceptionEndsTheWholeChainOnceAndTheFrameGoesOn) {
    auto failingChild = []() -> Routine {
        co_await nextFrame();
        throw std::runtime_error("broken child");
    };
    // The child is passed by value and moved in, so the calling routine owns it while it waits.
    auto caller = [](Routine child, bool* carriedOn) -> Routine {
        co_await std::move(child);
        *carriedOn = true;
    };
    auto waitsOn = [](int* polls) -> Routine {
        co_await untilTrue([polls]() -> bool {
            // The first poll returns false and the second throws. A third frame follows, so a
            // count of 2 shows that the predicate is not polled again.
            if (++*polls == 2) throw std::runtime_error("broken predicate");
            return false;
        });
    };
    int steps = 0;
    int polls = 0;
    bool carriedOn = false;
    ::testing::internal::CaptureStderr();
    RoutineHandle chain = owner->startRoutine(caller(failingChild(), &carriedOn));
    RoutineHandle predicate = owner->startRoutine(waitsOn(&polls));
    RoutineHandle good = owner->startRoutine(counter(&steps));
    h.frames(3);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(carriedOn);
    EXPECT_FALSE(chain.isRunning());
    EXPECT_FALSE(predicate.isRunning());
    EXPECT_EQ(polls, 2);
    EXPECT_TRUE(good.isRunning());
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(frame::inFrame());
    for (const char* what : {"broken child", "broken predicate"}) {
        // Counts how often the message was logged. Child and caller end together, but the error
        // may be reported only once.
        std::size_t n = 0;
        for (auto at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
        EXPECT_EQ(n, 1u) << what << "\n" << log;
    }
    // Only the counter is left.
    EXPECT_EQ(routines::runningCount(), 1u);
}

TEST_F(Routines, StartingOnAComponentBeingDestroyedIsRefused) {
    struct LastWords : Component {
        RoutineHandle* handle;
        int* steps;
        // Both hooks run while the component is going away, and each tries to start a routine. The
        // counter would raise steps in its first step, so 0 proves that the body was never
        // entered.
        void onDisabled() override { *handle = startRoutine(counter(steps)); }
        void onDestroyed() override { *handle = startRoutine(counter(steps)); }
    };
    RoutineHandle handle;
    int steps = 0;
    auto& last = node->attach<LastWords>();
    last.handle = &handle;
    last.steps = &steps;
    h.frame();
    destroy(node);
    h.frames(2);
    EXPECT_TRUE(handle.empty());
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(routines::runningCount(), 0u);
}

TEST_F(Routines, SceneSwitchIsAwaitable) {
    scene::registerScene("Second", [] { Node::create("SecondRoot"); });
    // Registered as Second and asked for as second, so the lookup ignores case. The call only
    // requests the switch; the next frame carries it out, taking progress from 0 to 1.
    app::SceneSwitch sw = app::switchScene("second");
    EXPECT_FALSE(sw.isDone());
    EXPECT_EQ(sw.progress(), 0.0f);
    h.frame();
    EXPECT_TRUE(sw.isDone());
    EXPECT_EQ(sw.progress(), 1.0f);
    EXPECT_FALSE(node);  // the old scene went with hooks
    ASSERT_EQ(scene::roots().size(), 1u);
    EXPECT_EQ(scene::roots()[0]->name(), "SecondRoot");
    // An unknown name gives a switch that is already done, so waiting on it cannot hang.
    EXPECT_TRUE(app::switchScene("Nowhere").isDone());
}
