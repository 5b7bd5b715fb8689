#include "platform/thread_check.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace plat::thread_check {

void assertMainThread([[maybe_unused]] const char* call) {
#if !defined(NDEBUG) || defined(GESTO_SANITIZE)
    static const std::thread::id mainThread = std::this_thread::get_id();
    if (std::this_thread::get_id() != mainThread) {
        std::fprintf(stderr, "gesto: %s called off the main thread\n", call);
        std::abort();
    }
#endif
}

}  // namespace plat::thread_check
