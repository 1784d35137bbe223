// The arc-length items, the equations that fix curves and the midpoint constraint in a
// real document with the real engine: who their parents are, what they measure and show,
// and what their adds refuse.

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/arc.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/attachment_behavior.h"
#include "doc/items/circle.h"
#include "doc/items/values/equation_constraint.h"
#include "doc/items/curves/locus.h"
#include "doc/items/values/midpoint_constraint.h"
#include "doc/items/curves/parametric_curve.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_scalar.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/numeric/math_constants.h"
#include "engine/notation/layout/mui_string.h"

#include <wx/app.h>

#include <cmath>

#include <gtest/gtest.h>

namespace qb {
namespace test_arc_equation_items {

class ArcEquationItems : public ::testing::Test {
  protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktItemWeakRef Point(double x, double y) {
        return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
    }
    static SymScalar Parsed(const wchar_t* text) {
        SymScalar value;
        EXPECT_TRUE(ktDoc::ParseExpression(wxString(text), value, 0)) << wxString(text);
        return value;
    }
    static SymScalar Variable(const wchar_t* name, double value) { return SymScalar(std::wstring(name), HBReal(value)); }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    // An item of the engine curve, entered into the document as the function items are.
    ktItemWeakRef CurveItem(const HBGObject& curve, double start, double end) {
        auto item = std::make_shared<ktParametricCurve>(curve, HBReal(start), HBReal(end));
        document.GetItemSet()->Insert(item);
        return item;
    }
    // The quarter arc of the circle of radius 2 about the origin from angle 0.
    ktItemLock<ktArc> QuarterArc() {
        const ktItemWeakRef circle = document.AddCircle(Point(0, 0), Point(0, 2));
        ktItemWeakRef first;
        ktItemWeakRef second;
        ktItemLock<ktArc> arc(document.AddArc(circle, HBReal(0.0), HBReal(kHalfPi), first, second));
        document.Recompute(false);
        return arc;
    }

    ktDoc document;
};

TEST_F(ArcEquationItems, TheLengthOfAnArcOfACircleHangsFromTheArc) {
    const ktItemLock<ktArc> arc = QuarterArc();
    ASSERT_TRUE(arc);
    const ktItemLock<ktArcDistanceMeasure> length(
        document.AddArcDistanceMeasure(arc.GetReference(), 1, nullptr, nullptr, false));
    ASSERT_TRUE(length);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Arc Distance Measure"));
    // One parent, the arc, and a curve attachment; the dimension still runs between the
    // arc's end points, (2, 0) and (0, 2).
    ASSERT_EQ(length->GetParentCount(), 1);
    EXPECT_TRUE(SameItem(length->GetParent(0), arc.GetReference()));
    EXPECT_TRUE(std::dynamic_pointer_cast<ktCurveAttachment>(length->GetBehavior()));
    s_point end;
    length->GetEndPoint(end, 0);
    EXPECT_NEAR(end.x.GetValue(), 2.0, 1e-9);
    length->GetEndPoint(end, 1);
    EXPECT_NEAR(end.y.GetValue(), 2.0, 1e-9);
    length->GetEndPoint(end, 2);
    EXPECT_EQ(end.x.GetValue(), 0.0);

    // Real mode: the number at once; the update refreshes it and answers false.
    ktResult shown;
    length->GetCurrentResult(shown);
    EXPECT_EQ(shown.state, ktResult::kStateComplete);
    EXPECT_NEAR(length->GetNumericValue().GetValue(), kPi, 1e-9);
    EXPECT_FALSE(length->UpdateSymbolicResult(*document.GetEngine()));
    EXPECT_FALSE(length->CanConvertToConstraint());
    EXPECT_TRUE(length->IsShapeMeasure());
    EXPECT_EQ(length->GetCategory(), 9);
    EXPECT_TRUE(length->MeasuresArc(arc->GetEngineObject()));
    EXPECT_FALSE(length->MeasuresArc(HBGObject()));
}

TEST_F(ArcEquationItems, TheLengthOfAnArcOfAnotherCurveIsPlacedByItsEnds) {
    // The locus of (t, t^2 / 2) for t from -2 to 2, and its arc from t = -1 to t = 1.
    const ktItemWeakRef traced = Point(0.5, 0.125);
    bool accepted = false;
    document.GetEngine()->AddCoordinates(document.GetEngineObject(traced), Parsed(L"t"), Parsed(L"t^2/2"), accepted);
    ASSERT_TRUE(accepted);
    const ktItemWeakRef locus = document.AddLocus(traced, Parsed(L"t"), HBReal(-2.0), HBReal(2.0));
    ASSERT_TRUE(locus.lock());
    document.Recompute(false);
    ktItemWeakRef first;
    ktItemWeakRef second;
    const ktItemLock<ktArc> arc(document.AddArc(locus, HBReal(-1.0), HBReal(1.0), first, second));
    ASSERT_TRUE(arc);
    const ktItemLock<ktArcDistanceAnnotation> label(
        document.AddArcDistanceAnnotation(arc.GetReference(), MUIRef(new MUIString(L"s"))));
    ASSERT_TRUE(label);
    // The two end points, then the arc; two-point placement on either side of the chord.
    ASSERT_EQ(label->GetParentCount(), 3);
    EXPECT_TRUE(SameItem(label->GetParent(0), first));
    EXPECT_TRUE(SameItem(label->GetParent(1), second));
    EXPECT_TRUE(SameItem(label->GetParent(2), arc.GetReference()));
    const auto twoPoint = std::dynamic_pointer_cast<ktTwoPointAttachment>(label->GetBehavior());
    ASSERT_TRUE(twoPoint);
    EXPECT_FALSE(twoPoint->GetKeepClear());
    EXPECT_EQ(label->GetLabelText(), L"s");
    EXPECT_EQ(label->HasValueForms(), 0);
    EXPECT_EQ(label->GetCategory(), 8);
}

TEST_F(ArcEquationItems, AnEquationConstraintHoldsTheEquationOfItsEngineObject) {
    const ktItemWeakRef circle = document.AddCircle(Point(0, 0), Point(0, 2));
    const ktItemLock<ktEquationConstraint> implicit(
        document.AddEquationConstraint(circle, 1, ktValuePtr(SymExpression(Parsed(L"x^2+y^2=9")))));
    ASSERT_TRUE(implicit);
    EXPECT_EQ(implicit->GetConstraintKind(), ktConstraintKind::kValue);
    EXPECT_EQ(implicit->GetCategory(), 7);
    ktResult value;
    implicit->GetCurrentResult(value);
    EXPECT_EQ(value.state, ktResult::kStateComplete);
    // The same engine equation in parametric form: a vector in theta.
    const ktEquationConstraint parametric(implicit->GetEngineObject(), circle, ktEquation::kParametricForm);
    ASSERT_TRUE(parametric.GetEngineObject());
    const SymExpression pair = parametric.GetValue().GetExpression();
    EXPECT_EQ(pair.Kind(), kSymExpressionVector);
    EXPECT_NE(pair.ToText(15).find(L"\u03B8"), std::wstring::npos) << pair.ToText(15);

    // A conic's equation has no parametric form here: refused, and the object not kept.
    constraint_engine& engine = *document.GetEngine();
    const HBGObject conic = engine.AddCentralConic(document.GetEngineObject(Point(-1, 0)),
                                                   document.GetEngineObject(Point(1, 0)),
                                                   document.GetEngineObject(Point(0, 1)), 0, false);
    ASSERT_TRUE(conic);
    bool accepted = false;
    const HBGObject ellipse = engine.AddEllipseEquation(conic, Parsed(L"x^2/9+y^2/4=1"), accepted);
    ASSERT_TRUE(accepted);
    const ktEquationConstraint ellipseImplicit(ellipse, ktItemWeakRef(), ktEquation::kImplicitForm);
    EXPECT_EQ(ellipseImplicit.GetEngineObject(), ellipse);
    EXPECT_TRUE(ellipseImplicit.GetValue().HasExpression());
    const ktEquationConstraint ellipseParametric(ellipse, ktItemWeakRef(), ktEquation::kParametricForm);
    EXPECT_FALSE(ellipseParametric.GetEngineObject());
    EXPECT_FALSE(ellipseParametric.GetValue().HasExpression());

    // An object that is no equation is refused and not kept.
    ktEquationConstraint other(HBGObject(), circle, ktEquation::kImplicitForm);
    EXPECT_FALSE(other.AttachEngineObject(document.GetEngineObject(circle)));
    EXPECT_FALSE(other.GetEngineObject());
}

TEST_F(ArcEquationItems, AFunctionEquationKeepsItsValueInTheCapitalisedVariable) {
    // y = a x^2 on a function graph, then its defining equation x^2.
    const SymScalar x = Variable(L"x", 0);
    const ktItemWeakRef graph =
        CurveItem(document.GetEngine()->AddFunction(Variable(L"a", 1) * x * x, x, HBReal(-2.0), HBReal(2.0)), -2, 2);
    ktValuePtr value(SymExpression(Parsed(L"x^2")));
    const ktItemLock<ktFunctionEquationConstraint> cartesian(document.AddFunctionEquationConstraint(graph, value, 0));
    ASSERT_TRUE(cartesian);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Function Equation Constraint"));
    EXPECT_TRUE(dynamic_cast<ktCartesianFunctionEquationConstraint*>(cartesian.Get()));
    EXPECT_EQ(cartesian->GetEngineObject()->type_code(), gtype::kFunctionEquation);
    // The caller's value and the item's read X; the equation shown is Y = X^2.
    EXPECT_EQ(value.GetExpression().ToText(15), Parsed(L"X^2").ToText(15));
    EXPECT_EQ(cartesian->GetValueText(), Parsed(L"X^2").ToText(15));
    cartesian->RefreshEquation();
    EXPECT_EQ(cartesian->GetEquationResultRecord().GetValue().GetExpression().ToText(15),
              Parsed(L"Y=X^2").ToText(15));
    EXPECT_EQ(cartesian->GetFunctionKind(), ktFunction::kParametricKind);
    EXPECT_FALSE(cartesian->IsValueConstraint());
    EXPECT_FALSE(cartesian->CanConvertToConstraint());

    // A parametric curve takes the vector of its two equations, in T.
    const SymScalar t = Variable(L"t", 0);
    const ktItemWeakRef curve = CurveItem(
        document.GetEngine()->AddDraggableParametricCurve(Variable(L"b", 1) * t, t * t, t, HBReal(-1.0), HBReal(2.0)),
        -1, 2);
    ktValuePtr pair(SymExpression(SymVector(Parsed(L"2*t"), Parsed(L"t^2"), false)));
    const ktItemLock<ktParametricFunctionEquationConstraint> parametric(
        document.AddFunctionEquationConstraint(curve, pair, 2));
    ASSERT_TRUE(parametric);
    EXPECT_EQ(parametric->GetForm(), ktEquation::kParametricForm);
    EXPECT_EQ(parametric->GetValue().GetExpression().Kind(), kSymExpressionVector);
    EXPECT_NE(parametric->GetValueText().find(L"T"), std::wstring::npos) << parametric->GetValueText();
    EXPECT_EQ(parametric->GetValueText().find(L"t"), std::wstring::npos) << parametric->GetValueText();

    // Another type, or a value of the wrong kind: nothing made, and no entry.
    const std::size_t entries = Entries();
    ktValuePtr scalar(SymExpression(Parsed(L"x^2")));
    EXPECT_TRUE(document.AddFunctionEquationConstraint(graph, scalar, 3).expired());
    EXPECT_TRUE(document.AddFunctionEquationConstraint(curve, scalar, 2).expired());
    EXPECT_EQ(Entries(), entries);
}

TEST_F(ArcEquationItems, MovingAFunctionEquationHoldsItsFunctionsPosition) {
    const SymScalar x = Variable(L"x", 0);
    const ktItemWeakRef graph =
        CurveItem(document.GetEngine()->AddFunction(Variable(L"a", 1) * x * x, x, HBReal(-2.0), HBReal(2.0)), -2, 2);
    ktValuePtr value(SymExpression(Parsed(L"x^2")));
    const ktItemLock<ktFunctionEquationConstraint> equation(document.AddFunctionEquationConstraint(graph, value, 0));
    ASSERT_TRUE(equation);
    const ktItemLock<ktFunction> function(graph);
    equation->MoveAttachedTo(s_point(HBReal(1.0), HBReal(3.0)), false);
    EXPECT_TRUE(function->IsPositionHeld());
    equation->MoveAttachedTo(s_point(HBReal(1.0), HBReal(3.0)), true);
    EXPECT_FALSE(function->IsPositionHeld());
    // Without a function as its parent the item answers kind 4 and does not move it.
    const ktCartesianFunctionEquationConstraint orphan(equation->GetEngineObject(), ktItemWeakRef(), value,
                                                      ktEquation::kImplicitForm);
    EXPECT_EQ(orphan.GetFunctionKind(), ktFunctionEquationConstraint::kNoFunctionKind);
}

TEST_F(ArcEquationItems, AMidpointConstraintNamesItsThreePointsInEitherOrder) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(4, 2);
    const ktItemWeakRef m = Point(1, 1);
    const ktItemLock<ktMidpointConstraint> midpoint(document.AddMidpointConstraint(a, b, m));
    ASSERT_TRUE(midpoint);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Add Midpoint Constraint"));
    const HBGObject pa = document.GetEngineObject(a);
    const HBGObject pb = document.GetEngineObject(b);
    const HBGObject pm = document.GetEngineObject(m);
    struct Case {
        HBGObject first, second, middle;
        bool matches;
    };
    const Case cases[] = {
        {pa, pb, HBGObject(), true}, {pb, pa, HBGObject(), true}, {pa, pb, pm, true},
        {pa, pm, HBGObject(), false}, {pa, pb, pa, false},        {HBGObject(), pb, HBGObject(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(midpoint->Matches(c.first, c.second, c.middle), c.matches);
    EXPECT_EQ(midpoint->GetConstraintKind(), ktConstraintKind::kRelation);
    EXPECT_EQ(midpoint->GetKindName(), L"midpoint");
    // The solve put m in the middle.
    const s_point position = ktItemLock<ktItem>(m)->GetPositionOrOrigin();
    EXPECT_NEAR(position.x.GetValue(), 2.0, 1e-9);
    EXPECT_NEAR(position.y.GetValue(), 1.0, 1e-9);
    // Once an end point is gone from the engine, its parent entry is empty.
    ktMidpointConstraint detached{HBGObject()};
    ktItemWeakList parents;
    detached.GetParents(parents, *document.CreateItemLookup());
    ASSERT_EQ(parents.size(), 3u);
    EXPECT_TRUE(parents.front().expired());
}

}  // namespace test_arc_equation_items
}  // namespace qb
