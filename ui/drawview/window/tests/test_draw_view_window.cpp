#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "doc/items/display/display_properties.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/cursor_table.h"
#include "ui/widgets/resource_archive.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/frame_page.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/widgets/display/tests/screen_test_support.h"

namespace qb {
namespace test_draw_view_window {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::PumpEventsUntil;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

// A failed check of the toolkit fails the test instead of opening a message box that
// nobody answers.
void FailTestOnToolkitAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                             const wxString& message) {
    ADD_FAILURE() << "toolkit assertion " << condition << " (" << message << ") in " << function << " at "
                  << file << ":" << line;
}

// The toolkit's GUI, once for the whole program.
class DrawViewGuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "ui_drawview_window_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        // Counted, unlike wxEntryStart: a test that takes the toolkit with a wxInitializer of
        // its own then gives back only its count, not the GUI application every later test uses.
        ASSERT_TRUE(wxInitialize(argc, argv));
        wxInitAllImageHandlers();
        wxSetAssertHandler(FailTestOnToolkitAssert);
        // The program's own archive, as the build made it: the mode cursors come from it.
        ASSERT_EQ(OpenResourceArchive(wxString::FromUTF8(QB_TEST_RES_ZIP)), wxString());
    }
    void TearDown() override {
        CloseResourceArchive();
        wxUninitialize();
    }
};

const ::testing::Environment* const kDrawViewGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new DrawViewGuiEnvironment);

// A fixture that takes the toolkit with a wxInitializer of its own (the results
// environment does) gives back its count only: the GUI application stays for the tests
// after it in the same process.
TEST(DrawViewGuiEnvironmentTest, ATestsOwnToolkitCountLeavesTheGuiApplication) {
    const wxAppConsole* const before = wxTheApp;
    ASSERT_NE(dynamic_cast<const wxApp*>(before), nullptr);
    {
        const wxInitializer taken;
        ASSERT_TRUE(taken.IsOk());
    }
    EXPECT_EQ(wxTheApp, before);
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("After a test's own count"));
    frame->Destroy();
}

// A mode with its own cursor and status text.
class HandMode : public ktDrawView::Mode {
public:
    int GetModeId() override { return 20; }
    wxString GetStatusText() override { return wxS("Selecting Zoom Region"); }
    wxCursor GetCursor() override { return cursor; }
    wxCursor cursor{wxCURSOR_HAND};
};

// A test frame with a document opened in a draw view.
class DrawViewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new TestViewFrame();
        frame->Show();
        document.SetFrameServices(services);
        document.SetFilename(wxS("/tmp/figures/triangle.qb"), false);
        view = std::make_unique<ktDrawView>();
        services->view = view.get();
    }
    void TearDown() override {
        drawview_window_test::CloseView(*services, view, frame);
        DestroyDefaultDisplayProperties();
    }

    ktCanvas* OpenView() {
        EXPECT_TRUE(view->OnCreate(&document, 0));
        ktCanvas* canvas = view->GetCanvas();
        EXPECT_NE(canvas, nullptr);
        return canvas;
    }

    // Waits for the canvas's first paint: it sets its transform up for the screen.
    static bool WaitForFirstPaint(ktCanvas* canvas) {
        canvas->Refresh();
        return PumpEventsUntil([canvas] { return canvas->GetTransform()->IsResolutionSet(); });
    }

    // The frame as it appears on the screen, saved as drawview-window/<test>.png in the
    // working folder for a person to look at.
    wxImage Screenshot() {
        frame->Raise();
        PumpEventsFor(std::chrono::milliseconds(200));
        const wxRect area = frame->GetScreenRect();
        const wxBitmap bitmap = screen_test_support::ReadScreenPart(area);
        const wxImage image = bitmap.ConvertToImage();
        wxFileName::Mkdir("drawview-window", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        image.SaveFile("drawview-window/" + name + ".png", wxBITMAP_TYPE_PNG);
        return image;
    }

    results_test_support::ResultsEnvironment environment;
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
};

TEST_F(DrawViewWindowTest, OpeningADocumentShowsAWhitePageInTheNotebook) {
    ktCanvas* canvas = OpenView();
    ASSERT_NE(canvas, nullptr);
    wxNotebook* notebook = frame->GetNotebook();
    ASSERT_EQ(notebook->GetPageCount(), 1u);
    EXPECT_EQ(notebook->GetSelection(), 0);
    EXPECT_EQ(notebook->GetPageText(0), wxS("triangle.qb"));
    auto* page = dynamic_cast<ktFramePage*>(notebook->GetPage(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetView(), view.get());
    EXPECT_EQ(page->GetWindow1(), canvas);
    EXPECT_EQ(canvas->GetDrawView(), view.get());
    EXPECT_EQ(view->GetTransform(), canvas->GetTransform());
    EXPECT_EQ(view->GetDoc(), &document);
    EXPECT_TRUE(view->IsActive());
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    // The grid, the screen's value bitmaps, its envelope images and the canvas's kept
    // picture listen to the canvas's transform.
    EXPECT_EQ(canvas->GetTransform()->GetHandlerCount(), 4u);

    ASSERT_TRUE(WaitForFirstPaint(canvas));
    // Every device is brought to the reference screen: a millimetre is 96 / 25.4 pixels
    // and one world unit (12.7 mm) is 48 pixels.
    const ViewTransform* t = canvas->GetTransform();
    EXPECT_NEAR(t->WorldToDeviceVector(s_vector(HBReal(1.0), HBReal(0.0))).x.GetValue(), 48.0, 1e-9);
    EXPECT_GE(frame->zoomDisplayUpdates, 1);
    // The visible region is the canvas's client area.
    const wxSize client = canvas->GetClientSize();
    ASSERT_GT(client.x, 100);
    ASSERT_GT(client.y, 100);
    EXPECT_EQ(t->GetVisibleDeviceRect(), wxRect(wxPoint(0, 0), client));

    const wxImage shot = Screenshot();
    ASSERT_TRUE(shot.IsOk());
    // The canvas is white all over: centre and corners, in the frame's picture. The centre
    // is the world origin, where grid lines cross: the middle of the cell beside it.
    const wxPoint origin = canvas->GetScreenPosition() - frame->GetScreenPosition();
    const wxPoint centre = t->WorldToDevicePoint(s_point(HBReal(0.5), HBReal(0.5)));
    const wxPoint samples[] = {centre, {2, 2}, {client.x - 3, 2}, {2, client.y - 3}, {client.x - 3, client.y - 3}};
    for (const wxPoint& p : samples) {
        const int x = origin.x + p.x;
        const int y = origin.y + p.y;
        ASSERT_TRUE(x >= 0 && y >= 0 && x < shot.GetWidth() && y < shot.GetHeight()) << x << "," << y;
        EXPECT_EQ(shot.GetRed(x, y), 255) << x << "," << y;
        EXPECT_EQ(shot.GetGreen(x, y), 255) << x << "," << y;
        EXPECT_EQ(shot.GetBlue(x, y), 255) << x << "," << y;
    }
}

TEST_F(DrawViewWindowTest, TheDocumentsUpdatesAndTitleReachTheView) {
    ktCanvas* canvas = OpenView();
    ASSERT_TRUE(WaitForFirstPaint(canvas));
    // Opening may update the views already (the select mode clears highlights when the
    // view installs a fresh one): one more update reaches the view once.
    const int before = services->updates;
    document.UpdateAllViews();
    EXPECT_EQ(services->updates, before + 1);
    document.SetFilename(wxS("/tmp/figures/square.xml"), false);
    view->OnChangeFilename();
    EXPECT_EQ(frame->GetNotebook()->GetPageText(0), wxS("square.xml"));
    EXPECT_EQ(view->GetFileNameTitle(), wxS("square"));
    EXPECT_TRUE(view->ShowPage());
}

TEST_F(DrawViewWindowTest, AViewWithoutDocumentStillGetsItsPage) {
    ASSERT_TRUE(view->OnCreate(nullptr, 0));
    EXPECT_NE(view->GetCanvas(), nullptr);
    EXPECT_EQ(view->GetDoc(), nullptr);
    EXPECT_EQ(frame->GetNotebook()->GetPageCount(), 1u);
    EXPECT_FALSE(view->ShowPage());
    EXPECT_FALSE(view->UpdatePageTitle());
}

TEST_F(DrawViewWindowTest, ModeChangesSetTheCursorAndTheStatusText) {
    ktCanvas* canvas = OpenView();
    ASSERT_TRUE(WaitForFirstPaint(canvas));
    auto mode = std::make_shared<HandMode>();
    view->PushMode(mode);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Selecting Zoom Region"));
    EXPECT_TRUE(canvas->GetCursor().IsSameAs(mode->cursor));
    EXPECT_EQ(frame->notices.back().code, 1);
    EXPECT_EQ(frame->notices.back().value, 20);
    view->PopMode();
    EXPECT_TRUE(canvas->GetCursor().IsSameAs(*wxSTANDARD_CURSOR));
    view->ShowDevicePointerPosition(canvas->GetTransform()->WorldToDevicePoint(s_point(HBReal(3.0), HBReal(2.0))));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2), wxS("(3,2)"));
}

TEST_F(DrawViewWindowTest, ThePointerPositionShownDuringADragDoesNotPaintTheFigure) {
    // Every drag move marks the canvas for repainting and then shows the pointer position:
    // showing it must not paint the window there and then, or each move paints the figure
    // twice. The canvas paints once, when it is brought up to date.
    ktCanvas* canvas = OpenView();
    ASSERT_TRUE(WaitForFirstPaint(canvas));
    PumpEventsFor(std::chrono::milliseconds(50));
    int paints = 0;
    canvas->Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    for (const double x : {3.0, 4.0}) {
        paints = 0;
        canvas->Refresh(false);
        view->ShowPointerPosition(s_point(HBReal(x), HBReal(2.0)));
        EXPECT_EQ(paints, 0);
        canvas->Update();
        EXPECT_EQ(paints, 1);
    }
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(2), wxS("(4,2)"));
}

TEST_F(DrawViewWindowTest, ResizingTheFrameWidensTheVisibleWorld) {
    ktCanvas* canvas = OpenView();
    ASSERT_TRUE(WaitForFirstPaint(canvas));
    const double before = canvas->GetTransform()->GetRegion().right.GetValue();
    const int oldWidth = canvas->GetClientSize().x;
    frame->SetSize(wxSize(900, 480));
    ASSERT_TRUE(PumpEventsUntil([&] { return canvas->GetClientSize().x > oldWidth; }));
    const ViewTransform* t = canvas->GetTransform();
    const wxSize client = canvas->GetClientSize();
    EXPECT_GT(t->GetRegion().right.GetValue(), before);
    EXPECT_NEAR(t->GetRegion().right.GetValue(), t->DeviceToWorld(wxPoint(client.x, 0)).x.GetValue(), 1e-9);
}

// A window manager sizes the frame after the program has shown it: a canvas may be
// painted before it has any area, and reach its final size after its first paint.
TEST_F(DrawViewWindowTest, TheFirstPlacementWaitsForTheCanvasAreaAndFollowsItUntilTheViewIsMoved) {
    ktCanvas* canvas = OpenView();
    ASSERT_NE(canvas, nullptr);
    const auto originOnCanvas = [canvas] {
        return canvas->GetTransform()->WorldToDevicePoint(s_point(HBReal(0.0), HBReal(0.0)));
    };
    const auto canvasCentre = [canvas] {
        const wxRect client = canvas->GetClientRect();
        return wxPoint(client.x + (client.width - 1) / 2, client.y + (client.height - 1) / 2);
    };
    // Without area there is no centre to place the figure at: the placement waits.
    canvas->SetSize(0, 0);
    EXPECT_FALSE(view->PlaceOnFirstPaint(nullptr));
    EXPECT_FALSE(canvas->GetTransform()->IsResolutionSet());
    frame->SendSizeEvent();
    ASSERT_TRUE(PumpEventsUntil([canvas] { return canvas->GetClientSize().x > 100; }));
    ASSERT_TRUE(WaitForFirstPaint(canvas));
    // The scroll bars the placement shows take their room; the origin stays centred.
    PumpEventsFor(std::chrono::milliseconds(200));
    EXPECT_EQ(originOnCanvas(), canvasCentre());

    // Grown before anything moved the view, the canvas keeps the origin at its centre.
    const int oldWidth = canvas->GetClientSize().x;
    frame->SetSize(wxSize(900, 520));
    ASSERT_TRUE(PumpEventsUntil([&] { return canvas->GetClientSize().x > oldWidth; }));
    PumpEventsFor(std::chrono::milliseconds(200));
    EXPECT_EQ(originOnCanvas(), canvasCentre());

    // Once the user moved the view, sizes leave it where the user put it.
    canvas->GetTransform()->Pan(s_vector(HBReal(10.0), HBReal(0.0)));
    const wxPoint moved = originOnCanvas();
    const int wideWidth = canvas->GetClientSize().x;
    frame->SetSize(wxSize(700, 520));
    ASSERT_TRUE(PumpEventsUntil([&] { return canvas->GetClientSize().x < wideWidth; }));
    EXPECT_EQ(originOnCanvas(), moved);
}

TEST_F(DrawViewWindowTest, ClosingTakesThePageOutAndLetsGoOfTheCanvas) {
    ktCanvas* canvas = OpenView();
    ASSERT_TRUE(WaitForFirstPaint(canvas));
    frame->notices.clear();
    ASSERT_TRUE(view->OnClose(true));
    EXPECT_EQ(frame->GetNotebook()->GetPageCount(), 0u);
    EXPECT_EQ(view->GetCanvas(), nullptr);
    EXPECT_EQ(view->GetTransform(), nullptr);
    EXPECT_EQ(canvas->GetDrawView(), nullptr);
    EXPECT_EQ(canvas->GetView(), nullptr);
    EXPECT_FALSE(view->IsActive());
    EXPECT_FALSE(document.IsModified());
    // The view's destruction takes the page and the canvas with it.
    wxWeakRef<ktCanvas> watch(canvas);
    view.reset();
    EXPECT_FALSE(watch);
}

TEST_F(DrawViewWindowTest, TheCanvasTakesTheMouseCaptureOnce) {
    ktCanvas* canvas = OpenView();
    ASSERT_TRUE(WaitForFirstPaint(canvas));
    EXPECT_TRUE(view->CaptureMouse(false));
    EXPECT_FALSE(view->CaptureMouse(false));
    EXPECT_TRUE(view->CanvasHasCapture());
    // A forced second capture stacks: it takes two releases.
    EXPECT_TRUE(view->CaptureMouse(true));
    EXPECT_EQ(canvas->GetCaptureDepth(), 2);
    view->ReleaseMouse(false);
    EXPECT_TRUE(view->CanvasHasCapture());
    view->ReleaseMouse(false);
    EXPECT_FALSE(view->CanvasHasCapture());
    // A release without a capture is harmless.
    view->ReleaseMouse(true);
    EXPECT_FALSE(view->CanvasHasCapture());
}

TEST_F(DrawViewWindowTest, MouseScrollAndIdleEventsReachTheViewsEventProcessing) {
    ktCanvas* canvas = OpenView();
    int clicks = 0;
    int scrolls = 0;
    view->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& event) {
        ++clicks;
        event.Skip();  // as the view's input handling leaves it, for the toolkit's default
    });
    view->Bind(wxEVT_SCROLLWIN_LINEDOWN, [&](wxScrollWinEvent&) { ++scrolls; });
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(canvas);
    EXPECT_FALSE(canvas->GetEventHandler()->ProcessEvent(click));  // skipped by the view
    EXPECT_EQ(clicks, 1);
    wxScrollWinEvent scroll(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
    scroll.SetEventObject(canvas);
    EXPECT_TRUE(canvas->GetEventHandler()->ProcessEvent(scroll));  // taken by the view
    EXPECT_EQ(scrolls, 1);
}

// A view of some other kind: the canvas lets it draw itself and forwards no input.
class PlainView : public ktView {
public:
    void OnDraw(wxDC* dc) override {
        if (dc) ++draws;
    }
    int draws = 0;
};

TEST_F(DrawViewWindowTest, ACanvasOfAnotherViewPaintsThroughThatView) {
    PlainView plain;
    auto* canvas = new ktCanvas(&plain, frame->GetNotebook(), wxPoint(0, 0), wxSize(200, 150), 0);
    frame->AddPage(canvas, wxS("plain"), true, -1);
    EXPECT_EQ(canvas->GetDrawView(), nullptr);
    canvas->Refresh();
    ASSERT_TRUE(PumpEventsUntil([&] { return plain.draws > 0; }));
    // Its transform was never set up for the screen: no draw view, no first paint.
    EXPECT_FALSE(canvas->GetTransform()->IsResolutionSet());
    // Input is left to the toolkit.
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(canvas);
    EXPECT_FALSE(canvas->GetEventHandler()->ProcessEvent(click));
}

// --- Cursor table ------------------------------------------------------------------------

TEST(DrawViewCursorTable, ImagesBecomeCursorsAndMissingOnesTheArrow) {
    ktCursorTable table;
    wxImage small(16, 16);
    small.SetRGB(wxRect(0, 0, 16, 16), 0, 0, 0);
    ASSERT_TRUE(table.AddImage(kCursorDragGrid, small, 16, 16));
    EXPECT_TRUE(table.Has(kCursorDragGrid));
    EXPECT_TRUE(table.Find(kCursorDragGrid).IsOk());
    EXPECT_FALSE(table.Find(kCursorDragGrid).IsSameAs(*wxSTANDARD_CURSOR));
    // Replacing an entry.
    const wxCursor first = table.Find(kCursorDragGrid);
    ASSERT_TRUE(table.AddImage(kCursorDragGrid, wxImage(32, 32), -1, -1));
    EXPECT_FALSE(table.Find(kCursorDragGrid).IsSameAs(first));
    // An invalid image adds nothing; an id without an entry gives the standard arrow.
    EXPECT_FALSE(table.AddImage(kCursorText, wxImage(), 1, 1));
    EXPECT_FALSE(table.Has(kCursorText));
    EXPECT_TRUE(table.Find(kCursorText).IsSameAs(*wxSTANDARD_CURSOR));
    EXPECT_TRUE(table.Find(99).IsSameAs(*wxSTANDARD_CURSOR));
}

TEST(DrawViewCursorTable, EveryModeCursorComesFromTheArchiveAndAMissingOneIsTheStandardArrow) {
    ktCursorTable& table = ktCursorTable::Get();
    int count = 0;
    const ktCursorSpec* specs = ktCursorTable::GetCursorSpecs(count);
    ASSERT_EQ(count, 13);
    for (int i = 0; i < count; ++i) {
        wxImage image;
        EXPECT_TRUE(LoadCursorResourceImage(wxString::FromUTF8(specs[i].image), image)) << specs[i].image;
        EXPECT_TRUE(table.Has(specs[i].id)) << specs[i].image;
        EXPECT_FALSE(table.Find(specs[i].id).IsSameAs(*wxSTANDARD_CURSOR)) << specs[i].image;
    }
    EXPECT_FALSE(table.Add(kCursorPlot, wxS("CUR_no_such_cursor.png"), 9, 9));
    ktCursorTable::Free();

    // Without the archive no image loads, and every mode shows the standard arrow.
    CloseResourceArchive();
    ktCursorTable& bare = ktCursorTable::Get();
    for (int i = 0; i < count; ++i) {
        EXPECT_FALSE(bare.Has(specs[i].id)) << specs[i].image;
        EXPECT_TRUE(bare.Find(specs[i].id).IsSameAs(*wxSTANDARD_CURSOR)) << specs[i].image;
    }
    ktCursorTable::Free();
    ASSERT_EQ(OpenResourceArchive(wxString::FromUTF8(QB_TEST_RES_ZIP)), wxString());
}

}  // namespace test_draw_view_window
}  // namespace qb
