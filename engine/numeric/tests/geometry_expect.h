/*
 * Reports comparisons of HBReal and s_vector results as gtest assertion results that carry the
 * kind or value that went wrong. The vector check runs the scalar check on x and then on y and
 * stops at the first failure, and three makers supply the kinds that are not finite.
 */
#pragma once

// Assertions shared by the numeric geometry tests.

#include <gtest/gtest.h>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_vector.h"

namespace qb::geometry_test {

// A finite HBReal within tolerance of expected.
inline ::testing::AssertionResult IsFiniteNear(const HBReal& actual, double expected,
                                               double tolerance = 1e-12) {
    if (!actual.IsFinite())
        return ::testing::AssertionFailure() << "kind " << static_cast<int>(actual.GetKind());
    const double diff = actual.GetValue() - expected;
    // Negating the whole conjunction makes a NaN difference fail, since both comparisons are then
    // false. A difference of -2e-12 fails through the second half.
    if (!(diff <= tolerance && -diff <= tolerance))
        return ::testing::AssertionFailure() << actual.GetValue() << " is not " << expected;
    return ::testing::AssertionSuccess();
}

// A vector with both components finite and within tolerance.
inline ::testing::AssertionResult IsVectorNear(const s_vector& actual, double x, double y,
                                               double tolerance = 1e-12) {
    const auto rx = IsFiniteNear(actual.x, x, tolerance);
    if (!rx) return ::testing::AssertionFailure() << "x: " << rx.message();
    const auto ry = IsFiniteNear(actual.y, y, tolerance);
    if (!ry) return ::testing::AssertionFailure() << "y: " << ry.message();
    return ::testing::AssertionSuccess();
}

inline HBReal PlusInfinity() { return HBReal(HBReal::Kind::PlusInfinity); }
inline HBReal MinusInfinity() { return HBReal(HBReal::Kind::MinusInfinity); }
inline HBReal Indeterminate() { return HBReal(HBReal::Kind::Indeterminate); }

}  // namespace qb::geometry_test
