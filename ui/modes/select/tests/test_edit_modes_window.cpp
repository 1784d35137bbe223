/*
 * Drives the in-place value editors of a document view by sending made-up key, mouse and menu
 * events to a real canvas and checking the results. Each test builds a small figure, opens an
 * edit, types, and leaves by Return, Escape, a click outside or another tool. It then compares the
 * item's text, the solved geometry, the undo entries and the message boxes with what is expected.
 * Typed keys may wait in a queue until the canvas is drawn, so tests paint before they read the
 * edited text. The dialog runner, document, services and view are shared state in one fixture, set
 * up and taken down in a fixed order for each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/values/angle_quadrant.h"
#include "doc/items/values/distance.h"
#include "doc/items/boxes/expression.h"
#include "doc/items/item.h"
#include "doc/items/label.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/result_options.h"
#include "doc/model/results/tests/results_test_support.h"
#include "doc/model/results/value_object.h"
#include "engine/notation/editor/formula_editor.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/command_rules.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/item_shape_cache.h"
#include "ui/draw/dv_shape_set.h"
#include "ui/views/item_image.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/modes/edit/edit_label_mode.h"
#include "ui/modes/edit/edit_mode.h"
#include "ui/modes/edit/edit_symbolic_modes.h"
#include "ui/modes/select_mode.h"
#include "ui/views/edit_request.h"
#include "ui/views/expression_images.h"
#include "ui/views/item_target.h"

namespace qb {
namespace test_edit_modes_window {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;

// Modifier masks for the key and mouse helpers, which test them with a bitwise and. Shift is the
// one modifier they know; a test that needs Control builds its own event.
constexpr int kNoKeys = 0;
constexpr int kShift = 1;

// The message boxes of the edit go to the scripted runner, and the validators' boxes
// through the view services to the same runner, as in the program.
class ScriptedViewServices : public ktDrawViewServices {
public:
    // Passes the question on to the installed runner with no parent window. Any answer other than
    // wxOK, not just wxCANCEL, comes back as a cancel.
    int AskOkCancel(const wxString& message, const wxString& caption) override {
        const int answer = ktDialogRunner::Get().AskToCorrectInput(nullptr, message, caption);
        return answer == wxOK ? kMessageAnswerOk : kMessageAnswerCancel;
    }
};

// The distance constraints of a document, found anew after an undo has replaced the items.
struct CountDistanceConstraints : public ktItemVisitor {
    // The count adds up over a visit and the text is that of the last constraint seen, so the text
    // identifies a constraint only when the count is 1. Use a new object for each visit, since
    // nothing resets the fields.
    void VisitDistanceConstraint(ktDistanceConstraint& item, const ktItemWeakRef&) override {
        ++count;
        text = item.GetValueText();
    }
    int count = 0;
    std::wstring text;
};

class EditModesWindow : public ::testing::Test {
protected:
    // The scripted runner goes in first, so a message box raised while the view is being created
    // is recorded too. The runner it replaces is kept for TearDown to put back.
    void SetUp() override {
        previousRunner = ktDialogRunner::Install(runner);
        frame = new TestViewFrame();
        frame->Show();
        document.SetFrameServices(services);
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        document.SetFilename(wxS("/tmp/figures/edit.qb"), false);
        // The view exists before the first assertion below. If an assertion fails here, the test
        // body is skipped but TearDown still runs and uses the view.
        view = std::make_unique<ktDrawView>();
        services->view = view.get();
        ASSERT_TRUE(view->OnCreate(&document, 0));
        // The resolution must match the 96 in the origin calculation below, or the figure would
        // not sit in the middle of the canvas.
        view->GetCanvas()->GetTransform()->SetResolution(96, 96);
        // The window gets its real size only while events are handled, so this waits for it. The
        // origin is computed from that size, and tests click at fixed pixels such as (200, 150),
        // which must lie on the canvas.
        ASSERT_TRUE(drawview_window_test::PumpEventsUntil(
            [this] { return view->GetCanvasClientSize().x > 300 && view->GetCanvasClientSize().y > 200; }));
        const wxSize size = view->GetCanvasClientSize();
        // Puts the world origin in the middle of the canvas, converting pixels to millimetres at
        // 25.4 mm per inch. A canvas 960 pixels wide gives 480 * 25.4 / 96 = 127 mm.
        view->GetCanvas()->GetTransform()->SetWorldOriginOnPage(
            s_point(HBReal(size.x / 2 * 25.4 / 96), HBReal(size.y / 2 * 25.4 / 96)));
    }
    // Takes things down in the reverse sense of SetUp: modes first, then the view and frame, then
    // the runner. The scripted runner stays installed while the view closes, so a box raised by
    // closing does not reach the previous runner.
    void TearDown() override {
        // An edit still open ends with its view, as when a window closes.
        view->ClearModes();
        drawview_window_test::CloseView(*services, view, frame);
        ktDialogRunner::Install(previousRunner);
        DestroyDefaultDisplayProperties();
    }

    // --- Figure ---
    ktItemWeakRef Point(double x, double y) {
        // The point is added inside its own command step. SetDiscard(false) must come before the
        // scope ends so that the step is kept.
        ktDoc::CommandScope step(&document, wxS("Add Point"));
        const ktItemWeakRef point = document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
        step.SetDiscard(false);
        return point;
    }
    static ktValuePtr Number(double value) { return ktValuePtr(SymExpression(SymScalar(HBReal(value)))); }
    // Opens no command step of its own, so it can also be called inside a step that a test holds
    // open. Tests that count undo entries take their starting count after the figure is built.
    ktItemWeakRef DistanceConstraint(const ktItemWeakRef& a, const ktItemWeakRef& b, double value) {
        return document.AddDistanceConstraint(a, b, Number(value));
    }
    // Measures between the current, solved positions. Both references are locked without a check,
    // so the points must still exist; do not call this with references taken before an undo.
    double Distance(const ktItemWeakRef& a, const ktItemWeakRef& b) {
        const s_point p = a.lock()->GetPositionOrOrigin(), q = b.lock()->GetPositionOrOrigin();
        return std::hypot((p.x - q.x).GetValue(), (p.y - q.y).GetValue());
    }
    // A constraint that no longer exists gives "(gone)", which matches no expected value, so a
    // comparison fails with a readable text instead of crashing.
    std::wstring ConstraintText(const ktItemWeakRef& constraint) {
        const ktItemLock<ktDistanceConstraint> item(constraint);
        return item ? item->GetValueText() : std::wstring(L"(gone)");
    }

    // --- Events through the canvas, as the toolkit delivers them ---
    bool Send(wxEvent& event) {
        // The event is handled before this returns, without going through the event queue. The
        // canvas is set as the source because a hand-made event has none.
        event.SetEventObject(view->GetCanvas());
        return view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
    }
    // The fields are filled in directly because nothing from the toolkit stands behind the event.
    // The key code and the character are separate: a caret key has a code but a character of 0.
    void Key(wxEventType type, int code, int unicode, int keys = kNoKeys) {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        event.m_uniChar = static_cast<wxChar>(unicode);
        event.SetShiftDown((keys & kShift) != 0);
        Send(event);
    }
    // A key as the toolkit sends it: down, then the character (unless the key-down took it).
    void Press(int code, int keys = kNoKeys) {
        // Codes below WXK_START are characters themselves, so '7' is sent as 55 in both fields.
        // WXK_LEFT lies above it and gets character 0, while Return, Backspace and Delete lie
        // below it and keep their codes.
        const int unicode = code < WXK_START ? code : 0;
        Key(wxEVT_KEY_DOWN, code, unicode, keys);
        Key(wxEVT_CHAR, code, unicode, keys);
    }
    // GTK's form of a Latin-1 letter: the letter as key code and character.
    void Type(const std::wstring& text) {
        // Sends the characters one after another with no painting in between, so a test decides
        // itself whether the canvas is drawn before the next key. Characters from WXK_START
        // upwards would lose their character value in Press and have to be entered through Symbol.
        for (const wchar_t c : text) Press(static_cast<int>(c));
    }
    // Sends the key-down alone, with no character event after it.
    void Escape() { Key(wxEVT_KEY_DOWN, WXK_ESCAPE, WXK_ESCAPE); }
    // A menu or panel command, as the frame hands it to the view.
    void Command(const char* name) {
        // Goes through the view's event table, so the test also covers the binding of the command
        // id. Symbol below calls its handler directly.
        wxCommandEvent event(wxEVT_MENU, CommandId(name));
        view->ProcessEvent(event);
    }
    void Symbol(const char* name) {
        wxCommandEvent event(wxEVT_MENU, CommandId(name));
        view->OnSymbol(event);
    }
    // The left flag is the state of the button after the event: true for a press or double click,
    // false for a release or a plain move.
    void Mouse(wxEventType type, const wxPoint& at, bool left, int keys = kNoKeys) {
        wxMouseEvent event(type);
        event.m_x = at.x;
        event.m_y = at.y;
        event.m_leftDown = left;
        event.SetShiftDown((keys & kShift) != 0);
        Send(event);
    }

    // --- Pictures ---
    // The canvas painted as its paint handler paints it: the queued editing commands run
    // here. Saved as edit-window/<test>-<suffix>.png in the build folder for review.
    wxImage Paint(const char* suffix = nullptr) {
        // The bitmap has the size of the canvas, so pixels in the picture and mouse positions on
        // the canvas are the same coordinates.
        const wxSize size = view->GetCanvasClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            // The inner block ends the drawing contexts before the bitmap is read. The graphics
            // context goes first and finishes its output, then the memory context lets go of the
            // bitmap.
            wxMemoryDC memory(bitmap);
            memory.SetBackground(*wxWHITE_BRUSH);
            memory.Clear();
            wxGCDC graphics(memory);
            view->GetCanvas()->Draw(graphics, true, true);
        }
        const wxImage image = bitmap.ConvertToImage();
        if (suffix) {
            // The folder is relative to the working directory. With wxPATH_MKDIR_FULL, a folder
            // that already exists is no error, so every test can make this call.
            wxFileName::Mkdir("edit-window", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            // The name of the running test keeps pictures of different tests apart. The same
            // suffix used twice in one test, as in a loop, leaves the last picture.
            const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
            image.SaveFile("edit-window/" + name + "-" + suffix + ".png", wxBITMAP_TYPE_PNG);
        }
        return image;
    }

    // --- State ---
    std::shared_ptr<ktDrawView::EditMode> Edit() {
        // Gives null when the current mode is not an edit. Tests that use the result directly do
        // so while an edit is expected to be open.
        return std::dynamic_pointer_cast<ktDrawView::EditMode>(view->GetMode());
    }
    // Reads the editor's content as one line of text, not the item's stored value. A missing edit
    // or model gives "(no editor)", so the comparison fails instead of dereferencing null.
    std::wstring EditedText() {
        const auto edit = Edit();
        const FormulaEditor* model = edit ? edit->GetModel() : nullptr;
        return model ? model->Root()->ToLinearText() : std::wstring(L"(no editor)");
    }
    // Tests compare this with a count taken earlier rather than with a fixed number, because
    // building the figure adds entries too.
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    // Needs at least one entry, since back() on an empty list is undefined.
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    // Opens the edit of the item's own value part and draws once (the first drawing selects
    // the whole content).
    void OpenEdit(const ktItemWeakRef& item, int expectedMode) {
        // A failed assertion in here leaves this helper but not the calling test, which then goes
        // on without the expected edit.
        Paint();
        ASSERT_TRUE(view->BeginEditNewItem(item, nullptr));
        ASSERT_EQ(view->GetModeId(), expectedMode);
        Paint();
    }

    // Members are destroyed from the bottom up, so the view goes before the services and the
    // document it was created with, and the results environment goes last.
    results_test_support::ResultsEnvironment environment;
    // Stays installed for the life of the fixture, so the boxes of the view services and those of
    // the edit land in the same list of shown messages.
    ktScopedViewServices viewServices{std::make_shared<ScriptedViewServices>()};
    std::shared_ptr<ktScriptedDialogRunner> runner = std::make_shared<ktScriptedDialogRunner>();
    std::shared_ptr<ktDialogRunner> previousRunner;
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
};

// --- Values ------------------------------------------------------------------------------------------

TEST_F(EditModesWindow, ATypedDistanceIsCommittedByReturnSolvedAndOneUndoStep) {
    const ktItemWeakRef a = Point(0, 0), b = Point(3, 0);
    const ktItemWeakRef constraint = DistanceConstraint(a, b, 3);
    ASSERT_FALSE(constraint.expired());
    // Counted after the constraint is made, so the difference at the end is the edit alone.
    const std::size_t before = Entries();
    OpenEdit(constraint, ktDrawView::kEditSymbolicModeId);
    // The frame is told to switch its accelerators while an edit is open, and back to 0 when it
    // ends.
    EXPECT_EQ(frame->acceleratorMode, 1);
    // The first key replaces the whole old value.
    Type(L"5");
    Paint("typed");
    EXPECT_EQ(EditedText(), L"5");
    EXPECT_FALSE(Edit()->GetEditBox().IsEmpty());
    Press(WXK_RETURN);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(frame->acceleratorMode, 0);
    EXPECT_EQ(ConstraintText(constraint), L"5");
    EXPECT_NEAR(Distance(a, b), 5.0, 1e-9);
    ASSERT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Edit Symbolic Value"));
    Paint("committed");
    // The undo brings back the document before the edit (its items anew).
    document.Undo();
    // The item references from before the undo are stale, so the restored constraint is looked up
    // by a visit. One constraint with text 3 shows that the edit went and the constraint itself
    // stayed.
    CountDistanceConstraints restored;
    document.VisitItems(restored, true);
    EXPECT_EQ(restored.count, 1);
    EXPECT_EQ(restored.text, L"3");
}

// The toolkit hands over keys before it repaints: a value typed faster than the canvas
// draws, ended by Return or by switching tools, is committed whole.
TEST_F(EditModesWindow, KeysTypedBeforeTheCanvasRepaintsAreCommittedWithTheValue) {
    const ktItemWeakRef a = Point(0, 0), b = Point(3, 0);
    const ktItemWeakRef constraint = DistanceConstraint(a, b, 3);
    Paint();
    // BeginEditNewItem is called directly because OpenEdit would paint afterwards. The whole old
    // value is normally selected by the first drawing, so without special care the keys would be
    // added to the 3 instead of replacing it.
    ASSERT_TRUE(view->BeginEditNewItem(constraint, nullptr));
    Type(L"42");
    Press(WXK_RETURN);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(ConstraintText(constraint), L"42");
    EXPECT_NEAR(Distance(a, b), 42.0, 1e-9);

    ASSERT_TRUE(view->BeginEditNewItem(constraint, nullptr));
    Type(L"7");
    // The other way out: choosing a tool must also take in the waiting key before the edit closes.
    Command("DRAW_POINT_MODE");
    EXPECT_EQ(ConstraintText(constraint), L"7");
    EXPECT_NEAR(Distance(a, b), 7.0, 1e-9);
}

TEST_F(EditModesWindow, TypingOverASelectedConstraintOrADoubleClickOnItsValueOpensTheEdit) {
    const ktItemWeakRef a = Point(0, 0), b = Point(3, 0);
    const ktItemWeakRef constraint = DistanceConstraint(a, b, 3);
    Paint();
    // The item is selected directly, past the document, so the document has to be told that its
    // list of selected items is out of date.
    constraint.lock()->SetSelected(true);
    document.MarkSelectionOutOfDate();
    // The typed key opens the edit and replaces the old value.
    Press('7');
    ASSERT_EQ(view->GetModeId(), ktDrawView::kEditSymbolicModeId);
    Paint("typed-over");
    EXPECT_EQ(EditedText(), L"7");
    Press(WXK_RETURN);
    EXPECT_EQ(ConstraintText(constraint), L"7");
    EXPECT_NEAR(Distance(a, b), 7.0, 1e-9);
    // A double click on the value opens it again, all of it selected.
    Paint();
    dvShapeSet shapes;
    ASSERT_TRUE(view->GetShapeCache().GetShapes(constraint, shapes));
    // The click is aimed at the middle of the layer that holds the editable value, not at the
    // whole constraint, whose other parts need not open an edit.
    const wxRect value = shapes.GetLayerBounds(view->GetItemImage(constraint)->GetEditKind());
    const wxPoint at(value.x + value.width / 2, value.y + value.height / 2);
    // A double click arrives as press, release, double click, release. The first pair is an
    // ordinary click and must not get in the way of the edit that the third event opens.
    Mouse(wxEVT_LEFT_DOWN, at, true);
    Mouse(wxEVT_LEFT_UP, at, false);
    Mouse(wxEVT_LEFT_DCLICK, at, true);
    Mouse(wxEVT_LEFT_UP, at, false);
    ASSERT_EQ(view->GetModeId(), ktDrawView::kEditSymbolicModeId);
    Paint();
    Type(L"2");
    Paint();
    EXPECT_EQ(EditedText(), L"2");
    // Escape drops the typed 2, so the constraint keeps the 7 committed before.
    Escape();
    EXPECT_EQ(ConstraintText(constraint), L"7");
}

TEST_F(EditModesWindow, TheCaretBlinksEveryHalfSecond) {
    const ktItemWeakRef constraint = DistanceConstraint(Point(0, 0), Point(3, 0), 3);
    OpenEdit(constraint, ktDrawView::kEditSymbolicModeId);
    const auto edit = Edit();
    // The accessor gives a const timer, but Notify changes it. Calling Notify by hand stands for a
    // tick, so the test does not wait, and no real tick can come in between because no events are
    // pumped here.
    ktDrawView::EditMode::CursorToggle* timer = const_cast<ktDrawView::EditMode::CursorToggle*>(edit->GetCaretTimer());
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_FALSE(timer->IsOneShot());
    EXPECT_EQ(timer->GetInterval(), 500);
    EXPECT_TRUE(timer->IsVisible());
    timer->Notify();
    EXPECT_FALSE(timer->IsVisible());
    timer->Notify();
    EXPECT_TRUE(timer->IsVisible());
}

TEST_F(EditModesWindow, AnEditOffTheCanvasBringsItsBoxIntoViewAndTheViewBackAfterwards) {
    // The points lie 400 units from the origin, far from the middle of the canvas, so the value
    // starts out of sight.
    const ktItemWeakRef constraint = DistanceConstraint(Point(400, 0), Point(403, 0), 3);
    Paint();
    // Copied before the edit begins, because opening the edit already moves the view.
    const s_vector pan = view->GetTransform()->GetPan();
    ASSERT_TRUE(view->BeginEditNewItem(constraint, nullptr));
    ASSERT_EQ(view->GetModeId(), ktDrawView::kEditSymbolicModeId);
    EXPECT_TRUE(Edit()->IsPanned());
    Paint("brought-into-view");
    // The box is read after painting, and all of it has to lie on the canvas, not just a corner.
    EXPECT_TRUE(wxRect(wxPoint(0, 0), view->GetCanvasClientSize()).Contains(Edit()->GetEditBox()));
    Escape();
    // Compared exactly: the old pan must be put back as it was, and not reached by moving the view
    // back with rounding.
    EXPECT_EQ(view->GetTransform()->GetPan().x.GetValue(), pan.x.GetValue());
    EXPECT_EQ(view->GetTransform()->GetPan().y.GetValue(), pan.y.GetValue());
}

TEST_F(EditModesWindow, ReturnWithTheValueUnchangedLeavesNoStep) {
    const ktItemWeakRef constraint = DistanceConstraint(Point(0, 0), Point(3, 0), 3);
    // The edit is opened and ended without a key. The whole value is selected at that point, and
    // Return must still keep it and add no entry.
    const std::size_t before = Entries();
    OpenEdit(constraint, ktDrawView::kEditSymbolicModeId);
    Press(WXK_RETURN);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(Entries(), before);
}

TEST_F(EditModesWindow, InvalidValuesAreRefusedWithTheValidatorsMessageAndChangeNothing) {
    const ktItemWeakRef a = Point(0, 0), b = Point(3, 0);
    const ktItemWeakRef constraint = DistanceConstraint(a, b, 3);
    const std::size_t before = Entries();
    // Each case fails at a different stage: -2 reads but is negative, 5+ stops after its second
    // character, and (1,2) reads but is not a single number.
    const struct {
        const wchar_t* typed;
        const char* message;
    } cases[] = {
        {L"-2", "Input must be a positive value."},
        {L"5+", "The value ends too early: something is missing after character 2."},
        {L"(1,2)", "Input must be a scalar."},
    };
    for (const auto& c : cases) {
        // The runner collects messages for the whole test, so the list is emptied to let each case
        // expect exactly one.
        runner->shown.clear();
        OpenEdit(constraint, ktDrawView::kEditSymbolicModeId);
        Type(c.typed);
        Paint();
        // OK goes back to the editor.
        runner->answers = {wxOK};
        // The box is answered while this key is being handled, so the answer has to be in place
        // beforehand.
        Press(WXK_RETURN);
        // Fatal, because the lines below read the first message and there must be one.
        ASSERT_EQ(runner->shown.size(), 1u) << wxString(c.typed);
        EXPECT_EQ(runner->shown[0].caption, wxS("Input Error"));
        EXPECT_EQ(runner->shown[0].message, wxString::FromUTF8(c.message)) << wxString(c.typed);
        EXPECT_EQ(view->GetModeId(), ktDrawView::kEditSymbolicModeId);
        // After OK the edit is still open. It has to be left before the next case can open it
        // afresh.
        Escape();
        EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
        EXPECT_EQ(ConstraintText(constraint), L"3") << wxString(c.typed);
        EXPECT_NEAR(Distance(a, b), 3.0, 1e-9);
        EXPECT_EQ(Entries(), before) << wxString(c.typed);
    }
    // Cancel in the error box ends the edit with the old value.
    runner->shown.clear();
    OpenEdit(constraint, ktDrawView::kEditSymbolicModeId);
    // The same kind of refusal as above, answered the other way: here the edit closes by itself
    // and no Escape is needed.
    Type(L"-7");
    Paint();
    runner->answers = {wxCANCEL};
    Press(WXK_RETURN);
    EXPECT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(ConstraintText(constraint), L"3");
    EXPECT_EQ(Entries(), before);
}

// A value that does not read names its fault and where it is, and the caret waits there:
// the key that mends the fault mends the value.
TEST_F(EditModesWindow, ARefusedValuePutsTheCaretAtItsFault) {
    const ktItemWeakRef a = Point(0, 0), b = Point(3, 0);
    const ktItemWeakRef constraint = DistanceConstraint(a, b, 3);
    // Positions in the messages count from 1. In 4**2 the second star is character 3; the caret
    // waits in front of it, so Delete leaves 4*2. The last case leaves 2+, which still does not
    // read, so these cases check the text and end with Escape.
    const struct {
        const wchar_t* typed;
        const char* message;
        int mend;
        const wchar_t* mended;
    } cases[] = {
        {L"5)", "The value has an unexpected ')' at character 2.", WXK_DELETE, L"5"},
        {L"4**2", "The value has an unexpected '*' at character 3.", WXK_DELETE, L"4*2"},
        {L"2+#", "The value has the character '#' at character 3, which a formula cannot hold.", WXK_DELETE,
         L"2+"},
    };
    for (const auto& c : cases) {
        // The same checks run for each case, so a failure has to say which text was typed.
        SCOPED_TRACE(wxString(c.typed).ToStdString());
        runner->shown.clear();
        OpenEdit(constraint, ktDrawView::kEditSymbolicModeId);
        Type(c.typed);
        Paint();
        runner->answers = {wxOK};
        Press(WXK_RETURN);
        ASSERT_EQ(runner->shown.size(), 1u);
        EXPECT_EQ(runner->shown[0].caption, wxS("Input Error"));
        EXPECT_EQ(runner->shown[0].message, wxString::FromUTF8(c.message));
        // Correct It: still editing, the text as typed, the caret at the fault.
        EXPECT_EQ(view->GetModeId(), ktDrawView::kEditSymbolicModeId);
        EXPECT_EQ(EditedText(), c.typed);
        Paint("caret-at-fault");
        // Delete removes the character after the caret. It gives the expected text only if the
        // refusal put the caret directly in front of the fault rather than at the end.
        Press(c.mend);
        Paint();
        EXPECT_EQ(EditedText(), c.mended);
        Escape();
    }
    // Mended and committed: "5)" with its ")" deleted is 5.
    runner->shown.clear();
    OpenEdit(constraint, ktDrawView::kEditSymbolicModeId);
    Type(L"5)");
    Paint();
    runner->answers = {wxOK};
    Press(WXK_RETURN);
    Press(WXK_DELETE);
    Paint();
    Press(WXK_RETURN);
    // Still one box: the second Return, after the fault was deleted, raised none.
    EXPECT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(ConstraintText(constraint), L"5");
    EXPECT_NEAR(Distance(a, b), 5.0, 1e-9);
}

// A 3-4-5 triangle held by its sides: 10 for the third side passes the validators, but the
// figure cannot be drawn with it. The edit ends with the old value, the figure and the
// undo list as they were, and the user is told why at the next idle event, once.
TEST_F(EditModesWindow, AValueTheFigureCannotBeDrawnWithIsRefusedAndTold) {
    // The points start only roughly in place; the three constraints pull them to sides 3, 4 and 5.
    // A third side of 10 is impossible because the other two reach 3 + 4 = 7 at most.
    const ktItemWeakRef a = Point(0, 0), b = Point(3, 0.5), c = Point(3.2, 4);
    DistanceConstraint(a, b, 3);
    DistanceConstraint(b, c, 4);
    const ktItemWeakRef constraint = DistanceConstraint(c, a, 5);
    // The figure must be solved before the edit, or a failure found later could be an old one.
    ASSERT_FALSE(document.GetFailureReport());
    // Taken after solving, so the later comparison shows that the refused value left the point
    // exactly where it was, not merely at a fitting distance.
    const s_point placed = c.lock()->GetPositionOrOrigin();
    const std::size_t before = Entries();
    OpenEdit(constraint, ktDrawView::kEditSymbolicModeId);
    Type(L"10");
    Paint();
    Press(WXK_RETURN);
    // Unlike a value refused by the validators, this one does not keep the editor open.
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(ConstraintText(constraint), L"5");
    EXPECT_NEAR(Distance(c, a), 5.0, 1e-9);
    EXPECT_DOUBLE_EQ(c.lock()->GetPositionOrOrigin().x.GetValue(), placed.x.GetValue());
    EXPECT_DOUBLE_EQ(c.lock()->GetPositionOrOrigin().y.GetValue(), placed.y.GetValue());
    EXPECT_EQ(Entries(), before);
    // The message is raised from event handling after the edit has ended, so events are pumped
    // until it appears, for five seconds at most.
    ASSERT_TRUE(drawview_window_test::PumpEventsUntil([&] { return !runner->shown.empty(); },
                                                      std::chrono::seconds(5)));
    // Keeps handling events a little longer, so that a second, repeated message would show up in
    // the count below.
    PumpEventsFor(std::chrono::milliseconds(100));
    ASSERT_EQ(runner->shown.size(), 1u) << "told once";
    EXPECT_EQ(runner->shown[0].caption, wxS("Constraint Value"));
    EXPECT_EQ(runner->shown[0].message, wxS("The figure cannot be drawn with this value; the old value is kept."));
    EXPECT_FALSE(document.GetFailureReport());
    EXPECT_EQ(Entries(), before);
}

TEST_F(EditModesWindow, AnAngleOutOfRangeIsRefusedAndARightAngleTaken) {
    const ktItemWeakRef o = Point(0, 0);
    // Declared outside the block because the step must close before the test goes on, while the
    // lines are needed to the end.
    ktItemWeakRef first, second;
    {
        ktDoc::CommandScope step(&document, wxS("Add Line Segment"));
        // Both segments start at the same point, which is the vertex of the angle. They run
        // towards (4, 0) and (1, 3), about 72 degrees apart, until the constraint brings them to
        // pi/3.
        first = document.AddLineSegment(o, document.AddPoint(s_point(HBReal(4.0), HBReal(0.0)), HBReal(0.0)));
        second = document.AddLineSegment(o, document.AddPoint(s_point(HBReal(1.0), HBReal(3.0)), HBReal(0.0)));
        step.SetDiscard(false);
    }
    const ktItemWeakRef angle = document.AddAngleConstraint(
        dvAngleQuadrant(true, true), first, second, ktValuePtr(std::wstring(L"pi/3"), ktValueObject::kRadianForm));
    ASSERT_FALSE(angle.expired());
    const std::size_t before = Entries();
    OpenEdit(angle, ktDrawView::kEditSymbolicModeId);
    Type(L"100000000");
    Paint();
    runner->answers = {wxOK};
    Press(WXK_RETURN);
    ASSERT_EQ(runner->shown.size(), 1u);
    EXPECT_EQ(runner->shown[0].caption, wxS("Input Error"));
    // Only the start of the message is compared, so the limits named after it are not pinned by
    // this test.
    EXPECT_TRUE(runner->shown[0].message.StartsWith(wxS("Input must be between"))) << runner->shown[0].message;
    EXPECT_EQ(view->GetModeId(), ktDrawView::kEditSymbolicModeId);
    Escape();
    EXPECT_EQ(Entries(), before);
    // pi/2 typed with the symbol panel's pi: the lines turn to a right angle.
    OpenEdit(angle, ktDrawView::kEditSymbolicModeId);
    // The symbol is the first input of the edit, so it has to replace the old value just as a
    // typed character does.
    Symbol("SYMBOL_LC_PI");
    Type(L"/2");
    Paint("typed");
    Press(WXK_RETURN);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(Entries(), before + 1);
    const s_line a = GetLinePosition(first.lock()->GetEngineObject());
    const s_line b = GetLinePosition(second.lock()->GetEngineObject());
    // Two vectors are at right angles when their products add up to zero. The sign does not
    // matter, so either direction of turn passes.
    EXPECT_NEAR((a.n.x * b.n.x + a.n.y * b.n.y).GetValue(), 0.0, 1e-9);
}

TEST_F(EditModesWindow, CaretKeysSelectDeleteAndReachTheLineEnds) {
    const ktItemWeakRef constraint = DistanceConstraint(Point(0, 0), Point(3, 0), 3);
    OpenEdit(constraint, ktDrawView::kEditSymbolicModeId);
    // The caret ends after the 4. Two steps left put it between 2 and 3, Shift and left selects
    // the 2, and typing 9 replaces it: 1934. Backspace then takes the 9 and Delete the 3, which
    // leaves 14.
    Type(L"1234");
    Paint();
    Press(WXK_LEFT);
    Press(WXK_LEFT);
    Press(WXK_LEFT, kShift);
    Paint("selected");
    Type(L"9");
    Paint();
    EXPECT_EQ(EditedText(), L"1934");
    Press(WXK_BACK);
    Paint();
    EXPECT_EQ(EditedText(), L"134");
    Press(WXK_DELETE);
    Paint();
    EXPECT_EQ(EditedText(), L"14");
    Press(WXK_HOME);
    Type(L"7");
    Press(WXK_END);
    Type(L"0");
    Paint();
    EXPECT_EQ(EditedText(), L"7140");
    // Control with Backspace (which hides the selection outside an edit) deletes too.
    constraint.lock()->SetSelected(true);
    document.MarkSelectionOutOfDate();
    wxKeyEvent hide(wxEVT_CHAR);
    hide.m_keyCode = WXK_BACK;
    hide.SetControlDown(true);
    Send(hide);
    Paint();
    EXPECT_EQ(EditedText(), L"714");
    EXPECT_TRUE(constraint.lock()->IsSelected());
    // Brings the value back to 7140. With the caret at the start, deleting forwards then leaves
    // 140. The constraint is still selected here, so a delete acting on the figure would remove
    // it.
    Type(L"0");
    // The view's Delete command deletes inside the value, never the constraint.
    Press(WXK_HOME);
    Command("EDIT_DELETE");
    Paint();
    EXPECT_EQ(EditedText(), L"140");
    EXPECT_FALSE(constraint.expired());
    // The operations build structures in a value.
    Command("OPERATION_SQRT");
    Type(L"9");
    Paint("root");
    EXPECT_NE(EditedText(), L"9140");
    EXPECT_NE(EditedText().find(L"9"), std::wstring::npos);
    EXPECT_GT(EditedText().size(), 4u);
    Escape();
    EXPECT_EQ(ConstraintText(constraint), L"3");
}

TEST_F(EditModesWindow, AClickOutsideTheBoxCommitsAndAClickInsidePlacesTheCaret) {
    const ktItemWeakRef a = Point(0, 0), b = Point(3, 0);
    const ktItemWeakRef constraint = DistanceConstraint(a, b, 3);
    OpenEdit(constraint, ktDrawView::kEditSymbolicModeId);
    Type(L"42");
    Paint();
    // Read after painting, so that the box fits the typed text.
    const wxRect box = Edit()->GetEditBox();
    // At the box's left edge: the caret goes before the value.
    Mouse(wxEVT_LEFT_DOWN, wxPoint(box.x + 3, box.y + 4), true);
    Mouse(wxEVT_LEFT_UP, wxPoint(box.x + 3, box.y + 4), false);
    // Typed at the new caret: in front of 42 this gives 142, while a caret left at the end would
    // give 421.
    Type(L"1");
    Paint();
    EXPECT_EQ(EditedText(), L"142");
    EXPECT_EQ(view->GetModeId(), ktDrawView::kEditSymbolicModeId);
    // Forty pixels past the corner is well outside the box. The press alone ends the edit, with no
    // release sent.
    Mouse(wxEVT_LEFT_DOWN, wxPoint(box.GetRight() + 40, box.GetBottom() + 40), true);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(ConstraintText(constraint), L"142");
    // A wider tolerance than in the tests with short distances, since the length is much larger.
    EXPECT_NEAR(Distance(a, b), 142.0, 1e-6);
}

TEST_F(EditModesWindow, CutCopyAndPasteActInsideTheEditNeverOnTheItems) {
    const ktItemWeakRef constraint = DistanceConstraint(Point(0, 0), Point(3, 0), 3);
    // Outside an edit Paste is the figure's, and enabled as well.
    wxUpdateUIEvent closed(wxID_PASTE);
    view->ProcessEvent(closed);
    EXPECT_TRUE(closed.GetEnabled());
    OpenEdit(constraint, ktDrawView::kEditSymbolicModeId);
    for (const int stock : {wxID_CUT, wxID_COPY, wxID_PASTE}) {
        wxUpdateUIEvent update(stock);
        view->ProcessEvent(update);
        EXPECT_TRUE(update.GetEnabled()) << stock;
        EXPECT_TRUE(view->GetUnavailableReason(stock).empty()) << stock;
    }
    Type(L"12");
    // Selects from the end back to the start, so the cut takes the whole 12 and leaves the editor
    // empty.
    Press(WXK_HOME, kShift);
    Paint();
    wxCommandEvent cut(wxEVT_MENU, wxID_CUT);
    view->ProcessEvent(cut);
    Paint();
    EXPECT_EQ(EditedText(), L"");
    EXPECT_FALSE(constraint.expired());
    wxCommandEvent paste(wxEVT_MENU, wxID_PASTE);
    // Pasting twice shows that the caret moves behind the inserted text and that the cut text
    // stays on the clipboard: 12 and 12 give 1212.
    view->ProcessEvent(paste);
    view->ProcessEvent(paste);
    Paint("pasted");
    EXPECT_EQ(EditedText(), L"1212");
    Press(WXK_RETURN);
    EXPECT_EQ(ConstraintText(constraint), L"1212");
}

// --- New items ---------------------------------------------------------------------------------------

TEST_F(EditModesWindow, EscapeOnAJustMadeConstraintRemovesItAndLeavesNoStep) {
    const ktItemWeakRef a = Point(0, 0), b = Point(3, 0);
    const std::size_t before = Entries();
    Paint();
    ktItemWeakRef constraint;
    {
        // As a generator runs: its step is still open when the edit starts.
        ktDoc::CommandScope step(&document, wxS("Add Distance Constraint"));
        constraint = DistanceConstraint(a, b, 3);
        step.SetDiscard(false);
        // The third argument marks the constraint as just made. The step closes at the end of this
        // block, while the edit stays open beyond it.
        ASSERT_TRUE(view->BeginEditNewItem(constraint, nullptr, true));
    }
    EXPECT_EQ(view->GetModeId(), ktDrawView::kEditSymbolicModeId);
    // The edit lies on top of the select mode, which comes back when the edit is left and the
    // count falls to 1.
    EXPECT_EQ(view->GetModeCount(), 2u);
    EXPECT_TRUE(Edit()->GetStartFlag());
    Paint("new");
    Type(L"4");
    Paint();
    Escape();
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(view->GetModeCount(), 1u);
    EXPECT_EQ(Entries(), before);
    // Looked up by a visit, to check that the document holds no constraint rather than that one
    // reference has expired.
    CountDistanceConstraints counter;
    document.VisitItems(counter, true);
    EXPECT_EQ(counter.count, 0);
}

TEST_F(EditModesWindow, ANewConstraintAndItsTypedValueAreOneStepNamedByTheAction) {
    const ktItemWeakRef a = Point(0, 0), b = Point(3, 0);
    const std::size_t before = Entries();
    Paint();
    ktItemWeakRef constraint;
    {
        ktDoc::CommandScope step(&document, wxS("Add Distance Constraint"));
        constraint = DistanceConstraint(a, b, 3);
        step.SetDiscard(false);
        // Started inside the open step, so that making the constraint and typing its value can
        // become one entry.
        ASSERT_TRUE(view->BeginEditNewItem(constraint, nullptr, true));
    }
    Paint();
    Type(L"6");
    Paint();
    Press(WXK_RETURN);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    ASSERT_EQ(Entries(), before + 1);
    // The name comes from the step that made the constraint, not from the edit, whose own entries
    // are named "Edit Symbolic Value".
    EXPECT_EQ(LastEntry(), wxS("Add Distance Constraint"));
    EXPECT_NEAR(Distance(a, b), 6.0, 1e-9);
    // One undo takes away the value and the constraint together, so none is left, rather than one
    // with the value 3.
    document.Undo();
    CountDistanceConstraints restored;
    document.VisitItems(restored, true);
    EXPECT_EQ(restored.count, 0);
}

// --- Labels --------------------------------------------------------------------------------------------

TEST_F(EditModesWindow, ALabelTakesLettersBeyondAsciiAndGreekSymbolsButNoStructures) {
    const ktItemWeakRef a = Point(0, 0);
    // The label is not created here: adding the point has already given it one.
    const ktItemWeakRef label = document.FindLabelForPoint(a);
    ASSERT_FALSE(label.expired());
    OpenEdit(label, ktDrawView::kEditLabelModeId);
    // These letters are below 256, so Press can send them as characters. Alpha is 945, above
    // WXK_START, and is therefore entered as a symbol.
    Type(L"P\u00e9\u00fc\u00df");
    Symbol("SYMBOL_LC_ALPHA");
    Paint("typed");
    EXPECT_EQ(EditedText(), L"P\u00e9\u00fc\u00df\u03b1");
    // No fractions, scripts or vertical moves in a label.
    Command("OPERATION_DIVIDE");
    Command("OPERATION_SUPERSCRIPT");
    Press(WXK_UP);
    Type(L"2");
    Paint();
    EXPECT_EQ(EditedText(), L"P\u00e9\u00fc\u00df\u03b12");
    const std::size_t before = Entries();
    Press(WXK_RETURN);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    const ktItemLock<ktLabel> renamed(label);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->GetText(), L"P\u00e9\u00fc\u00df\u03b12");
    EXPECT_EQ(Entries(), before + 1);
}

// --- Annotations and expressions ---------------------------------------------------------------------

TEST_F(EditModesWindow, AnAnnotationTakesTypedNotationButNeverAnEmptyOne) {
    ktItemWeakRef box;
    {
        ktDoc::CommandScope step(&document, wxS("Add Annotation Expression"));
        box = document.AddAnnotationExpression(s_point(HBReal(1.0), HBReal(1.0)), MakeStringLayout(L"old"));
        step.SetDiscard(false);
    }
    ASSERT_FALSE(box.expired());
    const std::size_t before = Entries();
    OpenEdit(box, ktDrawView::kEditAnnotationModeId);
    EXPECT_EQ(EditedText(), L"old");
    // Emptied, the annotation cannot be committed: Return does nothing and says nothing.
    Press(WXK_DELETE);
    Paint();
    EXPECT_EQ(EditedText(), L"");
    Press(WXK_RETURN);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kEditAnnotationModeId);
    EXPECT_TRUE(runner->shown.empty());
    Type(L"x+1");
    Command("OPERATION_SUPERSCRIPT");
    Type(L"2");
    Paint("typed");
    Press(WXK_RETURN);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    const ktItemLock<ktExpressionAnnotation> annotation(box);
    ASSERT_TRUE(annotation);
    EXPECT_NE(annotation->GetLabelText(), L"old");
    // Looks for the plain part only, because how the line text writes the superscript is not fixed
    // here.
    EXPECT_NE(annotation->GetLabelText().find(L"x+1"), std::wstring::npos) << annotation->GetLabelText();
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Edit Annotation Value"));
}

TEST_F(EditModesWindow, AnExpressionTakesANewValueAndNotation) {
    const ktItemWeakRef expression =
        document.AddExpression(s_point(HBReal(1.0), HBReal(1.0)), MakeStringLayout(L"2"), 0, nullptr, nullptr, 0);
    ASSERT_FALSE(expression.expired());
    // The expression is added without a step of the test's own, so the count is taken after it.
    const std::size_t before = Entries();
    OpenEdit(expression, ktDrawView::kEditExpressionModeId);
    Type(L"3+4");
    Paint("typed");
    Press(WXK_RETURN);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    const ktItemLock<ktExpression> item(expression);
    ASSERT_TRUE(item);
    // The typed notation and its result are kept apart: the label still reads 3+4 while the
    // definition evaluates to 7.
    EXPECT_EQ(item->GetLabelText(), L"3+4");
    EXPECT_EQ(item->GetDefinition().GetExpression().ToText(15), L"7");
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Edit Expression"));
}

// --- Leaving the edit for another tool ---------------------------------------------------------------

TEST_F(EditModesWindow, AnotherToolCommitsTheEditSilently) {
    const ktItemWeakRef a = Point(0, 0), b = Point(3, 0);
    const ktItemWeakRef constraint = DistanceConstraint(a, b, 3);
    const std::size_t before = Entries();
    OpenEdit(constraint, ktDrawView::kEditSymbolicModeId);
    Type(L"8");
    Paint();
    // No Return is pressed; choosing the select tool is what ends the edit and commits the 8.
    Command("EDIT_SELECT_MODE");
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(ConstraintText(constraint), L"8");
    EXPECT_EQ(Entries(), before + 1);
    // A value that would be refused is dropped without a word.
    OpenEdit(constraint, ktDrawView::kEditSymbolicModeId);
    Type(L"-1");
    Paint();
    Command("DRAW_POINT_MODE");
    EXPECT_NE(view->GetModeId(), ktDrawView::kEditSymbolicModeId);
    // No answer is scripted because no box may appear. Pressing Return on a negative value would
    // have raised one.
    EXPECT_TRUE(runner->shown.empty());
    EXPECT_EQ(ConstraintText(constraint), L"8");
    EXPECT_EQ(Entries(), before + 1);
}

// --- Output names ------------------------------------------------------------------------------------

TEST_F(EditModesWindow, AnOutputNameRefusesASpaceKeyByKey) {
    const ktItemWeakRef a = Point(0, 0), b = Point(3, 0);
    ktItemWeakRef measure;
    {
        ktDoc::CommandScope step(&document, wxS("Add Distance Measure"));
        measure = document.AddDistanceMeasure(a, b, 0, nullptr, nullptr, false);
        step.SetDiscard(false);
    }
    ASSERT_FALSE(measure.expired());
    Paint();
    // Built by hand with a rectangle of 40 by 16 pixels at the middle of the two points, (1.5, 0),
    // in place of a click on the drawn name.
    ktOutputNameTarget target(measure, wxRect(view->GetTransform()->WorldToDevicePoint(s_point(HBReal(1.5), HBReal(0.0))),
                                              wxSize(40, 16)));
    const std::shared_ptr<ktEditRequest> request = target.Edit(&document, view->GetTransform());
    ASSERT_TRUE(request);
    ASSERT_TRUE(view->StartEditRequest(request));
    ASSERT_EQ(view->GetModeId(), ktDrawView::kEditOutputNameModeId);
    Paint();
    // The space is dropped by itself while the s before it and the 1 after it are kept. The root
    // command must leave the name alone as well.
    Type(L"s 1");
    Command("OPERATION_SQRT");
    Paint("typed");
    EXPECT_EQ(EditedText(), L"s1");
    Press(WXK_RETURN);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    ktResultOptions options;
    // Read back from the item after the commit, so it checks the stored name and not the editor's
    // text.
    ASSERT_TRUE(measure.lock()->GetOutputName(options));
    EXPECT_EQ(options.name.GetText(), L"s1");
}

}  // namespace test_edit_modes_window
}  // namespace qb

namespace qb {
namespace test_edit_modes_window {

// --- The expression tools --------------------------------------------------------------------------

struct CountExpressions : public ktItemVisitor {
    // Expressions and annotations are counted apart, because the two tools make different kinds of
    // item. The text is that of the last expression visited.
    void VisitExpression(ktExpression& item, const ktItemWeakRef&) override {
        ++expressions;
        text = item.GetLabelText();
    }
    void VisitExpressionAnnotation(ktExpressionAnnotation&, const ktItemWeakRef&) override { ++annotations; }
    int expressions = 0;
    int annotations = 0;
    std::wstring text;
};

TEST_F(EditModesWindow, TheExpressionToolsPlaceABoxWhereClickedAndOpenItForTyping) {
    // The flag at the end chooses which counter is checked and which name the undo entry must
    // have.
    const struct {
        const char* command;
        int toolMode;
        int editMode;
        bool annotation;
    } tools[] = {
        {"DRAW_EXPRESSION_MODE", 24, ktDrawView::kEditExpressionModeId, false},
        {"DRAW_EXPRESSION_ANNOTATION_MODE", 25, ktDrawView::kEditAnnotationModeId, true},
    };
    // The history's first entry keeps the state before any step.
    Point(0, 0);
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.command);
        // Counted anew for each tool, since the first pass leaves a committed step behind. It also
        // leaves an expression, which does not disturb the second pass because that one counts
        // annotations.
        const std::size_t before = Entries();
        // Escape right away leaves no box and no step.
        Command(tool.command);
        ASSERT_EQ(view->GetModeId(), tool.toolMode);
        Paint();
        // The press alone places the box and opens its edit. The pixel is on the canvas because
        // SetUp waits for more than 300 by 200.
        Mouse(wxEVT_LEFT_DOWN, wxPoint(200, 150), true);
        EXPECT_EQ(view->GetModeId(), tool.editMode);
        Paint();
        Escape();
        EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
        EXPECT_EQ(Entries(), before) << LastEntry();
        CountExpressions none;
        document.VisitItems(none, true);
        EXPECT_EQ(tool.annotation ? none.annotations : none.expressions, 0);

        // Typed and committed: one step named by the tool, the box at the click.
        Command(tool.command);
        Paint();
        Mouse(wxEVT_LEFT_DOWN, wxPoint(200, 150), true);
        Paint();
        Type(L"7");
        Paint(tool.annotation ? "annotation" : "expression");
        Press(WXK_RETURN);
        EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
        EXPECT_EQ(Entries(), before + 1);
        EXPECT_EQ(LastEntry(), tool.annotation ? wxS("Add Annotation Expression") : wxS("Add Expression"));
        CountExpressions made;
        document.VisitItems(made, true);
        EXPECT_EQ(tool.annotation ? made.annotations : made.expressions, 1) << "one box per click";
        if (!tool.annotation) {
            EXPECT_EQ(made.text, L"7");
        }
    }
}

// How much darker the picture is than the background anywhere in the rectangle (the sum
// of the three channels): 0 where nothing was drawn over the background.
int InkOver(const wxImage& background, const wxImage& picture, const wxRect& rect) {
    // The sum runs from 0 for black to 765 for white, so black ink on a white background counts
    // 765.
    const auto sum = [](const wxImage& image, int x, int y) {
        return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
    };
    // Keeps the darkest difference of a single pixel, not a total, so thin strokes count fully.
    // Starting at 0, it ignores pixels lighter than the background. Both pictures must have the
    // same size and contain the rectangle, which is walked including its right and bottom edges.
    int ink = 0;
    for (int y = rect.y; y <= rect.GetBottom(); ++y)
        for (int x = rect.x; x <= rect.GetRight(); ++x) ink = std::max(ink, sum(background, x, y) - sum(picture, x, y));
    return ink;
}

TEST_F(EditModesWindow, AHiddenExpressionShowsFadedInTheHideShowModeAndAClickShowsIt) {
    const ktItemWeakRef expression =
        document.AddExpression(s_point(HBReal(1.0), HBReal(1.0)), MakeStringLayout(L"12345"), 0, nullptr, nullptr, 0);
    ASSERT_FALSE(expression.expired());
    Paint();
    const wxPoint at = GetExpressionBoxPixel(*ktItemLock<ktExpression>(expression), *view->GetTransform());
    // Right of the box position: the definition and value, on the box's line.
    const wxRect around(at.x + 2, at.y - 8, 40, 16);
    // The three pictures are taken in the same view, so they differ only by the expression and can
    // be compared pixel by pixel.
    const wxImage shown = Paint("shown");
    ASSERT_TRUE(document.SetItemHidden(expression, true));
    // The canvas without the expression: grid and page only.
    const wxImage background = Paint();
    const int shownInk = InkOver(background, shown, around);
    // Fatal, because the limits for the faded picture are measured from this value and mean
    // nothing if the expression was not drawn.
    ASSERT_GT(shownInk, 500) << "the expression is drawn dark";

    Command("VIEW_TOGGLE_SHOW");
    ASSERT_EQ(view->GetModeId(), ktDrawView::kHideShowModeId);
    const int fadedInk = InkOver(background, Paint("faded"), around);
    // Faded lies between two bounds: with 700 for the full drawing, the result must be above 60
    // and below 550.
    EXPECT_LT(fadedInk, shownInk - 150) << "drawn faded";
    EXPECT_GT(fadedInk, 60) << "drawn at all";

    const std::size_t before = Entries();
    // The pointer moves to the spot before it presses, as a real one does. The spot is 6 pixels
    // right of the box position and level with it, inside the drawn text.
    Mouse(wxEVT_MOTION, around.GetLeftTop() + wxPoint(4, 8), false);
    Mouse(wxEVT_LEFT_DOWN, around.GetLeftTop() + wxPoint(4, 8), true);
    // The click shows the item for good, which is a change to the document and so adds one undo
    // entry.
    EXPECT_TRUE(expression.lock()->IsShown(*document.CreateItemLookup(), false));
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Show Item"));
    Escape();
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    // The background picture from before still serves, as the view has not moved and only the
    // expression has changed.
    EXPECT_GT(InkOver(background, Paint(), around), 500) << "shown again";
}

}  // namespace test_edit_modes_window
}  // namespace qb
