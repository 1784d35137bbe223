// Equation measures of curves drawn from a parameter: which measure class a curve gets,
// the label hanging from a point of the curve, and the equation evaluated by the engine.

#include <gtest/gtest.h>

#include <wx/app.h>

#include <cmath>
#include <string>

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/curves/function.h"
#include "doc/items/values/function_equation_measure.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/expr/sym_expression.h"

namespace qb {
namespace test_function_equation_measures {

// Sets up a document in which measures are evaluated in the background. A result reaches its
// measure through application events, so a test that reads one must first wait for the evaluation
// and then call Deliver.
class FunctionEquationMeasureTest : public ::testing::Test {
protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    // The order matters: evaluations that are still running may post further events, so they are
    // waited for first, and the events are then delivered while the document still exists. The
    // document goes only with the fixture object, after this method.
    void TearDown() override {
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        Deliver();
        DestroyDefaultDisplayProperties();
    }
    // Loops because handling one event may queue another, and does nothing when there is no
    // application object.
    static void Deliver() {
        while (wxAppConsole::GetInstance() != nullptr && wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    // The graph of y = f(x) over [start, end].
    ktItemWeakRef Graph(const wchar_t* f, double start, double end) {
        // A failed parse is recorded by EXPECT but does not stop the helper, so the callers check
        // the returned item before they rely on it.
        ktDoc::FunctionDefinition definition;
        definition.kind = ktDoc::FunctionDefinition::kGraph;
        EXPECT_TRUE(ktDoc::ParseVariableName(wxS("x"), definition.variable));
        EXPECT_TRUE(ktDoc::ParseExpression(wxString(f), definition.first, 0));
        definition.start = HBReal(start);
        definition.end = HBReal(end);
        return document.AddFunction(definition);
    }
    // Returns an expired reference when the item can have no equation, which the first test relies
    // on for a point. The form selects the implicit or the parametric equation.
    ktItemWeakRef Measure(const ktItemWeakRef& curve, int form) {
        return document.AddEquationMeasure(curve, form, 0, nullptr, nullptr, 1, false);
    }
    static SymScalar Parsed(const wchar_t* text) {
        SymScalar value;
        EXPECT_TRUE(ktDoc::ParseExpression(wxString(text), value, 0));
        return value;
    }
    static s_point At(double x, double y) { return s_point(HBReal(x), HBReal(y)); }

    // Declared after the environment, so it is built later and destroyed earlier, and the
    // environment outlasts it.
    ktDoc document;
};

TEST_F(FunctionEquationMeasureTest, CurvesDrawnFromAParameterTakeTheMeasureThatHangsFromTheCurve) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(2, 0);
    struct Case {
        const char* curve;
        ktItemWeakRef item;
        bool made;
        bool onFunction;
    };
    // The rows are built in order in one document, and circle and segment share the points a and
    // b. The last row reuses a itself as an item that gets no measure.
    const Case cases[] = {
        {"function graph", Graph(L"x^2", -2, 2), true, true},
        {"circle", document.AddCircle(a, b), true, false},
        {"segment", document.AddLineSegment(a, b), true, false},
        {"point", a, false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.curve);
        // A curve that could not be made must stop the test here, or its missing measure would
        // pass for a refusal.
        ASSERT_FALSE(row.item.expired());
        const ktItemWeakRef measure = Measure(row.item, ktEquation::kImplicitForm);
        EXPECT_EQ(!measure.expired(), row.made);
        if (measure.expired()) continue;
        // The lock is empty when the item is of another class. Circle and segment therefore do get
        // a measure, but end up with onCurve false.
        const ktItemLock<ktFunctionEquationMeasure> onCurve(measure);
        EXPECT_EQ(static_cast<bool>(onCurve), row.onFunction);
        if (onCurve) {
            EXPECT_NE(onCurve->GetFunctionAttachment(), nullptr);
            EXPECT_FALSE(onCurve->CanConvertToConstraint()) << "its equation cannot fix the curve";
        }
    }
}

TEST_F(FunctionEquationMeasureTest, TheLabelHangsAtTheCurvePointOfItsParameterAndSlidesWithIt) {
    const ktItemLock<ktFunctionEquationMeasure> measure(Measure(Graph(L"x^2", -2, 2), ktEquation::kImplicitForm));
    ASSERT_TRUE(measure);
    ktFunctionEquationMeasureAttachment* attachment = measure->GetFunctionAttachment();
    ASSERT_NE(attachment, nullptr);
    attachment->SetParameter(HBReal(1.5));
    // No offset has been stored yet, so the label sits on the curve point itself: 1.5 squared is
    // 2.25.
    s_point position = measure->GetAttachedPosition(false);
    EXPECT_NEAR(position.x.GetValue(), 1.5, 1e-12);
    EXPECT_NEAR(position.y.GetValue(), 2.25, 1e-12);

    // A move keeps the parameter and stores the offset from the curve point.
    measure->MoveAttachedTo(At(2.0, 3.0), false);
    EXPECT_DOUBLE_EQ(attachment->GetParameter().GetValue(), 1.5);
    // The offset is the target less the curve point: 2 - 1.5 = 0.5 and 3 - 2.25 = 0.75.
    EXPECT_NEAR(attachment->GetOffset().x.GetValue(), 0.5, 1e-12);
    EXPECT_NEAR(attachment->GetOffset().y.GetValue(), 0.75, 1e-12);
    // Another parameter carries the label along the curve with the same offset.
    attachment->SetParameter(HBReal(-1.0));
    position = measure->GetAttachedPosition(false);
    // The curve point at -1 is (-1, 1), and adding the offset (0.5, 0.75) gives (-0.5, 1.75).
    EXPECT_NEAR(position.x.GetValue(), -0.5, 1e-12);
    EXPECT_NEAR(position.y.GetValue(), 1.75, 1e-12);
    // A move that ignores the clearance leaves the label where it hangs.
    measure->MoveAttachedTo(At(9.0, 9.0), true);
    // Had the move been taken, the offset in x would now be 9 - (-1) = 10.
    EXPECT_NEAR(attachment->GetOffset().x.GetValue(), 0.5, 1e-12);
}

TEST_F(FunctionEquationMeasureTest, WhereTheCurveHasNoPointTheLabelStaysNearItsLastAnchor) {
    const ktItemLock<ktFunctionEquationMeasure> measure(Measure(Graph(L"sqrt(x)", 0, 4), ktEquation::kImplicitForm));
    ASSERT_TRUE(measure);
    ktFunctionEquationMeasureAttachment* attachment = measure->GetFunctionAttachment();
    attachment->SetParameter(HBReal(4.0));
    // The position is read at the valid parameter 4 before the parameter leaves the domain, which
    // makes (4, 2) the last anchor for the step below.
    s_point position = measure->GetAttachedPosition(false);
    EXPECT_NEAR(position.x.GetValue(), 4.0, 1e-12);
    EXPECT_NEAR(position.y.GetValue(), 2.0, 1e-12);
    // sqrt has no value at -1: the curve point nearest to (4, 2) stands in.
    attachment->SetParameter(HBReal(-1.0));
    position = measure->GetAttachedPosition(false);
    ASSERT_TRUE(position.x.IsFinite() && position.y.IsFinite());
    // The substitute must lie on the curve, wherever exactly it falls. The max keeps an x slightly
    // below 0 from turning the expected value into NaN.
    EXPECT_NEAR(position.y.GetValue(), std::sqrt(std::max(position.x.GetValue(), 0.0)), 1e-6);
    // The wide tolerance allows for a substitute that is close to the old anchor without
    // coinciding with it.
    EXPECT_NEAR(position.x.GetValue(), 4.0, 0.1);
}

TEST_F(FunctionEquationMeasureTest, TheEquationOfAGraphIsEvaluatedSymbolically) {
    const ktItemWeakRef graph = Graph(L"x^2+1", -2, 2);
    // As a document defines a graph: by its equation, which determines it.
    ktValuePtr definition(SymExpression(Parsed(L"x^2+1")));
    ASSERT_FALSE(document.AddFunctionEquationConstraint(graph, definition, 0).expired());
    const ktItemLock<ktFunctionEquationMeasure> implicit(Measure(graph, ktEquation::kImplicitForm));
    const ktItemLock<ktFunctionEquationMeasure> parametric(Measure(graph, ktEquation::kParametricForm));
    ASSERT_TRUE(implicit && parametric);
    // Both measures exist by now, so one pass covers the two of them.
    document.Recompute(false);
    for (ktFunctionEquationMeasure* measure : {&*implicit, &*parametric}) {
        // The wait alone is not enough: the finished value still has to be delivered as an event
        // before GetCurrentResult can report it as complete.
        results_test_support::WaitForEnd(measure->GetEvaluation());
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        Deliver();
        ktResult current;
        measure->GetCurrentResult(current);
        EXPECT_EQ(current.state, ktResult::kStateComplete);
    }
    const SymExpression equation = implicit->GetEquationResult().GetValue().GetExpression();
    ASSERT_TRUE(equation.IsScalar());
    // The comparison is with the engine's own spelling: capital X and Y, the constant first and
    // the power in parentheses, although the formula was entered as x^2+1.
    EXPECT_EQ(equation.AsScalar().ToText(15), L"Y=(1+(X)^(2))");
    const SymExpression pair = parametric->GetEquationResult().GetValue().GetExpression();
    EXPECT_FALSE(pair.IsScalar()) << "a pair of coordinates";
}

// The function dialog changes a function's domain and its defining formula together: the
// curve takes the new range and, when an equation defines it, the new formula. A graph
// without an equation takes only the range; the same texts again change nothing.
TEST_F(FunctionEquationMeasureTest, TheFunctionDialogsChangeReachesTheDomainAndTheEquation) {
    const ktItemWeakRef bound = Graph(L"x^2/4", -2, 2);
    ktValuePtr definition(SymExpression(Parsed(L"x^2/4")));
    ASSERT_FALSE(document.AddFunctionEquationConstraint(bound, definition, 0).expired());
    // A graph without its equation, in a figure of its own.
    ktDoc other;
    // SetUp equips only the fixture's document, so this one needs its own format. The Graph helper
    // is likewise tied to the fixture's document, which is why the definition is filled in by
    // hand.
    other.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>());
    ktDoc::FunctionDefinition plain;
    ASSERT_TRUE(ktDoc::ParseVariableName(wxS("x"), plain.variable));
    plain.first = Parsed(L"x^2/4");
    plain.start = HBReal(-2.0);
    plain.end = HBReal(2.0);
    const ktItemWeakRef free = other.AddFunction(plain);
    // The rows depend on their order, as each of the first three starts from what the one before
    // left behind. The second repeats the first and so changes nothing, and the third differs from
    // it only in the start, -1 instead of 0.
    const struct {
        const char* name;
        ktDoc* document;
        ktItemWeakRef graph;
        const wchar_t* formula;
        const wchar_t* start;
        const wchar_t* end;
        bool changed;
        double yAtTwo;
    } cases[] = {
        {"new formula and range", &document, bound, L"x^2/2", L"0", L"3", true, 2.0},
        {"the same again", &document, bound, L"x^2/2", L"0", L"3", false, 2.0},
        {"only the range", &document, bound, L"x^2/2", L"-1", L"3", true, 2.0},
        {"no equation: only the range", &other, free, L"x", L"1", L"4", true, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ktDoc& figure = *c.document;
        // Taken anew for each row and from the row's own figure, since the two documents keep
        // separate histories.
        const std::size_t entries = figure.GetCommandProcessor()->GetCount();
        // The range is passed as text, as typed into a dialog, while the formula arrives already
        // parsed.
        EXPECT_EQ(figure.UpdateFunctionDefinition(c.graph, Parsed(L"x"), Parsed(c.formula), wxString(c.start),
                                                  wxString(c.end), false),
                  c.changed);
        // Brings the figure up to date before the domain and the curve are read back.
        figure.Recompute(false);
        // A change is undoable; the same texts leave no entry.
        EXPECT_EQ(figure.GetCommandProcessor()->GetCount() > entries, c.changed);
        const ktItemLock<ktFunction> function(c.graph);
        ASSERT_TRUE(function);
        EXPECT_DOUBLE_EQ(function->GetDomainStart().GetValue(), std::stod(std::wstring(c.start)));
        EXPECT_DOUBLE_EQ(function->GetDomainEnd().GetValue(), std::stod(std::wstring(c.end)));
        // The qualified name is needed because the fixture's helper method Graph hides the class
        // of the same name.
        const std::unique_ptr<qb::Graph> graph = function->CreateGraph();
        ASSERT_TRUE(graph);
        // At x = 2, which lies inside all the ranges, x^2/2 gives 2. The last row expects 1 from
        // its old formula x^2/4, where the offered formula x would give 2, so an adopted formula
        // would show.
        EXPECT_NEAR(graph->Y(HBReal(2.0)).GetValue(), c.yAtTwo, 1e-9);
    }
}

}  // namespace test_function_equation_measures
}  // namespace qb
