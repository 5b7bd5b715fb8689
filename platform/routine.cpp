/*
 * Runs coroutines as tasks that the frame loop resumes in two phases. start() takes over a
 * coroutine, registers it and runs it to its first wait; each wait records its condition in the
 * task and puts the task's id on one of two queues. The queues are then drained once per phase,
 * resuming what is due and keeping the rest. Tasks are looked up by id, because any resumed code
 * may stop routines. Stopping a task that is executing just flags it, and the flag is acted on
 * once it suspends.
 */
#include "platform/routine.h"

#include <exception>
#include <unordered_map>
#include <vector>

#include "platform/frame.h"
#include "platform/lifecycle.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/thread_check.h"

namespace plat {

namespace routine_detail {

struct Task {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    std::coroutine_handle<Routine::promise_type> root;
    // The innermost coroutine of the chain, the one to resume. It differs from root while one
    // routine awaits another.
    std::coroutine_handle<Routine::promise_type> leaf;
    Wait::Kind kind = Wait::Kind::NextFrame;
    std::uint64_t frame = 0;  // frame in which it suspended (or must not resume before)
    double until = 0.0;       // target time for the timed waits
    std::function<bool()> predicate;
    // A coroutine frame must not be destroyed while it executes, so stop() checks this and sets
    // stopRequested instead.
    bool running = false;
    bool stopRequested = false;
};

}  // namespace routine_detail

namespace {

std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown exception";
}

using routine_detail::Task;

struct Scheduler {
    std::unordered_map<std::uint64_t, std::unique_ptr<Task>> tasks;
    // A stopped task may leave its id behind; findTask() then returns null and the id is dropped.
    // Ids count upwards and are not reused.
    std::vector<std::uint64_t> waiting;     // resumed in the routine phase
    std::vector<std::uint64_t> endOfFrame;  // resumed in the end-of-frame phase
    std::uint64_t nextId = 1;
};

Scheduler& scheduler() {
    static Scheduler* s = new Scheduler();
    return *s;
}

Task* findTask(std::uint64_t id) {
    auto& tasks = scheduler().tasks;
    auto it = tasks.find(id);
    return it == tasks.end() ? nullptr : it->second.get();
}

std::string ownerName(const Component* owner) {
    if (!owner) return "(no owner)";
    std::string type = owner->typeName();
    return "\"" + owner->node().name() + "\"" + (type.empty() ? "" : " " + type);
}

void destroyTask(std::uint64_t id) {
    auto& tasks = scheduler().tasks;
    auto it = tasks.find(id);
    if (it == tasks.end()) return;
    // Taken out of the map before the frame is destroyed, so a destructor that stops this same
    // routine finds nothing to destroy again.
    std::unique_ptr<Task> task = std::move(it->second);
    tasks.erase(it);
    // Destroying the frame runs the locals' destructors, which may stop other routines.
    task->root.destroy();
}

void resumeTask(Task& t) {
    const std::uint64_t id = t.id;
    t.running = true;
    t.leaf.resume();
    // Looked up again because arbitrary code ran in resume(). A stop asked for meanwhile is
    // carried out here.
    Task* after = findTask(id);
    if (!after) return;
    after->running = false;
    if (after->root.done() || after->stopRequested) destroyTask(id);
}

// An exception ends the whole chain of the routine, logged once.
void fail(Task& t, std::exception_ptr error) {
    // Flags the task without destroying it, since its coroutine may still be unwinding; the caller
    // destroys it afterwards.
    t.stopRequested = true;
    log::error("Routine", "routine of " + ownerName(t.owner) + " ended by an exception: " + describe(error));
}

bool predicateHolds(Task& t) {
    try {
        // An empty predicate counts as false, so such a wait lasts until the routine is stopped.
        return t.predicate && t.predicate();
    } catch (...) {
        fail(t, std::current_exception());
        return false;
    }
}

bool ready(Task& t) {
    switch (t.kind) {
        case Wait::Kind::NextFrame:
        case Wait::Kind::EndOfFrame:
            return clock::frameCount() > t.frame;
        case Wait::Kind::Seconds:
            // A wait takes at least one frame. Suspended at time 10.0 for 0.5 seconds, it resumes
            // in the first later frame whose time is 10.5 or more.
            return clock::frameCount() > t.frame && clock::time() >= t.until;
        case Wait::Kind::UnscaledSeconds:
            return clock::frameCount() > t.frame && clock::unscaledTime() >= t.until;
        case Wait::Kind::Until:
            return clock::frameCount() > t.frame && predicateHolds(t);
    }
    return false;
}

void resumeQueue(std::vector<std::uint64_t>& queue, bool endPhase) {
    std::vector<std::uint64_t> due;
    // Emptying the queue first means a routine that waits again during this pass is added to the
    // fresh queue and not visited twice.
    due.swap(queue);
    std::vector<std::uint64_t> kept;
    for (std::uint64_t id : due) {
        Task* t = findTask(id);
        if (!t || t->stopRequested) continue;
        // A routine that waited earlier in frame 7 resumes at the end of frame 7; one that waited
        // inside that end phase carries frame 8 and is kept.
        const bool isReady = endPhase ? clock::frameCount() >= t->frame : ready(*t);
        // ready() may have set this, when the predicate threw.
        if (t->stopRequested) {
            destroyTask(id);
        } else if (isReady) {
            resumeTask(*t);
        } else {
            kept.push_back(id);
        }
    }
    // Older waits go before those added during the pass, which keeps the order of resumption.
    kept.insert(kept.end(), queue.begin(), queue.end());
    queue.swap(kept);
}

}  // namespace

// ---- Routine ----

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    // The flag set by fail() is what the final awaiter reads to avoid continuing the caller.
    if (task) fail(*task, std::current_exception());
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    const promise_type& p = h.promise();
    if (p.continuation && !(p.task && p.task->stopRequested)) return p.continuation;
    // Nothing is left to continue, so control returns to resumeTask().
    return std::noop_coroutine();
}

Routine::InlineAwaiter::~InlineAwaiter() {
    // The awaiter lives in the parent's frame, so destroying the root frees the whole chain of
    // awaited routines.
    if (child) child.destroy();
}

std::coroutine_handle<> Routine::InlineAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    // Sharing the task lets a wait inside the child set the leaf and condition that the scheduler
    // looks at.
    child.promise().task = parent.promise().task;
    child.promise().continuation = parent;
    return child;
}

// ---- waits ----

void Wait::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    Task* t = h.promise().task;
    t->leaf = h;
    t->kind = kind;
    t->frame = clock::frameCount();
    t->predicate = until;
    auto& s = scheduler();
    switch (kind) {
        case Kind::EndOfFrame:
            // From inside the end-of-frame phase, the next frame's.
            if (frame::inFrame() && frame::currentPhase() == Phase::EndOfFrame) ++t->frame;
            s.endOfFrame.push_back(t->id);
            return;
        case Kind::Seconds:
            t->until = clock::time() + seconds;
            // Zero or negative time still gives up the rest of this frame.
            if (seconds <= 0.0) t->kind = Kind::NextFrame;
            break;
        case Kind::UnscaledSeconds:
            t->until = clock::unscaledTime() + seconds;
            if (seconds <= 0.0) t->kind = Kind::NextFrame;
            break;
        default:
            break;
    }
    s.waiting.push_back(t->id);
}

Wait nextFrame() { return Wait{Wait::Kind::NextFrame, 0.0, {}}; }
Wait waitSeconds(double seconds) { return Wait{Wait::Kind::Seconds, seconds, {}}; }
Wait waitUnscaledSeconds(double seconds) { return Wait{Wait::Kind::UnscaledSeconds, seconds, {}}; }
Wait endOfFrame() { return Wait{Wait::Kind::EndOfFrame, 0.0, {}}; }
Wait untilTrue(std::function<bool()> predicate) { return Wait{Wait::Kind::Until, 0.0, std::move(predicate)}; }

// ---- handles ----

bool RoutineHandle::isRunning() const {
    const Task* t = findTask(id_);
    return t && !t->stopRequested;
}

namespace routines {

RoutineHandle start(Component& owner, Routine routine) {
    thread_check::assertMainThread("startRoutine");
    if (!routine.valid()) return {};
    // Both refusals return while `routine` still owns its frame, so its destructor frees the
    // coroutine unstarted.
    if (ComponentLife::isRetired(owner)) {
        log::warning("Routine", "not started: " + ownerName(&owner) + " is being destroyed");
        return {};
    }
    if (!owner.node().activeInTree()) {
        log::warning("Routine", "not started: " + ownerName(&owner) + " is not active in the tree");
        return {};
    }
    auto& s = scheduler();
    auto task = std::make_unique<Task>();
    Task& t = *task;
    t.id = s.nextId++;
    t.owner = &owner;
    t.root = routine.release();
    t.leaf = t.root;
    // Needed before the first resume, as waits and exceptions both reach the task through the
    // promise.
    t.root.promise().task = &t;
    s.tasks.emplace(t.id, std::move(task));
    // Built before resuming, because a routine that finishes without waiting destroys `t`.
    const RoutineHandle handle(t.id);
    resumeTask(t);
    return handle;
}

void stop(RoutineHandle handle) {
    Task* t = findTask(handle.id());
    if (!t) return;
    if (t->running) {
        t->stopRequested = true;
    } else {
        destroyTask(t->id);
    }
}

void stopAllOf(const Component& owner) {
    // Ids are gathered first: stopping erases from the map, and destructors may stop further
    // routines.
    std::vector<std::uint64_t> ids;
    for (const auto& [id, t] : scheduler().tasks) {
        if (t->owner == &owner) ids.push_back(id);
    }
    for (std::uint64_t id : ids) stop(RoutineHandle(id));
}

void resumeWaiting() { resumeQueue(scheduler().waiting, false); }
void resumeEndOfFrame() { resumeQueue(scheduler().endOfFrame, true); }

void reset() {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, t] : scheduler().tasks) ids.push_back(id);
    for (std::uint64_t id : ids) stop(RoutineHandle(id));
    scheduler().waiting.clear();
    scheduler().endOfFrame.clear();
}

// Includes tasks flagged to stop whose frames still exist.
std::size_t runningCount() { return scheduler().tasks.size(); }

}  // namespace routines

}  // namespace plat
