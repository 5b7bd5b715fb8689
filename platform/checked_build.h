// checked_build.h: internal to platform/: debug and sanitizer builds run the contract's own
// checks (the calling thread, references left in an instantiated copy) and stop at a breach.
#pragma once

namespace plat {

#if !defined(NDEBUG) || defined(GESTO_SANITIZE)
inline constexpr bool kCheckedBuild = true;
#else
inline constexpr bool kCheckedBuild = false;
#endif

}  // namespace plat
