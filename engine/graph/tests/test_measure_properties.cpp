/*
 * Builds random points, lines and circles and checks that distance, angle, direction and tangency
 * edges judge them rightly. Distances and angles go through a cycle: measure() reads the figure,
 * set_value() writes a number back, and holds() compares the two within a tolerance. Direction and
 * tangency edges are given no number, so for them the geometry itself is constructed to fit, or,
 * for one direction, to miss.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/graph/constraint_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/tests/graph_test_support.h"

namespace qb {
namespace test_measure_properties {

using test_doubles::Keep;

constexpr double kPi = std::numbers::pi;

// Seeded random figures: a measure given its own measured value holds, whole turns
// added to an angle change nothing, and a value moved by more than the tolerance fails.
TEST(MeasureProperties, MeasuredValuesHold) {
    // The fixed seed repeats the same figures on each run with one standard library. All draws
    // share this generator, so an added or moved draw changes every later figure.
    std::mt19937 random(20261213);
    std::uniform_real_distribution<double> coordinate(-50, 50);
    std::uniform_real_distribution<double> angle(0, 2 * kPi);
    std::uniform_int_distribution<int> turns(-1000, 1000);
    for (int round = 0; round < 300; ++round) {
        Keep keep;
        gpoint* p = keep(new gpoint(s_point(coordinate(random), coordinate(random))));
        gpoint* q = keep(new gpoint(s_point(coordinate(random), coordinate(random))));
        const double a1 = angle(random), a2 = angle(random);
        // The normal (-sin a, cos a) has length 1 and is perpendicular to (cos a, sin a), the
        // direction tested further down.
        gline* l1 = keep(new gline(
            s_line(HBReal(-std::sin(a1)), HBReal(std::cos(a1)), HBReal(coordinate(random)))));
        gline* l2 = keep(new gline(
            s_line(HBReal(-std::sin(a2)), HBReal(std::cos(a2)), HBReal(coordinate(random)))));

        for (gdistance* d :
             {keep(new gdistance(p, q, HBReal(0))), keep(new gdistance(p, l1, HBReal(0)))}) {
            d->set_value(d->measure());
            EXPECT_TRUE(d->holds(HBReal(1e-9)));
            // The shift is a thousand times the tolerance, so rounding cannot hide it.
            d->set_value(d->measure() + HBReal(1e-6));
            EXPECT_FALSE(d->holds(HBReal(1e-9)));
        }

        gangle* between = keep(new gangle(l1, l2, HBReal(0)));
        // Cycles through the values 0 to 3, so each setting of the two low bits meets many random
        // pairs of lines.
        between->set_orientation_bits(static_cast<uint8_t>(round % 4));
        const HBReal measured = between->measure();
        EXPECT_TRUE(HBReal(0) <= measured && measured <= HBReal(2 * kPi));
        between->set_value(measured + HBReal(2 * kPi * turns(random)));
        EXPECT_TRUE(between->holds(HBReal(1e-6)));
        between->set_value(measured + HBReal(0.01));
        EXPECT_FALSE(between->holds(HBReal(1e-6)));

        // A direction along the line holds either way round; a turned one does not.
        const s_vector along(std::cos(a1), std::sin(a1));
        EXPECT_TRUE(keep(new gdirection(l1, along, round % 2 == 0))->holds(HBReal(1e-9)));
        // A turn of 0.3 radians has a sine of about 0.296, far outside the tolerance.
        const s_vector turned(std::cos(a1 + 0.3), std::sin(a1 + 0.3));
        EXPECT_FALSE(keep(new gdirection(l1, turned, false))->holds(HBReal(1e-6)));

        // Two circles built to touch outside and inside, and a circle built on a line.
        const double r1 = 1 + std::fabs(coordinate(random)) / 10;
        const double r2 = 1 + std::fabs(coordinate(random)) / 10;
        const s_point c = p->as_point();
        const s_vector u(std::cos(a2), std::sin(a2));
        auto* first = keep(new gbasic_circle(s_circle(c, HBReal(r1))));
        auto* outside =
            keep(new gbasic_circle(s_circle(s_point(c + HBReal(r1 + r2) * u), HBReal(r2))));
        // Same centre as the outside circle, but a larger radius. With r1 = 2 and r2 = 3 the
        // centres are 5 apart and the radii are 2 and 7, so 7 - 2 = 5 and the first circle touches
        // from within.
        auto* inside = keep(
            new gbasic_circle(s_circle(s_point(c + HBReal(r1 + r2) * u), HBReal(2 * r1 + r2))));
        EXPECT_TRUE(keep(new gtangency(first, outside))->holds(HBReal(1e-9)));
        EXPECT_TRUE(keep(new gtangency(first, inside))->holds(HBReal(1e-9)));
        const s_line line1 = l1->as_line();
        // Going back along the unit normal by the signed distance lands on the line. A centre r1
        // away from that foot then gives a circle that just touches the line.
        const s_point foot = s_point(c - SignedDistance(c, line1) * line1.n);
        auto* onLine =
            keep(new gbasic_circle(s_circle(s_point(foot + HBReal(r1) * line1.n), HBReal(r1))));
        EXPECT_TRUE(keep(new gtangency(onLine, l1))->holds(HBReal(1e-9)));
        EXPECT_TRUE(keep(new gtangency(l1, onLine))->holds(HBReal(1e-9)));
    }
}

}  // namespace test_measure_properties
}  // namespace qb
