// The two keys of every dialog, in the started program: each dialog the menus open is
// shown for real, and a key is pressed in it as the toolkit delivers a key to the focused
// control. Escape closes it as Cancel (nothing changes in the figure), Return accepts it as
// its default button does (with input that passes the dialog's checks).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/xrc/xmlres.h>

#include "app/gui/tests/window_road.h"
#include "doc/items/curves/envelope.h"
#include "doc/items/curves/function.h"
#include "doc/items/curves/locus.h"
#include "doc/items/point.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/notation/parser/algebra_parser.h"
#include "ui/dialogs/custom_dialog.h"
#include "ui/dialogs/properties/display_properties_dialog.h"
#include "ui/dialogs/properties/settings_dialog.h"
#include "ui/export/export_dialogs.h"
#include "ui/widgets/tests/loopback_http_server.h"

namespace qb::gui_test {
namespace {

// Shows the program's own dialogs as the program does; message boxes and file choosers,
// which are the toolkit's, stay scripted, and so does a function dialog that has a
// scripted answer (a graph the test needs first).
class RealDialogsRunner : public ktScriptedDialogRunner {
public:
    bool RunNewFunctionDialog(wxWindow* parent, ktDoc& doc, ktFunctionValues& values) override {
        if (!functionAnswers.empty()) return ktScriptedDialogRunner::RunNewFunctionDialog(parent, doc, values);
        return ktDialogRunner::RunNewFunctionDialog(parent, doc, values);
    }
    bool RunNewLocusDialog(wxWindow* parent, ktDoc& doc, ktTraceValues& values) override {
        return ktDialogRunner::RunNewLocusDialog(parent, doc, values);
    }
    bool RunNewEnvelopeDialog(wxWindow* parent, ktDoc& doc, ktTraceValues& values) override {
        return ktDialogRunner::RunNewEnvelopeDialog(parent, doc, values);
    }
    bool RunCurveRangeDialog(wxWindow* parent, ktDoc& doc, const ktItemWeakRef& curve) override {
        return ktDialogRunner::RunCurveRangeDialog(parent, doc, curve);
    }
    int RunDisplayPropertiesDialog(ktDisplayPropertiesDialog& dialog) override { return dialog.ShowModal(); }
    int RunSettingsDialog(ktSettingsDialog& dialog) override { return dialog.ShowModal(); }
    int RunExportDialog(ktExportDialog& dialog) override { return dialog.ShowModal(); }
    int RunCustomDialog(ktCustomDialog& dialog) override { return dialog.ShowModal(); }
    int RunAboutDialog(wxDialog& dialog) override { return dialog.ShowModal(); }
    int RunToolDialog(wxDialog& dialog) override { return dialog.ShowModal(); }
    int RunSaveFigureDialog(wxDialog& dialog) override { return dialog.ShowModal(); }
    int RunFigureBrowser(wxDialog& dialog) override { return dialog.ShowModal(); }
};

// The modal dialog on the screen now; null when there is none.
wxDialog* ShownModalDialog() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && dialog->IsShown() && dialog->IsModal()) return dialog;
    }
    return nullptr;
}

// Presses one key in the first modal dialog that comes up, once the toolkit runs its
// modal loop, and notes how the dialog took it. A dialog that ignores the key is closed
// afterwards, so that the test goes on.
class KeyInDialog : public wxTimer {
public:
    using Fill = std::function<void(wxDialog&)>;
    // `messages` counts the messages shown so far: those shown while the dialog took the
    // key are its refusals.
    KeyInDialog(int key, Fill fill, std::function<std::size_t()> messages)
        : key_(key), fill_(std::move(fill)), messages_(std::move(messages)) {
        Start(30);
    }

    void Notify() override {
        wxDialog* dialog = ShownModalDialog();
        if (dialog == nullptr) return;
        Stop();
        seen = true;
        title = dialog->GetTitle();
        if (fill_) fill_(*dialog);
        const std::size_t before = messages_();
        // As the toolkit delivers a key: to the focused control, from which it goes up to
        // the dialog unless the control keeps it.
        wxWindow* focus = wxWindow::FindFocus();
        wxWindow* target = focus != nullptr && wxGetTopLevelParent(focus) == dialog ? focus : dialog;
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key_;
        event.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(event);
        closed = !dialog->IsModal();
        returnCode = dialog->GetReturnCode();
        refusals = messages_() - before;
        if (!closed) dialog->EndModal(wxID_CANCEL);
    }

    bool seen = false;
    bool closed = false;
    int returnCode = 0;
    std::size_t refusals = 0;
    wxString title;

private:
    int key_;
    Fill fill_;
    std::function<std::size_t()> messages_;
};

// A text field of the dialog, by its layout name.
void Type(wxDialog& dialog, const char* field, const wxString& text) {
    auto* control = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(wxXmlResource::GetXRCID(field), &dialog));
    ASSERT_NE(control, nullptr) << field;
    control->ChangeValue(text);
}

// A folder of the test's own (removed after it): where accepted exports write.
wxString TestFolder() {
    wxString folder;
    wxGetEnv(wxS("XDG_CONFIG_HOME"), &folder);
    return folder;
}

struct DialogCase {
    const char* command;
    // What the command needs in the figure (a selection, a variable).
    std::function<void(class DialogKeysTest&)> prepare;
    // Valid input for Return, typed into the dialog before the key.
    KeyInDialog::Fill fill;
    // The answer of the accepted dialog: its affirmative button's id.
    int acceptedCode = wxID_OK;
    // Whether Return ends the dialog (a default button that works in place does not).
    bool returnCloses = true;
    // The answer of a dialog closed with Escape: Cancel, or OK for a dialog that only
    // informs (its one button closes it).
    int escapeCode = wxID_CANCEL;
    // Whether the accepted dialog makes a step of the figure (a new curve).
    bool makesStep = false;
};

class DialogKeysTest : public WindowRoadFixture {
public:
    void SetUp() override {
        runner = std::make_shared<RealDialogsRunner>();
        WindowRoadFixture::SetUp();
    }

    // A point A and a point P held at (t, t^2) by the figure's variable t.
    void DrivenFigure() {
        ktDoc& document = *CurrentView()->GetDoc();
        document.AddPoint(s_point(HBReal(-1.0), HBReal(1.0)), HBReal(0.0));
        driven = document.AddPoint(s_point(HBReal(0.5), HBReal(0.25)), HBReal(0.0));
        AlgebraParser parser(true);
        bool accepted = false;
        document.GetEngine()->AddCoordinates(document.GetEngineObject(driven), parser.Parse(L"t", true).AsScalar(),
                                             parser.Parse(L"t^2", true).AsScalar(), accepted);
        ASSERT_TRUE(accepted);
        document.SolveAndRefresh(false);
        document.GetVariables().Refresh();
        CurrentView()->RepaintNow();
    }
    void Select(const ktItemWeakList& items) {
        ktDoc& document = *CurrentView()->GetDoc();
        document.DeselectAll();
        document.SelectItems(items, true, true);
        document.MarkSelectionOutOfDate();
    }
    // A graph of t*x^2-1, selected.
    void SelectedGraph() {
        ASSERT_NO_FATAL_FAILURE(DrivenFigure());
        runner->functionAnswers.push_back(ktFunctionEntry{0, wxS("t*x^2-1"), wxS(""), wxS("-3"), wxS("3")});
        Choose("DRAW_FUNCTION");
        const auto graphs = AllOf<ktFunction>(*CurrentView()->GetDoc());
        ASSERT_EQ(graphs.size(), 1u);
        Select({graphs.front()});
    }

    // The command chosen from the menus with the key pressed in its dialog.
    std::unique_ptr<KeyInDialog> Press(const DialogCase& c, int key) {
        auto press = std::make_unique<KeyInDialog>(key, key == WXK_RETURN ? c.fill : KeyInDialog::Fill(),
                                                   [this] { return runner->shown.size(); });
        Choose(c.command);
        // A command that asks a service first (the update check) shows its dialog when the
        // answer arrives.
        PumpUntil([&press] { return press->seen; }, std::chrono::seconds(3));
        PumpFor(std::chrono::milliseconds(50));
        return press;
    }
    // The step Undo would take back: the figure's last change.
    wxString UndoLabel() { return MenuLabel(wxID_UNDO); }

    ktItemWeakRef driven;
};

class DialogKeysTableTest : public DialogKeysTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(DialogKeysTableTest, EscapeClosesAsCancelAndReturnAcceptsAsTheDefaultButton) {
    const DialogCase& c = GetParam();
    ASSERT_NE(Start({wxS("-t")}), nullptr);
    if (c.prepare) {
        ASSERT_NO_FATAL_FAILURE(c.prepare(*this));
    }
    const wxString before = UndoLabel();

    const std::unique_ptr<KeyInDialog> escape = Press(c, WXK_ESCAPE);
    ASSERT_TRUE(escape->seen) << c.command << " showed no dialog";
    EXPECT_TRUE(escape->closed) << escape->title << " ignored Escape";
    EXPECT_EQ(escape->returnCode, c.escapeCode) << escape->title;
    EXPECT_EQ(UndoLabel(), before) << escape->title << ": Escape changed the figure";

    const std::unique_ptr<KeyInDialog> enter = Press(c, WXK_RETURN);
    ASSERT_TRUE(enter->seen);
    EXPECT_EQ(enter->closed, c.returnCloses) << enter->title << (c.returnCloses ? " ignored Return" : " closed");
    if (c.returnCloses) {
        EXPECT_EQ(enter->returnCode, c.acceptedCode) << enter->title;
    }
    if (c.makesStep) {
        EXPECT_NE(UndoLabel(), before) << enter->title << " made nothing";
    }
    EXPECT_EQ(enter->refusals, 0u) << enter->title << " refused its input: "
                                   << (runner->shown.empty() ? wxString() : runner->shown.back().message);
}

void SelectDrivenPoint(DialogKeysTest& test) {
    ASSERT_NO_FATAL_FAILURE(test.DrivenFigure());
    test.Select({test.driven});
}

const DialogCase kDialogs[] = {
    {"DRAW_FUNCTION", nullptr, nullptr, wxID_OK, true, wxID_CANCEL, true},
    {"DRAW_LOCUS", SelectDrivenPoint,
     [](wxDialog& dialog) {
         Type(dialog, "EDIT_LOCUS_START_VALUE", wxS("-1"));
         Type(dialog, "EDIT_LOCUS_END_VALUE", wxS("1"));
     },
     wxID_OK, true, wxID_CANCEL, true},
    {"DRAW_ENVELOPE", [](DialogKeysTest& test) { test.SelectedGraph(); },
     [](wxDialog& dialog) {
         Type(dialog, "EDIT_ENVELOPE_START_VALUE", wxS("-1"));
         Type(dialog, "EDIT_ENVELOPE_END_VALUE", wxS("1"));
         Type(dialog, "EDIT_ENVELOPE_STEP_COUNT", wxS("5"));
     },
     wxID_OK, true, wxID_CANCEL, true},
    {"EDIT_CURVE_DOMAIN", [](DialogKeysTest& test) { test.SelectedGraph(); }, nullptr},
    {"EDIT_PROPERTIES", SelectDrivenPoint, nullptr},
    {"EDIT_SETTINGS", nullptr, nullptr},
    {"FILE_EXPORT_HTML", nullptr,
     [](wxDialog& dialog) {
         auto& page = dynamic_cast<ktExportDialog&>(dialog);
         EXPECT_TRUE(page.SetRowValue(wxS("Output Directory"), wxVariant(TestFolder())));
         EXPECT_TRUE(page.SetRowValue(wxS("File Name"), wxVariant(wxS("qb-dialog-keys"))));
     }},
    {"FILE_EXPORT_JAVA_APPLET", nullptr,
     [](wxDialog& dialog) {
         auto& applet = dynamic_cast<ktExportDialog&>(dialog);
         EXPECT_TRUE(applet.SetRowValue(wxS("Output Directory"), wxVariant(TestFolder())));
         EXPECT_TRUE(applet.SetRowValue(wxS("Applet Name"), wxVariant(wxS("QbDialogKeys"))));
     }},
    // Return in the title field neither saves nor closes (the field keeps Enter); from the
    // category list it saves.
    {"FILE_SAVE_FIGURE_TO_DB", SelectDrivenPoint,
     [](wxDialog& dialog) {
         Type(dialog, "EXPORT_TITLE_TEXT", wxS("Driven point"));
         wxWindow* category = wxWindow::FindWindowById(wxXmlResource::GetXRCID("EXPORT_CATEGORY"), &dialog);
         ASSERT_NE(category, nullptr);
         category->SetFocus();
     }},
    // Return chooses the figure the browser shows as chosen; with none chosen yet it waits.
    {"FILE_LOAD_FIGURE_FROM_DB", nullptr, nullptr, wxID_OK, false},
    {"HELP_ABOUT", nullptr, nullptr, wxID_OK, true, wxID_OK},
    // Return evaluates the expression in place; Close is its way out.
    {"TEST_EVALUATE_EXPRESSION", nullptr, nullptr, wxID_OK, false},
};

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogKeysTableTest, testing::ValuesIn(kDialogs),
                         [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.command); });

// The export dialogs hold a property grid, which keeps Return for its rows, and their
// buttons. Their first focus is on OK: once a window manager makes such a dialog active,
// the toolkit would otherwise put it on the first button of its own order, Cancel (left of
// OK), and Return pressed at once cancelled.
class ExportDialogFocusTest : public DialogKeysTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(ExportDialogFocusTest, TheFirstFocusIsOnOkSoThatReturnAtOnceAccepts) {
    ASSERT_NE(Start({wxS("-t")}), nullptr);
    DialogCase c = GetParam();
    wxString focused;
    c.fill = [&focused, fill = c.fill](wxDialog& dialog) {
        const wxWindow* focus = wxWindow::FindFocus();
        focused = focus == nullptr ? wxString(wxS("nothing")) : focus->GetLabel();
        if (focus != nullptr && focus == dialog.FindWindow(wxID_OK)) focused = wxS("OK");
        fill(dialog);
    };
    const std::unique_ptr<KeyInDialog> enter = Press(c, WXK_RETURN);
    ASSERT_TRUE(enter->seen) << c.command << " showed no dialog";
    EXPECT_EQ(focused.ToStdString(), "OK") << enter->title << " first focused another control";
    EXPECT_TRUE(enter->closed) << enter->title << " ignored Return";
    EXPECT_EQ(enter->returnCode, wxID_OK) << enter->title;
}

// The dialogs of the two export commands.
std::vector<DialogCase> ExportDialogs() {
    std::vector<DialogCase> cases;
    for (const DialogCase& c : kDialogs)
        if (std::string(c.command).starts_with("FILE_EXPORT_")) cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ExportDialogs, ExportDialogFocusTest, testing::ValuesIn(ExportDialogs()),
                         [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.command); });

// The update check's message with a link has buttons of its own and no Cancel: Escape
// closes it as its close box does, Return answers with its first button.
TEST_F(DialogKeysTest, TheUpdateChecksOwnMessageTakesEscapeAndReturn) {
    test_http::LoopbackHttpServer server([](const test_http::LoopbackRequest&) {
        test_http::LoopbackReply reply;
        reply.body = "<ktupdate_result result=\"5\"/>";
        return reply;
    });
    ASSERT_NE(Start(), nullptr);
    wxConfigBase::Get(false)->Write(wxS("/Updates/Server"), wxString::FromUTF8(server.Address()));
    const auto previous = ktCustomDialog::SetBrowserLauncher([](const wxString&) { return true; });
    const DialogCase c{"HELP_CHECK_UPDATES", nullptr, nullptr, ktCustomDialog::kFirstButtonId};
    const std::unique_ptr<KeyInDialog> escape = Press(c, WXK_ESCAPE);
    ASSERT_TRUE(escape->seen);
    EXPECT_TRUE(escape->closed);
    EXPECT_EQ(escape->returnCode, wxID_CANCEL);
    const std::unique_ptr<KeyInDialog> enter = Press(c, WXK_RETURN);
    ASSERT_TRUE(enter->seen);
    EXPECT_TRUE(enter->closed);
    EXPECT_EQ(enter->returnCode, ktCustomDialog::kFirstButtonId);
    ktCustomDialog::SetBrowserLauncher(previous);
}

}  // namespace
}  // namespace qb::gui_test
