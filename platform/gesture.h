// gesture.h: pan and pinch recognisers over touches (and the mouse on the desktop).
//
//   auto pan = std::make_shared<gesture::Pan>(1, 1);
//   pan->onStateUpdated.add([](gesture::Recogniser& g) {
//       if (g.state() == gesture::State::Running) orbitBy(g.delta());
//   });
//   gesture::add(refOf<Component>(*this), pan);   // dropped when this component is destroyed
//
// Each frame, in the update phase before the components update, every registered recogniser whose
// owner is enabled and active in the tree looks at the touches and raises onStateUpdated for each
// state it reports. There is no arbitration: recognisers run side by side unless one is exclusive.
//
// Lifecycle: a recogniser starts tracking when its touch count enters its range (state still Idle);
// it reports Started once the focus (pinch: the distance between the touches) has changed by the
// threshold, Running at most once per frame while the focus or distance keeps changing, and Finished
// in the frame the touch count leaves the range. Failed means the touches left the range before the
// threshold, or the start was refused (another exclusive recogniser executing, or restrictTo missed).
//
// Mouse: with no touch down, the left button is one touch at the pointer, and a right or middle
// drag is two touches at the pointer (a two-finger pan; there is no pinch from a mouse).
#pragma once

#include "platform/event.h"
#include "platform/frame.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/ray.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plat {
class Node;
}

namespace plat::gesture {

enum class State { Idle, Started, Running, Finished, Failed };

// The touch points a recogniser sees in one frame (released touches excluded).
struct Contacts {
    std::vector<int> ids;
    std::vector<Vec2> points;
    int count() const { return static_cast<int>(points.size()); }
    Vec2 centroid() const;
    // Distance between the first two points (0 with fewer).
    float spread() const;
};

class Recogniser {
public:
    virtual ~Recogniser() = default;
    Recogniser(const Recogniser&) = delete;
    Recogniser& operator=(const Recogniser&) = delete;

    State state() const { return state_; }
    // Started or Running.
    bool executing() const { return state_ == State::Started || state_ == State::Running; }
    // Centroid of the touches, screen pixels (bottom-left origin).
    Vec2 focus() const { return focus_; }
    Vec2 startFocus() const { return startFocus_; }
    // Focus change since the previous report (zero at Started and Finished).
    Vec2 delta() const { return delta_; }
    // Pixels per second over the last 0.1 s of movement; read it at Finished for a fling.
    Vec2 velocity() const { return velocity_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // While this one executes, no other recogniser may begin.
    bool exclusive() const { return exclusive_; }
    void setExclusive(bool exclusive) { exclusive_ = exclusive; }
    // Begin only when a ray through the start focus hits a collider of `node` or its descendants
    // (none: no restriction). Once the node is destroyed the recogniser never begins.
    void restrictTo(Ref<Node> node);

    Event<Recogniser&> onStateUpdated;

    // Advances one frame; called by the toolkit. `blocked` tells whether another exclusive recogniser
    // is executing; it is asked only when a gesture is about to begin.
    void update(const Contacts& contacts, double now, float threshold, const std::function<bool()>& blocked);
    // Back to Idle without a report (owner disabled or deactivated).
    void cancel();
    // Idle, not tracking and not waiting for a release: a frame without touches leaves it so,
    // whether it is updated or cancelled.
    bool atRest() const { return state_ == State::Idle && !tracking_ && !waitForRelease_; }

protected:
    Recogniser(int minTouches, int maxTouches);
    // Has the gesture changed enough since tracking started to begin?
    virtual bool passedThreshold(const Contacts& contacts, float threshold) const = 0;
    // Pinch distance bookkeeping: taken as the reference at Started and when the touches change,
    // compared at each frame, advanced at each Running report.
    virtual void beginShape(const Contacts& contacts) {}
    virtual bool shapeChanged(const Contacts& contacts) const { return false; }
    virtual void advanceShape(const Contacts& contacts) {}

    const Contacts& trackedStart() const { return start_; }

private:
    bool inRange(int count) const { return count >= minTouches_ && count <= maxTouches_ && count > 0; }
    void report(State state);
    void track(const Contacts& contacts, double now, float threshold, const std::function<bool()>& blocked);
    void execute(const Contacts& contacts, double now);
    bool restrictionAllows() const;
    void remember(double now, Vec2 focus);

    struct Sample {
        double time;
        Vec2 focus;
    };

    int minTouches_;
    int maxTouches_;
    bool enabled_ = true;
    bool exclusive_ = false;
    Ref<Node> restriction_;
    bool restricted_ = false;

    State state_ = State::Idle;
    bool tracking_ = false;
    bool waitForRelease_ = false;  // refused or failed: wait until the touches leave the range
    Contacts start_;
    std::vector<int> ids_;
    Vec2 focus_{0.0f};
    Vec2 startFocus_{0.0f};
    Vec2 delta_{0.0f};
    Vec2 velocity_{0.0f};
    std::deque<Sample> history_;
};

// Pan with a touch count in [minTouches, maxTouches].
class Pan : public Recogniser {
public:
    Pan(int minTouches, int maxTouches) : Recogniser(minTouches, maxTouches) {}

private:
    bool passedThreshold(const Contacts& contacts, float threshold) const override;
};

// Exactly two touches; scaleMultiplier() is the distance between them now over the distance at the
// previous report.
class Pinch : public Recogniser {
public:
    Pinch() : Recogniser(2, 2) {}
    float scaleMultiplier() const { return scaleMultiplier_; }

private:
    bool passedThreshold(const Contacts& contacts, float threshold) const override;
    void beginShape(const Contacts& contacts) override;
    bool shapeChanged(const Contacts& contacts) const override;
    void advanceShape(const Contacts& contacts) override;

    float reportedSpread_ = 0.0f;
    float scaleMultiplier_ = 1.0f;
};

// Registers `recogniser` until remove() or until `owner` is destroyed; it runs only while the owner
// is enabled and active in the tree (otherwise it drops back to Idle without a report). Adding one
// twice does nothing.
void add(Ref<Component> owner, std::shared_ptr<Recogniser> recogniser);
void remove(const Recogniser& recogniser);

// Pixels per density-independent pixel (1 by default); the start threshold is 10 times this.
void setDensity(float density);
float density();

// How restrictTo turns a screen pixel into a world ray (the main camera's rayThroughPixel). Without
// one, restricted recognisers never begin.
void setPickRay(std::function<std::optional<Ray>(Vec2 pixel)> pickRay);

}  // namespace plat::gesture
