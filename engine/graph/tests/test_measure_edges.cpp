/*
 * Checks the graph edges that carry a value (distance, angle, radius, direction and count) against
 * small figures whose answers can be worked out by hand. A test places points, lines or circles,
 * builds an edge on them with a wanted value, then compares what the edge measures, whether it
 * holds within a tolerance, and what its flags and copies report. Most cases sit in tables, so a
 * row can be added without new code. Figure objects and edges go through a Keep, and tests that
 * change a shared object depend on the order of their steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/graph/constraint_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/measure_edges.h"
#include "engine/graph/tests/graph_test_support.h"

namespace qb {
namespace test_measure_edges {

using test_doubles::Keep;

constexpr double kPi = std::numbers::pi;
// Infinity reaches the edges in two forms: as an ordinary double wrapped in HBReal, and as the
// separate HBReal kinds below. The tables use both, because a check that handles one form need not
// catch the other.
const double kInf = std::numeric_limits<double>::infinity();
const HBReal kPlusInf(HBReal::Kind::PlusInfinity);
const HBReal kMinusInf(HBReal::Kind::MinusInfinity);
const HBReal kIndeterminate(HBReal::Kind::Indeterminate);

// The expected distance of each row is also the value given to the edge, so one number checks the
// measure, the holding test and the stored result. Two line-like ends give weight 2, while a pair
// with a point in it gives weight 1.
TEST(GDistance, MeasuresByEndKinds) {
    Keep keep;
    gpoint* p = keep(new gpoint(s_point(0, 0)));
    gpoint* q = keep(new gpoint(s_point(3, 4)));
    gline* y2 = keep(new gline(s_line(0, 1, -2)));  // y = 2
    gline* y5 = keep(new gline(s_line(0, -1, 5)));  // y = 5, normal the other way
    gpoint* a = keep(new gpoint(s_point(0, 1)));
    gpoint* b = keep(new gpoint(s_point(4, 1)));
    gsegment* segment = keep(new gsegment(a, b));
    gbasic_circle* circle = keep(new gbasic_circle(s_circle(9, 9, 1)));
    // Puts the reference point far from where the lines are compared. The parallel row still
    // expects 5 - 2 = 3, so neither this point nor the opposite normals of y2 and y5 may enter the
    // distance.
    y5->set_reference_point(s_point(100, 0));
    struct Case {
        const char* name;
        gobject* first;
        gobject* second;
        double distance;
        int32_t weight;
    } cases[] = {
        {"points", p, q, 5, 1},
        {"point and line", q, y2, 2, 1},
        {"line and point", y2, q, 2, 1},
        {"point and segment", p, segment, 1, 1},
        {"parallel lines, wherever their reference points", y2, y5, 3, 2},
        {"segment and line", segment, y5, 4, 2},
        {"point and circle: not measured", p, circle, 0, 1},
    };
    // In the point and circle row the measure is 0 and the wanted value is 0 too, which is why
    // that row also holds.
    for (const Case& c : cases) {
        gdistance* d = keep(new gdistance(c.first, c.second, HBReal(c.distance)));
        EXPECT_NEAR(d->measure().GetValue(), c.distance, 1e-12) << c.name;
        EXPECT_EQ(d->weight(), c.weight) << c.name;
        EXPECT_TRUE(d->holds(HBReal(1e-9))) << c.name;
        EXPECT_EQ(d->edge_aux(), 1);
        EXPECT_EQ(d->edge_result_value().GetValue(), c.distance);
    }
}

// The tolerance is exclusive: with a measure of 5 and tolerance 0.25, 5.2 passes but 5.25 fails.
// These numbers are exact in binary, so the boundary row does not hang on rounding. Infinity
// against infinity must fail as well, since their difference is not a number.
TEST(GDistance, HoldsTableWithNonFiniteValues) {
    Keep keep;
    gpoint* p = keep(new gpoint(s_point(0, 0)));
    struct Case {
        const char* name;
        s_point q;
        HBReal value;
        bool holds;
    } cases[] = {
        {"equal", s_point(3, 4), HBReal(5), true},
        {"just inside", s_point(3, 4), HBReal(5.2), true},
        {"at the tolerance", s_point(3, 4), HBReal(5.25), false},
        {"infinite value", s_point(3, 4), kPlusInf, false},
        {"minus infinite value", s_point(3, 4), kMinusInf, false},
        {"indeterminate value", s_point(3, 4), kIndeterminate, false},
        {"value not a number", s_point(3, 4), HBReal(std::nan("")), false},
        {"infinite position", s_point(HBReal(kInf), HBReal(0)), HBReal(5), false},
        {"both infinite", s_point(HBReal(kInf), HBReal(0)), HBReal(kInf), false},
        {"position not a number, value 0", s_point(HBReal(std::nan("")), HBReal(0)), HBReal(0),
         false},
    };
    // The position differs per row, so each one gets its own second point, while p stays at the
    // origin.
    for (const Case& c : cases) {
        gpoint* q = keep(new gpoint(c.q));
        EXPECT_EQ(keep(new gdistance(p, q, c.value))->holds(HBReal(0.25)), c.holds) << c.name;
    }
}

// Covers when a distance may be added, when it counts as defined, and what it takes from its ends.
TEST(GDistance, AddingAndDefinedness) {
    Keep keep;
    gpoint* p = keep(new gpoint());
    gpoint* q = keep(new gpoint(s_point(1, 0)));
    gline* line = keep(new gline());
    gpoint* a = keep(new gpoint(s_point(0, 1)));
    gpoint* b = keep(new gpoint(s_point(1, 1)));
    gsegment* segment = keep(new gsegment(a, b));
    keep(new gincidence(p, line))->attach();
    // The same pair is asked before and after p is put on the segment. With p on the line alone
    // the distance of 1 is allowed; once p lies on both ends it is refused, so the two incidences
    // must be attached in this order around the checks.
    EXPECT_TRUE(keep(new gdistance(segment, line, HBReal(1)))->can_be_added());
    keep(new gincidence(p, segment))->attach();
    EXPECT_FALSE(keep(new gdistance(segment, line, HBReal(1)))->can_be_added());
    EXPECT_EQ(common_incident_point(*segment, *line), p);
    EXPECT_TRUE(keep(new gdistance(p, q, HBReal(1)))->can_be_added());

    gbasic_circle* c1 = keep(new gbasic_circle());
    gbasic_circle* c2 = keep(new gbasic_circle());
    // A negative distance leaves an edge between two circles undefined, but the same -1 between
    // two points is accepted further down. Setting a new value refreshes the flag, so it is not
    // fixed at construction.
    gdistance* circles = keep(new gdistance(c1, c2, HBReal(-1)));
    EXPECT_FALSE(circles->has_flag(gflag::kDefined));
    circles->set_value(HBReal(1));
    EXPECT_TRUE(circles->has_flag(gflag::kDefined));
    gdistance* points = keep(new gdistance(p, q, HBReal(-1)));
    EXPECT_TRUE(points->has_flag(gflag::kDefined));

    // The threshold is inclusive at 1e-8: a distance of exactly that size counts as a fixed
    // radius, and half of it does not.
    EXPECT_FALSE(keep(new gdistance(p, q, HBReal(5e-9)))->radius_is_fixed());
    EXPECT_TRUE(keep(new gdistance(p, q, HBReal(1e-8)))->radius_is_fixed());

    // Existence follows both ends; copies keep the value.
    gdistance* d = keep(new gdistance(p, q, HBReal(2)));
    // The flag is cleared on the end after the edge was built, so the edge has to look at its ends
    // when asked.
    q->set_flag2(gflag2::kExists, false);
    EXPECT_FALSE(d->exists());
    gob_list copies;
    auto* copy = dynamic_cast<gdistance*>(d->copy_into(copies));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->value().GetValue(), 2.0);
}

// The x axis and a line through the origin at angle phi (normal turned by phi).
struct AnglePair {
    // Must stay the first member: members are initialised in declaration order, and the
    // initialiser of the first line already calls keep.
    Keep keep;
    gline* first = keep(new gline(s_line(0, 1, 0)));
    gline* second;
    explicit AnglePair(double phi) {
        // The normal (0, 1) of the x axis turned by phi is (-sin phi, cos phi), so phi = 0 would
        // give the first line again.
        second = keep(new gline(s_line(HBReal(-std::sin(phi)), HBReal(std::cos(phi)), HBReal(0))));
    }
};

// Without the keep-sign bit the angle is negated, the supplement bit adds half a turn, and the
// result is brought into one positive turn. For a = 0.7, no bits give 2 pi - 0.7 and the
// supplement alone gives pi - 0.7. One edge serves all rows, so the bits must be read at each
// measure.
TEST(GAngle, OrientationBitsReadTheAngle) {
    const double a = 0.7;  // AngleTo from the first normal to the second
    AnglePair pair(a);
    gangle* angle = pair.keep(new gangle(pair.first, pair.second, HBReal(0)));
    struct Case {
        uint8_t bits;
        double measured;
    } cases[] = {
        {0, 2 * kPi - a},
        {kAngleKeepSign, a},
        {kAngleSupplement | kAngleKeepSign, kPi + a},
        {kAngleSupplement, kPi - a},
    };
    for (const Case& c : cases) {
        angle->set_orientation_bits(c.bits);
        EXPECT_NEAR(angle->measure().GetValue(), c.measured, 1e-12) << int(c.bits);
    }
}

// Two lines through the origin cut four corners; the sides picked on each line name one of
// them, and the angle made with those sides measures that corner's opening. The corner on
// the sides (s1, s2) is bounded by the ray of the first line on side s2 of the second and
// the ray of the second line on side s1 of the first.
TEST(GAngle, TheSidesPickTheCornerTheAngleMeasures) {
    // None of these angles is a multiple of pi, so the lines really cross and no ray lies on the
    // other line, where its side would be undecided.
    for (const double phi : {0.5, 2.0, -1.1}) {
        AnglePair pair(phi);
        for (const int32_t s1 : {1, -1}) {
            for (const int32_t s2 : {1, -1}) {
                SCOPED_TRACE(::testing::Message() << "phi " << phi << " sides " << s1 << s2);
                const s_line l1 = pair.first->as_line();
                const s_line l2 = pair.second->as_line();
                // Takes the line's direction, its normal turned back a quarter turn, and flips it
                // unless it points to the wanted side of the other line. Both lines pass through
                // the origin, so the sign of the dot product alone tells the side.
                const auto rayOn = [](const s_line& on, const s_line& across, int32_t side) {
                    const s_vector d(on.n.y, -on.n.x);
                    return Dot(d, across.n) * HBReal(double(side)) > HBReal(0.0) ? d
                                                                                 : HBReal(-1.0) * d;
                };
                // The sides are passed crosswise, s2 for the first line's ray and s1 for the
                // second's. For phi = 0.5 and both sides 1, the first ray flips to (-1, 0) and the
                // second stays (cos 0.5, sin 0.5), so the opening is pi - 0.5, about 2.64.
                const double opening =
                    std::acos(Dot(rayOn(l1, l2, s2), rayOn(l2, l1, s1)).GetValue());
                gangle* angle = pair.keep(new gangle(pair.first, pair.second, HBReal(0), s1, s2));
                EXPECT_EQ(bool(angle->orientation() & kAngleSupplement), s1 * s2 > 0);
                EXPECT_NEAR(angle->measure().GetValue(), opening, 1e-12);
            }
        }
    }
}

// The difference is compared modulo whole turns: 2 pi - 0.005 against 0.01 leaves 0.015, inside
// the tolerance of 0.02. At 1e300 neighbouring doubles lie far more than a turn apart, so taking
// off one turn at a time would change nothing and never end.
TEST(GAngle, HoldsReducesByWholeTurnsAndNeverLoops) {
    AnglePair pair(0.01);
    gangle* angle = pair.keep(new gangle(pair.first, pair.second, HBReal(0)));
    angle->set_orientation_bits(kAngleKeepSign);
    struct Case {
        const char* name;
        HBReal value;
        bool holds;
    } cases[] = {
        {"same", HBReal(0.01), true},
        {"one turn less 0.005", HBReal(2 * kPi - 0.005), true},
        {"many turns away", HBReal(0.01 + 2 * kPi * 1000), true},
        {"opposite", HBReal(0.01 + kPi), false},
        {"huge value", HBReal(1e300), false},
        {"plus infinity", kPlusInf, false},
        {"indeterminate", kIndeterminate, false},
        {"IEEE infinity", HBReal(kInf), false},
        {"not a number", HBReal(std::nan("")), false},
    };
    for (const Case& c : cases) {
        angle->set_value(c.value);
        EXPECT_EQ(angle->holds(HBReal(0.02)), c.holds) << c.name;
    }
    // A non-finite figure: the measure comes back unreduced and fails.
    gline* broken = pair.keep(new gline(s_line(HBReal(kInf), HBReal(1), HBReal(0))));
    // The tolerance of 10 used below exceeds a full turn of about 6.28, so a finite reduced
    // difference would pass. The failure can therefore come only from the non-finite measure.
    gangle* odd = pair.keep(new gangle(pair.first, broken, HBReal(0)));
    EXPECT_FALSE(odd->holds(HBReal(10)));
}

TEST(GAngle, DefinednessOrientationAndCopies) {
    AnglePair pair(1.0);
    // An infinite value leaves an angle undefined until a finite one is set, whereas the radius
    // table below expects an infinite radius to be defined.
    gangle* angle = pair.keep(new gangle(pair.first, pair.second, kPlusInf));
    EXPECT_FALSE(angle->has_flag(gflag::kDefined));
    angle->set_value(HBReal(0.5));
    EXPECT_TRUE(angle->has_flag(gflag::kDefined));
    EXPECT_EQ(angle->edge_result_value().GetValue(), 0.5);
    EXPECT_FALSE(angle->value_is_zero());
    EXPECT_EQ(angle->weight(), 1);

    // Signs that agree ask for the supplement; the keep-sign bit follows the turn from
    // the first direction to the second and flips with the supplement.
    const auto same = orientation_from_signs(*pair.first, *pair.second, 1, 1);
    const auto apart = orientation_from_signs(*pair.first, *pair.second, 1, -1);
    EXPECT_TRUE(same.first);
    EXPECT_FALSE(apart.first);
    EXPECT_NE(same.second, apart.second);

    // Plants a bit outside the two orientation flags, so that an assignment overwriting the whole
    // byte would show.
    angle->set_orientation_bits(0x80);
    angle->set_orientation(1, 1);
    EXPECT_EQ(angle->orientation() & 0x80, 0x80);  // other bits stay
    EXPECT_TRUE(angle->orientation() & kAngleSupplement);

    gob_list copies;
    auto* copy = dynamic_cast<gangle*>(angle->copy_into(copies));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->value().GetValue(), 0.5);
    // The copy keeps the value, but its supplement bit is compared with the default for the two
    // lines and not with the bits set on the original above.
    const auto defaults = default_orientation_signs(*pair.first, *pair.second);
    EXPECT_EQ(bool(copy->orientation() & kAngleSupplement), defaults.first);
}

// A radius edge has a single end, so its second object is null. It is tried on a circle drawn
// through points and on one that stores its radius.
TEST(GRadius, MeasureHoldsAndDefinedness) {
    Keep keep;
    gpoint* c = keep(new gpoint(s_point(0, 0)));
    gpoint* on = keep(new gpoint(s_point(0, 3)));
    gcircle* drawn = keep(new gcircle(c, on));
    // The move comes after the circle is built with radius 3, so a measure of 4 shows that the
    // radius is taken from the current points.
    on->SetLocation(s_point(0, 4));  // the drawn circle measures its points
    gradius* r = keep(new gradius(drawn, HBReal(4)));
    EXPECT_EQ(r->measure().GetValue(), 4.0);
    EXPECT_TRUE(r->holds(HBReal(1e-9)));
    EXPECT_EQ(r->result_value().GetValue(), 4.0);
    EXPECT_EQ(r->second(), nullptr);

    gbasic_circle* basic = keep(new gbasic_circle(s_circle(0, 0, 2)));
    struct Case {
        HBReal value;
        bool holds, defined;
    } cases[] = {
        {HBReal(2), true, true}, {HBReal(2.2), false, true},    {HBReal(-2), false, false},
        {kPlusInf, false, true}, {kIndeterminate, false, true},
    };
    // Being defined and holding are separate: only the negative radius is undefined, while
    // infinite and indeterminate ones are defined yet never hold.
    for (const Case& k : cases) {
        gradius* e = keep(new gradius(basic, k.value));
        EXPECT_EQ(e->holds(HBReal(0.1)), k.holds) << k.value.ToString(6);
        EXPECT_EQ(e->has_flag(gflag::kDefined), k.defined) << k.value.ToString(6);
    }
    gob_list copies;
    // Copying this radius edge yields null, unlike the distance, angle and direction copies, so
    // callers have to allow for that.
    EXPECT_EQ(keep(new gradius(basic, HBReal(1)))->copy_into(copies), nullptr);
}

// A line through the origin along the direction (cos a, sin a).
gline* LineAlong(Keep& keep, double a) {
    // The normal is the direction turned a quarter turn to the left, which is why the sine comes
    // first and negated.
    return keep(new gline(s_line(HBReal(-std::sin(a)), HBReal(std::cos(a)), HBReal(0))));
}

TEST(GDirection, SlopeAndAngle) {
    Keep keep;
    gline* vertical = keep(new gline(s_line(1, 0, 0)));
    gline* diagonal = keep(new gline(s_line(1, 1, 0)));
    // A vertical direction reports its slope as the plus-infinity kind, so callers should test the
    // kind before using the number.
    EXPECT_EQ(keep(new gdirection(vertical, s_vector(0, 1), false))->slope().GetKind(),
              HBReal::Kind::PlusInfinity);
    EXPECT_NEAR(keep(new gdirection(diagonal, s_vector(1, -1), false))->slope().GetValue(), -1.0,
                1e-12);
    // The line runs at angle 2.0 while the given vector is (1, 0), so the expected 2.0 shows that
    // the angle is read from the line and not from the wanted direction.
    gdirection* d = keep(new gdirection(LineAlong(keep, 2.0), s_vector(1, 0), true));
    EXPECT_NEAR(d->direction_angle().GetValue(), 2.0, 1e-12);
    EXPECT_EQ(d->as_vector().x.GetValue(), -1.0);  // reversed
    EXPECT_EQ(d->edge_result_value().GetValue(), 0.0);
}

// A direction constraint is tested against its own direction, not against 0 (which
// would pass only horizontal lines), and up to a half turn: a direction fixes the
// line's direction, the line step keeps whichever orientation the line has.
TEST(GDirection, HoldsAgainstItsOwnDirection) {
    Keep keep;
    struct Case {
        const char* name;
        double lineAngle;
        s_vector direction;
        bool reversed;
        bool holds;
    } cases[] = {
        {"30 degrees", kPi / 6, s_vector(std::cos(kPi / 6), std::sin(kPi / 6)), false, true},
        {"the line turned round", kPi / 6 + kPi, s_vector(std::cos(kPi / 6), std::sin(kPi / 6)),
         false, true},
        {"reversed vector", kPi / 6, s_vector(-std::cos(kPi / 6), -std::sin(kPi / 6)), true, true},
        {"horizontal line, 30 degrees wanted", 0.0, s_vector(std::cos(kPi / 6), std::sin(kPi / 6)),
         false, false},
        {"45 against 30", kPi / 4, s_vector(std::cos(kPi / 6), std::sin(kPi / 6)), false, false},
        {"infinite direction", kPi / 6, s_vector(HBReal(kInf), HBReal(0)), false, false},
        {"indeterminate direction", kPi / 6, s_vector(kIndeterminate, kIndeterminate), false,
         false},
    };
    // The row at 45 degrees misses by 15 degrees, about 0.26 radians, far over the tolerance. A
    // line turned by pi still passes.
    for (const Case& c : cases) {
        gdirection* d = keep(new gdirection(LineAlong(keep, c.lineAngle), c.direction, c.reversed));
        EXPECT_EQ(d->holds(HBReal(1e-6)), c.holds) << c.name;
    }
}

TEST(GDirection, CopiesKeepDirectionAndReversal) {
    Keep keep;
    gdirection* d = keep(new gdirection(LineAlong(keep, 1.0), s_vector(0, 1), true));
    gob_list copies;
    auto* copy = dynamic_cast<gdirection*>(d->copy_into(copies));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->reversed());
    // The vector comes back as it was given, with y = 1, and the reversal is kept beside it as a
    // flag; as_vector is what applies the sign.
    EXPECT_EQ(copy->direction_vector().y.GetValue(), 1.0);
    EXPECT_FALSE(copy->is_slope_form());
}

// Values are rounded down, not towards zero, so -0.5 becomes -1, and those beyond the int32_t
// range stop at its limits.
TEST(GCount, FloorsWithoutLowerBound) {
    Keep keep;
    gcount* count = keep(new gcount(keep(new gpoint()), 5));
    struct Case {
        HBReal value;
        int32_t count;
    } cases[] = {
        {HBReal(4.9), 4},
        {HBReal(-0.5), -1},
        {HBReal(1e12), std::numeric_limits<int32_t>::max()},
        {HBReal(-1e12), std::numeric_limits<int32_t>::min()},
        {kPlusInf, std::numeric_limits<int32_t>::min()},  // unchanged from the row before
        {HBReal(std::nan("")), std::numeric_limits<int32_t>::min()},
    };
    // All rows act on the same edge and their order matters: a non-finite value leaves the count
    // alone, so the last two rows expect what the -1e12 row left behind.
    for (const Case& c : cases) {
        count->set_value(c.value);
        EXPECT_EQ(count->count(), c.count) << c.value.ToString(6);
    }
    // Both results report the floored count 7, not the 7.2 that was set. The edge holds even at
    // tolerance 0, where the exclusive comparison of a distance would fail.
    count->set_value(HBReal(7.2));
    EXPECT_EQ(count->result_value().GetValue(), 7.0);
    EXPECT_EQ(count->edge_result_value().GetValue(), 7.0);
    EXPECT_TRUE(count->holds(HBReal(0)));
    EXPECT_EQ(count->is_quantity(), 1);
}

}  // namespace test_measure_edges
}  // namespace qb
