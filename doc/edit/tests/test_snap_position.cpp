/*
 * Checks how a document moves a position onto one or two engine objects, depending on an integer
 * kind and a region around the position. The tests build bare lines, points and circles without
 * adding them to the document, pass them through the fixture's Snap and compare the returned point
 * with one worked out by hand. Where nothing can be snapped to, the expected result is the input
 * position itself, not an error.
 */
#include <gtest/gtest.h>

#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_region.h"

namespace qb {
namespace test_snap_position {

// The coefficients stand for ax + by + c = 0, so (0, 1, -1) is y = 1 and (1, 0, -2) is x = 2.
HBGObject Line(double a, double b, double c) { return HBGObject(new gline(s_line(HBReal(a), HBReal(b), HBReal(c)))); }

s_point At(double x, double y) { return s_point(HBReal(x), HBReal(y)); }

// The square centred on p with sides of twice half: (3, 1.2) with 0.5 spans 2.5 to 3.5 by 0.7 to
// 1.7.
s_region Around(const s_point& p, double half) {
    return s_region(At(p.x.GetValue() - half, p.y.GetValue() - half), At(p.x.GetValue() + half, p.y.GetValue() + half));
}

class SnapPositionTest : public ::testing::Test {
protected:
    s_point Snap(const s_point& position, const s_region& region, int kind, const HBGObject& first,
                 const HBGObject& second = HBGObject()) {
        return document.SnapPosition(position, region, kind, first, second);
    }
    static void ExpectAt(const s_point& p, double x, double y) {
        EXPECT_NEAR(p.x.GetValue(), x, 1e-12);
        EXPECT_NEAR(p.y.GetValue(), y, 1e-12);
    }

    results_test_support::ResultsEnvironment environment;
    ktDoc document;
};

TEST_F(SnapPositionTest, OnOneObjectThePositionGoesToItsNearestPoint) {
    const HBGObject horizontal = Line(0, 1, -1);  // y = 1
    const s_point near = At(3, 1.2);
    for (const int kind : {1, 3, 5}) ExpectAt(Snap(near, Around(near, 0.5), kind, horizontal), 3, 1);
    // This point lies outside the region, which ends at x = 2.5 on the left, and is still taken:
    // with one object the region does not limit the result.
    const HBGObject point(new gpoint(At(2, 2)));
    ExpectAt(Snap(near, Around(near, 0.5), 1, point), 2, 2);
    // Without the object, and for kinds that place nothing, the position stays.
    ExpectAt(Snap(near, Around(near, 0.5), 3, HBGObject()), 3, 1.2);
    for (const int kind : {0, 2, 6}) ExpectAt(Snap(near, Around(near, 0.5), kind, horizontal), 3, 1.2);
}

TEST_F(SnapPositionTest, AtAnIntersectionInsideTheRegion) {
    const HBGObject vertical = Line(1, 0, -2);    // x = 2
    const HBGObject horizontal = Line(0, 1, -1);  // y = 1
    const s_point near = At(2.1, 0.9);
    ExpectAt(Snap(near, Around(near, 0.5), 4, vertical, horizontal), 2, 1);
    // Outside the region, or parallel lines, or a missing object: the position stays.
    ExpectAt(Snap(near, Around(near, 0.05), 4, vertical, horizontal), 2.1, 0.9);
    // The second line is y = 1.5, parallel to y = 1, so there is no common point to go to.
    ExpectAt(Snap(near, Around(near, 0.5), 4, horizontal, Line(0, 2, -3)), 2.1, 0.9);
    ExpectAt(Snap(near, Around(near, 0.5), 4, vertical, HBGObject()), 2.1, 0.9);
}

TEST_F(SnapPositionTest, ACircleMeetsALineAtTheNearerOfItsTwoPoints) {
    const HBGObject circle(new gbasic_circle(s_circle(At(0, 0), HBReal(2.0))));
    const HBGObject horizontal = Line(0, 1, 0);  // y = 0, through the centre
    const s_point nearRight = At(1.9, 0.1);
    ExpectAt(Snap(nearRight, Around(nearRight, 0.5), 4, circle, horizontal), 2, 0);
    // The line now comes first and the circle second, to show that the order of the two objects
    // does not matter.
    const s_point nearLeft = At(-1.9, -0.1);
    ExpectAt(Snap(nearLeft, Around(nearLeft, 0.5), 4, horizontal, circle), -2, 0);
}

}  // namespace test_snap_position
}  // namespace qb
