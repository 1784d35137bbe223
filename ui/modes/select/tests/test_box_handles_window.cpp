// A picture box on a real canvas, driven by mouse events through the select mode: dragging
// it moves it and dragging a handle resizes it, one undo step each that undo takes back
// whole; its pin button shows beside the top-left corner while it is selected and a click
// on it pins the box. The canvas is saved as modes-select/box_*.png for review.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <wx/filename.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "doc/items/boxes/image_manager.h"
#include "doc/items/boxes/picture.h"
#include "doc/items/boxes/text.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/image_codec_install.h"
#include "doc/items/item_visitor.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/modes/box_modes.h"
#include "ui/views/box_images.h"
#include "ui/views/pin_button.h"
#include "ui/views/tests/views_test_support.h"
#include "ui/widgets/resource_archive.h"

namespace qb {
namespace test_box_handles_window {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

// The collected pointers are borrowed from the document and are good only while it keeps those
// items.
class CollectPictures : public ktItemVisitor {
public:
    void Visit(ktItem&, const ktItemWeakRef&) override {}
    void VisitPicture(ktPicture& item, const ktItemWeakRef&) override { pictures.push_back(&item); }
    std::vector<ktPicture*> pictures;
};

// The button state is set by hand because wxMouseEvent::Dragging() is true only for a motion event
// with a button down. A release passes false, as the button is already up by then.
wxMouseEvent MouseAt(wxEventType type, const wxPoint& at, bool left) {
    wxMouseEvent event(type);
    event.m_x = at.x;
    event.m_y = at.y;
    event.m_leftDown = left;
    return event;
}

// Each test starts with one picture box, dragged out from (100, 100) to (300, 200) through the
// real drawing command, and with a cleared undo history, so the step counts in the tests cover
// only their own gestures.
class BoxHandlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallWxImageCodec();
        ktImageManager::Release();
        // The program's colours: a selected box is highlighted as the user sees it.
        ktDisplayProperties::InitFactoryDefaults();
        // The pin pictures come from the program's own archive.
        services->resourceBase = ResourceLocation(wxString());
        previousRunner = ktDialogRunner::Install(runner);
        // A fatal assertion inside a helper returns from that helper alone; the macro makes SetUp
        // stop as well instead of going on without a view.
        ASSERT_NO_FATAL_FAILURE(drawview_window_test::OpenView<ktDrawView>(frame, document, documentServices, view));
        pngPath = wxFileName::CreateTempFileName(wxS("qb_box_handles"));
        // The image is twice as wide as high, the same shape as the 200 by 100 drag below.
        wxImage image(40, 20);
        image.SetRGB(wxRect(0, 0, 40, 20), 40, 120, 200);
        ASSERT_TRUE(image.SaveFile(pngPath, wxBITMAP_TYPE_PNG));
        // Queued before the picture tool runs, so the scripted runner already has a file to answer
        // with.
        runner->files.push_back(pngPath);
        Choose("DRAW_PICTURE_MODE");
        Drag(wxPoint(100, 100), {wxPoint(300, 200)});
        ASSERT_NE(Picture(), nullptr);
        document.ClearUndoHistory();
    }
    void TearDown() override {
        drawview_window_test::CloseView(*documentServices, view, frame);
        DestroyDefaultDisplayProperties();
        ktDialogRunner::Install(previousRunner);
        ktImageManager::Release();
        wxRemoveFile(pngPath);
    }

    void Send(wxEvent& event) {
        event.SetEventObject(view->GetCanvas());
        // ProcessEvent handles the event before it returns, so the caller sees its direct effects
        // at once; what the view leaves for idle time needs PumpEventsFor.
        view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    void Choose(const char* command) {
        wxCommandEvent event(wxEVT_MENU, CommandId(command));
        view->ProcessEvent(event);
    }
    // Press, move through the points letting the view idle between them, release.
    void Drag(const wxPoint& from, const std::vector<wxPoint>& through) {
        view->RepaintNow();
        wxMouseEvent hover = MouseAt(wxEVT_MOTION, from, false);
        Send(hover);
        wxMouseEvent down = MouseAt(wxEVT_LEFT_DOWN, from, true);
        Send(down);
        for (const wxPoint& at : through) {
            wxMouseEvent move = MouseAt(wxEVT_MOTION, at, true);
            Send(move);
            PumpEventsFor(std::chrono::milliseconds(50));
        }
        // The release lands on the last point, so through must hold at least one.
        wxMouseEvent up = MouseAt(wxEVT_LEFT_UP, through.back(), false);
        Send(up);
        PumpEventsFor(std::chrono::milliseconds(20));
    }
    // A click includes one motion event with the button down at the pressed point. The tests rely
    // on such a zero-length move adding no undo step.
    void Click(const wxPoint& at) { Drag(at, {at}); }
    // Found afresh each time: an undo puts back items of its own.
    ktPicture* Picture() {
        CollectPictures collect;
        document.VisitItems(collect, false);
        // Null for no picture and also for more than one, so a stray duplicate fails the test
        // instead of being measured.
        return collect.pictures.size() == 1 ? collect.pictures.front() : nullptr;
    }
    wxRect Rect() {
        ktPicture* picture = Picture();
        return picture ? BoxDeviceRect(*picture, *view->GetTransform()) : wxRect();
    }
    std::vector<wxString> UndoNames() {
        std::vector<wxString> names = document.GetCommandProcessor()->GetNames();
        // The first name in the processor's list is left out; the tests expect exactly one name
        // per gesture after it.
        if (!names.empty()) names.erase(names.begin());
        return names;
    }
    void SaveCanvas(const char* name) {
        const wxSize size = view->GetCanvas()->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            // The block ends the memory context before the conversion below, because a bitmap
            // should not be read while it is still selected into one.
            wxMemoryDC memory(bitmap);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            dvDC dc(&memory);
            dc.SetViewRect(wxRect(wxPoint(0, 0), size));
            view->DrawFigure(dc);
        }
        const wxImage shot = bitmap.ConvertToImage();
        wxFileName::Mkdir(wxS("modes-select"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // A failed save marks the test as failed but returns only from this helper; the calling
        // test goes on.
        ASSERT_TRUE(shot.SaveFile(wxString::Format(wxS("modes-select/%s.png"), name), wxBITMAP_TYPE_PNG));
    }

    results_test_support::ResultsEnvironment environment;
    std::shared_ptr<views_test::FakeViewServices> services = std::make_shared<views_test::FakeViewServices>();
    ktScopedViewServices viewServices{services};
    std::shared_ptr<ktScriptedDialogRunner> runner = std::make_shared<ktScriptedDialogRunner>();
    std::shared_ptr<ktDialogRunner> previousRunner;
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<TestDocumentServices> documentServices = std::make_shared<TestDocumentServices>();
    // Members are destroyed in reverse order, so the view, declared after the document and its
    // services, goes before them.
    std::unique_ptr<ktDrawView> view;
    wxString pngPath;
};

TEST_F(BoxHandlesTest, MovingAndResizingByTheHandlesAreOneUndoStepEach) {
    const wxRect placed = Rect();
    ASSERT_EQ(placed.GetTopLeft(), wxPoint(100, 100));
    Click(wxPoint(200, 150));
    ASSERT_TRUE(Picture()->IsSelected());
    SaveCanvas("box_selected");

    // The whole box: several moves, one step.
    Drag(wxPoint(200, 150), {wxPoint(220, 160), wxPoint(240, 170), wxPoint(260, 180)});
    const wxRect moved = Rect();
    // The pointer travels from (200, 150) to (260, 180), so the corner goes from (100, 100) to
    // (160, 130). One pixel is allowed for rounding, while the size must match exactly.
    EXPECT_NEAR(moved.x, 160, 1);
    EXPECT_NEAR(moved.y, 130, 1);
    EXPECT_EQ(moved.GetSize(), placed.GetSize());
    ASSERT_EQ(UndoNames().size(), 1u);

    // The bottom-right handle: the right and bottom edges follow, the corner stays.
    const wxPoint corner(moved.GetRight(), moved.GetBottom());
    // GetRight and GetBottom name the last pixel inside the box. The offsets are both measured
    // from the corner, so the growth is the last one, 40 by 30, not the sum of the two.
    Drag(corner, {corner + wxSize(20, 10), corner + wxSize(40, 30)});
    const wxRect resized = Rect();
    EXPECT_EQ(resized.GetTopLeft(), moved.GetTopLeft());
    EXPECT_NEAR(resized.width, moved.width + 40, 1);
    EXPECT_NEAR(resized.height, moved.height + 30, 1);
    EXPECT_EQ(UndoNames().size(), 2u);
    SaveCanvas("box_resized");

    // Each undo takes back one whole gesture.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Rect(), moved);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Rect(), placed);
}

TEST_F(BoxHandlesTest, ThePinButtonBesideTheCornerPinsAndUnpinsTheBox) {
    Click(wxPoint(200, 150));
    ASSERT_TRUE(Picture()->IsSelected());
    // Pictures start pinned by the program's defaults; the button toggles whatever it is.
    const bool pinnedAtFirst = IsItemPinned(*Picture());
    // The undo name tells what the click did, so the expected order depends on the starting state.
    const wxString first = pinnedAtFirst ? wxS("Unpin item") : wxS("Pin item");
    const wxString second = pinnedAtFirst ? wxS("Pin item") : wxS("Unpin item");
    view->RepaintNow();
    const ktPinButton pin;
    const wxSize size = pin.GetSize(pinnedAtFirst);
    // The archive's picture, just outside the top-left corner.
    ASSERT_GT(size.x, 0);
    // The two states look different.
    const wxImage unpinned = pin.GetBitmap(false).ConvertToImage();
    const wxImage pinned = pin.GetBitmap(true).ConvertToImage();
    ASSERT_TRUE(unpinned.IsOk() && pinned.IsOk());
    // The sizes are compared first, so the byte comparison runs only over buffers of equal length,
    // three bytes per pixel. Different sizes already count as different pictures.
    EXPECT_FALSE(unpinned.GetSize() == pinned.GetSize() &&
                 std::equal(unpinned.GetData(), unpinned.GetData() + 3 * unpinned.GetWidth() * unpinned.GetHeight(),
                            pinned.GetData()));
    // The button ends 3 pixels outside the box corner at (100, 100), and half its size leads back
    // to its middle: a 16 by 16 picture would give (89, 89).
    const wxPoint centre(100 - 3 - size.x / 2, 100 - 3 - size.y / 2);
    SaveCanvas("box_pin_before");
    Click(centre);
    EXPECT_NE(IsItemPinned(*Picture()), pinnedAtFirst);
    EXPECT_EQ(UndoNames(), std::vector<wxString>{first});
    // The click kept the box selected: its button now shows the other picture.
    EXPECT_TRUE(Picture()->IsSelected());
    SaveCanvas("box_pin_after");
    Click(centre);
    EXPECT_EQ(IsItemPinned(*Picture()), pinnedAtFirst);
    EXPECT_EQ(UndoNames(), (std::vector<wxString>{first, second}));
}

TEST_F(BoxHandlesTest, ATextBoxIsResizedByItsHandleInOneStepAndKeepsItsWords) {
    ktItemWeakRef made;
    {
        ktDoc::CommandScope step(&document, wxS("Add Text"));
        made = document.AddText(
            ktDrawView::ResizeableBoxMode::DeviceBoxToBoxSpace(*view->GetTransform(), wxPoint(350, 220), wxPoint(500, 300)));
        const ktItemLock<ktText> text(made);
        ASSERT_TRUE(text);
        text->SetText(wxS("Words of a text box"));
        step.SetDiscard(false);
    }
    // The reference is locked anew on each call, so the rectangle is that of the item as it is
    // now; an expired one gives an empty rectangle.
    const auto textRect = [&] {
        const ktItemLock<ktText> text(made);
        return text ? BoxDeviceRect(*text, *view->GetTransform()) : wxRect();
    };
    const wxRect placed = textRect();
    // Adding the text was a step of its own, so the resize is counted from here.
    const std::size_t steps = UndoNames().size();
    Click(wxPoint(420, 260));
    ASSERT_TRUE(made.lock()->IsSelected());
    const wxPoint corner(placed.GetRight(), placed.GetBottom());
    Drag(corner, {corner + wxSize(30, 20), corner + wxSize(60, 40)});
    const wxRect resized = textRect();
    EXPECT_EQ(resized.GetTopLeft(), placed.GetTopLeft());
    EXPECT_NEAR(resized.width, placed.width + 60, 1);
    EXPECT_NEAR(resized.height, placed.height + 40, 1);
    EXPECT_EQ(UndoNames().size(), steps + 1);
    EXPECT_EQ(ktItemLock<ktText>(made)->GetText(), wxS("Words of a text box"));
    SaveCanvas("text_box_resized");
}

}  // namespace test_box_handles_window
}  // namespace qb
