/*
 * Checks how pan and pinch recognisers turn touch and mouse input into state changes. A test
 * queues events on the input backend, runs a frame with step(), then compares what watch() logged
 * with the expected states, deltas and focus points. Events queued before the same step() count as
 * one frame's movement, so the placing of the step() calls is part of each test. Recognisers hang
 * on a component of a scene node that the fixture creates, while density and pick ray are global
 * settings that it puts back after each test.
 */
#include "platform/gesture.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/testing/harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plat;
using gesture::State;

namespace {

// Empty on purpose: gesture::add needs a component as owner, and this one brings no behaviour of
// its own.
struct Holder : Component {};

// A copy of the recogniser's values at the moment of a report. The getters show only the latest
// values, so earlier deltas can be checked only through these copies.
struct Report {
    State state;
    Vec2 delta;
    Vec2 focus;
};

class Gestures : public ::testing::Test {
protected:
    void SetUp() override {
        camera_ = Node::create("Camera");
        owner_ = Ref<Component>(refOf(camera_->attach<Holder>()));
    }
    void TearDown() override {
        frame::reset();
        // Density and pick ray live outside the fixture. Left at 2.0, the density would double the
        // pan threshold for whichever test runs next.
        gesture::setDensity(1.0f);
        gesture::setPickRay({});
    }

    // Hooks the log up before the recogniser is added, so no report can be missed. The handler
    // keeps a reference to the log, which therefore has to outlive the reports. The same pointer
    // is returned so that a test can create, register and keep a recogniser in one expression.
    template <class R>
    std::shared_ptr<R> watch(std::shared_ptr<R> recogniser, std::vector<Report>& log) {
        recogniser->onStateUpdated.add(
            [&log](gesture::Recogniser& g) { log.push_back({g.state(), g.delta(), g.focus()}); });
        gesture::add(owner_, recogniser);
        return recogniser;
    }
    template <class R>
    std::shared_ptr<R> watch(std::shared_ptr<R> recogniser) {
        return watch(std::move(recogniser), log_);
    }

    void step() { harness_.frame(); }
    static input::Backend& in() { return input::backend(); }
    static std::vector<State> statesOf(const std::vector<Report>& log) {
        std::vector<State> out;
        for (const Report& r : log) out.push_back(r.state);
        return out;
    }
    std::vector<State> states() const { return statesOf(log_); }

    plat::testing::Harness harness_;  // first member: it resets the loop before SetUp builds the scene
    Ref<Node> camera_;
    Ref<Component> owner_;
    std::vector<Report> log_;
};

struct ThresholdCase {
    float density;
    float justShort;
    float enough;
};

class PanThreshold : public Gestures, public ::testing::WithParamInterface<ThresholdCase> {};

// The second move goes back to the starting x and travels along y instead. This shows that the
// threshold applies to the straight distance from the press, not to the path length: at density 1
// the focus goes from (109.5, 100) to (100, 110), a path far longer than 10 px, yet it ends
// exactly 10 px from the start.
TEST_P(PanThreshold, BeginsOnceTheFocusHasMovedTheScaledDistance) {
    const ThresholdCase c = GetParam();
    gesture::setDensity(c.density);
    auto pan = watch(std::make_shared<gesture::Pan>(1, 1));
    in().touchBegin(1, {100, 100});
    step();
    in().touchMove(1, {100 + c.justShort, 100});
    step();
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(pan->state(), State::Idle);
    in().touchMove(1, {100, 100 + c.enough});
    step();
    ASSERT_EQ(states(), std::vector<State>{State::Started});
    EXPECT_EQ(pan->startFocus(), Vec2(100, 100));
    EXPECT_EQ(pan->focus(), Vec2(100, 100 + c.enough));
    // The movement that crossed the threshold is swallowed: Started carries a zero delta, and only
    // later movement is reported.
    EXPECT_EQ(pan->delta(), Vec2(0, 0));
}

// The threshold is 10 px times the density, so 19.5 px is still too short at density 2. Each pair
// brackets the limit within half a pixel, and the upper value shows that reaching it exactly is
// enough.
INSTANTIATE_TEST_SUITE_P(Density, PanThreshold,
                         ::testing::Values(ThresholdCase{1.0f, 9.5f, 10.0f}, ThresholdCase{2.0f, 19.5f, 20.0f}));

TEST_F(Gestures, PanRunsOncePerFrameWithTheFrameDeltaThenFinishes) {
    auto pan = watch(std::make_shared<gesture::Pan>(1, 1));
    in().touchBegin(1, {100, 100});
    step();
    in().touchMove(1, {120, 100});
    step();  // Started
    in().touchMove(1, {125, 100});
    in().touchMove(1, {130, 104});
    step();  // one Running for both moves
    step();  // no movement: no report
    in().touchMove(1, {140, 104});
    step();
    in().touchEnd(1, {140, 104});
    step();
    ASSERT_EQ(states(), (std::vector<State>{State::Started, State::Running, State::Running, State::Finished}));
    // Measured from the focus at the previous report, (120, 100), to the last position of the
    // frame, (130, 104). The stop at (125, 100) leaves no trace.
    EXPECT_EQ(log_[1].delta, Vec2(10, 4));
    EXPECT_EQ(log_[2].delta, Vec2(10, 0));
    EXPECT_EQ(log_[3].delta, Vec2(0, 0));
    EXPECT_EQ(log_[3].focus, Vec2(140, 104));
    // 20 px right and 4 px up over the three frames since Started.
    EXPECT_NEAR(pan->velocity().x, 400.0f, 1.0f);
    EXPECT_NEAR(pan->velocity().y, 80.0f, 1.0f);
}

struct DragCase {
    std::string name;
    bool mouse;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DragCase. Failures then show the case name instead of raw bytes.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class ScriptedDrag : public Gestures, public ::testing::WithParamInterface<DragCase> {};

// 100 px in 5 steps is 20 px a frame. The first step crosses the threshold and gives Started, the
// other four give Running with 20 px each, so the deltas add up to 80.
TEST_P(ScriptedDrag, OneReportPerFrameAddingUpToTheMovement) {
    auto pan = watch(std::make_shared<gesture::Pan>(1, 1));
    if (GetParam().mouse) {
        harness_.mouseDrag({100, 100}, {100, 200}, 5);
    } else {
        harness_.drag({100, 100}, {100, 200}, 5);
    }
    ASSERT_EQ(states(), (std::vector<State>{State::Started, State::Running, State::Running, State::Running,
                                            State::Running, State::Finished}));
    Vec2 moved(0.0f);
    for (const Report& r : log_) moved += r.delta;
    EXPECT_EQ(moved, Vec2(0, 80)) << "the 20 px that crossed the threshold are not reported again";
    EXPECT_EQ(pan->focus(), Vec2(100, 200));
    EXPECT_NEAR(pan->velocity().y, 20.0f * 60.0f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Harness, ScriptedDrag,
                         ::testing::Values(DragCase{"touch", false}, DragCase{"mouse", true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Gestures, TapFailsAndASecondTouchEndsAOneTouchPan) {
    auto pan = watch(std::make_shared<gesture::Pan>(1, 1));
    in().touchBegin(1, {100, 100});
    step();
    // Lifted after 2 px, well short of the threshold, so the pan fails without having started. The
    // second half shows that the same recogniser is ready again once the touch is gone.
    in().touchEnd(1, {102, 100});
    step();
    EXPECT_EQ(states(), std::vector<State>{State::Failed});

    log_.clear();
    in().touchBegin(2, {100, 100});
    step();
    in().touchMove(2, {100, 130});
    step();
    // Two touches exceed the maximum of one, which finishes the running pan although neither
    // finger was lifted.
    in().touchBegin(3, {300, 300});
    step();
    EXPECT_EQ(states(), (std::vector<State>{State::Started, State::Finished}));
}

struct MouseCase {
    std::string name;
    int button;
    int minTouches;
    int maxTouches;
    bool pans;
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class MousePan : public Gestures, public ::testing::WithParamInterface<MouseCase> {};

// Button 0 counts as one touch, buttons 1 and 2 as two. When the count does not fit the pan's
// range the log stays empty: there is not even a Failed report.
TEST_P(MousePan, ButtonsStandInForTouches) {
    const MouseCase c = GetParam();
    auto pan = watch(std::make_shared<gesture::Pan>(c.minTouches, c.maxTouches));
    in().moveMouse({100, 100});
    in().pressButton(c.button);
    step();
    in().moveMouse({130, 100});
    step();
    in().moveMouse({140, 90});
    step();
    in().releaseButton(c.button);
    step();
    if (!c.pans) {
        EXPECT_TRUE(log_.empty());
        return;
    }
    ASSERT_EQ(states(), (std::vector<State>{State::Started, State::Running, State::Finished}));
    EXPECT_EQ(log_[1].delta, Vec2(10, -10));
    EXPECT_EQ(pan->startFocus(), Vec2(100, 100));
}

INSTANTIATE_TEST_SUITE_P(Desktop, MousePan,
                         ::testing::Values(MouseCase{"left_is_one_touch", 0, 1, 1, true},
                                           MouseCase{"right_drag_is_a_two_finger_pan", 1, 2, 2, true},
                                           MouseCase{"middle_drag_is_a_two_finger_pan", 2, 2, 2, true},
                                           MouseCase{"right_drag_is_not_one_touch", 1, 1, 1, false},
                                           MouseCase{"left_is_not_two_touches", 0, 2, 2, false}),
                         [](const auto& info) { return info.param.name; });

// The right button alone would satisfy this two-touch pan, as the Desktop cases show, and 40 px is
// far beyond the threshold. Only the resting touch keeps it from starting.
TEST_F(Gestures, MouseIsIgnoredWhileATouchIsDown) {
    watch(std::make_shared<gesture::Pan>(2, 2));
    in().touchBegin(1, {50, 50});
    in().moveMouse({100, 100});
    in().pressButton(1);
    step();
    in().moveMouse({140, 100});
    step();
    EXPECT_TRUE(log_.empty());
}

TEST_F(Gestures, PinchScaleIsTheDistanceRatioSinceTheLastReport) {
    auto pinch = watch(std::make_shared<gesture::Pinch>());
    in().touchBegin(1, {100, 100});
    in().touchBegin(2, {200, 100});
    step();
    // The fingers start 100 px apart. A change of 5 px is too little to begin, while 12 px is
    // enough.
    in().touchMove(2, {205, 100});
    step();
    EXPECT_TRUE(log_.empty());
    in().touchMove(2, {212, 100});
    step();
    ASSERT_EQ(states(), std::vector<State>{State::Started});
    EXPECT_FLOAT_EQ(pinch->scaleMultiplier(), 1.0f);
    in().touchMove(2, {240, 100});
    step();
    ASSERT_EQ(pinch->state(), State::Running);
    // The base is the distance at the last report, not at the press: 140 / 112 = 1.25. Closing to
    // 112 px next gives 0.8, so multiplying the reported factors gives the total scale since
    // Started.
    EXPECT_FLOAT_EQ(pinch->scaleMultiplier(), 140.0f / 112.0f);
    EXPECT_EQ(pinch->focus(), Vec2(170, 100));
    in().touchMove(1, {128, 100});
    step();
    EXPECT_FLOAT_EQ(pinch->scaleMultiplier(), 112.0f / 140.0f);
    in().touchEnd(1, {128, 100});
    step();
    EXPECT_EQ(states(), (std::vector<State>{State::Started, State::Running, State::Running, State::Finished}));
}

TEST_F(Gestures, DestroyedOwnerDropsItsRecogniser) {
    auto pan = watch(std::make_shared<gesture::Pan>(1, 1));
    destroy(camera_);
    step();  // the destruction takes effect at the end of this frame
    in().touchBegin(1, {100, 100});
    step();
    in().touchMove(1, {150, 100});
    step();
    EXPECT_TRUE(log_.empty());
    // A count of one means that only the local variable pan still holds it.
    EXPECT_EQ(pan.use_count(), 1) << "the toolkit still holds the recogniser";
}

TEST_F(Gestures, ExclusiveRecogniserKeepsOthersFromBeginning) {
    std::vector<Report> otherLog;
    auto first = watch(std::make_shared<gesture::Pan>(1, 1));
    // Both pans see the same touch and cross the threshold in the same frame. The exclusive one
    // was added first and starts; the other gets Failed instead of Started.
    auto other = watch(std::make_shared<gesture::Pan>(1, 1), otherLog);
    first->setExclusive(true);
    in().touchBegin(1, {100, 100});
    step();
    in().touchMove(1, {100, 150});
    step();
    EXPECT_EQ(states(), std::vector<State>{State::Started});
    EXPECT_EQ(statesOf(otherLog), std::vector<State>{State::Failed});
    in().touchMove(1, {100, 170});
    step();
    EXPECT_EQ(other->state(), State::Failed) << "a refused recogniser waits for the touches to lift";
}

struct RestrictCase {
    std::string name;
    Vec2 start;
    State expected;
};

void PrintTo(const RestrictCase& c, std::ostream* os) { *os << c.name; }

class Restricted : public Gestures, public ::testing::WithParamInterface<RestrictCase> {};

TEST_P(Restricted, BeginsOnlyOverTheNodesColliders) {
    const RestrictCase c = GetParam();
    // An orthographic view: pixel (x, y) looks down +Z from (x / 100, y / 100).
    gesture::setPickRay([](Vec2 px) { return std::optional<Ray>(Ray{{px.x / 100, px.y / 100, -10}, kForward}); });
    Ref<Node> prop = Node::create("Prop");
    Ref<Node> part = Node::create("Part", prop);
    // Only the child carries a shape; the prop has none. Pixel (100, 100) maps to (1, 1) and hits
    // the child, which counts as hitting the prop. Pixel (300, 100) maps to (3, 1) and meets only
    // the large box, so the pan fails.
    part->setLocalPosition({1, 1, 0});
    part->attach<HitShape>();
    Node::create("Elsewhere")->attach<HitShape>().setBox({20, 20, 1});  // covers everything, but not the prop

    auto pan = watch(std::make_shared<gesture::Pan>(1, 1));
    pan->restrictTo(prop);
    in().touchBegin(1, c.start);
    step();
    in().touchMove(1, c.start + Vec2(30, 0));
    step();
    EXPECT_EQ(states(), std::vector<State>{c.expected});
}

INSTANTIATE_TEST_SUITE_P(Picking, Restricted,
                         ::testing::Values(RestrictCase{"over_a_child_collider", {100, 100}, State::Started},
                                           RestrictCase{"beside_it", {300, 100}, State::Failed}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
