// The text tool in a real view: a dragged box, the text editor answered by a script, one
// "Add Text" step and back to selecting; cancelled, empty, oversized and click-only
// placements leave nothing; the placed text is drawn in its box.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/testing.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/item_visitor.h"
#include "doc/items/richtext/toolkit_rich_text_converter.h"
#include "doc/items/boxes/text.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "ui/dialogs/text_editor.h"
#include "ui/draw/dv_dc.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/modes/text_mode.h"

namespace qb {
namespace test_text_tool {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

// Follows a text from the editor's answer through conversion and storage to the undo history and
// the drawn pixels. In most tests a scripted runner stands in for the editor: it hands out queued
// answers and records what each editor was opened with, so an answer must be queued before the
// drag or double click that needs it. One test puts the toolkit's runner back and answers the real
// modal editor through a wxWidgets testing hook. Texts are compared as rich-text XML, or loaded
// into a buffer where only words and style matter.
class CollectTexts : public ktItemVisitor {
public:
    void Visit(ktItem&, const ktItemWeakRef&) override {}
    void VisitText(ktText& item, const ktItemWeakRef&) override { texts.push_back(&item); }
    std::vector<ktText*> texts;
};

// Button and Shift are given by the caller, since a synthetic event does not look at the real
// mouse or keyboard.
wxMouseEvent TextToolMouseAt(wxEventType type, int x, int y, bool left, bool shift = false) {
    wxMouseEvent event(type);
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = left;
    event.SetShiftDown(shift);
    return event;
}

// The program's text editor, run modally: it shows what it was opened with, and the user
// adds words and confirms, or cancels.
class AnswerTextEditor : public wxExpectModalBase<wxDialogEx> {
public:
    // The two strings belong to the caller and must live until the dialog has closed.
    AnswerTextEditor(int answer, wxString* shownText, wxString* shownTitle)
        : answer_(answer), shownText_(shownText), shownTitle_(shownTitle) {}

protected:
    // The method is const, so what it sees is handed back through the two pointers. Its return
    // value becomes the result of ShowModal.
    int OnInvoked(wxDialogEx* dialog) const override {
        auto* editor = dynamic_cast<ktTextEditor*>(dialog);
        // wxID_NONE tells the testing hook that this is not the dialog it was waiting for.
        if (editor == nullptr || editor->GetTextControl() == nullptr) return wxID_NONE;
        *shownText_ = editor->GetTextControl()->GetValue();
        *shownTitle_ = editor->GetTitle() + wxS("|") + editor->GetName();
        // Typed before either answer, so the cancel run also shows that words already written are
        // dropped.
        editor->GetTextControl()->WriteText(wxS(" more"));
        return answer_;
    }

private:
    int answer_;
    wxString* shownText_;
    wxString* shownTitle_;
};

// The rich-text XML of an HTML text, as the editor would answer with it.
wxString RichTextOf(const wxString& html) { return ktToolkitRichTextConverter().HtmlToRichTextXml(html); }

// The view is declared last, so it is destroyed before the document and services it was opened
// with.
class TextToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The converter is a program-wide setting that turns HTML answers into rich text. It has
        // to be in place before the first text is stored, and TearDown takes it out again.
        InstallToolkitRichTextConverter();
        previousRunner = ktDialogRunner::Install(runner);
        // Stops SetUp when the helper fails fatally; without the wrapper only the helper itself
        // would return.
        ASSERT_NO_FATAL_FAILURE(
            drawview_window_test::OpenView<ktDrawView>(frame, document, services, view));
        document.ClearUndoHistory();
    }
    void TearDown() override {
        // Closing comes first, while the display properties, runner and converter that the view
        // may use still exist.
        drawview_window_test::CloseView(*services, view, frame);
        DestroyDefaultDisplayProperties();
        ktDialogRunner::Install(previousRunner);
        InstallRichTextConverter(nullptr);
    }

    void Send(wxEvent& event) {
        event.SetEventObject(view->GetCanvas());
        view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    void Choose(const char* command) {
        wxCommandEvent event(wxEVT_MENU, CommandId(command));
        view->ProcessEvent(event);
    }
    // The first motion, without a button, puts the pointer over the start point. Shift is held for
    // the drag and the release but not for the press, so it shapes the box only while it is being
    // drawn.
    void Drag(int x0, int y0, int x1, int y1, bool shift = false) {
        view->RepaintNow();
        wxMouseEvent move = TextToolMouseAt(wxEVT_MOTION, x0, y0, false);
        Send(move);
        wxMouseEvent down = TextToolMouseAt(wxEVT_LEFT_DOWN, x0, y0, true);
        Send(down);
        wxMouseEvent drag = TextToolMouseAt(wxEVT_MOTION, x1, y1, true, shift);
        Send(drag);
        wxMouseEvent up = TextToolMouseAt(wxEVT_LEFT_UP, x1, y1, false, shift);
        Send(up);
    }
    void DoubleClick(int x, int y) {
        view->RepaintNow();
        // The order wxWidgets reports for a double click: the second press arrives as LEFT_DCLICK
        // in place of another LEFT_DOWN. The button counts as down for everything but the two
        // releases.
        for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_LEFT_UP}) {
            wxMouseEvent event = TextToolMouseAt(type, x, y, type != wxEVT_LEFT_UP);
            Send(event);
        }
    }
    // Chooses the tool and drags a box, the editor answering `answer`.
    void PlaceText(const std::optional<wxString>& answer, int x0, int y0, int x1, int y1, bool shift = false) {
        // Queued first because the editor opens and is answered within the drag. An empty optional
        // stands for a cancelled editor.
        runner->texts.push_back(answer);
        Choose("DRAW_TEXT_MODE");
        Drag(x0, y0, x1, y1, shift);
    }
    std::vector<ktText*> Texts() {
        CollectTexts collect;
        document.VisitItems(collect, false);
        return collect.texts;
    }
    std::vector<wxString> UndoNames() {
        std::vector<wxString> names = document.GetCommandProcessor()->GetNames();
        // The first name is not a step of the test; the check keeps erase away from an empty list.
        if (!names.empty()) names.erase(names.begin());
        return names;
    }
    // The figure drawn on a white bitmap of the canvas's size.
    wxImage DrawFigure() {
        const wxSize size = view->GetCanvas()->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            // The inner scope ends the memory DC before the bitmap is converted, because a bitmap
            // should not be read while it is still selected into a DC.
            wxMemoryDC memory(bitmap);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            dvDC dc(&memory);
            dc.SetViewRect(wxRect(wxPoint(0, 0), size));
            view->DrawFigure(dc);
        }
        // Makes the folder, relative to the working directory, in which a test saves its picture.
        // With the full flag an existing folder is not an error.
        wxFileName::Mkdir("modes-window", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        return bitmap.ConvertToImage();
    }
    ktBoxRect DraggedBox(int x0, int y0, int x1, int y1) const {
        // Uses the transform as it is at the time of the call, so a zoom made in between would
        // give another box for the same pixels.
        return ktDrawView::ResizeableBoxMode::DeviceBoxToBoxSpace(*view->GetTransform(), wxPoint(x0, y0),
                                                                  wxPoint(x1, y1));
    }

    results_test_support::ResultsEnvironment environment;
    ktScopedViewServices viewServices{std::make_shared<ktDrawViewServices>()};
    std::shared_ptr<ktScriptedDialogRunner> runner = std::make_shared<ktScriptedDialogRunner>();
    std::shared_ptr<ktDialogRunner> previousRunner;
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
};

TEST_F(TextToolTest, ADraggedBoxAndAWrittenTextAddATextBoxInOneStep) {
    EXPECT_TRUE(view->GetUnavailableReason(CommandId("DRAW_TEXT_MODE")).empty());
    Choose("DRAW_TEXT_MODE");
    ASSERT_EQ(view->GetModeId(), ktDrawView::TextMode::kModeId);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), wxS("Inserting Text"));

    const wxString written = RichTextOf(wxS("<html><body><p>Hello <b>there</b></p></body></html>"));
    runner->texts.push_back(written);
    Drag(100, 80, 260, 140);
    ASSERT_EQ(runner->textEditorsShown.size(), 1u);
    // A new text: the editor opens empty, over the box as it is at zoom 1.
    EXPECT_FALSE(runner->textEditorsShown.front().hasContent);
    // From 100 to 260 with both end pixels counted is 161, and from 80 to 140 is 61; one pixel of
    // difference is allowed.
    EXPECT_NEAR(runner->textEditorsShown.front().area.width, 161, 1);
    EXPECT_NEAR(runner->textEditorsShown.front().area.height, 61, 1);

    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    // An answer that is already rich text is stored exactly as it came.
    EXPECT_EQ(texts.front()->GetText(), written);
    const ktBoxRect expected = DraggedBox(100, 80, 260, 140);
    const ktBoxRect box = texts.front()->GetRect();
    EXPECT_NEAR(box.x, expected.x, 1e-9);
    EXPECT_NEAR(box.y, expected.y, 1e-9);
    EXPECT_NEAR(box.width, expected.width, 1e-9);
    EXPECT_NEAR(box.height, expected.height, 1e-9);
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Add Text")});
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    // The setup cleared the undo history, so both this flag and the single step come from the
    // placement.
    EXPECT_TRUE(document.IsModified());

    wxCommandEvent undo(wxEVT_MENU, wxID_UNDO);
    view->ProcessEvent(undo);
    EXPECT_TRUE(Texts().empty());
    // Redo must bring back the contents as well as the box, so the text is read from a new
    // collection.
    ASSERT_TRUE(document.Redo());
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts().front()->GetText(), written);
}

TEST_F(TextToolTest, AnHtmlAnswerIsStoredAsRichText) {
    PlaceText(wxS("<html><body>\r\n<b>bold</b> words\r\n</body></html>"), 100, 100, 200, 150);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    // The answer was HTML, so this holds only if it was converted on the way in.
    ASSERT_TRUE(texts.front()->IsRichText());
    wxRichTextBuffer buffer;
    ASSERT_TRUE(LoadRichTextXml(buffer, texts.front()->GetText()));
    // The line breaks around the body's contents are gone, and the bold word and the plain one
    // stand on separate lines.
    EXPECT_EQ(buffer.GetText(), wxS("bold\nwords"));
    wxRichTextAttr style;
    // Position 1 lies inside "bold", so its weight shows whether the tag survived the conversion.
    ASSERT_TRUE(buffer.GetStyle(1, style));
    EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD);
}

TEST_F(TextToolTest, CancelledEmptyOversizedAndClickOnlyPlacementsLeaveNothing) {
    // The box limit in pixels: 215.9 mm at 96 pixels an inch is about 816 pixels.
    const struct {
        const char* what;
        std::optional<wxString> answer;
        int x1, y1;
        // How often the editor must open. Contents can be judged only after it was answered, so
        // the empty texts need 1; the size and the missing drag are judged before it, so those
        // cases need 0.
        std::size_t editors;
    } cases[] = {
        {"cancelled", std::nullopt, 200, 200, 1},
        {"empty rich text", RichTextOf(wxS("<html><body></body></html>")), 200, 200, 1},
        {"only empty paragraphs", RichTextOf(wxS("<html><body><p> </p><p></p></body></html>")), 200, 200, 1},
        {"html body of line breaks", wxS("<html><body>\r\n\r\n</body></html>"), 200, 200, 1},
        {"wider than a letter page", RichTextOf(wxS("<html><body><b>x</b></body></html>")), 100 + 900, 200, 0},
        {"click only", RichTextOf(wxS("<html><body><b>x</b></body></html>")), 100, 100, 0},
    };
    // The widest case drags to x = 1000, so the frame is made wide enough for that point. Its 900
    // pixels are about 238 mm at 96 pixels an inch, over the limit.
    frame->SetSize(wxSize(1200, 600));
    // Lets the canvas take its new size before the first drag.
    PumpEventsFor(std::chrono::milliseconds(50));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The too-wide case never opens the editor and leaves its answer queued. It is removed
        // here, so each case meets only its own.
        runner->texts.clear();
        runner->textEditorsShown.clear();
        PlaceText(c.answer, 100, 100, c.x1, c.y1);
        EXPECT_EQ(runner->textEditorsShown.size(), c.editors);
        EXPECT_TRUE(Texts().empty());
        EXPECT_TRUE(UndoNames().empty());
        EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    }
}

TEST_F(TextToolTest, TheBoxLimitIsALetterPage) {
    const struct {
        double width, height;
        bool fits;
    } cases[] = {
        {215.8, 279.3, true},
        {215.9, 10.0, false},
        {10.0, 279.4, false},
        {0.5, 0.5, true},
    };
    for (const auto& c : cases) {
        // Both sides must stay strictly below 215.9 by 279.4 mm: 215.8 by 279.3 fits, while
        // reaching either limit on one side alone is refused. There is no lower limit down to the
        // 0.5 mm tried here.
        EXPECT_EQ(ktDrawView::TextMode::FitsTextBox(ktBoxRect{0.0, 0.0, c.width, c.height}), c.fits)
            << c.width << " x " << c.height;
    }
}

TEST_F(TextToolTest, ShiftMakesTheBoxASquare) {
    // The drag is 120 wide and 50 high. Shift takes the longer side, so the corner moves from
    // (220, 150) to (220, 220).
    PlaceText(RichTextOf(wxS("<html><body><b>square</b></body></html>")), 100, 100, 220, 150, true);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    const ktBoxRect box = texts.front()->GetRect();
    const ktBoxRect expected = DraggedBox(100, 100, 220, 220);
    EXPECT_NEAR(box.width, expected.width, 1e-9);
    // Compared with the expected width on purpose, since both sides of a square are the same.
    EXPECT_NEAR(box.height, expected.width, 1e-9);
}

TEST_F(TextToolTest, AtZoomTwoTheEditorShowsTheBoxAtItsNaturalSize) {
    view->GetTransform()->ZoomBy(2.0);
    // The cancelled answer is enough, as only the area the editor was opened with is checked. At
    // zoom 2 the 200 by 80 pixels stand for 100 by 40 at zoom 1, or 101 by 41 with both end pixels
    // counted.
    PlaceText(std::nullopt, 100, 100, 300, 180);
    ASSERT_EQ(runner->textEditorsShown.size(), 1u);
    EXPECT_NEAR(runner->textEditorsShown.front().area.width, 101, 1);
    EXPECT_NEAR(runner->textEditorsShown.front().area.height, 41, 1);
}

TEST_F(TextToolTest, ADoubleClickEditsTheTextInOneUndoableStep) {
    const wxString first = RichTextOf(wxS("<html><body><b>first</b></body></html>"));
    PlaceText(first, 100, 100, 300, 200);
    ASSERT_EQ(Texts().size(), 1u);
    ktText& text = *Texts().front();
    ktDisplayProperties red;
    red.SetTextColor(ktColour(200, 0, 0));
    text.SetDisplayProperties(red);
    // Setting the colour may rewrite the stored XML, so the text is read again and later
    // comparisons use this value, not the first one.
    const wxString restyled = text.GetText();
    // The history starts from the red text.
    document.ClearUndoHistory();
    runner->textEditorsShown.clear();

    // Cancelled: nothing changes and no step is left.
    DoubleClick(150, 150);
    // The only answer so far was used up by the placement. With nothing queued the scripted editor
    // counts as cancelled, though its opening is still recorded.
    ASSERT_EQ(runner->textEditorsShown.size(), 1u);
    // A reference into the runner's list, which may move when the next double click adds an entry,
    // so it is used only before that.
    const ktTextEditorInput& opened = runner->textEditorsShown.front();
    EXPECT_TRUE(opened.hasContent);
    EXPECT_EQ(opened.content, restyled);
    EXPECT_EQ(opened.colour, ktColour(200, 0, 0));
    // The box has been through page units and back, so two pixels are allowed here.
    EXPECT_NEAR(opened.area.width, 201, 2);
    EXPECT_NEAR(opened.area.height, 101, 2);
    EXPECT_EQ(text.GetText(), restyled);
    EXPECT_TRUE(UndoNames().empty());

    const wxString second = RichTextOf(wxS("<html><body><i>second</i></body></html>"));
    runner->texts.push_back(second);
    // The earlier steps already marked the document as changed. Clearing the mark makes the check
    // below speak for this edit alone.
    document.Modify(false);
    DoubleClick(150, 150);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts().front()->GetText(), second);
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(UndoNames(), std::vector<wxString>{wxS("Edit Text")});
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);

    ASSERT_TRUE(document.Undo());
    ASSERT_EQ(Texts().size(), 1u);
    // The undo returns to the recoloured text and not to the one first written, as the history was
    // cleared after the recolouring.
    EXPECT_EQ(Texts().front()->GetText(), restyled);
}

TEST_F(TextToolTest, TheProgramsEditorOpensWithTheTextAndAnswersWhatWasWritten) {
    // The toolkit's runner: the real editor, its modal run answered by the test.
    ktDialogRunner::Install(nullptr);
    ktTextEditorInput input;
    input.area = wxRect(0, 0, 200, 80);
    input.hasContent = true;
    // Plain words rather than rich-text XML, so the editor has to accept both kinds of content.
    input.content = wxS("plain words");
    input.font = ktFontDescription::Swiss(12);
    input.colour = ktColour(0, 0, 200);
    for (const int answer : {wxID_OK, wxID_CANCEL}) {
        wxString shownText;
        wxString shownTitle;
        std::optional<wxString> result;
        // The macro answers the modal dialog from the given expectation, so ShowModal returns
        // without a user, and it reports a failure if no such dialog appears.
        wxTEST_DIALOG(result = ktDialogRunner::Get().EditText(nullptr, input),
                      AnswerTextEditor(answer, &shownText, &shownTitle));
        EXPECT_EQ(shownText, wxS("plain words"));
        EXPECT_EQ(shownTitle, wxS("Edit Text|dialogBox"));
        if (answer == wxID_CANCEL) {
            // A cancel gives no value at all, which the caller can tell apart from an empty text.
            EXPECT_FALSE(result.has_value());
            continue;
        }
        ASSERT_TRUE(result.has_value());
        wxRichTextBuffer buffer;
        ASSERT_TRUE(LoadRichTextXml(buffer, *result));
        EXPECT_EQ(buffer.GetText(), wxS("plain words more"));
        // What was typed at the caret takes the text's colour.
        wxRichTextAttr style;
        // "plain words" fills positions 0 to 10 and " more" 11 to 15, so position 13 lies within
        // the typed words.
        ASSERT_TRUE(buffer.GetStyle(13, style));
        EXPECT_EQ(style.GetTextColour(), wxColour(0, 0, 200));
    }
}

TEST_F(TextToolTest, ThePlacedTextIsDrawnInItsBox) {
    // Taken before the placement, so anything already dark on the canvas can be left out of the
    // count.
    const wxImage before = DrawFigure();
    PlaceText(RichTextOf(wxS("<html><body><span style=\"font-size:20pt\"><b>WWWW</b></span></body></html>")), 100,
              100, 300, 200);
    ASSERT_EQ(Texts().size(), 1u);
    const wxImage after = DrawFigure();
    // Saved for a person to look at; the checks below use the image in memory.
    after.SaveFile("modes-window/placed_text.png", wxBITMAP_TYPE_PNG);
    // What the text added: ink inside its box, nothing outside it.
    const wxRect box(100, 100, 201, 101);
    // The rectangle is 201 by 101 so that it includes the end pixels 300 and 200.
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < after.GetHeight(); ++y) {
        for (int x = 0; x < after.GetWidth(); ++x) {
            // A pixel counts only if it was light before and is dark now, judged by its red value
            // against 128. Pale edges of the letters are not counted.
            const bool inked = after.GetRed(x, y) < 128 && before.GetRed(x, y) >= 128;
            // The conditional picks one of the two counters itself, not a copy, so the increment
            // changes the chosen one.
            if (inked) ++(box.Contains(x, y) ? inside : outside);
        }
    }
    // A low bar that four bold 20-point letters should pass with any font, while a single stray
    // pixel outside the box already fails the next check.
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

}  // namespace test_text_tool
}  // namespace qb
