#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/graph/geom_value.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace test_geom_value {

constexpr double kPi = std::numbers::pi;

geom_value Record(int32_t kind, double r0, double r1, double r2) {
    geom_value v;
    v.kind = kind;
    v.r0 = r0;
    v.r1 = r1;
    v.r2 = r2;
    return v;
}

TEST(GeomValue, SettersKeepTheKindAndTheNumbers) {
    geom_value v;
    v.r3 = 7.0;  // a point's curve parameter survives a new position
    v.set_from_point(s_point(1, 2));
    EXPECT_EQ(v.kind, kGeomPoint);
    EXPECT_EQ(v.r3.GetValue(), 7.0);

    v.r2 = 5.0;
    v.set_from_vector(s_vector(3, 4));
    EXPECT_EQ(v.kind, kGeomVector);
    EXPECT_EQ(v.r2.GetValue(), 0.0);

    v.set_from_line(s_line(0, 1, -2));
    EXPECT_EQ(v.kind, kGeomLine);
    EXPECT_EQ(v.to_line().c.GetValue(), -2.0);

    v.set_from_circle(s_circle(1, 1, 3));
    EXPECT_EQ(v.kind, kGeomCircle);
    EXPECT_EQ(v.to_circle().radius.GetValue(), 3.0);
    // The readers ignore the kind.
    EXPECT_EQ(v.to_point().x.GetValue(), 1.0);
    EXPECT_EQ(v.to_vector().y.GetValue(), 1.0);
}

// The circle steps read any round object as a circle of radius r2; an object that held a
// line (a congruence's bisector) and then stands for a point must read as radius 0, not
// with the line's constant as its radius.
TEST(GeomValue, APointAfterALineHasRadiusZero) {
    geom_value v;
    v.set_from_line(s_line(0.6, 0.8, -0.7));
    v.set_from_point(s_point(1, 2));
    EXPECT_EQ(v.to_circle().radius.GetValue(), 0.0);
    EXPECT_EQ(v.to_point().x.GetValue(), 1.0);
    EXPECT_EQ(v.to_point().y.GetValue(), 2.0);
}

TEST(GeomValue, EqualsComparesByKind) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        geom_value a, b;
        bool equal;
    } cases[] = {
        // Points and vectors compare two numbers; r2 is not looked at.
        {Record(kGeomPoint, 1, 2, 0), Record(kGeomPoint, 1, 2, 9), true},
        {Record(kGeomVector, 1, 2, 0), Record(kGeomVector, 1, 2 + 5e-9, 3), true},
        {Record(kGeomPoint, 1, 2, 0), Record(kGeomPoint, 1, 2.001, 0), false},
        // Lines and circles compare all three.
        {Record(kGeomLine, 0, 1, 2), Record(kGeomLine, 0, 1, 2), true},
        {Record(kGeomLine, 0, 1, 2), Record(kGeomLine, 0, 1, 3), false},
        {Record(kGeomCircle, 0, 0, 1), Record(kGeomCircle, 0, 0, 1.5), false},
        // Different kinds, or a kind outside the four, never compare equal.
        {Record(kGeomPoint, 1, 2, 0), Record(kGeomVector, 1, 2, 0), false},
        {Record(0, 1, 2, 0), Record(0, 1, 2, 0), false},
        // A number that is not finite equals nothing, not even itself.
        {Record(kGeomPoint, inf, 0, 0), Record(kGeomPoint, inf, 0, 0), false},
        {Record(kGeomPoint, std::nan(""), 0, 0), Record(kGeomPoint, std::nan(""), 0, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.equals(c.b), c.equal) << c.a.kind << " " << c.a.r0.GetValue();
    }
    geom_value infinite = Record(kGeomCircle, 0, 0, 0);
    infinite.r2 = HBReal(HBReal::Kind::PlusInfinity);
    EXPECT_FALSE(infinite.equals(infinite));
}

TEST(GeomValue, TransformsEachKind) {
    const transform quarter = transform::RotationAbout(HBReal(kPi / 2), s_vector(0, 0));
    geom_value p = Record(kGeomPoint, 1, 0, 0);
    p.transform_by(quarter);
    EXPECT_NEAR(p.r0.GetValue(), 0, 1e-12);
    EXPECT_NEAR(p.r1.GetValue(), 1, 1e-12);

    const transform shift = transform::Translation(s_vector(5, 5));
    geom_value v = Record(kGeomVector, 1, 2, 0);
    v.transform_by(shift);  // vectors take the linear part only
    EXPECT_EQ(v.r0.GetValue(), 1.0);
    EXPECT_EQ(v.r1.GetValue(), 2.0);

    geom_value line = Record(kGeomLine, 0, 1, 0);  // the x axis
    line.transform_by(shift);
    EXPECT_NEAR(line.r2.GetValue(), -5, 1e-12);  // y = 5

    geom_value circle = Record(kGeomCircle, 1, 1, 2);
    circle.transform_by(transform::ScalingAbout(HBReal(3), s_vector(0, 0)));
    EXPECT_NEAR(circle.r0.GetValue(), 3, 1e-12);
    EXPECT_NEAR(circle.r2.GetValue(), 6, 1e-12);

    geom_value other = Record(0, 1, 2, 3);
    other.transform_by(shift);
    EXPECT_EQ(other.r0.GetValue(), 1.0);
}

}  // namespace test_geom_value
}  // namespace qb
