/*
 * Pins down the order in which one frame runs its phases, component hooks and routines, and how
 * time, input, activation, backgrounding and quitting affect it. The fixture registers a system
 * for each phase it traces, and these write to the same trace as the Tracer components, so one
 * string shows how they interleave. Tests usually run a frame with delta 0 to start their
 * components, clear the trace, and then run the frame they examine.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/app.h"

#include "platform/frame.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/testing/harness.h"
#include "trace.h"

using namespace plat;
using plat::test::joined;
using plat::test::trace;
using plat::test::Tracer;

namespace {

// Traces every system phase too, so the whole frame order shows in one string.
class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override {
        trace().clear();
        const std::pair<Phase, const char*> phases[] = {
            {Phase::FixedStep, "sys.fixed"}, {Phase::Events, "sys.events"}, {Phase::Update, "sys.update"},
            {Phase::Animation, "sys.anim"},  {Phase::LateSystems, "sys.late"}, {Phase::Render, "sys.render"},
            {Phase::EndOfFrame, "sys.eof"},  {Phase::Present, "sys.present"}, {Phase::Destruction, "sys.destroy"},
        };
        for (auto [phase, name] : phases) {
            // Each system owns a copy of its name, since it is called long after this loop has
            // ended. The ids are kept so that TearDown can remove the systems again.
            ids.push_back(frame::addSystem(phase, [n = std::string(name)] { trace().push_back(n); }));
        }
    }
    void TearDown() override {
        for (auto id : ids) frame::removeSystem(id);
    }
    plat::testing::Harness h;
    std::vector<frame::SystemId> ids;
};

// Waits before it first traces, so starting it adds nothing. The loop has no end of its own; the
// routine lasts as long as whatever runs it.
Routine tracePerFrame() {
    while (true) {
        co_await nextFrame();
        trace().push_back("routine");
    }
}

Routine traceEndOfFrame() {
    while (true) {
        co_await endOfFrame();
        trace().push_back("routine.eof");
    }
}

}  // namespace

TEST_F(FrameOrder, PhasesRunInOrderWithFixedStepsFromTheAccumulator) {
    Ref<Node> n = Node::create("N");
    auto& t = n->attach<Tracer>();
    h.frame(0.0);  // starts the component; no fixed step at delta 0
    t.startRoutine(tracePerFrame());
    t.startRoutine(traceEndOfFrame());

    struct Case {
        double delta;
        const char* fixed;
    };
    // The cases share one accumulator, so their order matters: the second gets its step only
    // because the first leaves 0.01 behind, and it leaves nothing for the third.
    const Case cases[] = {
        {0.05, "T.fixed sys.fixed T.fixed sys.fixed "},  // 2 steps, 0.01 left over
        {0.01, "T.fixed sys.fixed "},                    // the remainder completes one step
        {0.2, nullptr},                                  // 10 steps
    };
    const std::string rest =
        "sys.events sys.update T.update routine sys.anim T.after sys.late sys.render sys.eof routine.eof sys.present "
        "sys.destroy";
    for (const Case& c : cases) {
        trace().clear();
        h.frame(c.delta);
        std::string fixed;
        if (c.fixed) {
            fixed = c.fixed;
        } else {
            // A null entry stands for the long case: 0.2 / 0.02 gives ten steps.
            for (int i = 0; i < 10; ++i) fixed += "T.fixed sys.fixed ";
        }
        EXPECT_EQ(joined(), fixed + rest) << "delta " << c.delta;
    }
}

TEST_F(FrameOrder, DeltaIsCappedAndScaled) {
    h.frame(1.0);
    EXPECT_DOUBLE_EQ(clock::delta(), kMaxDelta);
    clock::setTimeScale(0.5f);
    h.frame(0.1);
    EXPECT_DOUBLE_EQ(clock::delta(), 0.05);
    EXPECT_DOUBLE_EQ(clock::unscaledDelta(), 0.1);
    // Time adds up the scaled deltas: the capped first frame plus 0.1 * 0.5 = 0.05.
    EXPECT_NEAR(clock::time(), kMaxDelta + 0.05, 1e-9);
    EXPECT_EQ(clock::frameCount(), 2u);
}

TEST_F(FrameOrder, TimeScaleZeroRunsNoFixedSteps) {
    Ref<Node> n = Node::create("N");
    n->attach<Tracer>();
    h.frame(0.0);
    clock::setTimeScale(0.0f);
    trace().clear();
    // Half a second of unscaled time passes, enough for 25 steps at normal speed.
    h.frames(5, 0.1);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "T.fixed"), 0);
    EXPECT_EQ(clock::delta(), 0.0);
}

namespace {

class Activator : public Component {
public:
    Ref<Node> target;
    void onUpdate() override {
        trace().push_back("activator.update");
        // Repeated on every update, but an already active node gets no second round of hooks, as
        // the second frame's trace shows.
        if (Node* n = target.get()) n->setActive(true);
    }
};

}  // namespace

TEST_F(FrameOrder, ComponentActivatedDuringUpdatesStartsNextFrame) {
    // A is created first and updates first, so B wakes in the middle of the update phase. It gets
    // its create and enabled hooks at once, while start and its first update wait for the next
    // frame.
    Ref<Node> a = Node::create("A");
    Ref<Node> b = Node::create("B");
    b->setActive(false);
    b->attach<Tracer>("B");
    a->attach<Activator>().target = b;
    h.frame(0.0);
    EXPECT_EQ(joined(), "sys.events sys.update activator.update B.create B.enabled sys.anim sys.late sys.render sys.eof "
                        "sys.present sys.destroy");
    trace().clear();
    h.frame(0.0);
    EXPECT_EQ(joined(), "sys.events B.start sys.update activator.update B.update sys.anim B.after sys.late sys.render "
                        "sys.eof sys.present sys.destroy");
}

namespace {

class EscapeReader : public Component {
public:
    bool consumes = false;
    void onUpdate() override {
        if (!input::keyPressed(input::Key::Escape)) return;
        trace().push_back(node().name());
        // Hides the key from components that update later in the frame; those that have already
        // run are unaffected.
        if (consumes) input::consume(input::Key::Escape);
    }
};

}  // namespace

TEST_F(FrameOrder, ConsumedEscapeIsHiddenFromLaterUpdates) {
    Ref<Node> popup = Node::create("popup");
    Ref<Node> behind = Node::create("behind");
    popup->attach<EscapeReader>().consumes = true;
    behind->attach<EscapeReader>();
    // Starts both readers before the key goes down, so that both would be ready to see it.
    h.frame(0.0);
    h.pressKey(input::Key::Escape);
    trace().clear();
    h.frame();
    EXPECT_EQ(trace(), std::vector<std::string>({"sys.events", "sys.update", "popup", "sys.anim", "sys.late",
                                                 "sys.render", "sys.eof", "sys.present", "sys.destroy"}));
}

TEST_F(FrameOrder, DisabledAndInactiveComponentsGetNoHooks) {
    Ref<Node> n = Node::create("N");
    auto& t = n->attach<Tracer>();
    h.frame(0.0);
    t.setEnabled(false);
    n->setActive(false);
    trace().clear();
    // At this delta an active component would get an update and two fixed steps, so the zero
    // counts mean something.
    h.frame(0.05);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "T.update"), 0);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "T.fixed"), 0);
    t.setEnabled(true);
    n->setActive(true);
    // No frame runs in between, so the enabled hook must come directly from the calls above.
    EXPECT_EQ(trace().back(), "T.enabled");
}

TEST_F(FrameOrder, PauseAndFocusDelivery) {
    Ref<Node> n = Node::create("N");
    n->attach<Tracer>();
    h.frame(0.0);
    trace().clear();
    int commits = 0;
    auto id = frame::addBackgroundHandler([&] { ++commits; });
    frame::enterBackground();
    // Blur and pause arrive inside the call itself, without waiting for a frame. Resume and focus
    // below are queued until the next one.
    EXPECT_EQ(joined(), "T.blur T.pause");
    EXPECT_EQ(commits, 1);
    trace().clear();
    frame::enterForeground();
    EXPECT_TRUE(trace().empty());
    h.frame(0.0);
    ASSERT_GE(trace().size(), 3u);
    EXPECT_EQ(trace()[0], "T.resume");  // queued events come before the event-phase pollers
    EXPECT_EQ(trace()[1], "T.focus");
    EXPECT_EQ(trace()[2], "sys.events");
    // The handler refers to the local counter, so it must be gone before this function returns.
    frame::removeSystem(id);
}

TEST_F(FrameOrder, QuitRunsOnQuitThenDestroysWithHooks) {
    Ref<Node> n = Node::create("N");
    n->attach<Tracer>();
    h.frame(0.0);
    trace().clear();
    app::quit();
    // The request is carried out by this frame: the quit hook runs while the node still exists,
    // and its destruction comes last.
    h.frame(0.0);
    EXPECT_TRUE(h.quit());
    EXPECT_NE(std::find(trace().begin(), trace().end(), "T.quit"), trace().end());
    EXPECT_EQ(trace().back(), "T.destroyed");
    EXPECT_FALSE(n);
}

namespace {

// Destroys one node and disables another component during its update.
class Spoiler : public Component {
public:
    Ref<Node> victim;
    Ref<Component> toDisable;
    void onUpdate() override {
        trace().push_back("spoiler.update");
        destroyNow(victim);
        // Both references are read at the time of the update, so a component that is already gone
        // is simply skipped.
        if (Component* c = toDisable.get()) c->setEnabled(false);
    }
};

}  // namespace

TEST_F(FrameOrder, ComponentsDestroyedOrDisabledDuringAPhaseAreSkippedForTheRestOfIt) {
    Ref<Node> s = Node::create("S");
    Ref<Node> v = Node::create("V");
    Ref<Node> d = Node::create("D");
    // S is created first, so its update runs before those of V and D and can still cancel them in
    // the same phase.
    auto& spoiler = s->attach<Spoiler>();
    v->attach<Tracer>("V");
    spoiler.victim = v;
    spoiler.toDisable = Ref<Component>(&d->attach<Tracer>("D"));
    h.frame(0.0);
    const auto& t = trace();
    EXPECT_EQ(std::count(t.begin(), t.end(), "V.update"), 0);
    EXPECT_EQ(std::count(t.begin(), t.end(), "D.update"), 0);
    // Being disabled also holds for the later phases of the frame, not just for the update pass in
    // which it happened.
    EXPECT_EQ(std::count(t.begin(), t.end(), "D.after"), 0);
    EXPECT_NE(std::find(t.begin(), t.end(), "V.destroyed"), t.end());
}

namespace {

// Together these types cover hooks that are easy to miss: one inherited from an intermediate base,
// two that are private in the class that overrides them, and a component with nothing but a start
// hook.
struct UpdatesViaBase : Component {
    void onUpdate() override { trace().push_back("base.update"); }
};
struct FromTheBase : UpdatesViaBase {
    void onStart() override { trace().push_back("derived.start"); }
};
class PrivateHooks : public Component {
    void onFixedStep() override { trace().push_back("private.fixed"); }
    void onAfterUpdate() override { trace().push_back("private.after"); }
};
struct StartOnly : Component {
    void onStart() override { trace().push_back("only.start"); }
};

}  // namespace

TEST_F(FrameOrder, HooksOverriddenInABaseOrOutOfReachStillRun) {
    Ref<Node> n = Node::create("N");
    n->attach<FromTheBase>();
    n->attach<PrivateHooks>();
    n->attach<StartOnly>();
    h.frame(0.0);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "derived.start"), 1);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "only.start"), 1);
    trace().clear();
    // Exactly one fixed step long, so each hook is expected once.
    h.frame(0.02);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "base.update"), 1);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "private.fixed"), 1);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "private.after"), 1);
    // A second instance of a type already in use must get its own start call.
    Ref<Node> later = Node::create("Later");
    later->attach<StartOnly>();
    trace().clear();
    h.frame(0.0);
    EXPECT_EQ(std::count(trace().begin(), trace().end(), "only.start"), 1);
}
