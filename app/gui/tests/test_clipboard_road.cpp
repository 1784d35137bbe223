// The clipboard road, every command chosen from the menu bar of the started program: draw
// two segments, select them, copy, open a new document, paste, undo and redo the paste;
// then copy the drawing and a measure's value in another algebra system's notation; what
// another program reads of a copy: the figure as vector pictures, an annotation's text in
// well-formed MathML.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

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
#include "engine/notation/layout/mui_string.h"
#include "ui/draw/emf_dc.h"
#include "ui/drawview/clipboard/tests/other_program_clipboard.h"
#include "ui/drawview/copy_marquee_mode.h"
#include "ui/drawview/draw_view.h"

namespace qb {
namespace test_clipboard_road {

using gui_test::AllOf;
using gui_test::PumpFor;
using gui_test::PumpUntil;
using clipboard_test::ReadWithXclip;

// The elements of an XML tree by name, counted.
void CountElements(const wxXmlNode* node, std::map<wxString, int>& counts) {
    for (; node != nullptr; node = node->GetNext()) {
        if (node->GetType() != wxXML_ELEMENT_NODE) continue;
        ++counts[node->GetName()];
        CountElements(node->GetChildren(), counts);
    }
}

const wxXmlNode* FindElement(const wxXmlNode* node, const wxString& name) {
    for (; node != nullptr; node = node->GetNext()) {
        if (node->GetType() != wxXML_ELEMENT_NODE) continue;
        if (node->GetName() == name) return node;
        if (const wxXmlNode* found = FindElement(node->GetChildren(), name)) return found;
    }
    return nullptr;
}

// Where the SVG shows the centres of its ellipses: each group's move applied, and kept only
// when it falls inside the picture's bounds and inside every clip rectangle there is.
std::vector<wxPoint> VisibleEllipseCentres(const wxXmlNode* root) {
    double width = 0;
    double height = 0;
    std::istringstream box(root->GetAttribute(wxS("viewBox")).ToStdString());
    double x0 = 0;
    double y0 = 0;
    box >> x0 >> y0 >> width >> height;
    std::vector<wxRect> clips;
    std::vector<wxPoint> centres;
    std::function<void(const wxXmlNode*, double, double)> walk = [&](const wxXmlNode* node, double dx, double dy) {
        for (; node != nullptr; node = node->GetNext()) {
            if (node->GetType() != wxXML_ELEMENT_NODE) continue;
            double x = dx;
            double y = dy;
            const wxString transform = node->GetAttribute(wxS("transform"));
            if (transform.StartsWith(wxS("translate("))) {
                std::istringstream move(transform.Mid(10).ToStdString());
                double tx = 0;
                double ty = 0;
                move >> tx >> ty;
                x += tx;
                y += ty;
            }
            const auto number = [node](const char* name) {
                double value = 0;
                node->GetAttribute(wxString(name)).ToCDouble(&value);
                return value;
            };
            if (node->GetName() == wxS("rect") && node->GetParent()->GetName() == wxS("clipPath"))
                clips.emplace_back(wxRect(int(number("x")), int(number("y")), int(number("width")), int(number("height"))));
            if (node->GetName() == wxS("ellipse")) centres.emplace_back(int(number("cx") + x), int(number("cy") + y));
            walk(node->GetChildren(), x, y);
        }
    };
    walk(root->GetChildren(), 0, 0);
    std::vector<wxPoint> visible;
    for (const wxPoint& centre : centres) {
        bool shown = wxRect(0, 0, int(width), int(height)).Contains(centre);
        for (const wxRect& clip : clips) shown = shown && clip.Contains(centre);
        if (shown) visible.push_back(centre);
    }
    return visible;
}

// The record types of an enhanced metafile, in order; empty when the bytes are no
// metafile (no header record with the signature, or a record running past the end).
std::vector<std::uint32_t> MetafileRecords(const std::string& bytes) {
    const auto word = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        return value;
    };
    if (bytes.size() < 88 || word(0) != emf::kHeader || word(40) != emf::kSignature) return {};
    std::vector<std::uint32_t> records;
    for (std::size_t at = 0; at + 8 <= bytes.size();) {
        const std::uint32_t size = word(at + 4);
        if (size < 8 || size % 4 != 0 || at + size > bytes.size()) return {};
        records.push_back(word(at));
        at += size;
    }
    return records;
}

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
    // Two segments sharing a corner, drawn with the segment tool from the Draw menu.
    void DrawTwoSegments() {
        Choose("DRAW_LINE_SEGMENT_MODE");
        Click(wxPoint(100, 100));
        Click(wxPoint(250, 180));
        Click(wxPoint(250, 180));
        Click(wxPoint(300, 60));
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
    static void ClearClipboard() {
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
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

    DrawTwoSegments();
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

// Copy offers the figure beside its bitmap as vector pictures that drawing and office
// programs read: another program gets SVG with the two copied segments and their three
// points, and an enhanced metafile drawing them. Copy As > Drawing offers them too.
TEST_F(ClipboardRoadTest, CopyOffersTheFigureAsVectorPicturesThatAnotherProgramReads) {
    ASSERT_NE(CurrentView(), nullptr);
    DrawTwoSegments();
    Choose("EDIT_SELECT_MODE");
    Choose("EDIT_SELECT_ALL");
    Choose("wxID_COPY");

    const std::set<std::string> targets = clipboard_test::Targets();
    for (const char* target : {"XML", "image/png", "image/svg+xml", "image/emf", "image/x-emf"})
        EXPECT_EQ(targets.count(target), 1u) << target;

    std::string svg;
    wxXmlDocument document;
    ASSERT_TRUE(clipboard_test::ReadSvg(wxS("clipboard-road/copied-figure.svg"), document, svg)) << svg.substr(0, 300);
    std::map<wxString, int> shapes;
    CountElements(document.GetRoot()->GetChildren(), shapes);
    EXPECT_GE(shapes[wxS("line")] + shapes[wxS("path")] + shapes[wxS("polyline")], 2) << svg;
    EXPECT_GE(shapes[wxS("ellipse")], 3) << "the points";
    EXPECT_EQ(VisibleEllipseCentres(document.GetRoot()).size(), 3u) << "the points show in the picture";

    const std::string emf = ReadWithXclip("image/emf");
    EXPECT_EQ(ReadWithXclip("image/x-emf"), emf) << "one picture under both names";
    const std::vector<std::uint32_t> records = MetafileRecords(emf);
    ASSERT_FALSE(records.empty()) << "an enhanced metafile";
    EXPECT_EQ(records.back(), emf::kEndOfFile);
    EXPECT_GE(std::count(records.begin(), records.end(), emf::kPolyline), 2);

    ClearClipboard();
    Choose("EDIT_COPY_DRAWING");
    const std::set<std::string> drawing = clipboard_test::Targets();
    for (const char* target : {"image/png", "image/svg+xml", "image/emf"}) EXPECT_EQ(drawing.count(target), 1u) << target;
    EXPECT_EQ(drawing.count("XML"), 0u);
}

// An annotation's free text copied from Edit > Copy As > Presentation MathML and with Edit
// > Copy: another program reads well-formed MathML whose text element holds the text as
// typed, markup characters and quotes included.
TEST_F(ClipboardRoadTest, AnAnnotationsTextIsCharacterDataOfItsMathML) {
    ASSERT_NE(CurrentView(), nullptr);
    ktDoc* document = CurrentView()->GetDoc();
    const std::wstring text = L"a < b & \"c\" isn't </mtext><mi>x";
    const ktItemWeakRef annotation =
        document->AddAnnotationExpression(s_point(HBReal(1.0), HBReal(1.0)), MUIRef(new MUIString(text)));
    ASSERT_FALSE(annotation.expired());
    Choose("EDIT_SELECT_MODE");
    document->SelectItems({annotation}, true, true);
    document->MarkSelectionOutOfDate();
    for (const char* command : {"COPY_PRESENTATION_MATHML", "wxID_COPY"}) {
        SCOPED_TRACE(command);
        ClearClipboard();
        ASSERT_TRUE(Enabled(command));
        Choose(command);
        const std::string copied = ReadWithXclip("UTF8_STRING");
        wxStringInputStream stream(wxString::FromUTF8(copied));
        wxXmlDocument mathML;
        ASSERT_TRUE(mathML.Load(stream)) << copied;
        EXPECT_EQ(mathML.GetRoot()->GetName(), wxS("math"));
        const wxXmlNode* mtext = FindElement(mathML.GetRoot(), wxS("mtext"));
        ASSERT_NE(mtext, nullptr) << copied;
        EXPECT_EQ(mtext->GetNodeContent().ToStdWstring(), text) << copied;
        EXPECT_EQ(FindElement(mathML.GetRoot(), wxS("mi")), nullptr) << "no markup from the text";
    }
}

}  // namespace test_clipboard_road
}  // namespace qb
