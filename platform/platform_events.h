// platform_events.h: the queue of platform events delivered in the frame's event phase.
//
// Platform services never run application callbacks inside the call that started an operation:
// they post the callback here, or register a source that is polled once per event phase (the
// network). The frame loop calls deliver() once per frame, in the event phase.
#pragma once

#include <functional>

namespace plat::platformEvents {

// Queues `fn` for the next event phase; callbacks run in the order they were posted. A callback
// posted while deliver() runs waits for the next event phase.
void post(std::function<void()> fn);

// Registers `poll` to run in every event phase after the posted callbacks, in registration order.
void addSource(std::function<void()> poll);

// The event phase: runs the callbacks posted before this call, then polls every source.
void deliver();

}  // namespace plat::platformEvents
