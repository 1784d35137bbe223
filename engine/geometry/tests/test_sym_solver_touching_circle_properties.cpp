// Seeded property tests of the closed forms for circles touching objects that touch each
// other: on random chains of touching circles and lines, the circle each routine builds,
// evaluated, touches every given object on the requested side.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/tests/recording_variable_provider.h"

namespace qb {
namespace test_sym_solver_touching_circle_properties {

using test_doubles::RecordingVariableProvider;

constexpr int kFigures = 2000;
constexpr double kTolerance = 1e-9;

struct Disc {
    double x, y, r;
};

SymScalar Num(double v) { return SymScalar(HBReal(v)); }
SymCircle ToSym(const Disc& d) { return SymCircle(SymPoint(Num(d.x), Num(d.y)), Num(d.r)); }
Disc Evaluated(const SymCircle& c) {
    return {c.Centre().X().Value().GetValue(), c.Centre().Y().Value().GetValue(),
            c.Radius().Value().GetValue()};
}
double Apart(const Disc& a, const Disc& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// |centre distance - expected| relative to the figure's size.
::testing::AssertionResult Touches(const Disc& c, const Disc& other, double expectedApart) {
    const double gap = Apart(c, other) - expectedApart;
    if (std::abs(gap) <= kTolerance * std::max(1.0, expectedApart) && c.r > 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "circle (" << c.x << ", " << c.y << ") r " << c.r << " misses by " << gap;
}

class TouchingCircleProperties : public ::testing::Test {
  protected:
    std::mt19937_64 rng{20261215};
    RecordingVariableProvider provider;
    SymGeometricSolver solver{provider};

    double Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    }
    // The point at distances da from a and db from b, left of a -> b.
    static Disc Third(const Disc& a, double da, const Disc& b, double db, double r) {
        const double d = Apart(a, b), ux = (b.x - a.x) / d, uy = (b.y - a.y) / d;
        const double along = (da * da - db * db + d * d) / (2 * d);
        const double h = std::sqrt(std::max(0.0, da * da - along * along));
        return {a.x + along * ux - h * uy, a.y + along * uy + h * ux, r};
    }
    Disc Around(const Disc& a, double distance, double r) {
        const double t = Uniform(0, 2 * std::numbers::pi);
        return {a.x + distance * std::cos(t), a.y + distance * std::sin(t), r};
    }
};

TEST_F(TouchingCircleProperties, ThreeTouchingCirclesFromOutsideAndEnclosing) {
    for (int i = 0; i < kFigures; ++i) {
        const Disc a{Uniform(-10, 10), Uniform(-10, 10), Uniform(0.5, 4)};
        const Disc b = Around(a, a.r + Uniform(0.5, 4), 0);
        const Disc bb{b.x, b.y, Apart(a, b) - a.r};
        const double r3 = Uniform(0.5, 4);
        const Disc c = Third(a, a.r + r3, bb, bb.r + r3, r3);
        // A circle enclosing all three exists only while the curvatures leave room:
        // k1 + k2 + k3 < 2 sqrt(k1 k2 + k2 k3 + k1 k3).
        const double k1 = 1 / a.r, k2 = 1 / bb.r, k3 = 1 / c.r;
        const double room = 2 * std::sqrt(k1 * k2 + k2 * k3 + k1 * k3) - (k1 + k2 + k3);
        for (int code : {1, -1}) {
            if (code == -1 && std::abs(room) < 1e-6) continue;
            int status = -1;
            const Disc x = Evaluated(solver.CircleTangentToThreeTouchingCircles(
                ToSym(a), code, ToSym(bb), code, ToSym(c), code, 1, s_point(), status));
            if (code == -1 && room < 0) {
                EXPECT_EQ(status, 1) << "figure " << i << ": no enclosing circle";
                continue;
            }
            ASSERT_EQ(status, 0) << "figure " << i << " code " << code;
            for (const Disc& given : {a, bb, c})
                EXPECT_TRUE(Touches(x, given, code == 1 ? x.r + given.r : x.r - given.r))
                    << "figure " << i << " code " << code;
        }
    }
}

TEST_F(TouchingCircleProperties, TwoCirclesTouchingInsideAThird) {
    for (int i = 0; i < kFigures; ++i) {
        const Disc big{Uniform(-10, 10), Uniform(-10, 10), Uniform(3, 8)};
        const double r2 = big.r * Uniform(0.2, 0.7);
        const double r3 = (big.r - r2) * Uniform(0.2, 0.9);
        const Disc b = Around(big, big.r - r2, r2);
        const Disc c = Third(big, big.r - r3, b, r2 + r3, r3);
        for (int branch : {1, -1}) {
            int status = -1;
            // Given in the order (b, big, c): the routine reorders to put the enclosing
            // circle first.
            const Disc x = Evaluated(solver.CircleTangentToThreeTouchingCircles(
                ToSym(b), 1, ToSym(big), -1, ToSym(c), 1, branch, s_point(), status));
            ASSERT_EQ(status, 0) << "figure " << i;
            EXPECT_TRUE(Touches(x, big, big.r - x.r)) << "figure " << i << " branch " << branch;
            EXPECT_TRUE(Touches(x, b, x.r + b.r)) << "figure " << i << " branch " << branch;
            EXPECT_TRUE(Touches(x, c, x.r + c.r)) << "figure " << i << " branch " << branch;
        }
    }
}

TEST_F(TouchingCircleProperties, TwoTouchingCirclesOnALine) {
    for (int i = 0; i < kFigures; ++i) {
        const double t = Uniform(0, 2 * std::numbers::pi), nx = std::cos(t), ny = std::sin(t);
        const double scale = Uniform(0.5, 3), c = Uniform(-5, 5);
        const SymLine line(Num(nx * scale), Num(ny * scale), Num(c * scale), false);
        const double side = Uniform(0, 1) < 0.5 ? 1 : -1;
        const double r1 = Uniform(0.5, 4), r2 = Uniform(0.5, 4);
        // Feet 2 sqrt(r1 r2) apart along the line, centres ri off it on one side.
        const double s = Uniform(-5, 5), gap = 2 * std::sqrt(r1 * r2);
        const auto centre = [&](double along, double r) {
            const double fx = -c * nx - along * ny, fy = -c * ny + along * nx;
            return Disc{fx + side * r * nx, fy + side * r * ny, r};
        };
        const Disc a = centre(s, r1), b = centre(s + gap, r2);
        int status = -1;
        const Disc x = Evaluated(solver.CircleTangentToTwoTouchingCirclesAndLine(
            ToSym(a), 1, ToSym(b), 1, line, status));
        ASSERT_EQ(status, 0) << "figure " << i;
        EXPECT_TRUE(Touches(x, a, x.r + a.r)) << "figure " << i;
        EXPECT_TRUE(Touches(x, b, x.r + b.r)) << "figure " << i;
        EXPECT_NEAR(nx * x.x + ny * x.y + c, side * x.r, kTolerance * 10) << "figure " << i;
    }
}

TEST_F(TouchingCircleProperties, NextCircleInAnAngle) {
    for (int i = 0; i < kFigures; ++i) {
        // Lines through the vertex V with unit normals n1, n2; C inscribed on the bisector.
        const double vx = Uniform(-5, 5), vy = Uniform(-5, 5);
        const double t1 = Uniform(0, 2 * std::numbers::pi), t2 = t1 + Uniform(0.3, 2.8);
        const double n1x = std::cos(t1), n1y = std::sin(t1), n2x = std::cos(t2), n2y = std::sin(t2);
        const SymLine l1(Num(n1x), Num(n1y), Num(-(n1x * vx + n1y * vy)), false);
        const SymLine l2(Num(n2x), Num(n2y), Num(-(n2x * vx + n2y * vy)), false);
        // A centre with equal positive distances h from both lines: solve n1.(X - V) = h,
        // n2.(X - V) = h.
        const double h = Uniform(0.5, 3), det = n1x * n2y - n1y * n2x;
        const Disc given{vx + (h * n2y - h * n1y) / det, vy + (n1x * h - n2x * h) / det, h};
        for (int t : {1, -1}) {
            int status = -1;
            const Disc x =
                Evaluated(solver.CircleTangentToTwoLinesAndCircle(ToSym(given), l1, t, l2, status));
            ASSERT_EQ(status, 0);
            EXPECT_TRUE(Touches(x, given, x.r + given.r)) << "figure " << i << " t " << t;
            EXPECT_NEAR(n1x * (x.x - vx) + n1y * (x.y - vy), x.r, kTolerance * std::max(1.0, x.r));
            EXPECT_NEAR(n2x * (x.x - vx) + n2y * (x.y - vy), x.r, kTolerance * std::max(1.0, x.r));
        }
    }
}

}  // namespace test_sym_solver_touching_circle_properties
}  // namespace qb
