#pragma once

// Working a display-properties grid as a user does: a row is selected, its editor opened,
// a value typed or chosen in the editor and committed, so that the grid's own validation
// and change events run. Also the message boxes and font dialogs the editors show,
// answered and recorded, and pictures of windows kept for review.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/fontdlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/odcombo.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "ui/widgets/display/tests/screen_test_support.h"

namespace qb::grid_editing {

inline void PumpFor(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Opens the row's editor; null when the row does not exist.
inline wxWindow* OpenEditor(wxPropertyGrid& grid, wxPGProperty* row) {
    if (row == nullptr) return nullptr;
    if (wxPGProperty* parent = row->GetParent(); parent && !parent->IsRoot() && !parent->IsCategory())
        grid.Expand(parent);
    grid.SelectProperty(row, true);
    return grid.GetEditorControl();
}

// Types `text` into the row's text editor and commits it: false when the grid refused it.
inline bool TypeIntoRow(wxPropertyGrid& grid, wxPGProperty* row, const wxString& text) {
    auto* editor = dynamic_cast<wxTextCtrl*>(OpenEditor(grid, row));
    if (editor == nullptr) {
        ADD_FAILURE() << "the row has no text editor";
        return false;
    }
    editor->SetValue(text);
    grid.EditorsValueWasModified();
    return grid.CommitChangesFromEditor();
}

// Picks the entry labelled `label` in the row's drop-down editor and commits it.
inline bool ChooseInRow(wxPropertyGrid& grid, wxPGProperty* row, const wxString& label) {
    auto* editor = dynamic_cast<wxOwnerDrawnComboBox*>(OpenEditor(grid, row));
    if (editor == nullptr) {
        wxWindow* control = grid.GetEditorControl();
        ADD_FAILURE() << "the row has no drop-down editor: "
                      << (control ? control->GetClassInfo()->GetClassName() : wxS("none"));
        return false;
    }
    const int index = editor->FindString(label);
    if (index == wxNOT_FOUND) {
        ADD_FAILURE() << "the row offers no " << label;
        return false;
    }
    editor->SetSelection(index);
    grid.EditorsValueWasModified();
    return grid.CommitChangesFromEditor();
}

// The labels a drop-down row offers.
inline std::vector<std::string> OfferedChoices(wxPropertyGrid& grid, wxPGProperty* row) {
    std::vector<std::string> labels;
    if (auto* editor = dynamic_cast<wxOwnerDrawnComboBox*>(OpenEditor(grid, row)))
        for (unsigned int i = 0; i < editor->GetCount(); ++i) labels.push_back(editor->GetString(i).ToStdString());
    return labels;
}

// Answers the font dialog as a user would: picks a font and a colour and presses OK, or
// cancels; the toolkit's own dialog is never shown.
class FontDialogAnswer : public wxModalDialogHook {
public:
    FontDialogAnswer(const wxFont& font, const wxColour& colour, int answer)
        : font_(font), colour_(colour), answer_(answer) {
        Register();
    }
    ~FontDialogAnswer() override { Unregister(); }
    FontDialogAnswer(const FontDialogAnswer&) = delete;
    FontDialogAnswer& operator=(const FontDialogAnswer&) = delete;

    int Enter(wxDialog* dialog) override {
        auto* fonts = dynamic_cast<wxFontDialog*>(dialog);
        if (fonts == nullptr) return wxID_NONE;
        ++shown;
        offered = fonts->GetFontData().GetInitialFont();
        offeredColour = fonts->GetFontData().GetColour();
        if (answer_ == wxID_OK) {
            fonts->GetFontData().SetChosenFont(font_);
            fonts->GetFontData().SetColour(colour_);
        }
        return answer_;
    }
    void Exit(wxDialog* /*dialog*/) override {}

    int shown = 0;
    wxFont offered;
    wxColour offeredColour;

private:
    wxFont font_;
    wxColour colour_;
    int answer_;
};

// Clicks the button beside the row's text, as a user opens the row's dialog.
inline void ClickRowButton(wxPropertyGrid& grid, wxPGProperty* row) {
    OpenEditor(grid, row);
    wxWindow* button = grid.GetEditorControlSecondary();
    ASSERT_NE(button, nullptr) << "the row has no button";
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// Answers every message box with OK and keeps its text and caption.
class MessageBoxRecorder : public wxModalDialogHook {
public:
    struct Shown {
        wxString message;
        wxString caption;
    };
    MessageBoxRecorder() { Register(); }
    ~MessageBoxRecorder() override { Unregister(); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    int Enter(wxDialog* dialog) override {
        if (auto* message = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            shown.push_back({message->GetMessage(), message->GetTitle()});
            return wxID_OK;
        }
        return wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}

    std::vector<Shown> shown;
};

// The window as it shows on the screen, kept as <folder>/<name>.png in the working folder.
inline void SaveWindowPicture(wxWindow& window, const std::string& folder, const std::string& name) {
    window.Raise();
    window.Update();
    PumpFor(std::chrono::milliseconds(200));
    const wxRect area = window.GetScreenRect();
    const wxBitmap bitmap = screen_test_support::ReadScreenPart(area);
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(bitmap.ConvertToImage().SaveFile(wxString(folder + "/" + name + ".png"), wxBITMAP_TYPE_PNG));
}

// Presses the dialog's OK button as a click does.
inline void PressOk(wxWindow& dialog) {
    wxWindow* ok = dialog.FindWindow(wxID_OK);
    ASSERT_NE(ok, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(ok);
    ok->GetEventHandler()->ProcessEvent(click);
}

}  // namespace qb::grid_editing
