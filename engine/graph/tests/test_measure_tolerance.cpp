#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/graph/measure_tolerance.h"
#include "engine/graph/symbolic/sym_angle_value.h"

namespace qb {
namespace test_measure_tolerance {

constexpr double kPi = std::numbers::pi;
const HBReal kPlusInf(HBReal::Kind::PlusInfinity);
const HBReal kMinusInf(HBReal::Kind::MinusInfinity);
const HBReal kIndeterminate(HBReal::Kind::Indeterminate);
const double kIeeeInf = std::numeric_limits<double>::infinity();

// Strict and inclusive tests side by side, over ordinary and non-finite differences and
// tolerances. No non-finite difference passes, whatever the tolerance.
TEST(MeasureTolerance, TableOfDifferences) {
    struct Case {
        HBReal difference, tolerance;
        bool strict, inclusive;
    } cases[] = {
        {HBReal(0.05), HBReal(0.1), true, true},
        {HBReal(-0.05), HBReal(0.1), true, true},
        {HBReal(0.1), HBReal(0.1), false, true},  // equal to the tolerance
        {HBReal(0.2), HBReal(0.1), false, false},
        {kPlusInf, HBReal(0.1), false, false},
        {kPlusInf, HBReal(5.0), false, false},  // plus infinity's stored value is 1
        {kMinusInf, HBReal(5.0), false, false},
        {kIndeterminate, HBReal(5.0), false, false},
        {HBReal(kIeeeInf), kPlusInf, false, false},
        {HBReal(std::nan("")), HBReal(5.0), false, false},
        {HBReal(1e300), kPlusInf, true, true},  // a finite number below an infinite tolerance
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithinTolerance(c.difference, c.tolerance), c.strict)
            << c.difference.ToString(6) << " vs " << c.tolerance.ToString(6);
        EXPECT_EQ(WithinToleranceOrEqual(c.difference, c.tolerance), c.inclusive)
            << c.difference.ToString(6) << " vs " << c.tolerance.ToString(6);
    }
}

// Angle differences reduce by whole turns, at once for huge values, and leave
// non-finite ones alone (the reduction always ends).
TEST(MeasureTolerance, AngleDifferenceReducesAndEnds) {
    EXPECT_NEAR(AngleDifference(HBReal(0.01), HBReal(2 * kPi - 0.005)).GetValue(), 0.015, 1e-12);
    EXPECT_NEAR(AngleDifference(HBReal(3 * kPi), HBReal(0)).GetValue(), kPi, 1e-9);
    EXPECT_LE(std::fabs(AngleDifference(HBReal(1e300), HBReal(0)).GetValue()), kPi);
    EXPECT_TRUE(AngleDifference(kPlusInf, HBReal(0)).IsInfinite());
    EXPECT_TRUE(AngleDifference(HBReal(1), kIndeterminate).IsIndeterminate());
    EXPECT_FALSE(IsUsableNumber(AngleDifference(HBReal(kIeeeInf), HBReal(0))));
    EXPECT_FALSE(IsUsableNumber(AngleDifference(HBReal(std::nan("")), HBReal(0))));
}

TEST(SymAngleValue, NumericRadiansAndUnitVector) {
    struct Case {
        double value;
        uint8_t flags;
        double radians;
    } cases[] = {
        {1.0, 0, 1.0},
        {90.0, AngleQuantity::kDegrees, kPi / 2},
        {1.0, AngleQuantity::kSupplement, kPi - 1.0},
        {60.0, AngleQuantity::kDegrees | AngleQuantity::kSupplement, 2 * kPi / 3},
    };
    for (const Case& c : cases) {
        const SymAngleValue angle(SymScalar(L"a", HBReal(c.value)), c.flags);
        EXPECT_NEAR(NumericRadians(angle).GetValue(), c.radians, 1e-12);
        // The exact radians scalar agrees with the number.
        EXPECT_NEAR(angle.Value().Value().GetValue(), c.radians, 1e-12);
    }
    const s_vector up = UnitVector(SymAngleValue(PiConstant() / SymScalar(2), 0));
    EXPECT_NEAR(up.x.GetValue(), 0, 1e-12);
    EXPECT_NEAR(up.y.GetValue(), 1, 1e-12);
    // WithScalar keeps the flags.
    const SymAngleValue degrees(SymScalar(30), AngleQuantity::kDegrees);
    EXPECT_EQ(WithScalar(degrees, SymScalar(45)).Flags(), AngleQuantity::kDegrees);
}

}  // namespace test_measure_tolerance
}  // namespace qb
