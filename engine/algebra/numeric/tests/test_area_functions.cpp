/*
 * Checks the inverse hyperbolic functions and two polynomial helpers against reference values. The
 * first test compares them with the standard library over many magnitudes, the second pins down
 * signed zeros, domain limits, infinities and NaN. The last works small polynomials whose values
 * can be checked by hand.
 */
#include "engine/algebra/numeric/area_functions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qb {
namespace test_area_functions {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(AreaFunctions, AgreeWithTheLibraryAcrossBranches) {
    // Points on both sides of the 0.5 switch between the rational and the log branch.
    for (double x : {1e-6, 0.1, 0.3, 0.4999999, 0.5, 0.5000001, 0.9, 2.0, 17.0, 1e5, 1e7}) {
        SCOPED_TRACE(x);
        // The margin is relative, roughly two rounding units of the expected value; the added
        // 1e-300 keeps it above zero.
        EXPECT_NEAR(AreaSinh(x), std::asinh(x), 4e-16 * std::fabs(std::asinh(x)) + 1e-300);
        EXPECT_NEAR(AreaSinh(-x), -std::asinh(x), 4e-16 * std::fabs(std::asinh(x)) + 1e-300);
        EXPECT_NEAR(AreaCosh(1.0 + x), std::acosh(1.0 + x), 4e-16 * std::acosh(1.0 + x) + 1e-300);
        if (x < 1.0) {
            EXPECT_NEAR(AreaTanh(x), std::atanh(x), 4e-16 * std::atanh(x) + 1e-300);
            EXPECT_NEAR(AreaTanh(-x), -std::atanh(x), 4e-16 * std::atanh(x) + 1e-300);
        }
    }
}

TEST(AreaFunctions, SpecialArguments) {
    // -0.0 equals 0.0 in a comparison, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(AreaSinh(-0.0)));
    EXPECT_EQ(AreaSinh(-0.0), 0.0);
    EXPECT_EQ(AreaSinh(-2.0), -AreaSinh(2.0));
    // For large x, asinh(x) approaches ln(2x) = ln(x) + ln(2).
    EXPECT_DOUBLE_EQ(AreaSinh(1e9), std::log(1e9) + 0.6931471805599453);
    EXPECT_EQ(AreaSinh(-kInf), -kInf);
    EXPECT_EQ(AreaSinh(kInf), kInf);

    EXPECT_EQ(AreaCosh(1.0), 0.0);
    EXPECT_TRUE(std::isnan(AreaCosh(0.5)));
    EXPECT_EQ(AreaCosh(kInf), kInf);
    EXPECT_DOUBLE_EQ(AreaCosh(1e9), std::log(1e9) + 0.6931471805599453);

    EXPECT_EQ(AreaTanh(1.0), kInf);
    EXPECT_EQ(AreaTanh(-1.0), -kInf);
    EXPECT_TRUE(std::isnan(AreaTanh(2.0)));
    EXPECT_EQ(AreaTanh(1e-8), 1e-8);

    EXPECT_TRUE(std::isnan(AreaSinh(kNaN)));
    EXPECT_TRUE(std::isnan(AreaCosh(kNaN)));
    EXPECT_TRUE(std::isnan(AreaTanh(kNaN)));
}

TEST(AreaFunctions, PolynomialHelpersUseHornerOrder) {
    const double c[3] = {2.0, -3.0, 5.0};  // 2x^2 - 3x + 5
    // (2*2 - 3)*2 + 5 = 7; the 2 passed is the degree, one less than the number of coefficients.
    EXPECT_EQ(PolynomialValue(2.0, c, 2), 7.0);
    const double m[2] = {-3.0, 5.0};  // x^2 - 3x + 5
    // The leading 1 is implied: (2 - 3)*2 + 5 = 3.
    EXPECT_EQ(MonicPolynomialValue(2.0, m, 2), 3.0);
}

}  // namespace test_area_functions
}  // namespace qb
