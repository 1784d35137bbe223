// The angle quadrant of two lines: the signs the angle conditions use and back, the start
// angle and the arms of each quadrant, the arms of real line items, and the document-wide
// angle mode with its names.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "doc/items/angle_mode.h"
#include "doc/items/values/angle_quadrant.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/line_items.h"
#include "doc/items/tests/item_test_support.h"
#include "engine/numeric/math_constants.h"

namespace qb {
namespace test_angle_quadrant {

using item_test::EngineFigure;

// The line through the origin whose normal has the given angle.
s_line LineWithNormalAngle(double angle) {
    return s_line(HBReal(std::cos(angle)), HBReal(std::sin(angle)), HBReal(0.0));
}

void ExpectVectorNear(const s_vector& v, double x, double y) {
    EXPECT_NEAR(v.x.GetValue(), x, 1e-12);
    EXPECT_NEAR(v.y.GetValue(), y, 1e-12);
}

TEST(AngleQuadrantOrder, NormalsInOrderFollowsTheTurnFromTheSecondNormalToTheFirst) {
    struct Case {
        double first;
        double second;
        bool inOrder;
    };
    const std::vector<Case> cases = {
        {0.5, 0.2, true},               // first lies counter-clockwise of second
        {0.2, 0.5, false},              // clockwise
        {1.0, 1.0, true},               // the same direction
        {0.3, 0.3 + kPi, false},        // opposite normals
        {0.3 + kPi, 0.3, false},        // opposite, the other way round
        {0.7, 0.7 + 1e-9, true},        // within the tolerance of equal
        {0.1, 2 * kPi - 0.1, true},     // across the zero angle
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dvAngleQuadrant::NormalsInOrder(LineWithNormalAngle(c.first),
                                                  LineWithNormalAngle(c.second)),
                  c.inOrder)
            << c.first << " " << c.second;
    }
}

TEST(AngleQuadrantSigns, SignsSetAreTheSignsReadBack) {
    // Line pairs in order and out of order give back the same signs either way.
    const std::vector<std::pair<s_line, s_line>> pairs = {
        {LineWithNormalAngle(kHalfPi), LineWithNormalAngle(0.0)},
        {LineWithNormalAngle(0.0), LineWithNormalAngle(kHalfPi)},
        {LineWithNormalAngle(2.0), LineWithNormalAngle(2.0 + kPi)},
    };
    for (const auto& [l1, l2] : pairs) {
        for (const int a : {1, -1}) {
            for (const int b : {1, -1}) {
                dvAngleQuadrant quadrant;
                quadrant.SetFromSigns(l1, l2, a, b);
                int r = 0;
                int s = 0;
                quadrant.GetSigns(l1, l2, r, s);
                EXPECT_EQ(r, a);
                EXPECT_EQ(s, b);
            }
        }
    }
    // Any positive or negative sign counts as +1 or -1.
    dvAngleQuadrant quadrant;
    const s_line l1 = LineWithNormalAngle(kHalfPi);
    const s_line l2 = LineWithNormalAngle(0.0);
    quadrant.SetFromSigns(l1, l2, -5, 3);
    int r = 0;
    int s = 0;
    quadrant.GetSigns(l1, l2, r, s);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(s, 1);
}

TEST(AngleQuadrantSigns, FlagSignsAreThePlainFlags) {
    const s_line any = LineWithNormalAngle(0.4);
    const struct {
        bool first;
        bool second;
        int s1;
        int s2;
    } cases[] = {{true, true, 1, 1}, {true, false, 1, -1}, {false, true, -1, 1},
                 {false, false, -1, -1}};
    for (const auto& c : cases) {
        int s1 = 0;
        int s2 = 0;
        dvAngleQuadrant(c.first, c.second).GetFlagSigns(any, any, s1, s2);
        EXPECT_EQ(s1, c.s1);
        EXPECT_EQ(s2, c.s2);
    }
}

// L1 is the x axis (normal up, direction (1, 0)); L2 the y axis (normal (1, 0), direction
// (0, -1)). Their normals are in order; swapping the lines puts them out of order.
TEST(AngleQuadrantTable, StartAngleAndOrderedArmsOfEveryQuadrant) {
    const s_line xAxis = LineWithNormalAngle(kHalfPi);
    const s_line yAxis = LineWithNormalAngle(0.0);
    struct Case {
        bool swapped;
        bool first;
        bool second;
        double start;
        double ux, uy, wx, wy;
    };
    const std::vector<Case> cases = {
        {false, true, true, 0.0, 0, -1, 1, 0},
        {false, true, false, kHalfPi, 1, 0, 0, 1},
        {false, false, true, -kHalfPi, -1, 0, 0, -1},
        {false, false, false, kPi, 0, 1, -1, 0},
        {true, true, true, 0.0, 0, -1, 1, 0},
        {true, true, false, -kHalfPi, -1, 0, 0, -1},
        {true, false, true, kHalfPi, 1, 0, 0, 1},
        {true, false, false, kPi, 0, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.swapped << c.first << c.second);
        const s_line& l1 = c.swapped ? yAxis : xAxis;
        const s_line& l2 = c.swapped ? xAxis : yAxis;
        const dvAngleQuadrant quadrant(c.first, c.second);
        HBReal start;
        quadrant.GetStartAngle(start, l1, l2);
        EXPECT_DOUBLE_EQ(start.GetValue(), c.start);
        s_vector u;
        s_vector w;
        quadrant.GetOrderedArmDirections(l1, l2, u, w);
        ExpectVectorNear(u, c.ux, c.uy);
        ExpectVectorNear(w, c.wx, c.wy);
    }
}

TEST(AngleQuadrantTable, TheOrderedArmsAlwaysTurnCounterClockwise) {
    // Whatever the lines and the quadrant, the angle runs counter-clockwise from u to w:
    // that is what lets an angle item measure it from u.
    for (const double a1 : {0.3, 1.9, 4.0}) {
        for (const double a2 : {0.9, 2.6, 5.5}) {
            for (const bool f1 : {true, false}) {
                for (const bool f2 : {true, false}) {
                    s_vector u;
                    s_vector w;
                    dvAngleQuadrant(f1, f2).GetOrderedArmDirections(
                        LineWithNormalAngle(a1), LineWithNormalAngle(a2), u, w);
                    EXPECT_GT(Cross(u, w).GetValue(), 0.0) << a1 << " " << a2 << f1 << f2;
                }
            }
        }
    }
}

TEST(AngleQuadrantTable, BothFlagsSetStartAtZeroAndBothClearAtPi) {
    for (const double a1 : {0.2, 3.3}) {
        for (const double a2 : {1.1, 5.0}) {
            HBReal start;
            dvAngleQuadrant(true, true).GetStartAngle(start, LineWithNormalAngle(a1),
                                                      LineWithNormalAngle(a2));
            EXPECT_EQ(start.GetValue(), 0.0);
            dvAngleQuadrant(false, false).GetStartAngle(start, LineWithNormalAngle(a1),
                                                        LineWithNormalAngle(a2));
            EXPECT_EQ(start.GetValue(), kPi);
        }
    }
}

TEST(AngleQuadrantArms, LineDirectionIsTheUnitAlongTheLine) {
    s_vector direction;
    dvAngleQuadrant::LineDirection(direction, s_line(HBReal(3.0), HBReal(4.0), HBReal(7.0)));
    ExpectVectorNear(direction, 0.8, -0.6);
    s_vector d1;
    s_vector d2;
    const s_line l1(HBReal(0.0), HBReal(2.0), HBReal(0.0));
    const s_line l2(HBReal(1.0), HBReal(0.0), HBReal(0.0));
    dvAngleQuadrant(false, true).GetArmDirections(l1, l2, d1, d2);
    ExpectVectorNear(d1, -1, 0);
    ExpectVectorNear(d2, 0, -1);
}

TEST(AngleQuadrantArms, ArmRaysOfSegmentItems) {
    EngineFigure figure;
    const ktLineSegment first(figure.Segment(figure.Point(0, 0), figure.Point(4, 0)));
    const ktLineSegment second(figure.Segment(figure.Point(1, -2), figure.Point(1, 3)));

    dvArmRay along;
    ASSERT_TRUE(dvAngleQuadrant::GetArmRay(&first, true, along));
    EXPECT_EQ(along.direction, first.GetDirection());
    EXPECT_TRUE(along.firstFound);
    EXPECT_TRUE(along.secondFound);
    EXPECT_NEAR(along.first.x.GetValue(), 0.0, 1e-12);
    EXPECT_NEAR(along.second.x.GetValue(), 4.0, 1e-12);

    // A clear flag turns the arm round: the end first and the direction negated.
    dvArmRay back;
    ASSERT_TRUE(dvAngleQuadrant::GetArmRay(&first, false, back));
    EXPECT_EQ(back.direction, first.GetDirection().Negated());
    EXPECT_NEAR(back.first.x.GetValue(), 4.0, 1e-12);
    EXPECT_NEAR(back.second.x.GetValue(), 0.0, 1e-12);

    dvArmRay a;
    dvArmRay b;
    EXPECT_TRUE(dvAngleQuadrant(true, false).GetArmRays(&first, &second, a, b));
    EXPECT_NEAR(b.first.y.GetValue(), 3.0, 1e-12);  // the second line's end, flag clear
    EXPECT_NEAR(b.second.y.GetValue(), -2.0, 1e-12);
}

TEST(AngleQuadrantArms, MissingItemsAndEndsGiveNoArm) {
    EngineFigure figure;
    const ktLineSegment segment(figure.Segment(figure.Point(0, 0), figure.Point(4, 0)));
    const ktLineInfinite endless(figure.Line(1, -1, 0));

    dvArmRay arm;
    arm.direction = s_vector(HBReal(7.0), HBReal(7.0));
    EXPECT_FALSE(dvAngleQuadrant::GetArmRay(nullptr, true, arm));
    EXPECT_EQ(arm.direction, s_vector(HBReal(7.0), HBReal(7.0)));

    // A line without ends keeps its direction; its ends are reported missing at (0, 0).
    ASSERT_TRUE(dvAngleQuadrant::GetArmRay(&endless, true, arm));
    EXPECT_FALSE(arm.firstFound);
    EXPECT_FALSE(arm.secondFound);
    EXPECT_EQ(arm.first.x.GetValue(), 0.0);

    // The second arm is not taken once the first fails.
    dvArmRay first;
    dvArmRay second;
    second.direction = s_vector(HBReal(5.0), HBReal(5.0));
    EXPECT_FALSE(dvAngleQuadrant(true, true).GetArmRays(nullptr, &segment, first, second));
    EXPECT_EQ(second.direction, s_vector(HBReal(5.0), HBReal(5.0)));
    EXPECT_FALSE(dvAngleQuadrant(true, true).GetArmRays(&segment, nullptr, first, second));
}

TEST(AngleQuadrantRecord, EqualityComparesBothFlags) {
    EXPECT_EQ(dvAngleQuadrant(true, false), dvAngleQuadrant(true, false));
    EXPECT_NE(dvAngleQuadrant(true, false), dvAngleQuadrant(false, true));
    EXPECT_NE(dvAngleQuadrant(true, true), dvAngleQuadrant(true, false));
    EXPECT_EQ(dvAngleQuadrant(), dvAngleQuadrant(false, false));
}

TEST(AngleModeSetting, NamesOfTheModes) {
    const struct {
        int mode;
        const wchar_t* name;
    } cases[] = {{0, L"Radians"}, {1, L"Degrees"}, {2, L"Unknown Angle Mode"},
                 {-1, L"Unknown Angle Mode"}};
    for (const auto& c : cases) EXPECT_EQ(AngleModeName(c.mode), wxString(c.name)) << c.mode;
}

TEST(AngleModeSetting, TheMathKindDefaultIsTheDocumentAngleMode) {
    EXPECT_EQ(GetAngleMode(), 0);  // nothing set anywhere yet
    SetAngleModeDefault(kDegreesAngleMode);
    EXPECT_EQ(GetAngleMode(), 1);
    EXPECT_EQ(GetDefaultDisplayProperties(kMathDisplayKind)->GetAngleMode(kMathDisplayKind), 1);
    // Another kind's default is not the document's mode.
    ktDisplayProperties::SetDefaultAngleMode(kRadiansAngleMode, kMathDisplayKind + 2);
    EXPECT_EQ(GetAngleMode(), 1);
    SetAngleModeDefault(kRadiansAngleMode);
    EXPECT_EQ(GetAngleMode(), 0);
    DestroyDefaultDisplayProperties();
    EXPECT_EQ(GetAngleMode(), 0);
}

}  // namespace test_angle_quadrant
}  // namespace qb
