// The picture tool in a real view: a dragged box, a chosen file, one "Add Picture" step
// and back to selecting; cancelled, refused and click-only placements leave nothing; the
// placed picture is drawn, picked and resized by its handle with the select mode.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/image_codec_install.h"
#include "doc/items/boxes/image_manager.h"
#include "doc/items/item_visitor.h"
#include "doc/items/boxes/picture.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/modes/box_modes.h"
#include "ui/views/tests/views_test_support.h"

namespace qb {
namespace test_picture_tool {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

// Checks picture placement from the menu command to the device pixels of the finished box. The
// fixture writes a small PNG to a temporary file, and a test queues that path with the scripted
// runner before dragging, as the file chooser is answered during the drag. Results are read
// through the visitor, the undo names and a box space that maps page units to pixels with the
// view's own transform. The image manager is released before and after each test, so image state
// does not pass from one test to the next.
class CollectPictures : public ktItemVisitor {
public:
    void Visit(ktItem&, const ktItemWeakRef&) override {}
    void VisitPicture(ktPicture& item, const ktItemWeakRef&) override { pictures.push_back(&item); }
    std::vector<ktPicture*> pictures;
};

// Shift is set on the event itself, because a synthetic event does not read the keyboard.
wxMouseEvent PictureMouseAt(wxEventType type, int x, int y, bool left, bool shift = false) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = left;
    event.SetShiftDown(shift);
    return event;
}

// The view is declared last and so destroyed first, before the document and services it works
// with; the environment, declared first, outlives them all.
class PictureToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before a test makes the program load an image file.
        InstallWxImageCodec();
        ktImageManager::Release();
        previousRunner = ktDialogRunner::Install(runner);
        // A fatal failure inside a helper only returns from that helper. The wrapper makes SetUp
        // stop as well, so no test runs with a half-opened view.
        ASSERT_NO_FATAL_FAILURE(
            drawview_window_test::OpenView<ktDrawView>(frame, document, services, view));
        document.ClearUndoHistory();
        // wxWidgets creates the file along with the name, so TearDown has to remove it. The name
        // does not end in .png, which is why the type is passed to SaveFile.
        pngPath = wxFileName::CreateTempFileName(wxS("qb_picture_tool"));
        // Twice as wide as high, so a fit into a square box shows: 200 by 200 pixels must give 200
        // by 100.
        wxImage image(40, 20);
        image.SetRGB(wxRect(0, 0, 40, 20), 200, 10, 10);
        ASSERT_TRUE(image.SaveFile(pngPath, wxBITMAP_TYPE_PNG));
    }
    void TearDown() override {
        // The view is closed first, while the display properties, the runner and the image manager
        // it may use are still in place.
        drawview_window_test::CloseView(*services, view, frame);
        DestroyDefaultDisplayProperties();
        ktDialogRunner::Install(previousRunner);
        ktImageManager::Release();
        wxRemoveFile(pngPath);
    }

    void Send(wxEvent& event) {
        event.SetEventObject(view->GetCanvas());
        view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    void Choose(const char* command) {
        wxCommandEvent event(wxEVT_MENU, CommandId(command));
        view->ProcessEvent(event);
    }
    // A motion without a button goes first, so the view knows the pointer is over the start point
    // before the press. Shift is set only from the drag on, not for the press. With equal points
    // this is a plain click, also used to select a picture.
    void Drag(int x0, int y0, int x1, int y1, bool shift = false) {
        view->RepaintNow();
        wxMouseEvent move = PictureMouseAt(wxEVT_MOTION, x0, y0, false);
        Send(move);
        wxMouseEvent down = PictureMouseAt(wxEVT_LEFT_DOWN, x0, y0, true);
        Send(down);
        wxMouseEvent drag = PictureMouseAt(wxEVT_MOTION, x1, y1, true, shift);
        Send(drag);
        wxMouseEvent up = PictureMouseAt(wxEVT_LEFT_UP, x1, y1, false, shift);
        Send(up);
    }
    std::vector<ktPicture*> Pictures() {
        CollectPictures collect;
        // The pointers are the document's own items; they are collected again after an undo.
        document.VisitItems(collect, false);
        return collect.pictures;
    }
    std::vector<wxString> UndoNames() {
        std::vector<wxString> names = document.GetCommandProcessor()->GetNames();
        // The first name is not one of the test's steps. Without the empty check, erase would be
        // undefined on an empty list.
        if (!names.empty()) names.erase(names.begin());
        return names;
    }
    wxRect DeviceRectOf(ktPicture& picture) {
        const ktViewBoxSpaceForTest space(*view->GetTransform());
        const ktBoxRect r = picture.GetDeviceRect(space);
        // Adding 0.5 before the cast rounds to the nearest pixel: 99.6 becomes 100.1 and then 100.
        // This holds for values of zero and above, such as the tests use.
        return wxRect(static_cast<int>(r.x + 0.5), static_cast<int>(r.y + 0.5), static_cast<int>(r.width + 0.5),
                      static_cast<int>(r.height + 0.5));
    }

    // The page with zoom and pan, as the box images map it.
    class ktViewBoxSpaceForTest final : public ktBoxSpace {
    public:
        // Keeps a reference, not a copy, so the object must not outlive the view's transform.
        // DeviceRectOf makes one for a single call.
        explicit ktViewBoxSpaceForTest(const ViewTransform& view) : view_(view) {}
        s_point ModelToBox(const s_point& m) const override { return view_.WorldToPage(m); }
        s_point BoxToModel(const s_point& b) const override { return view_.PageToWorld(b); }
        s_point BoxToDevice(const s_point& b) const override {
            // The transform answers in whole pixels, so a box corner is already rounded before it
            // is turned back into reals.
            const wxPoint p = view_.PageToDevicePoint(b);
            return s_point(HBReal(p.x), HBReal(p.y));
        }

    private:
        const ViewTransform& view_;
    };

    results_test_support::ResultsEnvironment environment;
    ktScopedViewServices viewServices{std::make_shared<views_test::FakeViewServices>()};
    std::shared_ptr<ktScriptedDialogRunner> runner = std::make_shared<ktScriptedDialogRunner>();
    std::shared_ptr<ktDialogRunner> previousRunner;
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
    wxString pngPath;
};

TEST_F(PictureToolTest, ADraggedBoxAndAChosenFileAddAFittedPictureInOneStep) {
    EXPECT_TRUE(view->GetUnavailableReason(CommandId("DRAW_PICTURE_MODE")).empty());
    Choose("DRAW_PICTURE_MODE");
    ASSERT_EQ(view->GetModeId(), ktDrawView::PictureMode::kModeId);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Inserting Picture"));
    runner->files.push_back(pngPath);
    Drag(100, 100, 300, 300);
    ASSERT_EQ(runner->choosers.size(), 1u);
    EXPECT_EQ(runner->choosers.front(), wxS("Select Image File"));
    const auto pictures = Pictures();
    ASSERT_EQ(pictures.size(), 1u);
    // One name for box and image together: a separate step for either would make this list longer.
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Picture")});
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    // The 2 : 1 picture keeps the dragged width and halves the height.
    EXPECT_EQ(DeviceRectOf(*pictures.front()), wxRect(100, 100, 200, 100));
    // A successful placement must not show any message.
    EXPECT_TRUE(runner->shown.empty());
    wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
    view->ProcessEvent(undo);
    EXPECT_TRUE(Pictures().empty());
}

TEST_F(PictureToolTest, CancelledRefusedOrClickOnlyPlacementsLeaveNothing) {
    const wxString junk = wxFileName::CreateTempFileName(wxS("qb_not_a_picture"));
    {
        // The inner scope closes the file, so its text is on disk before the tool tries to read it
        // as an image.
        wxFile file(junk, wxFile::write);
        file.Write(wxS("this is not an image"));
    }
    struct Case {
        const char* what;
        wxString file;  // empty: the chooser is cancelled
        int x1, y1;
        // Expected file choosers and messages. A refusal needs both, as the file is judged only
        // after it was chosen; a click must not even open the chooser.
        std::size_t choosers;
        std::size_t messages;
    };
    const Case cases[] = {
        {"cancelled", wxString(), 200, 200, 1, 0},
        {"refused", junk, 200, 200, 1, 1},
        {"click only", pngPath, 100, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runner->choosers.clear();
        runner->shown.clear();
        runner->files.clear();
        // The click-only case queues a good picture on purpose: if the chooser did open, a picture
        // would be added and the checks below would fail.
        runner->files.push_back(c.file);
        Choose("DRAW_PICTURE_MODE");
        Drag(100, 100, c.x1, c.y1);
        EXPECT_EQ(runner->choosers.size(), c.choosers);
        EXPECT_EQ(runner->shown.size(), c.messages);
        EXPECT_TRUE(Pictures().empty());
        EXPECT_TRUE(UndoNames().empty());
        EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
        // A refusal says why.
        if (c.messages == 1) {
            EXPECT_NE(runner->shown.front().message.find(wxS("could not be added")), wxString::npos);
        }
    }
    wxRemoveFile(junk);
}

TEST_F(PictureToolTest, ShiftDragsASquareInTheDragsDirection) {
    const wxPoint start(100, 100);
    const struct {
        wxPoint current;
        bool shift;
        wxPoint expected;
    } cases[] = {
        {{150, 130}, true, {150, 150}},
        {{80, 160}, true, {40, 160}},
        {{150, 100}, true, {150, 100}},  // no height: unchanged
        {{150, 130}, false, {150, 130}},
    };
    // The longer side sets the square and each axis keeps its direction. From (100, 100), a drag
    // to (80, 160) is 20 left and 60 down, so the side is 60 and the corner lands at (40, 160).
    for (const auto& c : cases) {
        EXPECT_EQ(ktDrawView::ResizeableBoxMode::ConstrainSquare(start, c.current, c.shift), c.expected)
            << c.current.x << "," << c.current.y;
    }
}

TEST_F(PictureToolTest, ThePlacedPictureIsPickedAndResizedByItsHandle) {
    runner->files.push_back(pngPath);
    Choose("DRAW_PICTURE_MODE");
    Drag(100, 100, 300, 300);
    const auto pictures = Pictures();
    ASSERT_EQ(pictures.size(), 1u);
    ktPicture& picture = *pictures.front();
    // A click inside selects the whole box.
    Drag(150, 150, 150, 150);
    EXPECT_EQ(picture.GetGrabMask(), ktResizeableBox::kGrabWhole);
    // With its handles shown, the bottom-right one drags the right and bottom edges; the
    // drag moves them as the view idles.
    view->RepaintNow();
    // The 200 by 200 drag was fitted to 200 by 100, so the picture's bottom-right corner is at
    // (300, 200), not at the drag's end.
    wxMouseEvent down = PictureMouseAt(wxEVT_LEFT_DOWN, 300, 200, true);
    Send(down);
    for (const wxPoint& at : {wxPoint(320, 230), wxPoint(340, 260)}) {
        wxMouseEvent drag = PictureMouseAt(wxEVT_MOTION, at.x, at.y, true);
        Send(drag);
        // The idle handling has to run before the next event, or the motion just sent would not
        // have moved the edges yet.
        PumpEventsFor(std::chrono::milliseconds(50));
    }
    wxMouseEvent up = PictureMouseAt(wxEVT_LEFT_UP, 340, 260, false);
    Send(up);
    // The mask still names the grabbed edges after the release; a corner is its two edges
    // combined.
    EXPECT_EQ(picture.GetGrabMask(), ktResizeableBox::kGrabRight | ktResizeableBox::kGrabBottom);
    const wxRect resized = DeviceRectOf(picture);
    EXPECT_EQ(resized.GetTopLeft(), wxPoint(100, 100));
    // The pointer ends at (340, 260) and the top left stays at (100, 100), giving 240 by 160. The
    // handle therefore does not hold the picture's 2 : 1 shape. One pixel is allowed for rounding.
    EXPECT_NEAR(resized.width, 240, 1);
    EXPECT_NEAR(resized.height, 160, 1);
}

}  // namespace test_picture_tool
}  // namespace qb
