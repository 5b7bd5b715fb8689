/*
 * Advances the program one frame at a time: step() updates the clocks, then walks the phases in a
 * fixed order, calling component hooks, registered systems, queued events and waiting routines.
 * All of it shares one Loop object. Opening a phase raises a sequence number that ComponentLife
 * uses to decide who takes part, so beginPhase() must come before a phase's hooks. Pause, focus
 * and quit notices bypass that number and go to live components, either at once or through the
 * event queue.
 */
#include "platform/frame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <thread>
#include <vector>

#include "platform/app.h"
#include "platform/input.h"
#include "platform/lifecycle.h"
#include "platform/scene.h"
#include "platform/thread_check.h"

namespace plat {
namespace {

using SteadyClock = std::chrono::steady_clock;

struct System {
    frame::SystemId id;
    Phase phase;
    int order;
    std::function<void()> fn;
};

struct Handler {
    frame::SystemId id;
    std::function<void()> fn;
};

struct Loop {
    std::uint64_t phaseSeq = 1;
    Phase phase = Phase::Destruction;
    bool inFrame = false;
    bool inFixedStep = false;
    std::int64_t accumulatorUs = 0;
    double delta = 0.0;
    double unscaledDelta = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    std::uint64_t frames = 0;
    float timeScale = 1.0f;
    bool manual = false;
    SteadyClock::time_point start = SteadyClock::now();
    SteadyClock::time_point frameStart = start;
    bool timedBefore = false;
    std::vector<System> systems;  // sorted by phase, then order, then registration
    std::deque<std::function<void()>> events;
    std::vector<Handler> backgroundHandlers;
    std::vector<Handler> quitHandlers;
    // Shared by systems and both handler lists, so an id names at most one registration and
    // removeSystem() can search all three lists with it.
    frame::SystemId nextId = 1;
};

Loop& loop() {
    static Loop* l = new Loop();
    return *l;
}

constexpr std::int64_t kFixedStepUs = 20000;

void beginPhase(Phase p) {
    loop().phase = p;
    ++loop().phaseSeq;
}

void runSystems(Phase p) {
    // Copied first because a system may add or remove systems, which would invalidate iterators
    // into the list. One removed by an earlier system still runs this once; one added now waits
    // until the phase runs again.
    std::vector<std::function<void()>> fns;
    for (const System& s : loop().systems) {
        if (s.phase == p) fns.push_back(s.fn);
    }
    for (auto& fn : fns) fn();
}

// Calls `hook` on every started component of `list` eligible in the current phase (snapshot rule).
template <class Hook>
void forEachEligible(const std::vector<Component*>& list, Hook hook) {
    const std::uint64_t seq = loop().phaseSeq;
    for (Component* c : list) {
        // Tested right before each call, not once up front, so a hook that disables a later
        // component takes effect in the same pass.
        if (ComponentLife::eligible(*c, seq) && ComponentLife::started(*c)) hook(*c);
    }
}

template <class Hook>
void forEachLive(Hook hook) {
    for (Component* c : ComponentLife::runOrder()) {
        if (ComponentLife::isLive(*c)) hook(*c);
    }
}

void runFixedSteps() {
    beginPhase(Phase::FixedStep);
    Loop& l = loop();
    // Whole microseconds make the comparison and subtraction below exact. With 0.05 s frames the
    // first adds 50000, runs two steps and keeps 10000; the second reaches 60000 and runs three.
    // At time scale 0 nothing is added, so no step runs.
    l.accumulatorUs += static_cast<std::int64_t>(std::llround(l.delta * 1e6));
    while (l.accumulatorUs >= kFixedStepUs) {
        l.accumulatorUs -= kFixedStepUs;
        l.inFixedStep = true;
        // Each step gets its own sequence number, so the snapshot rule holds per step and not per
        // frame.
        ++l.phaseSeq;
        forEachEligible(ComponentLife::runOrder(kFixedStepHook), [](Component& c) { c.onFixedStep(); });
        runSystems(Phase::FixedStep);
        l.inFixedStep = false;
    }
}

void runEvents() {
    beginPhase(Phase::Events);
    input::sample();
    std::deque<std::function<void()>> events;
    // Taking the whole queue first means an event queued by another event waits for the next
    // frame, rather than growing the container being walked.
    events.swap(loop().events);
    for (auto& e : events) e();
    runSystems(Phase::Events);
}

void runStart() {
    beginPhase(Phase::Start);
    const std::uint64_t seq = loop().phaseSeq;
    for (Component* c : ComponentLife::unstarted()) {
        if (!ComponentLife::eligible(*c, seq) || ComponentLife::started(*c)) continue;
        ComponentLife::markStarted(*c);
        c->onStart();
    }
    ComponentLife::forgetStarted();
}

void runUpdate() {
    beginPhase(Phase::Update);
    runSystems(Phase::Update);
    forEachEligible(ComponentLife::runOrder(kUpdateHook), [](Component& c) { c.onUpdate(); });
}

void runAfterUpdate() {
    beginPhase(Phase::AfterUpdate);
    forEachEligible(ComponentLife::runOrder(kAfterUpdateHook), [](Component& c) { c.onAfterUpdate(); });
}

void pace() {
    const int fps = app::targetFrameRate();
    if (loop().manual || fps <= 0) return;
    // Counted from the start of the frame, so work already done shortens the sleep: at 50 fps a
    // frame that took 12 ms sleeps about 8 ms, and one over 20 ms does not wait.
    const auto target = loop().frameStart + std::chrono::duration_cast<SteadyClock::duration>(
                                                std::chrono::duration<double>(1.0 / fps));
    std::this_thread::sleep_until(target);
}

frame::SystemId addHandler(std::vector<Handler>& list, std::function<void()> fn) {
    const frame::SystemId id = loop().nextId++;
    list.push_back({id, std::move(fn)});
    return id;
}

void runHandlers(const std::vector<Handler>& list) {
    std::vector<Handler> copy = list;
    for (auto& h : copy) h.fn();
}

}  // namespace

// ---- Component ----

Component::Component() { ObjectSlots::add(*this); }

Component::~Component() { ObjectSlots::remove(*this); }

Ref<Node> Component::nodeRef() const { return Ref<Node>(node_); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (node_) ComponentLife::refreshComponent(*this);
}

bool Component::isActiveAndEnabled() const { return ComponentLife::isLive(*this); }

RoutineHandle Component::startRoutine(Routine routine) { return routines::start(*this, std::move(routine)); }

void Component::stopRoutine(RoutineHandle handle) { routines::stop(handle); }

void Component::stopAllRoutines() { routines::stopAllOf(*this); }

namespace frame_detail {
std::uint64_t phaseSequence() { return loop().phaseSeq; }
}  // namespace frame_detail

namespace frame {

SystemId addSystem(Phase phase, std::function<void()> fn, int order) {
    Loop& l = loop();
    const SystemId id = l.nextId++;
    System s{id, phase, order, std::move(fn)};
    // upper_bound places the new system after those with equal phase and order, which is what
    // keeps ties in registration order.
    auto at = std::upper_bound(l.systems.begin(), l.systems.end(), s, [](const System& a, const System& b) {
        if (a.phase != b.phase) return a.phase < b.phase;
        return a.order < b.order;
    });
    l.systems.insert(at, std::move(s));
    return id;
}

void removeSystem(SystemId id) {
    auto match = [id](const auto& s) { return s.id == id; };
    Loop& l = loop();
    std::erase_if(l.systems, match);
    std::erase_if(l.backgroundHandlers, match);
    std::erase_if(l.quitHandlers, match);
}

void queueEvent(std::function<void()> fn) { loop().events.push_back(std::move(fn)); }

void step(double unscaledDelta) {
    thread_check::assertMainThread("frame::step");
    // Done before frameStart is taken, so time spent switching scenes here enters neither this
    // frame's delta nor the next one measured by runFrame().
    app::handleSceneSwitch();
    Loop& l = loop();
    // A 2 s stall counts as a third of a second, which at time scale 1 limits a frame to 17 fixed
    // steps, leftover included. A negative delta counts as 0.
    const double dt = std::clamp(unscaledDelta, 0.0, kMaxDelta);
    l.frameStart = SteadyClock::now();
    l.unscaledDelta = dt;
    l.delta = dt * l.timeScale;
    l.time += l.delta;
    l.unscaledTime += dt;
    ++l.frames;
    l.inFrame = true;

    runFixedSteps();
    runEvents();
    runStart();
    runUpdate();
    beginPhase(Phase::Routines);
    routines::resumeWaiting();
    beginPhase(Phase::Animation);
    runSystems(Phase::Animation);
    runAfterUpdate();
    beginPhase(Phase::LateSystems);
    runSystems(Phase::LateSystems);
    beginPhase(Phase::Render);
    runSystems(Phase::Render);
    beginPhase(Phase::EndOfFrame);
    runSystems(Phase::EndOfFrame);
    routines::resumeEndOfFrame();
    beginPhase(Phase::Present);
    runSystems(Phase::Present);
    pace();
    beginPhase(Phase::Destruction);
    runDeferredDestruction();
    runSystems(Phase::Destruction);
    l.inFrame = false;
}

void runFrame() {
    Loop& l = loop();
    const auto now = SteadyClock::now();
    double dt = kFixedStep;
    if (l.timedBefore) dt = std::chrono::duration<double>(now - l.frameStart).count();
    l.timedBefore = true;
    step(dt);
}

Phase currentPhase() { return loop().phase; }
bool inFrame() { return loop().inFrame; }

void enterBackground() {
    forEachLive([](Component& c) { c.onFocus(false); });
    forEachLive([](Component& c) { c.onPause(true); });
    runHandlers(loop().backgroundHandlers);
}

void enterForeground() {
    // The lambda walks the components when it is delivered, so it reaches those live at that
    // moment, not those live when the app returned.
    queueEvent([] {
        forEachLive([](Component& c) { c.onPause(false); });
        forEachLive([](Component& c) { c.onFocus(true); });
    });
}

void focusChanged(bool focused) {
    queueEvent([focused] { forEachLive([focused](Component& c) { c.onFocus(focused); }); });
}

SystemId addBackgroundHandler(std::function<void()> fn) { return addHandler(loop().backgroundHandlers, std::move(fn)); }
SystemId addQuitHandler(std::function<void()> fn) { return addHandler(loop().quitHandlers, std::move(fn)); }

bool handleQuitRequest() {
    if (!app::quitRequested()) return false;
    forEachLive([](Component& c) { c.onQuit(); });
    runHandlers(loop().quitHandlers);
    routines::reset();
    scene::destroyAll();
    return true;
}

void debugGuiPass() {
    forEachLive([](Component& c) { c.onDebugGui(); });
}

void reset() {
    routines::reset();
    scene::destroyAll();
    Loop& l = loop();
    l.accumulatorUs = 0;
    l.delta = l.unscaledDelta = l.time = l.unscaledTime = 0.0;
    l.frames = 0;
    l.timeScale = 1.0f;
    // Comes after destroyAll(), so events queued by hooks during the teardown are dropped as well.
    l.events.clear();
    // The next runFrame() then reports kFixedStep instead of the gap since the last frame before
    // the reset.
    l.timedBefore = false;
    l.start = SteadyClock::now();
    input::reset();
    app::clearQuitRequest();
}

}  // namespace frame

namespace clock {

// Hooks can use the same call in both places. time() has no such case and keeps the frame's value
// through all its fixed steps.
double delta() { return loop().inFixedStep ? kFixedStep : loop().delta; }
double unscaledDelta() { return loop().inFixedStep ? kFixedStep : loop().unscaledDelta; }
double time() { return loop().time; }
double unscaledTime() { return loop().unscaledTime; }
double realtime() {
    if (loop().manual) return loop().unscaledTime;
    return std::chrono::duration<double>(SteadyClock::now() - loop().start).count();
}
std::uint64_t frameCount() { return loop().frames; }
float timeScale() { return loop().timeScale; }
// Takes effect at the next step(), since the current frame's delta is already computed. Negative
// scales become 0, so scaled time cannot run backwards.
void setTimeScale(float scale) { loop().timeScale = std::max(0.0f, scale); }
void setManual(bool manual) { loop().manual = manual; }

}  // namespace clock

}  // namespace plat
