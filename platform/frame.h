// frame.h: components, their hooks, and the frame loop that runs them.
//
// A frame runs twelve phases in order (see Phase). Each phase iterates a snapshot taken when it
// begins: a component created, enabled or activated during a phase joins from the next one it
// is eligible for (so one activated during updates starts and updates in the next frame); one
// disabled, deactivated or destroyed during a phase is skipped for the rest of it.
//
// Subsystems plug into the loop with frame::addSystem(phase, fn): event pollers (HTTP, downloads)
// in Phase::Events, toolkits (UI, gestures, gizmos, in that order) in Phase::Update before the
// components update, animation players in Phase::Animation, hair and widget layout in
// Phase::LateSystems, the renderer in Phase::Render and Phase::Present, captures in
// Phase::EndOfFrame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/handle.h"
#include "platform/routine.h"

namespace plat {

class Node;

class Component : public Object {
public:
    Component();
    ~Component() override;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The node this component is attached to (valid for the component's whole life).
    Node& node() const { return *node_; }
    Ref<Node> nodeRef() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Active in the tree and enabled: the component gets hooks.
    bool isActiveAndEnabled() const;

    // Runs `routine` at once up to its first suspension. Empty handle (and one warning) when the
    // node is not active in the tree.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // The registered type name (PLAT_COMPONENT), or "" for unregistered types.
    std::string typeName() const;

    // Hooks; see platform.md section 5 for when each runs.
    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onAfterUpdate() {}
    virtual void onFixedStep() {}
    virtual void onEnabled() {}
    virtual void onDisabled() {}
    virtual void onPause(bool paused) {}
    virtual void onFocus(bool focused) {}
    virtual void onQuit() {}
    virtual void onDestroyed() {}
    virtual void onDebugGui() {}

private:
    friend class Node;
    friend struct ComponentLife;
    friend struct SceneStore;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;     // onCreate ran
    bool started_ = false;     // onStart ran
    bool live_ = false;        // "active in the tree and enabled" as last delivered
    bool destroyed_ = false;   // onDestroyed ran or the component was removed
    bool inTree_ = false;      // node active in the tree as last seen (routines stop on false)
    bool pendingDetach_ = false;
    std::uint8_t frameHooks_ = 0xFF;  // the FrameHook bits of the hooks its type overrides
    std::uint64_t liveSince_ = 0;  // phase sequence number at which live_ became true
    std::size_t order_ = 0;        // index in the run order (first activation, then attach)
};

// The per-frame hooks, as bits: the frame loop calls each only on components whose type overrides it.
enum FrameHook : std::uint8_t { kFixedStepHook = 1, kUpdateHook = 2, kAfterUpdateHook = 4 };

// The twelve phases of a frame, in order.
enum class Phase {
    FixedStep,    // each fixed step: onFixedStep, then systems (cloth)
    Events,       // input sampled, queued events delivered, then systems (HTTP, downloads)
    Start,        // onStart
    Update,       // systems first (UI, gestures, gizmos), then onUpdate
    Routines,     // routines waiting for frames, seconds or conditions
    Animation,    // systems (animation players)
    AfterUpdate,  // onAfterUpdate
    LateSystems,  // systems (hair springs, widget layout)
    Render,       // systems (shadows, main camera, fish-eye, UI camera)
    EndOfFrame,   // systems, then routines waiting for the end of the frame
    Present,      // systems (swap buffers), then pacing to the target frame rate
    Destruction,  // deferred destruction, then systems (freeing unreferenced assets)
};

inline constexpr double kFixedStep = 0.02;
inline constexpr double kMaxDelta = 1.0 / 3.0;

namespace frame {

using SystemId = std::uint64_t;

// Registers `fn` to run in `phase` every frame; lower `order` runs first (ties: registration
// order). Systems run on the main thread like every hook.
SystemId addSystem(Phase phase, std::function<void()> fn, int order = 0);
void removeSystem(SystemId id);

// Queues a platform event for the next event phase (delivered in arrival order).
void queueEvent(std::function<void()> fn);

// Runs one frame with the given unscaled delta (seconds; capped at kMaxDelta).
void step(double unscaledDelta);
// Runs one frame timed by the real clock (the first frame reports kFixedStep).
void runFrame();
// The phase running now (Phase::Destruction between frames).
Phase currentPhase();
bool inFrame();

// Going to the background: onFocus(false) then onPause(true) at once, then the background
// handlers (preference commit). Returning queues onPause(false) then onFocus(true).
void enterBackground();
void enterForeground();
// Focus change without a pause, delivered in the next event phase.
void focusChanged(bool focused);
// Runs when the app goes to the background and when it quits (after onQuit).
SystemId addBackgroundHandler(std::function<void()> fn);
SystemId addQuitHandler(std::function<void()> fn);

// Between frames: a requested quit runs onQuit for every active component, the quit handlers,
// then destroys every node with hooks. Returns true when the app quit.
bool handleQuitRequest();

// The debug overlay calls this inside its own drawing: onDebugGui for every active, enabled
// component in run order.
void debugGuiPass();

// Clears the loop state: clock, accumulator, queued events, routines, every node (with hooks).
// Registered systems stay. Used by the test harness.
void reset();

}  // namespace frame

namespace clock {
// Scaled frame delta (0.02 inside a fixed step), seconds.
double delta();
double unscaledDelta();
// Scaled seconds since start, taken at frame start.
double time();
double unscaledTime();
// Unscaled seconds since start, live (the manual clock in tests).
double realtime();
std::uint64_t frameCount();
float timeScale();
void setTimeScale(float scale);
// Tests drive time by hand: realtime() then advances only with step().
void setManual(bool manual);
}  // namespace clock

}  // namespace plat
