/*
 * Checks how an Event calls its handlers in the order they were added, and what happens when
 * handlers add or remove others while a dispatch is running.
 */
#include "platform/event.h"

#include <gtest/gtest.h>

#include <string>

using namespace plat;

namespace {

TEST(Event, HandlersRunInOrderAndRemovalTakesEffectMidDispatch) {
    Event<int> e;
    std::string trace;
    // Captured by reference, so the second handler sees the token assigned after it was added.
    Token third = 0;
    e.add([&](int v) { trace += "a" + std::to_string(v); });
    e.add([&](int) {
        trace += "b";
        e.remove(third);
    });
    third = e.add([&](int) { trace += "c"; });
    e(1);
    EXPECT_EQ(trace, "a1b");
}

TEST(Event, HandlerAddedDuringDispatchRunsFromTheNext) {
    Event<> e;
    std::string trace;
    e.add([&] {
        trace += "a";
        // The condition adds the new handler once only; in the second dispatch the trace is
        // already longer.
        if (trace == "a") e.add([&] { trace += "n"; });
    });
    e();
    EXPECT_EQ(trace, "a");
    e();
    EXPECT_EQ(trace, "aan");
}

TEST(Event, RemovingAHandlerFromItselfAndUnknownTokens) {
    Event<> e;
    int calls = 0;
    Token self = 0;
    self = e.add([&] {
        ++calls;
        e.remove(self);
    });
    e.remove(12345);
    e();
    e();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.size(), 0u);
}

}  // namespace
