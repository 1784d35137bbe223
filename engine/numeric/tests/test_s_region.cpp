/*
 * Checks an axis-aligned rectangle type whose y axis points up, so top is the larger y bound.
 * Regions are built from points, ranges or four values, or grown with Include, and are then
 * queried for points, other rectangles and segments. The flag hasValue tells a region that has
 * received bounds from a default one, whose bounds are all 0. Infinite bounds and coordinates are
 * legal input and must be ordered as infinities, while undefined coordinates must neither change a
 * region nor count as inside it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/tests/geometry_expect.h"

namespace qb {
namespace test_s_region {

using geometry_test::Indeterminate;
using geometry_test::IsFiniteNear;
using geometry_test::IsVectorNear;
using geometry_test::MinusInfinity;
using geometry_test::PlusInfinity;

// left, right, top, bottom as finite values.
::testing::AssertionResult HasBounds(const s_region& r, double left, double right, double top,
                                     double bottom) {
    const struct {
        const char* name;
        HBReal actual;
        double expected;
    } bounds[] = {{"left", r.left, left},
                  {"right", r.right, right},
                  {"top", r.top, top},
                  {"bottom", r.bottom, bottom}};
    // Stops at the first bound that differs and puts its name before the message. Infinite bounds
    // are compared with EXPECT_EQ in the tests instead.
    for (const auto& b : bounds) {
        const auto result = IsFiniteNear(b.actual, b.expected, 0);
        if (!result) return ::testing::AssertionFailure() << b.name << ": " << result.message();
    }
    return ::testing::AssertionSuccess();
}

// The rectangle left 1, right 3, top 2, bottom -1.
s_region SampleRegion() { return s_region(HBReal(1), HBReal(-1), HBReal(3), HBReal(2)); }

TEST(SRegion, DefaultIsEmptyAtTheOrigin) {
    // The bounds alone look like a box around the single point (0, 0); only hasValue tells the two
    // apart.
    const s_region r;
    EXPECT_EQ(r.hasValue, 0);
    EXPECT_TRUE(HasBounds(r, 0, 0, 0, 0));
}

TEST(SRegion, BoundingBoxOfTwoPointsIsOrdered) {
    const struct {
        // Both diagonals of the same rectangle, each given in both directions, so no corner order
        // is favoured.
        double x1, y1, x2, y2;
    } cases[] = {{3, -1, 1, 2}, {1, 2, 3, -1}, {1, -1, 3, 2}, {3, 2, 1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        const s_region r(s_point(c.x1, c.y1), s_point(c.x2, c.y2));
        EXPECT_EQ(r.hasValue, 1);
        EXPECT_TRUE(HasBounds(r, 1, 3, 2, -1));
    }
}

TEST(SRegion, BoundingBoxOrdersInfiniteCoordinates) {
    // Plus infinity carries the value 1.0, so comparing the bare values would put 5 on top and
    // infinity at the bottom.
    const s_region up(s_point(0, PlusInfinity()), s_point(2, 5));
    EXPECT_EQ(up.top, PlusInfinity());
    EXPECT_TRUE(IsFiniteNear(up.bottom, 5, 0));
    const s_region down(s_point(0, MinusInfinity()), s_point(2, -5));
    EXPECT_TRUE(IsFiniteNear(down.top, -5, 0));
    EXPECT_EQ(down.bottom, MinusInfinity());
    const s_region wide(s_point(PlusInfinity(), 0), s_point(MinusInfinity(), 1));
    EXPECT_EQ(wide.left, MinusInfinity());
    EXPECT_EQ(wide.right, PlusInfinity());
    EXPECT_TRUE(up.Contains(s_point(1, 1e9)));
    EXPECT_FALSE(up.Contains(s_point(1, 4)));
}

TEST(SRegion, RangeAndFourValueConstructionKeepTheBoundsAsGiven) {
    // Unlike the two-point constructor, this one does not sort: the x pair (4, 2) leaves left = 4
    // beyond right = 2. The y pair is given as bottom, then top.
    const s_region ranges(HBRealPair(4, 2), HBRealPair(-1, 6));
    EXPECT_EQ(ranges.hasValue, 1);
    EXPECT_TRUE(HasBounds(ranges, 4, 2, 6, -1));

    // The four-value constructor takes left, bottom, right, top, whereas HasBounds takes left,
    // right, top, bottom.
    const s_region r = SampleRegion();
    EXPECT_EQ(r.hasValue, 1);
    EXPECT_TRUE(HasBounds(r, 1, 3, 2, -1));
    EXPECT_TRUE(IsFiniteNear(r.XRange().first, 1, 0));
    EXPECT_TRUE(IsFiniteNear(r.XRange().second, 3, 0));
    EXPECT_TRUE(IsFiniteNear(r.YRange().first, -1, 0));
    EXPECT_TRUE(IsFiniteNear(r.YRange().second, 2, 0));
    EXPECT_TRUE(IsVectorNear(r.TopLeft(), 1, 2, 0));
    EXPECT_TRUE(IsVectorNear(r.TopRight(), 3, 2, 0));
    EXPECT_TRUE(IsVectorNear(r.BottomLeft(), 1, -1, 0));
    EXPECT_TRUE(IsVectorNear(r.BottomRight(), 3, -1, 0));
}

TEST(SRegion, IncludeGrowsFromTheFirstPoint) {
    s_region r;
    // The first point replaces the zero bounds instead of extending them; otherwise left and
    // bottom would stay at 0 here.
    r.Include(s_point(5, 5));
    EXPECT_EQ(r.hasValue, 1);
    EXPECT_TRUE(HasBounds(r, 5, 5, 5, 5));
    r.Include(s_point(2, 7));
    EXPECT_TRUE(HasBounds(r, 2, 5, 7, 5));
    r.Include(s_point(9, -3));
    EXPECT_TRUE(HasBounds(r, 2, 9, 7, -3));
    r.Include(s_point(4, 4));  // inside: no change
    EXPECT_TRUE(HasBounds(r, 2, 9, 7, -3));
}

TEST(SRegion, IncludeOfAnInfinitePointReachesInfinity) {
    s_region r = SampleRegion();
    r.Include(s_point(2, PlusInfinity()));
    EXPECT_EQ(r.top, PlusInfinity());
    r.Include(s_point(MinusInfinity(), 0));
    EXPECT_EQ(r.left, MinusInfinity());
    EXPECT_TRUE(r.Contains(s_point(-1e300, 1e300)));
    // Only left and top have become infinite; right is still 3, so x = 4 lies outside.
    EXPECT_FALSE(r.Contains(s_point(4, 0)));
}

TEST(SRegion, IncludeSkipsPointsWithoutAPosition) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    s_region empty;
    // One undefined coordinate discards the whole point, whether it is an indeterminate HBReal or
    // a NaN. The valid 1 beside it must not reach the bounds, nor may the 100 further down move
    // right.
    empty.Include(s_point(Indeterminate(), 1));
    empty.Include(s_point(1, nan));
    EXPECT_EQ(empty.hasValue, 0);

    s_region r = SampleRegion();
    r.Include(s_point(100, Indeterminate()));
    EXPECT_TRUE(HasBounds(r, 1, 3, 2, -1));
}

TEST(SRegion, ContainsCountsTheBorderAsInside) {
    const s_region r = SampleRegion();
    const struct {
        double x, y;
        bool inside;
    } cases[] = {
        {1, 2, true},      {3, -1, true},   {2, 0, true},     {1, 0, true},
        {0.999, 0, false}, {3.001, 0, false}, {2, 2.001, false}, {2, -1.001, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(r.Contains(s_point(c.x, c.y)), c.inside);
    }
}

TEST(SRegion, ContainsRejectsInfiniteAndUndefinedCoordinates) {
    const s_region r(HBReal(-5), HBReal(-5), HBReal(5), HBReal(5));
    // Plus infinity carries the value 1.0; it must still lie beyond right = 5.
    EXPECT_FALSE(r.Contains(s_point(PlusInfinity(), 0)));
    EXPECT_FALSE(r.Contains(s_point(0, MinusInfinity())));
    // The other coordinate is 0, well inside, so the rejection rests on the undefined one alone.
    EXPECT_FALSE(r.Contains(s_point(Indeterminate(), 0)));
    EXPECT_FALSE(r.Contains(s_point(0, std::numeric_limits<double>::quiet_NaN())));
}

TEST(SRegion, EmptyRegionContainsOnlyTheOrigin) {
    // Contains answers from the bounds and not from hasValue, so the origin counts as inside
    // although no point was ever included. A caller who cares must check hasValue first.
    const s_region r;
    EXPECT_TRUE(r.Contains(s_point(0, 0)));
    EXPECT_FALSE(r.Contains(s_point(0, 1e-9)));
}

TEST(SRegion, OutcodeBitsWithBorderTolerance) {
    const s_region r = SampleRegion();
    // The code adds 1 for above, 2 for below, 4 for right and 8 for left: (0, -2) is left of 1 and
    // below -1, so 8 + 2 = 10. A point 1e-13 outside a border still gets 0, while x = 0.9 is 0.1
    // outside and gets 8.
    const struct {
        double x, y;
        int code;
    } cases[] = {
        {0.9999999999999, 0, 0}, {0.9, 0, 8},  {4, 3, 5},  {4, 0, 4},  {2, 3, 1},
        {2, -2, 2},              {0, -2, 10},  {0, 3, 9},  {4, -2, 6}, {2, 0, 0},
        {3.0000000000001, 2.0000000000001, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(r.Outcode(HBReal(c.x), HBReal(c.y)), c.code);
    }
}

TEST(SRegion, OutcodeOfInfiniteCoordinates) {
    const s_region r = SampleRegion();
    EXPECT_EQ(r.Outcode(PlusInfinity(), HBReal(0)), 4);
    EXPECT_EQ(r.Outcode(MinusInfinity(), PlusInfinity()), 9);
    EXPECT_EQ(r.Outcode(HBReal(2), MinusInfinity()), 2);
}

TEST(SRegion, IntersectsCountsTouchingRectangles) {
    // Bounds in the order left, right, top, bottom.
    const auto rect = [](double l, double r, double t, double b) {
        return s_region(HBReal(l), HBReal(b), HBReal(r), HBReal(t));
    };
    const s_region unit = rect(0, 1, 1, 0);
    // In the "around" row no corner of the other rectangle lies in the unit square, so looking for
    // its corners there would not be enough. A gap of 1e-13 still counts as touching, a gap of 0.1
    // does not.
    const struct {
        const char* name;
        s_region other;
        bool expected;
    } cases[] = {
        {"touching on the right", rect(1, 2, 1, 0), true},
        {"apart on the right", rect(1.1, 2, 1, 0), false},
        {"apart on the left", rect(-2, -0.1, 1, 0), false},
        {"apart above", rect(0, 1, 3, 1.5), false},
        {"apart below", rect(0, 1, -0.5, -3), false},
        {"within tolerance", rect(1 + 1e-13, 2, 1, 0), true},
        {"inside", rect(0.2, 0.8, 0.8, 0.2), true},
        {"around", rect(-5, 5, 5, -5), true},
        {"corner overlap", rect(0.5, 3, 3, 0.5), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unit.Intersects(c.other), c.expected);
        // The relation must be symmetric, so each pair is also asked the other way round.
        EXPECT_EQ(c.other.Intersects(unit), c.expected);
    }
}

TEST(SRegion, IntersectsWithInfiniteBounds) {
    const s_region unit(HBReal(0), HBReal(0), HBReal(1), HBReal(1));
    // Covers x from 5 upwards at any height, so it stays clear of the unit square, whose right
    // side is at 1.
    const s_region rightHalfPlane(HBReal(5), MinusInfinity(), PlusInfinity(), PlusInfinity());
    EXPECT_FALSE(unit.Intersects(rightHalfPlane));
    EXPECT_FALSE(rightHalfPlane.Intersects(unit));
    const s_region everything(MinusInfinity(), MinusInfinity(), PlusInfinity(), PlusInfinity());
    EXPECT_TRUE(unit.Intersects(everything));
    EXPECT_TRUE(everything.Intersects(unit));
}

TEST(SRegion, IntersectsSegment) {
    const s_region unit(HBReal(0), HBReal(0), HBReal(1), HBReal(1));
    // "cutting a corner" follows y = x + 0.75, which enters at (0, 0.75) and leaves at (0.25, 1)
    // with both ends outside. "missing a corner" has one end to the left and one above as well,
    // but reaches x = 0 at about y = 1.011, just over the corner (0, 1). The end positions alone
    // therefore cannot decide.
    const struct {
        const char* name;
        double x1, y1, x2, y2;
        bool expected;
    } cases[] = {
        {"crossing through", -1, 0.5, 2, 0.5, true},
        {"passing above", -1, 2, 2, 2, false},
        {"wholly inside", 0.2, 0.2, 0.4, 0.6, true},
        {"one end inside", 0.5, 0.5, 5, 5, true},
        {"through a corner only", -0.5, 0.5, 0.5, -0.5, true},
        {"along an edge", -1, 0, 2, 0, true},
        {"cutting a corner", -0.25, 0.5, 0.5, 1.25, true},
        {"missing a corner", -0.5, 0.4, 0.4, 1.5, false},
        {"passing the corner", -1, 0.5, 0.5, 2.5, false},
        {"degenerate outside", 3, 3, 3, 3, false},
        {"degenerate on the border", 1, 0.5, 1, 0.5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unit.IntersectsSegment(s_point(c.x1, c.y1), s_point(c.x2, c.y2)), c.expected);
        EXPECT_EQ(unit.IntersectsSegment(s_point(c.x2, c.y2), s_point(c.x1, c.y1)), c.expected);
    }
}

TEST(SRegion, IntersectsSegmentWithNonFiniteEnds) {
    const s_region unit(HBReal(0), HBReal(0), HBReal(1), HBReal(1));
    // An end inside decides; otherwise an end without a definite position gives no contact.
    EXPECT_TRUE(unit.IntersectsSegment(s_point(0.5, 0.5), s_point(PlusInfinity(), 0.5)));
    EXPECT_FALSE(unit.IntersectsSegment(s_point(-1, 5), s_point(PlusInfinity(), 5)));
    // At y = 0.5 a segment going right from -1 could cross the square, so the result here depends
    // on the undefined end.
    EXPECT_FALSE(unit.IntersectsSegment(s_point(-1, 0.5), s_point(Indeterminate(), 0.5)));
}

TEST(SRegion, EnsureExtentWidensDegenerateSides) {
    s_region point(HBReal(2), HBReal(3), HBReal(2), HBReal(3));
    // Left and bottom stay put; right and top move to 0.1 beyond them, 2 + 0.1 and 3 + 0.1.
    point.EnsureExtent();
    EXPECT_TRUE(HasBounds(point, 2, 2.1, 3.1, 3));

    s_region flat(HBReal(0), HBReal(1), HBReal(4), HBReal(1 + 1e-9));
    // A height of 1e-9 counts as degenerate too. The new top is measured from bottom, 1 + 0.1;
    // adding 0.1 to the old top would give 1.100000001 and fail the exact comparison.
    flat.EnsureExtent();
    EXPECT_TRUE(HasBounds(flat, 0, 4, 1.1, 1));

    s_region wide = SampleRegion();
    wide.EnsureExtent();
    EXPECT_TRUE(HasBounds(wide, 1, 3, 2, -1));

    s_region empty;
    // Widening gives the box a size but leaves hasValue at 0, so it still counts as empty.
    empty.EnsureExtent();
    EXPECT_TRUE(HasBounds(empty, 0, 0.1, 0.1, 0));
    EXPECT_EQ(empty.hasValue, 0);
}

}  // namespace test_s_region
}  // namespace qb
