// A constraint conflict left while a value is being edited in place, then Save, Save As or
// Close chosen in the running program: the value editor ends and the conflict dialog runs
// before the command goes on, so no unsolvable figure is written or prompted about.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "app/gui/tests/event_pump.h"
#include "app/gui/tests/program_fixture.h"
#include "app/shell/app_globals.h"
#include "app/shell/doc_manager.h"
#include "app/shell/frame.h"
#include "doc/items/values/distance.h"
#include "doc/model/doc.h"
#include "doc/model/item_set.h"
#include "doc/model/results/value_object.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/draw_view_mode.h"

namespace qb {
namespace test_conflict_before_save {

using gui_test::PumpFor;

// Stands for the in-place editor of a symbolic value: only its id matters to the commands.
class ValueEditMode : public ktDrawView::Mode {
public:
    int GetModeId() override { return ktDrawView::kEditSymbolicModeId; }
};

// The scripted runner, keeping the order in which dialogs and message boxes came.
class OrderedRunner : public ktScriptedDialogRunner {
public:
    int ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption, long style) override {
        order.push_back("message");
        return ktScriptedDialogRunner::ShowMessage(parent, message, caption, style);
    }
    int RunConflictDialog(ktResolveConstraintConflictDrawerDialog& dialog) override {
        order.push_back("conflict");
        return ktScriptedDialogRunner::RunConflictDialog(dialog);
    }
    std::vector<std::string> order;
};

struct CommandCase {
    int id;
    const char* name;
};

class ConflictBeforeSaveTest : public gui_test::ProgramFixture, public ::testing::WithParamInterface<CommandCase> {
protected:
    void SetUp() override {
        runner = ordered;
        ProgramFixture::SetUp();
        ASSERT_NE(Start(), nullptr);
    }

    ktDrawView* CurrentView() const { return dynamic_cast<ktDrawView*>(Manager().GetCurrentView()); }
    static ktValuePtr Value(const wchar_t* text) { return ktValuePtr(std::wstring(text)); }
    std::size_t DistanceConstraints(ktDoc& document) const {
        std::size_t count = 0;
        for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
            if (std::dynamic_pointer_cast<ktDistanceConstraint>(item)) ++count;
        return count;
    }

    std::shared_ptr<OrderedRunner> ordered = std::make_shared<OrderedRunner>();
};

TEST_P(ConflictBeforeSaveTest, TheValueEditorEndsAndTheConflictIsSettledBeforeTheCommand) {
    ktDrawView* view = CurrentView();
    ASSERT_NE(view, nullptr) << "the program starts with one empty document";
    ktDoc* document = view->GetDoc();
    // A 3-4-5 triangle held by its sides; then the distance of C from AB (4) typed as 2.
    const ktItemWeakRef a = document->AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
    const ktItemWeakRef b = document->AddPoint(s_point(HBReal(3.2), HBReal(0.1)), HBReal(0.0));
    const ktItemWeakRef c = document->AddPoint(s_point(HBReal(3.0), HBReal(3.7)), HBReal(0.0));
    const ktItemWeakRef ab = document->AddLineSegment(a, b);
    document->AddLineSegment(b, c);
    document->AddLineSegment(c, a);
    ASSERT_TRUE(document->AddDistanceConstraint(a, b, Value(L"3")).lock());
    ASSERT_TRUE(document->AddDistanceConstraint(b, c, Value(L"4")).lock());
    ASSERT_TRUE(document->AddDistanceConstraint(c, a, Value(L"5")).lock());
    const std::vector<wxString> history = document->GetCommandProcessor()->GetNames();

    // No idle event comes between the edit and the command.
    view->PushMode(std::make_shared<ValueEditMode>());
    ASSERT_TRUE(document->AddDistanceConstraint(c, ab, Value(L"2")).lock());
    ASSERT_TRUE(document->GetFailureReport());

    const wxString path = PathOf("triangle.qb");
    bool settledBeforeChooser = false;
    Manager().SetFileChooser([&](bool save, const wxString&, const wxString&) {
        settledBeforeChooser = !document->GetFailureReport() && view->GetModeId() != ktDrawView::kEditSymbolicModeId &&
                               ordered->conflictsShown.size() == 1;
        return save ? path : wxString();
    });
    // Asked to save on close: no.
    ordered->answers = {wxNO};
    const bool closing = GetParam().id == wxID_CLOSE;
    if (!closing) {
        ordered->conflictAnswers = {ktScriptedDialogRunner::ConflictAnswer::kDiscard};
    }

    wxCommandEvent command(wxEVT_MENU, GetParam().id);
    g_mainFrame->GetEventHandler()->ProcessEvent(command);
    PumpFor(std::chrono::milliseconds(20));

    ASSERT_FALSE(ordered->order.empty()) << GetParam().name;
    EXPECT_EQ(ordered->order.front(), "conflict") << GetParam().name;
    ASSERT_EQ(ordered->conflictsShown.size(), 1u);
    if (closing) {
        EXPECT_EQ(ordered->order, (std::vector<std::string>{"conflict", "message"})) << "then the save prompt";
        const std::vector<ktDoc*> open = Manager().GetDocuments();
        EXPECT_EQ(std::find(open.begin(), open.end(), document), open.end()) << "the document closed";
        return;
    }
    EXPECT_TRUE(settledBeforeChooser) << GetParam().name;
    EXPECT_TRUE(wxFileName::FileExists(path)) << GetParam().name;
    EXPECT_EQ(DistanceConstraints(*document), 3u);
    EXPECT_EQ(document->GetCommandProcessor()->GetNames(), history);
    EXPECT_EQ(document->GetCommandDepth(), 0);
    EXPECT_NE(view->GetModeId(), ktDrawView::kEditSymbolicModeId);
}

INSTANTIATE_TEST_SUITE_P(Commands, ConflictBeforeSaveTest,
                         ::testing::Values(CommandCase{wxID_SAVE, "Save"}, CommandCase{wxID_SAVEAS, "SaveAs"},
                                           CommandCase{wxID_CLOSE, "Close"}),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

}  // namespace test_conflict_before_save
}  // namespace qb
