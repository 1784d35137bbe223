// Readings a user sees after measuring, through the facade only: exact coordinates that
// stay right after an angle or a distance was measured, vector components, the axes that
// pin a figure, relations of new free variables reported again on request, and a triangle
// of side variables that is never answered "solved" when its sides cannot close.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/constraint/added_variable_notifiers.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider_impl.h"
#include "engine/constraint/variable_engine.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {
namespace test_measurement_readings {

// The number a user sees for an exact result: the expression evaluated afresh.
double ReadingValue(SymScalar value) {
    value.Reevaluate();
    return value.Value().GetValue();
}

class MeasurementReadings : public ::testing::Test {
  protected:
    MeasurementReadings() { engine_.SetupNamespaces(); }

    HBGObject Point(double x, double y) {
        const HBGObject p = engine_.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), true);
        EXPECT_GE(engine_.IndexOfObject(p), 0);
        return p;
    }

    void ExpectReadsAt(const HBGObject& point, double x, double y) {
        SymScalar sx(0);
        SymScalar sy(0);
        engine_.MeasureCoordinates(point, sx, sy);
        EXPECT_NEAR(ReadingValue(sx), x, 1e-9) << sx.ToText();
        EXPECT_NEAR(ReadingValue(sy), y, 1e-9) << sy.ToText();
        // The cached number handed out agrees with the expression.
        EXPECT_NEAR(sx.Value().GetValue(), x, 1e-9) << sx.ToText();
        EXPECT_NEAR(sy.Value().GetValue(), y, 1e-9) << sy.ToText();
    }

    SymbolicVariableProviderImpl& Provider() {
        return dynamic_cast<SymbolicVariableProviderImpl&>(engine_.VariableProvider());
    }

    constraint_engine engine_;
};

TEST_F(MeasurementReadings, AFreePointReadsTheSameBeforeAndAfterAnAngleIsMeasured) {
    const HBGObject a = Point(1, 1);
    const HBGObject b = Point(5, 2);
    const HBGObject c = Point(2, 4);
    const HBGObject ab = engine_.AddSegment(a, b, true);
    const HBGObject ca = engine_.AddSegment(c, a, true);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    ExpectReadsAt(c, 2, 4);
    SymScalar angle(0);
    engine_.MeasureAngle(angle, ab.get(), ca.get(), 1, 1, false);
    // The angle at A between AB = (4, 1) and AC = (1, 3).
    const double expected = std::acos((4.0 * 1 + 1.0 * 3) / (std::hypot(4, 1) * std::hypot(1, 3)));
    const double read = ReadingValue(angle);
    EXPECT_TRUE(std::fabs(read - expected) < 1e-9 || std::fabs(read - (M_PI - expected)) < 1e-9)
        << angle.ToText() << " = " << read;
    ExpectReadsAt(c, 2, 4);
    ExpectReadsAt(a, 1, 1);
    ExpectReadsAt(b, 5, 2);
    // A second angle and the coordinates once more, in the other order.
    engine_.MeasureAngle(angle, ca.get(), ab.get(), 1, -1, false);
    ExpectReadsAt(b, 5, 2);
    ExpectReadsAt(c, 2, 4);
}

TEST_F(MeasurementReadings, ADistanceFromAnIntersectionLeavesEveryReadingInPlace) {
    const HBGObject o1 = Point(0, 0);
    const HBGObject t1 = Point(3, 0);
    const HBGObject o2 = Point(4, 1);
    const HBGObject t2 = Point(4, 4);
    const HBGObject c1 = engine_.AddCircle(o1, t1, true);
    const HBGObject c2 = engine_.AddCircle(o2, t2, true);
    // The crossing of the two circles nearer to (2, 2).
    const HBGObject x = Point(2.2, 2.1);
    bool accepted = false;
    engine_.AddIncidence(x, c1, accepted);
    ASSERT_TRUE(accepted);
    engine_.AddIncidence(x, c2, accepted);
    ASSERT_TRUE(accepted);
    const HBGObject q = Point(-2, 5);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    ASSERT_FALSE(engine_.PlanHasFailedStep());
    const s_point at = x->as_point();
    // The point lies on both circles: |X| = 3 and |X - (4, 1)| = 3.
    ASSERT_NEAR(std::hypot(at.x.GetValue(), at.y.GetValue()), 3.0, 1e-12);
    ASSERT_NEAR(std::hypot(at.x.GetValue() - 4, at.y.GetValue() - 1), 3.0, 1e-12);
    const SymScalar d = engine_.MeasureDistance(x, q);
    EXPECT_NEAR(ReadingValue(d), std::hypot(at.x.GetValue() + 2, at.y.GetValue() - 5), 1e-9)
        << d.ToText();
    ExpectReadsAt(x, at.x.GetValue(), at.y.GetValue());
    ExpectReadsAt(q, -2, 5);
    ExpectReadsAt(o2, 4, 1);
    // And the distance again, after the coordinates were read.
    EXPECT_NEAR(ReadingValue(engine_.MeasureDistance(q, x)),
                std::hypot(at.x.GetValue() + 2, at.y.GetValue() - 5), 1e-9);
}

// The provider knows distances of a circle as distances of its centre (a point on the
// circle at r, a free point at its polar distance from the anchor); the measurement is
// the distance from the circle itself, in either order of the two objects.
TEST_F(MeasurementReadings, ADistanceFromACircleIsFromTheCircleNotFromItsCentre) {
    const HBGObject o = Point(1, 1);
    const HBGObject t = Point(4, 5);
    const HBGObject circle = engine_.AddCircle(o, t, true);
    const HBGObject on = Point(6, 1);
    bool accepted = false;
    engine_.AddIncidence(on, circle, accepted);
    ASSERT_TRUE(accepted);
    const HBGObject outside = Point(-8, 13);
    const HBGObject inside = Point(2, 2);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    const struct {
        const char* label;
        HBGObject point;
        double expected;
    } cases[] = {
        {"on the circle", on, 0.0},
        {"outside", outside, 15.0 - 5.0},
        {"inside", inside, std::sqrt(2.0) - 5.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ReadingValue(engine_.MeasureDistance(circle, c.point)), c.expected, 1e-9)
            << c.label;
        EXPECT_NEAR(ReadingValue(engine_.MeasureDistance(c.point, circle)), c.expected, 1e-9)
            << c.label;
    }
}

TEST_F(MeasurementReadings, AVectorMeasuresAsItsComponents) {
    const HBGObject a = Point(1, 2);
    const HBGObject b = Point(4, -2);
    const HBGObject v = engine_.AddVector(a, b, true);
    ASSERT_EQ(v->type_code(), gtype::kVector);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    SymScalar x(99);
    SymScalar y(99);
    engine_.MeasureCoordinates(v, x, y);
    EXPECT_NEAR(ReadingValue(x), 3.0, 1e-12) << x.ToText();
    EXPECT_NEAR(ReadingValue(y), -4.0, 1e-12) << y.ToText();
    // A segment is no point and no vector: the outputs stay as they were.
    const HBGObject s = engine_.AddSegment(a, b, true);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    SymScalar sx(7);
    SymScalar sy(8);
    engine_.MeasureCoordinates(s, sx, sy);
    EXPECT_EQ(sx.ToText(), L"7");
    EXPECT_EQ(sy.ToText(), L"8");
}

}  // namespace test_measurement_readings
}  // namespace qb

namespace qb {
namespace test_measurement_readings {

// A triangle whose sides are the user's variables a, b and c, dragged about.
class SideVariableTriangle : public ::testing::Test {
  protected:
    SideVariableTriangle() { engine_.SetupNamespaces(); }

    HBGObject Point(double x, double y) {
        return engine_.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), true);
    }
    double UserValue(const wchar_t* name) {
        SymScalar v(nullptr);
        EXPECT_TRUE(engine_.VariableGraph()->LookupScalar(name, v)) << "no variable";
        return v.IsEmpty() ? NAN : v.Value().GetValue();
    }
    static double Apart(const HBGObject& p, const HBGObject& q) {
        return Distance(p->as_point(), q->as_point()).GetValue();
    }

    constraint_engine engine_;
};

// Sets the user's variable to the value, as the document does when the user types it;
// false when the figure could not take it (refused unless `refuse` is false, as a file's
// values are kept).
bool SetUserVariable(constraint_engine& engine, const std::wstring& name, double value, bool refuse = true) {
    VariableAssignmentRecord record;
    engine.VariableGraph()->GetVariableValues(record);
    for (int i = 0; i < record.Count(); ++i) {
        HBName held;
        if (SymScalar::VariableName(record.variables[i], &held) && held.GetText() == name) {
            record.variables[i].SetCachedValue(HBReal(value));
        }
    }
    return engine.SetVariableValues(record, refuse);
}

TEST_F(SideVariableTriangle, SidesThatCannotCloseAreNeverSolvedNorMoveAVariableElsewhere) {
    const HBGObject a = Point(0, 0);
    const HBGObject b = Point(4, 0);
    const HBGObject c = Point(1, 3);
    const std::vector<HBGObject> corners = {a, b, c};
    const std::wstring names[] = {L"a", L"b", L"c"};
    for (int i = 0; i < 3; ++i) {
        const HBGObject& p = corners[i];
        const HBGObject& q = corners[(i + 1) % 3];
        bool accepted = false;
        engine_.AddDistance(p, q, SymScalar(names[i], HBReal(Apart(p, q))), accepted);
        ASSERT_TRUE(accepted);
    }
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    auto sides = [&] {
        return std::vector<double>{Apart(a, b), Apart(b, c), Apart(c, a)};
    };
    auto values = [&] {
        return std::vector<double>{UserValue(L"a"), UserValue(L"b"), UserValue(L"c")};
    };

    // a = 10.17 with b = sqrt(18) and c = sqrt(10): b + c < a, no triangle closes.
    const std::vector<double> before = values();
    const std::vector<double> solvedSides = sides();
    // Refused, as the slider's value is: the variables and the figure stay as they were.
    EXPECT_FALSE(SetUserVariable(engine_, L"a", 10.17));
    EXPECT_EQ(values(), before);
    EXPECT_EQ(sides(), solvedSides);
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    // Kept, as a file's values are: the figure is never solved with them.
    EXPECT_FALSE(SetUserVariable(engine_, L"a", 10.17, false));
    EXPECT_NE(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_TRUE(engine_.PlanHasFailedStep());
    EXPECT_NEAR(UserValue(L"a"), 10.17, 1e-12);
    EXPECT_NEAR(UserValue(L"b"), before[1], 1e-12);
    EXPECT_NEAR(UserValue(L"c"), before[2], 1e-12);

    // Drags of the broken figure: never solved with a failed step, and every variable
    // keeps the user's value or takes the figure's.
    std::mt19937 random(4646);
    std::uniform_real_distribution<double> step(-2.0, 2.0);
    for (int drag = 0; drag < 9; ++drag) {
        SCOPED_TRACE(::testing::Message() << "drag " << drag);
        const std::vector<double> was = values();
        engine_.MarkForRemoval(corners[drag % 3]);
        engine_.DragSelection(s_vector(HBReal(step(random)), HBReal(step(random))));
        const graph_result status = engine_.ResolveConstraints(false);
        engine_.ClearRemovalMarks();
        if (status == kGraphSolved) {
            EXPECT_FALSE(engine_.PlanHasFailedStep());
        }
        const std::vector<double> now = values();
        const std::vector<double> figure = sides();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::fabs(now[i] - was[i]) < 1e-9 || std::fabs(now[i] - figure[i]) < 1e-9)
                << "side " << i << " was " << was[i] << " now " << now[i] << " figure "
                << figure[i];
        }
    }

    // A value that closes the triangle again solves it, every side as the user says.
    SetUserVariable(engine_, L"a", 5.0);
    SetUserVariable(engine_, L"b", 4.0);
    SetUserVariable(engine_, L"c", 3.0);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_FALSE(engine_.PlanHasFailedStep());
    const std::vector<double> closed = sides();
    EXPECT_NEAR(closed[0], 5.0, 1e-9);
    EXPECT_NEAR(closed[1], 4.0, 1e-9);
    EXPECT_NEAR(closed[2], 3.0, 1e-9);
    EXPECT_NEAR(UserValue(L"a"), 5.0, 1e-12);
}

}  // namespace test_measurement_readings
}  // namespace qb

namespace qb {
namespace test_measurement_readings {

class AxesAndAnnouncements : public ::testing::Test {
  protected:
    AxesAndAnnouncements() { engine_.SetupNamespaces(); }

    HBGObject Point(double x, double y) {
        return engine_.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), true);
    }
    static SymScalar Var(const wchar_t* name) { return SymScalar(std::wstring(name), HBReal(0.0)); }
    // The line a x + b y + c = 0 with that equation; axis says the document made it for
    // one of its coordinate axes.
    HBGObject EquationLine(double a, double b, double c, bool axis) {
        const HBGObject line = engine_.AddLine(SymScalar(HBReal(a)), SymScalar(HBReal(b)),
                                               SymScalar(HBReal(c)), true);
        const SymScalar equation = SymScalar(HBReal(a)) * Var(L"x") +
                                   SymScalar(HBReal(b)) * Var(L"y") + SymScalar(HBReal(c));
        bool accepted = false;
        engine_.AddLineEquation(line, equation, accepted, axis);
        EXPECT_TRUE(accepted);
        return line;
    }
    SymbolicVariableProviderImpl& Provider() {
        return dynamic_cast<SymbolicVariableProviderImpl&>(engine_.VariableProvider());
    }
    // The type codes of the relations a replay reports, in order.
    std::vector<int32_t> ReplayedKinds() {
        StoreAddedVariablesNotifier log;
        engine_.ReplayAddedVariables(log);
        std::vector<int32_t> kinds;
        for (const AddedRelation& r : log.Relations()) kinds.push_back(r.typeCode);
        return kinds;
    }
    static bool Has(const std::vector<int32_t>& kinds, int32_t code) {
        return std::find(kinds.begin(), kinds.end(), code) != kinds.end();
    }

    constraint_engine engine_;
};

TEST_F(AxesAndAnnouncements, TheAxesPinNothingAndOnlyEdgesOnThemCount) {
    const HBGObject xAxis = EquationLine(0, 1, 0, true);
    const HBGObject yAxis = EquationLine(1, 0, 0, true);
    const HBGObject p = Point(2, 1);
    const HBGObject q = Point(5, 3);
    const HBGObject r = Point(3, 6);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    // Both axes in the document: the free triangle still normalises.
    EXPECT_EQ(Provider().CountPositionPins(), 0);
    EXPECT_EQ(Provider().CountRotationPins(), 0);
    SymVector anchor(SymScalar(0), SymScalar(0), false);
    EXPECT_TRUE(Provider().NormalisableAnchor(anchor));
    std::array<gobject*, 2> lines{};
    ASSERT_EQ(Provider().CollectReferenceLines(lines), 2);
    EXPECT_TRUE((lines[0] == xAxis.get() && lines[1] == yAxis.get()) ||
                (lines[0] == yAxis.get() && lines[1] == xAxis.get()));

    // A user's line equation pins (1); so do an incidence with an axis (1) and a distance
    // from an axis (1). A third line made with the axis flag is no reference line: the
    // incidence on it does not count, and neither does its own equation.
    EquationLine(1, 1, -9, false);
    bool accepted = false;
    engine_.AddIncidence(p, xAxis, accepted);
    ASSERT_TRUE(accepted);
    engine_.AddDistance(q, yAxis, SymScalar(5), accepted);
    ASSERT_TRUE(accepted);
    const HBGObject third = EquationLine(1, -1, 3, true);
    engine_.AddIncidence(r, third, accepted);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(Provider().CountPositionPins(), 3);
    EXPECT_FALSE(Provider().NormalisableAnchor(anchor));
}

TEST_F(AxesAndAnnouncements, NewLineVariablesAndCurveParametersAreReportedAgain) {
    const HBGObject free = engine_.AddLine(SymScalar(1), SymScalar(2), SymScalar(-3), true);
    // The ellipse with foci (-3, 0), (3, 0) through (0, 4): semi-axes 5 and 4.
    const HBGObject conic =
        engine_.AddCentralConic(Point(-3, 0), Point(3, 0), Point(0, 4), 0, true);
    const HBGObject onConic = Point(4, 2.4);
    bool accepted = false;
    engine_.AddIncidence(onConic, conic, accepted);
    ASSERT_TRUE(accepted);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    const std::vector<int32_t> kinds = ReplayedKinds();
    EXPECT_TRUE(Has(kinds, gtype::kLineEquation));
    EXPECT_TRUE(Has(kinds, gtype::kAnimation));
    StoreAddedVariablesNotifier log;
    engine_.ReplayAddedVariables(log);
    for (const AddedRelation& relation : log.Relations()) {
        if (relation.typeCode == gtype::kLineEquation) {
            EXPECT_EQ(relation.first.get(), free.get());
        }
        if (relation.typeCode == gtype::kAnimation) {
            EXPECT_EQ(relation.first.get(), onConic.get());
            EXPECT_EQ(relation.second.get(), conic.get());
            // (4, 2.4) = (5 cos t, 4 sin t).
            EXPECT_NEAR(relation.value.Value().GetValue(), std::atan2(0.6, 0.8), 1e-9)
                << relation.value.ToText();
        }
    }
}

TEST_F(AxesAndAnnouncements, ACircleTouchingTwoLinesReportsItsNewRadius) {
    const HBGObject l1 = engine_.AddSegment(Point(-1, 0), Point(8, 0), true);
    const HBGObject l2 = engine_.AddSegment(Point(0, -1), Point(0, 8), true);
    const HBGObject centre = Point(3, 2.5);
    const HBGObject through = Point(5.5, 2.5);
    const HBGObject circle = engine_.AddCircle(centre, through, true);
    bool accepted = false;
    engine_.AddTangency(l1, circle, accepted);
    ASSERT_TRUE(accepted);
    engine_.AddTangency(l2, circle, accepted);
    ASSERT_TRUE(accepted);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    ASSERT_FALSE(engine_.PlanHasFailedStep());
    const std::vector<int32_t> kinds = ReplayedKinds();
    EXPECT_TRUE(Has(kinds, gtype::kRadius));
    StoreAddedVariablesNotifier log;
    engine_.ReplayAddedVariables(log);
    for (const AddedRelation& relation : log.Relations()) {
        if (relation.typeCode != gtype::kRadius) continue;
        EXPECT_EQ(relation.first.get(), circle.get());
        EXPECT_NEAR(relation.value.Value().GetValue(), circle->numeric_value().GetValue(), 1e-9);
    }
}

}  // namespace test_measurement_readings
}  // namespace qb
