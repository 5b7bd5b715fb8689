/*
 * Posted callbacks and registered sources sit in two function-local lists that deliver() works
 * through, callbacks first.
 */
#include "platform/platform_events.h"

#include <utility>
#include <vector>

namespace plat::platformEvents {
namespace {

std::vector<std::function<void()>>& queue() {
    static std::vector<std::function<void()>> q;
    return q;
}

std::vector<std::function<void()>>& sources() {
    static std::vector<std::function<void()>> s;
    return s;
}

}  // namespace

void post(std::function<void()> fn) { queue().push_back(std::move(fn)); }

void addSource(std::function<void()> poll) { sources().push_back(std::move(poll)); }

void deliver() {
    std::vector<std::function<void()>> due;
    // The swap empties the queue first, so a callback that posts grows the new list, not the one
    // being walked.
    due.swap(queue());
    for (auto& fn : due) fn();
    for (std::size_t i = 0; i < sources().size(); ++i) sources()[i]();
}

}  // namespace plat::platformEvents
