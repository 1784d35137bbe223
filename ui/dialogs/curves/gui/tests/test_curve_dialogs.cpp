// The curve dialogs loaded from the built resource archive and run for real, with the
// person replaced by a script: the toolkit's modal-dialog hook hands each dialog to the
// next scripted step (which sets fields and presses buttons as a person would) and
// answers every message box with OK, recording it. A refused entry keeps the dialog open
// with its message and puts the focus on the field at fault. Each dialog's picture is kept
// as curve-dialogs/<name>.png in the working folder for a person to look at.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/sstream.h>
#include <wx/textctrl.h>

#include "doc/file/doc_file_io.h"
#include "doc/items/curves/locus.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/point.h"
#include "doc/model/item_set.h"
#include "doc/items/variables.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/notation/parser/algebra_parser.h"
#include "ui/dialogs/curves/curve_dialogs.h"
#include "ui/widgets/resource_archive.h"
#include "ui/widgets/display/tests/screen_test_support.h"

namespace qb {
namespace test_curve_dialogs {

class ScriptedModalHook : public wxModalDialogHook {
public:
    struct Message {
        wxString message;
        wxString caption;
    };
    using Step = std::function<int(wxDialog&)>;

    ScriptedModalHook() { Register(); }
    ~ScriptedModalHook() override { Unregister(); }

    std::deque<Step> steps;
    std::vector<Message> messages;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back({box->GetMessage(), box->GetCaption()});
            return wxID_OK;
        }
        if (steps.empty()) return wxID_CANCEL;
        const Step step = steps.front();
        steps.pop_front();
        return step(*dialog);
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

void PumpFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Presses OK as a person would: the dialog checks its fields and hides only when they
// pass. True when it closed.
bool PressOk(wxDialog& dialog) {
    if (!dialog.IsShown()) dialog.Show();
    wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
    press.SetEventObject(dialog.FindWindow(wxID_OK));
    dialog.GetEventHandler()->ProcessEvent(press);
    return !dialog.IsShown();
}

void Choose(wxChoice& choice, int index) {
    choice.SetSelection(index);
    wxCommandEvent chosen(wxEVT_CHOICE, choice.GetId());
    chosen.SetEventObject(&choice);
    chosen.SetInt(index);
    choice.GetEventHandler()->ProcessEvent(chosen);
}

bool AllSelected(const wxTextCtrl& field) {
    long from = 0;
    long to = 0;
    field.GetSelection(&from, &to);
    return from == 0 && to == field.GetLastPosition() && to > 0;
}

// The dialog as the screen shows it.
void KeepPicture(wxDialog& dialog, const std::string& name) {
    dialog.Show();
    dialog.Raise();
    dialog.Refresh();
    dialog.Update();
    PumpFor(std::chrono::milliseconds(500));
    const wxRect area = dialog.GetScreenRect();
    const wxBitmap bitmap = screen_test_support::ReadScreenPart(area);
    wxFileName::Mkdir("curve-dialogs", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(bitmap.ConvertToImage().SaveFile("curve-dialogs/" + name + ".png", wxBITMAP_TYPE_PNG));
}

class CurveDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        wxStringInputStream in(wxS(""));
        delete wxConfigBase::Set(new wxFileConfig(in));
        // The dialogs remember their variable once per run; each test's run starts here.
        ktTraceDialog::ForgetDefaultVariables();
        const wxString error = OpenResourceArchive(wxString::FromUTF8(QB_TEST_RES_ZIP));
        ASSERT_TRUE(error.empty()) << error;
        document.SetDocIO(std::make_shared<ktDocFileIO>());
    }
    void TearDown() override {
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        CloseResourceArchive();
        delete wxConfigBase::Set(nullptr);
        DestroyDefaultDisplayProperties();
    }
    // The figure's variables u and t, t's slider running from -3 to 3.
    void AddVariables() {
        const ktItemWeakRef point = document.AddPoint(s_point(HBReal(0.5), HBReal(0.25)), HBReal(0.0));
        AlgebraParser parser(true);
        bool accepted = false;
        document.GetEngine()->AddCoordinates(document.GetEngineObject(point), parser.Parse(L"t", true).AsScalar(),
                                             parser.Parse(L"u", true).AsScalar(), accepted);
        ASSERT_TRUE(accepted);
        document.Recompute(false);
        document.GetVariables().Refresh();
        ktVariable& t = document.GetVariables().FindVariable(L"t");
        t.SetMinimum(HBReal(-3.0));
        t.SetMaximum(HBReal(3.0));
    }

    results_test_support::ResultsEnvironment environment;
    ktDoc document;
    ScriptedModalHook hook;
};

TEST_F(CurveDialogTest, TheFunctionDialogOffersATemplatePerTypeAndRefusesABadEntryOverItsField) {
    ktFunctionDialog dialog(&document, nullptr);
    hook.steps.push_back([&](wxDialog&) {
        // A graph in X with two names new to the figure, over the whole line.
        EXPECT_EQ(dialog.GetFirstField()->GetValue(), wxS("a*X^2+b"));
        EXPECT_TRUE(dialog.GetStartField()->GetValue().empty());
        EXPECT_FALSE(dialog.GetSecondField()->IsEnabled());
        Choose(*dialog.GetTypeChoice(), 1);
        EXPECT_EQ(dialog.GetFirstField()->GetValue(), wxS("a*T+b"));
        EXPECT_EQ(dialog.GetEndField()->GetValue(), wxS("6.28"));
        Choose(*dialog.GetTypeChoice(), 2);
        EXPECT_EQ(dialog.GetFirstField()->GetValue(), wxS("a*T^2"));
        EXPECT_EQ(dialog.GetSecondField()->GetValue(), wxS("T+b"));
        EXPECT_EQ(dialog.GetStartField()->GetValue(), wxS("-2"));
        EXPECT_TRUE(dialog.GetSecondField()->IsEnabled());
        KeepPicture(dialog, "function");

        // Refused entries, each over its own field.
        const struct {
            const char* first;
            const char* second;
            const char* start;
            const char* end;
            const char* message;
            wxTextCtrl* field;
        } refusals[] = {
            {"cos(T)", "sin(T)", "", "2", "Please enter a number, such as 0 or 2*pi, for Start.", dialog.GetStartField()},
            {"cos(T)", "sin(T)", "2", "-2", "Start must be less than End.", dialog.GetEndField()},
            {"cos(T)", "y=T", "-2", "2",
             "The equation has '=' at character 2: type only the formula after it, such as X^2.",
             dialog.GetSecondField()},
        };
        for (const auto& r : refusals) {
            SCOPED_TRACE(r.message);
            dialog.GetFirstField()->ChangeValue(wxString::FromUTF8(r.first));
            dialog.GetSecondField()->ChangeValue(wxString::FromUTF8(r.second));
            dialog.GetStartField()->ChangeValue(wxString::FromUTF8(r.start));
            dialog.GetEndField()->ChangeValue(wxString::FromUTF8(r.end));
            const std::size_t shown = hook.messages.size();
            EXPECT_FALSE(PressOk(dialog));
            EXPECT_EQ(hook.messages.size(), shown + 1);
            if (hook.messages.size() == shown + 1) {
                EXPECT_EQ(hook.messages.back().message, wxString::FromUTF8(r.message));
            }
            // A formula's fault gets the caret (at the "=" of "y=T"); a number is typed over.
            if (r.field == dialog.GetSecondField()) {
                EXPECT_EQ(r.field->GetInsertionPoint(), 1);
            } else {
                EXPECT_TRUE(AllSelected(*r.field) || r.field->GetValue().empty());
            }
        }
        dialog.GetSecondField()->ChangeValue(wxS("sin(2*T)"));
        EXPECT_TRUE(PressOk(dialog));
        return static_cast<int>(wxID_OK);
    });
    ktFunctionValues values;
    ASSERT_TRUE(dialog.RunForNewFunction(values));
    EXPECT_EQ(values.kind, 2);
    EXPECT_EQ(values.first.ToText(15), L"cos(T)");
    AlgebraParser parser(true);
    EXPECT_EQ(values.second.ToText(15), parser.Parse(L"sin(2*T)", true).AsScalar().ToText(15));
    EXPECT_EQ(values.start.GetValue(), -2.0);
    EXPECT_EQ(values.end.GetValue(), 2.0);
}

TEST_F(CurveDialogTest, AnExistingFunctionOpensWithItsEntryAndKeepsItsType) {
    ktFunctionDialog dialog(&document, nullptr);
    hook.steps.push_back([&](wxDialog&) {
        EXPECT_EQ(dialog.GetTypeChoice()->GetSelection(), 2);
        EXPECT_FALSE(dialog.GetTypeChoice()->IsEnabled());
        EXPECT_EQ(dialog.GetFirstField()->GetValue(), wxS("cos(T)"));
        EXPECT_EQ(dialog.GetSecondField()->GetValue(), wxS("sin(T)"));
        EXPECT_TRUE(dialog.GetSecondField()->IsEnabled());
        EXPECT_EQ(dialog.GetStartField()->GetValue(), wxS("0"));
        EXPECT_EQ(dialog.GetEndField()->GetValue(), wxS("3"));
        KeepPicture(dialog, "function-edit");
        // A reversed range is refused over its field, as for a new curve.
        dialog.GetEndField()->ChangeValue(wxS("-1"));
        EXPECT_FALSE(PressOk(dialog));
        EXPECT_EQ(hook.messages.size(), 1u);
        dialog.GetSecondField()->ChangeValue(wxS("2*sin(T)"));
        dialog.GetEndField()->ChangeValue(wxS("6"));
        EXPECT_TRUE(PressOk(dialog));
        return static_cast<int>(wxID_OK);
    });
    ktFunctionValues values;
    ASSERT_TRUE(dialog.RunForFunction(ktFunctionEntry{2, wxS("cos(T)"), wxS("sin(T)"), wxS("0"), wxS("3")}, values));
    EXPECT_EQ(values.kind, 2);
    EXPECT_EQ(values.first.ToText(15), L"cos(T)");
    AlgebraParser parser(true);
    EXPECT_EQ(values.second.ToText(15), parser.Parse(L"2*sin(T)", true).AsScalar().ToText(15));
    EXPECT_EQ(values.start.GetValue(), 0.0);
    EXPECT_EQ(values.end.GetValue(), 6.0);
}

TEST_F(CurveDialogTest, CancelAsksNothingAndReadsNothing) {
    ktFunctionDialog function(&document, nullptr);
    ktFunctionValues values;
    EXPECT_FALSE(function.RunForNewFunction(values));
    ktEnvelopeDialog envelope(&document, nullptr);
    ktTraceValues trace;
    EXPECT_FALSE(envelope.RunForNew(trace));
    EXPECT_TRUE(hook.messages.empty());
}

// The parameter: the envelope dialog (true) or the locus dialog. One dialog per test, so
// that each runs alone and its picture is of its own window.
class TraceDialogTest : public CurveDialogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TraceDialogTest, OffersTheFiguresVariablesWithTheirSliderRangeAndRemembersTheChoice) {
    ASSERT_NO_FATAL_FAILURE(AddVariables());
    {
        const bool envelope = GetParam();
        std::unique_ptr<ktTraceDialog> dialog;
        if (envelope) dialog = std::make_unique<ktEnvelopeDialog>(&document, nullptr);
        else dialog = std::make_unique<ktLocusDialog>(&document, nullptr);
        hook.steps.push_back([&](wxDialog&) {
            wxChoice& choice = *dialog->GetVariableChoice();
            EXPECT_EQ(choice.GetCount(), 2u);
            // t's slider gives the range.
            Choose(choice, choice.FindString(wxS("t")));
            EXPECT_EQ(dialog->GetStartField()->GetValue(), wxS("-3"));
            EXPECT_EQ(dialog->GetEndField()->GetValue(), wxS("3"));
            EXPECT_EQ(dialog->GetStepField() != nullptr, envelope);
            KeepPicture(*dialog, envelope ? "envelope" : "locus");
            if (envelope) {
                dialog->GetStepField()->ChangeValue(wxS("2.5"));
                EXPECT_FALSE(PressOk(*dialog));
                EXPECT_EQ(hook.messages.back().message,
                          wxS("Step count must be a whole number from 1 to 200."));
                EXPECT_TRUE(AllSelected(*dialog->GetStepField()));
                dialog->GetStepField()->ChangeValue(wxS("40"));
            }
            dialog->GetEndField()->ChangeValue(wxS("-4"));
            EXPECT_FALSE(PressOk(*dialog));
            EXPECT_EQ(hook.messages.back().message, wxS("Start must be less than End."));
            dialog->GetEndField()->ChangeValue(wxS("2"));
            EXPECT_TRUE(PressOk(*dialog));
            return static_cast<int>(wxID_OK);
        });
        ktTraceValues values;
        ASSERT_TRUE(dialog->RunForNew(values));
        EXPECT_EQ(values.variable.ToText(15), L"t");
        EXPECT_EQ(values.start.GetValue(), -3.0);
        EXPECT_EQ(values.end.GetValue(), 2.0);
        if (envelope) {
            EXPECT_EQ(values.steps.GetValue(), 40.0);
        }
        // The variable is offered first next time, and kept in the configuration.
        EXPECT_EQ(ktTraceDialog::GetDefaultVariable(envelope), wxS("t"));
        wxConfigBase::Get()->SetPath(wxS("/Settings"));
        EXPECT_EQ(wxConfigBase::Get()->Read(envelope ? wxS("EnvelopeEdit.DefaultEnvelopeVariable")
                                                     : wxS("LocusEdit.DefaultLocusVariable")),
                  wxS("t"));
    }
}

TEST_F(CurveDialogTest, ALocusDialogShowsTheLocusAndPutsTheNewRangeIntoIt) {
    ASSERT_NO_FATAL_FAILURE(AddVariables());
    ktItemWeakRef point;
    for (const ktItemPtr& item : document.GetItemSet()->DrawOrder().Items())
        if (std::dynamic_pointer_cast<ktPoint>(item)) point = item;
    const ktItemLock<ktLocus> locus(
        document.AddLocus(point, SymScalar(std::wstring(L"t"), HBReal(0.0)), HBReal(-2.0), HBReal(2.0)));
    ASSERT_TRUE(locus);
    const std::size_t entries = document.GetCommandProcessor()->GetCount();
    ktLocusDialog dialog(&document, nullptr);
    hook.steps.push_back([&](wxDialog&) {
        EXPECT_EQ(dialog.GetVariableChoice()->GetStringSelection(), wxS("t"));
        EXPECT_EQ(dialog.GetStartField()->GetValue(), wxS("-2"));
        EXPECT_EQ(dialog.GetEndField()->GetValue(), wxS("2"));
        dialog.GetEndField()->ChangeValue(wxS("1"));
        EXPECT_TRUE(PressOk(dialog));
        return static_cast<int>(wxID_OK);
    });
    ASSERT_TRUE(dialog.RunForCurve(locus.GetReference()));
    EXPECT_EQ(locus->GetDomainEnd().GetValue(), 1.0);
    EXPECT_EQ(document.GetCommandProcessor()->GetCount(), entries + 1);
    EXPECT_EQ(document.GetCommandProcessor()->GetNames().back(), wxS("Set Curve Parameters"));
}

INSTANTIATE_TEST_SUITE_P(LocusAndEnvelope, TraceDialogTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Envelope" : "Locus");
                         });

}  // namespace test_curve_dialogs
}  // namespace qb
