/*
 * Asks through a modal dialog whether to keep the current angle mode or change to the file's. The
 * dialog is loaded from a layout, its four controls are looked up by name, and the mode names are
 * written into the texts before it is sized and run. A cancel or a failed step gives an empty
 * answer.
 */
#include "ui/drawview/file_angle_mode_question.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "doc/items/angle_mode.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/widgets/dialog_ex.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {
namespace {

// The layout's texts hold "%s" where the mode names go; they come from outside the
// program, so they are filled by replacing the marks, never used as formats.
wxString Fill(wxString text, std::initializer_list<wxString> names) {
    for (const wxString& name : names) {
        // With the names A and B, "%s or %s" becomes "A or B". Names left over when the marks run
        // out are dropped.
        const int at = text.Find(wxS("%s"));
        if (at == wxNOT_FOUND) break;
        text.replace(static_cast<std::size_t>(at), 2, name);
    }
    return text;
}

}  // namespace

std::optional<ktAngleModeAnswer> AskFileAngleMode(wxWindow* parent, int fileMode, int currentMode,
                                                  bool changeRemembered) {
    wxDialogEx dialog;
    if (!wxXmlResourceEx::Get()->LoadDialog(&dialog, parent, wxS("FILE_ANGLE_MODE_DIFFERS_DLG"))) return std::nullopt;
    auto* text = dynamic_cast<wxStaticText*>(dialog.FindWindow(wxS("CAM_STATIC")));
    auto* keep = dynamic_cast<wxRadioButton*>(dialog.FindWindow(wxS("CAM_KEEP_RADIO")));
    auto* change = dynamic_cast<wxRadioButton*>(dialog.FindWindow(wxS("CAM_CHANGE_TO_FILE_RADIO")));
    auto* always = dynamic_cast<wxCheckBox*>(dialog.FindWindow(wxS("CAM_ALWAYS_DO_THIS")));
    // The casts give null for a missing control and for one of another type, so this test must
    // precede the uses below.
    if (!text || !keep || !change || !always) return std::nullopt;
    const wxString fileName = AngleModeName(fileMode);
    const wxString currentName = AngleModeName(currentMode);
    text->SetLabel(Fill(text->GetLabel(), {fileName, currentName}));
    keep->SetLabel(Fill(keep->GetLabel(), {currentName}));
    change->SetLabel(Fill(change->GetLabel(), {fileName}));
    if (changeRemembered) change->SetValue(true);
    // Fitted only after the labels are filled, since the mode names change their width.
    dialog.Fit();
    dialog.Centre();
    if (ktDialogRunner::Get().RunFileAngleModeDialog(dialog) != wxID_OK) return std::nullopt;
    return ktAngleModeAnswer{change->GetValue(), always->GetValue()};
}

}  // namespace qb
