/*
 * Exercises SymBasicGeomObj, one holder for a point, vector, line or circle value kept in four
 * scalars, a value type and a representation code that says how those scalars are to be read. The
 * tests write a value through a setter, read it back as a geometric object and then apply
 * transforms to it. Two kinds of check are mixed: SameNode proves that the very expression is
 * shared, while V and EXPECT_DOUBLE_EQ compare only the numbers. The solver pointer is compared
 * but not dereferenced here, so it must stay a mere address in these tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/rvalue.h"
#include "engine/geometry/sym_transform.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {
namespace test_sym_basic_geom_obj {

constexpr double kPi = std::numbers::pi;

SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }

double V(const SymScalar& s) { return s.Value().GetValue(); }

// The node tag is tested as well as the number, so a real-valued 0 does not pass for the exact
// integer 0.
bool IsInteger(const SymScalar& s, double n) {
    return s.IsTag(NodeTag::Integer) && s.Value().GetValue() == n;
}

// The solver pointer is only carried: any address serves.
SymGeometricSolver* const kSolver = reinterpret_cast<SymGeometricSolver*>(0x1000);

TEST(SymBasicGeomObj, StartsEmpty) {
    const SymBasicGeomObj object(kSolver, kSymValuePoint);
    EXPECT_EQ(object.solver(), kSolver);
    EXPECT_EQ(object.value_type(), kSymValuePoint);
    EXPECT_EQ(object.representation(), 0);
    // With nothing set, the four scalars still read as integer 0, so a reader needs no check for
    // an empty scalar.
    for (const SymScalar* s :
         {&object.first(), &object.second(), &object.third(), &object.fourth()}) {
        EXPECT_TRUE(IsInteger(*s, 0));
    }
}

TEST(SymBasicGeomObj, PointsShareTheirCoordinates) {
    const SymScalar a = Var(L"a", 1), b = Var(L"b", 2);
    // The object starts as a circle so that set_point has a value type to change; a point
    // constructed as a point would pass even if the setter left the type alone.
    SymBasicGeomObj object(kSolver, kSymValueCircle);
    object.set_point(SymPoint(a, b));
    EXPECT_EQ(object.value_type(), kSymValuePoint);
    EXPECT_TRUE(IsInteger(object.third(), 0));

    SymPoint p = object.ToSymPoint();
    EXPECT_EQ(p.Representation().Kind(), kCartesianVector);
    EXPECT_TRUE(p.X().SameNode(a));
    EXPECT_TRUE(p.Y().SameNode(b));
    // Changing the returned point leaves the object's scalars.
    p.SetComponents(SymScalar(7), SymScalar(8));
    EXPECT_TRUE(object.first().SameNode(a));
    EXPECT_EQ(object.to_point().ToText(15), L"(a,b)");
}

TEST(SymBasicGeomObj, CirclePositionIsTheCentre) {
    const SymCircle circle(SymPoint(Var(L"p", 1), Var(L"q", 2)), Var(L"r", 3));
    SymBasicGeomObj object(kSolver, kSymValuePoint);
    object.set_circle(circle);
    EXPECT_EQ(object.value_type(), kSymValueCircle);
    EXPECT_EQ(object.ToSymPoint().ToText(15), L"(p,q)");
    const SymCircle back = object.ToSymCircle();
    EXPECT_EQ(back.radius.ToText(), L"r");
    EXPECT_EQ(back.f.ToText(), circle.f.ToText());

    // Only the centre moves: the value type stays circle and the third scalar, which holds the
    // radius, is still r.
    object.set_position(SymVector(Var(L"x", 5), Var(L"y", 6), false));
    EXPECT_EQ(object.value_type(), kSymValueCircle);
    EXPECT_EQ(object.third().ToText(), L"r");
    EXPECT_EQ(object.to_point().ToText(15), L"(x,y)");
}

TEST(SymBasicGeomObj, VectorsAndLinesKeepTheirRepresentation) {
    const SymScalar length = Var(L"l", 2), angle = Var(L"t", 0.5), c = Var(L"c", -1);
    SymBasicGeomObj object(kSolver, kSymValueLine);
    // In the polar representation the first scalar is the length instead of an x component, so the
    // representation code has to travel with the scalars for ToSymLine to rebuild the same normal.
    // The line's constant sits in the third scalar.
    object.set_line(SymLine(SymVector(std::make_unique<SymPolarVector>(length, angle)), c));
    EXPECT_EQ(object.value_type(), kSymValueLine);
    EXPECT_EQ(object.representation(), kPolarVector);
    EXPECT_TRUE(object.first().SameNode(length));
    const SymLine line = object.ToSymLine();
    ASSERT_EQ(line.Normal().Representation().Kind(), kPolarVector);
    EXPECT_TRUE(line.Normal().Angle().SameNode(angle));
    EXPECT_TRUE(line.Constant().SameNode(c));

    // The last argument true marks the components as a unit vector, which becomes the
    // representation code. Setting a vector over a line changes the first two scalars, so the old
    // constant c is still in the third.
    object.set_vector(SymVector(Var(L"u", 0.6), Var(L"v", 0.8), true));
    EXPECT_EQ(object.value_type(), kSymValueVector);
    EXPECT_EQ(object.representation(), kUnitVector);
    EXPECT_EQ(object.vector_value().Representation().Kind(), kUnitVector);
    EXPECT_TRUE(object.third().SameNode(c));  // the vector setter leaves it
}

struct SizeCase {
    int32_t representation;
    double third;
    double radius, area, circumference;
    std::wstring radiusText;
};

TEST(SymBasicGeomObj, SizeQuantities) {
    // The third scalar s means a different quantity in each row. As an area of 2 it gives r =
    // sqrt(2/pi) and circumference 2*pi*r = 2*sqrt(2*pi); as a circumference of 6 it gives r =
    // 6/(2*pi) = 3/pi and area 9/pi. Code 0 reads like kSizeIsRadius.
    const std::vector<SizeCase> cases = {
        {kSizeIsArea, 2.0, std::sqrt(2.0 / kPi), 2.0, 2 * std::sqrt(2.0 * kPi),
         L"((s*(\u03c0)^((-1))))^(1/2)"},
        {kSizeIsCircumference, 6.0, 3.0 / kPi, 9.0 / kPi, 6.0, L"(s*((2*\u03c0))^((-1)))"},
        {kSizeIsRadius, 1.5, 1.5, kPi * 2.25, 3 * kPi, L"s"},
        {0, 1.5, 1.5, kPi * 2.25, 3 * kPi, L"s"},
    };
    for (const SizeCase& test : cases) {
        SCOPED_TRACE(test.representation);
        SymBasicGeomObj object(kSolver, kSymValueCircle);
        object.set_radius(Var(L"s", test.third), test.representation);
        EXPECT_EQ(object.representation(), test.representation);
        EXPECT_DOUBLE_EQ(V(object.radius()), test.radius);
        EXPECT_DOUBLE_EQ(V(object.area()), test.area);
        EXPECT_DOUBLE_EQ(V(object.circumference()), test.circumference);
        // The text pins the form of the derived expression, which the numeric checks cannot tell
        // apart from an equal one. For a radius it is s itself, with no arithmetic around it.
        EXPECT_EQ(object.radius().ToText(), test.radiusText);
        EXPECT_DOUBLE_EQ(V(object.to_circle().radius), test.radius);
    }
}

TEST(SymBasicGeomObj, CircleWrittenOverAnAreaReadsBackItsRadius) {
    SymBasicGeomObj object(kSolver, kSymValueCircle);
    object.set_radius(Var(L"A", 2), kSizeIsArea);
    const SymCircle circle(SymPoint(Var(L"p", 1), Var(L"q", 2)), Var(L"r", 3));
    // set_circle has to reset the size code along with the scalar. If kSizeIsArea stayed, the new
    // radius 3 would be read as an area and come back as sqrt(3/pi), about 0.977.
    object.set_circle(circle);
    EXPECT_EQ(object.representation(), kSizeIsRadius);
    EXPECT_TRUE(object.radius().SameNode(circle.radius));
    EXPECT_TRUE(object.ToSymCircle().radius.SameNode(circle.radius));
    EXPECT_DOUBLE_EQ(V(object.area()), 9 * kPi);
}

TEST(SymBasicGeomObj, CopyKeepsTheSolverAssignmentDoesNot) {
    SymBasicGeomObj source(kSolver, kSymValuePoint);
    source.set_point(SymPoint(Var(L"a", 1), Var(L"b", 2)));
    const SymBasicGeomObj copy(source);
    EXPECT_EQ(copy.solver(), kSolver);
    EXPECT_EQ(copy.to_point().ToText(15), L"(a,b)");

    SymBasicGeomObj target(nullptr, kSymValueLine);
    // Assignment takes over the value and its type, point in place of line, but the target keeps
    // its own solver, here null.
    target = source;
    EXPECT_EQ(target.solver(), nullptr);
    EXPECT_EQ(target.value_type(), kSymValuePoint);
    EXPECT_EQ(target.to_point().ToText(15), L"(a,b)");
    // Assigning an object to itself must leave its scalars intact.
    target.assign_value(target);
    EXPECT_EQ(target.to_point().ToText(15), L"(a,b)");
}

// An object makes a scalar's 0 only when the scalar is read: a point placed from its
// coordinates adds no node of its own, and every 0 that is read is the object's own.
TEST(SymBasicGeomObj, ZerosAreMadeWhenFirstRead) {
    const SymScalar a = Var(L"a", 1), b = Var(L"b", 2);
    // The count is taken after a and b exist, so any later difference comes from the objects under
    // test.
    const int64_t before = RValue::LiveNodeCount();
    SymBasicGeomObj point(kSolver, kSymValueLine);
    point.set_point(SymPoint(a, b));
    const SymBasicGeomObj unread(kSolver, kSymValuePoint);
    EXPECT_EQ(RValue::LiveNodeCount(), before);

    EXPECT_TRUE(IsInteger(point.third(), 0));
    EXPECT_TRUE(IsInteger(unread.fourth(), 0));
    // One node for each of the two scalars read above; the other unread scalars still cost
    // nothing.
    EXPECT_EQ(RValue::LiveNodeCount(), before + 2);
    EXPECT_TRUE(point.third().SameNode(point.third()));
    EXPECT_FALSE(point.third().SameNode(unread.fourth()));
    EXPECT_FALSE(point.fourth().SameNode(unread.fourth()));

    // A cached value written to a scalar never read lands on its own 0.
    SymBasicGeomObj cached(kSolver, kSymValuePoint);
    // The index counts from 0, so 1 is the second scalar. The first still reads 0 afterwards,
    // which would fail if both scalars stood on one common 0 node.
    cached.set_cached_value(1, HBReal(4.5));
    EXPECT_EQ(V(cached.second()), 4.5);
    EXPECT_EQ(V(cached.first()), 0);

    // A copy shares the 0s it was made from, as it shares every other scalar.
    const SymBasicGeomObj copy(unread);
    // The first scalar of unread had not been read before the copy was made, yet both objects must
    // agree on its 0.
    EXPECT_TRUE(copy.first().SameNode(unread.first()));
    SymBasicGeomObj assigned(nullptr, kSymValueLine);
    assigned = unread;
    EXPECT_TRUE(assigned.second().SameNode(unread.second()));

    // A point written again gets a new 0 of its own.
    const SymScalar firstZero = point.third();
    point.set_point(SymPoint(b, a));
    EXPECT_TRUE(IsInteger(point.third(), 0));
    EXPECT_FALSE(point.third().SameNode(firstZero));
}

TEST(SymBasicGeomObj, PointAtDefault) {
    const SymBasicGeomObj object(kSolver, kSymValuePoint);
    // For a point value, point_at does not use the stored coordinates; it returns the parameter as
    // x and 0 as y.
    EXPECT_EQ(object.point_at(Var(L"t", 2)).ToText(15), L"(t,0)");
}

// --- Images under transforms ---------------------------------------------------------

TEST(SymBasicGeomObj, TransformValueByValueType) {
    const SymTransform dilatation =
        SymTransform::Dilatation(SymScalar(-2), SymVector(SymScalar(1), SymScalar(1), false));

    SymBasicGeomObj point(kSolver, kSymValuePoint);
    point.set_point(SymPoint(Var(L"a", 3), Var(L"b", 1)));
    // About the centre (1,1) with factor -2, the point (3,1) goes to x = 1 - 2*(3 - 1) = -3, while
    // y = 1 stays.
    point.transform_value(dilatation);
    EXPECT_DOUBLE_EQ(V(point.first()), -3);
    EXPECT_DOUBLE_EQ(V(point.second()), 1);

    // A negative factor keeps a positive radius (the magnitude of the scale).
    SymBasicGeomObj circle(kSolver, kSymValueCircle);
    circle.set_circle(SymCircle(SymScalar(3), SymScalar(1), Var(L"r", 2)));
    // The size is rewritten as an area of 4*pi, that is radius 2. The transform has to convert it:
    // the result is stored as a radius, 2 * |-2| = 4.
    circle.set_radius(Var(L"A", 4 * kPi), kSizeIsArea);
    circle.transform_value(dilatation);
    EXPECT_EQ(circle.representation(), kSizeIsRadius);
    EXPECT_DOUBLE_EQ(V(circle.radius()), 4);
    EXPECT_DOUBLE_EQ(V(circle.first()), -3);

    // An isometry leaves the radius expression itself.
    SymBasicGeomObj moved(kSolver, kSymValueCircle);
    const SymScalar r = Var(L"r", 2);
    moved.set_circle(SymCircle(SymScalar(0), SymScalar(0), r));
    // Comparing nodes shows that no product with a scale of 1 is wrapped around r, so repeated
    // isometries do not make the expression grow.
    moved.transform_value(SymTransform::Rotation(Var(L"t", 1)));
    EXPECT_TRUE(moved.third().SameNode(r));

    SymBasicGeomObj line(kSolver, kSymValueLine);
    line.set_line(SymLine(SymScalar(0), SymScalar(1), SymScalar(0), true));
    // The line y = 0 moves up by 2 and becomes y - 2 = 0, hence the constant -2.
    line.transform_value(SymTransform::Translation(SymVector(SymScalar(0), SymScalar(2), false)));
    EXPECT_EQ(line.representation(), 1);  // the unit normal stays unit
    EXPECT_DOUBLE_EQ(V(line.third()), -2);

    SymBasicGeomObj vector(kSolver, kSymValueVector);
    vector.set_vector(SymVector(SymScalar(1), SymScalar(0), false));
    // A vector has no position, so the translation part must not touch it.
    vector.transform_value(SymTransform::Translation(SymVector(Var(L"p", 5), SymScalar(2), false)));
    EXPECT_EQ(vector.vector_value().ToText(15), L"(1,0)");
}

TEST(SymBasicGeomObj, TransformValueIntoTarget) {
    const SymTransform translation =
        SymTransform::Translation(SymVector(SymScalar(2), SymScalar(0), false));
    SymBasicGeomObj point(kSolver, kSymValuePoint);
    point.set_point(SymPoint(Var(L"a", 1), Var(L"b", 1)));
    SymBasicGeomObj target(kSolver, kSymValueCircle);
    // The flag true applies the inverse, so x = 1 goes to 1 - 2 = -1. The target also changes from
    // circle to point.
    point.transform_value_into(target, translation, true, 1);
    EXPECT_EQ(target.value_type(), kSymValuePoint);
    EXPECT_DOUBLE_EQ(V(target.first()), -1);
    EXPECT_DOUBLE_EQ(V(point.first()), 1);  // the source is not changed

    SymBasicGeomObj line(kSolver, kSymValueLine);
    line.set_line(SymLine(SymScalar(1), SymScalar(0), SymScalar(-1), false));
    // Here the transform runs forward: x - 1 = 0 becomes x - 3 = 0, and the orientation -1 then
    // negates the normal and the constant together, so the line itself stays the same.
    line.transform_value_into(target, translation, false, -1);
    EXPECT_EQ(target.value_type(), kSymValueLine);
    EXPECT_DOUBLE_EQ(V(target.first()), -1);  // reversed: -(x - 3) = 0
    EXPECT_DOUBLE_EQ(V(target.third()), 3);
}

}  // namespace test_sym_basic_geom_obj
}  // namespace qb
