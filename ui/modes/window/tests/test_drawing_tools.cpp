#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/curves/envelope.h"
#include "doc/items/incidence.h"
#include "doc/items/item_visitor.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/polygon.h"
#include "doc/items/vector.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/modes/draw_line_mode.h"
#include "ui/modes/draw_point_mode.h"
#include "ui/modes/draw_poly_line_mode.h"
#include "ui/modes/draw_vector_mode.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_drawing_tools {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

// Counts the document's items by class.
class CountItems : public ktItemVisitor {
public:
    void Visit(ktItem& item, const ktItemWeakRef& /*self*/) override {
        if (dynamic_cast<ktVector*>(&item)) ++vectors;
        else if (dynamic_cast<ktLineSegment*>(&item)) ++segments;
        else if (dynamic_cast<ktPoint*>(&item)) ++points;
        else if (dynamic_cast<ktPolygon*>(&item)) ++polygons;
        else if (dynamic_cast<ktIncidence*>(&item)) ++incidences;
    }
    int incidences = 0;
    int points = 0;
    int segments = 0;
    int vectors = 0;
    int polygons = 0;
};

wxMouseEvent MouseAt(wxEventType type, int x, int y, bool left, bool shift = false) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = left;
    event.SetShiftDown(shift);
    return event;
}

wxKeyEvent Key(wxEventType type, int keyCode) {
    wxKeyEvent event(type);
    event.m_keyCode = keyCode;
    return event;
}

class DrawingToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(
            drawview_window_test::OpenView<ktDrawView>(frame, document, services, view));
        document.ClearUndoHistory();
    }
    void TearDown() override {
        drawview_window_test::CloseView(*services, view, frame);
        DestroyDefaultDisplayProperties();
    }

    void Send(wxEvent& event) {
        event.SetEventObject(view->GetCanvas());
        view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    void Choose(const char* command) {
        wxCommandEvent event(wxEVT_MENU, CommandId(command));
        view->ProcessEvent(event);
    }
    // The pointer comes in, moves there, and the left button goes down and up. The view
    // is painted first: what lies under the pointer is picked from its last paint.
    void Click(int x, int y) {
        view->RepaintNow();
        wxMouseEvent move = MouseAt(wxEVT_MOTION, x, y, false);
        Send(move);
        wxMouseEvent down = MouseAt(wxEVT_LEFT_DOWN, x, y, true);
        Send(down);
        wxMouseEvent up = MouseAt(wxEVT_LEFT_UP, x, y, false);
        Send(up);
    }
    void Drag(int x0, int y0, int x1, int y1) {
        view->RepaintNow();
        wxMouseEvent move = MouseAt(wxEVT_MOTION, x0, y0, false);
        Send(move);
        wxMouseEvent down = MouseAt(wxEVT_LEFT_DOWN, x0, y0, true);
        Send(down);
        wxMouseEvent drag = MouseAt(wxEVT_MOTION, x1, y1, true);
        Send(drag);
        wxMouseEvent up = MouseAt(wxEVT_LEFT_UP, x1, y1, false);
        Send(up);
    }
    void Undo() {
        wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
        view->ProcessEvent(undo);
    }
    CountItems Count() {
        CountItems count;
        document.VisitItems(count, false);
        return count;
    }
    // The names of the recorded steps: the history's first entry holds the state before
    // the first step (under that step's name), the others one step each.
    std::vector<wxString> UndoNames() {
        std::vector<wxString> names = document.GetCommandProcessor()->GetNames();
        if (!names.empty()) names.erase(names.begin());
        return names;
    }
    s_point WorldAt(int x, int y) const { return view->GetTransform()->DeviceToWorld(wxPoint(x, y)); }
    template <class ModeClass>
    std::shared_ptr<ModeClass> Current() const {
        return std::dynamic_pointer_cast<ModeClass>(view->GetMode());
    }

    results_test_support::ResultsEnvironment environment;
    // The previews draw through the item images, which ask the view's services for the
    // view's scale.
    ktScopedViewServices viewServices{std::make_shared<views_test::FakeViewServices>()};
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
};

void ExpectNear(const s_point& a, const s_point& b) {
    EXPECT_NEAR(a.x.GetValue(), b.x.GetValue(), 1e-9);
    EXPECT_NEAR(a.y.GetValue(), b.y.GetValue(), 1e-9);
}

// --- The segment tool ---------------------------------------------------------------------

TEST_F(DrawingToolsTest, TwoClicksMakeASegmentWithItsEndsInOneUndoEntry) {
    Choose("DRAW_LINE_SEGMENT_MODE");
    ASSERT_TRUE(Current<ktDrawView::DrawLineMode>());
    EXPECT_EQ(view->GetModeId(), 5);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Drawing Segments"));

    Click(100, 100);
    // The first click only starts the figure: a rubber band, nothing in the document.
    EXPECT_TRUE(Current<ktDrawView::DrawLineMode>()->IsDrawing());
    EXPECT_EQ(Count().points, 0);
    EXPECT_TRUE(UndoNames().empty());

    Click(200, 160);
    const CountItems count = Count();
    EXPECT_EQ(count.points, 2);
    EXPECT_EQ(count.segments, 1);
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Line Segment")});
    EXPECT_FALSE(Current<ktDrawView::DrawLineMode>()->IsDrawing());

    // The segment runs between the two clicks.
    const ktItemLock<ktLineSegment> segment(Current<ktDrawView::DrawLineMode>()->GetLastSegment());
    ASSERT_TRUE(segment);
    s_point start;
    s_point end;
    ASSERT_TRUE(segment->GetStartPosition(start));
    ASSERT_TRUE(segment->GetEndPosition(end));
    ExpectNear(start, WorldAt(100, 100));
    ExpectNear(end, WorldAt(200, 160));

    // One undo takes the segment and both points.
    Undo();
    const CountItems undone = Count();
    EXPECT_EQ(undone.points, 0);
    EXPECT_EQ(undone.segments, 0);
}

TEST_F(DrawingToolsTest, APressDragReleaseMakesTheSegmentAndAShortDragKeepsTheRubberBand) {
    Choose("DRAW_LINE_SEGMENT_MODE");
    Drag(100, 100, 104, 102);
    auto tool = Current<ktDrawView::DrawLineMode>();
    // Under 6 pixels: no drag, the figure is still under way.
    EXPECT_TRUE(tool->IsDrawing());
    EXPECT_EQ(Count().segments, 0);
    Choose("DRAW_LINE_SEGMENT_MODE");  // back to selecting drops it
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);

    Choose("DRAW_LINE_SEGMENT_MODE");
    tool = Current<ktDrawView::DrawLineMode>();
    Drag(100, 100, 180, 100);
    EXPECT_FALSE(tool->IsDrawing());
    EXPECT_FALSE(tool->IsDragged());
    EXPECT_EQ(Count().segments, 1);
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Line Segment")});
    // The capture taken for the drag is given back.
    EXPECT_FALSE(view->CanvasHasCapture());
}

TEST_F(DrawingToolsTest, ASecondEndWithinTenPixelsEndsTheFigureWithoutMakingAnything) {
    Choose("DRAW_LINE_SEGMENT_MODE");
    Click(100, 100);
    Click(108, 95);
    EXPECT_FALSE(Current<ktDrawView::DrawLineMode>()->IsDrawing());
    EXPECT_EQ(Count().points, 0);
    EXPECT_TRUE(UndoNames().empty());
}

TEST_F(DrawingToolsTest, ShiftKeepsTheSecondEndOnTheAxisThroughTheFirst) {
    Choose("DRAW_LINE_SEGMENT_MODE");
    Click(100, 100);
    wxMouseEvent move = MouseAt(wxEVT_MOTION, 200, 130, false, true);
    Send(move);
    wxMouseEvent down = MouseAt(wxEVT_LEFT_DOWN, 200, 130, true, true);
    Send(down);
    const ktItemLock<ktLineSegment> segment(Current<ktDrawView::DrawLineMode>()->GetLastSegment());
    ASSERT_TRUE(segment);
    s_point end;
    ASSERT_TRUE(segment->GetEndPosition(end));
    ExpectNear(end, WorldAt(200, 100));
}

TEST_F(DrawingToolsTest, EscapeDropsTheFigureAndSelectsUndoWhileDrawingLeavesTheDocument) {
    Choose("DRAW_LINE_SEGMENT_MODE");
    Click(100, 100);
    Click(200, 100);
    Click(300, 100);
    auto tool = Current<ktDrawView::DrawLineMode>();
    ASSERT_TRUE(tool->IsDrawing());
    // Undo while the rubber band is shown takes back the rubber band only.
    Undo();
    EXPECT_FALSE(tool->IsDrawing());
    EXPECT_EQ(Count().segments, 1);
    // A second undo undoes the document's step.
    Undo();
    EXPECT_EQ(Count().segments, 0);

    Click(100, 100);
    ASSERT_TRUE(tool->IsDrawing());
    wxKeyEvent escape = Key(wxEVT_KEY_DOWN, WXK_ESCAPE);
    Send(escape);
    EXPECT_FALSE(tool->IsDrawing());
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
}

TEST_F(DrawingToolsTest, TheSameToolChosenTwiceSelectsAndAnotherToolSwaps) {
    Choose("DRAW_LINE_SEGMENT_MODE");
    EXPECT_EQ(view->GetModeId(), 5);
    wxUpdateUIEvent mark(CommandId("DRAW_LINE_SEGMENT_MODE"));
    view->ProcessEvent(mark);
    EXPECT_TRUE(mark.GetChecked());
    EXPECT_TRUE(mark.GetEnabled());
    Choose("DRAW_LINE_SEGMENT_MODE");
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    for (const auto& [command, id] : std::vector<std::pair<const char*, int>>{
             {"DRAW_POINT_MODE", 4}, {"DRAW_POLYGON_MODE", 7}, {"DRAW_LINE_VECTOR_MODE", 8}, {"DRAW_LINE_SEGMENT_MODE", 5}}) {
        Choose(command);
        EXPECT_EQ(view->GetModeId(), id) << command;
        EXPECT_EQ(frame->notices.back().value, id) << command;
        EXPECT_EQ(view->GetModeCount(), 1u);
    }
}

TEST_F(DrawingToolsTest, TheRubberBandJoinsTheFirstEndToThePointer) {
    Choose("DRAW_LINE_SEGMENT_MODE");
    Click(100, 100);
    wxMouseEvent move = MouseAt(wxEVT_MOTION, 220, 100, false);
    Send(move);
    RecordingDC target;
    dvDC dc(&target);
    view->GetMode()->DrawFeedback(dc, view->GetTransform());
    int lines = 0;
    int discs = 0;
    for (const std::string& entry : target.GetLog()) {
        if (entry.rfind("line 100,100 220,100", 0) == 0) ++lines;
        if (entry.rfind("ellipse", 0) == 0) ++discs;
    }
    EXPECT_EQ(lines, 1) << target.GetLogText();
    // The first end and the point at the pointer.
    EXPECT_EQ(discs, 2) << target.GetLogText();
}

// --- The point, vector and polygon tools --------------------------------------------------

TEST_F(DrawingToolsTest, ThePointToolPlacesAPointAtTheRelease) {
    Choose("DRAW_POINT_MODE");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Drawing Points"));
    wxMouseEvent move = MouseAt(wxEVT_MOTION, 50, 60, false);
    Send(move);
    // The preview point follows the pointer.
    auto tool = Current<ktDrawView::DrawPointMode>();
    ASSERT_TRUE(tool->GetPreviewPoint().AsPoint());
    ExpectNear(tool->GetPreviewPoint()->as_point(), WorldAt(50, 60));
    // Pressed here, released there: the point is where the button went up.
    wxMouseEvent down = MouseAt(wxEVT_LEFT_DOWN, 50, 60, true);
    Send(down);
    wxMouseEvent up = MouseAt(wxEVT_LEFT_UP, 90, 70, false);
    Send(up);
    EXPECT_EQ(Count().points, 1);
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Point")});
    const ktItemLock<ktPoint> point(tool->GetLastPoint());
    ASSERT_TRUE(point);
    ExpectNear(point->GetPositionOrOrigin(), WorldAt(90, 70));
}

// Over a segment the point tool marks the segment and shows the incidence the new point
// would get; the mark is only a preview and the document gains nothing from it.
TEST_F(DrawingToolsTest, ThePointToolPreviewsItsIncidenceWithTheSegmentUnderThePointer) {
    Choose("DRAW_LINE_SEGMENT_MODE");
    Click(100, 100);
    Click(300, 100);
    ASSERT_EQ(Count().segments, 1);
    Choose("DRAW_POINT_MODE");
    document.DeselectAll();
    view->RepaintNow();
    const auto feedbackLines = [this](int x, int y) {
        wxMouseEvent move = MouseAt(wxEVT_MOTION, x, y, false);
        Send(move);
        RecordingDC target;
        dvDC dc(&target);
        view->GetMode()->DrawFeedback(dc, view->GetTransform());
        int lines = 0;
        for (const std::string& entry : target.GetLog()) lines += entry.rfind("line", 0) == 0 ? 1 : 0;
        return std::make_pair(lines, target.GetLogText());
    };
    const auto [awayLines, awayLog] = feedbackLines(200, 250);
    EXPECT_EQ(awayLines, 0) << awayLog;
    const auto [onLines, onLog] = feedbackLines(200, 101);
    EXPECT_GE(onLines, 2) << "the bow-tie mark across the segment\n" << onLog;
    EXPECT_EQ(Count().incidences, 0);
    EXPECT_EQ(Count().points, 2);
}

namespace {
class EnvelopeCounter final : public ktEnvelopeItemListener {
public:
    void OnEnvelopeChanged(const ktItemWeakRef& /*envelope*/) override { ++count; }
    int count = 0;
};

// The first point and the segment of a figure.
class PointAndSegment : public ktItemVisitor {
public:
    void Visit(ktItem& /*item*/, const ktItemWeakRef& /*self*/) override {}
    void VisitPoint(ktPoint& /*item*/, const ktItemWeakRef& self) override {
        if (point.expired()) point = self;
    }
    void VisitLineSegment(ktLineSegment& /*item*/, const ktItemWeakRef& self) override { segment = self; }
    ktItemWeakRef point;
    ktItemWeakRef segment;
};
}  // namespace

// The hide-and-show command pushes its mode over the current one; hidden envelopes are
// drawn afresh when it starts and when it ends (they are drawn faded while it is current).
// A click hides a shown segment, and a second click shows it again.
TEST_F(DrawingToolsTest, TheHideAndShowModeRedrawsHiddenEnvelopesAndTogglesWhatIsClicked) {
    Choose("DRAW_LINE_SEGMENT_MODE");
    Click(100, 100);
    Click(300, 100);
    ASSERT_EQ(Count().segments, 1);
    Choose("EDIT_SELECT_MODE");
    PointAndSegment figure;
    document.VisitItems(figure, false);
    const ktItemWeakRef point = figure.point;
    ASSERT_FALSE(point.expired());
    const ktItemLock<ktEnvelope> hidden(
        document.AddTrace({point}, SymScalar(L"k", HBReal(0.0)), HBReal(0.0), HBReal(1.0), HBReal(3.0)));
    const ktItemLock<ktEnvelope> shown(
        document.AddTrace({point}, SymScalar(L"m", HBReal(0.0)), HBReal(0.0), HBReal(1.0), HBReal(3.0)));
    ASSERT_TRUE(hidden && shown);
    ASSERT_TRUE(document.SetItemHidden(hidden.GetReference(), true));
    auto hiddenCounter = std::make_shared<EnvelopeCounter>();
    auto shownCounter = std::make_shared<EnvelopeCounter>();
    hidden->AddListener(hiddenCounter);
    shown->AddListener(shownCounter);

    Choose("VIEW_TOGGLE_SHOW");
    EXPECT_EQ(view->GetModeId(), ktDrawView::kHideShowModeId);
    EXPECT_EQ(view->GetModeCount(), 2u) << "pushed over the select mode";
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Toggling Hidden"));
    EXPECT_EQ(hiddenCounter->count, 1);
    EXPECT_EQ(shownCounter->count, 0);

    const auto segmentHidden = [this, &figure] {
        return !figure.segment.lock()->IsShown(*document.CreateItemLookup(), false);
    };
    view->RepaintNow();
    // The pointer over a shown item marks it in the selection colour: a click hides it.
    wxMouseEvent over = MouseAt(wxEVT_MOTION, 200, 100, false);
    Send(over);
    EXPECT_EQ(figure.segment.lock()->GetHighlightKind(), 7);
    wxMouseEvent down = MouseAt(wxEVT_LEFT_DOWN, 200, 100, true);
    Send(down);
    EXPECT_TRUE(segmentHidden());
    EXPECT_EQ(UndoNames().back(), wxS("Hide Item"));
    const size_t stepsBefore = UndoNames().size();
    view->RepaintNow();
    Send(down);
    EXPECT_FALSE(segmentHidden()) << "the hidden segment is drawn faded and can be clicked";
    EXPECT_EQ(UndoNames().back(), wxS("Show Item"));
    EXPECT_EQ(UndoNames().size(), stepsBefore + 1) << "one click, one step";

    wxKeyEvent escape = Key(wxEVT_KEY_DOWN, WXK_ESCAPE);
    Send(escape);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(figure.segment.lock()->GetHighlightKind(), -1) << "the mark goes with the mode";
    EXPECT_EQ(hiddenCounter->count, 2);
    EXPECT_EQ(shownCounter->count, 0);
}

TEST_F(DrawingToolsTest, TheVectorRunsFromTheFirstClickToTheSecond) {
    Choose("DRAW_LINE_VECTOR_MODE");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Drawing Vectors"));
    Click(100, 100);
    Click(40, 200);
    const CountItems count = Count();
    EXPECT_EQ(count.vectors, 1);
    EXPECT_EQ(count.points, 2);
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Vector")});
    const ktItemLock<ktVector> vector(Current<ktDrawView::DrawVectorMode>()->GetLastVector());
    ASSERT_TRUE(vector);
    ASSERT_NE(vector->GetStartPointObject(), nullptr);
    ExpectNear(vector->GetStartPointObject()->as_point(), WorldAt(100, 100));
    ExpectNear(vector->GetEndPointObject()->as_point(), WorldAt(40, 200));
}

TEST_F(DrawingToolsTest, EndsAndFiguresOfOneToolShareNoStep) {
    // Two segments one after the other: two entries of their own.
    Choose("DRAW_LINE_SEGMENT_MODE");
    Click(100, 100);
    Click(200, 100);
    Click(100, 200);
    Click(200, 200);
    EXPECT_EQ(UndoNames(), (std::vector<wxString>{wxS("Add Line Segment"), wxS("Add Line Segment")}));
    Undo();
    EXPECT_EQ(Count().segments, 1);
    EXPECT_EQ(Count().points, 2);
}

TEST_F(DrawingToolsTest, ThePolygonToolChainsItsSidesEachInItsOwnStep) {
    Choose("DRAW_POLYGON_MODE");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Drawing Polygons"));
    Click(100, 100);
    Click(200, 100);
    auto tool = Current<ktDrawView::DrawPolyLineMode>();
    // The next side starts where the last one ended.
    EXPECT_TRUE(tool->IsDrawing());
    Click(150, 200);
    EXPECT_TRUE(tool->IsDrawing());
    EXPECT_EQ(tool->GetSides().size(), 2u);
    EXPECT_EQ(UndoNames(), (std::vector<wxString>{wxS("Add Line Segment"), wxS("Add Line Segment")}));
    // A second click on the vertex just placed makes no side and appends nothing.
    Click(152, 203);
    EXPECT_EQ(tool->GetSides().size(), 2u);
    EXPECT_EQ(Count().segments, 2);
    EXPECT_TRUE(tool->IsDrawing());
}

// --- Snapping to what is there ------------------------------------------------------------

TEST_F(DrawingToolsTest, AClickOnAnExistingPointReusesItWithoutAStep) {
    Choose("DRAW_POINT_MODE");
    Click(100, 100);
    ASSERT_EQ(Count().points, 1);
    Click(103, 98);
    EXPECT_EQ(Count().points, 1);
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Point")});
}

TEST_F(DrawingToolsTest, ASegmentFromAnExistingPointUsesThatPoint) {
    Choose("DRAW_POINT_MODE");
    Click(100, 100);
    Choose("DRAW_LINE_SEGMENT_MODE");
    Click(101, 101);
    Click(200, 100);
    EXPECT_EQ(Count().points, 2);
    EXPECT_EQ(Count().segments, 1);
    // The existing end stays where it was.
    const ktItemLock<ktLineSegment> segment(Current<ktDrawView::DrawLineMode>()->GetLastSegment());
    ASSERT_TRUE(segment);
    s_point start;
    ASSERT_TRUE(segment->GetStartPosition(start));
    ExpectNear(start, WorldAt(100, 100));
}

TEST_F(DrawingToolsTest, APointClickedOnASegmentStaysOnIt) {
    Choose("DRAW_LINE_SEGMENT_MODE");
    Click(100, 100);
    Click(300, 100);
    Choose("DRAW_POINT_MODE");
    Click(200, 102);
    const CountItems count = Count();
    EXPECT_EQ(count.points, 3);
    EXPECT_EQ(count.incidences, 1);
    EXPECT_EQ(UndoNames().back(), wxS("Add Point"));
    // The incidence holds it on the segment's line.
    const ktItemLock<ktPoint> point(Current<ktDrawView::DrawPointMode>()->GetLastPoint());
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->GetPositionOrOrigin().y.GetValue(), WorldAt(200, 100).y.GetValue(), 1e-6);
}

TEST_F(DrawingToolsTest, ThePolygonClosesOnItsFirstVertexInAStepOfItsOwn) {
    Choose("DRAW_POLYGON_MODE");
    Click(100, 100);
    Click(200, 100);
    Click(150, 200);
    Click(101, 99);
    const CountItems count = Count();
    EXPECT_EQ(count.points, 3);
    EXPECT_EQ(count.segments, 3);
    EXPECT_EQ(count.polygons, 1);
    EXPECT_EQ(UndoNames(), (std::vector<wxString>{wxS("Add Line Segment"), wxS("Add Line Segment"),
                                                  wxS("Add Line Segment"), wxS("Add Polygon")}));
    auto tool = Current<ktDrawView::DrawPolyLineMode>();
    EXPECT_TRUE(tool->GetSides().empty());
    EXPECT_FALSE(tool->IsDrawing());
}

// Over the triangle A (100, 100), B (200, 100), C (150, 200) drawn with the segment tool:
// three points, three segments, three steps.
class PolygonOverSidesTest : public DrawingToolsTest {
protected:
    void SetUp() override {
        DrawingToolsTest::SetUp();
        if (HasFatalFailure()) return;
        Choose("DRAW_LINE_SEGMENT_MODE");
        for (const wxPoint& p : {wxPoint(100, 100), wxPoint(200, 100), wxPoint(200, 100), wxPoint(150, 200),
                                 wxPoint(150, 200), wxPoint(100, 100)})
            Click(p.x, p.y);
        ASSERT_EQ(Count().points, 3);
        ASSERT_EQ(Count().segments, 3);
        ASSERT_EQ(UndoNames().size(), 3u);
    }
    // The polygon tool round the corners, back to the first (a pixel off, as a hand would).
    void DrawPolygon(const std::vector<wxPoint>& corners) {
        // Chosen again while current, the tool would hand over to selecting.
        if (view->GetModeId() != ktDrawView::DrawPolyLineMode::kModeId) Choose("DRAW_POLYGON_MODE");
        for (const wxPoint& p : corners) Click(p.x, p.y);
        Click(corners.front().x + 1, corners.front().y - 1);
    }
};

// The pointer over a corner of the polygon: the tools that place points highlight the
// corner, which a click would take, not the two sides that meet there.
TEST_F(PolygonOverSidesTest, TheToolsHighlightTheCornerUnderThePointerNotItsSides) {
    DrawPolygon({{100, 100}, {200, 100}, {150, 200}});
    ktItemWeakRef corner;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
        s_point at;
        if (std::dynamic_pointer_cast<ktPoint>(item) && item->GetPosition(at) &&
            view->GetTransform()->WorldToDevicePoint(at) == wxPoint(100, 100))
            corner = item;
    }
    ASSERT_FALSE(corner.expired());
    for (const char* tool : {"DRAW_POINT_MODE", "DRAW_LINE_SEGMENT_MODE", "DRAW_POLYGON_MODE"}) {
        SCOPED_TRACE(tool);
        Choose("EDIT_SELECT_MODE");
        Choose(tool);
        for (const wxPoint& at : {wxPoint(100, 100), wxPoint(102, 98)}) {
            document.DeselectAll();
            view->RepaintNow();
            wxMouseEvent move = MouseAt(wxEVT_MOTION, at.x, at.y, false);
            Send(move);
            std::vector<ktItemPtr> highlighted;
            for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
                if (item->IsSelected()) highlighted.push_back(item);
            ASSERT_EQ(highlighted.size(), 1u) << at.x << "," << at.y;
            EXPECT_EQ(highlighted.front(), corner.lock());
        }
    }
}

TEST_F(PolygonOverSidesTest, ThePolygonToolMakesThePolygonOverExistingSides) {
    DrawPolygon({{100, 100}, {200, 100}, {150, 200}});
    const CountItems count = Count();
    EXPECT_EQ(count.polygons, 1);
    // The sides and corners are those that were there: none is duplicated.
    EXPECT_EQ(count.segments, 3);
    EXPECT_EQ(count.points, 3);
    // Only the polygon is new, in one step.
    EXPECT_EQ(UndoNames(), (std::vector<wxString>{wxS("Add Line Segment"), wxS("Add Line Segment"),
                                                  wxS("Add Line Segment"), wxS("Add Polygon")}));
    auto tool = Current<ktDrawView::DrawPolyLineMode>();
    EXPECT_TRUE(tool->GetSides().empty());
    EXPECT_FALSE(tool->IsDrawing());
    EXPECT_TRUE(tool->GetNotice().empty());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Drawing Polygons"));
    Undo();
    EXPECT_EQ(Count().polygons, 0);
    EXPECT_EQ(Count().segments, 3);
}

TEST_F(PolygonOverSidesTest, ASecondPolygonOnTheSameSidesIsNotMadeAndTheToolSaysWhy) {
    DrawPolygon({{100, 100}, {200, 100}, {150, 200}});
    ASSERT_EQ(Count().polygons, 1);
    const std::size_t steps = UndoNames().size();
    // The same sides the other way round, from another corner.
    DrawPolygon({{150, 200}, {200, 100}, {100, 100}});
    EXPECT_EQ(Count().polygons, 1);
    EXPECT_EQ(Count().segments, 3);
    EXPECT_EQ(UndoNames().size(), steps);
    auto tool = Current<ktDrawView::DrawPolyLineMode>();
    EXPECT_FALSE(tool->IsDrawing());
    EXPECT_TRUE(tool->GetSides().empty());
    const wxString why = wxS("The polygon on these sides exists already, so no new one was made.");
    EXPECT_EQ(tool->GetNotice(), why);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Drawing Polygons. ") + why);
    // The next press goes on drawing, and the notice goes.
    Click(40, 200);
    EXPECT_TRUE(tool->GetNotice().empty());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Drawing Polygons"));
}

TEST_F(PolygonOverSidesTest, ASegmentFromACornerWhereTwoSidesMeetStartsAtThatCorner) {
    // The segment tool that drew the triangle is still current.
    ASSERT_EQ(view->GetModeId(), ktDrawView::DrawLineMode::kModeId);
    Click(101, 101);
    Click(40, 200);
    EXPECT_EQ(Count().points, 4);
    EXPECT_EQ(Count().segments, 4);
    const ktItemLock<ktLineSegment> segment(Current<ktDrawView::DrawLineMode>()->GetLastSegment());
    ASSERT_TRUE(segment);
    s_point start;
    ASSERT_TRUE(segment->GetStartPosition(start));
    ExpectNear(start, WorldAt(100, 100));
    EXPECT_EQ(UndoNames().back(), wxS("Add Line Segment"));
    EXPECT_EQ(UndoNames().size(), 4u);
}

}  // namespace test_drawing_tools
}  // namespace qb
