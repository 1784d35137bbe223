#pragma once

// Shared helpers of the HBReal tests: short names for the kinds and an exact
// comparison of kind and value (NaN matches NaN, the sign of zero is ignored).

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/numeric/hbreal.h"

namespace qb {

inline void PrintTo(HBReal x, std::ostream* os) {
    switch (x.GetKind()) {
        case HBReal::Kind::Finite:
            *os << "finite " << x.GetValue();
            break;
        case HBReal::Kind::PlusInfinity:
            *os << "+inf(" << x.GetValue() << ")";
            break;
        case HBReal::Kind::MinusInfinity:
            *os << "-inf(" << x.GetValue() << ")";
            break;
        case HBReal::Kind::Indeterminate:
            *os << "indeterminate(" << x.GetValue() << ")";
            break;
    }
}

namespace test {

inline const HBReal P(HBReal::Kind::PlusInfinity);
inline const HBReal M(HBReal::Kind::MinusInfinity);
inline const HBReal I(HBReal::Kind::Indeterminate);
inline HBReal F(double v) { return HBReal(v); }

// Same kind and the same value (bit-exact apart from the sign of zero; NaN == NaN).
inline ::testing::AssertionResult Same(HBReal actual, HBReal expected) {
    const bool same_value = actual.GetValue() == expected.GetValue() ||
                            (std::isnan(actual.GetValue()) && std::isnan(expected.GetValue()));
    if (actual.GetKind() == expected.GetKind() && same_value) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << ::testing::PrintToString(actual)
                                         << ", expected " << ::testing::PrintToString(expected);
}

// Same kind; for finite values within tol.
inline ::testing::AssertionResult Near(HBReal actual, HBReal expected, double tol = 1e-15) {
    if (actual.GetKind() == expected.GetKind() &&
        (!actual.IsFinite() || std::fabs(actual.GetValue() - expected.GetValue()) <= tol))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << ::testing::PrintToString(actual)
                                         << ", expected " << ::testing::PrintToString(expected);
}

}  // namespace test
}  // namespace qb
