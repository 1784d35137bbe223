// Joins every test program that links the algebra: its time bounds count work, not the
// wall clock. A simplification stage that keeps its input past its bound would otherwise
// give a test another form of its result when the machine is busy or a sanitizer slows
// every step; counted work reaches the bound at the same point on every run. The tests
// of the wall clock bounds choose that clock themselves.

#include "engine/expr/algebra_bound_clock.h"

namespace {

const bool kCountsWork = [] {
    qb::SetAlgebraBoundClock(qb::AlgebraBoundClock::kCountedWork);
    return true;
}();

}  // namespace
