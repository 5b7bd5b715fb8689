// thread_check.h: internal to platform/: debug and sanitizer builds stop at once when an engine
// call arrives from a thread other than the main one (every hook and callback runs there).
#pragma once

namespace plat::thread_check {

// Aborts naming `call` when not on the main thread (the thread of the first checked call);
// does nothing in release builds.
void assertMainThread(const char* call);

}  // namespace plat::thread_check
