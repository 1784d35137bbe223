// The draw view's Copy, Cut and Paste through the system clipboard of a virtual X server of
// the test's own: what another program reads there (xclip asks for the targets and each
// one's bytes while the view's process serves them), what a paste makes of figure data and
// pictures, and that hostile figure data end in a refusal or a sound read.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "cmake/sanitizer_build.h"
#include "doc/file/doc_file_io.h"
#include "doc/items/boxes/picture.h"
#include "doc/items/gui/image_codec_install.h"
#include "doc/items/label.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/doc.h"
#include "doc/model/doc_xml_command_processor.h"
#include "doc/model/item_set.h"
#include "doc/model/results/background_evaluate.h"
#include "doc/model/results/result.h"
#include "engine/expr/layout_options.h"
#include "engine/notation/layout/mui_string.h"
#include "engine/expr/printers/mathml_content.h"
#include "ui/draw/emf_dc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/clipboard/tests/other_program_clipboard.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/data_object_factory.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/paste_rules.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/views/view_services.h"

namespace qb {
namespace test_draw_view_clipboard {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::PumpEventsUntil;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

const wxDataFormat kFigureFormat(wxS("XML"));

using clipboard_test::ReadWithXclip;
using clipboard_test::Targets;

std::wstring ClipboardText() {
    std::wstring text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject object;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(object))
            text = object.GetText().ToStdWstring();
        wxTheClipboard->Close();
    }
    return text;
}

void PutOnClipboard(wxDataObject* object) {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(object);
    wxTheClipboard->Close();
}

void PutFigureData(const std::string& bytes) {
    auto* object = new wxCustomDataObject(kFigureFormat);
    object->SetData(bytes.size(), bytes.data());
    PutOnClipboard(object);
}

// ASCII text as the UTF-16LE bytes the figure format carries.
std::string Wide(const std::string& text) {
    std::string bytes;
    for (const char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// A picture the clipboard held, kept as drawview-clipboard/<test>.png in the build folder
// for review.
void SaveForReview(const wxImage& image) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    wxFileName::Mkdir(wxS("drawview-clipboard"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(image.SaveFile(wxString::FromUTF8("drawview-clipboard/" + name + ".png"), wxBITMAP_TYPE_PNG));
}

class DrawViewClipboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        delete wxLog::SetActiveTarget(new wxLogStderr());
        InstallWxImageCodec();
        previousRunner = ktDialogRunner::Install(runner);
        frame = new TestViewFrame(wxSize(800, 600));
        frame->Show();
        first = Open();
    }
    void TearDown() override {
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
        opened.clear();
        frame->Destroy();
        PumpEventsFor(std::chrono::milliseconds(20));
        DestroyDefaultDisplayProperties();
        ktDialogRunner::Install(previousRunner);
    }

    struct OpenedView {
        ktDoc document;
        std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
        std::unique_ptr<ktDrawView> view;
    };
    OpenedView* Open() {
        auto opening = std::make_unique<OpenedView>();
        opening->document.SetFrameServices(opening->services);
        opening->document.SetDocIO(std::make_shared<ktDocFileIO>());
        opening->view = std::make_unique<ktDrawView>();
        opening->services->view = opening->view.get();
        EXPECT_TRUE(opening->view->OnCreate(&opening->document, 0));
        ktCanvas* canvas = opening->view->GetCanvas();
        canvas->Refresh();
        EXPECT_TRUE(PumpEventsUntil([canvas] { return canvas->GetTransform()->IsResolutionSet(); }));
        opened.push_back(std::move(opening));
        return opened.back().get();
    }

    static ktItemWeakRef Point(OpenedView* at, double x, double y) {
        return at->document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
    }
    // A triangle of three points and three segments.
    static void Triangle(OpenedView* at) {
        const ktItemWeakRef a = Point(at, 0, 0);
        const ktItemWeakRef b = Point(at, 4, 0);
        const ktItemWeakRef c = Point(at, 0, 3);
        at->document.AddLineSegment(a, b);
        at->document.AddLineSegment(b, c);
        at->document.AddLineSegment(c, a);
    }
    static void SelectAll(OpenedView* at) {
        at->document.SelectAll();
        at->document.MarkSelectionOutOfDate();
    }
    static void Select(OpenedView* at, const ktItemWeakRef& item) {
        at->document.SelectItems({item}, true, true);
        at->document.MarkSelectionOutOfDate();
    }
    // A symbolic distance measure between two points, its value complete.
    ktItemWeakRef CompleteMeasure(OpenedView* at) {
        const ktItemWeakRef a = Point(at, 0, 0);
        const ktItemWeakRef b = Point(at, 3, 4);
        const ktItemWeakRef measure =
            at->document.AddDistanceMeasure(a, b, ktItemSymbolicResult::kSymbolicMode, nullptr, nullptr, false);
        at->document.UpdateSymbolicResults(true);
        EXPECT_TRUE(PumpEventsUntil(
            [&measure] {
                ktResult result;
                ktItemLock<ktItem>(measure)->GetResult(result, 0);
                return result.state == ktResult::kStateComplete;
            },
            std::chrono::seconds(60)));
        return measure;
    }
    // An expression item of the text, its symbolic value complete.
    ktItemWeakRef CompleteExpression(OpenedView* at, const wchar_t* text) {
        const ktItemWeakRef expression = at->document.AddExpression(
            s_point(HBReal(1.0), HBReal(1.0)), MUIRef(new MUIString(text)), 0, nullptr, nullptr, 0);
        at->document.UpdateSymbolicResults(true);
        EXPECT_TRUE(PumpEventsUntil(
            [&expression] {
                ktResult result;
                ktItemLock<ktItem>(expression)->GetResult(result, 0);
                return result.state == ktResult::kStateComplete;
            },
            std::chrono::seconds(60)));
        return expression;
    }
    // Sends the command as a chosen menu item does: after the view's update rule agreed.
    static bool Choose(OpenedView* at, int id) {
        wxUpdateUIEvent update(id);
        update.SetEventObject(at->view.get());
        at->view->ProcessEvent(update);
        if (!update.GetEnabled()) return false;
        wxCommandEvent event(wxEVT_MENU, id);
        at->view->ProcessEvent(event);
        return true;
    }
    template <class Kind>
    static std::vector<std::shared_ptr<Kind>> AllOf(OpenedView* at) {
        std::vector<std::shared_ptr<Kind>> found;
        for (const ktItemPtr& item : at->document.GetItemSet()->DrawOrder().Items())
            if (auto typed = std::dynamic_pointer_cast<Kind>(item)) found.push_back(typed);
        return found;
    }
    static std::size_t ItemCount(OpenedView* at) { return at->document.GetItemSet()->DrawOrder().Items().size(); }
    static std::size_t Steps(OpenedView* at) { return at->document.GetCommandProcessor()->GetCount(); }

    std::shared_ptr<ktScriptedDialogRunner> runner = std::make_shared<ktScriptedDialogRunner>();
    std::shared_ptr<ktDialogRunner> previousRunner;
    ktScopedViewServices services{std::make_shared<ktDrawViewServices>()};
    TestViewFrame* frame = nullptr;
    std::vector<std::unique_ptr<OpenedView>> opened;
    OpenedView* first = nullptr;
};

// --- Copy ----------------------------------------------------------------------------------

// Another program sees the figure format, the result's MathML as text and a picture, and
// reads back exactly what the view put there.
TEST_F(DrawViewClipboardTest, CopyOfAResultOffersFigureMathMLAndPictureToOtherPrograms) {
    const ktItemWeakRef measure = CompleteMeasure(first);
    Select(first, measure);
    ASSERT_TRUE(Choose(first, wxID_COPY));

    const std::set<std::string> targets = Targets();
    EXPECT_EQ(targets.count("XML"), 1u) << "the figure format";
    EXPECT_EQ(targets.count("UTF8_STRING"), 1u) << "text";
    EXPECT_EQ(targets.count("image/png"), 1u) << "a picture";

    std::vector<unsigned char> written;
    ASSERT_TRUE(ktDocFileIO().WriteClipboardData(first->document, written));
    EXPECT_EQ(ReadWithXclip("XML"), std::string(written.begin(), written.end()));

    const std::wstring mathML = ktDataObjectFactory::ResultText(first->document, 0);
    ASSERT_NE(mathML.find(L"<semantics>"), std::wstring::npos) << "both forms of MathML";
    EXPECT_EQ(wxString::FromUTF8(ReadWithXclip("UTF8_STRING")).ToStdWstring(), mathML);

    const std::string png = ReadWithXclip("image/png");
    wxMemoryInputStream stream(png.data(), png.size());
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(stream, wxBITMAP_TYPE_PNG));
    EXPECT_GT(picture.GetWidth(), 4);
    EXPECT_GT(picture.GetHeight(), 4);

    // The same typeset value as vector pictures, as wide and high as the bitmap.
    EXPECT_EQ(targets.count("image/svg+xml"), 1u);
    EXPECT_EQ(targets.count("image/emf"), 1u);
    std::string svg;
    wxXmlDocument document;
    ASSERT_TRUE(clipboard_test::ReadSvg(wxS("drawview-clipboard/typeset-value.svg"), document, svg)) << svg.substr(0, 300);
    EXPECT_EQ(document.GetRoot()->GetAttribute(wxS("viewBox")),
              wxString::Format(wxS("0 0 %d %d"), picture.GetWidth(), picture.GetHeight()));
    EXPECT_NE(svg.find("<text"), std::string::npos) << "the value's digits";
    const std::string emf = ReadWithXclip("image/emf");
    ASSERT_GT(emf.size(), 88u);
    std::uint32_t signature = 0;
    std::memcpy(&signature, emf.data() + 40, sizeof signature);
    EXPECT_EQ(signature, emf::kSignature);
}

// With nothing selected the whole figure goes, and afterwards nothing is selected, the
// document is as modified as before and no step was recorded.
TEST_F(DrawViewClipboardTest, CopyWithNothingSelectedCopiesTheFigureAndChangesNothing) {
    Triangle(first);
    first->document.DeselectAll();
    first->document.Modify(false);
    const std::size_t steps = Steps(first);
    ASSERT_TRUE(Choose(first, wxID_COPY));
    EXPECT_EQ(first->document.GetSelectionCount(), 0);
    EXPECT_FALSE(first->document.IsModified());
    EXPECT_EQ(Steps(first), steps);
    const std::set<std::string> targets = Targets();
    EXPECT_EQ(targets.count("XML"), 1u);
    ASSERT_EQ(targets.count("image/png"), 1u) << "a picture of the figure";
    const std::string png = ReadWithXclip("image/png");
    wxMemoryInputStream stream(png.data(), png.size());
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(stream, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(picture.GetSize(), first->view->GetCanvasClientSize()) << "the whole canvas";
    SaveForReview(picture);

    OpenedView* other = Open();
    ASSERT_TRUE(Choose(other, wxID_PASTE));
    EXPECT_EQ(AllOf<ktPoint>(other).size(), 3u);
    EXPECT_EQ(AllOf<ktLineSegment>(other).size(), 3u);
}

// Part of the figure copied: the picture is the selection's extent with a tenth to spare,
// and shows the selected items alone. The hypotenuse's box holds both legs along its
// edges; drawn, either would darken a whole row or column of the picture.
TEST_F(DrawViewClipboardTest, CopyOfPartOfTheFigurePicturesTheSelectionAlone) {
    const ktItemWeakRef a = Point(first, 0, 0);
    const ktItemWeakRef b = Point(first, 4, 0);
    const ktItemWeakRef c = Point(first, 0, 3);
    first->document.AddLineSegment(a, b);
    const ktItemWeakRef hypotenuse = first->document.AddLineSegment(b, c);
    first->document.AddLineSegment(c, a);
    // Without axes and grid, whose lines the picture would show behind the items.
    first->view->SetAxesAndGrid(wxS("Axes and Grid"), ktDrawView::AxesAndGrid{false, false});
    Select(first, hypotenuse);
    ASSERT_TRUE(Choose(first, wxID_COPY));
    ASSERT_TRUE(wxTheClipboard->Open());
    wxBitmapDataObject object;
    const bool offered = wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(object);
    wxTheClipboard->Close();
    ASSERT_TRUE(offered);
    const wxImage picture = object.GetBitmap().ConvertToImage();
    SaveForReview(picture);

    const ViewTransform& transform = *first->view->GetTransform();
    const wxPoint right = transform.WorldToDevicePoint(s_point(HBReal(4.0), HBReal(0.0)));
    const wxPoint top = transform.WorldToDevicePoint(s_point(HBReal(0.0), HBReal(3.0)));
    EXPECT_NEAR(picture.GetWidth(), std::abs(right.x - top.x) * 1.1, 12.0);
    EXPECT_NEAR(picture.GetHeight(), std::abs(right.y - top.y) * 1.1, 12.0);
    const auto dark = [&picture](int x, int y) { return picture.GetRed(x, y) + picture.GetGreen(x, y) < 200; };
    int inkedRows = 0;
    for (int y = 0; y < picture.GetHeight(); ++y) {
        int count = 0;
        for (int x = 0; x < picture.GetWidth(); ++x) count += dark(x, y) ? 1 : 0;
        if (count > picture.GetWidth() * 6 / 10) ++inkedRows;
    }
    int inkedColumns = 0;
    for (int x = 0; x < picture.GetWidth(); ++x) {
        int count = 0;
        for (int y = 0; y < picture.GetHeight(); ++y) count += dark(x, y) ? 1 : 0;
        if (count > picture.GetHeight() * 6 / 10) ++inkedColumns;
    }
    EXPECT_EQ(inkedRows, 0) << "a leg along the bottom";
    EXPECT_EQ(inkedColumns, 0) << "a leg along the side";
    int ink = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x) ink += dark(x, y) ? 1 : 0;
    EXPECT_GT(ink, picture.GetWidth() / 2) << "the hypotenuse is there";
}

// One label copied offers its text to other programs.
TEST_F(DrawViewClipboardTest, CopyOfALabelOffersItsText) {
    Triangle(first);
    const auto labels = AllOf<ktLabel>(first);
    ASSERT_FALSE(labels.empty());
    Select(first, labels.front());
    ASSERT_TRUE(Choose(first, wxID_COPY));
    EXPECT_FALSE(labels.front()->GetText().empty());
    EXPECT_EQ(ClipboardText(), labels.front()->GetText());
}

// Each copy-as command gives the text that the engine's printer of that notation writes
// for the measure's value.
TEST_F(DrawViewClipboardTest, CopyAsCommandsGiveTheEnginePrintersTexts) {
    // Roots, powers and a constant: the notations differ in each.
    const ktItemWeakRef expression = CompleteExpression(first, L"sqrt(2)/3+pi^2");
    Select(first, expression);
    ktResult result;
    ktItemLock<ktItem>(expression)->GetResult(result, 0);
    const SymExpression value = result.value.GetExpression(ktBackgroundEvaluate::GetAngleMode());
    ASSERT_FALSE(value.IsEmpty());
    const SymExpressionObject& object = *value.Object();
    struct Case {
        const char* command;
        std::wstring expected;
    };
    const Case cases[] = {
        {"COPY_MATHEMATICA_INPUT", object.ToMathematica()},
        {"COPY_MAPLE_INPUT", object.ToMaple()},
        {"COPY_DERIVE_INPUT", object.ToDerive()},
        {"COPY_MUPAD_INPUT", object.ToMupad()},
        {"COPY_MAXIMA_INPUT", object.ToMaxima()},
        {"COPY_NSPIRE_INPUT", object.ToNSpire()},
        {"COPY_STRING_INPUT", object.ToText(15)},
        {"COPY_CONTENT_MATHML", WriteMathMLSemantics(value, false, true, LayoutOptions{true, false, 7, false})},
        {"COPY_PRESENTATION_MATHML", WriteMathMLSemantics(value, true, false, LayoutOptions{true, false, 7, false})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_FALSE(c.expected.empty());
        PutOnClipboard(new wxTextDataObject(wxS("before")));
        ASSERT_TRUE(Choose(first, CommandId(c.command))) << "enabled for one measure";
        EXPECT_EQ(ClipboardText(), c.expected);
    }
    // The systems' notations are not all one text, and content MathML is content markup
    // only, presentation MathML presentation only.
    std::set<std::wstring> distinct;
    for (const Case& c : cases) distinct.insert(c.expected);
    EXPECT_GE(distinct.size(), 5u);
    EXPECT_NE(cases[7].expected.find(L"<apply>"), std::wstring::npos) << cases[7].expected;
    EXPECT_EQ(cases[7].expected.find(L"<mrow"), std::wstring::npos) << cases[7].expected;
    EXPECT_NE(cases[8].expected.find(L"<mn"), std::wstring::npos) << cases[8].expected;
    EXPECT_EQ(cases[8].expected.find(L"<apply"), std::wstring::npos) << cases[8].expected;
}

// A result-form copy with nothing to copy leaves the user's clipboard alone; the commands
// are not even offered for a point or for two measures.
TEST_F(DrawViewClipboardTest, ResultFormCopyWithoutAResultLeavesTheClipboardAlone) {
    const ktItemWeakRef measure = CompleteMeasure(first);
    const ktItemWeakRef point = Point(first, 7, 7);
    PutOnClipboard(new wxTextDataObject(wxS("kept")));
    Select(first, point);
    EXPECT_FALSE(Choose(first, CommandId("COPY_MAPLE_INPUT")));
    EXPECT_FALSE(first->view->GetClipboardDisabledReason(CommandId("COPY_MAPLE_INPUT")).empty());
    // Called directly, as a mode or script might: still nothing to copy.
    EXPECT_FALSE(first->view->CopyResultAs(ktDataObjectFactory::kMapleInput));
    EXPECT_EQ(ClipboardText(), L"kept");
    first->document.SelectItems({measure, point}, true, true);
    first->document.MarkSelectionOutOfDate();
    EXPECT_FALSE(Choose(first, CommandId("COPY_MAPLE_INPUT")));
    EXPECT_EQ(ClipboardText(), L"kept");
}

// A rectangle dragged over the canvas goes to the clipboard as a picture of that size; a
// click without a drag copies nothing. Either way the marquee leaves again.
TEST_F(DrawViewClipboardTest, CopyMarqueeCopiesTheDraggedRectangleAsAPicture) {
    Triangle(first);
    ktDrawView& view = *first->view;
    const auto send = [&view](wxEventType type, wxPoint at, bool down) {
        wxMouseEvent event(type);
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = down;
        event.SetEventObject(view.GetCanvas());
        view.GetCanvas()->GetEventHandler()->ProcessEvent(event);
    };
    PutOnClipboard(new wxTextDataObject(wxS("kept")));
    ASSERT_TRUE(Choose(first, CommandId("EDIT_COPY_MARQUEE")));
    EXPECT_EQ(view.GetModeId(), 35);
    send(wxEVT_LEFT_DOWN, wxPoint(50, 60), true);
    send(wxEVT_LEFT_UP, wxPoint(50, 60), false);
    EXPECT_EQ(view.GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(ClipboardText(), L"kept") << "a click copies nothing";

    ASSERT_TRUE(Choose(first, CommandId("EDIT_COPY_MARQUEE")));
    send(wxEVT_MOTION, wxPoint(100, 100), false);
    send(wxEVT_LEFT_DOWN, wxPoint(100, 100), true);
    send(wxEVT_MOTION, wxPoint(150, 130), true);
    send(wxEVT_MOTION, wxPoint(220, 160), true);
    send(wxEVT_LEFT_UP, wxPoint(220, 160), false);
    EXPECT_EQ(view.GetModeId(), ktDrawView::kSelectModeId);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxBitmapDataObject picture;
    const bool offered = wxTheClipboard->IsSupported(wxDF_BITMAP) && wxTheClipboard->GetData(picture);
    wxTheClipboard->Close();
    ASSERT_TRUE(offered);
    EXPECT_EQ(picture.GetBitmap().GetSize(), wxSize(121, 61)) << "both corners included";
    SaveForReview(picture.GetBitmap().ConvertToImage());
}

// --- Cut -----------------------------------------------------------------------------------

// Cut deletes the selection in one step "Cut" once the clipboard holds it, and not at all
// when the figure data could not be made.
TEST_F(DrawViewClipboardTest, CutDeletesOnlyWhatTheClipboardTook) {
    Triangle(first);
    const std::size_t items = ItemCount(first);
    SelectAll(first);
    PutOnClipboard(new wxTextDataObject(wxS("kept")));
    // A document that cannot write its figure data: nothing reaches the clipboard.
    first->document.SetDocIO(nullptr);
    ASSERT_TRUE(Choose(first, wxID_CUT));
    EXPECT_EQ(ItemCount(first), items) << "nothing deleted";
    EXPECT_EQ(ClipboardText(), L"kept");
    ASSERT_EQ(runner->shown.size(), 1u) << "the user is told";
    EXPECT_EQ(runner->shown[0].caption, wxS("Cut"));

    first->document.SetDocIO(std::make_shared<ktDocFileIO>());
    SelectAll(first);
    const std::size_t steps = Steps(first);
    ASSERT_TRUE(Choose(first, wxID_CUT));
    EXPECT_TRUE(AllOf<ktPoint>(first).empty());
    EXPECT_EQ(Steps(first), steps + 1);
    EXPECT_EQ(first->document.GetCommandProcessor()->GetNames().back(), wxS("Cut"));
    EXPECT_EQ(Targets().count("XML"), 1u);
    ASSERT_TRUE(Choose(first, wxID_UNDO));
    EXPECT_EQ(AllOf<ktPoint>(first).size(), 3u);
}

// --- Paste ---------------------------------------------------------------------------------

// A triangle pasted onto itself lands 20 pixels right and up, the next paste of the same
// copy 40, then 60; another copy starts at 20 again. The segments stay selected, their
// points do not, and every paste is one step that undo takes back whole.
TEST_F(DrawViewClipboardTest, RepeatedPastesMoveFurtherAsideInOneStepEach) {
    Triangle(first);
    SelectAll(first);
    ASSERT_TRUE(Choose(first, wxID_COPY));
    for (const int expected : {20, 40, 60}) {
        SCOPED_TRACE(expected);
        const std::size_t points = AllOf<ktPoint>(first).size();
        const std::size_t segments = AllOf<ktLineSegment>(first).size();
        const std::size_t steps = Steps(first);
        ASSERT_TRUE(Choose(first, wxID_PASTE));
        EXPECT_EQ(first->view->GetLastPasteOffset(), expected);
        EXPECT_EQ(AllOf<ktPoint>(first).size(), points + 3);
        EXPECT_EQ(AllOf<ktLineSegment>(first).size(), segments + 3);
        EXPECT_EQ(Steps(first), steps + 1);
        EXPECT_EQ(first->document.GetCommandProcessor()->GetNames().back(), wxS("Paste"));
        int selectedSegments = 0;
        for (const auto& segment : AllOf<ktLineSegment>(first)) selectedSegments += segment->IsSelected() ? 1 : 0;
        EXPECT_EQ(selectedSegments, 3);
        for (const auto& point : AllOf<ktPoint>(first)) EXPECT_FALSE(point->IsSelected());
    }
    // The last paste lies 60 pixels right and up of the first triangle.
    const auto points = AllOf<ktPoint>(first);
    s_point original;
    s_point moved;
    ASSERT_TRUE(points.front()->GetPosition(original));
    ASSERT_EQ(points.size(), 12u);
    ASSERT_TRUE(points[9]->GetPosition(moved)) << "the same corner of the last copy";
    const wxPoint a = first->view->GetTransform()->WorldToDevicePoint(original);
    const wxPoint b = first->view->GetTransform()->WorldToDevicePoint(moved);
    EXPECT_NEAR(std::hypot(b.x - a.x - 60, b.y - a.y + 60), 0.0, 2.0) << "from " << a.x << "," << a.y << " to "
                                                                       << b.x << "," << b.y;

    ASSERT_TRUE(Choose(first, wxID_UNDO));
    EXPECT_EQ(AllOf<ktPoint>(first).size(), 9u);
    EXPECT_EQ(AllOf<ktLineSegment>(first).size(), 9u);

    // Something else copied: the distance starts again.
    Select(first, AllOf<ktPoint>(first).front());
    ASSERT_TRUE(Choose(first, wxID_COPY));
    ASSERT_TRUE(Choose(first, wxID_PASTE));
    EXPECT_EQ(first->view->GetLastPasteOffset(), 20);
}

// Into another document the items come with names of their own there and where their
// coordinates say: a single point stays in place and selected.
TEST_F(DrawViewClipboardTest, PasteIntoAnotherDocumentKeepsPlaceAndGivesFreshNames) {
    Triangle(first);
    SelectAll(first);
    ASSERT_TRUE(Choose(first, wxID_COPY));
    OpenedView* other = Open();
    Point(other, 10, 10);
    ASSERT_TRUE(Choose(other, wxID_PASTE));
    EXPECT_EQ(other->view->GetLastPasteOffset(), 0) << "nothing there to overlap";
    std::set<std::wstring> names;
    const auto labels = AllOf<ktLabel>(other);
    for (const auto& label : labels) names.insert(label->GetText());
    ASSERT_EQ(AllOf<ktPoint>(other).size(), 4u);
    EXPECT_EQ(names.size(), labels.size()) << "no name twice";

    OpenedView* empty = Open();
    Select(first, AllOf<ktPoint>(first).front());
    ASSERT_TRUE(Choose(first, wxID_COPY));
    ASSERT_TRUE(Choose(empty, wxID_PASTE));
    const auto points = AllOf<ktPoint>(empty);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(points.front()->IsSelected());
    s_point at;
    ASSERT_TRUE(points.front()->GetPosition(at));
    EXPECT_NEAR(at.x.GetValue(), 0.0, 1e-9);
    EXPECT_NEAR(at.y.GetValue(), 0.0, 1e-9);
}

// A picture on the clipboard becomes one picture box centred on the canvas: a wide one
// scaled to 90 percent of the canvas width, a small one at its size.
TEST_F(DrawViewClipboardTest, APastedPictureBecomesAPictureBox) {
    const wxSize canvas = first->view->GetCanvasClientSize();
    for (const wxSize bitmap : {wxSize(canvas.x * 2, 100), wxSize(40, 30)}) {
        SCOPED_TRACE(bitmap.x);
        wxBitmap picture(bitmap.x, bitmap.y, 24);
        {
            wxMemoryDC memory(picture);
            memory.SetBackground(*wxRED_BRUSH);
            memory.Clear();
        }
        PutOnClipboard(new wxBitmapDataObject(picture));
        const std::size_t before = AllOf<ktPicture>(first).size();
        ASSERT_TRUE(Choose(first, wxID_PASTE));
        ASSERT_EQ(AllOf<ktPicture>(first).size(), before + 1);
        EXPECT_EQ(first->document.GetCommandProcessor()->GetNames().back(), wxS("Paste Image"));
        const ktBoxRect box = AllOf<ktPicture>(first).back()->GetRect();
        const wxRect expected = ktPasteRules::FitPastedPicture(bitmap, canvas);
        const s_vector size = first->view->GetTransform()->DeviceToPageVector(expected.GetSize());
        EXPECT_NEAR(box.width, std::abs(size.x.GetValue()), 0.5);
        EXPECT_NEAR(box.height, std::abs(size.y.GetValue()), 0.5);
        // One step: undo takes the picture back.
        ASSERT_TRUE(Choose(first, wxID_UNDO));
        EXPECT_EQ(AllOf<ktPicture>(first).size(), before);
    }
}

// Another program's picture is read from its encoded bytes: one whose header declares a
// size above the cache's limits is refused before it is decoded, and the user is told why.
TEST_F(DrawViewClipboardTest, APastedPictureDeclaringAHugeSizeIsRefusedWithTheLimitNamed) {
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0,    0,   0x65, 0x90, 0, 0, 0x65, 0x90, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    auto* object = new wxCustomDataObject(wxDataFormat(wxDF_BITMAP));
    object->SetData(sizeof png, png);
    PutOnClipboard(object);
    const std::size_t before = AllOf<ktPicture>(first).size();
    const std::size_t steps = first->document.GetCommandProcessor()->GetNames().size();
    const auto start = std::chrono::steady_clock::now();
    Choose(first, wxID_PASTE);
    EXPECT_LE(std::chrono::steady_clock::now() - start,
              sanitizer_build::TimeBudget(std::chrono::milliseconds(500)));
    EXPECT_EQ(AllOf<ktPicture>(first).size(), before);
    EXPECT_EQ(first->document.GetCommandProcessor()->GetNames().size(), steps);
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].caption, wxS("Paste Image"));
    EXPECT_NE(runner->shown[0].message.Find(wxS("26000 x 26000 pixels")), wxNOT_FOUND) << runner->shown[0].message;
    EXPECT_NE(runner->shown[0].message.Find(wxS("at most 16384 pixels a side")), wxNOT_FOUND);
}

// Figure data from anywhere: document types and entities, deep nesting, unknown elements,
// numbers beyond any range and broken text are refused or read soundly, never crash, and
// a refused paste changes nothing and records no step.
TEST_F(DrawViewClipboardTest, HostileFigureDataAreRefusedOrReadSafely) {
    Triangle(first);
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<g>";
    enum Outcome { kRefused, kNothingPasted, kFinitePointsPasted };
    struct Case {
        std::string text;
        Outcome outcome;  // a refusal is told to the user
    };
    const Case cases[] = {
        {"<!DOCTYPE kt [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><kt><document title=\"&c;\"/></kt>",
         kRefused},
        {"<!DOCTYPE kt [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><kt><document>&x;</document></kt>", kRefused},
        {"<kt><document>" + deep + "</document></kt>", kRefused},
        {"<kt><document><unknown_item a=\"1\"><more/></unknown_item></document></kt>", kNothingPasted},
        {"<kt><document><point id=\"1\" x=\"1e999999\" y=\"-1e999999\"/>"
         "<point id=\"99999999999999999999\" x=\"nan\" y=\"inf\"/></document></kt>",
         kFinitePointsPasted},
        {"<kt><document><point", kRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const std::size_t items = ItemCount(first);
        const std::size_t steps = Steps(first);
        runner->shown.clear();
        // Announced as UTF-16, as the program's own copies are, so the reader reads on.
        PutFigureData(Wide("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + c.text));
        const std::size_t points = AllOf<ktPoint>(first).size();
        const bool pasted = Choose(first, wxID_PASTE) && ItemCount(first) != items;
        EXPECT_EQ(runner->shown.size(), c.outcome == kRefused ? 1u : 0u);
        if (!runner->shown.empty()) {
            EXPECT_EQ(runner->shown.back().caption, wxS("Paste"));
        }
        if (c.outcome != kFinitePointsPasted) {
            EXPECT_FALSE(pasted);
            EXPECT_EQ(ItemCount(first), items);
            EXPECT_EQ(Steps(first), steps) << "no step";
            continue;
        }
        // Numbers beyond any range arrive as numbers the figure can hold.
        const auto after = AllOf<ktPoint>(first);
        EXPECT_EQ(after.size(), points + 2);
        for (const auto& point : after) {
            s_point at;
            ASSERT_TRUE(point->GetPosition(at));
            EXPECT_TRUE(std::isfinite(at.x.GetValue()) && std::isfinite(at.y.GetValue()));
        }
    }
}

}  // namespace test_draw_view_clipboard
}  // namespace qb
