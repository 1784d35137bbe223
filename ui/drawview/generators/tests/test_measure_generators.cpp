// The measure generators and the run around them, against real documents with the real
// engine and the real file format for undo, without a window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

#include "doc/edit/angle_quadrant_choice.h"
#include "doc/file/doc_file_io.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/values/angle_measure.h"
#include "doc/items/arc.h"
#include "doc/items/values/arc_distance.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/circle.h"
#include "doc/items/values/distance.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/line_items.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/numeric/math_constants.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/generators/constraint_generators.h"
#include "ui/drawview/generators/measure_generators.h"

namespace qb {
namespace test_measure_generators {

// A mode that counts its resets.
class CountingMode : public ktDrawView::Mode {
public:
    int GetModeId() override { return 5; }
    void Reset() override { ++resets; }
    int resets = 0;
};

class MeasureGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        view.SetDocument(&document);
        view.SetMode(mode);
    }
    void TearDown() override {
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        DeliverFinishedEvaluations();
        view.SetDocument(nullptr);
        DestroyDefaultDisplayProperties();
    }

    static void DeliverFinishedEvaluations() {
        while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    ktItemWeakRef Segment(const ktItemWeakRef& a, const ktItemWeakRef& b) { return document.AddLineSegment(a, b); }
    ktItemWeakRef Triangle(const ktItemWeakRef& a, const ktItemWeakRef& b, const ktItemWeakRef& c) {
        const std::list<HBGObject> corners{document.GetEngineObject(a), document.GetEngineObject(b),
                                           document.GetEngineObject(c)};
        return document.AddPolygon(corners, {});
    }
    void Select(const ktItemWeakList& items) {
        document.DeselectAll();
        document.SelectItems(items, true, true);
        document.MarkSelectionOutOfDate();
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    // Runs a generator alone (no view around it): what it made.
    static ktItemWeakRef Generate(ktDrawView::ItemGenerator&& generator, ktDoc& document) {
        ktItemWeakRef result;
        generator.Generate(result, &document);
        return result;
    }

    results_test_support::ResultsEnvironment environment;
    ktDoc document;
    ktDrawView view;
    std::shared_ptr<CountingMode> mode = std::make_shared<CountingMode>();
};

// --- Which selections each generator takes --------------------------------------------------------

using MeasureGeneratorSelections = MeasureGeneratorTest;

TEST_F(MeasureGeneratorSelections, EachGeneratorMeasuresWhatItsSelectionKindsAllowAndNothingElse) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(4, 0);
    const ktItemWeakRef c = Point(0, 3);
    const ktItemWeakRef ab = Segment(a, b);
    const ktItemWeakRef circle = document.AddCircle(a, c);
    const ktItemWeakRef triangle = Triangle(a, b, c);
    const ktItemWeakRef bc = document.AddVector(b, c);
    ASSERT_FALSE(bc.expired());
    ASSERT_FALSE(circle.expired());
    ASSERT_FALSE(triangle.expired());

    enum Which { kDistance, kArea, kPerimeter, kRadius };
    const auto run = [this](Which which) {
        switch (which) {
            case kDistance: return Generate(ktDrawView::DistanceMeasureGenerator(1), document);
            case kArea: return Generate(ktDrawView::AreaMeasureGenerator(1), document);
            case kPerimeter: return Generate(ktDrawView::PerimeterMeasureGenerator(1), document);
            case kRadius: return Generate(ktDrawView::CircleRadiusMeasureGenerator(1), document);
        }
        return ktItemWeakRef();
    };
    struct Case {
        const char* selection;
        ktItemWeakList items;
        bool distance, area, perimeter, radius;
    };
    const Case cases[] = {
        {"nothing", {}, false, false, false, false},
        {"two points", {a, b}, true, false, false, false},
        {"one segment", {ab}, true, false, false, false},
        {"one vector", {bc}, true, false, false, false},
        {"a point and a segment", {c, ab}, true, false, false, false},
        {"three points", {a, b, c}, false, false, false, false},
        {"one circle", {circle}, false, true, true, true},
        {"one polygon", {triangle}, false, true, true, false},
        {"one point", {a}, false, false, false, false},
    };
    for (const Case& row : cases) {
        Select(row.items);
        EXPECT_EQ(!run(kDistance).expired(), row.distance) << row.selection;
        EXPECT_EQ(!run(kArea).expired(), row.area) << row.selection;
        EXPECT_EQ(!run(kPerimeter).expired(), row.perimeter) << row.selection;
        EXPECT_EQ(!run(kRadius).expired(), row.radius) << row.selection;
    }
}

TEST_F(MeasureGeneratorSelections, ASegmentIsMeasuredBetweenItsEndsAndAPointAndASegmentInTheDocumentsSelectionOrder) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(4, 0);
    const ktItemWeakRef c = Point(1, 3);
    const ktItemWeakRef ab = Segment(a, b);

    Select({ab});
    const ktItemLock<ktDistanceMeasure> ends(Generate(ktDrawView::DistanceMeasureGenerator(0), document));
    ASSERT_TRUE(ends);
    EXPECT_TRUE(SameItem(ends->GetParent(0), a));
    EXPECT_TRUE(SameItem(ends->GetParent(1), b));
    EXPECT_EQ(ends->GetValueMode(), 0);

    // The document's selection order (its item order) is the measure's parent order.
    Select({c, ab});
    ktItemWeakRef first;
    ktItemWeakRef second;
    ASSERT_TRUE(document.GetTwoSelections(first, second));
    const ktItemLock<ktDistanceMeasure> toSegment(Generate(ktDrawView::DistanceMeasureGenerator(1), document));
    ASSERT_TRUE(toSegment);
    EXPECT_TRUE(SameItem(toSegment->GetParent(0), first));
    EXPECT_TRUE(SameItem(toSegment->GetParent(1), second));
    EXPECT_TRUE(SameItem(first, c) || SameItem(second, c));
    EXPECT_TRUE(SameItem(first, ab) || SameItem(second, ab));
    EXPECT_EQ(toSegment->GetValueMode(), 1);
    EXPECT_DOUBLE_EQ(toSegment->GetNumericValue().GetValue(), 3.0);

    // The same request again returns the measure it made.
    EXPECT_TRUE(SameItem(Generate(ktDrawView::DistanceMeasureGenerator(1), document), toSegment.GetReference()));
}

TEST_F(MeasureGeneratorSelections, OneArcAloneIsMeasuredAlongItsCurveAndAlwaysSymbolically) {
    const ktItemWeakRef centre = Point(0, 0);
    const ktItemWeakRef circle = document.AddCircle(centre, Point(2, 0));
    ktItemWeakRef first;
    ktItemWeakRef second;
    const ktItemWeakRef arc = document.AddArc(circle, HBReal(0.0), HBReal(kPi), first, second);
    ASSERT_FALSE(arc.expired());
    document.Recompute(false);

    // An arc with another item is no arc length.
    Select({arc, centre});
    ktDrawView::DistanceMeasureGenerator withPoint(1);
    EXPECT_TRUE(Generate(std::move(withPoint), document).expired());

    Select({arc});
    ktDrawView::DistanceMeasureGenerator generator(1);
    EXPECT_FALSE(generator.IsSymbolic());
    ktItemWeakRef made;
    generator.Generate(made, &document);
    const ktItemLock<ktArcDistanceMeasure> length(made);
    ASSERT_TRUE(length);
    EXPECT_EQ(LastEntry(), wxS("Add Arc Distance Measure"));
    // The real flag is the measure's value mode; the run around it evaluates it
    // symbolically all the same.
    EXPECT_EQ(length->GetValueMode(), 1);
    EXPECT_TRUE(generator.IsArc());
    EXPECT_TRUE(generator.IsSymbolic());
    EXPECT_NEAR(length->GetNumericValue().GetValue(), 2 * kPi, 1e-9);
    // Asked again, the same measure.
    EXPECT_TRUE(SameItem(Generate(ktDrawView::DistanceMeasureGenerator(0), document), made));
}

TEST_F(MeasureGeneratorSelections, TheAngleMeasureTakesTheFreeAngleThePressPointedInto) {
    // Two segments from O along +x and +y.
    const ktItemWeakRef o = Point(0, 0);
    const ktItemWeakRef ox = Segment(o, Point(4, 0));
    const ktItemWeakRef oy = Segment(o, Point(0, 4));
    Select({ox, oy});

    document.SetPointerPosition(s_point(HBReal(1.0), HBReal(1.0)));
    const ktItemLock<ktAngleMeasure> inside(Generate(ktDrawView::AngleMeasureGenerator(1), document));
    ASSERT_TRUE(inside);
    // Both arms run along the segments: the angle between them.
    EXPECT_EQ(inside->GetAngleQuadrant(), dvAngleQuadrant(true, true));
    EXPECT_NEAR(inside->GetNumericValue().GetValue(), kPi / 2, 1e-12);

    // Pressed at the same place again: that angle is measured, another one is taken.
    Select({ox, oy});
    const ktItemLock<ktAngleMeasure> next(Generate(ktDrawView::AngleMeasureGenerator(1), document));
    ASSERT_TRUE(next);
    EXPECT_FALSE(SameItem(next.GetReference(), inside.GetReference()));
    EXPECT_NE(next->GetAngleQuadrant(), dvAngleQuadrant(true, true));

    // Once all four angles are measured, the first quadrant's measure comes back.
    std::vector<ktItemWeakRef> made{inside.GetReference(), next.GetReference()};
    for (int i = 0; i < 2; ++i) {
        Select({ox, oy});
        made.push_back(Generate(ktDrawView::AngleMeasureGenerator(1), document));
        ASSERT_FALSE(made.back().expired());
    }
    dvAngleQuadrant untouched(false, false);
    EXPECT_FALSE(ChooseFreeAngleQuadrant(document, ox, oy, untouched, s_point()));
    EXPECT_EQ(untouched, dvAngleQuadrant(false, false));
    Select({ox, oy});
    EXPECT_TRUE(SameItem(Generate(ktDrawView::AngleMeasureGenerator(1), document), inside.GetReference()));

    // One segment is not two lines.
    Select({ox});
    EXPECT_TRUE(Generate(ktDrawView::AngleMeasureGenerator(1), document).expired());
}

TEST(MeasureGeneratorQuadrants, AnArmBeyondASegmentsEndCountsHalfATurnFurtherOff) {
    results_test_support::ResultsEnvironment environment;
    ktDoc document;
    const ktItemWeakRef o = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
    const ktItemWeakRef ox = document.AddLineSegment(o, document.AddPoint(s_point(HBReal(4.0), HBReal(0.0)), HBReal(0.0)));
    const ktItemWeakRef oy = document.AddLineSegment(o, document.AddPoint(s_point(HBReal(0.0), HBReal(4.0)), HBReal(0.0)));
    const s_point press(HBReal(1.0), HBReal(1.0));
    HBReal inside(0);
    HBReal outside(0);
    ASSERT_TRUE(AngleQuadrantDistance(ox, oy, dvAngleQuadrant(true, true), press, inside));
    ASSERT_TRUE(AngleQuadrantDistance(ox, oy, dvAngleQuadrant(false, true), press, outside));
    EXPECT_NEAR(inside.GetValue(), 0.0, 1e-12);
    // Bisector at 135 degrees, the press at 45: a quarter turn, plus half a turn because
    // the first segment does not run from O along -x.
    EXPECT_NEAR(outside.GetValue(), kPi / 2 + kPi, 1e-12);
    DestroyDefaultDisplayProperties();
}

// --- The angle the user clicked ----------------------------------------------------------------

// A at the origin, B at (4, 0) and C where the case puts it; the sides AB (drawn from A)
// and CA (drawn from C, as a triangle is drawn round), or the infinite lines through A
// along them. Each side is clicked at A + t (B - A) or A + t (C - A): a t below 0 lies on
// the far side of A, which only a line reaches (a segment's click a little beyond its end
// still lands on it).
class PickedAngleFigure {
public:
    PickedAngleFigure(double cx, double cy, bool lines) : c_(HBReal(cx), HBReal(cy)), lines_(lines) {
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        const ktItemWeakRef a = Point(0, 0);
        if (lines) {
            ab = document.AddLineInfinite(LineThroughA(b_), {});
            ca = document.AddLineInfinite(LineThroughA(c_), {});
        } else {
            ab = document.AddLineSegment(a, Point(b_.x.GetValue(), b_.y.GetValue()));
            ca = document.AddLineSegment(Point(c_.x.GetValue(), c_.y.GetValue()), a);
        }
    }
    ~PickedAngleFigure() {
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
    PickedAngleFigure(const PickedAngleFigure&) = delete;
    PickedAngleFigure& operator=(const PickedAngleFigure&) = delete;

    // Clicks each side at its t, then selects the two in the given order.
    void Pick(double tAB, double tCA, bool caFirst) {
        ktItemLock<ktItem>(ab)->SetAnchorPoint(s_point(HBReal(tAB * b_.x), HBReal(tAB * b_.y)));
        ktItemLock<ktItem>(ca)->SetAnchorPoint(s_point(HBReal(tCA * c_.x), HBReal(tCA * c_.y)));
        document.DeselectAll();
        document.SelectItems(caFirst ? ktItemWeakList{ca, ab} : ktItemWeakList{ab, ca}, true, true);
        document.MarkSelectionOutOfDate();
    }
    // Turns CA's line to face from A to C, against the order of its ends, as a solve may
    // leave a segment's line.
    void FaceCAFromA() {
        auto* line = dynamic_cast<gbasic_geomobj*>(document.GetEngineObject(ca).get());
        ASSERT_NE(line, nullptr);
        const s_line now = line->as_line();
        line->set_line_value(s_line(now.n.Negated(), HBReal::Negate(now.c)));
    }
    // The angle between the rays from A the clicks at t lie on, as the two lines stand now
    // (a line the solve turned keeps the side of the click; a side is its own ray).
    double ClickedAngle(double tAB, double tCA) const {
        const s_vector u = Ray(ab, lines_ && tAB < 0 ? b_.Negated() : b_);
        const s_vector w = Ray(ca, lines_ && tCA < 0 ? c_.Negated() : c_);
        return std::acos(std::clamp(Dot(u, w).GetValue() / (u.Length() * w.Length()).GetValue(), -1.0, 1.0));
    }

    results_test_support::ResultsEnvironment environment;
    ktDoc document;
    ktItemWeakRef ab;
    ktItemWeakRef ca;

private:
    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    static s_line LineThroughA(const s_vector& along) {
        return s_line(s_vector(HBReal::Negate(along.y), along.x), s_point(HBReal(0.0), HBReal(0.0)));
    }
    static s_vector Ray(const ktItemWeakRef& line, const s_vector& clickedWay) {
        const s_vector direction = ktItemLock<ktLine>(line)->GetDirection();
        return Dot(direction, clickedWay) < HBReal(0) ? direction.Negated() : direction;
    }

    s_vector b_{HBReal(4.0), HBReal(0.0)};
    s_vector c_;
    bool lines_;
};

struct PickCase {
    const char* name;
    double cx, cy;
    bool lines;
    double tAB, tCA;
    bool caFirst;
    bool caFacingFromA = false;
};

// Acute (C at (1, 3): 71.6 degrees at A) and obtuse (C at (-2, 2): 135 degrees) angles;
// clicks near A and near the far ends, in both orders; on lines, every pair of arms.
const PickCase kPickCases[] = {
    {"acute sides near A", 1, 3, false, 0.1, 0.1, false},
    {"acute sides near A, CA first", 1, 3, false, 0.1, 0.1, true},
    {"acute sides near their far ends", 1, 3, false, 0.9, 0.9, true},
    {"acute sides, a click just beyond A", 1, 3, false, -0.01, 0.2, false},
    {"obtuse sides near A", -2, 2, false, 0.15, 0.1, false},
    {"obtuse sides near A, CA first", -2, 2, false, 0.15, 0.1, true},
    {"acute lines, both arms clicked", 1, 3, true, 0.5, 0.5, false},
    {"acute lines, the far side of AB", 1, 3, true, -0.5, 0.5, false},
    {"acute lines, the far side of CA, CA first", 1, 3, true, 0.5, -0.5, true},
    {"acute lines, both far sides", 1, 3, true, -0.5, -0.5, false},
    {"obtuse lines, both arms clicked, CA first", -2, 2, true, 0.5, 0.5, true},
    {"obtuse lines, the far side of AB", -2, 2, true, -0.5, 0.5, false},
    {"obtuse lines, the far side of CA", -2, 2, true, 0.5, -0.5, false},
    {"acute sides near A, CA's line facing from A", 1, 3, false, 0.1, 0.1, false, true},
    {"obtuse sides near A, CA's line facing from A, CA first", -2, 2, false, 0.1, 0.2, true, true},
};

TEST(AngleGeneratorPicks, TheMeasuredAngleIsTheOneBetweenTheClickedArms) {
    for (const PickCase& c : kPickCases) {
        SCOPED_TRACE(c.name);
        PickedAngleFigure figure(c.cx, c.cy, c.lines);
        if (c.caFacingFromA) figure.FaceCAFromA();
        figure.Pick(c.tAB, c.tCA, c.caFirst);
        // The press that selected the second side is the last one, wherever it points.
        figure.document.SetPointerPosition(s_point(HBReal(-5.0), HBReal(-5.0)));
        ktItemWeakRef made;
        ktDrawView::AngleMeasureGenerator(1).Generate(made, &figure.document);
        const ktItemLock<ktAngleMeasure> measure(made);
        ASSERT_TRUE(measure);
        EXPECT_NEAR(measure->GetNumericValue().GetValue(), figure.ClickedAngle(c.tAB, c.tCA), 1e-9);
    }
    DestroyDefaultDisplayProperties();
}

TEST(AngleGeneratorPicks, TheConstrainedAngleIsTheOneBetweenTheClickedArms) {
    for (const PickCase& c : kPickCases) {
        // The solve that adds the constraint turns the lines to face along their segments
        // again.
        if (c.caFacingFromA) continue;
        SCOPED_TRACE(c.name);
        PickedAngleFigure figure(c.cx, c.cy, c.lines);
        figure.Pick(c.tAB, c.tCA, c.caFirst);
        figure.document.SetPointerPosition(s_point(HBReal(-5.0), HBReal(-5.0)));
        ktItemWeakRef made;
        ktDrawView::AngleConstraintGenerator().Generate(made, &figure.document);
        ASSERT_TRUE(ktItemLock<ktAngleConstraint>(made));
        // A value a little below the angle there now, as typed: the figure turns to it
        // between the clicked arms, not between one of them and the other's far side.
        const double wanted = figure.ClickedAngle(c.tAB, c.tCA) - 0.2;
        ASSERT_TRUE(figure.document.SetItemValue(made, ktValuePtr(SymExpression(SymScalar(HBReal(wanted)))), false));
        EXPECT_NEAR(figure.ClickedAngle(c.tAB, c.tCA), wanted, 1e-9);
    }
    DestroyDefaultDisplayProperties();
}

TEST(AngleGeneratorPicks, WithoutClicksTheLastPressChoosesAndAClickedQuadrantTakenComesBack) {
    PickedAngleFigure figure(1, 3, true);
    figure.document.SelectItems({figure.ab, figure.ca}, true, true);
    figure.document.MarkSelectionOutOfDate();
    // Nothing clicked: the press between the far sides of both lines chooses.
    figure.document.SetPointerPosition(s_point(HBReal(-1.0), HBReal(-1.0)));
    ktItemWeakRef first;
    ktDrawView::AngleMeasureGenerator(1).Generate(first, &figure.document);
    ASSERT_TRUE(ktItemLock<ktAngleMeasure>(first));
    EXPECT_NEAR(ktItemLock<ktAngleMeasure>(first)->GetNumericValue().GetValue(), figure.ClickedAngle(-1, -1), 1e-9);
    // Clicked on those arms, the same angle: its measure comes back, no second one.
    figure.Pick(-0.5, -0.5, false);
    ktItemWeakRef again;
    ktDrawView::AngleMeasureGenerator(1).Generate(again, &figure.document);
    EXPECT_TRUE(SameItem(again, first));
    // One arm known (the other clicked at the crossing): the free angle on that arm
    // nearest the press.
    figure.Pick(0.5, 0.0, false);
    figure.document.SetPointerPosition(s_point(HBReal(-1.0), HBReal(-1.0)));
    dvAngleQuadrant chosen;
    ASSERT_TRUE(ChoosePickedAngleQuadrant(figure.document, figure.ab, figure.ca, chosen,
                                          figure.document.GetPointerPosition()));
    const ktPickedArms arms = PickedArmsOf(figure.ab, figure.ca);
    EXPECT_EQ(arms.first, ktItemLock<ktLine>(figure.ab)->GetDirection().x > HBReal(0) ? 1 : -1);
    EXPECT_EQ(arms.second, 0);
    EXPECT_TRUE(arms.Allows(chosen));
    // A rectangle dragged over the figure anchors both lines at its centre, off both: no
    // arm is known, and the last press chooses as without clicks.
    ktItemLock<ktItem>(figure.ab)->SetAnchorPoint(s_point(HBReal(-1.0), HBReal(-1.0)));
    ktItemLock<ktItem>(figure.ca)->SetAnchorPoint(s_point(HBReal(-1.0), HBReal(-1.0)));
    EXPECT_FALSE(PickedArmsOf(figure.ab, figure.ca).IsKnown());
    DestroyDefaultDisplayProperties();
}

// --- The run around a generator ---------------------------------------------------------------

using MeasureGeneratorRun = MeasureGeneratorTest;

TEST_F(MeasureGeneratorRun, ASuccessfulRunIsOneStepNamedByTheGeneratorAndResetsTheMode) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 4);
    const ktItemWeakRef ab = Segment(a, b);
    Select({ab});
    document.Modify(false);
    const std::size_t before = Entries();

    view.RunGenerator(CommandId("CALC_DISTANCE_REAL"));
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Add Distance Measure"));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(mode->resets, 1);
    EXPECT_EQ(document.GetSelectionCount(), 0);
    EXPECT_EQ(document.GetUpdateHolds(), 0);
    EXPECT_EQ(document.GetCommandDepth(), 0);

    // The stored state holds the measure: undo takes it back, redo brings it again.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.GetSelectionCount(), 0);
    ktItemWeakRef found;
    for (const auto& item : document.GetItemSet()->DrawOrder().Items())
        if (std::dynamic_pointer_cast<ktDistanceMeasure>(item)) found = item;
    EXPECT_TRUE(found.expired());
    ASSERT_TRUE(document.Redo());
    for (const auto& item : document.GetItemSet()->DrawOrder().Items())
        if (std::dynamic_pointer_cast<ktDistanceMeasure>(item)) found = item;
    EXPECT_FALSE(found.expired());
}

TEST_F(MeasureGeneratorRun, ARunThatMakesNothingLeavesNoEntryNoMarkAndTheModeAsItWas) {
    const ktItemWeakRef a = Point(0, 0);
    Point(1, 1);
    Point(2, 0);
    document.Modify(false);
    const std::size_t before = Entries();
    const int solves = document.GetSolveCount();

    // Nothing selected, then one point: neither a distance nor an area.
    view.RunGenerator(CommandId("CALC_DISTANCE_SYMBOLIC"));
    Select({a});
    view.RunGenerator(CommandId("CALC_AREA_REAL"));
    EXPECT_EQ(Entries(), before);
    EXPECT_FALSE(document.IsModified());
    EXPECT_EQ(mode->resets, 0);
    EXPECT_EQ(document.GetSelectionCount(), 1);
    EXPECT_EQ(document.GetUpdateHolds(), 0);
    EXPECT_EQ(document.GetCommandDepth(), 0);
    // Releasing the hold solves as always; nothing else happened.
    EXPECT_GE(document.GetSolveCount(), solves);
}

TEST_F(MeasureGeneratorRun, InsideAnOpenStepTheRunAddsNoEntryOfItsOwn) {
    const ktItemWeakRef ab = Segment(Point(0, 0), Point(3, 4));
    Select({ab});
    const std::size_t before = Entries();
    {
        ktDoc::CommandScope outer(&document, wxS("Outer Step"));
        view.RunGenerator(CommandId("CALC_DISTANCE_REAL"));
        EXPECT_EQ(Entries(), before);
        outer.SetDiscard(false);
    }
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Outer Step"));
}

TEST_F(MeasureGeneratorRun, SymbolicMeasuresStartTheirEvaluationInTheRunAndComplete) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 4);
    const ktItemWeakRef c = Point(0, 4);
    const ktItemWeakRef circle = document.AddCircle(a, c);
    Select({Segment(a, b)});
    view.RunGenerator(CommandId("CALC_DISTANCE_SYMBOLIC"));
    Select({circle});
    view.RunGenerator(CommandId("CALC_CIRCLE_RADIUS_SYMBOLIC"));

    std::vector<ktItemSymbolicResult*> measures;
    for (const auto& item : document.GetItemSet()->DrawOrder().Items())
        if (auto* measure = dynamic_cast<ktItemSymbolicResult*>(item.get())) measures.push_back(measure);
    ASSERT_EQ(measures.size(), 2u);
    for (ktItemSymbolicResult* measure : measures) {
        // Started by the run itself, before anything redrew.
        const ktResult finished = results_test_support::WaitForEnd(measure->GetEvaluation());
        EXPECT_EQ(finished.state, ktResult::kStateComplete);
    }
    ASSERT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    DeliverFinishedEvaluations();
    for (ktItemSymbolicResult* measure : measures) {
        ktResult result;
        measure->GetCurrentResult(result);
        EXPECT_EQ(result.state, ktResult::kStateComplete);
        EXPECT_FALSE(result.value.GetExpression(ktValueObject::kRadianForm).ToText(15).empty());
    }
}

TEST_F(MeasureGeneratorRun, OnlyTheGeneratorsThatAskForItEvaluateSymbolicallyAtOnce) {
    EXPECT_TRUE(ktDrawView::DistanceMeasureGenerator(0).IsSymbolic());
    EXPECT_FALSE(ktDrawView::DistanceMeasureGenerator(1).IsSymbolic());
    EXPECT_FALSE(ktDrawView::DistanceMeasureGenerator(1).IsArc());
    EXPECT_TRUE(ktDrawView::CircleRadiusMeasureGenerator(0).IsSymbolic());
    EXPECT_FALSE(ktDrawView::CircleRadiusMeasureGenerator(1).IsSymbolic());
    // These pass the variant to their action and always ask for the result.
    EXPECT_TRUE(ktDrawView::AngleMeasureGenerator(1).IsSymbolic());
    EXPECT_TRUE(ktDrawView::AreaMeasureGenerator(1).IsSymbolic());
    EXPECT_TRUE(ktDrawView::PerimeterMeasureGenerator(1).IsSymbolic());
    EXPECT_EQ(ktDrawView::AreaMeasureGenerator(0).GetUndoName(), wxS("Add Area Measure"));
    EXPECT_EQ(ktDrawView::PerimeterMeasureGenerator(0).GetUndoName(), wxS("Add Perimeter Measure"));
    EXPECT_EQ(ktDrawView::CircleRadiusMeasureGenerator(0).GetUndoName(), wxS("Add Circle Radius Measure"));
    EXPECT_EQ(ktDrawView::AngleMeasureGenerator(0).GetUndoName(), wxS("Add Angle Measure"));
}

TEST_F(MeasureGeneratorRun, TheAreaStepIsNamedByTheGeneratorNotByTheShapesAction) {
    const ktItemWeakRef triangle = Triangle(Point(0, 0), Point(4, 0), Point(0, 3));
    Select({triangle});
    view.RunGenerator(CommandId("CALC_AREA_REAL"));
    EXPECT_EQ(LastEntry(), wxS("Add Area Measure"));
}

TEST_F(MeasureGeneratorRun, CommandsWithoutAGeneratorAreUnavailableAndDoNothing) {
    for (const char* built : {"CALC_DISTANCE_REAL", "CALC_DISTANCE_SYMBOLIC", "CALC_ANGLE_REAL", "CALC_AREA_SYMBOLIC",
                              "CALC_PERIMETER_REAL", "CALC_CIRCLE_RADIUS_REAL", "CALC_COORDINATE_REAL",
                              "CALC_DIRECTION_REAL", "CALC_SLOPE_SYMBOLIC", "CALC_EQUATION_IMPLICIT_REAL",
                              "CALC_VECTOR_COEFFICIENT_MEASUREMENT_REAL", "DRAW_ENVELOPE", "DRAW_LOCUS"})
        EXPECT_TRUE(view.HasGenerator(CommandId(built))) << built;
    // The annotation expression is placed by its tool, not made from the selection.
    for (const char* tool : {"DRAW_EXPRESSION_ANNOTATION_MODE"}) {
        EXPECT_FALSE(view.HasGenerator(CommandId(tool))) << tool;
        EXPECT_TRUE(view.GetUnavailableReason(CommandId(tool)).empty()) << tool;
    }
    Select({Point(0, 0), Point(1, 0)});
    const std::size_t before = Entries();
    const std::size_t items = document.GetItemSet()->Size();
    view.RunGenerator(CommandId("DRAW_EXPRESSION_ANNOTATION_MODE"));
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(document.GetItemSet()->Size(), items);
}

}  // namespace test_measure_generators
}  // namespace qb
