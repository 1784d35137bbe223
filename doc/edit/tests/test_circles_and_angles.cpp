// Circles, angles and areas in a real document: the circle's position and axes, where a
// new radius label lands, angle labels kept clear of their arc, quadrant changes by an
// arc drag, and angle, radius and area measures through the real engine in both modes.

#include "doc/edit/equivalence_search.h"
#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/circle.h"
#include "doc/items/polygon.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/numeric/math_constants.h"

#include <wx/app.h>

#include <cmath>
#include <list>

#include <gtest/gtest.h>

namespace qb {
namespace test_circles_and_angles {

class CirclesAndAngles : public ::testing::Test {
protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktItemWeakRef Point(double x, double y) {
        return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
    }
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    void Redraw() { document.Recompute(false); }
    // Waits for the measure's evaluation and delivers it; its result then.
    ktResult CompleteResult(ktItemSymbolicResult& measure) {
        results_test_support::WaitForEnd(measure.GetEvaluation());
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
        ktResult result;
        measure.GetCurrentResult(result);
        return result;
    }
    static std::wstring ResultText(const ktResult& result) {
        return result.value.GetExpression(ktValueObject::kRadianForm).ToText(15);
    }
    static double ResultNumber(const ktResult& result) {
        return result.value.GetExpression(ktValueObject::kRadianForm).AsScalar().Value().GetValue();
    }
    // Two lines that cross at a right angle whatever the solver does: the horizontal
    // axis and the line X = 1, held by its equation.
    std::pair<ktItemWeakRef, ktItemWeakRef> Axes() {
        const ktItemWeakRef horizontal = document.AddHorizontalAxis();
        const ktItemWeakRef vertical = document.AddLineInfinite(s_line(HBReal(1.0), HBReal(0.0), HBReal(-1.0)), {});
        SymScalar equation;
        EXPECT_TRUE(ktDoc::ParseExpression(wxS("X=1"), equation, 0));
        bool accepted = false;
        document.GetEngine()->AddLineEquation(document.GetEngineObject(vertical), equation, accepted, true);
        EXPECT_TRUE(accepted);
        return {horizontal, vertical};
    }

    ktDoc document;
};

// --- Circles -------------------------------------------------------------------------------

TEST_F(CirclesAndAngles, ACircleKnowsItsPositionAxesAndDefiningPoints) {
    const ktItemWeakRef centre = Point(1, 2);
    const ktItemWeakRef through = Point(4, 6);
    const ktItemWeakRef made = document.AddCircle(centre, through);
    EXPECT_EQ(LastEntry(), wxS("Add Circle"));
    const ktItemLock<ktCircle> circle(made);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->GetDisplayKind(), 29);
    EXPECT_EQ(circle->GetCategory(), 10);
    EXPECT_EQ(circle->GetDrawCategory(), 6);
    EXPECT_EQ(circle->GetKindName(), L"circle");

    s_point position;
    ASSERT_TRUE(circle->GetPosition(position));
    EXPECT_DOUBLE_EQ(position.x.GetValue(), -2.0);
    EXPECT_DOUBLE_EQ(position.y.GetValue(), -2.0);
    s_point c;
    s_point u;
    s_point v;
    ASSERT_TRUE(circle->GetAxisPoints(c, u, v));
    EXPECT_DOUBLE_EQ(c.x.GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(c.y.GetValue(), 2.0);
    EXPECT_DOUBLE_EQ(u.x.GetValue(), 5.0);
    EXPECT_DOUBLE_EQ(u.y.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(v.x.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(v.y.GetValue(), 5.0);
    s_point anchor;
    ASSERT_TRUE(circle->GetAnchorPoint(anchor));
    EXPECT_DOUBLE_EQ(anchor.x.GetValue(), -2.0);
    circle->SetAnchorPoint(s_point(HBReal(7.0), HBReal(8.0)));
    ASSERT_TRUE(circle->GetAnchorPoint(anchor));
    EXPECT_DOUBLE_EQ(anchor.x.GetValue(), 7.0);

    const HBGObject a = document.GetEngineObject(centre);
    const HBGObject b = document.GetEngineObject(through);
    EXPECT_TRUE(circle->IsDefinedBy(a, b));
    EXPECT_FALSE(circle->IsDefinedBy(b, a));
    EXPECT_FALSE(circle->IsDefinedBy(a, HBGObject()));

    // The same centre and point find the circle; the other order makes another circle.
    const std::size_t entries = Entries();
    EXPECT_TRUE(SameItem(document.AddCircle(centre, through), made));
    EXPECT_EQ(Entries(), entries);
    const ktItemWeakRef other = document.AddCircle(through, centre);
    ASSERT_TRUE(other.lock());
    EXPECT_FALSE(SameItem(other, made));
    // A circle needs two points.
    EXPECT_TRUE(document.AddCircle(centre, made).expired());
}

TEST_F(CirclesAndAngles, ACircleOfAnotherKindHasNoPositionNorDefiningPoints) {
    const HBGObject line = document.GetEngine()->AddLine(SymScalar(0), SymScalar(1), SymScalar(0), false);
    const ktCircle notACircle(line);
    s_point position(HBReal(9.0), HBReal(9.0));
    EXPECT_FALSE(notACircle.GetPosition(position));
    EXPECT_DOUBLE_EQ(position.x.GetValue(), 9.0);
    s_point c;
    s_point u;
    s_point v;
    EXPECT_FALSE(notACircle.GetAxisPoints(c, u, v));
    EXPECT_EQ(notACircle.GetCenterObject(), nullptr);
    EXPECT_DOUBLE_EQ(notACircle.GetCenterPosition().x.GetValue(), 0.0);
}

TEST_F(CirclesAndAngles, ANewRadiusLabelEndsInTheMiddleOfTheClickedRadius) {
    const ktItemWeakRef circle = document.AddCircle(Point(1, 2), Point(4, 6));
    const ktItemWeakRef made = document.AddCircleRadiusMeasure(circle, 1, nullptr, nullptr, false);
    EXPECT_EQ(LastEntry(), wxS("Add Circle Radius Measure"));
    const ktItemLock<ktCircleRadiusMeasure> radius(made);
    ASSERT_TRUE(radius);
    // As the draw view's generator places it: on the clicked circle point, then finished.
    radius->MoveAttachedTo(s_point(HBReal(4.0), HBReal(6.0)), false);
    radius->FinishAttachedPlacement();
    const s_point label = radius->GetAttachedPosition(false);
    EXPECT_DOUBLE_EQ(label.x.GetValue(), 2.5);
    EXPECT_DOUBLE_EQ(label.y.GetValue(), 4.0);

    // Real mode: |C - P| as a complete result, never a background run.
    Redraw();
    ktResult result;
    radius->GetCurrentResult(result);
    EXPECT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_DOUBLE_EQ(ResultNumber(result), 5.0);
    EXPECT_EQ(radius->GetEvaluation().GetResult().index, -1);
    EXPECT_TRUE(radius->MeasuresCircle(document.GetEngineObject(circle)));
    EXPECT_FALSE(radius->MeasuresCircle(HBGObject()));
    EXPECT_EQ(radius->HasValueForms(), 1);
    SymExpression value;
    radius->GetValueExpression(value, 0);
    EXPECT_DOUBLE_EQ(value.AsScalar().Value().GetValue(), 5.0);

    // One radius item per circle, whatever the mode asked for.
    EXPECT_TRUE(SameItem(document.AddCircleRadiusMeasure(circle, 0, nullptr, nullptr, false), made));
}

// --- Angle labels and arcs ------------------------------------------------------------------

TEST_F(CirclesAndAngles, AnAngleLabelInConstantClearanceStaysClearOfItsArc) {
    const auto [horizontal, vertical] = Axes();
    const ktItemWeakRef made =
        document.AddAngleMeasure(dvAngleQuadrant(true, true), horizontal, vertical, 1, nullptr, nullptr, false);
    const ktItemLock<ktAngleMeasure> angle(made);
    ASSERT_TRUE(angle);
    const auto attachment = angle->GetAngleAttachment();
    ASSERT_NE(attachment, nullptr);
    ktAngleGeometry geometry;
    ASSERT_TRUE(attachment->GetAngleGeometry(*angle, geometry));
    EXPECT_NEAR(geometry.vertex.x.GetValue(), 1.0, 1e-12);
    EXPECT_NEAR(geometry.vertex.y.GetValue(), 0.0, 1e-12);

    // An arc of radius 2 and a label 1 wide and 0.5 high, put on the bisector with no
    // distance beyond the clearance.
    angle->SetArcRadius(HBReal(2.0));
    angle->SetLabelExtent(s_vector(HBReal(1.0), HBReal(0.5)));
    const s_vector bisector(HBReal::Cos(geometry.bisectorAngle), HBReal::Sin(geometry.bisectorAngle));
    const double clearance = attachment->LabelClearance(*angle, geometry, false).GetValue();
    angle->MoveAttachedTo(s_point(geometry.vertex + HBReal(clearance) * bisector), false);
    EXPECT_NEAR(attachment->GetDistance().GetValue(), 0.0, 1e-12);
    // On the bisector the box touches the arc with its corner nearest the vertex.
    const s_point centre = angle->GetAttachedPosition(false);
    const s_vector half(HBReal(0.5), HBReal(0.25));
    double nearest = 1e9;
    for (const double sx : {-1.0, 1.0})
        for (const double sy : {-1.0, 1.0})
            nearest = std::min(nearest, (centre + s_vector(HBReal(sx) * half.x, HBReal(sy) * half.y) - geometry.vertex)
                                            .Length()
                                            .GetValue());
    EXPECT_GT(clearance, 2.0);
    EXPECT_NEAR(nearest, 2.0, 1e-9);

    // A growing label moves out so the gap to its box stays.
    angle->SetLabelExtent(s_vector(HBReal(4.0), HBReal(2.0)));
    const double grown = (angle->GetAttachedPosition(false) - geometry.vertex).Length().GetValue();
    EXPECT_GT(grown, 3.0);

    // Straight along an arm the box's edge touches the arc: clearance r + half width.
    angle->SetLabelExtent(s_vector(HBReal(1.0), HBReal(0.5)));
    angle->MoveAttachedTo(s_point(geometry.vertex + HBReal(5.0) * geometry.firstRay), false);
    const double alongArm = attachment->LabelClearance(*angle, geometry, false).GetValue();
    const double halfAlong = std::fabs(geometry.firstRay.x.GetValue()) > 0.5 ? 0.5 : 0.25;
    EXPECT_NEAR(alongArm, 2.0 + halfAlong, 1e-9);

    // At constant distance a label dropped on the vertex stores 0 and stands 0.0001 off.
    angle->SetAttachMode(ktAttachedItem::kConstantDistance, false);
    angle->MoveAttachedTo(geometry.vertex, false);
    EXPECT_DOUBLE_EQ(attachment->GetDistance().GetValue(), 0.0);
    EXPECT_NEAR((angle->GetAttachedPosition(false) - geometry.vertex).Length().GetValue(), 0.0001, 1e-12);
}

TEST_F(CirclesAndAngles, DraggingTheArcAQuarterTurnChangesTheQuadrant) {
    const auto [horizontal, vertical] = Axes();
    const ktItemWeakRef made =
        document.AddAngleMeasure(dvAngleQuadrant(true, true), horizontal, vertical, 1, nullptr, nullptr, false);
    const ktItemLock<ktAngleMeasure> angle(made);
    ASSERT_TRUE(angle);
    const dvAngleQuadrant start = angle->GetAngleQuadrant();
    ktAngleArc arc;
    ASSERT_TRUE(angle->ComputeArc(arc, ktAngle::kArcAsStored));
    const s_vector middle = (arc.startRay + arc.endRay).Unit();
    // Mouse positions 3 away from the vertex, turned from the middle of the arc.
    const auto turned = [&](double angleTurn) {
        const double c = std::cos(angleTurn);
        const double s = std::sin(angleTurn);
        return s_vector(arc.centre + s_vector(HBReal(3.0 * (c * middle.x.GetValue() - s * middle.y.GetValue())),
                                              HBReal(3.0 * (s * middle.x.GetValue() + c * middle.y.GetValue()))));
    };

    // A small turn keeps the quadrant.
    angle->SetArcSelected(true);
    angle->DragBy(turned(0.0), turned(0.5), 1);
    EXPECT_TRUE(angle->IsArcRadiusSet());
    EXPECT_NEAR(angle->GetArcRadius().GetValue(), 3.0, 1e-9);
    angle->OnDragEvent(ktAttachedItem::kDragEndedEvent);
    dvAngleQuadrant pending;
    EXPECT_FALSE(angle->GetPendingQuadrant(pending));

    // A quarter turn in steps, with other items along: nothing moves.
    angle->SetArcSelected(true);
    angle->DragBy(turned(0.0), turned(kHalfPi), 2);
    EXPECT_DOUBLE_EQ(angle->GetDragSweep().GetValue(), 0.0);
    for (int step = 0; step < 4; ++step) angle->DragBy(turned(step * kHalfPi / 4), turned((step + 1) * kHalfPi / 4), 1);
    // The sweep counts whole turns as the mouse crosses the direction 0; it is read
    // reduced into [-pi, pi].
    EXPECT_NEAR(HBReal::NormalizeAngleSigned(angle->GetDragSweep()).GetValue(), kHalfPi, 1e-9);
    // While dragged the arc follows the mouse.
    ktAngleArc following;
    ASSERT_TRUE(angle->ComputeArc(following, ktAngle::kArcFollowingDrag));
    EXPECT_NEAR(HBReal::NormalizeAngleSigned(following.startRay.Angle() - arc.startRay.Angle()).GetValue(), kHalfPi,
                1e-9);
    angle->OnDragEvent(ktAttachedItem::kDragEndedEvent);
    ASSERT_TRUE(angle->GetPendingQuadrant(pending));
    EXPECT_NE(pending, start);
    EXPECT_FALSE(angle->IsArcSelected());

    // Applied, the new quadrant's arc starts where the dragged arc started.
    angle->ApplyPendingQuadrant(true);
    EXPECT_FALSE(angle->GetPendingQuadrant(pending));
    ktAngleArc after;
    ASSERT_TRUE(angle->ComputeArc(after, ktAngle::kArcAsStored));
    EXPECT_NEAR(HBReal::NormalizeAngleSigned(after.startRay.Angle() - following.startRay.Angle()).GetValue(), 0.0,
                1e-9);
    EXPECT_NE(angle->GetAngleQuadrant(), start);
    EXPECT_TRUE(angle->IsPending());

    // A sweep that is no finite number keeps the quadrant.
    for (const HBReal odd : {HBReal(HBReal::Kind::PlusInfinity), HBReal(HBReal::Kind::Indeterminate)}) {
        dvAngleQuadrant chosen;
        HBReal sweep = odd;
        angle->ChooseQuadrant(chosen, sweep);
        EXPECT_EQ(chosen, angle->GetAngleQuadrant());
    }

    // A refused quadrant is dropped.
    const dvAngleQuadrant now = angle->GetAngleQuadrant();
    angle->SetPendingQuadrant(start);
    angle->ApplyPendingQuadrant(false);
    EXPECT_EQ(angle->GetAngleQuadrant(), now);
    EXPECT_FALSE(angle->GetPendingQuadrant(pending));
}

TEST_F(CirclesAndAngles, AnArcDragOntoTheQuadrantOfAnotherAngleIsRefused) {
    const auto [horizontal, vertical] = Axes();
    const ktItemWeakRef first =
        document.AddAngleMeasure(dvAngleQuadrant(true, true), horizontal, vertical, 1, nullptr, nullptr, false);
    // The second measure names the lines the other way round.
    const ktItemWeakRef second =
        document.AddAngleMeasure(dvAngleQuadrant(false, true), vertical, horizontal, 1, nullptr, nullptr, false);
    const ktItemLock<ktAngleMeasure> moved(second);
    ASSERT_TRUE(moved);
    // In the second one's order the first one's quadrant has its flags swapped.
    EXPECT_TRUE(document.HasEquivalentAngle(second, dvAngleQuadrant(true, true)));
    EXPECT_FALSE(document.HasEquivalentAngle(second, dvAngleQuadrant(false, false)));
    const dvAngleQuadrant kept = moved->GetAngleQuadrant();
    moved->SetPendingQuadrant(dvAngleQuadrant(true, true));
    dvAngleQuadrant pending;
    ASSERT_TRUE(moved->GetPendingQuadrant(pending));
    moved->ApplyPendingQuadrant(!document.HasEquivalentAngle(second, pending));
    EXPECT_EQ(moved->GetAngleQuadrant(), kept);
    EXPECT_EQ(ktItemLock<ktAngleMeasure>(first)->GetAngleQuadrant(), dvAngleQuadrant(true, true));
    // A free quadrant is taken.
    moved->SetPendingQuadrant(dvAngleQuadrant(false, false));
    moved->ApplyPendingQuadrant(!document.HasEquivalentAngle(second, dvAngleQuadrant(false, false)));
    EXPECT_EQ(moved->GetAngleQuadrant(), dvAngleQuadrant(false, false));
}

TEST_F(CirclesAndAngles, TurningTheQuadrantWithCompensationKeepsTheLabelsDirection) {
    const auto [horizontal, vertical] = Axes();
    const ktItemLock<ktAngleMeasure> angle(
        document.AddAngleMeasure(dvAngleQuadrant(true, true), horizontal, vertical, 1, nullptr, nullptr, false));
    ASSERT_TRUE(angle);
    angle->SetAttachMode(ktAttachedItem::kConstantDistance, false);
    angle->MoveAttachedTo(s_point(HBReal(2.0), HBReal(1.0)), false);
    const s_point before = angle->GetAttachedPosition(false);
    angle->SetQuadrant(dvAngleQuadrant(false, true));
    const s_point kept = angle->GetAttachedPosition(false);
    EXPECT_NEAR(kept.x.GetValue(), before.x.GetValue(), 1e-9);
    EXPECT_NEAR(kept.y.GetValue(), before.y.GetValue(), 1e-9);
    // Without compensation the label turns with the bisector: a quarter turn here.
    angle->SetPendingQuadrant(dvAngleQuadrant(true, true));
    angle->ApplyPendingQuadrant(true);
    const s_point vertex(HBReal(1.0), HBReal(0.0));
    const s_vector turned = angle->GetAttachedPosition(false) - vertex;
    const s_vector was = before - vertex;
    EXPECT_NEAR(turned.Length().GetValue(), was.Length().GetValue(), 1e-9);
    EXPECT_NEAR(Dot(turned, was).GetValue(), 0.0, 1e-9);
}

// --- Measures through the engine ----------------------------------------------------------

TEST_F(CirclesAndAngles, ARightAngleMeasuresHalfPiExactlyAndNumerically) {
    const auto [horizontal, vertical] = Axes();
    const ktItemWeakRef made =
        document.AddAngleMeasure(dvAngleQuadrant(true, true), horizontal, vertical, 0, nullptr, nullptr, false);
    EXPECT_EQ(LastEntry(), wxS("Add Angle Measure"));
    const ktItemLock<ktAngleMeasure> angle(made);
    ASSERT_TRUE(angle);
    EXPECT_EQ(angle->GetKindName(), L"angle");
    EXPECT_EQ(angle->GetCategory(), 9);
    EXPECT_EQ(angle->GetDisplayKind(), 4);
    Redraw();
    const ktResult exact = CompleteResult(*angle);
    ASSERT_EQ(exact.state, ktResult::kStateComplete);
    // Exactly a half of pi, not a decimal near it.
    EXPECT_EQ(ResultText(exact), L"(\u03C0*1/2)") << ResultText(exact);
    EXPECT_NEAR(ResultNumber(exact), kHalfPi, 1e-15);
    EXPECT_TRUE(exact.value.GetAngleFlag());
    EXPECT_NE(angle->GetLineSide(0), 0);
    EXPECT_NE(angle->GetLineSide(1), 0);
    EXPECT_FALSE(angle->SidesChanged());
    EXPECT_FALSE(angle->NeedsSymbolicUpdate());

    // The same angle with the lines named the other way round and the flags swapped is
    // the same measure; another quadrant is another angle.
    EXPECT_TRUE(SameItem(document.AddAngleMeasure(dvAngleQuadrant(true, true), vertical, horizontal, 1, nullptr,
                                                  nullptr, false),
                         made));
    const ktItemWeakRef other =
        document.AddAngleMeasure(dvAngleQuadrant(false, true), horizontal, vertical, 1, nullptr, nullptr, false);
    ASSERT_TRUE(other.lock());
    EXPECT_FALSE(SameItem(other, made));
    ktResult numeric;
    ktItemLock<ktAngleMeasure>(other)->GetValueResult(numeric);
    EXPECT_EQ(numeric.state, ktResult::kStateComplete);
    EXPECT_NEAR(ResultNumber(numeric), kHalfPi, 1e-12);
    EXPECT_TRUE(numeric.value.GetAngleFlag());
    ktItemWeakRef found = document.FindEquivalentAngle(dvAngleQuadrant(false, true), document.GetEngineObject(horizontal),
                                                       document.GetEngineObject(vertical));
    EXPECT_TRUE(SameItem(found, other));
    ktDoc::FindEquivalentAngleVisitor survey(&document, document.GetEngineObject(horizontal),
                                             document.GetEngineObject(vertical));
    document.VisitItems(survey, false);
    EXPECT_EQ(survey.GetUsedQuadrants(), (1 << 3) | (1 << 2));

    // Two segments meeting at a point are two lines; a segment and a point are not.
    const ktItemWeakRef o = Point(0, 0);
    const ktItemWeakRef a = Point(3, 0);
    const ktItemWeakRef b = Point(3, 4);
    const ktItemWeakRef oa = document.AddLineSegment(o, a);
    const ktItemWeakRef ob = document.AddLineSegment(o, b);
    const ktItemLock<ktAngleMeasure> slanted(
        document.AddAngleMeasure(dvAngleQuadrant(true, true), oa, ob, 1, nullptr, nullptr, false));
    ASSERT_TRUE(slanted);
    HBReal opening;
    ASSERT_TRUE(slanted->GetAngleValue(opening));
    const double expected = std::atan2(4.0, 3.0);
    EXPECT_TRUE(std::fabs(opening.GetValue() - expected) < 1e-9 ||
                std::fabs(opening.GetValue() - (kPi - expected)) < 1e-9 ||
                std::fabs(opening.GetValue() - (kPi + expected)) < 1e-9 ||
                std::fabs(opening.GetValue() - (2 * kPi - expected)) < 1e-9)
        << opening.GetValue();
    EXPECT_TRUE(document.AddAngleMeasure(dvAngleQuadrant(true, true), oa, o, 1, nullptr, nullptr, false).expired());
}

TEST_F(CirclesAndAngles, FlippingALineMakesTheSymbolicAngleStale) {
    const auto [horizontal, vertical] = Axes();
    const ktItemLock<ktAngleMeasure> angle(
        document.AddAngleMeasure(dvAngleQuadrant(true, true), horizontal, vertical, 0, nullptr, nullptr, false));
    ASSERT_TRUE(angle);
    // Before the first update nothing is stored to differ from.
    const ktAngleMeasure fresh(document.MakeResultRecord(ktResultOptions()), dvAngleQuadrant(true, true), horizontal,
                               vertical, 0);
    EXPECT_EQ(fresh.GetLineSide(0), 0);
    EXPECT_FALSE(fresh.SidesChanged());
    Redraw();
    CompleteResult(*angle);
    const int first = angle->GetLineSide(0);
    // A stored side other than the one the quadrant now gives reads as a flipped line.
    angle->SetLineSides(-first, angle->GetLineSide(1));
    EXPECT_TRUE(angle->SidesChanged());
    EXPECT_TRUE(angle->NeedsSymbolicUpdate());
}

TEST_F(CirclesAndAngles, TheAreaOfATriangleIsTheEnginesSimplifiedFormAndItsNumber) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef c = Point(0, 4);
    const ktItemWeakRef triangle = document.AddPolygon(
        std::list<HBGObject>{document.GetEngineObject(a), document.GetEngineObject(b), document.GetEngineObject(c)},
        {a.lock(), b.lock(), c.lock()});
    ASSERT_TRUE(triangle.lock());

    const ktItemWeakRef symbolic = document.AddAreaMeasure(triangle, 0, nullptr, nullptr, false);
    EXPECT_EQ(LastEntry(), wxS("Add Polygon Area Measure"));
    const ktItemLock<ktAreaMeasure> area(symbolic);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->GetKindName(), L"area");
    EXPECT_EQ(area->HasValueForms(), 0);
    EXPECT_FALSE(area->CanConvertToConstraint());
    Redraw();
    const ktResult exact = CompleteResult(*area);
    ASSERT_EQ(exact.state, ktResult::kStateComplete);
    // The background evaluation's simplified form of the engine's area, which at the
    // figure's numbers is 6.
    ktValuePtr engineArea{SymExpression(document.GetEngine()->MeasureArea(document.GetEngineObject(triangle)))};
    ktResultGenerator direct(nullptr, nullptr, ktResultOptions());
    direct.Evaluate(engineArea);
    const ktResult simplified = results_test_support::WaitForEnd(direct.GetEvaluation());
    ASSERT_EQ(simplified.state, ktResult::kStateComplete);
    EXPECT_EQ(ResultText(exact), ResultText(simplified));
    EXPECT_NEAR(ResultNumber(exact), 6.0, 1e-9) << ResultText(exact);
    EXPECT_NEAR(area->GetNumericValue().GetValue(), 6.0, 1e-12);
    EXPECT_FALSE(area->UpdateSymbolicResult(*document.GetEngine()));

    // One area measure per shape; pass 1 is empty.
    EXPECT_TRUE(SameItem(document.AddAreaMeasure(triangle, 1, nullptr, nullptr, false), symbolic));
    ktResult passOne;
    area->GetResult(passOne, 1);
    EXPECT_EQ(passOne.state, ktResult{}.state);
}

TEST_F(CirclesAndAngles, SelectingATrianglesCornersKeepsItsCentreAndItsAreaLabel) {
    const ktItemWeakRef a = Point(-3, -2);
    const ktItemWeakRef b = Point(3, -2);
    const ktItemWeakRef c = Point(0, 3);
    const ktItemWeakRef triangle = document.AddPolygon(
        std::list<HBGObject>{document.GetEngineObject(a), document.GetEngineObject(b), document.GetEngineObject(c)},
        {a.lock(), b.lock(), c.lock()});
    const ktItemLock<ktAreaMeasure> area(document.AddAreaMeasure(triangle, 1, nullptr, nullptr, false));
    ASSERT_TRUE(area);
    const auto expectAtCentre = [&](const char* when) {
        const s_point centre = triangle.lock()->GetPositionOrOrigin();
        EXPECT_NEAR(centre.x.GetValue(), 0.0, 1e-12) << when;
        EXPECT_NEAR(centre.y.GetValue(), -1.0 / 3.0, 1e-12) << when;
        const s_point label = area->GetAttachedPosition(false);
        EXPECT_NEAR(label.x.GetValue(), 0.0, 1e-12) << when;
        EXPECT_NEAR(label.y.GetValue(), -1.0 / 3.0, 1e-12) << when;
    };
    expectAtCentre("nothing selected");
    // A selected corner carries the engine's removal mark, which the corner is not.
    a.lock()->SetSelected(true);
    expectAtCentre("one corner selected");
    for (const ktItemWeakRef& corner : {b, c}) corner.lock()->SetSelected(true);
    triangle.lock()->SetSelected(true);
    expectAtCentre("everything selected");
}

TEST_F(CirclesAndAngles, AreasOfCirclesComeFromTheirRadius) {
    const ktItemWeakRef circle = document.AddCircle(Point(0, 0), Point(2, 0));
    const ktItemWeakRef made = document.AddAreaMeasure(circle, 1, nullptr, nullptr, false);
    EXPECT_EQ(LastEntry(), wxS("Add Circle Area Measure"));
    const ktItemLock<ktAreaMeasure> area(made);
    ASSERT_TRUE(area);
    Redraw();
    ktResult result;
    area->GetCurrentResult(result);
    EXPECT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_DOUBLE_EQ(ResultNumber(result), 12.566370614359172);
    // A segment has no area.
    EXPECT_TRUE(document.AddAreaMeasure(document.AddLineSegment(Point(5, 5), Point(6, 6)), 1, nullptr, nullptr,
                                        false)
                    .expired());
    // The circle's perimeter is measured as well now.
    EXPECT_TRUE(document.AddPerimeterMeasure(circle, 1, nullptr, nullptr, false).lock());
    EXPECT_EQ(LastEntry(), wxS("Add Circle Perimeter Measure"));
}

TEST_F(CirclesAndAngles, ASymbolicAreaWithAKnownValueIsCompleteAtOnce) {
    const ktItemWeakRef circle = document.AddCircle(Point(0, 0), Point(2, 0));
    const ktValuePtr known(std::wstring(L"4*pi"));
    const ktItemLock<ktAreaMeasure> area(document.AddAreaMeasure(circle, 0, &known, nullptr, false));
    ASSERT_TRUE(area);
    EXPECT_FALSE(area->IsPending());
    ktResult result;
    area->GetCurrentResult(result);
    EXPECT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_EQ(ResultText(result), ResultText(ktResult(known, ktResult::kStateComplete)));
}

// --- The angle between a line and the horizontal -------------------------------------------

// An item placed by a line-angle behaviour, as the direction and slope items are.
class LineAngleItem : public ktAttachedItem {
public:
    LineAngleItem(const ktItemWeakRef& line, int mode) {
        SetParent(line, 0);
        SetBehavior(std::make_shared<ktLineAngleAttachment>(mode));
        SetAttachMode(kConstantDistance, false);
    }
    void Accept(ktItemVisitor&, const ktItemWeakRef&) override {}
    int GetDisplayKind() const override { return 4; }
    std::wstring GetKindName() const override { return L"slope"; }
    ktLineAngleAttachment& Attachment() const { return static_cast<ktLineAngleAttachment&>(*GetBehavior()); }
    s_point Vertex() const {
        ktAngleGeometry geometry;
        EXPECT_TRUE(Attachment().GetAngleGeometry(*this, geometry));
        return geometry.vertex;
    }
};

TEST_F(CirclesAndAngles, ASlopeLabelMirrorsItsOffsetOnADescendingLine) {
    // y = -x descends, y = x ascends.
    const ktItemWeakRef down = document.AddLineInfinite(s_line(HBReal(1.0), HBReal(1.0), HBReal(0.0)), {});
    const ktItemWeakRef up = document.AddLineInfinite(s_line(HBReal(1.0), HBReal(-1.0), HBReal(0.0)), {});
    LineAngleItem onDown(down, ktLineAngleAttachment::kSlopeMode);
    LineAngleItem onUp(up, ktLineAngleAttachment::kSlopeMode);
    const auto placeAt = [](LineAngleItem& item, double direction) {
        const s_point target(item.Vertex() + HBReal(2.0) * s_vector(HBReal(std::cos(direction)), HBReal(std::sin(direction))));
        item.MoveAttachedTo(target, false);
        const s_point back = item.GetAttachedPosition(false);
        EXPECT_NEAR(back.x.GetValue(), target.x.GetValue(), 1e-9);
        EXPECT_NEAR(back.y.GetValue(), target.y.GetValue(), 1e-9);
        return item.Attachment().GetAngleOffset().GetValue();
    };
    // Turning the label clockwise about the vertex turns the stored offset clockwise on
    // the rising line and counter-clockwise on the falling one.
    const auto turn = [](double from, double to) { return HBReal::NormalizeAngleSigned(HBReal(to - from)).GetValue(); };
    const double ascending = turn(placeAt(onUp, 0.1), placeAt(onUp, -0.3));
    const double descending = turn(placeAt(onDown, 0.1), placeAt(onDown, -0.3));
    EXPECT_NEAR(ascending, -0.4, 1e-12);
    EXPECT_NEAR(descending, 0.4, 1e-12);

    // The vertex slides along the line by the part of a drag along it.
    const s_point before = onUp.Vertex();
    onUp.Attachment().MoveVertexBy(onUp, s_vector(HBReal(2.0), HBReal(0.0)));
    const s_vector moved = onUp.Vertex() - before;
    EXPECT_NEAR(moved.x.GetValue(), 1.0, 1e-12);
    EXPECT_NEAR(moved.y.GetValue(), 1.0, 1e-12);
}

TEST_F(CirclesAndAngles, ADirectionLabelSitsOnTheBisectorFromTheHorizontal) {
    // y = x: the direction's arm makes 45 degrees (or 225) with the horizontal.
    const ktItemWeakRef up = document.AddLineInfinite(s_line(HBReal(1.0), HBReal(-1.0), HBReal(0.0)), {});
    LineAngleItem direction(up, ktLineAngleAttachment::kDirectionMode);
    ktAngleGeometry geometry;
    ASSERT_TRUE(direction.Attachment().GetAngleGeometry(direction, geometry));
    EXPECT_DOUBLE_EQ(geometry.firstRay.x.GetValue(), 1.0);
    const double arm = geometry.secondRay.Angle().GetValue();
    EXPECT_NEAR(geometry.bisectorAngle.GetValue(), arm / 2, 1e-12);
    EXPECT_NEAR(geometry.secondLine.n.y.GetValue(), 1.0, 1e-12);
    // A clone keeps the vertex offset; Scale multiplies it.
    direction.Attachment().MoveVertexBy(direction, geometry.secondRay);
    direction.Attachment().Scale(HBReal(2.0));
    const auto clone = std::dynamic_pointer_cast<ktLineAngleAttachment>(direction.Attachment().Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_NEAR(clone->GetVertexOffset().GetValue(), 2.0, 1e-12);
    EXPECT_EQ(clone->GetMode(), ktLineAngleAttachment::kDirectionMode);
}

}  // namespace test_circles_and_angles
}  // namespace qb
