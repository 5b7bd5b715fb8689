/*
 * Remembers the thread of the first checked call and aborts on a call from another.
 */
#include "platform/thread_check.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/checked_build.h"

namespace plat::thread_check {

void assertMainThread(const char* call) {
    if constexpr (kCheckedBuild) {
        // Set once, so the first checked call must come from the main thread.
        static const std::thread::id mainThread = std::this_thread::get_id();
        if (std::this_thread::get_id() != mainThread) {
            std::fprintf(stderr, "gesto: %s called off the main thread\n", call);
            std::abort();
        }
    }
}

}  // namespace plat::thread_check
