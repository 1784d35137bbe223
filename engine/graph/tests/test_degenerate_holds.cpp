/*
 * Builds points, lines, circles and segments with extreme numbers, puts constraint edges over them
 * and asks those edges through holds whether the figure satisfies them within a tolerance. The
 * first test runs one table of edges with the expected answers; the second feeds one huge or
 * non-finite value at a time into an angle, a line's normal and a direction. Figures are made
 * before the edges that point at them, and keep hands back the pointer it is given, so edges can
 * be built inside the table itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/graph/constraint_edges.h"
#include "engine/graph/coordinate_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/tests/graph_test_support.h"

namespace qb {
namespace test_degenerate_holds {

using test_doubles::Keep;

constexpr double kPi = std::numbers::pi;

// Degenerate figures: coincident points, segments of zero length, circles of radius 0,
// identical and opposite lines, a line whose normal is zero. Every test answers (none
// throws or loops), and the answers are the geometric ones.
TEST(DegenerateHolds, Table) {
    Keep keep;
    gpoint* o = keep(new gpoint(s_point(0, 0)));
    gpoint* o2 = keep(new gpoint(s_point(0, 0)));
    // The squares of the coordinates are 1e300 and their sum 2e300, still below the largest
    // double, so the distance of about 1.4e150 is finite and merely wrong.
    gpoint* far = keep(new gpoint(s_point(1e150, -1e150)));
    gsegment* zeroSegment = keep(new gsegment(o, o2));
    gline* axis = keep(new gline());
    // The same points as the axis with the normal turned round; the angle row that uses it expects
    // pi, not 0.
    gline* axisReversed = keep(new gline(s_line(0, -1, 0)));
    gline* noNormal = keep(new gline(s_line(0, 0, 1)));  // left as given: 0 x + 0 y + 1 = 0
    gbasic_circle* dot = keep(new gbasic_circle(s_circle(0, 0, 0)));
    // Centre (0, 1) and radius 1, so it passes through the origin: the centres of dot and unit are
    // 1 apart, which equals 1 - 0, the condition for touching from inside.
    gbasic_circle* unit = keep(new gbasic_circle(s_circle(0, 1, 1)));
    struct Case {
        const char* name;
        edge* e;
        bool holds;
    } cases[] = {
        {"coincident points at distance 0", keep(new gdistance(o, o2, HBReal(0))), true},
        {"coincident points incident", keep(new gincidence(o, o2)), true},
        {"point on a zero-length segment", keep(new gincidence(o, zeroSegment)), true},
        {"far point, a finite but wrong distance", keep(new gdistance(o, far, HBReal(1))), false},
        {"point on a circle of radius 0 at its centre", keep(new gincidence(o, dot)), true},
        {"radius-0 circle touching a line through it", keep(new gtangency(dot, axis)), true},
        {"radius-0 circle inside touching a unit circle", keep(new gtangency(dot, unit)), true},
        {"a line at angle 0 from itself (keep sign)",
         [&] {
             // The orientation bits are set after construction, so a lambda builds the edge in
             // place. Without the bit the same pair is expected to measure pi, as the row after
             // this one has it.
             auto* a = keep(new gangle(axis, axis, HBReal(0)));
             a->set_orientation_bits(kAngleKeepSign);
             return a;
         }(),
         true},
        {"a line from itself with the default orientation: the supplement, pi",
         keep(new gangle(axis, axis, HBReal(kPi))), true},
        {"opposite normals at angle pi (keep sign)",
         [&] {
             auto* a = keep(new gangle(axis, axisReversed, HBReal(kPi)));
             a->set_orientation_bits(kAngleKeepSign);
             return a;
         }(),
         true},
        {"concentric circle with itself", keep(new gconcentric(dot, dot)), true},
        {"line without a normal: incidence", keep(new gincidence(o, noNormal)), false},
        {"line without a normal: direction", keep(new gdirection(noNormal, s_vector(1, 0), false)),
         true},  // its direction (0, 0) has angle 0
        {"zero-length segment: direction", keep(new gdirection(zeroSegment, s_vector(1, 0), false)),
         true},
        {"line equation of a line without a normal",
         keep(new gline_equation(noNormal, s_line(0, 0, 1))), true},
        {"circle equation of radius 0", keep(new gcircle_equation(dot, s_circle(0, 0, 0))), true},
        {"coordinates of the origin", keep(new gcoordinates(o, s_vector(0, 0))), true},
        {"difference of coincident points", keep(new gvector_difference(o, o2, s_vector(0, 0))),
         true},
    };
    // The row's name is printed on failure, since the loop shares one assertion.
    for (const Case& c : cases) EXPECT_EQ(c.e->holds(HBReal(1e-9)), c.holds) << c.name;
}

// Angles and directions whose numbers are far from [0, 2 pi] or not finite: the
// reductions end at once.
TEST(DegenerateHolds, LargeAndNonFiniteAnglesEnd) {
    Keep keep;
    gline* axis = keep(new gline());
    const double inf = std::numeric_limits<double>::infinity();
    // At 1e308 neighbouring doubles lie far more than 2 pi apart, so subtracting 2 pi step by step
    // would leave the value unchanged and loop for ever.
    for (const double value : {1e308, -1e308, inf, -inf, std::nan("")}) {
        gangle* angle = keep(new gangle(axis, axis, HBReal(value)));
        EXPECT_FALSE(angle->holds(HBReal(0.1))) << value;
        // With 1e308 the normal lies almost along the x axis, a quarter turn from the axis's own,
        // so an angle of 0 is wrong.
        gline* broken = keep(new gline(s_line(HBReal(value), HBReal(1), HBReal(0))));
        EXPECT_FALSE(keep(new gangle(axis, broken, HBReal(0)))->holds(HBReal(0.1))) << value;
        // The answer is dropped: this step requires that the call returns, not what it returns.
        gdirection* direction = keep(new gdirection(broken, s_vector(1, 0), false));
        (void)direction->holds(HBReal(0.1));  // answers
        // For 1e308 the vector points at pi/4, about 0.785 from the axis and well outside the
        // tolerance of 0.1.
        EXPECT_FALSE(keep(new gdirection(axis, s_vector(HBReal(value), HBReal(value)), false))
                         ->holds(HBReal(0.1)))
            << value;
    }
}

}  // namespace test_degenerate_holds
}  // namespace qb
