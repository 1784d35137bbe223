#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/curves/function.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/result_options.h"
#include "doc/model/results/tests/results_test_support.h"
#include "doc/model/tests/doc_test_support.h"
#include "doc/model/tests/selection_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/graph/gcurve.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/recording_dc.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/modes/drag_mode.h"
#include "ui/modes/grips.h"
#include "ui/modes/select/tests/select_test_view.h"
#include "ui/modes/select_mode.h"
#include "ui/views/item_target.h"

namespace qb {
namespace test_select_mode_window {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;
using select_window_test::SelectTestView;

constexpr int kNoKeys = 0;
constexpr int kShift = 1;
constexpr int kControl = 2;

class SelectModeWindow : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new TestViewFrame();
        frame->Show();
        document.SetFrameServices(services);
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        document.SetFilename(wxS("/tmp/figures/select.qb"), false);
        view = std::make_unique<SelectTestView>();
        services->view = view.get();
        ASSERT_TRUE(view->OnCreate(&document, 0));
        view->GetCanvas()->GetTransform()->SetResolution(96, 96);
        // The canvas takes its size from the frame's layout: the figure is recorded over it.
        ASSERT_TRUE(drawview_window_test::PumpEventsUntil(
            [this] { return view->GetCanvasClientSize().x > 300 && view->GetCanvasClientSize().y > 200; }));
        // The world's origin in the middle of the canvas (millimetres on the page), so that
        // the figures around it are on screen.
        const wxSize size = view->GetCanvasClientSize();
        view->GetCanvas()->GetTransform()->SetWorldOriginOnPage(
            s_point(HBReal(size.x / 2 * 25.4 / 96), HBReal(size.y / 2 * 25.4 / 96)));
    }
    void TearDown() override {
        drawview_window_test::CloseView(*services, view, frame);
        DestroyDefaultDisplayProperties();
    }

    // --- Figure ---
    ktItemWeakRef Point(double x, double y) {
        ktDoc::CommandScope step(&document, wxS("Add Point"));
        const ktItemWeakRef point = document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
        step.SetDiscard(false);
        return point;
    }
    ktItemWeakRef Segment(const ktItemWeakRef& a, const ktItemWeakRef& b) {
        ktDoc::CommandScope step(&document, wxS("Add Line Segment"));
        const ktItemWeakRef segment = document.AddLineSegment(a, b);
        step.SetDiscard(false);
        return segment;
    }
    // The line a x + b y + c = 0.
    ktItemWeakRef Line(double a, double b, double c) {
        ktDoc::CommandScope step(&document, wxS("Add Infinite Line"));
        const ktItemWeakRef line = document.AddLineInfinite(s_line(HBReal(a), HBReal(b), HBReal(c)), {});
        step.SetDiscard(false);
        return line;
    }

    // --- Positions ---
    const ViewTransform& Transform() { return *view->GetTransform(); }
    wxPoint DeviceOf(double x, double y) { return Transform().WorldToDevicePoint(s_point(HBReal(x), HBReal(y))); }
    wxPoint DeviceOf(const ktItemWeakRef& item) { return Transform().WorldToDevicePoint(item.lock()->GetPositionOrOrigin()); }
    double PixelsPerUnit() {
        const wxPoint a = DeviceOf(0, 0), b = DeviceOf(1, 0);
        return b.x - a.x;
    }
    s_point WorldOf(const ktItemWeakRef& item) { return item.lock()->GetPositionOrOrigin(); }

    // --- Events through the view's handlers ---
    // What a paint records of the figure, which picking and the marquee read: brought up
    // to date before every press, as the canvas's paints would have done.
    void Record() {
        RecordingDC device;
        dvDC dc(&device);
        dc.SetViewRect(wxRect(wxPoint(0, 0), view->GetCanvasClientSize()));
        view->RecordItems(dc);
    }
    bool Send(wxEvent& event) {
        event.SetEventObject(view->GetCanvas());
        return view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    void Mouse(wxEventType type, const wxPoint& at, bool left, int keys = kNoKeys) {
        if (type != wxEVT_MOTION) Record();
        wxMouseEvent event(type);
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = left;
        event.SetShiftDown((keys & kShift) != 0);
        event.SetControlDown((keys & kControl) != 0);
        Send(event);
    }
    void Press(const wxPoint& at, int keys = kNoKeys) { Mouse(wxEVT_LEFT_DOWN, at, true, keys); }
    void Move(const wxPoint& at, int keys = kNoKeys) { Mouse(wxEVT_MOTION, at, true, keys); }
    void Release(const wxPoint& at, int keys = kNoKeys) { Mouse(wxEVT_LEFT_UP, at, false, keys); }
    void Click(const wxPoint& at, int keys = kNoKeys) {
        Press(at, keys);
        Release(at, keys);
    }
    void Idle() {
        wxIdleEvent idle;
        Send(idle);
    }
    void Key(wxEventType type, int code, int keys = kNoKeys) {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        event.m_uniChar = code < 128 ? static_cast<wxChar>(code) : 0;
        event.SetShiftDown((keys & kShift) != 0);
        event.SetControlDown((keys & kControl) != 0);
        Send(event);
    }

    // --- Pictures ---
    // The canvas painted as its paint handler paints it (white, then the figure through a
    // graphics context with the value buffers), into a bitmap saved as
    // select-window/<test>-<suffix>.png in the build folder for a person to look at.
    wxImage Paint(const char* suffix) {
        const wxSize size = view->GetCanvasClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC memory(bitmap);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            wxGCDC graphics(memory);
            view->GetCanvas()->Draw(graphics, true, true);
        }
        const wxImage image = bitmap.ConvertToImage();
        wxFileName::Mkdir("select-window", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        image.SaveFile("select-window/" + name + "-" + suffix + ".png", wxBITMAP_TYPE_PNG);
        return image;
    }

    // --- State ---
    std::shared_ptr<ktDrawView::SelectMode> Select() {
        return std::dynamic_pointer_cast<ktDrawView::SelectMode>(view->GetMode());
    }
    bool Selected(const ktItemWeakRef& item) { return item.lock()->IsSelected(); }
    int SelectionCount() {
        document.MarkSelectionOutOfDate();
        return document.GetSelectionCount();
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }

    results_test_support::ResultsEnvironment environment;
    ktScopedViewServices viewServices{std::make_shared<ktDrawViewServices>()};
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::unique_ptr<SelectTestView> view;
};

// --- Clicks -------------------------------------------------------------------------------------

TEST_F(SelectModeWindow, ClicksSelectAddToggleAndClear) {
    const ktItemWeakRef a = Point(-2, 0);
    const ktItemWeakRef b = Point(2, 0);
    ASSERT_TRUE(Select());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Selecting"));

    Click(DeviceOf(a));
    EXPECT_TRUE(Selected(a));
    EXPECT_EQ(SelectionCount(), 1);
    // The click point is the item's anchor.
    EXPECT_NEAR(a.lock()->GetAnchor().x.GetValue(), -2.0, 0.1);

    // A plain click replaces the selection.
    Click(DeviceOf(b));
    EXPECT_FALSE(Selected(a));
    EXPECT_TRUE(Selected(b));

    // Shift adds; Shift on a selected item keeps it.
    Click(DeviceOf(a), kShift);
    EXPECT_EQ(SelectionCount(), 2);
    Click(DeviceOf(a), kShift);
    EXPECT_EQ(SelectionCount(), 2);

    // Control toggles.
    Click(DeviceOf(b), kControl);
    EXPECT_FALSE(Selected(b));
    Click(DeviceOf(b), kControl);
    EXPECT_TRUE(Selected(b));

    // Empty canvas with a modifier keeps the selection, without clears it.
    Click(DeviceOf(0, 3), kShift);
    EXPECT_EQ(SelectionCount(), 2);
    Click(DeviceOf(0, 3), kControl);
    EXPECT_EQ(SelectionCount(), 2);
    Click(DeviceOf(0, 3));
    EXPECT_EQ(SelectionCount(), 0);
    // Selecting records nothing to undo.
    EXPECT_EQ(LastEntry(), wxS("Add Point"));
}

TEST_F(SelectModeWindow, WithSmartBoardAPlainClickTogglesAndEmptyCanvasKeepsTheSelection) {
    const ktItemWeakRef a = Point(-2, 0);
    const ktItemWeakRef b = Point(2, 0);
    Select()->SetSmartBoard(true);
    Click(DeviceOf(a));
    Click(DeviceOf(b));
    EXPECT_EQ(SelectionCount(), 2);
    Click(DeviceOf(a));
    EXPECT_FALSE(Selected(a));
    Click(DeviceOf(0, 3));
    EXPECT_TRUE(Selected(b));
}

TEST_F(SelectModeWindow, AMotionOfTwoPixelsIsStillAClick) {
    const ktItemWeakRef a = Point(0, 0);
    const wxPoint at = DeviceOf(a);
    const s_point before = WorldOf(a);
    Press(at);
    Move(at + wxPoint(2, 0));
    Idle();
    Release(at + wxPoint(2, 0));
    EXPECT_TRUE(Selected(a));
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(WorldOf(a).x.GetValue(), before.x.GetValue());
}

// --- Parents' highlight --------------------------------------------------------------------------

TEST_F(SelectModeWindow, ASingleItemsParentsAreHighlightedForThreeSeconds) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef label = document.FindLabelForPoint(a);
    ASSERT_FALSE(label.expired());
    // Select the label alone: its point is its parent.
    label.lock()->SetSelected(true);
    document.MarkSelectionOutOfDate();
    const wxPoint at = DeviceOf(3, 3);
    Select()->RefreshSelectionAids(&document, &at, true);
    EXPECT_EQ(a.lock()->GetHighlightKind(), 20);
    ktDrawView::SelectMode::ItemParentHiglightOffTimer* timer = Select()->GetParentHighlightTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_TRUE(timer->IsOneShot());
    EXPECT_EQ(timer->GetInterval(), 3000);
    timer->Notify();
    EXPECT_EQ(a.lock()->GetHighlightKind(), -1);
}

// --- Marquee -------------------------------------------------------------------------------------

TEST_F(SelectModeWindow, AMarqueeSelectsWhatItTouchesAndWithControlOnlyWhatItHolds) {
    const ktItemWeakRef a = Point(-2, 1);
    const ktItemWeakRef b = Point(2, 1);
    const ktItemWeakRef c = Point(0, -3);
    const ktItemWeakRef ab = Segment(a, b);
    // Around A and across AB, left of the vertical axis.
    const wxPoint from = DeviceOf(-3, 2);
    const wxPoint to = DeviceOf(-1, 0);
    Press(from);
    Move(from + wxPoint(5, 5));
    Move(to);
    auto mode = Select();
    EXPECT_TRUE(mode->IsMarqueeActive());
    EXPECT_TRUE(Selected(a));
    EXPECT_TRUE(Selected(ab));
    EXPECT_FALSE(Selected(b));
    EXPECT_FALSE(Selected(c));

    // Control during the marquee: only what lies inside.
    Key(wxEVT_KEY_DOWN, WXK_CONTROL, kControl);
    EXPECT_TRUE(Selected(a));
    EXPECT_FALSE(Selected(ab));
    Key(wxEVT_KEY_UP, WXK_CONTROL, kNoKeys);
    EXPECT_TRUE(Selected(ab));

    Release(to);
    EXPECT_FALSE(mode->IsMarqueeActive());
    // A, AB and A's name beside it.
    EXPECT_TRUE(Selected(document.FindLabelForPoint(a)));
    EXPECT_EQ(SelectionCount(), 3);

    // A new marquee starts a new selection: around everything, the three names included.
    const wxPoint wide = DeviceOf(-4, 4);
    Press(wide);
    Move(DeviceOf(4, -4));
    Release(DeviceOf(4, -4));
    EXPECT_EQ(SelectionCount(), 7);
}

namespace {
class AxisFinder : public ktItemVisitor {
public:
    void VisitLineAxis(ktLineAxis& /*item*/, const ktItemWeakRef& self) override { axes.push_back(self); }
    std::vector<ktItemWeakRef> axes;
};
}  // namespace

// The axes cross the marquee but are set aside by the document, which remembers them: they
// are neither dragged nor deleted with what the marquee caught.
TEST_F(SelectModeWindow, AMarqueeAcrossTheAxesLeavesThemSetAsideByTheDocument) {
    document.AddAxes();
    view->GetAxesProperties().SetVisible(true);
    view->SyncAxisItems();
    AxisFinder finder;
    document.VisitItems(finder, false);
    ASSERT_EQ(finder.axes.size(), 2u);
    const ktItemWeakRef a = Point(1, 1);
    const wxPoint from = DeviceOf(-2, 2);
    const wxPoint to = DeviceOf(2, -2);
    Press(from);
    Move(from + wxPoint(5, 5));
    Move(to);
    Release(to);
    EXPECT_TRUE(Selected(a));
    for (const ktItemWeakRef& axis : finder.axes) EXPECT_FALSE(Selected(axis));
    EXPECT_EQ(SelectionCount(), 2) << "the point and its name";

    // What the document set aside is what the marquee touched: both axes come back.
    document.SyncAxesSelection(true);
    for (const ktItemWeakRef& axis : finder.axes) EXPECT_TRUE(Selected(axis));
}

TEST_F(SelectModeWindow, AMarqueeEndingOnASingleInfiniteLineGivesItsGrip) {
    const ktItemWeakRef line = Line(0, 1, 0);
    const wxPoint from = DeviceOf(-1, 1);
    const wxPoint to = DeviceOf(1, -1);
    Press(from);
    Move(to);
    EXPECT_TRUE(Selected(line));
    EXPECT_EQ(Select()->GetLineGrip(), nullptr) << "grips only at the release";
    Release(to);
    ASSERT_NE(Select()->GetLineGrip(), nullptr);
    EXPECT_EQ(Select()->GetLineGrip()->GetState(), ktDrawView::SelectMode::LineInfinite::kIdle);
}

// --- Dragging the selection -----------------------------------------------------------------------

TEST_F(SelectModeWindow, DraggingAPointMovesItInOneDragStepThatUndoes) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const double unit = PixelsPerUnit();
    ASSERT_GT(unit, 10.0);
    const std::size_t before = Entries();
    const wxPoint at = DeviceOf(a);
    Press(at);
    Move(at + wxPoint(5, 0));
    // The drag mode took over at the threshold, and the point was selected first.
    EXPECT_EQ(view->GetModeId(), ktDrawView::kDragModeId);
    EXPECT_TRUE(Selected(a));
    EXPECT_TRUE(view->AreEnvelopesHiddenForDrag());
    // Motion only notes the pointer; the move runs at idle time.
    Move(at + wxPoint(20, 0));
    Move(at + wxPoint(50, 0));
    EXPECT_NEAR(WorldOf(a).x.GetValue(), 0.0, 1e-12);
    Idle();
    EXPECT_NEAR(WorldOf(a).x.GetValue(), 50.0 / unit, 1e-9);
    // The status bar shows the dragged point.
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2), ktDrawView::FormatPointerPosition(WorldOf(a)));
    Release(at + wxPoint(50, 0));
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_FALSE(view->AreEnvelopesHiddenForDrag());
    EXPECT_NEAR(WorldOf(b).x.GetValue(), 3.0, 1e-12);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Drag"));

    ASSERT_TRUE(document.Undo());
    std::vector<double> xs;
    for (const auto& item : document.GetItemSet()->DrawOrder().Items())
        if (dynamic_cast<const ktPoint*>(item.get())) xs.push_back(item->GetPositionOrOrigin().x.GetValue());
    EXPECT_EQ(xs, (std::vector<double>{0.0, 3.0}));
}

TEST_F(SelectModeWindow, DraggingAnUnselectedItemFollowsTheClickRule) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const struct {
        int keys;
        bool otherMoves;
    } cases[] = {{kNoKeys, false}, {kShift, true}, {kControl, true}};
    for (const auto& c : cases) {
        Click(DeviceOf(b));
        const double ay = WorldOf(a).y.GetValue();
        const double by = WorldOf(b).y.GetValue();
        const wxPoint at = DeviceOf(a);
        Press(at, c.keys);
        Move(at + wxPoint(0, 10), c.keys);
        Idle();
        Release(at + wxPoint(0, 10), c.keys);
        EXPECT_TRUE(Selected(a)) << c.keys;
        EXPECT_EQ(Selected(b), c.otherMoves) << c.keys;
        EXPECT_LT(WorldOf(a).y.GetValue(), ay - 1e-6) << c.keys;
        EXPECT_EQ(WorldOf(b).y.GetValue() < by - 1e-6, c.otherMoves) << c.keys;
    }
}

// A release that comes before the idle step that would apply the last motions still puts
// the point exactly where the button went up, in the one "Drag" step.
TEST_F(SelectModeWindow, ADragEndsExactlyWhereTheMouseWasReleased) {
    const struct {
        const char* name;
        std::vector<wxPoint> motions;  // after the press; an idle step follows the first only when asked
        bool idleAfterFirst;
        wxPoint release;
    } cases[] = {
        {"release before any idle step", {{30, 0}}, false, {30, 0}},
        {"motions after the last idle step", {{12, 4}, {25, 9}, {41, 17}}, true, {41, 17}},
        {"release beyond the last motion", {{12, 4}, {25, 9}}, true, {33, -6}},
    };
    int column = -1;
    for (const auto& c : cases) {
        // Each case has a point of its own, on a pixel, so that a device position names
        // its world position.
        const wxPoint at = DeviceOf(0, 0) + wxPoint(80 * column++, 0);
        const s_point start = Transform().DeviceToWorld(at);
        const ktItemWeakRef a = Point(start.x.GetValue(), start.y.GetValue());
        const std::size_t before = Entries();
        Press(at);
        for (std::size_t i = 0; i < c.motions.size(); ++i) {
            Move(at + c.motions[i]);
            if (i == 0 && c.idleAfterFirst) Idle();
        }
        EXPECT_EQ(view->GetModeId(), ktDrawView::kDragModeId) << c.name;
        Release(at + c.release);
        EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId) << c.name;
        const s_point released = Transform().DeviceToWorld(at + c.release);
        EXPECT_NEAR(WorldOf(a).x.GetValue(), released.x.GetValue(), 1e-9) << c.name;
        EXPECT_NEAR(WorldOf(a).y.GetValue(), released.y.GetValue(), 1e-9) << c.name;
        // The whole drag is one step, and one undo puts the point back.
        EXPECT_EQ(Entries(), before + 1) << c.name;
        EXPECT_EQ(LastEntry(), wxS("Drag")) << c.name;
        // Undo restores the figure as new items: the point is found by where it is.
        ASSERT_TRUE(document.Undo()) << c.name;
        int atStart = 0;
        int atRelease = 0;
        for (const auto& item : document.GetItemSet()->DrawOrder().Items()) {
            if (!dynamic_cast<const ktPoint*>(item.get())) continue;
            const s_point p = item->GetPositionOrOrigin();
            if (Distance(p, start).GetValue() < 1e-9) ++atStart;
            if (Distance(p, released).GetValue() < 1e-9) ++atRelease;
        }
        EXPECT_EQ(atStart, 1) << c.name;
        EXPECT_EQ(atRelease, 0) << c.name;
    }
}

TEST_F(SelectModeWindow, APressAndReleaseInPlaceRecordsNothing) {
    const ktItemWeakRef a = Point(0, 0);
    const std::size_t before = Entries();
    const wxPoint at = DeviceOf(a);
    Press(at);
    Move(at + wxPoint(30, 0));
    EXPECT_EQ(view->GetModeId(), ktDrawView::kDragModeId);
    // Back where it started before any step ran: nothing moved.
    Release(at);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(WorldOf(a).x.GetValue(), 0.0);
    EXPECT_EQ(Entries(), before);
}

TEST_F(SelectModeWindow, EscapeDuringADragEndsItAsAReleaseDoes) {
    const ktItemWeakRef a = Point(0, 0);
    const std::size_t before = Entries();
    const wxPoint at = DeviceOf(a);
    Press(at);
    Move(at + wxPoint(40, 0));
    Idle();
    ASSERT_TRUE(view->AreEnvelopesHiddenForDrag());
    Key(wxEVT_KEY_DOWN, WXK_ESCAPE);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    // Envelopes come back and the move made so far is one "Drag" step.
    EXPECT_FALSE(view->AreEnvelopesHiddenForDrag());
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Drag"));
}

TEST_F(SelectModeWindow, LeavingTheCanvasEndsTheDrag) {
    const ktItemWeakRef a = Point(0, 0);
    const wxPoint at = DeviceOf(a);
    Press(at);
    Move(at + wxPoint(10, 0));
    Idle();
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.m_leftDown = true;
    Send(leave);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
}

// --- Nudging --------------------------------------------------------------------------------------

TEST_F(SelectModeWindow, RepeatedArrowKeysNudgeTheSelectionInOneStep) {
    const ktItemWeakRef a = Point(0, 0);
    const double unit = PixelsPerUnit();
    Click(DeviceOf(a));
    const std::size_t before = Entries();
    for (int i = 0; i < 3; ++i) Key(wxEVT_KEY_DOWN, WXK_RIGHT, kShift);
    EXPECT_TRUE(Select()->HasOpenNudgeStep());
    Key(wxEVT_KEY_UP, WXK_RIGHT, kShift);
    EXPECT_FALSE(Select()->HasOpenNudgeStep());
    EXPECT_NEAR(WorldOf(a).x.GetValue(), 15.0 / unit, 1e-9);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Drag Selection"));

    // Control: 2 pixels, keypad up; plain: 1 pixel.
    Key(wxEVT_KEY_DOWN, WXK_NUMPAD_UP, kControl);
    Key(wxEVT_KEY_UP, WXK_NUMPAD_UP, kControl);
    EXPECT_NEAR(WorldOf(a).y.GetValue(), 2.0 / unit, 1e-9);
    Key(wxEVT_KEY_DOWN, WXK_LEFT);
    Key(wxEVT_KEY_UP, WXK_LEFT);
    EXPECT_NEAR(WorldOf(a).x.GetValue(), 14.0 / unit, 1e-9);
    EXPECT_EQ(Entries(), before + 3);

    // Nothing selected: nothing moves, nothing is recorded.
    Click(DeviceOf(0, 4));
    Key(wxEVT_KEY_DOWN, WXK_RIGHT);
    Key(wxEVT_KEY_UP, WXK_RIGHT);
    EXPECT_EQ(Entries(), before + 3);
}

// --- Editing ---------------------------------------------------------------------------------------

TEST_F(SelectModeWindow, TypingALetterEditsTheSingleSelectedItemOnlyWithoutModifiers) {
    const ktItemWeakRef a = Point(0, 0);
    Click(DeviceOf(a));
    Key(wxEVT_CHAR, 'x', kShift);
    EXPECT_TRUE(view->edits.empty());
    Key(wxEVT_CHAR, 'x');
    ASSERT_EQ(view->edits.size(), 1u);
    EXPECT_TRUE(SameItem(view->edits[0].item, a));
    EXPECT_EQ(view->edits[0].character, wxChar('x'));
}

TEST_F(SelectModeWindow, ADoubleClickEditsAndWithControlToggles) {
    const ktItemWeakRef a = Point(0, 0);
    Mouse(wxEVT_LEFT_DCLICK, DeviceOf(a), true);
    ASSERT_EQ(view->edits.size(), 1u);
    EXPECT_TRUE(SameItem(view->edits[0].item, a));
    Release(DeviceOf(a));

    Mouse(wxEVT_LEFT_DCLICK, DeviceOf(a), true, kControl);
    EXPECT_EQ(view->edits.size(), 1u);
    EXPECT_TRUE(Selected(a));
    Release(DeviceOf(a), kControl);

    // An edit that does not start falls back to the click rule.
    view->editsStart = false;
    document.DeselectAll();
    Mouse(wxEVT_LEFT_DCLICK, DeviceOf(a), true);
    EXPECT_TRUE(Selected(a));
}

TEST_F(SelectModeWindow, WithoutInPlaceEditorsADoubleClickSelectsAndTypingEditsNothing) {
    // The program's own view has its editors; a view without them (this one, told so)
    // treats the double click and the key as a click and a key.
    EXPECT_TRUE(view->ktDrawView::HasInPlaceEditing());
    view->hasEditing = false;
    const ktItemWeakRef a = Point(0, 0);
    Mouse(wxEVT_LEFT_DCLICK, DeviceOf(a), true);
    Release(DeviceOf(a));
    EXPECT_TRUE(Selected(a));
    Key(wxEVT_CHAR, 'x');
    EXPECT_TRUE(view->edits.empty());
    EXPECT_TRUE(Selected(a));
}

// --- Line grip ------------------------------------------------------------------------------------

TEST_F(SelectModeWindow, TheLineGripSlidesTheLineFromItsAnchor) {
    // y = 0.
    const ktItemWeakRef line = Line(0, 1, 0);
    const double unit = PixelsPerUnit();
    const wxPoint on = DeviceOf(1, 0);
    Click(on);
    ASSERT_TRUE(Selected(line));
    const auto grip = Select()->GetLineGrip();
    ASSERT_NE(grip, nullptr);
    EXPECT_NEAR(grip->GetAnchor().x.GetValue(), 1.0, 1e-9);
    EXPECT_NEAR(grip->GetAnchor().y.GetValue(), 0.0, 1e-9);
    const std::size_t before = Entries();

    Press(on);
    EXPECT_FALSE(grip->IsTurnIndicatorOn());
    Move(on + wxPoint(0, -3));
    EXPECT_EQ(grip->GetState(), ktDrawView::SelectMode::LineInfinite::kSliding);
    Idle();  // the first step only takes the position
    Move(on + wxPoint(0, -30));
    Idle();
    Release(on + wxPoint(0, -30));
    const s_line moved = std::dynamic_pointer_cast<ktLine>(line.lock())->GetNumericLine();
    EXPECT_NEAR(SignedDistance(s_point(HBReal(5.0), HBReal(27.0 / unit)), moved).GetValue(), 0.0, 1e-6);
    EXPECT_NEAR(grip->GetAnchor().y.GetValue(), 27.0 / unit, 1e-6);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Drag Selection"));
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
}

TEST_F(SelectModeWindow, TheLineGripTurnsTheLineAboutItsAnchor) {
    const ktItemWeakRef line = Line(0, 1, 0);
    const double unit = PixelsPerUnit();
    Click(DeviceOf(0, 0));
    const auto grip = Select()->GetLineGrip();
    ASSERT_NE(grip, nullptr);

    // Pressing on the line away from the anchor shows the turn indicator.
    const wxPoint away = DeviceOf(2, 0);
    Press(away);
    EXPECT_TRUE(grip->IsNearLine());
    EXPECT_TRUE(grip->IsTurnIndicatorOn());
    Move(away + wxPoint(0, -3));
    EXPECT_EQ(grip->GetState(), ktDrawView::SelectMode::LineInfinite::kTurning);
    Idle();
    const wxPoint target = DeviceOf(2, 2);
    Move(target);
    Idle();
    Release(target);
    const s_line turned = std::dynamic_pointer_cast<ktLine>(line.lock())->GetNumericLine();
    EXPECT_NEAR(SignedDistance(s_point(HBReal(0.0), HBReal(0.0)), turned).GetValue(), 0.0, 1e-6);
    EXPECT_NEAR(SignedDistance(s_point(HBReal(2.0), HBReal(2.0)), turned).GetValue(), 0.0, 2.0 / unit);
    EXPECT_FALSE(grip->IsTurnIndicatorOn());
    EXPECT_EQ(LastEntry(), wxS("Drag Selection"));

    // 30 pixels off the line the grip takes nothing: the press is the select mode's.
    const wxPoint far = DeviceOf(0, 0) + wxPoint(-30, -30);
    Press(far);
    EXPECT_FALSE(grip->IsNearLine());
    EXPECT_FALSE(grip->IsTurnIndicatorOn());
    Release(far);
    EXPECT_FALSE(Selected(line));
    EXPECT_EQ(Select()->GetLineGrip(), nullptr);
}

TEST_F(SelectModeWindow, AClickOnAnotherInfiniteLineReplacesTheGrip) {
    const ktItemWeakRef first = Line(0, 1, 0);
    const ktItemWeakRef second = Line(1, 0, -3);
    Click(DeviceOf(-2, 0));
    const auto grip = Select()->GetLineGrip();
    ASSERT_NE(grip, nullptr);
    Click(DeviceOf(3, 2));
    ASSERT_NE(Select()->GetLineGrip(), nullptr);
    EXPECT_NE(Select()->GetLineGrip(), grip);
    EXPECT_TRUE(SameItem(Select()->GetLineGrip()->GetItem(), second));
    (void)first;
}

// --- Function grip ----------------------------------------------------------------------------------

// The graph of y = a x + b, whose parameters a and b start at 1, as the single selection.
class SelectModeFunctionGrip : public SelectModeWindow {
protected:
    void SetUp() override {
        SelectModeWindow::SetUp();
        // The function graph has no file element yet: snapshots in the test format.
        document.SetDocIO(std::make_shared<doc_test::TestPointFormat>());
        // A first step, so that each drag shows as one more entry.
        Point(5, -5);
        const SymScalar x(L"x", HBReal(0.0));
        const SymScalar expression = SymScalar(L"a", HBReal(0.0)) * x + SymScalar(L"b", HBReal(0.0));
        curve = document.GetEngine()->AddFunction(expression, x);
        graph = std::make_shared<selection_test::TestObjectItem>(selection_test::kCurveCategory, curve, L"function");
        document.GetItemSet()->Insert(graph);
        document.SolveAndRefresh(true);
        graph->SetSelected(true);
        document.MarkSelectionOutOfDate();
        const wxPoint click = DeviceOf(0, 1);
        Select()->RefreshSelectionAids(&document, &click, true);
    }
    // The graph's point nearest to the world point.
    s_point Foot(double x, double y) {
        return dynamic_cast<const gcurve*>(curve.get())->nearest_point(s_point{HBReal(x), HBReal(y)});
    }
    // How far the graph passes from the world point.
    double Miss(double x, double y) {
        const s_point nearest = Foot(x, y);
        return std::hypot(nearest.x.GetValue() - x, nearest.y.GetValue() - y);
    }
    // Presses on the graph at x, drags to (x, y) and releases.
    void Pull(double x, double y) {
        const wxPoint on = DeviceOf(x, x + 1);
        const wxPoint to = DeviceOf(x, y);
        Press(on);
        Move(on + wxPoint(0, -4));
        Idle();
        Move(to);
        Idle();
        // Function graphs have no image yet, so a release cannot pick the graph: with
        // Shift the select mode keeps the selection, and the grip with it.
        Release(to, kShift);
    }

    HBGObject curve;
    std::shared_ptr<selection_test::TestObjectItem> graph;
};

TEST_F(SelectModeFunctionGrip, PullingTheGraphMakesOneHandlePerParameterAndPassesThroughThePointer) {
    const auto grip = Select()->GetFunctionGrip();
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(Select()->GetLineGrip(), nullptr);
    EXPECT_NEAR(grip->GetAnchor().y.GetValue(), 1.0, 0.05);
    EXPECT_TRUE(grip->IsOnCurve(Transform(), s_point(HBReal(0.0), HBReal(1.0))));
    EXPECT_FALSE(grip->IsOnCurve(Transform(), s_point(HBReal(0.0), HBReal(3.0))));
    const std::size_t before = Entries();

    Pull(1.0, 3.0);
    ASSERT_EQ(grip->GetHandles().size(), 1u);
    EXPECT_LT(Miss(1.0, 3.0), 0.05);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Drag Selection"));

    // A second pull elsewhere binds the other parameter.
    const s_point foot = Foot(-2.0, 0.0);
    const wxPoint on2 = Transform().WorldToDevicePoint(foot);
    Press(on2);
    Move(on2 + wxPoint(0, -4));
    Idle();
    Move(DeviceOf(foot.x.GetValue(), foot.y.GetValue() + 1.0));
    Idle();
    Release(DeviceOf(foot.x.GetValue(), foot.y.GetValue() + 1.0), kShift);
    ASSERT_EQ(grip->GetHandles().size(), 2u);
    EXPECT_FALSE(grip->GetHandles()[0].parameter.ToText() == grip->GetHandles()[1].parameter.ToText());
    EXPECT_LT(Miss(foot.x.GetValue(), foot.y.GetValue() + 1.0), 0.05);

    // No parameter is left: a third pull adds no handle.
    const s_point at3 = Foot(3.0, 0.0);
    const wxPoint on3 = Transform().WorldToDevicePoint(at3);
    Press(on3);
    Move(on3 + wxPoint(0, -10));
    Idle();
    Release(on3 + wxPoint(0, -10), kShift);
    EXPECT_EQ(grip->GetHandles().size(), 2u);
}

// The graph of y = a x + b as a function item with its image: clicked on its graph, it is
// picked, selected and given its grip, and a pull binds a parameter.
class GraphOfFunction final : public ktFunction {
public:
    explicit GraphOfFunction(const HBGObject& curve) : ktFunction(curve, HBReal(0.0), HBReal(0.0)) {}
    int GetFunctionKind() const override { return kCartesianKind; }
};

TEST_F(SelectModeWindow, AClickOnAFunctionsGraphPicksItAndAPullBindsAParameter) {
    document.SetDocIO(std::make_shared<doc_test::TestPointFormat>());
    Point(5, -5);
    const SymScalar x(L"x", HBReal(0.0));
    const SymScalar expression = SymScalar(L"a", HBReal(0.0)) * x + SymScalar(L"b", HBReal(0.0));
    const HBGObject curve = document.GetEngine()->AddFunction(expression, x);
    auto graph = std::make_shared<GraphOfFunction>(curve);
    document.GetItemSet()->Insert(graph);
    document.SolveAndRefresh(true);

    Click(DeviceOf(1, 2));
    ASSERT_TRUE(graph->IsSelected());
    const auto grip = Select()->GetFunctionGrip();
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(grip->IsOnCurve(Transform(), s_point(HBReal(1.0), HBReal(2.0))));

    // Pulled at x = 1 up to y = 3 and released: a click on the pulled graph, which keeps
    // it selected with its grip.
    const wxPoint on = DeviceOf(1, 2);
    const wxPoint to = DeviceOf(1, 3);
    Press(on);
    Move(on + wxPoint(0, -4));
    Idle();
    Move(to);
    Idle();
    // The screen shows the pulled graph before the release, as it does between mouse events.
    view->RepaintNow();
    Release(to);
    EXPECT_TRUE(graph->IsSelected());
    EXPECT_EQ(Select()->GetFunctionGrip(), grip);
    ASSERT_EQ(grip->GetHandles().size(), 1u);
    const s_point nearest = dynamic_cast<const gcurve*>(curve.get())->nearest_point(s_point{HBReal(1.0), HBReal(3.0)});
    EXPECT_LT(std::hypot(nearest.x.GetValue() - 1.0, nearest.y.GetValue() - 3.0), 0.05);
}

// --- What the selection looks like ----------------------------------------------------------------

// Pixel counts in a picture of the canvas. The factory selection colour is a light yellow
// laid on with some transparency: a pixel it tints has red and green alike and well above
// blue; the points' own colour is blue, the figure's lines grey or black.
struct PixelCounts {
    int tinted = 0;      // tinted by the selection colour
    int darkTinted = 0;  // of those, dark enough to stand out against white paper
    int dark = 0;        // dark enough to be text or lines
};

PixelCounts CountPixels(const wxImage& image, const wxRect& area) {
    PixelCounts counts;
    const wxRect inside = area.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y) {
        for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x) {
            const int r = image.GetRed(x, y);
            const int g = image.GetGreen(x, y);
            const int b = image.GetBlue(x, y);
            if (std::abs(r - g) <= 30 && b + 40 < std::min(r, g)) {
                ++counts.tinted;
                if (r + g + b < 3 * 180) ++counts.darkTinted;
            }
            if (r + g + b < 3 * 100) ++counts.dark;
        }
    }
    return counts;
}

TEST_F(SelectModeWindow, ASelectedPointIsClearlyMarked) {
    CreateDefaultDisplayProperties();
    ktDisplayProperties::InitFactoryDefaults();
    const ktItemWeakRef a = Point(-2, 0);
    const ktItemWeakRef b = Point(2, 0);
    Click(DeviceOf(a));
    ASSERT_TRUE(Selected(a));
    ASSERT_FALSE(Selected(b));
    const wxImage picture = Paint("points");
    const auto around = [&](const ktItemWeakRef& point) {
        const wxPoint at = DeviceOf(point);
        return CountPixels(picture, wxRect(at.x - 15, at.y - 15, 31, 31));
    };
    const PixelCounts selected = around(a);
    const PixelCounts plain = around(b);
    // The selected point sits in a disc of the selection colour ringed in a darker shade
    // of it, far larger than the point itself; the plain point has none of it.
    EXPECT_GE(selected.tinted, 200) << "selected " << selected.tinted << ", plain " << plain.tinted;
    EXPECT_GE(selected.darkTinted, 40);
    EXPECT_LE(plain.tinted, 2);
    // The mark lies beneath the point: the point's own blue is still at its centre.
    const wxPoint centre = DeviceOf(a);
    EXPECT_GT(picture.GetBlue(centre.x, centre.y), 200);
    EXPECT_LT(picture.GetRed(centre.x, centre.y), 100);
    // Picking still sees the point, not the mark: just outside the point nothing is hit.
    Record();
    const auto target = view->PickItemTarget(centre + wxPoint(12, 0), 1, 0);
    EXPECT_TRUE(target == nullptr || !SameItem(target->GetItem(), a));
}

TEST_F(SelectModeWindow, AMarqueeSelectedAreaLabelStaysWhereItWasAndIsDrawn) {
    CreateDefaultDisplayProperties();
    ktDisplayProperties::InitFactoryDefaults();
    // A triangle with its sides, its region and the region's measured area, as the polygon
    // tool and "CALC_AREA_REAL" make them.
    const ktItemWeakRef a = Point(-3, -2);
    const ktItemWeakRef b = Point(3, -2);
    const ktItemWeakRef c = Point(0, 3);
    Segment(a, b);
    Segment(b, c);
    Segment(c, a);
    const ktItemWeakRef polygon = document.AddPolygon(
        {document.GetEngineObject(a), document.GetEngineObject(b), document.GetEngineObject(c)},
        {a.lock(), b.lock(), c.lock()});
    ASSERT_TRUE(polygon.lock());
    document.SelectItems({polygon}, true, true);
    document.MarkSelectionOutOfDate();
    wxCommandEvent measure(wxEVT_MENU, CommandId("CALC_AREA_REAL"));
    view->ProcessEvent(measure);
    ktItemWeakRef area;
    for (const auto& item : document.GetItemSet()->DrawOrder().Items())
        if (dynamic_cast<const ktAreaMeasure*>(item.get())) area = item;
    ASSERT_TRUE(area.lock());

    const wxImage before = Paint("before");
    dvShapeSet shapes;
    ASSERT_TRUE(view->GetShapeCache().GetShapes(area, shapes));
    const wxRect label = shapes.GetBounds();
    const PixelCounts plain = CountPixels(before, label);
    ASSERT_GE(plain.dark, 30) << "the label's text";

    // Everything marquee-selected: the corners too, whose selection the engine keeps in the
    // same bit as its removal mark.
    Press(DeviceOf(-5, 5));
    Move(DeviceOf(-5, 5) + wxPoint(5, 5));
    Move(DeviceOf(5, -5));
    Release(DeviceOf(5, -5));
    ASSERT_TRUE(Selected(area));
    ASSERT_TRUE(Selected(a) && Selected(b) && Selected(c));
    const wxImage selected = Paint("selected");
    // The label was drawn where it was, text and all, on its highlight.
    ASSERT_TRUE(view->GetShapeCache().GetShapes(area, shapes));
    EXPECT_EQ(shapes.GetBounds(), label);
    const PixelCounts highlighted = CountPixels(selected, label);
    EXPECT_GE(highlighted.dark, plain.dark * 8 / 10);
    EXPECT_GT(highlighted.tinted, 0);
}

TEST_F(SelectModeWindow, SelectingASymbolicMeasureShowsTheEngineVariablesItUses) {
    CreateDefaultDisplayProperties();
    ktDisplayProperties::InitFactoryDefaults();
    const ktResultOptions saved = ktResultOptions::GetDefaults();
    struct Restore {
        const ktResultOptions& options;
        ~Restore() { ktResultOptions::SetDefaults(options); }
    } restore{saved};
    ktResultOptions shown = saved;
    shown.ShowSystem = true;
    ktResultOptions::SetDefaults(shown);
    // A triangle of free points and its area measured symbolically, as the polygon tool and
    // "CALC_AREA_SYMBOLIC" make them: the area is written in the engine's own names for
    // quantities of the figure that nothing in it measures.
    const ktItemWeakRef a = Point(-3, -2);
    const ktItemWeakRef b = Point(3, -2);
    const ktItemWeakRef c = Point(1, 3);
    const ktItemWeakRef polygon = document.AddPolygon(
        {document.GetEngineObject(a), document.GetEngineObject(b), document.GetEngineObject(c)},
        {a.lock(), b.lock(), c.lock()});
    ASSERT_TRUE(polygon.lock());
    document.SelectItems({polygon}, true, true);
    document.MarkSelectionOutOfDate();
    wxCommandEvent measure(wxEVT_MENU, CommandId("CALC_AREA_SYMBOLIC"));
    view->ProcessEvent(measure);
    ktItemWeakRef area;
    for (const auto& item : document.GetItemSet()->DrawOrder().Items())
        if (dynamic_cast<const ktAreaMeasure*>(item.get())) area = item;
    ASSERT_TRUE(area.lock());
    ASSERT_TRUE(results_test_support::WaitForNoRunningEvaluations());
    while (wxTheApp->HasPendingEvents()) wxTheApp->ProcessPendingEvents();
    ktResult result;
    area.lock()->GetResult(result, 0);
    ASSERT_EQ(result.state, ktResult::kStateComplete);

    // A click on empty canvas: nothing selected, no labels.
    const wxPoint empty = DeviceOf(6, -6);
    // The select mode draws its aids while the pointer is over the canvas.
    Mouse(wxEVT_ENTER_WINDOW, empty, false);
    Click(empty);
    Paint("nothing-selected");
    EXPECT_FALSE(Select()->WereSystemVariablesDrawn());

    // A click on the measure's value selects it, and the labels of the variables it uses
    // appear beside what they stand for.
    dvShapeSet shapes;
    ASSERT_TRUE(view->GetShapeCache().GetShapes(area, shapes));
    const wxRect value = shapes.GetBounds();
    Click(wxPoint(value.x + value.width / 2, value.y + value.height / 2));
    ASSERT_TRUE(Selected(area));
    EXPECT_FALSE(Select()->GetSystemVariableHandler().GetDisplayItems().empty());
    Paint("measure-selected");
    EXPECT_TRUE(Select()->WereSystemVariablesDrawn());

    // With the setting off the labels are still made but not drawn.
    ktResultOptions hidden = saved;
    hidden.ShowSystem = false;
    ktResultOptions::SetDefaults(hidden);
    Paint("setting-off");
    EXPECT_FALSE(Select()->GetSystemVariableHandler().GetDisplayItems().empty());
    EXPECT_FALSE(Select()->WereSystemVariablesDrawn());
}

}  // namespace test_select_mode_window
}  // namespace qb
