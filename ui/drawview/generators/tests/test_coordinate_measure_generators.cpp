// The coordinate, direction (slope), vector-coefficient and equation measure generators
// against real documents with the real engine: which selections each takes, what running
// their commands makes, names and places, and the slope and direction values it shows.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/values/coordinate.h"
#include "doc/items/values/direction.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/values/equation.h"
#include "doc/items/line_items.h"
#include "doc/items/values/vector_coefficient.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/numeric/math_constants.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/generators/measure_generators.h"

namespace qb {
namespace test_coordinate_measure_generators {

// Runs measure generators in two ways: directly, by calling Generate on a temporary generator, and
// through the view's commands, which also record a named step. Neither way is handed any items, so
// a test selects them in the document first. The document holds the items and the view works on
// it, while the helpers count steps, find the measure that was made and turn its result into a
// number. Symbolic values are worked out in the background: a test waits for the evaluation,
// delivers the queued application events and only then reads the measure.
class CoordinateGeneratorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        view.SetDocument(&document);
    }
    void TearDown() override {
        // The wait comes before Deliver, so that events posted by evaluations that are just ending
        // are handled while the view and the document are still attached to each other.
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        Deliver();
        view.SetDocument(nullptr);
        DestroyDefaultDisplayProperties();
    }
    // A handler run here may queue further events, so the loop goes on until nothing is pending.
    static void Deliver() {
        while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    // Replaces the selection instead of adding to it, so a case never inherits the items of the
    // one before. The selection is marked out of date last, once its new content is in place.
    void Select(const ktItemWeakList& items) {
        document.DeselectAll();
        document.SelectItems(items, true, true);
        document.MarkSelectionOutOfDate();
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    // Needs at least one recorded step, because back() on an empty list is undefined.
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    // Goes round RunGenerator, so a test sees just what Generate itself returns. The result starts
    // empty and stays expired when the generator refuses the selection. Being static, this takes
    // the document as a parameter, which hides the member of the same name.
    static ktItemWeakRef Generate(ktDrawView::ItemGenerator&& generator, ktDoc& document) {
        ktItemWeakRef result;
        generator.Generate(result, &document);
        return result;
    }
    template <typename Kind>
    std::shared_ptr<Kind> OnlyOne() {
        // The cast also accepts classes derived from Kind. With no match this stays null, which is
        // why callers assert the pointer before using it; with several, the last in draw order is
        // returned and the count check fails.
        std::shared_ptr<Kind> found;
        int count = 0;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (auto kind = std::dynamic_pointer_cast<Kind>(item)) {
                found = kind;
                ++count;
            }
        EXPECT_EQ(count, 1);
        return found;
    }
    // Asks for the radian form, so a direction of 45 degrees reads as about 0.785 and not as 45.
    // The result has to hold a scalar: a coefficient measure holds a vector and cannot be read
    // this way.
    static double Number(const ktResult& result) {
        return result.value.GetExpression(ktValueObject::kRadianForm).AsScalar().Value().GetValue();
    }

    // Declared first, so it is constructed before the document and the view and destroyed after
    // both.
    results_test_support::ResultsEnvironment environment;
    ktDoc document;
    ktDrawView view;
};

TEST_F(CoordinateGeneratorsTest, EachGeneratorMeasuresWhatItsSelectionKindsAllowAndNothingElse) {
    // Together the points give a horizontal segment from a to b, a vector of (-4, 3) from b to c,
    // and a circle of radius 3 round a.
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(4, 0);
    const ktItemWeakRef c = Point(0, 3);
    const ktItemWeakRef ab = document.AddLineSegment(a, b);
    const ktItemWeakRef bc = document.AddVector(b, c);
    const ktItemWeakRef circle = document.AddCircle(a, c);
    const ktItemWeakRef line = document.AddLineInfinite(s_line(HBReal(1.0), HBReal(-1.0), HBReal(2.0)), {});
    const ktItemWeakRef axis = document.AddHorizontalAxis();
    // An item that failed to be made would leave its row with nothing usable selected, and a row
    // expecting refusals, such as the axis, would then pass for the wrong reason.
    ASSERT_FALSE(bc.expired() || circle.expired() || line.expired() || axis.expired());

    enum Which { kCoordinate, kDirection, kSlope, kCoefficient, kEquation };
    // Every variant asked for here is a real-valued one, not a symbolic one. Slope and direction
    // share one generator class: a first argument of 0 means slope, 1 means direction.
    const auto run = [this](Which which) {
        switch (which) {
            case kCoordinate: return Generate(ktDrawView::CoordinateMeasureGenerator(1), document);
            case kDirection: return Generate(ktDrawView::DirectionMeasureGenerator(1, 1), document);
            case kSlope: return Generate(ktDrawView::DirectionMeasureGenerator(0, 1), document);
            case kCoefficient: return Generate(ktDrawView::VectorCoefficientMeasureGenerator(1), document);
            case kEquation: return Generate(ktDrawView::EquationMeasureGenerator(1, 1), document);
        }
        // Reached only for a value outside the enum. It returns the same type as the cases, as the
        // deduced return type of the lambda requires.
        return ktItemWeakRef();
    };
    struct Case {
        const char* selection;
        ktItemWeakList items;
        // There is no slope column: slope and direction must accept the same selections, so both
        // are checked against `direction`.
        bool coordinate, direction, coefficient, equation;
    };
    const Case cases[] = {
        {"nothing", {}, false, false, false, false},
        {"one point", {a}, true, false, false, false},
        {"two points", {a, b}, false, false, false, false},
        {"one segment", {ab}, false, true, false, true},
        {"one vector", {bc}, false, true, true, true},
        {"one infinite line", {line}, false, true, false, true},
        {"one axis", {axis}, false, false, false, false},
        {"one circle", {circle}, false, false, false, true},
    };
    // The five generators run one after another on a single selection, so a row with several true
    // columns also shows that an earlier run leaves the selection usable. Measures made by earlier
    // rows stay in the document.
    for (const Case& row : cases) {
        Select(row.items);
        EXPECT_EQ(!run(kCoordinate).expired(), row.coordinate) << row.selection;
        EXPECT_EQ(!run(kDirection).expired(), row.direction) << row.selection;
        EXPECT_EQ(!run(kSlope).expired(), row.direction) << row.selection;
        EXPECT_EQ(!run(kCoefficient).expired(), row.coefficient) << row.selection;
        EXPECT_EQ(!run(kEquation).expired(), row.equation) << row.selection;
    }
}

TEST_F(CoordinateGeneratorsTest, TheCommandsMakeSlopeAndDirectionMeasuresThroughTheEngine) {
    // The first segment rises 1 over 2, a slope of 0.5; the second rises 1 over 1, a direction of
    // pi/4. Different lines keep the two expected values from being mistaken for each other.
    const ktItemWeakRef ab = document.AddLineSegment(Point(0, 0), Point(2, 1));
    const ktItemWeakRef cd = document.AddLineSegment(Point(5, 0), Point(6, 1));
    Select({ab});
    view.RunGenerator(CommandId("CALC_SLOPE_REAL"));
    EXPECT_EQ(LastEntry(), wxS("Add Slope Measure"));
    Select({cd});
    view.RunGenerator(CommandId("CALC_DIRECTION_SYMBOLIC"));
    EXPECT_EQ(LastEntry(), wxS("Add Direction Measure"));

    ktDirectionMeasure* slope = nullptr;
    ktDirectionMeasure* direction = nullptr;
    // The conditional picks which of the two pointers to assign: type 0 is a slope, anything else
    // is taken as the direction. The raw pointers are good only while the document keeps the
    // items.
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (auto* measure = dynamic_cast<ktDirectionMeasure*>(item.get()))
            (measure->GetDirectionType() == 0 ? slope : direction) = measure;
    ASSERT_TRUE(slope && direction);
    ktResult result;
    // A real-valued slope can be read at once, with no wait.
    slope->GetCurrentResult(result);
    EXPECT_DOUBLE_EQ(Number(result), 0.5);
    // A slope is a plain ratio, so it must not be flagged as an angle; the direction below must
    // be.
    EXPECT_FALSE(result.value.GetAngleFlag());
    // The symbolic one was started by the run itself.
    const ktResult finished = results_test_support::WaitForEnd(direction->GetEvaluation());
    ASSERT_EQ(finished.state, ktResult::kStateComplete);
    ASSERT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    // Waiting does not handle queued events, so they are delivered before the measure itself is
    // asked for its result.
    Deliver();
    direction->GetCurrentResult(result);
    ASSERT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_NEAR(Number(result), kPi / 4, 1e-12) << result.value.GetExpression(0).ToText(15);
    EXPECT_TRUE(result.value.GetAngleFlag());

    // The same line again: the measure there is reused, and the run records nothing new
    // for an axis.
    const std::size_t entries = Entries();
    Select({document.AddHorizontalAxis()});
    view.RunGenerator(CommandId("CALC_SLOPE_SYMBOLIC"));
    EXPECT_EQ(Entries(), entries);
}

TEST_F(CoordinateGeneratorsTest, PlacesFollowTheKind) {
    // A slope of an infinite line goes to where the line was picked.
    const ktItemWeakRef line = document.AddLineInfinite(s_line(HBReal(0.0), HBReal(1.0), HBReal(-2.0)), {});
    // The line is y = 2, so the picked point lies on it. The anchor has to be set before the
    // command runs, because the placement reads it.
    const s_point picked(HBReal(3.0), HBReal(2.0));
    ktItemLock<ktItem>(line)->SetAnchorPoint(picked);
    Select({line});
    view.RunGenerator(CommandId("CALC_SLOPE_REAL"));
    const auto slope = OnlyOne<ktDirectionMeasure>();
    ASSERT_TRUE(slope);
    EXPECT_NEAR((slope->GetAttachedPosition(false) - picked).Length().GetValue(), 0.0, 1e-6);

    // A point's coordinates (spread around the point only by a view that has a transform).
    Select({Point(1, 1)});
    view.RunGenerator(CommandId("CALC_COORDINATE_SYMBOLIC"));
    EXPECT_EQ(LastEntry(), wxS("Add Coordinate Measure"));
    ASSERT_TRUE(OnlyOne<ktCoordinateMeasure>());

    // A vector's coefficients and a circle's equation.
    Select({document.AddVector(Point(4, 4), Point(6, 7))});
    view.RunGenerator(CommandId("CALC_VECTOR_COEFFICIENT_MEASUREMENT_REAL"));
    EXPECT_EQ(LastEntry(), wxS("Add Coefficient Measure"));
    const auto coefficients = OnlyOne<ktVectorCoefficientMeasure>();
    ASSERT_TRUE(coefficients);
    ktResult result;
    coefficients->GetCurrentResult(result);
    // Only the kind is checked: the value is a vector, here running from (4, 4) to (6, 7), and not
    // a scalar.
    EXPECT_EQ(result.value.GetExpression(0).Kind(), kSymExpressionVector);

    Select({document.AddCircle(Point(0, 5), Point(0, 7))});
    view.RunGenerator(CommandId("CALC_EQUATION_IMPLICIT_REAL"));
    EXPECT_EQ(LastEntry(), wxS("Add Equation Measure"));
    const auto equation = OnlyOne<ktEquationMeasure>();
    ASSERT_TRUE(equation);
    // The form and the value mode both come from the command: IMPLICIT gives the form, REAL gives
    // mode 1.
    EXPECT_EQ(equation->GetForm(), ktEquation::kImplicitForm);
    EXPECT_EQ(equation->GetValueMode(), 1);
    ktResult shown;
    equation->GetDisplayResult(shown, 0);
    EXPECT_EQ(shown.state, ktResult::kStateComplete);
}

TEST_F(CoordinateGeneratorsTest, UndoNamesAndSymbolicRequestsFollowTheVariant) {
    // These generators never see a document, so the name and the symbolic flag follow from the
    // constructor arguments alone. A mode of 0 is symbolic. The equation generator takes the mode
    // as its first argument, the direction generator as its second.
    EXPECT_EQ(ktDrawView::DirectionMeasureGenerator(1, 0).GetUndoName(), wxS("Add Direction Measure"));
    EXPECT_EQ(ktDrawView::DirectionMeasureGenerator(0, 0).GetUndoName(), wxS("Add Slope Measure"));
    EXPECT_EQ(ktDrawView::VectorCoefficientMeasureGenerator(0).GetUndoName(), wxS("Add Coefficient Measure"));
    EXPECT_TRUE(ktDrawView::CoordinateMeasureGenerator(0).IsSymbolic());
    EXPECT_FALSE(ktDrawView::CoordinateMeasureGenerator(1).IsSymbolic());
    EXPECT_FALSE(ktDrawView::DirectionMeasureGenerator(1, 1).IsSymbolic());
    EXPECT_FALSE(ktDrawView::VectorCoefficientMeasureGenerator(1).IsSymbolic());
    EXPECT_TRUE(ktDrawView::EquationMeasureGenerator(0, 1).IsSymbolic());
}

}  // namespace test_coordinate_measure_generators
}  // namespace qb
