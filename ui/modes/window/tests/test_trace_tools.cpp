// The arc and curve-approximation tools driven through the canvas's mouse events: a piece
// of a circle or conic traced with clicks or a drag, what is made of it and where, the one
// undo step named after it, and that Escape or Undo during a trace leave nothing behind.
// The tests save the canvas as modes-pixels/<tool>.png for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/image.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/arc.h"
#include "doc/items/circle.h"
#include "doc/items/conic.h"
#include "doc/items/curve_approximation.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/item_visitor.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/graph/gellipse.h"
#include "engine/algebra/numeric/graph.h"
#include "engine/expr/sym_scalar.h"
#include "engine/graph/gobject.h"
#include "engine/numeric/math_constants.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/modes/draw_arc_mode.h"
#include "ui/modes/draw_circle_mode.h"
#include "ui/modes/draw_conic_modes.h"
#include "ui/modes/draw_curve_approximation_mode.h"
#include "ui/modes/window/tests/canvas_tool_fixture.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_trace_tools {

using modes_window_test::MouseAt;

class CountItems : public ktItemVisitor {
public:
    void Visit(ktItem& item, const ktItemWeakRef& self) override {
        if (dynamic_cast<ktCircle*>(&item)) circle = self;
        if (dynamic_cast<ktArc*>(&item)) ++arcs;
        else if (dynamic_cast<ktCurveApproximation*>(&item)) ++approximations;
        else if (dynamic_cast<ktPoint*>(&item)) ++points;
        ++all;
    }
    int all = 0;
    int arcs = 0;
    int approximations = 0;
    int points = 0;
    ktItemWeakRef circle;
};

double DistanceBetween(const s_point& a, const s_point& b) {
    return std::hypot((a.x - b.x).GetValue(), (a.y - b.y).GetValue());
}

double AngleAbout(const s_point& centre, const s_point& p) {
    return std::atan2((p.y - centre.y).GetValue(), (p.x - centre.x).GetValue());
}

// The angle turned counter-clockwise from a to b, in [0, 2 pi).
double TurnFrom(double a, double b) {
    double turn = std::fmod(b - a, 2.0 * kPi);
    if (turn < 0.0) turn += 2.0 * kPi;
    return turn;
}

// How far apart two directions are, either way round.
double AngleGap(double a, double b) {
    const double turn = TurnFrom(a, b);
    return std::min(turn, 2.0 * kPi - turn);
}

s_point PositionOf(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    const HBGObject object = locked ? locked->GetEngineObject() : HBGObject();
    return object.AsPoint() ? object->as_point() : s_point();
}

// The circle the tests trace: centre (250, 250), radius 100 pixels; its rim point at
// (350, 250). The pixels at 30, 90 and 150 degrees above the centre's horizontal.
constexpr int kCentre = 250;
constexpr int kRadius = 100;
const wxPoint kAt30(337, 200);
const wxPoint kAt90(250, 150);
const wxPoint kAt150(163, 200);

class TraceToolsTest : public modes_window_test::CanvasToolFixture {
protected:
    void Move(const wxPoint& p, bool left = false) {
        wxMouseEvent move = MouseAt(wxEVT_MOTION, p.x, p.y, left);
        Send(move);
    }
    void Press(const wxPoint& p) {
        wxMouseEvent down = MouseAt(wxEVT_LEFT_DOWN, p.x, p.y, true);
        Send(down);
    }
    void Release(const wxPoint& p) {
        wxMouseEvent up = MouseAt(wxEVT_LEFT_UP, p.x, p.y, false);
        Send(up);
    }
    void Click(const wxPoint& p) {
        view->RepaintNow();
        Move(p);
        Press(p);
        Release(p);
    }
    // A trace through the points: clicks at the first and last with moves between, or a
    // press at the first dragged through the rest and released at the last.
    void Trace(const std::vector<wxPoint>& path, bool drag) {
        view->RepaintNow();
        Move(path.front());
        Press(path.front());
        if (!drag) Release(path.front());
        for (std::size_t i = 1; i < path.size(); ++i) Move(path[i], drag);
        if (!drag) Press(path.back());
        Release(path.back());
    }
    CountItems Count() {
        CountItems count;
        document.VisitItems(count, false);
        return count;
    }
    s_point WorldAt(const wxPoint& p) const { return view->GetTransform()->DeviceToWorld(p); }
    // The circle the tests trace, drawn with the circle tool; the tool is left again.
    ktItemWeakRef DrawTheCircle() {
        Choose("DRAW_CIRCLE_MODE");
        Click(wxPoint(kCentre, kCentre));
        Click(wxPoint(kCentre + kRadius, kCentre));
        const ktItemWeakRef circle = Current<ktDrawView::DrawCircleMode>()->GetLastCircle();
        Choose("EDIT_SELECT_MODE");
        return circle;
    }
    s_circle CircleValue(const ktItemWeakRef& circle) const {
        const ktItemLock<ktCircle> locked(circle);
        return locked ? locked->GetEngineObject()->as_circle() : s_circle();
    }
    // The ends of the arc lie on the circle, at the angles of the two pixels; the arc runs
    // counter-clockwise from its first end (that is how it is drawn) through the third.
    void ExpectArcOnCircle(const ktArc& arc, const s_circle& circle, const wxPoint& first, const wxPoint& second,
                           const wxPoint& through) {
        s_point a;
        s_point b;
        ASSERT_TRUE(arc.GetPoint1Position(a));
        ASSERT_TRUE(arc.GetPoint2Position(b));
        const s_point c = circle.center;
        const double r = circle.radius.GetValue();
        EXPECT_NEAR(DistanceBetween(a, c), r, 1e-9);
        EXPECT_NEAR(DistanceBetween(b, c), r, 1e-9);
        EXPECT_NEAR(AngleGap(AngleAbout(c, WorldAt(first)), AngleAbout(c, a)), 0.0, 1e-9);
        EXPECT_NEAR(AngleGap(AngleAbout(c, WorldAt(second)), AngleAbout(c, b)), 0.0, 1e-9);
        const double span = TurnFrom(AngleAbout(c, a), AngleAbout(c, b));
        EXPECT_LT(TurnFrom(AngleAbout(c, a), AngleAbout(c, WorldAt(through))), span);
        // What the view draws: the curve from the first end to the second and no further.
        const std::unique_ptr<Graph> graph = const_cast<ktArc&>(arc).CreateGraph();
        ASSERT_TRUE(graph);
        const HBRealInterval range = graph->GetSampleRange();
        for (int k = 0; k <= 8; ++k) {
            const HBReal t = range.lower + (range.upper - range.lower) * HBReal(k / 8.0);
            const s_point p(graph->X(t), graph->Y(t));
            EXPECT_NEAR(DistanceBetween(p, c), r, 1e-9) << k;
            EXPECT_NEAR(TurnFrom(AngleAbout(c, a), AngleAbout(c, p)), span * k / 8.0, 1e-6) << k;
        }
    }
};

// --- Arc ------------------------------------------------------------------------------------

TEST_F(TraceToolsTest, AnArcTracedEitherWayWithClicksOrADragCoversThePieceTraced) {
    const struct {
        std::vector<wxPoint> path;
        bool drag;
        bool reversed;
    } traces[] = {
        {{kAt30, kAt90, kAt150}, false, false},
        {{kAt150, kAt90, kAt30}, false, true},
        {{kAt30, kAt90, kAt150}, true, false},
        {{kAt150, kAt90, kAt30}, true, true},
    };
    const s_circle value = CircleValue(DrawTheCircle());
    const CountItems before = Count();
    const std::vector<wxString> names = UndoNames();
    for (const auto& trace : traces) {
        // Undo rebuilds the document's items: the circle is looked up afresh.
        const ktItemWeakRef circle = Count().circle;
        Choose("DRAW_ARC");
        auto mode = Current<ktDrawView::DrawArcMode>();
        ASSERT_TRUE(mode);
        EXPECT_EQ(view->GetModeId(), 37);
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Drawing Arcs"));
        Trace(trace.path, trace.drag);
        EXPECT_FALSE(mode->IsTracing());
        const CountItems after = Count();
        EXPECT_EQ(after.arcs, 1);
        EXPECT_EQ(after.points, before.points + 2);  // both ends on bare circle
        std::vector<wxString> expected = names;
        expected.push_back(wxS("Add Arc"));
        EXPECT_EQ(UndoNames(), expected);
        const ktItemLock<ktArc> arc(mode->GetLastItem());
        ASSERT_TRUE(arc);
        // Traced backwards, it is the same piece from its far end.
        const wxPoint& first = trace.reversed ? trace.path.back() : trace.path.front();
        const wxPoint& second = trace.reversed ? trace.path.front() : trace.path.back();
        ExpectArcOnCircle(*arc, value, first, second, kAt90);
        EXPECT_EQ(arc->GetCurve().lock(), circle.lock());

        // One undo takes the arc with its two end points.
        Undo();
        EXPECT_EQ(Count().all, before.all);
        Choose("EDIT_SELECT_MODE");
    }

    // For the picture: the arc selected, so that it stands out from the circle under it.
    Choose("DRAW_ARC");
    Trace({kAt30, kAt90, kAt150}, false);
    document.SelectItems({Current<ktDrawView::DrawArcMode>()->GetLastItem()}, true, true);
    SaveCanvas("Arc");
}

TEST_F(TraceToolsTest, AnArcFromTheRimPointEndsOnThatPointAndFollowsItWhenItIsDragged) {
    const ktItemWeakRef circle = DrawTheCircle();
    const wxPoint rim(kCentre + kRadius, kCentre);
    const int pointsBefore = Count().points;
    Choose("DRAW_ARC");
    // The pointer comes onto the canvas: the tool's feedback is drawn while it is there.
    wxMouseEvent enter = MouseAt(wxEVT_ENTER_WINDOW, rim.x, rim.y, false);
    Send(enter);
    Click(rim);
    Move(kAt30);
    Move(kAt90);
    // The piece traced so far is shown along the circle.
    SaveCanvas("ArcWhileTracing");
    {
        // On the circle at 45 degrees, inside the piece, the highlight's colour shows; at
        // 135 degrees, beyond it, the circle is drawn as it is.
        const wxImage picture = view->GetCanvas()->GetPaintBuffer().ConvertToImage();
        const auto highlighted = [&](double degrees) {
            const int x = kCentre + static_cast<int>(std::lround(kRadius * std::cos(degrees * kPi / 180.0)));
            const int y = kCentre - static_cast<int>(std::lround(kRadius * std::sin(degrees * kPi / 180.0)));
            // No display defaults are loaded here: the highlight is the tool's own blue.
            return picture.GetBlue(x, y) > 200 && picture.GetRed(x, y) < 100 && picture.GetGreen(x, y) < 100;
        };
        EXPECT_TRUE(highlighted(45.0));
        EXPECT_FALSE(highlighted(135.0));
    }
    Press(kAt90);
    Release(kAt90);
    EXPECT_EQ(Count().points, pointsBefore + 1);  // only the far end is new
    const ktItemLock<ktArc> arc(Current<ktDrawView::DrawArcMode>()->GetLastItem());
    ASSERT_TRUE(arc);
    const ktItemLock<ktCircle> circleItem(circle);
    ASSERT_TRUE(circleItem);
    const ktItemPtr start = arc->GetPoint1().lock();
    ASSERT_TRUE(start);
    EXPECT_EQ(start->GetEngineObject().get(), circleItem->GetRadiusPointObject());
    ExpectArcOnCircle(*arc, CircleValue(circle), rim, kAt90, kAt30);

    // Dragging the rim point out changes the circle; the arc's ends stay on it.
    Choose("EDIT_SELECT_MODE");
    view->RepaintNow();
    Move(rim);
    Press(rim);
    Move(wxPoint(360, 260), true);
    Move(wxPoint(380, 270), true);
    Release(wxPoint(380, 270));
    const s_circle moved = CircleValue(circle);
    EXPECT_GT(std::fabs(moved.radius.GetValue() - DistanceBetween(WorldAt(wxPoint(kCentre, kCentre)), WorldAt(rim))),
              1e-3);
    s_point a;
    s_point b;
    ASSERT_TRUE(arc->GetPoint1Position(a));
    ASSERT_TRUE(arc->GetPoint2Position(b));
    EXPECT_NEAR(DistanceBetween(a, moved.center), moved.radius.GetValue(), 1e-9);
    EXPECT_NEAR(DistanceBetween(b, moved.center), moved.radius.GetValue(), 1e-9);
}

TEST_F(TraceToolsTest, ATraceClosedOnACircleTakesTheWholeOfItAndOnAParabolaMakesNothing) {
    DrawTheCircle();
    Choose("DRAW_ARC");
    Click(kAt30);
    Click(kAt30);
    EXPECT_EQ(Count().arcs, 1);
    EXPECT_EQ(UndoNames().back(), wxS("Add Arc"));
    {
        // The two ends meet: the arc is the whole circle, once round.
        const ktItemLock<ktArc> arc(Current<ktDrawView::DrawArcMode>()->GetLastItem());
        ASSERT_TRUE(arc);
        s_point a;
        s_point b;
        ASSERT_TRUE(arc->GetPoint1Position(a));
        ASSERT_TRUE(arc->GetPoint2Position(b));
        EXPECT_LT(DistanceBetween(a, b), 1e-9);
        const std::unique_ptr<Graph> graph = arc->CreateGraph();
        ASSERT_TRUE(graph);
        const HBRealInterval range = graph->GetSampleRange();
        EXPECT_NEAR((range.upper - range.lower).GetValue(), 2.0 * kPi, 1e-9);
    }
    // A chain closed on the circle goes once round it in five even pieces.
    Choose("DRAW_CURVE_APPROXIMATION");
    const auto chainTool = Current<ktDrawView::DrawCurveApproximationMode>();
    ASSERT_TRUE(chainTool);
    Click(kAt150);
    Click(kAt150);
    PressReturn();
    const ktItemLock<ktCurveApproximation> chain(chainTool->GetLastItem());
    ASSERT_TRUE(chain);
    const s_circle value = CircleValue(Count().circle);
    const std::vector<gobject*> samples = CurveApproximationPointObjects(chain->GetEngineObject());
    ASSERT_GE(samples.size(), 5u);
    const double start = AngleAbout(value.center, WorldAt(kAt150));
    for (std::size_t k = 0; k < 5; ++k) {
        ASSERT_NE(samples[k], nullptr);
        const s_point p = samples[k]->as_point();
        EXPECT_NEAR(DistanceBetween(p, value.center), value.radius.GetValue(), 1e-9) << k;
        EXPECT_NEAR(AngleGap(AngleAbout(value.center, p), start + 2.0 * kPi * static_cast<double>(k) / 5.0), 0.0, 1e-6)
            << k;
    }

    Choose("DRAW_PARABOLA_MODE");
    Click(wxPoint(500, 400));
    Click(wxPoint(500, 360));
    const std::vector<wxString> names = UndoNames();
    const int items = Count().all;
    Choose("DRAW_ARC");
    Click(wxPoint(500, 400));
    Click(wxPoint(500, 400));
    EXPECT_EQ(Count().all, items);
    EXPECT_EQ(UndoNames(), names);
}

// --- Curve approximation --------------------------------------------------------------------

TEST_F(TraceToolsTest, ACurveApproximationLaysFivePiecesAlongTheTracedPieceCountedByItsOwnVariable) {
    const ktItemWeakRef circle = DrawTheCircle();
    const s_circle value = CircleValue(circle);
    Choose("DRAW_CURVE_APPROXIMATION");
    auto mode = Current<ktDrawView::DrawCurveApproximationMode>();
    ASSERT_TRUE(mode);
    EXPECT_EQ(view->GetModeId(), 13);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Drawing Curve Approximation"));
    Trace({kAt150, kAt90, kAt30}, true);
    EXPECT_EQ(Count().approximations, 1);
    const ktItemLock<ktCurveApproximation> chain(mode->GetLastItem());
    ASSERT_TRUE(chain);
    EXPECT_DOUBLE_EQ(chain->GetCount().Value().GetValue(), 5.0);
    EXPECT_TRUE(SymScalar::VariableName(chain->GetCount(), nullptr));
    // The count opens for typing at once; keeping it records the chain's step.
    EXPECT_EQ(view->GetModeId(), ktDrawView::kEditSymbolicModeId);
    PressReturn();
    EXPECT_EQ(UndoNames().back(), wxS("Add Curve Approximation"));

    // Six samples on the circle, from the one end of the piece to the other in even steps
    // over the top.
    const std::vector<gobject*> samples = CurveApproximationPointObjects(chain->GetEngineObject());
    ASSERT_EQ(samples.size(), 6u);
    const s_point c = value.center;
    const double start = AngleAbout(c, WorldAt(kAt30));
    const double span = TurnFrom(start, AngleAbout(c, WorldAt(kAt150)));
    EXPECT_NEAR(span, 2.0 * kPi / 3.0, 0.02);
    for (std::size_t k = 0; k < samples.size(); ++k) {
        ASSERT_NE(samples[k], nullptr);
        const s_point p = samples[k]->as_point();
        EXPECT_NEAR(DistanceBetween(p, c), value.radius.GetValue(), 1e-9) << k;
        EXPECT_NEAR(TurnFrom(start, AngleAbout(c, p)), span * static_cast<double>(k) / 5.0, 1e-6) << k;
    }
    document.DeselectAll();
    SaveCanvas("CurveApproximation");

    // A second chain counts its pieces with a variable of its own; undo takes it whole.
    const CountItems before = Count();
    Choose("DRAW_CURVE_APPROXIMATION");
    mode = Current<ktDrawView::DrawCurveApproximationMode>();
    ASSERT_TRUE(mode);
    Trace({kAt30, wxPoint(kCentre + kRadius, kCentre + 30), wxPoint(kCentre + 50, 337)}, false);
    PressReturn();
    const ktItemLock<ktCurveApproximation> second(mode->GetLastItem());
    ASSERT_TRUE(second);
    EXPECT_NE(second->GetCount().ToText(15), chain->GetCount().ToText(15));
    Undo();
    const CountItems undone = Count();
    EXPECT_EQ(undone.approximations, before.approximations);
    EXPECT_EQ(undone.points, before.points);
}

TEST_F(TraceToolsTest, ACurveApproximationOfAnEllipsePieceHasItsCornersOnTheEllipse) {
    Choose("DRAW_ELLIPSE_MODE");
    Click(wxPoint(200, 250));
    Click(wxPoint(320, 250));
    Click(wxPoint(260, 180));
    const ktItemWeakRef ellipse = Current<ktDrawView::DrawCentralConicMode>()->GetLastConic();
    Choose("DRAW_CURVE_APPROXIMATION");
    const auto tool = Current<ktDrawView::DrawCurveApproximationMode>();
    ASSERT_TRUE(tool);
    // From the point on the top of the ellipse round its right end, in steps as coarse
    // as a fast pointer gives them.
    Trace({wxPoint(260, 180), wxPoint(330, 220), wxPoint(345, 250), wxPoint(330, 280)}, true);
    const ktItemLock<ktCurveApproximation> chain(tool->GetLastItem());
    ASSERT_TRUE(chain);
    const ktItemLock<ktConic> conic(ellipse);
    ASSERT_TRUE(conic);
    const auto* engine = dynamic_cast<const gellipse*>(conic->GetEngineObject().get());
    ASSERT_NE(engine, nullptr);
    const std::vector<gobject*> samples = CurveApproximationPointObjects(chain->GetEngineObject());
    ASSERT_EQ(samples.size(), 6u);
    for (gobject* sample : samples) {
        ASSERT_NE(sample, nullptr);
        const s_point p = sample->as_point();
        EXPECT_LT(DistanceBetween(engine->value().ProjectOntoCurve(p), p), 1e-6);
        // All on the right of the centre's vertical line, as traced.
        EXPECT_GT(p.x.GetValue(), WorldAt(wxPoint(259, 250)).x.GetValue());
    }
}

// Escape while the new chain's count is open for typing takes the chain back with the end
// points it made, and records nothing.
TEST_F(TraceToolsTest, EscapeWhileTheNewChainsCountIsTypedTakesTheChainBack) {
    DrawTheCircle();
    const int items = Count().all;
    const std::vector<wxString> names = UndoNames();
    Choose("DRAW_CURVE_APPROXIMATION");
    Trace({kAt150, kAt90, kAt30}, true);
    EXPECT_EQ(Count().approximations, 1);
    ASSERT_EQ(view->GetModeId(), ktDrawView::kEditSymbolicModeId);
    PressEscape();
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(Count().approximations, 0);
    EXPECT_EQ(Count().all, items);
    EXPECT_EQ(UndoNames(), names);
}

// --- Leaving a trace ------------------------------------------------------------------------

TEST_F(TraceToolsTest, EscapeOrUndoDuringATraceLeavesTheDocumentAndItsHistoryAsTheyWere) {
    DrawTheCircle();
    for (const char* command : {"DRAW_ARC", "DRAW_CURVE_APPROXIMATION"}) {
        for (const bool escape : {true, false}) {
            const int items = Count().all;
            const std::vector<wxString> names = UndoNames();
            Choose(command);
            auto mode = Current<ktDrawView::TraceCurveMode>();
            ASSERT_TRUE(mode) << command;
            Click(kAt30);
            Move(kAt90);
            ASSERT_TRUE(mode->IsTracing()) << command;
            if (escape) {
                PressEscape();
                EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId) << command;
            } else {
                Undo();
                // Undo drops the trace only; the tool stays.
                EXPECT_EQ(view->GetMode(), mode) << command;
            }
            EXPECT_FALSE(mode->IsTracing()) << command;
            EXPECT_EQ(Count().all, items) << command;
            EXPECT_EQ(UndoNames(), names) << command;
            Choose("EDIT_SELECT_MODE");
        }
    }
}

TEST_F(TraceToolsTest, APressOffEveryCurveStartsNoTrace) {
    DrawTheCircle();
    Choose("DRAW_ARC");
    auto mode = Current<ktDrawView::DrawArcMode>();
    Click(wxPoint(kCentre, kCentre + 40));
    EXPECT_FALSE(mode->IsTracing());
    Click(wxPoint(kCentre, kCentre + 40));
    EXPECT_EQ(Count().arcs, 0);
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Circle")});
}

}  // namespace test_trace_tools
}  // namespace qb
