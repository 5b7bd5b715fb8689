// routine.h: resumable routines (C++20 coroutines) stepped by the frame loop.
//
//   Routine blink(Ref<Node> n) {
//       while (true) {
//           co_await waitSeconds(0.5f);
//           if (Node* p = n.get()) p->setActive(!p->ownActive());
//       }
//   }
//   handle_ = startRoutine(blink(node()));   // runs up to the first co_await at once
//
// Awaitables: nextFrame(), waitSeconds(s), waitUnscaledSeconds(s), endOfFrame(), untilTrue(pred),
// another Routine (run inline, the caller continues when it finishes) and any operation with
// `bool isDone()` (waited for like untilTrue). Take parameters by value and keep Ref<T>, not raw
// pointers, across suspensions; `this` is safe because a routine never outlives its owner.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace plat {

class Component;

namespace routine_detail {
struct Task;
}

class [[nodiscard]] Routine {
public:
    struct promise_type {
        routine_detail::Task* task = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one inline, if any

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            // A routine ended by an exception does not hand back to its caller: the chain ends.
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Operations with isDone() (scene switches, downloads, requests) are awaited as untilTrue.
        template <class Op>
        decltype(auto) await_transform(Op&& op);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inline.
    struct InlineAwaiter {
        std::coroutine_handle<promise_type> child;
        ~InlineAwaiter();
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
        void await_resume() noexcept {}
    };

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    friend InlineAwaiter operator co_await(Routine&& r);
    std::coroutine_handle<promise_type> handle_;
};

inline Routine::InlineAwaiter operator co_await(Routine&& r) { return {r.release()}; }

// Identifies a started routine. Stays non-empty after its routine ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    bool isRunning() const;
    bool empty() const { return id_ == 0; }
    explicit operator bool() const { return id_ != 0; }
    std::uint64_t id() const { return id_; }

private:
    std::uint64_t id_ = 0;
};

// What a suspended routine waits for; built by the functions below.
struct Wait {
    enum class Kind { NextFrame, Seconds, UnscaledSeconds, EndOfFrame, Until };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
    std::function<bool()> until;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

Wait nextFrame();
Wait waitSeconds(double seconds);
Wait waitUnscaledSeconds(double seconds);
Wait endOfFrame();
Wait untilTrue(std::function<bool()> predicate);

template <class Op>
concept AsyncOperation = requires(Op& op) {
    { op.isDone() } -> std::convertible_to<bool>;
};

template <class Op>
decltype(auto) Routine::promise_type::await_transform(Op&& op) {
    using Plain = std::remove_cvref_t<Op>;
    if constexpr (std::is_same_v<Plain, Wait> || std::is_same_v<Plain, InlineAwaiter>) {
        return std::forward<Op>(op);
    } else if constexpr (std::is_same_v<Plain, Routine>) {
        return operator co_await(std::move(op));
    } else {
        static_assert(AsyncOperation<Plain>, "co_await needs a Wait, a Routine or an operation with isDone()");
        if constexpr (std::is_lvalue_reference_v<Op>) {
            Plain* p = &op;
            return untilTrue([p] { return static_cast<bool>(p->isDone()); });
        } else {
            auto held = std::make_shared<Plain>(std::move(op));
            return untilTrue([held] { return static_cast<bool>(held->isDone()); });
        }
    }
}

namespace routines {
// Called by Component; the frame loop drives the rest.
RoutineHandle start(Component& owner, Routine routine);
void stop(RoutineHandle handle);
void stopAllOf(const Component& owner);
// Frame phases 5 and 10.
void resumeWaiting();
void resumeEndOfFrame();
// Stops every routine (teardown).
void reset();
std::size_t runningCount();
}  // namespace routines

}  // namespace plat
