#pragma once

// Whether this build runs under a sanitizer, for the tests that hold code to a time or
// memory budget. The sanitizers make every step slower (several times over) and every
// allocation larger (AddressSanitizer surrounds each block with red zones and keeps
// freed blocks in quarantine for a while), so a budget that holds with room to spare in
// the release build is scaled in these builds rather than dropped: a runaway still
// exceeds it by far.
//
// gcc defines __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__; clang answers through
// __has_feature (its older releases do not define the macros).

#include <chrono>

namespace qb::sanitizer_build {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QB_SANITIZER_BUILD 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#ifndef QB_SANITIZER_BUILD
#define QB_SANITIZER_BUILD 1
#endif
#endif

#if defined(QB_SANITIZER_BUILD)
inline constexpr bool kActive = true;
// Time: the debug presets' -O1 with the sanitizers' checks on every access, on a machine
// that other builds may load at the same time.
inline constexpr double kTimeFactor = 10.0;
// Memory: red zones, the quarantine of freed blocks and the shadow of each mapped page.
inline constexpr double kMemoryFactor = 2.0;
#else
inline constexpr bool kActive = false;
inline constexpr double kTimeFactor = 1.0;
inline constexpr double kMemoryFactor = 1.0;
#endif

// A time budget that a test sets for the release build, as it holds in this build.
inline std::chrono::duration<double> TimeBudget(std::chrono::duration<double> release) {
    return release * kTimeFactor;
}

}  // namespace qb::sanitizer_build
