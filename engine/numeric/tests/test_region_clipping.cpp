#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/s_segment.h"
#include "engine/numeric/tests/geometry_expect.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace test_region_clipping {

using geometry_test::Indeterminate;
using geometry_test::IsFiniteNear;
using geometry_test::IsVectorNear;
using geometry_test::PlusInfinity;

constexpr double kPi = std::numbers::pi;

// left 0, right 10, bottom 0, top 10.
s_region Square10() { return s_region(HBReal(0), HBReal(0), HBReal(10), HBReal(10)); }

::testing::AssertionResult IsSegmentNear(const s_segment& s, double x1, double y1, double x2,
                                         double y2, double tolerance = 1e-12) {
    const auto first = IsVectorNear(s.first, x1, y1, tolerance);
    if (!first) return ::testing::AssertionFailure() << "first " << first.message();
    const auto second = IsVectorNear(s.second, x2, y2, tolerance);
    if (!second) return ::testing::AssertionFailure() << "second " << second.message();
    return ::testing::AssertionSuccess();
}

// --- Segments ------------------------------------------------------------------------------------

TEST(ClipToRegion, ClipsRejectsAndKeeps) {
    const struct {
        const char* name;
        double x1, y1, x2, y2;
        bool visible;
        double cx1, cy1, cx2, cy2;  // the clipped segment when visible
    } cases[] = {
        {"across", -5, 5, 15, 5, true, 0, 5, 10, 5},
        {"across, reversed", 15, 5, -5, 5, true, 10, 5, 0, 5},
        {"left of the region, crossing its height", -5, -5, -1, 20, false, 0, 0, 0, 0},
        {"inside", 2, 2, 3, 3, true, 2, 2, 3, 3},
        {"vertical across", 4, -3, 4, 13, true, 4, 0, 4, 10},
        {"cuts the bottom-left corner", -2, 3, 3, -2, true, 0, 1, 1, 0},
        {"misses the bottom-left corner", -2, 1, 1, -2, false, 0, 0, 0, 0},
        {"diagonal through two corners", -1, -1, 11, 11, true, 0, 0, 10, 10},
        {"from inside out through the top", 5, 5, 7, 15, true, 5, 5, 6, 10},
        {"every end beyond two edges", -10, 15, 15, -10, true, 0, 5, 5, 0},
        {"on the border", 0, -5, 0, 15, true, 0, 0, 0, 10},
        {"above", -5, 11, 15, 12, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool visible = !c.visible;
        const s_segment clipped =
            s_segment(c.x1, c.y1, c.x2, c.y2).ClipToRegion(Square10(), visible);
        EXPECT_EQ(visible, c.visible);
        if (c.visible) {
            EXPECT_TRUE(IsSegmentNear(clipped, c.cx1, c.cy1, c.cx2, c.cy2));
        }
    }
}

TEST(ClipToRegion, NonFiniteEndsAreNotVisibleAndUnchanged) {
    const HBReal notANumber(std::numeric_limits<double>::quiet_NaN());
    const HBReal ieeeInfinity(std::numeric_limits<double>::infinity());
    const HBReal bad[] = {PlusInfinity(), Indeterminate(), notANumber, ieeeInfinity};
    for (const HBReal& v : bad) {
        SCOPED_TRACE(static_cast<int>(v.GetKind()));
        bool visible = true;
        const s_segment given(HBReal(5), HBReal(5), v, HBReal(5));
        const s_segment clipped = given.ClipToRegion(Square10(), visible);
        EXPECT_FALSE(visible);
        EXPECT_TRUE(clipped.first.x == given.first.x);
        EXPECT_EQ(clipped.second.x.GetKind(), v.GetKind());
    }
}

// Moves that overflow a double give nothing drawable rather than a visible segment of NaNs.
TEST(ClipToRegion, OverflowingMovesAreNotVisible) {
    bool visible = true;
    const s_segment given(-1e300, -1e300, 1e300, 5);
    const s_segment clipped = given.ClipToRegion(Square10(), visible);
    if (visible) {
        EXPECT_TRUE(std::isfinite(clipped.first.x.GetValue()));
        EXPECT_TRUE(std::isfinite(clipped.first.y.GetValue()));
        EXPECT_TRUE(std::isfinite(clipped.second.x.GetValue()));
        EXPECT_TRUE(std::isfinite(clipped.second.y.GetValue()));
    }
    // (x2 - x1) overflows to an IEEE infinity; the horizontal segment still clips exactly.
    bool visible2 = false;
    const s_segment wide = s_segment(-1e308, 5, 1.7e308, 5).ClipToRegion(Square10(), visible2);
    EXPECT_TRUE(visible2);
    EXPECT_TRUE(IsSegmentNear(wide, 0, 5, 10, 5));
}

// The distance of p from the segment a-b, in plain doubles.
double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

struct RandomRectangle {
    double left, bottom, right, top, scale;
    s_region Region() const {
        return s_region(HBReal(left), HBReal(bottom), HBReal(right), HBReal(top));
    }
    bool Holds(double x, double y, double margin) const {
        return x >= left - margin && x <= right + margin && y >= bottom - margin &&
               y <= top + margin;
    }
};

RandomRectangle MakeRectangle(std::mt19937_64& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double scale = std::pow(10.0, -3.0 + 9.0 * unit(random));  // 1e-3 .. 1e6
    const double left = scale * (4 * unit(random) - 2);
    const double bottom = scale * (4 * unit(random) - 2);
    const double width = scale * (0.001 + unit(random));
    const double height = scale * (0.001 + unit(random));
    const double size = std::max({std::fabs(left), std::fabs(bottom), width, height});
    return {left, bottom, left + width, bottom + height, size};
}

// A coordinate of a random end: mostly around the rectangle, sometimes on an edge's line or on
// a corner, so that axis-parallel segments and corner cases come up.
double EndCoordinate(std::mt19937_64& random, double low, double high) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double u = unit(random);
    if (u < 0.1) return low;
    if (u < 0.2) return high;
    return low + (high - low) * (3 * unit(random) - 1);
}

// Every clipped piece lies in the rectangle and on the original segment, and every point of the
// original segment well inside the rectangle lies on the clipped piece.
TEST(ClipToRegion, SeededClippedPiecesLieInsideAndLoseNothing) {
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int visibleCount = 0;
    for (int i = 0; i < 5000; ++i) {
        const RandomRectangle r = MakeRectangle(random);
        double x1 = EndCoordinate(random, r.left, r.right);
        double y1 = EndCoordinate(random, r.bottom, r.top);
        double x2 = EndCoordinate(random, r.left, r.right);
        double y2 = EndCoordinate(random, r.bottom, r.top);
        if (i % 7 == 0) x2 = x1;   // vertical
        if (i % 11 == 0) y2 = y1;  // horizontal
        SCOPED_TRACE(::testing::Message()
                     << std::hexfloat << "rect " << r.left << " " << r.bottom << " " << r.right
                     << " " << r.top << " seg " << x1 << " " << y1 << " " << x2 << " " << y2);
        const double tolerance = 1e-9 * r.scale;
        bool visible = false;
        const s_segment clipped = s_segment(x1, y1, x2, y2).ClipToRegion(r.Region(), visible);
        if (visible) {
            ++visibleCount;
            for (const s_point& p : {clipped.first, clipped.second}) {
                const double px = p.x.GetValue();
                const double py = p.y.GetValue();
                EXPECT_TRUE(r.Holds(px, py, tolerance)) << px << " " << py;
                EXPECT_LE(DistanceToSegment(px, py, x1, y1, x2, y2), tolerance);
            }
        }
        for (int k = 0; k <= 32; ++k) {
            const double t = k / 32.0;
            const double px = x1 + t * (x2 - x1);
            const double py = y1 + t * (y2 - y1);
            if (!r.Holds(px, py, -tolerance)) continue;
            ASSERT_TRUE(visible) << "lost the point at t = " << t;
            EXPECT_LE(
                DistanceToSegment(px, py, clipped.first.x.GetValue(), clipped.first.y.GetValue(),
                                  clipped.second.x.GetValue(), clipped.second.y.GetValue()),
                tolerance);
        }
    }
    EXPECT_GT(visibleCount, 1000);
}

// --- Infinite lines ------------------------------------------------------------------------------

TEST(ClipLine, VerticalHorizontalAndSlanted) {
    bool visible = false;
    EXPECT_TRUE(IsSegmentNear(Square10().ClipLine(s_line(1, 0, -5), visible), 5, 10, 5, 0));
    EXPECT_TRUE(visible);
    EXPECT_TRUE(IsSegmentNear(Square10().ClipLine(s_line(0, 1, -3), visible), 0, 3, 10, 3));
    EXPECT_TRUE(visible);
    // x - y = 0 through two corners; x + y = 15 cutting the top-right corner.
    EXPECT_TRUE(IsSegmentNear(Square10().ClipLine(s_line(1, -1, 0), visible), 0, 0, 10, 10));
    EXPECT_TRUE(visible);
    EXPECT_TRUE(IsSegmentNear(Square10().ClipLine(s_line(1, 1, -15), visible), 5, 10, 10, 5));
    EXPECT_TRUE(visible);
    Square10().ClipLine(s_line(1, 1, 5), visible);  // x + y = -5
    EXPECT_FALSE(visible);
    visible = true;
    Square10().ClipLine(s_line(0, 0, 1), visible);  // no line
    EXPECT_FALSE(visible);
}

// A line through a point well inside the rectangle is visible, the piece lies on the line
// inside the rectangle, and it holds the point; IntersectsLine agrees.
TEST(ClipLine, SeededLinesThroughTheRectangle) {
    std::mt19937_64 random(77);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 3000; ++i) {
        const RandomRectangle r = MakeRectangle(random);
        const double px = r.left + (r.right - r.left) * (0.01 + 0.98 * unit(random));
        const double py = r.bottom + (r.top - r.bottom) * (0.01 + 0.98 * unit(random));
        const double angle = 2 * kPi * unit(random);
        s_line line(s_vector(std::cos(angle), std::sin(angle)), s_point(px, py));
        const double tolerance = 1e-9 * r.scale;
        bool visible = false;
        const s_segment piece = r.Region().ClipLine(line, visible);
        ASSERT_TRUE(visible);
        EXPECT_TRUE(r.Region().IntersectsLine(line));
        for (const s_point& p : {piece.first, piece.second}) {
            EXPECT_TRUE(r.Holds(p.x.GetValue(), p.y.GetValue(), tolerance));
            EXPECT_LE(std::fabs(SignedDistance(p, line).GetValue()), tolerance);
        }
        EXPECT_LE(DistanceToSegment(px, py, piece.first.x.GetValue(), piece.first.y.GetValue(),
                                    piece.second.x.GetValue(), piece.second.y.GetValue()),
                  tolerance);
        // The parallel line moved beyond the rectangle's diagonal misses it.
        const double diagonal = std::hypot(r.right - r.left, r.top - r.bottom);
        const s_line away(line.n, line.c - HBReal(1.5 * diagonal));
        r.Region().ClipLine(away, visible);
        EXPECT_FALSE(visible);
        EXPECT_FALSE(r.Region().IntersectsLine(away));
    }
}

TEST(IntersectsLine, CornerCutAndMiss) {
    EXPECT_TRUE(Square10().IntersectsLine(s_line(1, 1, -20)));   // through the top-right corner
    EXPECT_TRUE(Square10().IntersectsLine(s_line(1, 1, -1)));    // cuts off the bottom-left
    EXPECT_TRUE(Square10().IntersectsLine(s_line(1, -1, 9)));    // cuts off the top-left
    EXPECT_FALSE(Square10().IntersectsLine(s_line(1, 1, 1)));    // below-left of the region
    EXPECT_FALSE(Square10().IntersectsLine(s_line(0, 1, -11)));  // above
}

// --- Circles -------------------------------------------------------------------------------------

TEST(IntersectsCircle, OutlineAgainstTheRectangle) {
    EXPECT_TRUE(Square10().IntersectsCircle(s_circle(5, 5, 1)));     // inside
    EXPECT_FALSE(Square10().IntersectsCircle(s_circle(5, 5, 100)));  // the region in the disc
    EXPECT_TRUE(Square10().IntersectsCircle(s_circle(-1, 5, 2)));    // over the left edge
    EXPECT_FALSE(Square10().IntersectsCircle(s_circle(-3, 5, 2)));   // left of the region
    EXPECT_TRUE(Square10().IntersectsCircle(s_circle(12, 12, 3)));   // over the corner
    EXPECT_FALSE(Square10().IntersectsCircle(s_circle(12, 12, 2)));  // near the corner
    EXPECT_TRUE(Square10().IntersectsCircle(s_circle(-5, 5, 11)));   // a corner outside only
}

// Exact reference: the outline meets the closed rectangle when the nearest point of the
// rectangle is within r and the farthest corner is at least r away.
TEST(IntersectsCircle, SeededAgreesWithTheNearestAndFarthestPoints) {
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> coordinate(-6.0, 16.0);
    std::uniform_real_distribution<double> radius(0.1, 15.0);
    int checked = 0;
    for (int i = 0; i < 4000; ++i) {
        const double cx = coordinate(random);
        const double cy = coordinate(random);
        const double r = radius(random);
        const double nx = std::clamp(cx, 0.0, 10.0);
        const double ny = std::clamp(cy, 0.0, 10.0);
        const double nearest = std::hypot(cx - nx, cy - ny);
        const double farthest = std::hypot(std::max(cx, 10 - cx), std::max(cy, 10 - cy));
        if (std::fabs(nearest - r) < 1e-6 || std::fabs(farthest - r) < 1e-6) continue;
        ++checked;
        EXPECT_EQ(Square10().IntersectsCircle(s_circle(cx, cy, r)), nearest <= r && farthest >= r)
            << cx << " " << cy << " " << r;
    }
    EXPECT_GT(checked, 3900);
}

// --- Conics --------------------------------------------------------------------------------------

s_region Box(double left, double bottom, double right, double top) {
    return s_region(HBReal(left), HBReal(bottom), HBReal(right), HBReal(top));
}

TEST(IntersectsConic, CornersAxesAndEdges) {
    const s_ellipse unit = CircleAsConic(s_circle(0, 0, 1));
    // All four corners inside, though the first axis crosses the region.
    EXPECT_FALSE(Box(-0.5, -0.5, 0.5, 0.5).IntersectsConic(unit));
    EXPECT_TRUE(Box(0.5, -0.5, 2, 0.5).IntersectsConic(unit));
    // The whole ellipse inside the region: all corners outside, the axes meet the region.
    EXPECT_TRUE(Box(-3, -3, 3, 3).IntersectsConic(unit));
    // Corners outside, axes missed, an edge crosses the curve.
    EXPECT_TRUE(Box(0.6, 0.6, 3, 3).IntersectsConic(unit));
    EXPECT_FALSE(Box(0.8, 0.8, 3, 3).IntersectsConic(unit));
    // A points-defined ellipse.
    const s_ellipse e(s_point(0, 0), s_point(5, 0), s_point(0, 3), ConicKind::Ellipse);
    EXPECT_TRUE(Box(4, -1, 6, 1).IntersectsConic(e));
    EXPECT_FALSE(Box(6, -1, 7, 1).IntersectsConic(e));
}

// The branches of x^2/90.25 - y^2/100 = 1 reach into the view through its left and right edges,
// while all four corners lie between the branches.
TEST(IntersectsConic, HyperbolaPokingThroughOneEdgeIsFound) {
    const s_ellipse h(s_point(0, 0), s_point(9.5, 0), s_point(0, 10), ConicKind::Hyperbola);
    EXPECT_TRUE(Box(-10, -7, 10, 7).IntersectsConic(h));
    // Only the right branch pokes in.
    EXPECT_TRUE(Box(0, -7, 10, 7).IntersectsConic(h));
    // Between the branches without touching them.
    EXPECT_FALSE(Box(-9, -7, 9, 7).IntersectsConic(h));
}

// Axis segments that do not lie inside the curve are not used.
TEST(IntersectsConic, NoFalseHitsFromAxisSegmentsOutsideTheCurve) {
    // The parabola with vertex (10, 10) and focus (10, 11) stores point3 = (0, 0); the segment
    // from it through the vertex crosses the box far from the curve.
    const s_ellipse parabola(s_point(10, 11), s_point(10, 10));
    EXPECT_FALSE(Box(0.5, 0.5, 1.5, 1.5).IntersectsConic(parabola));
    EXPECT_TRUE(Box(11, 10, 13, 12).IntersectsConic(parabola));
    // point3 given off the perpendicular: the curve is x^2 + y^2/9 = 1 whatever its direction.
    const double k = 3 / std::sqrt(2.0);
    const s_ellipse oblique(s_point(0, 0), s_point(1, 0), s_point(k, k), ConicKind::Ellipse);
    EXPECT_FALSE(Box(1.9, 1.9, 2.2, 2.2).IntersectsConic(oblique));
    EXPECT_TRUE(Box(-0.5, 2.5, 0.5, 3.5).IntersectsConic(oblique));
}

// Points of the curve well inside the rectangle make the test true; rectangles far from every
// point of the curve make it false.
TEST(IntersectsConic, SeededAgreesWithSampledCurves) {
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 2000; ++i) {
        const bool hyperbola = i % 2 == 1;
        const s_point C(4 * unit(random) - 2, 4 * unit(random) - 2);
        const double angle = 2 * kPi * unit(random);
        const double a = 0.3 + 2 * unit(random);
        const double b = 0.3 + 2 * unit(random);
        const s_vector u(std::cos(angle), std::sin(angle));
        const s_vector w = u.UnitNormal();
        const s_ellipse conic(C, C + u * HBReal(a), C + w * HBReal(b),
                              hyperbola ? ConicKind::Hyperbola : ConicKind::Ellipse);
        // Curve samples in plain doubles: (cos t, sin t) or (+-cosh s, sinh s) in the frame.
        std::vector<std::pair<double, double>> samples;
        for (int k = 0; k < 2000; ++k) {
            double x, y;
            if (hyperbola) {
                const double s = -6 + 12 * k / 1999.0;
                x = (k % 2 == 0 ? 1 : -1) * std::cosh(s);
                y = std::sinh(s);
            } else {
                const double t = 2 * kPi * k / 2000.0;
                x = std::cos(t);
                y = std::sin(t);
            }
            samples.emplace_back(
                C.x.GetValue() + a * x * std::cos(angle) - b * y * std::sin(angle),
                C.y.GetValue() + a * x * std::sin(angle) + b * y * std::cos(angle));
        }
        const double left = -6 + 8 * unit(random);
        const double bottom = -6 + 8 * unit(random);
        const double right = left + 0.05 + 5 * unit(random);
        const double top = bottom + 0.05 + 5 * unit(random);
        double nearest = std::numeric_limits<double>::infinity();
        bool sampleInside = false;
        for (const auto& [px, py] : samples) {
            if (std::fabs(px) > 1e3 || std::fabs(py) > 1e3) continue;
            const double dx = std::max({left - px, 0.0, px - right});
            const double dy = std::max({bottom - py, 0.0, py - top});
            nearest = std::min(nearest, std::hypot(dx, dy));
            if (px > left + 1e-6 && px < right - 1e-6 && py > bottom + 1e-6 && py < top - 1e-6)
                sampleInside = true;
        }
        const bool result = Box(left, bottom, right, top).IntersectsConic(conic);
        SCOPED_TRACE(::testing::Message() << (hyperbola ? "hyperbola" : "ellipse") << " i " << i);
        if (sampleInside) {
            EXPECT_TRUE(result);
        }
        if (nearest > 0.1) {
            EXPECT_FALSE(result);
        }
    }
}

// --- Transformed rectangles ----------------------------------------------------------------------

TEST(Transformed, BoundingBoxOfTheImage) {
    // left 1, right 3, bottom -1, top 2 turned a quarter about the origin: (x, y) -> (-y, x).
    const s_region r(HBReal(1), HBReal(-1), HBReal(3), HBReal(2));
    const s_region turned = s_region::Transformed(transform::Rotation(HBReal(kPi / 2)), r);
    EXPECT_EQ(turned.hasValue, 1);
    EXPECT_TRUE(IsFiniteNear(turned.left, -2));
    EXPECT_TRUE(IsFiniteNear(turned.right, 1));
    EXPECT_TRUE(IsFiniteNear(turned.bottom, 1));
    EXPECT_TRUE(IsFiniteNear(turned.top, 3));
    // An eighth turn of the unit square about the origin.
    const s_region diamond =
        s_region::Transformed(transform::Rotation(HBReal(kPi / 4)), Box(0, 0, 1, 1));
    EXPECT_TRUE(IsFiniteNear(diamond.left, -std::sqrt(0.5)));
    EXPECT_TRUE(IsFiniteNear(diamond.right, std::sqrt(0.5)));
    EXPECT_TRUE(IsFiniteNear(diamond.bottom, 0));
    EXPECT_TRUE(IsFiniteNear(diamond.top, std::sqrt(2.0)));
    // A mirror keeps the box of a symmetric region.
    const s_region mirrored = s_region::Transformed(transform::MirrorX(), Box(-1, 0, 1, 2));
    EXPECT_TRUE(IsFiniteNear(mirrored.left, -1));
    EXPECT_TRUE(IsFiniteNear(mirrored.right, 1));
}

}  // namespace test_region_clipping
}  // namespace qb
