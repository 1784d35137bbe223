#pragma once

// Runs the plot and table dialogs for real, with the person replaced by a script: the
// toolkit's modal-dialog hook hands every modal dialog to the next scripted answer (which
// may set controls and press buttons) and answers every message box with OK, recording
// its text, caption and style. The built resource archive is opened and the document of
// output_document_support.h is made.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/fileconf.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/sstream.h>
#include <wx/textctrl.h>

#include "doc/model/results/background_evaluate_cancel.h"
#include "doc/model/results/result_options.h"
#include "ui/plots/dialogs/tests/output_document_support.h"
#include "ui/widgets/resource_archive.h"

namespace qb {
namespace dialog_script_test {

class ScriptedModalHook : public wxModalDialogHook {
public:
    struct Message {
        wxString message;
        wxString caption;
        long style;
    };
    using Answer = std::function<int(wxDialog&)>;

    ScriptedModalHook() { Register(); }
    ~ScriptedModalHook() override { Unregister(); }

    std::deque<Answer> answers;
    std::vector<Message> messages;
    // How many dialogs other than message boxes were shown.
    int dialogs = 0;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back({box->GetMessage(), box->GetCaption(), box->GetMessageDialogStyle()});
            return wxID_OK;
        }
        ++dialogs;
        if (answers.empty()) return wxID_CANCEL;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer(*dialog);
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

// Presses OK as a person would: the dialog checks its fields and closes only when they
// pass. The dialog is on the screen while the script runs (the hook stands in for the
// modal loop, so a closing dialog hides itself): wxID_OK when it closed, 0 while it stays
// open.
inline int PressOk(wxDialog& dialog) {
    if (!dialog.IsShown()) dialog.Show();
    wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
    press.SetEventObject(dialog.FindWindow(wxID_OK));
    dialog.GetEventHandler()->ProcessEvent(press);
    return dialog.IsShown() ? 0 : static_cast<int>(wxID_OK);
}

// Chooses the variable as a person would, with the selection event.
inline void ChooseVariable(wxChoice& choice, const wxString& name) {
    choice.SetStringSelection(name);
    wxCommandEvent chosen(wxEVT_CHOICE, choice.GetId());
    chosen.SetEventObject(&choice);
    chosen.SetInt(choice.GetSelection());
    chosen.SetString(name);
    choice.GetEventHandler()->ProcessEvent(chosen);
}

// Selects exactly the named entries.
inline void SelectOnly(wxListBox& list, const std::vector<wxString>& names) {
    for (unsigned int i = 0; i < list.GetCount(); ++i) list.Deselect(static_cast<int>(i));
    for (const wxString& name : names) list.SetStringSelection(name);
}

inline std::vector<wxString> Entries(const wxListBox& list) {
    std::vector<wxString> entries;
    for (unsigned int i = 0; i < list.GetCount(); ++i) entries.push_back(list.GetString(i));
    return entries;
}

inline std::vector<wxString> Selected(const wxListBox& list) {
    wxArrayInt selections;
    list.GetSelections(selections);
    std::vector<wxString> texts;
    for (int i : selections) texts.push_back(list.GetString(static_cast<unsigned int>(i)));
    return texts;
}

inline std::vector<wxString> Choices(const wxChoice& choice) {
    std::vector<wxString> names;
    for (unsigned int i = 0; i < choice.GetCount(); ++i) names.push_back(choice.GetString(i));
    return names;
}

// The whole text of the field is selected.
inline bool AllSelected(const wxTextCtrl& field) {
    long from = 0;
    long to = 0;
    field.GetSelection(&from, &to);
    return from == 0 && to == field.GetLastPosition() && to > 0;
}

class DialogScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ktResultOptions::ResetDefaultsForTesting();
        wxStringInputStream in(wxS(""));
        delete wxConfigBase::Set(new wxFileConfig(in));
        ktBackgroundEvaluateCancel::Install();
        const wxString error = OpenResourceArchive(wxString::FromUTF8(QB_TEST_RES_ZIP));
        ASSERT_TRUE(error.empty()) << error;
        figure = std::make_unique<output_document_test::OutputDocument>();
        figure->Build();
    }
    void TearDown() override {
        figure.reset();
        CloseResourceArchive();
        delete wxConfigBase::Set(nullptr);
        ktResultOptions::ResetDefaultsForTesting();
    }

    ktDoc& Document() { return figure->document; }

    std::unique_ptr<output_document_test::OutputDocument> figure;
    ScriptedModalHook hook;
};

}  // namespace dialog_script_test
}  // namespace qb
