// A constraint that over-determines a rigid triangle, settled through the conflict dialog
// of the draw view in its window: the dialog opens at the next idle event with the
// constraint's kind in its labels; discarding or cancelling leaves figure and undo list as
// they were, annotating leaves one undo step with an annotation in the constraint's place,
// and a dialog that cannot be shown discards. Ending a value edit settles a conflict first.
// A variable value the figure cannot take is refused and told in a message at the next idle.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/xrc/xmlres.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/values/distance.h"
#include "doc/items/perpendicular.h"
#include "doc/items/point.h"
#include "doc/items/variables.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "doc/model/results/value_object.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"
#include "ui/drawview/draw_view_services.h"
#include "ui/drawview/resolve_conflict_dialog.h"
#include "ui/drawview/window/tests/test_frame.h"
#include "ui/widgets/resource_archive.h"
#include "ui/widgets/display/tests/screen_test_support.h"

namespace qb {
namespace test_constraint_conflict {

using drawview_window_test::PumpEventsFor;
using drawview_window_test::PumpEventsUntil;
using drawview_window_test::TestDocumentServices;
using drawview_window_test::TestViewFrame;
using Answer = ktScriptedDialogRunner::ConflictAnswer;

class UndrawnView : public ktDrawView {
public:
    void DrawFigure(dvDC& /*dc*/) override {}
};

// Stands for an in-place value editor (the symbolic value's): only its id matters here.
class ValueEditMode : public ktDrawView::Mode {
public:
    int GetModeId() override { return ktDrawView::kEditSymbolicModeId; }
};

// What a person sees of the figure: every item's kind in drawing order, points with
// their places (to a millionth).
std::vector<std::wstring> Figure(ktDoc& document) {
    std::vector<std::wstring> seen;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items()) {
        std::wstring line = item->GetKindName();
        s_point at;
        if (std::dynamic_pointer_cast<ktPoint>(item) && item->GetPosition(at)) {
            line += L" " + std::to_wstring(std::lround(at.x.GetValue() * 1e6)) + L"," +
                    std::to_wstring(std::lround(at.y.GetValue() * 1e6));
        }
        seen.push_back(line);
    }
    return seen;
}

// The window as it appears on the screen, saved as drawview-window/<test>.png in the
// working folder for a person to look at.
void SaveScreenshot(wxWindow& window) {
    const wxRect area = window.GetScreenRect();
    const wxBitmap bitmap = screen_test_support::ReadScreenPart(area);
    wxFileName::Mkdir("drawview-window", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    EXPECT_TRUE(bitmap.ConvertToImage().SaveFile("drawview-window/" + name + ".png", wxBITMAP_TYPE_PNG));
}

template <class Item>
std::size_t CountOf(ktDoc& document) {
    std::size_t count = 0;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (std::dynamic_pointer_cast<Item>(item)) ++count;
    return count;
}

class ConstraintConflictTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new TestViewFrame();
        frame->Show();
        document.SetFrameServices(services);
        document.SetDocIO(std::make_shared<ktDocFileIO>());
        view = std::make_unique<UndrawnView>();
        services->view = view.get();
        ASSERT_TRUE(view->OnCreate(&document, 0));
        PumpEventsFor(std::chrono::milliseconds(50));
        previousRunner = ktDialogRunner::Install(runner);
        DrawRigidTriangle();
    }
    void TearDown() override {
        ktDialogRunner::Install(previousRunner);
        if (OpenResourceArchivePath().empty()) {
            EXPECT_EQ(OpenResourceArchive(wxString::FromUTF8(QB_TEST_RES_ZIP)), wxString());
        }
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        wxTheApp->ProcessPendingEvents();
        drawview_window_test::CloseView(*services, view, frame);
        DestroyDefaultDisplayProperties();
    }

    // A 3-4-5 triangle held by its three side lengths, one step each, with the right
    // angle at B.
    void DrawRigidTriangle() {
        a = document.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
        b = document.AddPoint(s_point(HBReal(3.2), HBReal(0.1)), HBReal(0.0));
        c = document.AddPoint(s_point(HBReal(3.0), HBReal(3.7)), HBReal(0.0));
        ab = document.AddLineSegment(a, b);
        bc = document.AddLineSegment(b, c);
        ca = document.AddLineSegment(c, a);
        ASSERT_TRUE(document.AddDistanceConstraint(a, b, Value(L"3")).lock());
        ASSERT_TRUE(document.AddDistanceConstraint(b, c, Value(L"4")).lock());
        ASSERT_TRUE(document.AddDistanceConstraint(c, a, Value(L"5")).lock());
        ASSERT_FALSE(document.GetFailureReport()) << "three sides hold a triangle without conflict";
        ASSERT_EQ(document.GetCommandDepth(), 0);
        figureBefore = Figure(document);
        historyBefore = document.GetCommandProcessor()->GetNames();
    }
    static ktValuePtr Value(const wchar_t* text) { return ktValuePtr(std::wstring(text)); }

    // A fourth length that contradicts the sides: C lies 4 from the line AB (the side BC
    // stands on it at right angles), not 2. The document keeps the step open.
    ktItemWeakRef AddContradictingDistance() {
        const ktItemWeakRef made = document.AddDistanceConstraint(c, ab, Value(L"2"));
        EXPECT_TRUE(made.lock());
        EXPECT_TRUE(document.GetFailureReport()) << "the fourth length over-determines the triangle";
        EXPECT_EQ(document.GetCommandDepth(), 1);
        return made;
    }
    // Idle events until the document has no conflict left.
    bool IdleUntilSettled() {
        return PumpEventsUntil([&] { return !document.GetFailureReport() && document.GetCommandDepth() == 0; },
                               std::chrono::seconds(5));
    }
    void ExpectAsBefore() {
        EXPECT_EQ(Figure(document), figureBefore);
        EXPECT_EQ(document.GetCommandProcessor()->GetNames(), historyBefore);
        EXPECT_EQ(CountOf<ktDistanceConstraint>(document), 3u);
        EXPECT_EQ(document.GetCommandDepth(), 0);
        EXPECT_FALSE(document.GetSymbolicHold());
    }
    bool VariablesPanelHeard() const {
        for (const TestViewFrame::Notice& notice : frame->notices)
            if (notice.pane == kVariablesToolPanelName && notice.code == 0) return true;
        return false;
    }

    results_test_support::ResultsEnvironment environment;
    // The view measures the figure (for its scroll bars) through the items' images, which
    // ask the program's view services, also when it paints nothing.
    ktScopedViewServices viewServices{std::make_shared<ktDrawViewServices>()};
    TestViewFrame* frame = nullptr;
    ktDoc document;
    std::shared_ptr<TestDocumentServices> services = std::make_shared<TestDocumentServices>();
    std::unique_ptr<ktDrawView> view;
    std::shared_ptr<ktScriptedDialogRunner> runner = std::make_shared<ktScriptedDialogRunner>();
    std::shared_ptr<ktDialogRunner> previousRunner;
    ktItemWeakRef a, b, c, ab, bc, ca;
    std::vector<std::wstring> figureBefore;
    std::vector<wxString> historyBefore;
};

// Discard, Cancel and a script that has run out (a dialog closed some other way) all take
// the step back without a trace in the undo list.
class ConflictNotAnnotated : public ConstraintConflictTest,
                             public ::testing::WithParamInterface<std::vector<Answer>> {};

TEST_P(ConflictNotAnnotated, TheNextIdleShowsTheDialogAndTheStepLeavesNoTrace) {
    runner->conflictAnswers.assign(GetParam().begin(), GetParam().end());
    AddContradictingDistance();
    ASSERT_TRUE(IdleUntilSettled());

    ASSERT_EQ(runner->conflictsShown.size(), 1u);
    const ktScriptedDialogRunner::ConflictShown& shown = runner->conflictsShown.front();
    for (const wxString& label : {shown.text, shown.discardLabel, shown.annotateLabel}) {
        EXPECT_NE(label.Find(wxS("distance")), wxNOT_FOUND) << label;
        EXPECT_EQ(label.Find(wxS("%s")), wxNOT_FOUND) << label;
    }
    EXPECT_TRUE(shown.annotateOffered) << "a distance constraint can become an annotation";
    ExpectAsBefore();
    EXPECT_TRUE(VariablesPanelHeard());
}

INSTANTIATE_TEST_SUITE_P(Answers, ConflictNotAnnotated,
                         ::testing::Values(std::vector<Answer>{Answer::kDiscard}, std::vector<Answer>{Answer::kCancel},
                                           std::vector<Answer>{}),
                         [](const ::testing::TestParamInfo<std::vector<Answer>>& info) -> std::string {
                             if (info.param.empty()) return "ClosedOtherwise";
                             return info.param.front() == Answer::kDiscard ? "Discard" : "Cancel";
                         });

// The value typed for the new constraint was refused too, the figure being unable to take
// the constraint at all: the dialog alone says so, in its own words, and no message box
// comes over it or after it.
TEST_F(ConstraintConflictTest, ARefusedTypedValueOfTheNewConstraintIsToldByTheDialogAlone) {
    runner->conflictAnswers = {Answer::kDiscard};
    const ktItemWeakRef made = AddContradictingDistance();
    ASSERT_FALSE(document.SetItemValue(made, Value(L"7"), false));
    ASSERT_TRUE(document.HasRefusedConstraintValue());
    ASSERT_TRUE(IdleUntilSettled());
    PumpEventsFor(std::chrono::milliseconds(100));

    ASSERT_EQ(runner->conflictsShown.size(), 1u);
    wxString text = runner->conflictsShown[0].text;
    text.Replace(wxS("\n"), wxS(" "));
    EXPECT_NE(text.Find(wxS("the new distance constraint at the value you typed")), wxNOT_FOUND) << text;
    EXPECT_EQ(text.Find(wxS("%s")), wxNOT_FOUND) << text;
    for (const auto& message : runner->shown) ADD_FAILURE() << "also shown: " << message.caption << ": " << message.message;
    EXPECT_FALSE(document.HasRefusedConstraintValue()) << "told once, by the dialog";
    ExpectAsBefore();
}

TEST_F(ConstraintConflictTest, AnnotatingKeepsTheLengthAsAnAnnotationInOneUndoStep) {
    runner->conflictAnswers = {Answer::kAnnotate};
    AddContradictingDistance();
    ASSERT_TRUE(IdleUntilSettled());
    ASSERT_EQ(runner->conflictsShown.size(), 1u);

    EXPECT_EQ(CountOf<ktDistanceConstraint>(document), 3u);
    ASSERT_EQ(CountOf<ktDistanceAnnotation>(document), 1u);
    std::vector<wxString> history = historyBefore;
    history.push_back(wxS("Add Distance Constraint"));
    EXPECT_EQ(document.GetCommandProcessor()->GetNames(), history);
    EXPECT_FALSE(document.GetFailureReport());
    EXPECT_FALSE(document.GetSymbolicHold());
    EXPECT_TRUE(VariablesPanelHeard());
    // The triangle kept its shape: the annotation only labels it.
    for (std::size_t i = 0; i < figureBefore.size(); ++i) {
        if (figureBefore[i].rfind(L"point", 0) == 0) {
            EXPECT_EQ(Figure(document)[i], figureBefore[i]);
        }
    }

    // One undo takes the annotation away again.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(Figure(document), figureBefore);
    EXPECT_EQ(CountOf<ktDistanceAnnotation>(document), 0u);
}

TEST_F(ConstraintConflictTest, AConstraintWithoutAnAnnotationFormOffersOnlyDiscarding) {
    // AB is already at right angles to BC; at right angles to CA as well contradicts it.
    runner->conflictAnswers = {Answer::kAnnotate};
    ASSERT_TRUE(document.AddPerpendicularConstraint(ab, ca).lock());
    ASSERT_TRUE(document.GetFailureReport());
    ASSERT_TRUE(IdleUntilSettled());

    ASSERT_EQ(runner->conflictsShown.size(), 1u);
    EXPECT_FALSE(runner->conflictsShown.front().annotateOffered);
    EXPECT_EQ(CountOf<ktPerpendicularConstraint>(document), 0u);
    ExpectAsBefore();
}

TEST_F(ConstraintConflictTest, ADialogThatCannotBeShownDiscardsTheConstraint) {
    // Without the resource archive the dialog's layout is missing.
    CloseResourceArchive();
    AddContradictingDistance();
    ASSERT_TRUE(IdleUntilSettled());
    EXPECT_TRUE(runner->conflictsShown.empty());
    ExpectAsBefore();
}

TEST_F(ConstraintConflictTest, TheDialogLoadsItsLayoutAndFillsInTheKindName) {
    const ktItemWeakRef made = AddContradictingDistance();
    ktResolveConstraintConflictDrawerDialog dialog(frame, frame, &document, document.TakeFailureReport());
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetDiscardLabel(), wxS("Discard the new distance constraint"));
    EXPECT_TRUE(dialog.IsAnnotateOffered());
    EXPECT_FALSE(dialog.IsAnnotateChosen()) << "discarding is the choice the dialog opens with";
    dialog.Choose(true);
    EXPECT_TRUE(dialog.IsAnnotateChosen());

    // Shown (without its modal loop) it holds every label whole; the picture is kept.
    dialog.Show();
    dialog.Raise();
    PumpEventsFor(std::chrono::milliseconds(200));
    const wxRect client = dialog.GetClientRect();
    for (const wxString& name : {ktResolveConstraintConflictDrawerDialog::kTextName,
                                 ktResolveConstraintConflictDrawerDialog::kDiscardName,
                                 ktResolveConstraintConflictDrawerDialog::kAnnotateName}) {
        const wxWindow* control = dialog.FindWindow(wxXmlResource::GetXRCID(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(client.Contains(control->GetRect())) << name;
        EXPECT_GE(control->GetSize().x, control->GetBestSize().x) << name;
    }
    SaveScreenshot(dialog);
    dialog.Hide();
    // The step is still open while the dialog holds it.
    EXPECT_EQ(document.GetCommandDepth(), 1);
    EXPECT_TRUE(made.lock());
}

TEST_F(ConstraintConflictTest, WithoutACurrentModeTheConflictWaitsForOne) {
    view->ClearModes();
    AddContradictingDistance();
    PumpEventsFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(document.GetFailureReport());
    EXPECT_TRUE(runner->conflictsShown.empty());

    view->SetSelectMode();
    ASSERT_TRUE(IdleUntilSettled());
    EXPECT_EQ(runner->conflictsShown.size(), 1u);
    ExpectAsBefore();
}

TEST_F(ConstraintConflictTest, EndingAValueEditPopsTheEditorAndSettlesTheConflictFirst) {
    const std::size_t modes = view->GetModeCount();
    view->PushMode(std::make_shared<ValueEditMode>());
    AddContradictingDistance();
    EXPECT_FALSE(view->EndValueEditing()) << "a conflict was settled";
    EXPECT_EQ(view->GetModeCount(), modes);
    EXPECT_EQ(view->GetModeId(), ktDrawView::kSelectModeId);
    EXPECT_EQ(runner->conflictsShown.size(), 1u);
    ExpectAsBefore();
    // Nothing left to end.
    EXPECT_TRUE(view->EndValueEditing());
}

TEST_F(ConstraintConflictTest, UnderAnyOtherModeEndingAValueEditLeavesTheConflictToTheIdleEvent) {
    AddContradictingDistance();
    EXPECT_TRUE(view->EndValueEditing());
    EXPECT_TRUE(document.GetFailureReport());
    EXPECT_TRUE(runner->conflictsShown.empty());
    ASSERT_TRUE(IdleUntilSettled());
    EXPECT_EQ(runner->conflictsShown.size(), 1u);
}

TEST_F(ConstraintConflictTest, AValueEditorCurrentAtIdleEndsBeforeTheDialog) {
    const std::size_t modes = view->GetModeCount();
    view->PushMode(std::make_shared<ValueEditMode>());
    AddContradictingDistance();
    ASSERT_TRUE(IdleUntilSettled());
    EXPECT_EQ(view->GetModeCount(), modes);
    EXPECT_EQ(runner->conflictsShown.size(), 1u);
    ExpectAsBefore();
}

// E hangs 1 from B and k from A: with |AB| = 3, k = 10 cannot be met. The slider's change
// leaves the figure as it was, and the user hears of it once, at the next idle event.
TEST_F(ConstraintConflictTest, AVariableValueTheFigureCannotTakeIsToldOnceAtTheNextIdle) {
    const ktItemWeakRef e = document.AddPoint(s_point(HBReal(3.5), HBReal(-0.8)), HBReal(0.0));
    ASSERT_TRUE(document.AddDistanceConstraint(b, e, Value(L"1")).lock());
    ASSERT_TRUE(document.AddDistanceConstraint(a, e, Value(L"k")).lock());
    ASSERT_FALSE(document.GetFailureReport());
    PumpEventsFor(std::chrono::milliseconds(50));
    ASSERT_TRUE(runner->shown.empty());
    const std::vector<std::wstring> solved = Figure(document);
    ktVariableContainer& variables = document.GetVariables();
    variables.Refresh();
    ASSERT_EQ(variables.FindVariable(L"k").GetName(), L"k");
    // The value as the variable shows its numbers.
    ktVariable shown = variables.FindVariable(L"k");
    shown.SetValue(SymScalar(shown.GetValue().Value()));
    std::wstring kept;
    shown.FormatValue(kept);

    variables.FindVariable(L"k").SetValue(SymScalar(HBReal(10.0)));
    ASSERT_TRUE(variables.ApplyVariable(L"k"));
    EXPECT_EQ(Figure(document), solved);
    ASSERT_TRUE(PumpEventsUntil([&] { return !runner->shown.empty(); }, std::chrono::seconds(5)));
    PumpEventsFor(std::chrono::milliseconds(100));
    ASSERT_EQ(runner->shown.size(), 1u) << "told once";
    EXPECT_EQ(runner->shown[0].caption, wxS("Variable Value"));
    EXPECT_EQ(runner->shown[0].message.ToStdString(),
              "The figure cannot be solved with k = 10, so k keeps its value " + wxString(kept).ToStdString() + ".");
    EXPECT_TRUE(runner->conflictsShown.empty()) << "no constraint to discard";
    EXPECT_EQ(Figure(document), solved);
}

}  // namespace test_constraint_conflict
}  // namespace qb
