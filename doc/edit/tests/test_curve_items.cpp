// Items drawn along other curves in a real document: arcs graphed over the right
// parameter range, their line caches, loci taking their equations from the engine (hidden
// while they trace a single point), and the position search of function items.

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/arc.h"
#include "doc/items/circle.h"
#include "doc/items/curves/envelope.h"
#include "doc/items/values/equation.h"
#include "doc/items/curves/function.h"
#include "doc/items/incidence.h"
#include "doc/items/curves/locus.h"
#include "engine/constraint/constraint_engine.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/expr/sym_scalar.h"
#include "engine/numeric/math_constants.h"

#include <wx/app.h>

#include <cmath>

#include <gtest/gtest.h>

namespace qb {
namespace test_curve_items {

class CurveItems : public ::testing::Test {
protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktItemWeakRef Point(double x, double y) {
        return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
    }
    // The circle of radius 2 about the origin, through (0, 2).
    ktItemWeakRef Circle() { return document.AddCircle(Point(0, 0), Point(0, 2)); }

    // An expression of the algebra input language.
    static SymScalar Parsed(const wchar_t* text) {
        SymScalar value;
        EXPECT_TRUE(ktDoc::ParseExpression(wxString(text), value, 0)) << wxString(text);
        return value;
    }
    // A point held at (x(t), y(t)) by a coordinates constraint, t starting at 0.5.
    ktItemWeakRef PointOf(const wchar_t* x, const wchar_t* y) {
        const ktItemWeakRef point = Point(0.5, 1);
        bool accepted = false;
        document.GetEngine()->AddCoordinates(document.GetEngineObject(point), Parsed(x), Parsed(y), accepted);
        EXPECT_TRUE(accepted);
        return point;
    }
    static SymScalar Parameter() {
        SymScalar t;
        EXPECT_TRUE(ktDoc::ParseVariableName(wxS("t"), t));
        return t;
    }
    ktItemLock<ktLocus> Locus(const ktItemWeakRef& traced, double start, double end) {
        ktItemLock<ktLocus> locus(document.AddLocus(traced, Parameter(), HBReal(start), HBReal(end)));
        document.Recompute(false);
        return locus;
    }

    // Waits for the measure's evaluation and delivers it.
    static void Complete(ktItemSymbolicResult& measure) {
        results_test_support::WaitForEnd(measure.GetEvaluation());
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
    static std::wstring Shown(ktEquationMeasure& measure) {
        return measure.GetEquationResult().GetValue().GetExpression().ToText(15);
    }

    ktDoc document;
};

// --- Arcs ----------------------------------------------------------------------------------

TEST_F(CurveItems, AQuarterArcOfACircleRunsForwardPastThePeriod) {
    const ktItemWeakRef circle = Circle();
    // Point 1 at the parameter 3 pi / 2, point 2 at 0: the quarter below and to the right,
    // not the three quarters from 0 to 3 pi / 2.
    ktItemWeakRef first = Point(0, -2);
    ktItemWeakRef second = Point(2, 0);
    const ktItemLock<ktArc> arc(document.AddArc(circle, HBReal(0.0), HBReal(0.0), first, second));
    ASSERT_TRUE(arc);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Arc"));
    document.Recompute(false);

    const std::unique_ptr<Graph> graph = arc->CreateGraph();
    ASSERT_TRUE(graph);
    const HBRealInterval range = graph->GetSampleRange();
    EXPECT_NEAR(range.lower.GetValue(), 1.5 * kPi, 1e-9);
    EXPECT_NEAR(range.upper.GetValue(), 2 * kPi, 1e-9);
    // The middle of the arc is the point at 7 pi / 4.
    const HBReal middle((range.lower.GetValue() + range.upper.GetValue()) / 2);
    EXPECT_NEAR(graph->X(middle).GetValue(), std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(graph->Y(middle).GetValue(), -std::sqrt(2.0), 1e-9);

    // The arc's kind and the positions of its ends.
    EXPECT_EQ(arc->GetKindName(), L"arc");
    EXPECT_EQ(arc->GetCategory(), 5);
    EXPECT_EQ(arc->GetDisplayKind(), 1);
    s_point end;
    ASSERT_TRUE(arc->GetPoint2Position(end));
    EXPECT_NEAR(end.x.GetValue(), 2.0, 1e-9);
    EXPECT_EQ(arc->GetEngineObject()->type_code(), 28);
}

TEST_F(CurveItems, ArcEndsGivenAsNothingBecomeNewPointsOnTheCurve) {
    const ktItemWeakRef circle = Circle();
    ktItemWeakRef first;
    ktItemWeakRef second;
    // A circle's parameter is the angle: the ends land at angles 0 and pi / 2.
    const ktItemLock<ktArc> arc(document.AddArc(circle, HBReal(0.0), HBReal(kPi / 2), first, second));
    ASSERT_TRUE(arc);
    ASSERT_TRUE(first.lock() && second.lock());
    document.Recompute(false);
    const std::unique_ptr<Graph> graph = arc->CreateGraph();
    ASSERT_TRUE(graph);
    EXPECT_NEAR(graph->GetSampleRange().lower.GetValue(), 0.0, 1e-9);
    EXPECT_NEAR(graph->GetSampleRange().upper.GetValue(), kPi / 2, 1e-9);
}

TEST_F(CurveItems, AnArcWithoutItsEndOrWithANumberForAVariableHasNoGraph) {
    const ktItemWeakRef circle = Circle();
    ktItemWeakRef first = Point(0, -2);
    ktItemWeakRef second = Point(2, 0);
    const ktItemLock<ktArc> arc(document.AddArc(circle, HBReal(0.0), HBReal(0.0), first, second));
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->CreateGraphWithValue(SymScalar(3), HBReal(1.0)), nullptr);
    const SymScalar variable(std::wstring(L"k"), HBReal(0.0));
    EXPECT_NE(arc->CreateGraphWithValue(variable, HBReal(1.0)), nullptr);
    // The same arc over an end item that is gone.
    ktArc orphan(arc->GetEngineObject(), circle, ktItemWeakRef(), second);
    EXPECT_EQ(orphan.CreateGraph(), nullptr);
    s_point untouched(HBReal(7.0), HBReal(7.0));
    EXPECT_FALSE(orphan.GetPoint1Position(untouched));
    EXPECT_EQ(untouched.x.GetValue(), 7.0);
    // A curve without an engine object makes no arc and no step.
    const std::size_t entries = document.GetCommandProcessor()->GetCount();
    EXPECT_TRUE(document.AddArc(ktItemWeakRef(), HBReal(0.0), HBReal(1.0), first, second).expired());
    EXPECT_EQ(document.GetCommandProcessor()->GetCount(), entries);
}

TEST_F(CurveItems, ASolveMarksTheLineCacheOutOfDateAndKeepsItsPieces) {
    const ktItemWeakRef circle = Circle();
    ktItemWeakRef first = Point(0, -2);
    ktItemWeakRef second = Point(2, 0);
    const ktItemLock<ktArc> arc(document.AddArc(circle, HBReal(0.0), HBReal(0.0), first, second));
    ASSERT_TRUE(arc);
    EXPECT_FALSE(arc->IsCacheValid());
    ktLineCacheList pieces(1);
    pieces[0].end = s_point(HBReal(1.0), HBReal(0.0));
    arc->SetCache(pieces);
    EXPECT_TRUE(arc->IsCacheValid());
    // Setting the item's own list only marks it valid.
    arc->InvalidateCache();
    ktLineCacheList own;
    arc->GetCache(own);
    ASSERT_EQ(own.size(), 1u);
    document.Recompute(false);
    EXPECT_FALSE(arc->IsCacheValid());
    arc->GetCache(own);
    EXPECT_EQ(own.size(), 1u);
}

TEST_F(CurveItems, AnArcBetweenPointsAlreadyOnItsCurveSolvesWithoutAConflict) {
    // A circle, and a graph with the equation that drawing a function gives it: without
    // that equation the graph has no construction and no figure with it solves.
    ktDoc::FunctionDefinition definition;
    definition.variable = SymScalar(std::wstring(L"x"), HBReal(0.0));
    definition.first = definition.variable * definition.variable * SymScalar(HBReal(0.25));
    const ktItemWeakRef graph = document.AddFunction(definition);
    ktValuePtr equation(SymExpression(Parsed(L"x^2/4")));
    ASSERT_FALSE(document.AddFunctionEquationConstraint(graph, equation, 0).expired());
    const struct {
        ktItemWeakRef curve;
        double x1, y1, x2, y2;
    } cases[] = {{Circle(), 0, -2, 2, 0}, {graph, 1, 0.25, 3, 2.25}};
    for (const auto& c : cases) {
        ktItemWeakRef first = Point(c.x1, c.y1);
        ktItemWeakRef second = Point(c.x2, c.y2);
        const std::size_t entries = document.GetCommandProcessor()->GetCount();
        const ktItemLock<ktArc> arc(document.AddArc(c.curve, HBReal(0.0), HBReal(0.0), first, second));
        ASSERT_TRUE(arc) << c.x1;
        // No conflict left for the view, the step closed and stored, the figure solved.
        EXPECT_FALSE(document.TakeFailureReport()) << c.x1;
        EXPECT_EQ(document.GetCommandDepth(), 0) << c.x1;
        EXPECT_EQ(document.GetCommandProcessor()->GetCount(), entries + 1) << c.x1;
        EXPECT_EQ(document.GetEngine()->ResolveConstraints(false), kGraphSolved) << c.x1;
        // The ends stay where they were.
        s_point end;
        ASSERT_TRUE(arc->GetPoint2Position(end));
        EXPECT_NEAR(end.x.GetValue(), c.x2, 1e-9);
        EXPECT_NEAR(end.y.GetValue(), c.y2, 1e-9);
    }
}


TEST_F(CurveItems, AnArcWhoseHeldEndCannotReachItsHeldCircleStillReportsTheConflict) {
    // The circle of radius 2 about the origin and an end at (5, 5), all held in place.
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef through = Point(0, 2);
    const ktItemWeakRef circle = document.AddCircle(centre, through);
    ktItemWeakRef first = Point(5, 5);
    ktItemWeakRef second = Point(2, 0);
    const auto hold = [this](const ktItemWeakRef& point, double x, double y) {
        const ktValuePtr value{SymExpression(SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y))))};
        ASSERT_FALSE(document.AddCoordinateConstraint(point, value).expired());
    };
    hold(centre, 0, 0);
    hold(through, 0, 2);
    hold(first, 5, 5);
    ASSERT_FALSE(document.TakeFailureReport());

    document.AddArc(circle, HBReal(0.0), HBReal(0.0), first, second);
    // The solve failed; the report waits for the view's conflict handling.
    EXPECT_TRUE(document.GetFailureReport());
    EXPECT_EQ(document.GetEngine()->ResolveConstraints(false), kGraphIncomplete);
    document.TakeFailureReport().reset();
    EXPECT_EQ(document.GetCommandDepth(), 0);
}

// --- Loci and the position of function items ------------------------------------------------

TEST_F(CurveItems, ALocusTakesItsEquationsFromTheEngineAndGraphsThemOverItsRange) {
    const ktItemWeakRef traced = PointOf(L"t", L"t^2+1");
    const ktItemLock<ktLocus> locus = Locus(traced, 0, 2);
    ASSERT_TRUE(locus);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Locus"));
    EXPECT_EQ(locus->GetKindName(), L"locus");
    EXPECT_EQ(locus->GetFunctionKind(), 3);
    EXPECT_TRUE(locus->GetTracedObject() == document.GetEngineObject(traced));
    ASSERT_TRUE(locus->IsParametricValid());
    EXPECT_FALSE(locus->IsHidden());
    const std::unique_ptr<Graph> graph = locus->CreateGraph();
    ASSERT_TRUE(graph);
    EXPECT_DOUBLE_EQ(graph->GetSampleRange().lower.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(graph->GetSampleRange().upper.GetValue(), 2.0);
    EXPECT_NEAR(graph->X(HBReal(1.5)).GetValue(), 1.5, 1e-9);
    EXPECT_NEAR(graph->Y(HBReal(1.5)).GetValue(), 3.25, 1e-9);
    // Held at another value of a variable, or at a number: no graph for a number.
    EXPECT_EQ(locus->CreateGraphWithValue(SymScalar(2), HBReal(1.0)), nullptr);
    EXPECT_NE(locus->CreateGraphWithValue(Parameter(), HBReal(1.0)), nullptr);
    // Adding it again finds it.
    EXPECT_EQ(document.AddLocus(traced, Parameter(), HBReal(0.0), HBReal(2.0)).lock().get(), locus.Get());
}

TEST_F(CurveItems, ALocusOfAPointThatDoesNotMoveWithTheParameterIsHiddenUntilItDoes) {
    const ktItemWeakRef traced = Point(1, 2);
    const ktItemLock<ktLocus> locus = Locus(traced, 0, 1);
    ASSERT_TRUE(locus);
    ASSERT_TRUE(locus->IsParametricValid());
    EXPECT_TRUE(locus->IsHidden());
    const auto lookup = document.CreateItemLookup();
    EXPECT_FALSE(locus->IsShown(*lookup, false));
    // Once the point follows t the locus is a curve again.
    bool accepted = false;
    document.GetEngine()->AddCoordinates(document.GetEngineObject(traced), Parsed(L"t"), Parsed(L"2"), accepted);
    ASSERT_TRUE(accepted);
    document.Recompute(false);
    EXPECT_FALSE(locus->IsHidden());
    EXPECT_TRUE(locus->IsShown(*lookup, false));
}

TEST_F(CurveItems, LociOfOneCircleOnDifferentSidesAreDifferentLoci) {
    const ktItemWeakRef circle = document.AddCircle(PointOf(L"t", L"0"), Point(3, 0));
    const ktItemLock<ktLocus> last(document.AddLocus(circle, Parameter(), HBReal(0.0), HBReal(1.0)));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->GetCircleEnvelopeSide(), ktLocus::kNegativeSide);
    const HBGObject traced = last->GetTracedObject();
    EXPECT_TRUE(last->IsSameLocus(traced, Parameter(), ktLocus::kNegativeSide));
    EXPECT_FALSE(last->IsSameLocus(traced, Parameter(), ktLocus::kPositiveSide));
    int branches = 0;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (dynamic_cast<ktLocus*>(item.get()) != nullptr) ++branches;
    EXPECT_EQ(branches, 2);
    // A variable that is no parameter, or another object, is another locus.
    EXPECT_FALSE(last->IsSameLocus(traced, Parsed(L"u"), ktLocus::kNegativeSide));
    EXPECT_FALSE(last->IsSameLocus(HBGObject(), Parameter(), ktLocus::kNegativeSide));
}

TEST_F(CurveItems, TheFunctionPositionIsTheCurvePointNearestTheOrigin) {
    // y = x^2 + 1 traced over [-2, 2.5], the same domain given backwards, and [-2, 2],
    // whose minimum sits exactly in the middle of the search's walk.
    for (const auto& [start, end] : {std::pair{-2.0, 2.5}, std::pair{2.5, -2.0}, std::pair{-2.0, 2.0}}) {
        SCOPED_TRACE(start);
        ktDoc& doc = document;
        const ktItemLock<ktLocus> locus = Locus(PointOf(L"t", L"t^2+1"), start, end);
        ASSERT_TRUE(locus);
        s_point position(HBReal(9.0), HBReal(9.0));
        locus->UpdatePosition(position);
        EXPECT_TRUE(locus->IsPositionValid());
        EXPECT_NEAR(position.x.GetValue(), 0.0, 1e-3);
        EXPECT_NEAR(position.y.GetValue(), 1.0, 1e-6);
        // A solve makes the position out of date.
        doc.Recompute(false);
        EXPECT_FALSE(locus->IsPositionValid());
    }
}

TEST_F(CurveItems, TheFunctionPositionStartsWhereTheCurveBecomesDefined) {
    // y = sqrt(x) over [-4, 4]: defined from 0 on; the resolution is 8 * 0.0005.
    const ktItemLock<ktLocus> locus = Locus(PointOf(L"t", L"sqrt(t)"), -4, 4);
    ASSERT_TRUE(locus);
    s_point position;
    locus->UpdatePosition(position);
    ASSERT_TRUE(locus->IsPositionValid());
    EXPECT_NEAR(position.x.GetValue(), 0.0, 0.004);
    EXPECT_NEAR(position.y.GetValue(), std::sqrt(position.x.GetValue() + 0.004), 1e-6);
}

TEST_F(CurveItems, AnUnrestrictedDomainIsTheVisibleRange) {
    const ktItemLock<ktLocus> locus = Locus(PointOf(L"t", L"t"), 1, 1);
    ASSERT_TRUE(locus);
    ktFunction::SetVisibleXRange({HBReal(0.0), HBReal(0.0)});
    EXPECT_EQ(locus->GetDomain().first.GetValue(), 0.0);
    EXPECT_EQ(locus->GetDomain().second.GetValue(), 0.0);
    ktFunction::SetVisibleXRange({HBReal(-3.0), HBReal(5.0)});
    EXPECT_EQ(locus->GetDomain().second.GetValue(), 5.0);
    ktFunction::SetVisibleXRange({HBReal(0.0), HBReal(0.0)});
    locus->SetDomain(HBReal(-1.0), HBReal(2.0));
    EXPECT_EQ(locus->GetDomain().first.GetValue(), -1.0);
    EXPECT_EQ(locus->GetDomain().second.GetValue(), 2.0);
}

TEST_F(CurveItems, EvaluateNearStepsOverAPointWithoutValue) {
    const SymScalar t = Parameter();
    SymScalar f = Parsed(L"sin(t)/t");
    UseParameterInstance(f, t);
    const HBReal delta(0.001);
    const HBReal atZero = f.SetVariableValue(t, HBReal(0.0));
    ASSERT_TRUE(atZero.IsIndeterminate());
    EXPECT_NEAR(EvaluateNear(atZero, delta, f, t, HBReal(0.0)).GetValue(), std::sin(0.001) / 0.001, 1e-12);
    EXPECT_EQ(EvaluateNear(HBReal(4.0), delta, f, t, HBReal(0.0)).GetValue(), 4.0);
}

// --- Equation measures ------------------------------------------------------------------------

TEST_F(CurveItems, AParametricEquationOfASegmentShowsXAndYEquations) {
    const ktItemWeakRef segment = document.AddLineSegment(Point(1, 2), Point(4, 2));
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        const ktItemLock<ktEquationMeasure> measure(
            document.AddEquationMeasure(segment, ktEquation::kParametricForm, mode, nullptr, nullptr, 1, false));
        ASSERT_TRUE(measure);
        EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Equation Measure"));
        document.Recompute(false);
        if (mode == 0) Complete(*measure);
        const SymExpression shown = measure->GetEquationResult().GetValue().GetExpression();
        ASSERT_EQ(shown.Kind(), kSymExpressionVector) << shown.ToText(15);
        const auto* pair = dynamic_cast<const SymVector*>(shown.Object());
        ASSERT_NE(pair, nullptr);
        const std::wstring x = pair->X().ToText(15);
        const std::wstring y = pair->Y().ToText(15);
        EXPECT_EQ(x.rfind(L"X=", 0), 0u) << x;
        EXPECT_EQ(y.rfind(L"Y=", 0), 0u) << y;
        // In the figure's numbers: the y coordinate of a horizontal segment at height 2.
        if (mode == 1) {
            EXPECT_EQ(y, L"Y=2");
        }
        EXPECT_EQ(measure->GetKindName(), L"equation");
        EXPECT_FALSE(measure->CanConvertToConstraint());
    }
}

TEST_F(CurveItems, AnImplicitEquationIsShownAsARelationToZero) {
    const ktItemWeakRef circle = Circle();
    const ktItemLock<ktEquationMeasure> measure(
        document.AddEquationMeasure(circle, ktEquation::kImplicitForm, 0, nullptr, nullptr, 1, false));
    ASSERT_TRUE(measure);
    EXPECT_TRUE(measure->CanConvertToConstraint());
    document.Recompute(false);
    Complete(*measure);
    const std::wstring shown = Shown(*measure);
    EXPECT_EQ(shown.size() > 2 ? shown.substr(shown.size() - 2) : shown, L"=0") << shown;
    // A value that is not one scalar shows ? = 0; an equation stays as it is.
    const ktItemWeakRef line = document.AddLineSegment(Point(0, 0), Point(1, 1));
    const ktValuePtr pair(SymExpression(SymVector(SymScalar(1), SymScalar(2), false)));
    const ktItemLock<ktEquationMeasure> odd(
        document.AddEquationMeasure(line, ktEquation::kImplicitForm, 0, &pair, nullptr, 1, false));
    ASSERT_TRUE(odd);
    EXPECT_EQ(Shown(*odd), L"?=0");
    SymScalar equation;
    ASSERT_TRUE(ktDoc::ParseExpression(wxS("y=2*x"), equation, 0));
    const ktValuePtr relation{SymExpression(equation)};
    const ktItemLock<ktEquationMeasure> kept(
        document.AddEquationMeasure(line, ktEquation::kImplicitForm, 0, &relation, nullptr, 1, false));
    ASSERT_TRUE(kept);
    EXPECT_EQ(Shown(*kept), equation.ToText(15));
}

TEST_F(CurveItems, ChangingTheLineEquationStyleAsksForANewEquation) {
    const ktItemWeakRef line = document.AddLineSegment(Point(0, 0), Point(1, 3));
    const ktItemLock<ktEquationMeasure> measure(
        document.AddEquationMeasure(line, ktEquation::kImplicitForm, 0, nullptr, nullptr, 1, false));
    ASSERT_TRUE(measure);
    document.Recompute(false);
    Complete(*measure);
    ASSERT_EQ(measure->GetLineEquationStyle(), 1);
    EXPECT_FALSE(measure->NeedsSymbolicUpdate());
    measure->GetDisplayProperties().SetLineEquationStyle(0);
    EXPECT_TRUE(measure->NeedsSymbolicUpdate());
    document.UpdateSymbolicResults(false);
    Complete(*measure);
    EXPECT_EQ(measure->GetLastStyle(), 0);
    EXPECT_FALSE(measure->NeedsSymbolicUpdate());
}

TEST_F(CurveItems, OnlyLinesCirclesAndConicsTakeAnEquationMeasure) {
    EXPECT_EQ(GetItemCurveKind(Circle()), ktCurveKind::kCircle);
    const ktItemWeakRef point = Point(1, 1);
    EXPECT_EQ(GetItemCurveKind(point), ktCurveKind::kNone);
    EXPECT_TRUE(document.AddEquationMeasure(point, 1, 0, nullptr, nullptr, 1, false).expired());
    const ktItemLock<ktLocus> locus = Locus(PointOf(L"t", L"t"), 0, 1);
    EXPECT_EQ(GetItemCurveKind(locus.GetReference()), ktCurveKind::kOtherCurve);
}

// --- Envelopes ---------------------------------------------------------------------------------

class CountingEnvelopeListener final : public ktEnvelopeItemListener {
  public:
    void OnEnvelopeChanged(const ktItemWeakRef& /*envelope*/) override { ++count; }
    int count = 0;
};

TEST_F(CurveItems, AnEnvelopeSamplesItsRangeInItsSteps) {
    const ktItemWeakRef segment = document.AddLineSegment(Point(0, 0), Point(1, 1));
    const ktItemLock<ktEnvelope> envelope(
        document.AddTrace({segment}, Parameter(), HBReal(0.0), HBReal(1.0), HBReal(5.0)));
    ASSERT_TRUE(envelope);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Trace"));
    EXPECT_EQ(envelope->GetKindName(), L"Envelope");
    EXPECT_EQ(envelope->GetDisplayKind(), 21);
    EXPECT_DOUBLE_EQ(envelope->GetStepSize().GetValue(), 0.25);
    EXPECT_TRUE(envelope->UsesItem(segment));
    // The same values change nothing; one step samples the start alone.
    EXPECT_FALSE(envelope->SetRange(Parameter(), HBReal(0.0), HBReal(1.0), HBReal(5.0)));
    EXPECT_TRUE(envelope->SetRange(Parameter(), HBReal(0.0), HBReal(1.0), HBReal(1.0)));
    EXPECT_GT(envelope->GetStepSize().GetValue(), 1.0);
    EXPECT_TRUE(envelope->SetRange(Parsed(L"u"), HBReal(0.0), HBReal(1.0), HBReal(1.0)));
    // Hidden while a drag hides it, whatever its Visible property says.
    const auto lookup = document.CreateItemLookup();
    EXPECT_TRUE(envelope->IsShown(*lookup, false));
    envelope->SetDragVisible(false);
    EXPECT_FALSE(envelope->IsShown(*lookup, false));
}

TEST_F(CurveItems, AnEnvelopeOverTheSameItemsIsFoundAndItemsCountAsASet) {
    const ktItemWeakRef a = document.AddLineSegment(Point(0, 0), Point(1, 1));
    const ktItemWeakRef b = document.AddLineSegment(Point(2, 0), Point(3, 1));
    const ktItemWeakRef both = document.AddTrace({a, b}, Parameter(), HBReal(0.0), HBReal(1.0), HBReal(5.0));
    ASSERT_FALSE(both.expired());
    EXPECT_EQ(document.AddTrace({b, a}, Parameter(), HBReal(0.0), HBReal(2.0), HBReal(3.0)).lock(), both.lock());
    // A list naming one item twice is not the trace of that item and another.
    const ktItemWeakRef twice = document.AddTrace({a, a}, Parameter(), HBReal(0.0), HBReal(1.0), HBReal(5.0));
    EXPECT_NE(twice.lock(), both.lock());
    // Another variable, another trace.
    EXPECT_NE(document.AddTrace({a, b}, Parsed(L"u"), HBReal(0.0), HBReal(1.0), HBReal(5.0)).lock(), both.lock());
}

TEST_F(CurveItems, EnvelopeListenersAreToldAndDroppedWhenGone) {
    ktEnvelope envelope(Parameter(), HBReal(0.0), HBReal(1.0), HBReal(5.0), {});
    auto first = std::make_shared<CountingEnvelopeListener>();
    auto second = std::make_shared<CountingEnvelopeListener>();
    envelope.AddListener(first);
    envelope.AddListener(second);
    envelope.NotifyListeners({});
    EXPECT_EQ(first->count, 1);
    EXPECT_EQ(second->count, 1);
    second.reset();
    envelope.NotifyListeners({});
    EXPECT_EQ(first->count, 2);
    envelope.PruneListeners();
    EXPECT_EQ(envelope.GetListenerCount(), 1u);
    // A listener that is gone already is not added.
    envelope.AddListener(std::weak_ptr<ktEnvelopeItemListener>());
    EXPECT_EQ(envelope.GetListenerCount(), 1u);
}

// A new value of a variable (the variables panel, a slider) re-evaluates the figure in
// the engine without a solve of the document: the loci and the equations measured in the
// figure's numbers must follow it at once, not at the next solve.
TEST_F(CurveItems, AVariableChangeBringsLociAndRealEquationsUpToDate) {
    // The length a between E and F makes a one of the figure's variables; the circle about
    // E through F has its equation measured in the figure's numbers.
    const ktItemWeakRef e = Point(5, 5);
    const ktItemWeakRef f = Point(6, 5);
    ASSERT_FALSE(document.AddDistanceConstraint(e, f, ktValuePtr(std::wstring(L"a"))).expired());
    const ktItemLock<ktEquationMeasure> measure(document.AddEquationMeasure(
        document.AddCircle(e, f), ktEquation::kImplicitForm, 1, nullptr, nullptr, 1, false));
    ASSERT_TRUE(measure);
    // A point held at (t, a) in the engine's own variables, and its locus over t.
    SymScalar x = Parsed(L"t");
    SymScalar y = Parsed(L"a");
    document.ConsolidateUserNames(x);
    document.ConsolidateUserNames(y);
    const ktItemWeakRef traced = Point(0.5, 1);
    bool accepted = false;
    document.GetEngine()->AddCoordinates(document.GetEngineObject(traced), x, y, accepted);
    ASSERT_TRUE(accepted);
    const ktItemLock<ktLocus> locus = Locus(traced, 0, 2);
    ASSERT_TRUE(locus);
    document.Recompute(false);
    const auto shown = [&] { return measure->GetEquationResult().GetValue().GetExpression().ToText(15); };
    ktVariableContainer& variables = document.GetVariables();
    for (const double value : {3.0, 1.5, 0.25}) {
        SCOPED_TRACE(value);
        const std::wstring before = shown();
        variables.Refresh();
        ktVariable& a = variables.FindVariable(L"a");
        ASSERT_EQ(a.GetName(), L"a");
        a.SetValue(SymScalar(HBReal(value)));
        const int solves = document.GetSolveCount();
        ASSERT_TRUE(variables.ApplyVariable(L"a"));
        // No solve of the document: the engine has re-evaluated the figure itself.
        EXPECT_EQ(document.GetSolveCount(), solves);
        ASSERT_TRUE(locus->IsParametricValid());
        const std::unique_ptr<Graph> graph = locus->CreateGraph();
        ASSERT_TRUE(graph);
        EXPECT_NEAR(graph->Y(HBReal(1.5)).GetValue(), value, 1e-9);
        // The equation follows at once, as the next full refresh would give it.
        const std::wstring now = shown();
        EXPECT_NE(now, before);
        document.Recompute(false);
        EXPECT_EQ(shown(), now);
    }
}

// Envelopes keep a drawing their listeners make: entering or leaving the hide-and-show
// mode makes the hidden ones drawn again, an edit of a function item all of them.
TEST_F(CurveItems, EnvelopeInvalidationTellsHiddenOrAllEnvelopes) {
    const ktItemWeakRef first = document.AddTrace({Point(0, 0)}, Parameter(), HBReal(0.0), HBReal(1.0), HBReal(5.0));
    const ktItemWeakRef second = document.AddTrace({Point(1, 1)}, Parameter(), HBReal(0.0), HBReal(1.0), HBReal(5.0));
    const ktItemLock<ktEnvelope> shown(first);
    const ktItemLock<ktEnvelope> hidden(second);
    ASSERT_TRUE(shown && hidden);
    ASSERT_TRUE(document.SetItemHidden(second, true));
    auto shownListener = std::make_shared<CountingEnvelopeListener>();
    auto hiddenListener = std::make_shared<CountingEnvelopeListener>();
    shown->AddListener(shownListener);
    hidden->AddListener(hiddenListener);
    const struct {
        void (ktDoc::*invalidate)();
        int shownCount;
        int hiddenCount;
    } cases[] = {{&ktDoc::InvalidateEnvelopes, 0, 1}, {&ktDoc::InvalidateAllEnvelopes, 1, 1}};
    for (const auto& c : cases) {
        shownListener->count = 0;
        hiddenListener->count = 0;
        (document.*c.invalidate)();
        EXPECT_EQ(shownListener->count, c.shownCount);
        EXPECT_EQ(hiddenListener->count, c.hiddenCount);
    }
}

// The draw view's preview of an incidence: only a point with a line or a curve gets one,
// its edge is no part of the engine, and along a locus or a function graph it is shown
// along the line it was given (the free preview point has no place on them of its own)
// while along a circle it follows the circle's tangent.
TEST_F(CurveItems, ATemporaryIncidencePreviewsAPointOnALineOrCurve) {
    const ktItemWeakRef point = Point(2, 0);
    const ktItemWeakRef other = Point(5, 5);
    const ktItemWeakRef segment = document.AddLineSegment(Point(0, 0), Point(4, 0));
    const ktItemWeakRef circle = Circle();
    const ktItemLock<ktLocus> locus = Locus(PointOf(L"t", L"t^2+1"), 0, 2);
    ASSERT_TRUE(locus);
    ktDoc::FunctionDefinition definition;
    definition.variable = SymScalar(std::wstring(L"x"), HBReal(0.0));
    definition.first = definition.variable * definition.variable;
    const ktItemWeakRef graph = document.AddFunction(definition);
    const int objects = document.GetEngine()->Objects().count();
    const s_line given(s_vector(HBReal(0.0), HBReal(1.0)), s_point(HBReal(7.0), HBReal(7.0)));
    const struct {
        const char* name;
        ktItemWeakRef first;
        ktItemWeakRef second;
        bool made;
        bool alongGivenLine;
    } cases[] = {
        {"point and segment", point, segment, true, false},
        {"point and circle", point, circle, true, false},
        {"point and locus", other, locus.GetReference(), true, true},
        {"point and function graph", other, graph, true, true},
        {"two points", point, other, false, false},
        {"gone item", ktItemWeakRef(), segment, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<ktTempIncidence> preview = document.MakeTempIncidence(c.first, c.second, given);
        EXPECT_EQ(preview != nullptr, c.made);
        if (!preview) continue;
        EXPECT_EQ(preview->GetKindName(), L"incidence");
        EXPECT_TRUE(preview->GetPointObject());
        s_line shown;
        const bool hasLine = preview->GetTangentLine(shown);
        if (c.alongGivenLine) {
            ASSERT_TRUE(hasLine);
            EXPECT_EQ(shown.n.x.GetValue(), given.n.x.GetValue());
            EXPECT_EQ(shown.n.y.GetValue(), given.n.y.GetValue());
            EXPECT_EQ(shown.c.GetValue(), given.c.GetValue());
        } else if (hasLine) {
            EXPECT_FALSE(shown.n.x.GetValue() == given.n.x.GetValue() && shown.n.y.GetValue() == given.n.y.GetValue() &&
                         shown.c.GetValue() == given.c.GetValue());
        }
    }
    // The previews never entered the engine.
    EXPECT_EQ(document.GetEngine()->Objects().count(), objects);
}

// The engine takes its variables' values again, and the document follows as after any
// variable change; a document without an engine gets none made for it.
TEST_F(CurveItems, RecomputingTheEngineValuesRefreshesWhatFollowsTheVariables) {
    ktDoc empty;
    empty.RecomputeEngineValues();
    EXPECT_FALSE(empty.HasEngine());

    const ktItemWeakRef segment = document.AddLineSegment(Point(1, 2), Point(4, 2));
    const ktItemLock<ktEquationMeasure> measure(
        document.AddEquationMeasure(segment, ktEquation::kImplicitForm, 0, nullptr, nullptr, 1, false));
    ASSERT_TRUE(measure);
    document.Recompute(false);
    Complete(*measure);
    ktResult before;
    measure->GetCurrentResult(before);
    ASSERT_EQ(before.state, ktResult::kStateComplete);
    const int solves = document.GetSolveCount();
    document.RecomputeEngineValues();
    // No solve of the document, but the symbolic results are evaluated again.
    EXPECT_EQ(document.GetSolveCount(), solves);
    Complete(*measure);
    ktResult after;
    measure->GetCurrentResult(after);
    EXPECT_EQ(after.state, ktResult::kStateComplete);
    EXPECT_NE(after.index, before.index);
}

}  // namespace test_curve_items
}  // namespace qb
