// Coordinates, slopes, directions and vector coefficients in a real document with the real
// engine: their measures in both modes, their constraints moving the figure (and one that
// over-constrains it), their annotations, and which existing item stands in for a new one.

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/values/vector_coefficient.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/geometry/sym_point.h"
#include "engine/notation/layout/mui_string.h"
#include "engine/numeric/math_constants.h"

#include <wx/app.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace qb {
namespace test_coordinate_direction_items {

// Runs coordinate, slope, direction and vector coefficient items through a real ktDoc and checks
// what the document reports back. A test builds points and segments with the fixture's helpers,
// adds a measure, constraint or annotation, then reads the item's result, the figure's positions
// and the command history. Results in mode 1 can be read straight after the add, while those in
// mode 0 must go through CompleteResult, which solves, waits for the background evaluation and
// delivers it. The later tests cover refused input, a failed solve, reuse of an existing item, and
// the selection and dragging of a direction item.
class CoordinateDirectionItems : public ::testing::Test {
protected:
    // Declared ahead of the document, so it is constructed first and destroyed last: the document
    // lives wholly inside the results environment.
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    // TearDown runs before the fixture's members are destroyed, so the default display properties
    // go while the document still exists.
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    ktItemWeakRef Segment(double x1, double y1, double x2, double y2) {
        // C++ leaves open which of the two Point calls runs first, so do not rely on the order in
        // which the points are created. Which one is the start and which the end is fixed by the
        // argument position.
        return document.AddLineSegment(Point(x1, y1), Point(x2, y2));
    }
    // Needs at least one stored step, since back() on an empty list is undefined. It reads the
    // newest step, so call it directly after the add under test.
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    // After a solve: the symbolic results asked of the engine, then their evaluations.
    ktResult CompleteResult(ktItemSymbolicResult& measure) {
        // The solve comes first because it is what asks the engine for the symbolic result; until
        // then there is no evaluation to wait for.
        document.Recompute(false);
        results_test_support::WaitForEnd(measure.GetEvaluation());
        // An ended evaluation is delivered through the application's event queue, which this
        // thread has to drain itself as no main loop runs here. Reading the result before the loop
        // below would show the state from before the delivery.
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
        ktResult result;
        measure.GetCurrentResult(result);
        return result;
    }
    static SymExpression ValueOf(const ktResult& result) {
        // The radian form lets directions be compared directly with std::atan2 and kPi.
        return result.value.GetExpression(ktValueObject::kRadianForm);
    }
    static double Number(const ktResult& result) { return ValueOf(result).AsScalar().Value().GetValue(); }
    // The two components of a point or vector result; NaN when it holds none.
    static s_vector Components(const ktResult& result) {
        const SymExpression value = ValueOf(result);
        // The cast accepts point results as well as vectors, so it does not tell the two apart;
        // tests that care check Kind() separately.
        const auto* vector = dynamic_cast<const SymVector*>(value.Object());
        // NaN compares unequal to everything, so a result of the wrong shape fails the caller's
        // comparison instead of passing as some default number.
        if (vector == nullptr) return s_vector(HBReal(NAN), HBReal(NAN));
        return vector->ToNumeric();
    }
    static ktValuePtr PointValue(double x, double y) {
        return ktValuePtr(SymExpression(SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)))));
    }
    static ktValuePtr VectorValue(double x, double y) {
        return ktValuePtr(SymExpression(SymVector(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false)));
    }
    static ktValuePtr Value(const wchar_t* text) { return ktValuePtr(std::wstring(text)); }
    static MUIRef Name(const wchar_t* text) { return MUIRef(new MUIString(text)); }
    s_point PositionOf(const ktItemWeakRef& item) {
        const ktItemPtr locked = item.lock();
        // An item that is gone gives a default-constructed point and no test failure, so check the
        // reference first where its existence matters.
        return locked ? locked->GetPositionOrOrigin() : s_point();
    }
    // The segment's end points in drawing order.
    s_vector SegmentVector(const ktItemWeakRef& segment) {
        // The lock is used unchecked, so the reference must be alive. Items made by AddVector can
        // be passed too, as they lock as a ktLineSegment.
        const ktItemLock<ktLineSegment> line(segment);
        s_point start;
        s_point end;
        line->GetStartPosition(start);
        line->GetEndPosition(end);
        // End minus start keeps the sign that vector coefficients need: from (1, 2) to (4, 6)
        // gives (3, 4), not (-3, -4).
        return end - start;
    }

    ktDoc document;
};

// --- Measures -----------------------------------------------------------------------------------

TEST_F(CoordinateDirectionItems, SlopeAndDirectionOfALineInBothModes) {
    const ktItemWeakRef ab = Segment(0, 0, 2, 1);
    // Parallel to AB, with rise 1 over run 2 again. A second line is needed because AB will
    // already own its slope item, and asking for its direction would return that one.
    const ktItemWeakRef cd = Segment(1, 1, 3, 2);

    // The flag false asks for a slope and true for a direction. The 1 selects the mode that reads
    // the figure's own numbers, so the result is complete below without a solve or a wait.
    const ktItemLock<ktDirectionMeasure> slope(document.AddDirectionMeasure(ab, false, 1, nullptr, nullptr, false));
    ASSERT_TRUE(slope);
    EXPECT_EQ(LastEntry(), wxS("Add Slope Measure"));
    EXPECT_EQ(slope->GetKindName(), L"slope");
    // The category groups items by role in these tests: measures report 9, constraints 7 and
    // annotations 8.
    EXPECT_EQ(slope->GetCategory(), 9);
    EXPECT_EQ(slope->GetDisplayKind(), 4);
    ktResult real;
    slope->GetCurrentResult(real);
    ASSERT_EQ(real.state, ktResult::kStateComplete);
    EXPECT_DOUBLE_EQ(Number(real), 0.5);
    // The angle flag is what separates the two quantities in the result: a slope is a plain
    // number, a direction an angle.
    EXPECT_FALSE(real.value.GetAngleFlag());

    const ktItemLock<ktDirectionMeasure> direction(document.AddDirectionMeasure(cd, true, 1, nullptr, nullptr, false));
    ASSERT_TRUE(direction);
    EXPECT_EQ(LastEntry(), wxS("Add Direction Measure"));
    EXPECT_EQ(direction->GetKindName(), L"direction");
    direction->GetCurrentResult(real);
    // atan2(1, 2) is about 0.4636 radians, where the slope of the parallel line AB was 0.5.
    EXPECT_NEAR(Number(real), std::atan2(1.0, 2.0), 1e-12);
    EXPECT_TRUE(real.value.GetAngleFlag());

    // The same numbers exactly through the engine and the background evaluation.
    const ktItemLock<ktDirectionMeasure> exactSlope(document.AddDirectionMeasure(
        Segment(0, 0, 4, 3), false, 0, nullptr, nullptr, false));
    const ktItemLock<ktDirectionMeasure> exactDirection(document.AddDirectionMeasure(
        Segment(0, 2, 3, 5), true, 0, nullptr, nullptr, false));
    ASSERT_TRUE(exactSlope && exactDirection);
    const ktResult s = CompleteResult(*exactSlope);
    ASSERT_EQ(s.state, ktResult::kStateComplete);
    EXPECT_NEAR(Number(s), 0.75, 1e-12) << ValueOf(s).ToText(15);
    EXPECT_FALSE(s.value.GetAngleFlag());
    const ktResult d = CompleteResult(*exactDirection);
    ASSERT_EQ(d.state, ktResult::kStateComplete);
    EXPECT_NEAR(Number(d), kPi / 4, 1e-12) << ValueOf(d).ToText(15);
    EXPECT_TRUE(d.value.GetAngleFlag());
    // The figure has not changed since the result was delivered, so there is nothing new to take
    // from the engine and the update reports false.
    EXPECT_FALSE(exactSlope->UpdateSymbolicResult(*document.GetEngine()));

    // One direction item per line, whatever it shows: the direction of AB is its slope
    // measure. An axis or a point has none.
    const std::size_t entries = Entries();
    EXPECT_TRUE(SameItem(document.AddDirectionMeasure(ab, true, 0, nullptr, nullptr, false), slope.GetReference()));
    EXPECT_EQ(Entries(), entries);
    // Kept after the comparison of the counts, because its argument adds a point to the document.
    EXPECT_TRUE(document.AddDirectionMeasure(Point(5, 5), true, 1, nullptr, nullptr, false).expired());
}

TEST_F(CoordinateDirectionItems, AVerticalLineHasAnInfiniteSlopeRatherThanNone) {
    const ktItemLock<ktDirectionMeasure> slope(
        document.AddDirectionMeasure(Segment(1, 0, 1, 3), false, 1, nullptr, nullptr, false));
    ASSERT_TRUE(slope);
    HBReal value;
    // A true return means that the slope has a value, and infinity counts as one; callers must
    // test IsInfinite() themselves before calculating with it.
    ASSERT_TRUE(slope->GetNumericValue(value));
    EXPECT_TRUE(value.IsInfinite());
    ktResult real;
    slope->GetCurrentResult(real);
    EXPECT_EQ(real.state, ktResult::kStateComplete);
    EXPECT_TRUE(ValueOf(real).AsScalar().Value().IsInfinite());
}

TEST_F(CoordinateDirectionItems, CoordinatesOfAPointInBothModes) {
    const ktItemWeakRef p = Point(3, -2);
    const ktItemLock<ktCoordinateMeasure> real(document.AddCoordinateMeasure(p, 1, nullptr, nullptr, false));
    ASSERT_TRUE(real);
    EXPECT_EQ(LastEntry(), wxS("Add Coordinate Measure"));
    EXPECT_EQ(real->GetKindName(), L"coordinate");
    EXPECT_EQ(real->GetCategory(), 9);
    ktResult result;
    real->GetCurrentResult(result);
    ASSERT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_EQ(ValueOf(result).Kind(), kSymExpressionPoint);
    EXPECT_DOUBLE_EQ(Components(result).x.GetValue(), 3.0);
    EXPECT_DOUBLE_EQ(Components(result).y.GetValue(), -2.0);
    // A coordinate pair has no single number, so the scalar accessor yields 0 here although the
    // point is (3, -2). Do not take this 0 for a coordinate.
    EXPECT_DOUBLE_EQ(real->GetNumericValue().GetValue(), 0.0);
    SymExpression form;
    real->GetValueExpression(form, 0);
    EXPECT_EQ(form.Kind(), kSymExpressionPoint);
    // One coordinate item per point.
    EXPECT_TRUE(SameItem(document.AddCoordinateMeasure(p, 0, nullptr, nullptr, false), real.GetReference()));

    // A new point is required, as p already has its coordinate item and would hand back the mode 1
    // measure.
    const ktItemLock<ktCoordinateMeasure> exact(document.AddCoordinateMeasure(Point(1, 5), 0, nullptr, nullptr, false));
    ASSERT_TRUE(exact);
    const ktResult symbolic = CompleteResult(*exact);
    ASSERT_EQ(symbolic.state, ktResult::kStateComplete);
    EXPECT_EQ(ValueOf(symbolic).Kind(), kSymExpressionPoint) << ValueOf(symbolic).ToText(15);
    EXPECT_NEAR(Components(symbolic).x.GetValue(), 1.0, 1e-12);
    EXPECT_NEAR(Components(symbolic).y.GetValue(), 5.0, 1e-12);
    ktResult passOne;
    // Asked for index 1, the measure must leave the result incomplete, even though its current
    // result is complete by now.
    exact->GetResult(passOne, 1);
    EXPECT_NE(passOne.state, ktResult::kStateComplete);
    // A segment is no point.
    EXPECT_TRUE(document.AddCoordinateMeasure(Segment(0, 0, 1, 1), 1, nullptr, nullptr, false).expired());
}

TEST_F(CoordinateDirectionItems, VectorCoefficientsAreEndMinusStart) {
    const ktItemWeakRef vector = document.AddVector(Point(1, 2), Point(4, 6));
    ASSERT_TRUE(vector.lock());
    const ktItemLock<ktVectorCoefficientMeasure> real(document.AddCoefficientMeasure(vector, 1, nullptr, nullptr, false));
    ASSERT_TRUE(real);
    EXPECT_EQ(LastEntry(), wxS("Add Coefficient Measure"));
    EXPECT_EQ(real->GetKindName(), L"Coefficient measure");
    ktResult result;
    real->GetCurrentResult(result);
    ASSERT_EQ(result.state, ktResult::kStateComplete);
    // Coefficients come back as a vector and coordinates as a point. Components() reads both
    // alike, so this check is what notices a mix-up.
    EXPECT_EQ(ValueOf(result).Kind(), kSymExpressionVector);
    EXPECT_DOUBLE_EQ(Components(result).x.GetValue(), 3.0);
    EXPECT_DOUBLE_EQ(Components(result).y.GetValue(), 4.0);
    ktResult passOne;
    real->GetResult(passOne, 1);
    EXPECT_NE(passOne.state, ktResult::kStateComplete);

    // The engine's exact components give the same numbers.
    const ktItemWeakRef other = document.AddVector(Point(0, 0), Point(-2, 5));
    const ktItemLock<ktVectorCoefficientMeasure> exact(document.AddCoefficientMeasure(other, 0, nullptr, nullptr, false));
    ASSERT_TRUE(exact);
    const ktResult symbolic = CompleteResult(*exact);
    ASSERT_EQ(symbolic.state, ktResult::kStateComplete);
    EXPECT_NEAR(Components(symbolic).x.GetValue(), -2.0, 1e-12) << ValueOf(symbolic).ToText(15);
    EXPECT_NEAR(Components(symbolic).y.GetValue(), 5.0, 1e-12);

    // A measure whose vector is gone shows (0, 0); a plain segment takes no coefficient measure.
    ktVectorCoefficientMeasure orphan(document.MakeResultRecord(ktResultOptions()), ktItemWeakRef(), 1);
    // The result still holds (3, 4) from the first measure, so reading (0, 0) afterwards proves
    // that the call overwrote it.
    orphan.GetCurrentResult(result);
    EXPECT_DOUBLE_EQ(Components(result).x.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(Components(result).y.GetValue(), 0.0);
    EXPECT_TRUE(document.AddCoefficientMeasure(Segment(0, 0, 1, 1), 1, nullptr, nullptr, false).expired());
}

// --- Constraints --------------------------------------------------------------------------------

TEST_F(CoordinateDirectionItems, ConstraintsMoveTheFigureToTheirValue) {
    const ktItemWeakRef p = Point(1, 1);
    // Adding a constraint solves the figure at once, so the new position can be read below without
    // a Recompute.
    const ktItemLock<ktCoordinateConstraint> coordinates(document.AddCoordinateConstraint(p, PointValue(5, 7)));
    ASSERT_TRUE(coordinates);
    EXPECT_EQ(LastEntry(), wxS("Add Coordinate Constraint"));
    EXPECT_EQ(coordinates->GetConstraintKind(), 2);
    EXPECT_EQ(coordinates->GetCategory(), 7);
    EXPECT_NEAR(PositionOf(p).x.GetValue(), 5.0, 1e-9);
    EXPECT_NEAR(PositionOf(p).y.GetValue(), 7.0, 1e-9);

    const ktItemWeakRef vector = document.AddVector(Point(0, 0), Point(1, 1));
    const ktItemLock<ktVectorCoefficientConstraint> coefficients(
        document.AddCoefficientConstraint(vector, VectorValue(2, -3)));
    ASSERT_TRUE(coefficients);
    EXPECT_EQ(LastEntry(), wxS("Add Coefficient Constraint"));
    // The constraint fixes the difference of the end points and not their places, so the test
    // looks at the difference alone: (1, 1) has to become (2, -3).
    const s_vector d = SegmentVector(vector);
    EXPECT_NEAR(d.x.GetValue(), 2.0, 1e-9);
    EXPECT_NEAR(d.y.GetValue(), -3.0, 1e-9);

    const ktItemWeakRef ab = Segment(0, 0, 2, 1);
    const ktValuePtr two = Value(L"2");
    // Here the second argument is a number, 0 for slope and 1 for direction. The segment starts
    // with slope 1 / 2 and has to turn to reach 2.
    const ktItemLock<ktDirectionConstraint> slope(document.AddDirectionConstraint(ab, 0, two));
    ASSERT_TRUE(slope);
    EXPECT_EQ(LastEntry(), wxS("Add Slope Constraint"));
    EXPECT_FALSE(two.GetAngleFlag());
    const s_vector ds = SegmentVector(ab);
    EXPECT_NEAR((ds.y / ds.x).GetValue(), 2.0, 1e-9);

    const ktItemWeakRef cd = Segment(3, 0, 5, 1);
    const ktValuePtr quarter = Value(L"pi/4");
    const ktItemLock<ktDirectionConstraint> direction(document.AddDirectionConstraint(cd, 1, quarter));
    ASSERT_TRUE(direction);
    EXPECT_EQ(LastEntry(), wxS("Add Direction Constraint"));
    // The caller's value is the item's, marked as an angle.
    EXPECT_TRUE(quarter.GetAngleFlag());
    ktResult value;
    direction->GetCurrentResult(value);
    EXPECT_TRUE(value.value.GetAngleFlag());
    const s_vector dd = SegmentVector(cd);
    // A line has the same direction when its ends are swapped, so the difference is taken modulo
    // pi. Should the solve leave the segment pointing the other way, atan2 gives -3 pi / 4; less
    // pi / 4 that is -pi, whose remainder is 0.
    EXPECT_NEAR(std::remainder(std::atan2(dd.y.GetValue(), dd.x.GetValue()) - kPi / 4, kPi), 0.0, 1e-9);
}

// A value that names a variable the figure does not have yet makes it an engine variable,
// whatever the value's shape, so the variables panel shows it; the figure then stands at
// what the variables hold.
TEST_F(CoordinateDirectionItems, ANewVariableInAConstraintsValueBecomesAnEngineVariable) {
    // As drawn, the distance is 5, the point is (2, -1) and the vector is (2, 5). The test
    // compares the variables with the figure as it stands after the solve, not with these numbers.
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 4);
    const ktItemWeakRef p = Point(2, -1);
    const ktItemWeakRef vector = document.AddVector(Point(6, 1), Point(8, 6));
    struct Case {
        const char* what;
        std::function<ktItemWeakRef()> add;
        std::vector<std::wstring> names;
        // What the figure measures for each variable.
        std::function<std::vector<double>()> measured;
    };
    // The cases run in order on one document and earlier constraints remain, so the names d, t, a,
    // u and v must stay distinct: a repeated name would no longer be new to the figure.
    const Case cases[] = {
        {"distance", [&] { return document.AddDistanceConstraint(a, b, Value(L"d")); }, {L"d"},
         [&] { return std::vector<double>{Distance(PositionOf(a), PositionOf(b)).GetValue()}; }},
        {"coordinates", [&] { return document.AddCoordinateConstraint(p, Value(L"(t,a)")); }, {L"t", L"a"},
         [&] { return std::vector<double>{PositionOf(p).x.GetValue(), PositionOf(p).y.GetValue()}; }},
        {"coefficients", [&] { return document.AddCoefficientConstraint(vector, Value(L"(u,v)")); }, {L"u", L"v"},
         [&] { return std::vector<double>{SegmentVector(vector).x.GetValue(), SegmentVector(vector).y.GetValue()}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.add().lock());
        EXPECT_EQ(document.GetFailureReport(), nullptr);
        VariableValueArray values;
        document.GetEngineVariableValues(values);
        // Measured after the add, so that both sides of the comparison describe the solved figure.
        const std::vector<double> measured = c.measured();
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            // Copies wide characters one by one into a narrow string, which suits the plain ASCII
            // names used here.
            SCOPED_TRACE(std::string(c.names[i].begin(), c.names[i].end()));
            // Looked up by name, since the array also carries the variables of earlier cases and
            // its order is not relied on.
            const auto found = std::find_if(values.variables.begin(), values.variables.end(),
                                            [&](const SymScalar& v) { return v.ToText() == c.names[i]; });
            // Must be an ASSERT: the next line dereferences the iterator, which is invalid at the
            // end of the list.
            ASSERT_NE(found, values.variables.end());
            EXPECT_NEAR(found->Value().GetValue(), measured[i], 1e-9);
        }
    }
}

TEST_F(CoordinateDirectionItems, ValuesAndItemsOfTheWrongKindAddNothing) {
    const ktItemWeakRef p = Point(1, 1);
    const ktItemWeakRef segment = Segment(0, 0, 2, 1);
    const ktItemWeakRef vector = document.AddVector(Point(4, 4), Point(5, 6));
    struct Case {
        const char* what;
        std::function<ktItemWeakRef()> add;
    };
    // The items are made before the loop and the lambdas merely refer to them, so the refused call
    // is the sole thing that could change the counts.
    const Case cases[] = {
        {"coordinates with a scalar", [&] { return document.AddCoordinateConstraint(p, Value(L"3")); }},
        {"coordinates of a segment", [&] { return document.AddCoordinateConstraint(segment, PointValue(1, 2)); }},
        {"coefficients with a scalar", [&] { return document.AddCoefficientConstraint(vector, Value(L"3")); }},
        {"coefficients of a plain segment", [&] { return document.AddCoefficientConstraint(segment, VectorValue(1, 2)); }},
        {"slope with a point", [&] { return document.AddDirectionConstraint(segment, 0, PointValue(1, 2)); }},
        {"slope of a point", [&] { return document.AddDirectionConstraint(p, 0, Value(L"1")); }},
        {"direction of another flag", [&] { return document.AddDirectionConstraint(segment, 2, Value(L"1")); }},
    };
    for (const Case& c : cases) {
        const std::size_t entries = Entries();
        const std::size_t items = document.GetItemSet()->Size();
        EXPECT_TRUE(c.add().expired()) << c.what;
        EXPECT_EQ(Entries(), entries) << c.what;
        EXPECT_EQ(document.GetItemSet()->Size(), items) << c.what;
        // A refused call must not leave a command open either, or later steps would be nested
        // inside it.
        EXPECT_EQ(document.GetCommandDepth(), 0) << c.what;
    }
}

TEST_F(CoordinateDirectionItems, AnOverConstrainingSlopeStaysWithItsFailureReport) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(2, 1);
    const ktItemWeakRef ab = document.AddLineSegment(a, b);
    // Holding A at (0, 0) and B at (2, 1) fixes the slope of AB at 1 / 2, so the slope of 5 asked
    // for below cannot be met.
    ASSERT_TRUE(document.AddCoordinateConstraint(a, PointValue(0, 0)).lock());
    ASSERT_TRUE(document.AddCoordinateConstraint(b, PointValue(2, 1)).lock());
    const std::size_t entries = Entries();

    const ktItemWeakRef slope = document.AddDirectionConstraint(ab, 0, Value(L"5"));
    ASSERT_TRUE(slope.lock());
    // The solve failed: the constraint stays, its report keeps the step open.
    ASSERT_TRUE(document.GetFailureReport());
    EXPECT_TRUE(SameItem(document.GetFailureReport()->item, slope));
    EXPECT_EQ(document.GetCommandDepth(), 1);
    // The open step is not in the history yet, so the count is unchanged even though the
    // constraint exists.
    EXPECT_EQ(Entries(), entries);
    // Taking the report out and destroying it closes the step: the depth falls from 1 to 0 and the
    // constraint is stored as one new entry.
    document.TakeFailureReport().reset();
    EXPECT_EQ(document.GetCommandDepth(), 0);
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_EQ(LastEntry(), wxS("Add Slope Constraint"));
}

// --- Annotations and equivalents ----------------------------------------------------------------

TEST_F(CoordinateDirectionItems, AnnotationsAreNamedByWhatTheyMark) {
    const ktItemWeakRef vector = document.AddVector(Point(4, 4), Point(5, 6));
    struct Case {
        const char* what;
        std::function<ktItemWeakRef()> add;
        const wchar_t* step;
        const wchar_t* kind;
    };
    const Case cases[] = {
        {"coordinates", [&] { return document.AddCoordinateAnnotation(Point(1, 1), Name(L"P")); },
         L"Add Coordinate Annotation", L"coordinate"},
        {"slope", [&] { return document.AddDirectionAnnotation(Segment(0, 0, 1, 2), false, Name(L"m")); },
         L"Add Slope Annotation", L"slope"},
        {"direction", [&] { return document.AddDirectionAnnotation(Segment(0, 3, 1, 2), true, Name(L"a")); },
         L"Add Direction Annotation", L"direction"},
        {"vector", [&] { return document.AddCoefficientAnnotation(vector, Name(L"v")); },
         L"Add Coefficient Annotation", L"coefficient"},
        {"segment", [&] { return document.AddCoefficientAnnotation(Segment(7, 0, 8, 1), Name(L"u")); },
         L"Add Coefficient Annotation", L"coefficient"},
        {"line", [&] {
             // An infinite line is accepted here, as is the plain segment above, although the
             // coefficient measure and constraint both refuse a plain segment.
             return document.AddCoefficientAnnotation(
                 document.AddLineInfinite(s_line(HBReal(1.0), HBReal(-1.0), HBReal(3.0)), {}), Name(L"w"));
         },
         L"Add Coefficient Annotation", L"coefficient"},
    };
    for (const Case& c : cases) {
        const ktItemPtr annotation = c.add().lock();
        ASSERT_TRUE(annotation) << c.what;
        // Some cases create their points or line inside the call. Arguments are evaluated first,
        // so the annotation's own step is still the last one.
        EXPECT_EQ(LastEntry(), wxString(c.step)) << c.what;
        EXPECT_EQ(annotation->GetKindName(), c.kind) << c.what;
        EXPECT_EQ(annotation->GetCategory(), 8) << c.what;
        EXPECT_EQ(annotation->GetDisplayKind(), 25) << c.what;
        EXPECT_EQ(annotation->HasValueForms(), 0) << c.what;
        ktResult nothing;
        // An annotation carries a name and no value, so the fresh result must not become complete.
        annotation->GetResult(nothing, 0);
        EXPECT_NE(nothing.state, ktResult::kStateComplete) << c.what;
    }
}

TEST_F(CoordinateDirectionItems, AnyFormOfTheSameQuantityStandsInForANewOne) {
    const ktItemWeakRef p = Point(1, 1);
    const ktItemWeakRef line = Segment(0, 0, 2, 1);
    const ktItemWeakRef vector = document.AddVector(Point(4, 4), Point(5, 6));
    const ktItemWeakRef pointMeasure = document.AddCoordinateMeasure(p, 1, nullptr, nullptr, false);
    const ktItemWeakRef slopeAnnotation = document.AddDirectionAnnotation(line, false, Name(L"m"));
    const ktItemWeakRef vectorAnnotation = document.AddCoefficientAnnotation(vector, Name(L"v"));
    // Counted after the three originals are in place; the calls below must return those items
    // without storing a step.
    const std::size_t entries = Entries();

    // The caller gets the existing measure back and no constraint is made. A live reference from
    // an Add call is therefore no proof that an item of the requested kind was created.
    EXPECT_TRUE(SameItem(document.AddCoordinateConstraint(p, PointValue(1, 1)), pointMeasure));
    EXPECT_TRUE(SameItem(document.AddCoordinateAnnotation(p, Name(L"P")), pointMeasure));
    EXPECT_TRUE(SameItem(document.AddDirectionConstraint(line, 1, Value(L"1")), slopeAnnotation));
    EXPECT_TRUE(SameItem(document.AddDirectionMeasure(line, false, 0, nullptr, nullptr, false), slopeAnnotation));
    EXPECT_TRUE(SameItem(document.AddCoefficientMeasure(vector, 1, nullptr, nullptr, false), vectorAnnotation));
    EXPECT_EQ(Entries(), entries);

    // A coefficient constraint stands in for nothing: the measure of the vector is new.
    const ktItemWeakRef other = document.AddVector(Point(7, 0), Point(8, 0));
    const ktItemWeakRef constraint = document.AddCoefficientConstraint(other, VectorValue(1, 0));
    ASSERT_TRUE(constraint.lock());
    const ktItemWeakRef measure = document.AddCoefficientMeasure(other, 1, nullptr, nullptr, false);
    // Both references have to be alive before the comparison, otherwise an empty one would pass as
    // a different item.
    ASSERT_TRUE(measure.lock());
    EXPECT_FALSE(SameItem(measure, constraint));
}

// --- Selecting and dragging a direction item ------------------------------------------------------

TEST_F(CoordinateDirectionItems, TheLabelAndTheVertexOfADirectionAreSelectedAndDraggedApart) {
    const ktItemWeakRef line = Segment(0, 0, 4, 0);
    const ktItemLock<ktDirectionMeasure> slope(document.AddDirectionMeasure(line, false, 1, nullptr, nullptr, false));
    ASSERT_TRUE(slope);
    slope->SetSelected(true);
    EXPECT_TRUE(slope->IsLabelSelected());
    EXPECT_TRUE(slope->IsVertexSelected());

    // The vertex alone slides along the line by the part of the step along it.
    slope->SetLabelSelected(false);
    const double before = slope->GetVertexOffset().GetValue();
    // The two vectors are the start and the end of the drag, so the step is (1.5, 2). The line
    // lies on the x axis, which leaves 1.5 along it. The absolute value ignores which way the
    // offset counts.
    slope->DragBy(s_vector(HBReal(1.0), HBReal(1.0)), s_vector(HBReal(2.5), HBReal(3.0)), 1);
    EXPECT_NEAR(std::fabs(slope->GetVertexOffset().GetValue() - before), 1.5, 1e-9);
    // Dragged with other items nothing moves.
    slope->DragBy(s_vector(HBReal(0.0), HBReal(0.0)), s_vector(HBReal(5.0), HBReal(0.0)), 2);
    EXPECT_NEAR(std::fabs(slope->GetVertexOffset().GetValue() - before), 1.5, 1e-9);

    // Dragging the label moves the label and lets go of the vertex.
    slope->SetSelected(true);
    const s_point label = slope->GetAttachedPosition(true);
    slope->DragBy(s_vector(HBReal(0.0), HBReal(0.0)), s_vector(HBReal(0.0), HBReal(1.0)), 1);
    EXPECT_FALSE(slope->IsVertexSelected());
    EXPECT_TRUE(slope->IsSelected());
    // The drag step (0, 1) has length 1, and the label has to travel just as far.
    EXPECT_NEAR((slope->GetAttachedPosition(true) - label).Length().GetValue(), 1.0, 1e-3);

    ktDirectionVertexGeometry geometry;
    ASSERT_TRUE(slope->GetVertexGeometry(geometry));
    // The label went up by 1, yet the vertex must still lie on the line y = 0.
    EXPECT_NEAR(geometry.vertex.y.GetValue(), 0.0, 1e-9);
}

TEST_F(CoordinateDirectionItems, AnnotationsOfferNoDecimalDigits) {
    const ktItemWeakRef p = Point(1, 1);
    const ktItemWeakRef line = Segment(0, 0, 2, 1);
    ktPropertyMask added;
    ktPropertyMask allowed;
    // Built on the stack and not added to the document; the property mask can be asked of an
    // annotation without that.
    ktCoordinateAnnotation point(p, Name(L"P"));
    point.GetPropertyMask(added, allowed);
    EXPECT_FALSE(allowed.Test(kDecimalDigitsFlag));
    EXPECT_FALSE(allowed.Test(kLineColorFlag));
    EXPECT_FALSE(allowed.Test(kLineWidthFlag));
    ktDirectionAnnotation slope(line, 0, Name(L"m"));
    slope.GetPropertyMask(added, allowed);
    EXPECT_TRUE(added.Test(kHideSymbolFlag));
    EXPECT_FALSE(allowed.Test(kDecimalDigitsFlag));
    // The counterpart to the annotations: a measure shows a number, so decimal digits are both
    // added and allowed. The masks are reused, which means that this call has to set the bit the
    // annotations left clear.
    const ktItemLock<ktCoordinateMeasure> measure(document.AddCoordinateMeasure(p, 1, nullptr, nullptr, false));
    measure->GetPropertyMask(added, allowed);
    EXPECT_TRUE(added.Test(kDecimalDigitsFlag));
    EXPECT_TRUE(allowed.Test(kDecimalDigitsFlag));
    EXPECT_FALSE(allowed.Test(kLineStyleFlag));
}

}  // namespace test_coordinate_direction_items
}  // namespace qb
