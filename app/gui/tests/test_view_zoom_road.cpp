// Zooming, scaling and the background switches, every command chosen from the menu bar of
// the running program with a shipped figure open: the axes, the grid and the page
// boundary come and go (the first two as undoable steps, the boundary not); zoom in and
// out stop at their limits; zoom to fit, to the page and to a dragged rectangle frame what
// they should, a tiny rectangle included; scaling the geometry to fit, to the page and to
// a dragged rectangle is one undo step each and keeps the labels at their distance on
// paper. Pictures of the canvas are kept in view-zoom/ of the build folder.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/regex.h>
#include <wx/textctrl.h>
#include <wx/txtstrm.h>
#include <wx/wfstream.h>
#include <wx/xrc/xmlres.h>
#include <wx/zstream.h>

#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/window_road.h"
#include "app/gui/tests/shell_session.h"
#include "app/shell/app_globals.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "doc/items/attached_item.h"
#include "doc/items/attachment_behavior.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/doc_xml_command.h"
#include "doc/model/doc_xml_command_processor.h"
#include "doc/model/item_set.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/frame_page.h"

namespace qb {
namespace test_view_zoom_road {

using gui_test::PumpFor;
using gui_test::PumpUntil;

class ViewZoomRoadTest : public gui_test::WindowRoadFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        ASSERT_NE(Start({gui_test::SamplePath("triangle-measures.qb")}), nullptr);
        ASSERT_TRUE(PumpUntil([this] {
            ktDrawView* view = View();
            ktCanvas* canvas = view ? view->GetCanvas() : nullptr;
            if (!canvas) return false;
            canvas->Refresh(false);
            return !canvas->GetClientRect().IsEmpty() && canvas->GetTransform()->IsResolutionSet();
        }));
        // The canvas keeps its size for a while: the frame's layout is done.
        wxSize last = Canvas();
        auto since = std::chrono::steady_clock::now();
        PumpUntil(
            [&] {
                if (Canvas() != last) {
                    last = Canvas();
                    since = std::chrono::steady_clock::now();
                }
                return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(300);
            },
            std::chrono::seconds(5));
        View()->RepaintNow();
    }

    ktDrawView* View() const { return CurrentView(); }
    ktDoc& Document() const { return *View()->GetDoc(); }
    ViewTransform& Transform() const { return *View()->GetTransform(); }

    wxMenuItem* MenuItem(const char* command) {
        wxMenuBar* bar = g_mainFrame->GetMenuBar();
        return bar ? bar->FindItem(wxXmlResource::GetXRCID(command)) : nullptr;
    }
    bool IsChecked(const char* command) {
        UpdateMenus();
        wxMenuItem* item = MenuItem(command);
        return item && item->IsChecked();
    }
    // The name of the step that undo would take back; empty when there is none.
    wxString LastUndoName() {
        const ktDocXmlCommand* current = Document().GetCommandProcessor()->GetCurrentCommand();
        return current ? current->GetName() : wxString();
    }
    // How many steps undo can take back (the history's first entry is the state the
    // first step started from).
    std::size_t UndoCount() {
        const auto* processor = Document().GetCommandProcessor();
        for (std::size_t i = 0; i < processor->GetCount(); ++i)
            if (processor->GetCommand(i) == processor->GetCurrentCommand()) return i;
        return 0;
    }
    std::string History() {
        std::string text;
        for (const wxString& name : Document().GetCommandProcessor()->GetNames()) text += "[" + name.ToStdString() + "]";
        return text;
    }
    // Whether the document's two axis lines are shown.
    bool AxisLinesShown() {
        ktItemWeakRef axisX;
        ktItemWeakRef axisY;
        Document().GetAxes(axisX, axisY);
        const auto lookup = Document().CreateItemLookup();
        const ktItemPtr x = axisX.lock();
        const ktItemPtr y = axisY.lock();
        return x && y && x->IsShown(*lookup, false) && y->IsShown(*lookup, false);
    }

    wxSize Canvas() const { return View()->GetCanvasClientSize(); }
    wxPoint CanvasCentre() const { return wxPoint((Canvas().x - 1) / 2, (Canvas().y - 1) / 2); }
    wxRect Page() {
        wxRect page;
        wxRect printable;
        EXPECT_TRUE(View()->GetPageDeviceRects(page, printable));
        return page;
    }
    // Where the figure lies on the canvas now, from a fresh paint.
    wxRect FigureOnCanvas() {
        View()->RepaintNow();
        const wxRect2DDouble r = View()->GetFigurePageExtent();
        const wxPoint a = Transform().PageToDevicePoint(s_point(HBReal(r.m_x), HBReal(r.m_y)));
        const wxPoint b = Transform().PageToDevicePoint(s_point(HBReal(r.m_x + r.m_width), HBReal(r.m_y + r.m_height)));
        return wxRect(a, b);
    }
    // How much of the canvas the rectangle fills in its fuller direction.
    double FillShare(const wxRect& r) const {
        return std::max(static_cast<double>(r.width) / Canvas().x, static_cast<double>(r.height) / Canvas().y);
    }

    // The offsets of the labels and other items placed beside a parent point, by item.
    // (Undo reads the document back, so the items are found by their place in the drawing
    // order rather than by address.)
    std::vector<s_vector> PointAttachmentOffsets() {
        std::vector<s_vector> offsets;
        for (const ktItemPtr& item : Document().GetItemSet()->DrawOrder().Items()) {
            const auto* attached = dynamic_cast<const ktAttachedItem*>(item.get());
            const auto behavior = attached ? std::dynamic_pointer_cast<ktPointAttachment>(attached->GetBehavior())
                                           : nullptr;
            if (behavior) offsets.push_back(behavior->GetOffset());
        }
        return offsets;
    }
    // Each offset measured on paper (millimetres) is what it was before the scaling.
    void ExpectLabelsKeepTheirPaperDistance(const std::vector<s_vector>& before, double oldScale) {
        const double newScale = Transform().GetUnitScale();
        ASSERT_NE(newScale, oldScale);
        const std::vector<s_vector> now = PointAttachmentOffsets();
        ASSERT_EQ(now.size(), before.size());
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_NEAR(now[i].x.GetValue() * newScale, before[i].x.GetValue() * oldScale, 1e-6) << i;
            EXPECT_NEAR(now[i].y.GetValue() * newScale, before[i].y.GetValue() * oldScale, 1e-6) << i;
        }
    }

    static wxAuiToolBar* ToolBar() {
        return dynamic_cast<wxAuiToolBar*>(g_mainFrame->GetDockingManager().GetPane(ktFrame::kMainToolbarPane).window);
    }
    // Whether the tool shows pressed after the tool bar's idle update.
    static bool Pressed(const char* command) {
        wxAuiToolBar* bar = ToolBar();
        bar->UpdateWindowUI();
        return bar->GetToolToggled(wxXmlResource::GetXRCID(command));
    }
    // The text a menu entry of the command would read now.
    static wxString Label(const char* command) {
        wxUpdateUIEvent update(wxXmlResource::GetXRCID(command));
        g_mainFrame->ProcessWindowEvent(update);
        return update.GetText();
    }

    // A click on a tool of the main tool bar, as the tool bar sends it: brought up to
    // date first, a disabled tool cannot be clicked.
    void Click(const char* command) {
        wxAuiToolBar* bar = ToolBar();
        ASSERT_NE(bar, nullptr);
        const int id = wxXmlResource::GetXRCID(command);
        ASSERT_NE(bar->FindTool(id), nullptr) << command << " is not on the tool bar";
        bar->UpdateWindowUI();
        ASSERT_TRUE(bar->GetToolEnabled(id)) << command << " is disabled";
        wxCommandEvent click(wxEVT_TOOL, id);
        click.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(click);
        PumpFor(std::chrono::milliseconds(20));
    }

    // The canvas as its paint handler draws it, saved for review.
    void Picture(const std::string& step) { SaveCanvasPicture("view-zoom", step); }

    // The picture a paint of the canvas leaves, kept as view-zoom/<name>.png for review.
    wxImage Painted(const std::string& name) {
        View()->RepaintNow();
        const wxImage picture = View()->GetCanvas()->GetPaintBuffer().ConvertToImage();
        wxFileName::Mkdir("view-zoom", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        EXPECT_TRUE(picture.SaveFile("view-zoom/" + name + ".png", wxBITMAP_TYPE_PNG));
        return picture;
    }
    // Waits until the current view has painted once at the canvas size given.
    bool SettledAt(const wxSize& size) {
        return PumpUntil([&] {
            ktDrawView* view = View();
            ktCanvas* canvas = view ? view->GetCanvas() : nullptr;
            if (!canvas) return false;
            canvas->Refresh(false);
            return canvas->GetTransform()->IsResolutionSet() && Canvas() == size;
        }, std::chrono::seconds(2));
    }
};

// How two pictures of the canvas differ: the number of pixels that do, and the first of them.
struct PictureDifference {
    int pixels = 0;
    wxPoint first{-1, -1};
};

PictureDifference Compare(const wxImage& a, const wxImage& b) {
    PictureDifference difference;
    if (a.GetSize() != b.GetSize()) {
        difference.pixels = -1;
        return difference;
    }
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int y = 0; y < a.GetHeight(); ++y) {
        for (int x = 0; x < a.GetWidth(); ++x, p += 3, q += 3) {
            if (p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) continue;
            if (difference.pixels++ == 0) difference.first = wxPoint(x, y);
        }
    }
    return difference;
}

std::ostream& operator<<(std::ostream& out, const PictureDifference& d) {
    if (d.pixels < 0) return out << "pictures of different sizes";
    return out << d.pixels << " pixels differ, the first at (" << d.first.x << ", " << d.first.y << ")";
}

TEST_F(ViewZoomRoadTest, TheAxesAndTheGridAreUndoneAndThePageBoundaryIsNot) {
    ktDrawView& view = *View();
    // From nothing shown, the cycle runs axes, both, nothing.
    if (view.GetAxesAndGrid().axes) Choose("VIEW_AXES");
    if (view.GetAxesAndGrid().grid) Choose("VIEW_GRID");
    ASSERT_FALSE(view.GetAxesAndGrid().axes || view.GetAxesAndGrid().grid);
    EXPECT_FALSE(IsChecked("VIEW_AXES"));
    const std::size_t steps = UndoCount();
    struct Expected {
        bool axes;
        bool grid;
    };
    for (const Expected e : {Expected{true, false}, Expected{true, true}, Expected{false, false}}) {
        Choose("VIEW_TOGGLE_GRID");
        EXPECT_EQ(view.GetAxesAndGrid().axes, e.axes);
        EXPECT_EQ(view.GetAxesAndGrid().grid, e.grid);
        EXPECT_EQ(IsChecked("VIEW_AXES"), e.axes);
        EXPECT_EQ(IsChecked("VIEW_GRID"), e.grid);
        EXPECT_EQ(LastUndoName(), wxS("Toggle Grid"));
    }
    EXPECT_EQ(UndoCount(), steps + 3) << History();

    Choose("VIEW_AXES");
    EXPECT_EQ(LastUndoName(), wxS("Toggle Axes"));
    Choose("VIEW_GRID");
    ASSERT_TRUE(view.GetAxesAndGrid().axes && view.GetAxesAndGrid().grid);
    // The axis lines come with their ticks.
    EXPECT_TRUE(AxisLinesShown());

    const bool boundary = ktDisplayProperties().GetVisible(kPageBoundaryDisplayKind);
    if (!boundary) Choose("VIEW_PAGE_BOUNDARIES");
    EXPECT_TRUE(ktDisplayProperties().GetVisible(kPageBoundaryDisplayKind));
    EXPECT_TRUE(IsChecked("VIEW_PAGE_BOUNDARIES"));
    Choose("VIEW_ZOOM_PAGE");
    Picture("axes-grid-and-page-boundary");

    // Undo takes back the grid, then the axes, but never the page boundary.
    const std::size_t before = UndoCount();
    Choose("wxID_UNDO");
    EXPECT_FALSE(view.GetAxesAndGrid().grid);
    EXPECT_TRUE(view.GetAxesAndGrid().axes);
    Choose("wxID_UNDO");
    EXPECT_FALSE(view.GetAxesAndGrid().axes);
    EXPECT_FALSE(AxisLinesShown());
    EXPECT_TRUE(ktDisplayProperties().GetVisible(kPageBoundaryDisplayKind));
    EXPECT_EQ(UndoCount(), before - 2) << History();
    Choose("VIEW_PAGE_BOUNDARIES");
    EXPECT_FALSE(ktDisplayProperties().GetVisible(kPageBoundaryDisplayKind));
    EXPECT_FALSE(IsChecked("VIEW_PAGE_BOUNDARIES"));
    Picture("nothing-behind-the-figure");
    ktDisplayProperties::SetDefaultVisible(boundary, kPageBoundaryDisplayKind);
}

TEST_F(ViewZoomRoadTest, ZoomInAndOutStopAtTheirLimits) {
    ktDrawView& view = *View();
    for (int i = 0; i < 40 && Page().width < 58000; ++i) Choose("VIEW_ZOOM_IN");
    const int widest = Page().width;
    EXPECT_GE(widest, 58000);
    EXPECT_LT(widest, 58000 * std::sqrt(2.0) + 2);
    const double zoom = view.GetZoom();
    Choose("VIEW_ZOOM_IN");
    EXPECT_EQ(view.GetZoom(), zoom);
    Picture("zoomed-in-to-the-limit");

    for (int i = 0; i < 60 && Page().width > 2; ++i) Choose("VIEW_ZOOM_OUT");
    EXPECT_LE(Page().width, 2);
    const double smallest = view.GetZoom();
    Choose("VIEW_ZOOM_OUT");
    EXPECT_EQ(view.GetZoom(), smallest);
    EXPECT_TRUE(Document().IsModified());
}

TEST_F(ViewZoomRoadTest, ZoomToFitToThePageAndToADraggedRectangle) {
    ktDrawView& view = *View();
    const double unitScale = Transform().GetUnitScale();
    const std::size_t steps = UndoCount();

    Choose("VIEW_ZOOM_FIT");
    const wxRect figure = FigureOnCanvas();
    EXPECT_TRUE(wxRect(wxPoint(0, 0), Canvas()).Contains(figure));
    EXPECT_NEAR(FillShare(figure), 1 / 1.1, 0.03);
    Picture("zoomed-to-fit");

    Choose("VIEW_ZOOM_PAGE");
    const wxRect page = Page();
    EXPECT_TRUE(wxRect(wxPoint(0, 0), Canvas()).Contains(page));
    EXPECT_NEAR(FillShare(page), 1 / 1.1, 0.03);
    EXPECT_NEAR(page.x + page.width / 2.0, CanvasCentre().x, 3);
    EXPECT_NEAR(page.y + page.height / 2.0, CanvasCentre().y, 3);

    // The dragged rectangle's centre comes to the canvas's centre, grown to fill it.
    Choose("VIEW_ZOOM_SELECTION");
    EXPECT_EQ(view.GetModeId(), ktDrawView::kZoomSelectModeId);
    const wxPoint from(CanvasCentre().x - 150, CanvasCentre().y - 40);
    const wxPoint to(from.x + 120, from.y + 60);
    const s_point middle = Transform().DeviceToPage(wxPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
    const double zoom = view.GetZoom();
    View()->RepaintNow();
    Drag(to, from);  // bottom-right to top-left
    EXPECT_EQ(view.GetModeId(), ktDrawView::kSelectModeId);
    const double expected = std::min(Canvas().x / 121.0, Canvas().y / 61.0);
    EXPECT_NEAR(view.GetZoom() / zoom, expected, expected * 0.03);
    const wxPoint centre = Transform().PageToDevicePoint(middle);
    EXPECT_NEAR(centre.x, CanvasCentre().x, 4);
    EXPECT_NEAR(centre.y, CanvasCentre().y, 4);
    Picture("zoomed-to-a-dragged-rectangle");

    // Far into the figure, a rectangle a fraction of a millimetre wide is framed as
    // exactly as one at zoom 1.
    Choose("VIEW_ZOOM_PAGE");
    for (int i = 0; i < 7; ++i) Choose("VIEW_ZOOM_IN");
    Choose("VIEW_ZOOM_SELECTION");
    const double deep = view.GetZoom();
    const wxPoint near(CanvasCentre().x + 70, CanvasCentre().y + 50);
    const s_point nearMiddle = Transform().DeviceToPage(near + wxPoint(120, 90));
    Drag(near, near + wxPoint(240, 180));
    EXPECT_GT(view.GetZoom(), 3 * deep);
    const wxPoint nearCentre = Transform().PageToDevicePoint(nearMiddle);
    EXPECT_NEAR(nearCentre.x, CanvasCentre().x, 4);
    EXPECT_NEAR(nearCentre.y, CanvasCentre().y, 4);
    Picture("zoomed-to-a-rectangle-at-high-zoom");

    // A rectangle of two pixels asks for more than the limit allows: nothing changes, and
    // nothing divides by a rectangle that covers no page pixel.
    Choose("VIEW_ZOOM_SELECTION");
    const double before = view.GetZoom();
    const s_vector pan = Transform().GetPan();
    Drag(CanvasCentre(), CanvasCentre() + wxPoint(1, 1));
    EXPECT_TRUE(std::isfinite(view.GetZoom()));
    EXPECT_LE(Page().width, 58000);
    if (view.GetZoom() == before) {
        EXPECT_EQ(Transform().GetPan().x, pan.x);
        EXPECT_EQ(Transform().GetPan().y, pan.y);
    }
    // A click without a drag only leaves the mode.
    Choose("VIEW_ZOOM_SELECTION");
    const double clicked = view.GetZoom();
    Drag(CanvasCentre(), CanvasCentre());
    EXPECT_EQ(view.GetZoom(), clicked);
    EXPECT_EQ(view.GetModeId(), ktDrawView::kSelectModeId);

    // Zooming never changes the figure on paper, and records no undo step.
    EXPECT_EQ(Transform().GetUnitScale(), unitScale);
    EXPECT_EQ(UndoCount(), steps);
}

TEST_F(ViewZoomRoadTest, ScalingTheGeometryIsOneUndoStepAndKeepsLabelsAtTheirPaperDistance) {
    ktDrawView& view = *View();
    const double scale = Transform().GetUnitScale();
    const auto offsets = PointAttachmentOffsets();
    ASSERT_FALSE(offsets.empty()) << "the figure has labels";
    const std::size_t steps = UndoCount();

    Choose("GEOMETRY_SCALE_FIT");
    EXPECT_EQ(LastUndoName(), wxS("Scale Geometry To Fit"));
    EXPECT_EQ(UndoCount(), steps + 1) << History();
    ExpectLabelsKeepTheirPaperDistance(offsets, scale);
    const wxRect fitted = FigureOnCanvas();
    EXPECT_TRUE(wxRect(wxPoint(0, 0), Canvas()).Contains(fitted));
    EXPECT_NEAR(FillShare(fitted), 1 / 1.1, 0.05);
    Picture("scaled-to-fit");

    Choose("wxID_UNDO");
    EXPECT_NEAR(Transform().GetUnitScale(), scale, scale * 1e-9);

    // To the page: the figure fills the printable area, centred in it, and the page is shown.
    Choose("GEOMETRY_SCALE_PAGE");
    EXPECT_EQ(LastUndoName(), wxS("Scale Geometry To Page"));
    ExpectLabelsKeepTheirPaperDistance(offsets, scale);
    const wxRect2DDouble figure = View()->GetFigurePageExtent();
    const ktPageRect printable = Document().GetPageSetupData().GetPrintableRect();
    EXPECT_NEAR(figure.m_x + figure.m_width / 2, printable.x + printable.width / 2.0, 2.0);
    EXPECT_NEAR(figure.m_y + figure.m_height / 2, printable.y + printable.height / 2.0, 2.0);
    EXPECT_TRUE(std::fabs(figure.m_width - printable.width) < 3 || std::fabs(figure.m_height - printable.height) < 3);
    EXPECT_TRUE(wxRect(wxPoint(0, 0), Canvas()).Contains(Page()));
    Picture("scaled-to-the-page");
    Choose("wxID_UNDO");

    // To a dragged rectangle: the zoom stays, the unit scale grows.
    Choose("GEOMETRY_SCALE_SELECTION");
    EXPECT_EQ(view.GetModeId(), ktDrawView::kZoomSelectModeId);
    const double zoom = view.GetZoom();
    const std::size_t beforeDrag = UndoCount();
    Drag(CanvasCentre() - wxPoint(60, 30), CanvasCentre() + wxPoint(60, 30));
    EXPECT_EQ(LastUndoName(), wxS("Scale to Selection"));
    EXPECT_EQ(UndoCount(), beforeDrag + 1);
    EXPECT_EQ(view.GetZoom(), zoom);
    EXPECT_GT(Transform().GetUnitScale(), scale);
    ExpectLabelsKeepTheirPaperDistance(offsets, scale);
    Picture("scaled-to-a-dragged-rectangle");
    Choose("wxID_UNDO");
    EXPECT_NEAR(Transform().GetUnitScale(), scale, scale * 1e-9);
}

// Scaled to fit from the menu, saved, closed and opened again: the figure is drawn pixel for
// pixel as it was before saving, with the same pens, points and labels, at the unit scale,
// origin, zoom and pan the file holds.
TEST_F(ViewZoomRoadTest, AFigureScaledToFitReopensWithTheSamePicture) {
    Choose("GEOMETRY_SCALE_FIT");
    ASSERT_EQ(LastUndoName(), wxS("Scale Geometry To Fit"));
    const double scale = Transform().GetUnitScale();
    ASSERT_NE(scale, 12.7) << "the figure was scaled";
    const s_point origin = Transform().GetWorldOriginOnPage();
    const s_vector pan = Transform().GetPan();
    const double zoom = View()->GetZoom();
    const wxSize canvas = Canvas();
    const wxImage before = Painted("scaled-to-fit-before-saving");

    const wxString path = PathOf("scaled-to-fit.qb");
    Manager().SetFileChooser([path](bool, const wxString&, const wxString&) { return path; });
    Choose("wxID_SAVEAS");
    ASSERT_FALSE(Document().IsModified()) << "the figure was saved";
    ktDrawView* saved = View();
    Choose("wxID_CLOSE");
    ASSERT_TRUE(PumpUntil([&] { return View() != saved; }));
    Choose("wxID_OPEN");
    ASSERT_TRUE(PumpUntil([&] { return View() != nullptr && Document().GetFilename() == path; }));
    // The reopened canvas has the size the saved one had, its scroll bars taking their room.
    ASSERT_TRUE(SettledAt(canvas)) << Canvas().x << " x " << Canvas().y << " now, " << canvas.x << " x " << canvas.y
                                   << " before";

    EXPECT_NEAR(Transform().GetUnitScale(), scale, scale * 1e-9);
    EXPECT_NEAR(Transform().GetWorldOriginOnPage().x.GetValue(), origin.x.GetValue(), 1e-6);
    EXPECT_NEAR(Transform().GetWorldOriginOnPage().y.GetValue(), origin.y.GetValue(), 1e-6);
    EXPECT_NEAR(Transform().GetPan().x.GetValue(), pan.x.GetValue(), 1e-6);
    EXPECT_NEAR(Transform().GetPan().y.GetValue(), pan.y.GetValue(), 1e-6);
    EXPECT_NEAR(View()->GetZoom(), zoom, 1e-9);
    const wxImage after = Painted("scaled-to-fit-reopened");
    const PictureDifference difference = Compare(before, after);
    EXPECT_EQ(difference.pixels, 0) << difference;
}

// After scaling to fit, the view's own repaint (its caches kept through the command) is the
// paint of a fresh view of the same figure at that scale: a copy of the saved file opened in
// a new tab beside it.
TEST_F(ViewZoomRoadTest, ARepaintAfterScalingIsTheFreshViewsPaintAtThatScale) {
    ktDrawView* scaled = View();
    const wxImage unscaled = Painted("before-scaling");
    Choose("GEOMETRY_SCALE_FIT");
    ASSERT_EQ(LastUndoName(), wxS("Scale Geometry To Fit"));
    const wxSize canvas = Canvas();
    const wxImage repainted = Painted("repainted-after-scaling");
    ASSERT_NE(Compare(unscaled, repainted).pixels, 0) << "the figure was scaled";

    const wxString path = PathOf("scaled.qb");
    const wxString copy = PathOf("scaled-copy.qb");
    Manager().SetFileChooser([path](bool, const wxString&, const wxString&) { return path; });
    Choose("wxID_SAVEAS");
    ASSERT_TRUE(wxCopyFile(path, copy));
    Manager().SetFileChooser([copy](bool, const wxString&, const wxString&) { return copy; });
    Choose("wxID_OPEN");
    ASSERT_TRUE(PumpUntil([&] { return View() != nullptr && View() != scaled; }));
    ASSERT_TRUE(SettledAt(canvas));
    EXPECT_NEAR(Transform().GetUnitScale(), scaled->GetTransform()->GetUnitScale(), 1e-9);
    const wxImage fresh = Painted("fresh-view-at-that-scale");
    const PictureDifference difference = Compare(repainted, fresh);
    EXPECT_EQ(difference.pixels, 0) << difference;
}

TEST_F(ViewZoomRoadTest, TheToolBarButtonsScaleByDefaultAndZoomWithControl) {
    ktDrawView& view = *View();
    bool control = false;
    view.SetKeyStateReader([&control](wxKeyCode key) { return key == WXK_CONTROL && control; });
    const double scale = Transform().GetUnitScale();
    const double zoom = view.GetZoom();
    const std::size_t steps = UndoCount();

    Click("VIEW_BUTTON_ZOOM_FIT");
    EXPECT_EQ(LastUndoName(), wxS("Scale Geometry To Fit"));
    EXPECT_NE(Transform().GetUnitScale(), scale);
    EXPECT_EQ(view.GetZoom(), zoom);
    Click("VIEW_BUTTON_ZOOM_PAGE");
    EXPECT_EQ(LastUndoName(), wxS("Scale Geometry To Page"));
    Click("VIEW_BUTTON_ZOOM_SELECTION");
    ASSERT_EQ(view.GetModeId(), ktDrawView::kZoomSelectModeId);
    view.PopMode();
    EXPECT_EQ(UndoCount(), steps + 2);

    // With Control held they zoom the view and record nothing.
    control = true;
    const double scaled = Transform().GetUnitScale();
    Click("VIEW_BUTTON_ZOOM_FIT");
    EXPECT_NE(view.GetZoom(), zoom);
    const double fitted = view.GetZoom();
    Click("VIEW_BUTTON_ZOOM_PAGE");
    EXPECT_NE(view.GetZoom(), fitted);
    Click("VIEW_BUTTON_ZOOM_SELECTION");
    ASSERT_EQ(view.GetModeId(), ktDrawView::kZoomSelectModeId);
    Drag(CanvasCentre() - wxPoint(100, 50), CanvasCentre() + wxPoint(100, 50));
    EXPECT_EQ(view.GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(Transform().GetUnitScale(), scaled);
    EXPECT_EQ(UndoCount(), steps + 2);
    Picture("zoomed-with-the-tool-bar");
    // The frame with its tool bar, the three fitting buttons among the zoom buttons.
    gui_test::SaveScreenshot(*g_mainFrame, "view-zoom-tool-bar");
    view.SetKeyStateReader(nullptr);
}

// One button for two modes: pressed while either drag mode runs, whichever the keys would
// choose now; its entry says which one a click would start.
TEST_F(ViewZoomRoadTest, TheMoveOrPanButtonIsPressedWhileItsModeRunsAndSaysWhatItStarts) {
    ktDrawView& view = *View();
    bool control = false;
    view.SetKeyStateReader([&control](wxKeyCode key) { return key == WXK_CONTROL && control; });
    ASSERT_EQ(view.GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_FALSE(Pressed("MOVE_OR_PAN_MODE"));
    EXPECT_EQ(Label("MOVE_OR_PAN_MODE"), wxS("Move geometry"));

    Click("MOVE_OR_PAN_MODE");
    EXPECT_EQ(view.GetModeId(), ktDrawView::kMoveGeometryModeId);
    EXPECT_TRUE(Pressed("MOVE_OR_PAN_MODE"));
    EXPECT_FALSE(Pressed("EDIT_SELECT_MODE"));

    // Holding Control changes what a click would start, not what runs.
    control = true;
    EXPECT_EQ(Label("MOVE_OR_PAN_MODE"), wxS("Pan by dragging"));
    EXPECT_TRUE(Pressed("MOVE_OR_PAN_MODE"));
    Click("MOVE_OR_PAN_MODE");
    EXPECT_EQ(view.GetModeId(), ktDrawView::kPanModeId);
    control = false;
    EXPECT_TRUE(Pressed("MOVE_OR_PAN_MODE"));
    // The frame with the move-or-pan button pressed.
    gui_test::SaveScreenshot(*g_mainFrame, "view-zoom-move-or-pan-pressed");

    // A drag in the pan mode moves the view, not the figure.
    const s_vector pan = Transform().GetPan();
    const double scale = Transform().GetUnitScale();
    Drag(CanvasCentre(), CanvasCentre() + wxPoint(80, 40));
    EXPECT_TRUE(Transform().GetPan().x != pan.x || Transform().GetPan().y != pan.y);
    EXPECT_EQ(Transform().GetUnitScale(), scale);

    Click("EDIT_SELECT_MODE");
    EXPECT_EQ(view.GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_FALSE(Pressed("MOVE_OR_PAN_MODE"));
    EXPECT_TRUE(Pressed("EDIT_SELECT_MODE"));
    view.SetKeyStateReader(nullptr);
}

// A circle far larger than the canvas, of which the canvas shows only a part: zoom to fit,
// scale to fit and scale to the page, chosen from the menus, frame the whole circle, and
// the scroll bars reach over all of it while the view is zoomed into it.
TEST_F(ViewZoomRoadTest, AFigureReachingFarBeyondTheCanvasIsFramedWholeFromTheMenus) {
    View()->RepaintNow();
    const wxSize canvas = Canvas();
    const s_point centre = Transform().DeviceToWorld(CanvasCentre());
    const double radius = 3 * Transform().DeviceToWorldVector(canvas).x.GetValue();
    {
        ktDoc::CommandScope step(&Document(), wxS("Add Circle"));
        const double diagonal = radius / std::sqrt(2.0);
        const ktItemWeakRef middle = Document().AddPoint(centre, HBReal(0.0));
        const ktItemWeakRef rim =
            Document().AddPoint(s_point(centre.x + HBReal(diagonal), centre.y + HBReal(diagonal)), HBReal(0.0));
        ASSERT_TRUE(Document().AddCircle(middle, rim).lock());
        step.SetDiscard(false);
    }
    Document().SolveAndRefresh(true);
    Picture("a-circle-far-beyond-the-canvas");
    // The circle's square on the canvas and on the page.
    const auto square = [&] {
        const wxPoint a = Transform().WorldToDevicePoint(s_point(centre.x - HBReal(radius), centre.y + HBReal(radius)));
        const wxPoint b = Transform().WorldToDevicePoint(s_point(centre.x + HBReal(radius), centre.y - HBReal(radius)));
        return wxRect(a, b);
    };
    const auto framedWhole = [&](const char* step) {
        const wxRect onCanvas = square();
        EXPECT_TRUE(wxRect(wxPoint(0, 0), Canvas()).Contains(onCanvas)) << step;
        EXPECT_NEAR(FillShare(onCanvas), 1 / 1.1, 0.03) << step;
    };

    Choose("VIEW_ZOOM_FIT");
    framedWhole("zoom to fit");
    Picture("zoomed-to-fit-a-circle-beyond-the-canvas");

    // Zoomed into it, the scroll bars still reach from one side of the circle to the other.
    for (int i = 0; i < 3; ++i) Choose("VIEW_ZOOM_IN");
    const s_vector across = Transform().DeviceToPageVector(square().GetSize());
    EXPECT_GE(View()->GetCanvas()->GetScrollRange(wxHORIZONTAL), static_cast<int>(across.x.GetValue()));
    EXPECT_GE(View()->GetCanvas()->GetScrollRange(wxVERTICAL), static_cast<int>(across.y.GetValue()));
    Picture("zoomed-into-the-circle");

    Choose("GEOMETRY_SCALE_FIT");
    framedWhole("scale to fit");
    Picture("scaled-to-fit-a-circle-beyond-the-canvas");

    // To the page: the circle fills the printable area in its tighter direction, centred.
    for (int i = 0; i < 3; ++i) Choose("VIEW_ZOOM_IN");
    Choose("GEOMETRY_SCALE_PAGE");
    const s_point a = Transform().WorldToPage(s_point(centre.x - HBReal(radius), centre.y + HBReal(radius)));
    const s_point b = Transform().WorldToPage(s_point(centre.x + HBReal(radius), centre.y - HBReal(radius)));
    const ktPageRect printable = Document().GetPageSetupData().GetPrintableRect();
    EXPECT_NEAR((a.x + b.x).GetValue() / 2, printable.x + printable.width / 2.0, 2.0);
    EXPECT_NEAR((a.y + b.y).GetValue() / 2, printable.y + printable.height / 2.0, 2.0);
    EXPECT_NEAR((b.x - a.x).GetValue(), std::min(printable.width, printable.height), 3.0);
    EXPECT_TRUE(wxRect(wxPoint(0, 0), Canvas()).Contains(Page()));
    Picture("scaled-a-circle-beyond-the-canvas-to-the-page");
}

// A vertex dragged with the mouse far out of the figure, then zoom to fit from the View
// menu: the figure as it is now is framed, and so it is again after undo brings the
// vertex back.
TEST_F(ViewZoomRoadTest, ZoomToFitAfterADragOrItsUndoFramesTheFigureAsItIsNow) {
    // The box of the figure's points on the canvas (found afresh: undo reads the figure back).
    const auto vertices = [&] {
        std::vector<wxPoint> at;
        for (const ktItemPtr& item : Document().GetItemSet()->DrawOrder().Items()) {
            s_point position;
            if (dynamic_cast<ktPoint*>(item.get()) && item->GetPosition(position))
                at.push_back(Transform().WorldToDevicePoint(position));
        }
        return at;
    };
    const auto box = [&] {
        wxRect r;
        for (const wxPoint& p : vertices()) r = r.IsEmpty() ? wxRect(p, wxSize(1, 1)) : r.Union(wxRect(p, wxSize(1, 1)));
        return r;
    };
    const auto framed = [&](const char* step) {
        const wxRect points = box();
        EXPECT_TRUE(wxRect(wxPoint(0, 0), Canvas()).Contains(points)) << step;
        // The labels and the values beside the sides take the rest of the fit's share.
        EXPECT_GT(FillShare(points), 0.6) << step;
    };
    Choose("VIEW_ZOOM_FIT");
    framed("fitted");
    for (int i = 0; i < 3; ++i) Choose("VIEW_ZOOM_OUT");
    const wxRect small = box();
    ASSERT_GE(vertices().size(), 3u);
    // The vertex nearest the canvas's top-left corner, dragged close to that corner.
    wxPoint vertex = vertices().front();
    for (const wxPoint& p : vertices())
        if (p.x + p.y < vertex.x + vertex.y) vertex = p;
    Drag(vertex, wxPoint(20, 20));
    ASSERT_GT(box().width, 2 * small.width) << "the vertex was not dragged";

    Choose("VIEW_ZOOM_FIT");
    framed("after the drag");
    Picture("zoomed-to-fit-after-a-drag");
    Choose("wxID_UNDO");
    Choose("VIEW_ZOOM_FIT");
    framed("after the undo");
    Picture("zoomed-to-fit-after-its-undo");
}

// The button's tip names the mode a click would start with the keys held now, after the
// tool bar's own idle update, as its menu entry does; the other tools keep their tips.
TEST_F(ViewZoomRoadTest, TheMoveOrPanTipFollowsTheControlKey) {
    ktDrawView& view = *View();
    bool control = false;
    view.SetKeyStateReader([&control](wxKeyCode key) { return key == WXK_CONTROL && control; });
    wxAuiToolBar* bar = ToolBar();
    ASSERT_NE(bar, nullptr);
    const int id = wxXmlResource::GetXRCID("MOVE_OR_PAN_MODE");
    const int zoomIn = wxXmlResource::GetXRCID("VIEW_BUTTON_ZOOM_IN");
    const wxString zoomInTip = bar->GetToolShortHelp(zoomIn);
    // The tool bar brings its tools up to date when the program is idle.
    const auto tipAfterIdle = [bar, id] {
        PumpFor(std::chrono::milliseconds(50));
        return bar->GetToolShortHelp(id);
    };
    EXPECT_EQ(tipAfterIdle(), wxS("Move geometry"));
    control = true;
    EXPECT_EQ(tipAfterIdle(), wxS("Pan by dragging"));
    // While the pan mode runs the tip still says what a click would start.
    Click("MOVE_OR_PAN_MODE");
    ASSERT_EQ(view.GetModeId(), ktDrawView::kPanModeId);
    control = false;
    EXPECT_EQ(tipAfterIdle(), wxS("Move geometry"));
    EXPECT_EQ(bar->GetToolShortHelp(zoomIn), zoomInTip);
    Click("EDIT_SELECT_MODE");
    view.SetKeyStateReader(nullptr);
}

// The zoom as the status line shows it.
wxString FormatZoom(double zoom) { return wxString::Format(wxS("%d"), static_cast<int>(zoom * 100 + 0.5)); }

// The status line's zoom field follows the zoom commands and zooms the view to what the user
// types, within its range; text that is no percentage changes nothing and says so.
TEST_F(ViewZoomRoadTest, TheStatusLineZoomFieldShowsAndSetsTheZoom) {
    ktDrawView& view = *View();
    wxTextCtrl* field = g_mainFrame->GetZoomField();
    ASSERT_NE(field, nullptr);
    wxRect zoomField;
    ASSERT_TRUE(g_mainFrame->GetStatusBar()->GetFieldRect(4, zoomField));
    EXPECT_TRUE(zoomField.Contains(field->GetPosition())) << "the field sits in its place on the status line";
    const double unitScale = Transform().GetUnitScale();
    const std::size_t steps = UndoCount();
    const auto type = [field](const char* text) {
        field->SetFocus();
        field->ChangeValue(wxString::FromUTF8(text));
        wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
        enter.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(enter);
        PumpFor(std::chrono::milliseconds(20));
    };

    Choose("VIEW_ZOOM_IN");
    EXPECT_EQ(field->GetValue(), FormatZoom(view.GetZoom()));

    struct Case {
        const char* typed;
        double zoom;
        const char* shown;
    };
    const Case cases[] = {{"250", 2.5, "250"}, {"75 %", 0.75, "75"}, {"5000", 8.0, "800"}, {"2", 0.1, "10"}};
    for (const Case& c : cases) {
        type(c.typed);
        EXPECT_NEAR(view.GetZoom(), c.zoom, 1e-9) << c.typed;
        EXPECT_EQ(field->GetValue(), wxString(c.shown)) << c.typed;
    }
    type("150");
    Picture("zoomed-to-150-percent-from-the-status-line");
    gui_test::SaveScreenshot(*g_mainFrame, "view-zoom-status-line-field");

    for (const char* wrong : {"big", "", "-40", "0"}) {
        type(wrong);
        EXPECT_NEAR(view.GetZoom(), 1.5, 1e-9) << wrong;
        EXPECT_EQ(field->GetValue(), wxS("150")) << wrong;
        EXPECT_EQ(g_mainFrame->GetStatusBar()->GetStatusText(0),
                  wxS("The zoom must be a positive percentage, such as 150.")) << wrong;
    }
    // Zooming changes only the screen.
    EXPECT_EQ(Transform().GetUnitScale(), unitScale);
    EXPECT_EQ(UndoCount(), steps);

    // Each document shows its own zoom: a new one its first, and the first again on return.
    ktDrawView* first = &view;
    Choose("wxID_NEW");
    ASSERT_TRUE(PumpUntil([&] { return CurrentView() && CurrentView() != first; }));
    EXPECT_EQ(field->GetValue(), FormatZoom(CurrentView()->GetZoom()));
    EXPECT_NE(field->GetValue(), wxS("150"));
    ASSERT_TRUE(g_mainFrame->SelectPageOf(first->GetFramePage()));
    ASSERT_TRUE(PumpUntil([&] { return CurrentView() == first; }));
    EXPECT_EQ(field->GetValue(), wxS("150"));
}

// --- Opening a figure shows it as it was saved, or whole -----------------------------------

namespace {

// The number an attribute of the saved file's "geometry" or "display" element holds.
double SavedAttribute(const wxString& text, const char* element, const char* attribute) {
    wxRegEx pattern(wxString::Format(wxS("<%s [^>]*%s=\"([^\"]*)\""), element, attribute), wxRE_ADVANCED);
    double value = std::nan("");
    if (pattern.Matches(text)) pattern.GetMatch(text, 1).ToCDouble(&value);
    return value;
}

// The XML text of a saved (compressed) document.
wxString SavedText(const wxString& path) {
    wxFileInputStream file(path);
    wxZlibInputStream inflated(file, wxZLIB_AUTO);
    wxMemoryOutputStream bytes;
    inflated.Read(bytes);
    const std::size_t size = static_cast<std::size_t>(bytes.GetLength());
    std::vector<char> raw(size);
    bytes.CopyTo(raw.data(), size);
    return wxString(raw.data(), wxMBConvUTF16LE(), size);
}

// How many pixels differ between two pictures over the part they share from their
// top-left corners (where a view restored from its pan shows the same place), the second
// moved by up to a pixel each way: a canvas of another size rounds the page's place on
// it by a pixel.
std::size_t DifferentPixels(const wxImage& a, const wxImage& b) {
    const int width = std::min(a.GetWidth(), b.GetWidth()) - 1;
    const int height = std::min(a.GetHeight(), b.GetHeight()) - 1;
    std::size_t fewest = static_cast<std::size_t>(width) * height;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            std::size_t different = 0;
            for (int y = 1; y < height; ++y)
                for (int x = 1; x < width; ++x)
                    if (a.GetRed(x, y) != b.GetRed(x + dx, y + dy) || a.GetGreen(x, y) != b.GetGreen(x + dx, y + dy) ||
                        a.GetBlue(x, y) != b.GetBlue(x + dx, y + dy))
                        ++different;
            fewest = std::min(fewest, different);
        }
    return fewest;
}

}  // namespace

class OpenedViewTest : public ViewZoomRoadTest {
protected:
    // Waits until the document named by the path is the current one, painted, with its
    // results in (the background evaluations post them as they finish).
    void AwaitOpened(const wxString& path) {
        ASSERT_TRUE(PumpUntil([&] {
            ktDrawView* view = View();
            return view && view->GetDoc()->GetFilename() == path && view->GetCanvas()->GetFigureDrawCount() > 0;
        })) << path;
        PumpFor(std::chrono::milliseconds(600));
        View()->RepaintNow();
    }
    // The figure's extent on the canvas lies inside the canvas.
    void ExpectWholeFigureShown(const std::string& what) {
        const wxRect figure = FigureOnCanvas();
        ASSERT_FALSE(figure.IsEmpty()) << what;
        EXPECT_TRUE(wxRect(wxPoint(0, 0), Canvas()).Contains(figure))
            << what << ": the figure spans " << figure.x << "," << figure.y << " " << figure.width << "x" << figure.height
            << " on a canvas of " << Canvas().x << "x" << Canvas().y;
    }
};

// The three ways a user reopens a file: File > Open, the recent files and the command line.
TEST_F(OpenedViewTest, AReopenedFigureShowsTheScaleScrollAndPictureItWasSavedWith) {
    // Scaled, zoomed and scrolled away from where the figure was first shown.
    Choose("GEOMETRY_SCALE_FIT");
    Choose("VIEW_ZOOM_IN");
    for (int i = 0; i < 3; ++i) {
        wxScrollWinEvent scroll(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
        View()->GetCanvas()->GetEventHandler()->ProcessEvent(scroll);
        wxScrollWinEvent across(wxEVT_SCROLLWIN_LINEUP, 0, wxHORIZONTAL);
        View()->GetCanvas()->GetEventHandler()->ProcessEvent(across);
    }
    PumpFor(std::chrono::milliseconds(300));
    ASSERT_GT(std::fabs(Transform().GetUnitScale() - 12.7), 0.5) << "the scaling changed the scale";
    const wxString path = PathOf("scaled.qb");
    Manager().SetFileChooser([&](bool, const wxString&, const wxString&) { return path; });
    Choose("wxID_SAVEAS");
    ASSERT_TRUE(wxFileName::FileExists(path));
    const wxImage saved = CanvasPicture();
    Picture("saved-scaled-and-scrolled");

    const wxString text = SavedText(path);
    const double scale = SavedAttribute(text, "geometry", "scale");
    const double originX = SavedAttribute(text, "geometry", "originx");
    const double originY = SavedAttribute(text, "geometry", "originy");
    const double panX = SavedAttribute(text, "display", "panx");
    const double panY = SavedAttribute(text, "display", "pany");
    const double zoom = SavedAttribute(text, "display", "zoom");
    ASSERT_NEAR(scale, Transform().GetUnitScale(), 1e-6);
    const wxPoint savedScroll(View()->GetCanvas()->GetScrollPos(wxHORIZONTAL),
                              View()->GetCanvas()->GetScrollPos(wxVERTICAL));

    const auto expectAsSaved = [&](const std::string& how) {
        ViewTransform& t = Transform();
        EXPECT_NEAR(t.GetUnitScale(), scale, 1e-6) << how;
        EXPECT_NEAR(t.GetWorldOriginOnPage().x.GetValue(), originX, 1e-6) << how;
        EXPECT_NEAR(t.GetWorldOriginOnPage().y.GetValue(), originY, 1e-6) << how;
        EXPECT_NEAR(t.GetPan().x.GetValue(), panX, 1e-6) << how;
        EXPECT_NEAR(t.GetPan().y.GetValue(), panY, 1e-6) << how;
        EXPECT_NEAR(t.GetZoom().GetValue(), zoom, 1e-9) << how;
        EXPECT_FALSE(Document().IsModified()) << how << ": showing the file as saved changes nothing";
        const wxImage now = CanvasPicture();
        // The scroll bars' positions count the visible part, which is larger when the
        // canvas is: they are compared on a canvas of the saved size.
        // The bars are placed from the pan, which is exact, so they may round to the
        // next whole step from where the scrolling left them.
        if (now.GetSize() == saved.GetSize()) {
            EXPECT_NEAR(View()->GetCanvas()->GetScrollPos(wxHORIZONTAL), savedScroll.x, 1) << how;
            EXPECT_NEAR(View()->GetCanvas()->GetScrollPos(wxVERTICAL), savedScroll.y, 1) << how;
        }
        Picture("reopened-by-" + how);
        // The same figure on the same canvas: the same pixels, but for a value or two
        // still being typeset.
        EXPECT_LT(DifferentPixels(now, saved), static_cast<std::size_t>(now.GetWidth() * now.GetHeight() / 200)) << how;
    };

    Choose("wxID_CLOSE");
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetDocuments().empty(); }));
    Choose("wxID_OPEN");
    AwaitOpened(path);
    expectAsSaved("file-open");

    Choose("wxID_CLOSE");
    ASSERT_TRUE(PumpUntil([&] { return Manager().GetDocuments().empty(); }));
    ASSERT_EQ(Manager().GetFileHistory().GetHistoryFile(0), path);
    wxCommandEvent recent(wxEVT_MENU, wxID_FILE1);
    g_mainFrame->GetEventHandler()->ProcessEvent(recent);
    AwaitOpened(path);
    expectAsSaved("recent-files");

    Stop();
    ASSERT_NE(Start({path}), nullptr);
    AwaitOpened(path);
    expectAsSaved("command-line");
}

// A file that holds no view (as every shipped sample) shows its whole figure, opened from
// the command line and from File > Open alike, also when the canvas is smaller.
TEST_F(OpenedViewTest, AFileWithoutAViewShowsItsWholeFigure) {
    for (const char* sample : {"every-kind.qb", "triangle-measures.qb", "circle-radius.qb", "constrained-triangle.qb"}) {
        const wxString path = gui_test::SamplePath(sample);
        Stop();
        ASSERT_NE(Start({path}), nullptr);
        AwaitOpened(path);
        ExpectWholeFigureShown(std::string("command line, ") + sample);
        EXPECT_FALSE(Document().IsModified()) << sample;
        Picture(std::string("command-line-") + sample);

        Manager().SetFileChooser([&](bool, const wxString&, const wxString&) { return path; });
        Choose("wxID_CLOSE");
        ASSERT_TRUE(PumpUntil([&] { return Manager().GetDocuments().empty(); }));
        Choose("wxID_OPEN");
        AwaitOpened(path);
        ExpectWholeFigureShown(std::string("File > Open, ") + sample);
    }
}

// The figure's first drawing typesets every value and can take long; until a new tab has
// painted, the screen keeps the picture of the document shown before. So a new tab's
// first paint lays only the blank page, at once, and its own figure follows, drawn in a
// buffer of its own: nothing of the previous picture is ever shown in it.
class PaintWatch final : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_PAINT)
            if (auto* canvas = dynamic_cast<ktCanvas*>(event.GetEventObject()); canvas && !canvas->GetClientRect().IsEmpty())
                drawsBeforePaint[canvas].push_back(canvas->GetFigureDrawCount());
        return Event_Skip;
    }
    std::map<ktCanvas*, std::vector<unsigned>> drawsBeforePaint;
};

TEST_F(OpenedViewTest, ANewTabFirstShowsABlankPageThenItsOwnFigure) {
    const wxImage before = CanvasPicture();
    const wxString path = gui_test::SamplePath("every-kind.qb");
    Manager().SetFileChooser([&](bool, const wxString&, const wxString&) { return path; });
    ktDrawView* first = View();
    PaintWatch watch;
    wxEvtHandler::AddFilter(&watch);
    Choose("wxID_OPEN");
    const bool painted =
        PumpUntil([&] { return View() != first && View()->GetCanvas()->GetFigureDrawCount() > 0; });
    wxEvtHandler::RemoveFilter(&watch);
    ASSERT_TRUE(painted);
    const std::vector<unsigned>& paints = watch.drawsBeforePaint[View()->GetCanvas()];
    ASSERT_GE(paints.size(), 2u) << "a blank page, then the figure";
    EXPECT_EQ(paints[1], 0u) << "the first paint on a canvas with room drew no figure";

    const wxImage firstFigure = View()->GetCanvas()->GetPaintBuffer().ConvertToImage();
    firstFigure.SaveFile("view-zoom/new-tab-first-figure.png", wxBITMAP_TYPE_PNG);
    const std::size_t pixels = static_cast<std::size_t>(firstFigure.GetWidth()) * firstFigure.GetHeight();
    // Its own figure, as a paint draws it again (a value or two may still be typeset) ...
    EXPECT_LT(DifferentPixels(firstFigure, CanvasPicture()), pixels / 200);
    // ... and far from the picture before it.
    EXPECT_GT(DifferentPixels(firstFigure, before), pixels / 50);
}

}  // namespace test_view_zoom_road
}  // namespace qb
