#pragma once

// What the algebra's time bounds (ScopedAlgebraTimeBound) measure. A program bounds its
// stages on the wall clock, the time a user waits for a result. The test programs count
// work instead: each poll of a computation advances its thread's clock by a fixed tick,
// so a computation reaches its bound after the same work on every run, and the form of a
// result never depends on how busy the machine is or how much slower a sanitizer makes
// each step.

#include <chrono>

namespace qb {

enum class AlgebraBoundClock {
    kWallTime,     // the steady clock
    kCountedWork,  // kAlgebraWorkTick per poll, on each thread's own clock
};

// A poll stands for this much time on the counted clock. The densest polling measured in
// the release build (writing out long chains of intermediate variables) makes about nine
// million polls a second, so a bound counted in work is never tighter than the same bound
// on the wall clock of an idle machine; work that polls more sparsely gets more time.
inline constexpr std::chrono::nanoseconds kAlgebraWorkTick{100};

// Chooses the clock for the bounds that start after the call, on every thread. The
// process starts on the wall clock.
void SetAlgebraBoundClock(AlgebraBoundClock clock);
AlgebraBoundClock AlgebraBoundClockInUse();

}  // namespace qb
