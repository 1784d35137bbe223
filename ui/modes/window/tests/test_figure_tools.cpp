// The figure tools of the Draw menu driven through the canvas's mouse events: what each
// makes, the values the engine gives it, the one undo step named after it, and that
// Escape during a figure leaves nothing behind. Each test saves the canvas as
// modes-pixels/<tool>.png for a person to look at.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/image.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/circle.h"
#include "doc/items/conic.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/incidence.h"
#include "doc/items/item_visitor.h"
#include "doc/items/line_items.h"
#include "doc/items/ngon.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/gobject.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/modes/window/tests/canvas_tool_fixture.h"
#include "ui/modes/draw_circle_mode.h"
#include "ui/modes/draw_conic_modes.h"
#include "ui/modes/draw_line_infinite_mode.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_figure_tools {

using modes_window_test::MouseAt;

// Tallies the items of a document by kind. An item goes to at most one kind counter, while the
// total also takes in items of kinds that have no counter here. A total of 0 therefore says more
// than zeros in the kind counters: the document holds nothing the visit reaches.
class CountItems : public ktItemVisitor {
public:
    void Visit(ktItem& item, const ktItemWeakRef& /*self*/) override {
        // A pointer cast gives null on a mismatch, so the chain tries one type after another and
        // stops at the first that fits. If one of these types ever derives from another, the
        // derived one has to be tested first.
        if (dynamic_cast<ktCircle*>(&item)) ++circles;
        else if (dynamic_cast<ktNgon*>(&item)) ++ngons;
        else if (dynamic_cast<ktConic*>(&item)) ++conics;
        else if (dynamic_cast<ktLineInfinite*>(&item)) ++lines;
        else if (dynamic_cast<ktPoint*>(&item)) ++points;
        else if (dynamic_cast<ktIncidence*>(&item)) ++incidences;
        // Stands outside the chain so that items matching none of the types still count.
        ++all;
    }
    int all = 0;
    int circles = 0;
    int ngons = 0;
    int conics = 0;
    int lines = 0;
    int points = 0;
    int incidences = 0;
};

class FigureToolsTest : public modes_window_test::CanvasToolFixture {
protected:
    // Plays a whole left-button drag in canvas pixels: a hover at the start, the press, a motion
    // half way, a motion at the end and the release. From (280, 160) to (300, 240) the half-way
    // motion falls at (290, 200). The button flag is true from the press through the last motion
    // and false again at the release.
    void Drag(int x0, int y0, int x1, int y1) {
        view->RepaintNow();
        wxMouseEvent move = MouseAt(wxEVT_MOTION, x0, y0, false);
        Send(move);
        wxMouseEvent down = MouseAt(wxEVT_LEFT_DOWN, x0, y0, true);
        Send(down);
        wxMouseEvent drag = MouseAt(wxEVT_MOTION, (x0 + x1) / 2, (y0 + y1) / 2, true);
        Send(drag);
        wxMouseEvent drag2 = MouseAt(wxEVT_MOTION, x1, y1, true);
        Send(drag2);
        wxMouseEvent up = MouseAt(wxEVT_LEFT_UP, x1, y1, false);
        Send(up);
    }
    // Visits the document afresh at each call, so a result is a snapshot: one taken before an undo
    // keeps its old numbers.
    CountItems Count() {
        CountItems count;
        document.VisitItems(count, false);
        return count;
    }
    // Escape after the first position: the tool is left, the document and its history
    // are as before.
    void ExpectEscapeLeavesNothing(const char* command, int x, int y) {
        // The state is recorded first and compared afterwards, so the document need not be empty
        // when this is called. The checks are EXPECTs carrying the command's name, which lets a
        // loop over several tools go on after a failure and tell which tool it was.
        const int itemsBefore = Count().all;
        const std::vector<wxString> namesBefore = UndoNames();
        Choose(command);
        Click(x, y);
        PressEscape();
        EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId) << command;
        EXPECT_EQ(Count().all, itemsBefore) << command;
        EXPECT_EQ(UndoNames(), namesBefore) << command;
    }

};

// Compares the coordinates one by one, so the tolerance bounds x and y separately and not the
// distance between the points. The conic tests pass 1e-6 where the default would be 1e-9.
void ExpectNear(const s_point& a, const s_point& b, double tolerance = 1e-9) {
    EXPECT_NEAR(a.x.GetValue(), b.x.GetValue(), tolerance);
    EXPECT_NEAR(a.y.GetValue(), b.y.GetValue(), tolerance);
}

// Subtracts in the engine's number type and converts only the differences to double.
double DistanceBetween(const s_point& a, const s_point& b) {
    return std::hypot((a.x - b.x).GetValue(), (a.y - b.y).GetValue());
}

// --- Circle ---------------------------------------------------------------------------------

TEST_F(FigureToolsTest, TwoClicksMakeACircleAboutTheFirstThroughTheSecondInOneStep) {
    Choose("DRAW_CIRCLE_MODE");
    ASSERT_TRUE(Current<ktDrawView::DrawCircleMode>());
    EXPECT_EQ(view->GetModeId(), 9);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Drawing Circles"));

    Click(200, 200);
    // The first click may not put even the centre point into the document; the points and the
    // circle arrive together with the second click.
    EXPECT_EQ(Count().all, 0);
    Click(260, 120);
    const CountItems count = Count();
    EXPECT_EQ(count.points, 2);
    EXPECT_EQ(count.circles, 1);
    // Comparing the whole list checks two things at once: the step's name, and that the two points
    // recorded no steps of their own.
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Circle")});

    // The circle is asked of the current mode after it was finished, so this also needs the tool
    // to stay current for the next circle. The lock can come up empty, hence the ASSERT before it
    // is used.
    const ktItemLock<ktCircle> circle(Current<ktDrawView::DrawCircleMode>()->GetLastCircle());
    ASSERT_TRUE(circle);
    const s_circle value = circle->GetEngineObject()->as_circle();
    ExpectNear(value.center, WorldAt(200, 200));
    // The clicks lie 60 pixels apart across and 80 down. Taking both through WorldAt gives the
    // expected radius in document units, whatever scale the view has.
    EXPECT_NEAR(value.radius.GetValue(), DistanceBetween(WorldAt(200, 200), WorldAt(260, 120)), 1e-9);
    SaveCanvas("Circle");

    Undo();
    EXPECT_EQ(Count().all, 0);
}

TEST_F(FigureToolsTest, APressDraggedFromTheCentreMakesTheCircleAtTheRelease) {
    Choose("DRAW_CIRCLE_MODE");
    // The half-way motion is at (210, 200), so a circle fixed there instead of at the release
    // would have half the expected radius.
    Drag(200, 200, 220, 200);
    const ktItemLock<ktCircle> circle(Current<ktDrawView::DrawCircleMode>()->GetLastCircle());
    ASSERT_TRUE(circle);
    EXPECT_NEAR(circle->GetEngineObject()->as_circle().radius.GetValue(),
                DistanceBetween(WorldAt(200, 200), WorldAt(220, 200)), 1e-9);
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Circle")});
}

TEST_F(FigureToolsTest, DraggingTheRimPointKeepsTheCircleThroughIt) {
    Choose("DRAW_CIRCLE_MODE");
    Click(200, 200);
    Click(260, 200);
    // Has to be fetched before the select tool is chosen, because Current looks at the mode in
    // force. The weak reference still finds the circle after the tool has gone.
    const ktItemWeakRef made = Current<ktDrawView::DrawCircleMode>()->GetLastCircle();
    Choose("EDIT_SELECT_MODE");
    Drag(260, 200, 280, 150);
    const ktItemLock<ktCircle> circle(made);
    ASSERT_TRUE(circle);
    const s_point rim = circle->GetRadiusPointPosition();
    // The rim point moved, and the circle still passes through it about its centre.
    EXPECT_GT(DistanceBetween(rim, WorldAt(260, 200)), 1e-3);
    const s_circle value = circle->GetEngineObject()->as_circle();
    EXPECT_NEAR(DistanceBetween(value.center, rim), value.radius.GetValue(), 1e-9);
    ExpectNear(value.center, WorldAt(200, 200));
}

// --- Infinite line ------------------------------------------------------------------------

TEST_F(FigureToolsTest, AnInfiniteLineThroughTwoPointsIsOneStepWithItsIncidences) {
    // Two points to draw the line through.
    Choose("DRAW_POINT_MODE");
    Click(150, 150);
    Click(300, 250);
    ASSERT_EQ(Count().points, 2);
    // Drawing the points has already filled the history, so the line's step is checked as one more
    // than this count.
    const size_t stepsBefore = UndoNames().size();

    Choose("DRAW_LINE_INFINITE_MODE");
    ASSERT_TRUE(Current<ktDrawView::DrawLineInfiniteMode>());
    EXPECT_EQ(view->GetModeId(), 6);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Drawing Infinite Lines"));
    // Both clicks miss their points on purpose, here by 2 pixels across and 1 up, the next by 1
    // across and 2 down. They must still take up the existing points.
    Click(152, 149);
    EXPECT_TRUE(Current<ktDrawView::DrawLineInfiniteMode>()->IsDrawing());
    Click(301, 252);
    const CountItems count = Count();
    EXPECT_EQ(count.points, 2);  // no points of its own
    EXPECT_EQ(count.lines, 1);
    EXPECT_EQ(count.incidences, 2);
    const std::vector<wxString> names = UndoNames();
    // An ASSERT because back() below needs a list that is not empty.
    ASSERT_EQ(names.size(), stepsBefore + 1);
    EXPECT_EQ(names.back(), wxS("Add Infinite Line"));

    // The line passes through both points exactly, not through the clicks beside them.
    const ktItemLock<ktLineInfinite> line(Current<ktDrawView::DrawLineInfiniteMode>()->GetLastLine());
    ASSERT_TRUE(line);
    // A point lies on the line where n.x * x + n.y * y + c is 0. A line drawn through the clicked
    // spots would leave a remainder at the points far above the tolerance.
    const s_line value = line->GetEngineObject()->as_line();
    for (const s_point& p : {WorldAt(150, 150), WorldAt(300, 250)})
        EXPECT_NEAR((value.n.x * p.x + value.n.y * p.y + value.c).GetValue(), 0.0, 1e-9);
    SaveCanvas("InfiniteLine");

    // One undo takes the line and both incidences, and leaves the points.
    Undo();
    const CountItems undone = Count();
    EXPECT_EQ(undone.lines, 0);
    EXPECT_EQ(undone.incidences, 0);
    EXPECT_EQ(undone.points, 2);
}

TEST_F(FigureToolsTest, AnInfiniteLineOnEmptyCanvasIsFreeAndTwiceTheSameSpotStandsUpright) {
    Choose("DRAW_LINE_INFINITE_MODE");
    Drag(100, 300, 250, 200);
    CountItems count = Count();
    EXPECT_EQ(count.lines, 1);
    EXPECT_EQ(count.points, 0);
    EXPECT_EQ(count.incidences, 0);

    // Two positions in the same spot give no direction. The tool must still make a line, and n.y
    // near 0 means that it is vertical.
    Click(400, 100);
    Click(400, 100);
    const ktItemLock<ktLineInfinite> line(Current<ktDrawView::DrawLineInfiniteMode>()->GetLastLine());
    ASSERT_TRUE(line);
    const s_line value = line->GetEngineObject()->as_line();
    EXPECT_NEAR(value.n.y.GetValue(), 0.0, 1e-12);
    // The line from the drag and the upright one.
    EXPECT_EQ(Count().lines, 2);
}

TEST_F(FigureToolsTest, UndoBetweenTheTwoClicksDropsOnlyTheLineUnderWay) {
    Choose("DRAW_LINE_INFINITE_MODE");
    // A finished line, there to show that the undo below does not reach it.
    Drag(100, 300, 250, 200);
    Click(400, 100);
    ASSERT_TRUE(Current<ktDrawView::DrawLineInfiniteMode>()->IsDrawing());
    // The tool takes this undo for itself: the line begun at (400, 100) is dropped, and the
    // finished one stays in the document.
    Undo();
    EXPECT_FALSE(Current<ktDrawView::DrawLineInfiniteMode>()->IsDrawing());
    EXPECT_EQ(Count().lines, 1);
}


// --- Ellipse, hyperbola, parabola ----------------------------------------------------------

s_ellipse ConicValue(const ktItemWeakRef& item) {
    // Serves all three conic tools, as their items share the gellipse engine object. If the item
    // is gone or holds another kind of object, the result is a default s_ellipse instead of a null
    // dereference. The value is returned by copy, so it does not depend on the lock.
    const ktItemLock<ktConic> conic(item);
    const auto* engine = conic ? dynamic_cast<const gellipse*>(conic->GetEngineObject().get()) : nullptr;
    return engine ? engine->value() : s_ellipse();
}

// The foci in either order.
void ExpectFoci(const s_ellipse& conic, const s_point& a, const s_point& b) {
    s_vector f1;
    s_vector f2;
    conic.Foci(f1, f2);
    const s_point p(f1.x, f1.y);
    const s_point q(f2.x, f2.y);
    // Each order is tested as a whole pair. Testing the foci singly would let a conic through
    // whose two foci both sit on the same expected point.
    const bool inOrder = DistanceBetween(p, a) < 1e-6 && DistanceBetween(q, b) < 1e-6;
    const bool swapped = DistanceBetween(p, b) < 1e-6 && DistanceBetween(q, a) < 1e-6;
    EXPECT_TRUE(inOrder || swapped);
}

TEST_F(FigureToolsTest, ThreeClicksMakeACentralConicOfTheToolsKindInOneNamedStep) {
    // The two tools share one mode class and take the same clicks; they differ in the id, the
    // status text and the name of the undo step. The ellipse's step is named "Add Conic".
    const struct {
        const char* command;
        int modeId;
        const char* status;
        const char* step;
        const char* picture;
    } tools[] = {
        {"DRAW_ELLIPSE_MODE", 10, "Drawing Ellipses", "Add Conic", "Ellipse"},
        {"DRAW_HYPERBOLA_MODE", 11, "Drawing Hyperbolas", "Add Hyperbola", "Hyperbola"},
    };
    for (const auto& tool : tools) {
        Choose(tool.command);
        auto mode = Current<ktDrawView::DrawCentralConicMode>();
        ASSERT_TRUE(mode) << tool.command;
        EXPECT_EQ(view->GetModeId(), tool.modeId);
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxString(tool.status));
        // The third position fits both kinds. It lies about 85 pixels from the first focus and 120
        // from the second, with the foci 120 apart: the sum, about 206, exceeds that distance as
        // an ellipse needs, and the difference, about 35, stays below it as a hyperbola needs.
        Click(200, 250);
        Click(320, 250);
        EXPECT_TRUE(mode->HasSecondFocus());
        EXPECT_EQ(Count().all, 0);
        // The point on the curve: for the hyperbola nearer one focus than the other.
        Click(230, 170);
        const CountItems count = Count();
        EXPECT_EQ(count.points, 3) << tool.command;
        EXPECT_EQ(count.conics, 1) << tool.command;
        EXPECT_EQ(UndoNames(), std::vector<wxString>{wxString(tool.step)});

        const s_ellipse value = ConicValue(mode->GetLastConic());
        ExpectFoci(value, WorldAt(200, 250), WorldAt(320, 250));
        const s_point onCurve = WorldAt(230, 170);
        // A point already on the curve projects onto itself, so getting the same point back shows
        // that the conic passes through it.
        ExpectNear(value.ProjectOntoCurve(onCurve), onCurve, 1e-6);
        SaveCanvas(tool.picture);

        // One undo takes the conic and its three points.
        Undo();
        EXPECT_EQ(Count().all, 0) << tool.command;
        // The next pass compares the whole list of step names with a single entry, so it has to
        // start from an empty history.
        document.ClearUndoHistory();
        Choose("EDIT_SELECT_MODE");
    }
}

TEST_F(FigureToolsTest, ADragFromTheSecondFocusMakesTheEllipseAtTheRelease) {
    Choose("DRAW_ELLIPSE_MODE");
    Click(200, 250);
    // The press sets the second focus and the release sets the point on the curve, so one click
    // and one drag replace three clicks.
    Drag(320, 250, 300, 200);
    auto mode = Current<ktDrawView::DrawCentralConicMode>();
    EXPECT_FALSE(mode->IsDrawing());
    EXPECT_EQ(Count().conics, 1);
    ExpectNear(ConicValue(mode->GetLastConic()).ProjectOntoCurve(WorldAt(300, 200)), WorldAt(300, 200), 1e-6);
}

TEST_F(FigureToolsTest, TheParabolaTakesTheVertexThenTheFocus) {
    Choose("DRAW_PARABOLA_MODE");
    EXPECT_EQ(view->GetModeId(), 12);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Drawing Parabolas"));
    Click(250, 300);
    Click(250, 240);
    const CountItems count = Count();
    EXPECT_EQ(count.points, 2);
    EXPECT_EQ(count.conics, 1);
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Parabola")});
    const s_ellipse value = ConicValue(Current<ktDrawView::DrawParabolaMode>()->GetLastParabola());
    s_vector vertex;
    s_vector focus;
    // For a parabola, Foci gives the vertex first and the focus second. The order matters here, so
    // the points are compared one by one and not with ExpectFoci, which accepts either order.
    value.Foci(vertex, focus);
    ExpectNear(s_point(vertex.x, vertex.y), WorldAt(250, 300), 1e-6);
    ExpectNear(s_point(focus.x, focus.y), WorldAt(250, 240), 1e-6);
    SaveCanvas("Parabola");
    Undo();
    EXPECT_EQ(Count().all, 0);
}

TEST_F(FigureToolsTest, DraggingAFocusKeepsThePointOnTheEllipse) {
    Choose("DRAW_ELLIPSE_MODE");
    Click(200, 250);
    Click(320, 250);
    Click(260, 180);
    const ktItemWeakRef made = Current<ktDrawView::DrawCentralConicMode>()->GetLastConic();
    Choose("EDIT_SELECT_MODE");
    // Starts exactly on the second focus, so that the select tool picks up that point.
    Drag(320, 250, 340, 280);
    const s_ellipse value = ConicValue(made);
    // The focus moved with the pointer; the point on the curve, unmoved, stays on it.
    ExpectFoci(value, WorldAt(200, 250), WorldAt(340, 280));
    ExpectNear(value.ProjectOntoCurve(WorldAt(260, 180)), WorldAt(260, 180), 1e-6);
}


// --- N-gon ---------------------------------------------------------------------------------

TEST_F(FigureToolsTest, AnNgonHasFiveSidesCountedByAFreshVariableEachInItsOwnStep) {
    Choose("DRAW_NGON_MODE");
    // Kept in a variable because the current mode changes under the test: to the count's editor
    // after the second click, then to select mode after Return. The last n-gon is still asked of
    // this tool.
    auto tool = Current<ktDrawView::DrawNgonMode>();
    ASSERT_TRUE(tool);
    EXPECT_EQ(view->GetModeId(), 39);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Drawing N-gons"));
    Click(200, 200);
    Click(260, 200);
    const ktItemLock<ktNgon> first(tool->GetLastNgon());
    ASSERT_TRUE(first);
    EXPECT_EQ(Count().ngons, 1);
    EXPECT_DOUBLE_EQ(first->GetCountValue().GetValue(), 5.0);
    // The count opens for typing at once; its commit records the n-gon's step.
    EXPECT_EQ(view->GetModeId(), ktDrawView::kEditSymbolicModeId);
    // While the count is being edited the n-gon is in the document but not yet in the history.
    EXPECT_TRUE(UndoNames().empty());
    PressReturn();
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add N-gon")});
    SaveCanvas("Ngon");

    Choose("DRAW_NGON_MODE");
    // Return ended in select mode, so the tool was chosen again and has to be looked up anew.
    tool = Current<ktDrawView::DrawNgonMode>();
    ASSERT_TRUE(tool);
    Click(450, 200);
    Click(500, 230);
    PressReturn();
    const ktItemLock<ktNgon> second(tool->GetLastNgon());
    ASSERT_TRUE(second);
    EXPECT_EQ(Count().ngons, 2);
    // Each n-gon counts its sides with a variable of its own.
    EXPECT_NE(first->GetCountText(), second->GetCountText());
    EXPECT_EQ(UndoNames(), (std::vector<wxString>{wxS("Add N-gon"), wxS("Add N-gon")}));
    // Two undos empty the document, so each step also takes back the points and the count variable
    // made with its n-gon.
    Undo();
    Undo();
    EXPECT_EQ(Count().all, 0);
}

// --- Several tools in one figure ------------------------------------------------------------

double ValueOn(const s_line& line, const s_point& p) { return (line.n.x * p.x + line.n.y * p.y + line.c).GetValue(); }

TEST_F(FigureToolsTest, ALineThroughACirclesPointsFollowsThemWhenTheRimIsDragged) {
    Choose("DRAW_CIRCLE_MODE");
    Click(200, 220);
    Click(280, 160);
    const ktItemWeakRef circleItem = Current<ktDrawView::DrawCircleMode>()->GetLastCircle();
    Choose("DRAW_LINE_INFINITE_MODE");
    // The same pixels as the circle's clicks, so the line ties itself to the circle's centre and
    // rim point and makes no points of its own.
    Click(200, 220);
    Click(280, 160);
    const ktItemWeakRef lineItem = Current<ktDrawView::DrawLineInfiniteMode>()->GetLastLine();
    Choose("DRAW_ELLIPSE_MODE");
    Click(380, 300);
    Click(520, 300);
    Click(450, 250);
    Choose("DRAW_PARABOLA_MODE");
    Click(470, 120);
    Click(470, 80);
    Choose("DRAW_NGON_MODE");
    Click(100, 350);
    Click(140, 330);
    // Commits the side count; until then the n-gon's step would be absent from the list below.
    PressReturn();
    EXPECT_EQ(UndoNames(), (std::vector<wxString>{wxS("Add Circle"), wxS("Add Infinite Line"), wxS("Add Conic"),
                                                  wxS("Add Parabola"), wxS("Add N-gon")}));

    Choose("EDIT_SELECT_MODE");
    Drag(280, 160, 300, 240);
    const ktItemLock<ktCircle> circle(circleItem);
    const ktItemLock<ktLineInfinite> line(lineItem);
    ASSERT_TRUE(circle && line);
    // Both positions are read back from the circle after the drag, so the checks below hold the
    // line and the radius to where the points really ended up.
    const s_point centre = circle->GetCenterPosition();
    const s_point rim = circle->GetRadiusPointPosition();
    EXPECT_GT(DistanceBetween(rim, WorldAt(280, 160)), 1e-3);
    // The line stays through the centre and the moved rim point; the circle about the
    // one through the other.
    const s_line value = line->GetEngineObject()->as_line();
    EXPECT_NEAR(ValueOn(value, centre), 0.0, 1e-9);
    EXPECT_NEAR(ValueOn(value, rim), 0.0, 1e-9);
    EXPECT_NEAR(circle->GetEngineObject()->as_circle().radius.GetValue(), DistanceBetween(centre, rim), 1e-9);
    SaveCanvas("SeveralFigureTools");
}

// --- Escape ---------------------------------------------------------------------------------

TEST_F(FigureToolsTest, EscapeAfterTheFirstPositionLeavesNothingAndRecordsNothing) {
    // Each of these figures needs at least two positions, so after one click all of them are still
    // unfinished when Escape comes.
    for (const char* command : {"DRAW_CIRCLE_MODE", "DRAW_LINE_INFINITE_MODE", "DRAW_ELLIPSE_MODE",
                                "DRAW_HYPERBOLA_MODE", "DRAW_PARABOLA_MODE", "DRAW_NGON_MODE"})
        ExpectEscapeLeavesNothing(command, 200, 200);
}

}  // namespace test_figure_tools
}  // namespace qb
