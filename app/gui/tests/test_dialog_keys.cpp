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
    KeyInDialog(int key, Fill fill) : key_(key), fill_(std::move(fill)) { Start(30); }

    void Notify() override {
        wxDialog* dialog = ShownModalDialog();
        if (dialog == nullptr) return;
        Stop();
        seen = true;
        title = dialog->GetTitle();
        if (fill_) fill_(*dialog);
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
        if (!closed) dialog->EndModal(wxID_CANCEL);
    }

    bool seen = false;
    bool closed = false;
    int returnCode = 0;
    wxString title;

private:
    int key_;
    Fill fill_;
};

// A text field of the dialog, by its layout name.
void Type(wxDialog& dialog, const char* field, const wxString& text) {
    auto* control = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(wxXmlResource::GetXRCID(field), &dialog));
    ASSERT_NE(control, nullptr) << field;
    control->ChangeValue(text);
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
        auto press = std::make_unique<KeyInDialog>(key, key == WXK_RETURN ? c.fill : KeyInDialog::Fill());
        Choose(c.command);
        PumpFor(std::chrono::milliseconds(50));
        return press;
    }
    std::size_t Steps() { return CurrentView()->GetDoc()->GetCommandProcessor()->GetCount(); }

    ktItemWeakRef driven;
};

class DialogKeysTableTest : public DialogKeysTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(DialogKeysTableTest, EscapeClosesAsCancelAndReturnAcceptsAsTheDefaultButton) {
    const DialogCase& c = GetParam();
    ASSERT_NE(Start({wxS("-t")}), nullptr);
    if (c.prepare) ASSERT_NO_FATAL_FAILURE(c.prepare(*this));
    const std::size_t before = Steps();

    const std::unique_ptr<KeyInDialog> escape = Press(c, WXK_ESCAPE);
    ASSERT_TRUE(escape->seen) << c.command << " showed no dialog";
    EXPECT_TRUE(escape->closed) << escape->title << " ignored Escape";
    EXPECT_NE(escape->returnCode, c.acceptedCode) << escape->title << ": Escape is no acceptance";
    EXPECT_EQ(Steps(), before) << escape->title << ": Escape changed the figure";

    const std::size_t shownBefore = runner->shown.size();
    const std::unique_ptr<KeyInDialog> enter = Press(c, WXK_RETURN);
    ASSERT_TRUE(enter->seen);
    EXPECT_EQ(enter->closed, c.returnCloses) << enter->title << (c.returnCloses ? " ignored Return" : " closed");
    if (c.returnCloses) EXPECT_EQ(enter->returnCode, c.acceptedCode) << enter->title;
    for (std::size_t i = shownBefore; i < runner->shown.size(); ++i)
        ADD_FAILURE() << enter->title << " refused its input: " << runner->shown[i].message;
}

void SelectDrivenPoint(DialogKeysTest& test) {
    ASSERT_NO_FATAL_FAILURE(test.DrivenFigure());
    test.Select({test.driven});
}

const DialogCase kDialogs[] = {
    {"DRAW_FUNCTION", nullptr, nullptr},
    {"DRAW_LOCUS", SelectDrivenPoint,
     [](wxDialog& dialog) {
         Type(dialog, "EDIT_LOCUS_START_VALUE", wxS("-1"));
         Type(dialog, "EDIT_LOCUS_END_VALUE", wxS("1"));
     }},
    {"DRAW_ENVELOPE", [](DialogKeysTest& test) { test.SelectedGraph(); },
     [](wxDialog& dialog) {
         Type(dialog, "EDIT_ENVELOPE_START_VALUE", wxS("-1"));
         Type(dialog, "EDIT_ENVELOPE_END_VALUE", wxS("1"));
         Type(dialog, "EDIT_ENVELOPE_STEP_COUNT", wxS("5"));
     }},
    {"EDIT_CURVE_DOMAIN", [](DialogKeysTest& test) { test.SelectedGraph(); }, nullptr},
    {"EDIT_PROPERTIES", SelectDrivenPoint, nullptr},
    {"EDIT_SETTINGS", nullptr, nullptr},
    {"FILE_EXPORT_HTML", nullptr, nullptr},
    {"FILE_EXPORT_JAVA_APPLET", nullptr, nullptr},
    {"HELP_ABOUT", nullptr, nullptr},
    // Return evaluates the expression in place; Close is its way out.
    {"TEST_EVALUATE_EXPRESSION", nullptr, nullptr, wxID_OK, false},
};

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogKeysTableTest, testing::ValuesIn(kDialogs),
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
