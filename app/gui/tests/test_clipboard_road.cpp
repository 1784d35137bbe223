// The clipboard road, every command chosen from the menu bar of the started program: draw
// two segments, select them, copy, open a new document, paste, undo and redo the paste;
// then copy the drawing and a measure's value in another algebra system's notation.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/window_road.h"
#include "app/shell/app_globals.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/values/distance.h"
#include "doc/model/doc.h"
#include "doc/model/results/result.h"
#include "ui/drawview/copy_marquee_mode.h"
#include "ui/drawview/draw_view.h"

namespace qb {
namespace test_clipboard_road {

using gui_test::AllOf;
using gui_test::PumpFor;
using gui_test::PumpUntil;

class ClipboardRoadTest : public gui_test::WindowRoadFixture {
protected:
    void SetUp() override {
        WindowRoadFixture::SetUp();
        ASSERT_NE(Start(), nullptr);
    }
    void TearDown() override {
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
        WindowRoadFixture::TearDown();
    }
    void Picture(const char* step) { SaveCanvasPicture("clipboard-road", CurrentTestName() + "-" + step); }

    static std::wstring ClipboardText() {
        std::wstring text;
        if (wxTheClipboard->Open()) {
            wxTextDataObject object;
            if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(object))
                text = object.GetText().ToStdWstring();
            wxTheClipboard->Close();
        }
        return text;
    }
    static bool ClipboardOffers(const wxDataFormat& format) {
        if (!wxTheClipboard->Open()) return false;
        const bool offered = wxTheClipboard->IsSupported(format);
        wxTheClipboard->Close();
        return offered;
    }
};

TEST_F(ClipboardRoadTest, DrawCopyPasteIntoANewDocumentUndoAndRedo) {
    ASSERT_NE(CurrentView(), nullptr);
    ktDoc* source = CurrentView()->GetDoc();

    // Two segments with the segment tool.
    Choose("DRAW_LINE_SEGMENT_MODE");
    Click(wxPoint(100, 100));
    Click(wxPoint(250, 180));
    Click(wxPoint(250, 180));
    Click(wxPoint(300, 60));
    ASSERT_EQ(AllOf<ktLineSegment>(*source).size(), 2u);
    Choose("EDIT_SELECT_MODE");
    Choose("EDIT_SELECT_ALL");
    Picture("source");

    Choose("wxID_COPY");
    EXPECT_TRUE(ClipboardOffers(wxDataFormat(wxS("XML")))) << "the figure format";
    EXPECT_TRUE(ClipboardOffers(wxDF_BITMAP)) << "a picture of the selection";

    // A new document from the File menu becomes the current view.
    Choose("wxID_NEW");
    ASSERT_TRUE(PumpUntil([&] { return CurrentView() && CurrentView()->GetDoc() != source; }));
    ktDoc* target = CurrentView()->GetDoc();
    ASSERT_TRUE(AllOf<ktLineSegment>(*target).empty());

    Choose("wxID_PASTE");
    EXPECT_EQ(AllOf<ktLineSegment>(*target).size(), 2u);
    EXPECT_EQ(AllOf<ktPoint>(*target).size(), 3u) << "the shared corner came along once";
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Paste"));
    Picture("pasted");

    Choose("wxID_UNDO");
    EXPECT_TRUE(AllOf<ktLineSegment>(*target).empty()) << "one step takes the whole paste back";
    EXPECT_TRUE(AllOf<ktPoint>(*target).empty());
    Choose("wxID_REDO");
    EXPECT_EQ(AllOf<ktLineSegment>(*target).size(), 2u);
    EXPECT_EQ(AllOf<ktPoint>(*target).size(), 3u);
    EXPECT_EQ(AllOf<ktLineSegment>(*source).size(), 2u) << "the copied document keeps its items";
    Picture("redone");

    // Cut takes the items out into the clipboard; a paste brings them back.
    Choose("EDIT_SELECT_ALL");
    Choose("wxID_CUT");
    EXPECT_TRUE(AllOf<ktLineSegment>(*target).empty());
    EXPECT_EQ(MenuLabel(wxID_UNDO), wxS("Undo Cut"));
    Choose("wxID_PASTE");
    EXPECT_EQ(AllOf<ktLineSegment>(*target).size(), 2u);
}

TEST_F(ClipboardRoadTest, CopyTheDrawingAndAMeasureInAnotherNotationFromTheMenu) {
    ASSERT_NE(CurrentView(), nullptr);
    ktDoc* document = CurrentView()->GetDoc();
    Choose("DRAW_LINE_SEGMENT_MODE");
    Click(wxPoint(100, 100));
    Click(wxPoint(250, 180));
    Choose("EDIT_SELECT_MODE");
    Click(wxPoint(150, 127));
    Choose("CALC_DISTANCE_REAL");
    const auto measures = AllOf<ktDistanceMeasure>(*document);
    ASSERT_EQ(measures.size(), 1u);

    // The copy-as commands need one result selected: the measure alone.
    document->SelectItems({measures.front()}, true, true);
    document->MarkSelectionOutOfDate();
    ASSERT_TRUE(Enabled("COPY_MAXIMA_INPUT"));
    Choose("COPY_MAXIMA_INPUT");
    ktResult result;
    measures.front()->GetResult(result, 0);
    ASSERT_EQ(result.state, ktResult::kStateComplete);
    EXPECT_EQ(ClipboardText(), result.value.GetExpression(0).Object()->ToMaxima());

    // With a point selected there is no result to copy.
    document->SelectItems({AllOf<ktPoint>(*document).front()}, true, true);
    document->MarkSelectionOutOfDate();
    EXPECT_FALSE(Enabled("COPY_MAXIMA_INPUT"));

    Choose("EDIT_COPY_DRAWING");
    EXPECT_TRUE(ClipboardOffers(wxDF_BITMAP));
    EXPECT_FALSE(ClipboardOffers(wxDataFormat(wxS("XML")))) << "a picture only";

    // A rectangle dragged after Copy As > Area of the Drawing.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    Choose("EDIT_COPY_MARQUEE");
    EXPECT_EQ(CurrentView()->GetModeId(), ktDrawView::CopyMarqueeMode::kModeId);
    Drag(wxPoint(80, 80), wxPoint(280, 200));
    EXPECT_EQ(CurrentView()->GetModeId(), ktDrawView::kSelectModeId);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxBitmapDataObject picture;
    const bool offered = wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(picture);
    wxTheClipboard->Close();
    ASSERT_TRUE(offered);
    EXPECT_EQ(picture.GetBitmap().GetSize(), wxSize(201, 121));
}

}  // namespace test_clipboard_road
}  // namespace qb
