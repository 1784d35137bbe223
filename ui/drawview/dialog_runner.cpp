/*
 * Runs the draw view's message boxes, file choosers, editors, print jobs and other modal dialogs
 * through one replaceable object. Callers fetch the current runner and block until it gives a
 * result. The base class puts up real wx dialogs, while the scripted runner notes what it was
 * asked and takes prepared answers from queues, front first. Each queue serves its calls in order,
 * so a script has to be filled in the order the program will ask. An empty queue mostly counts as
 * a cancel, but message boxes, custom dialogs and the about box then get their accepting answer.
 * Scripted plot, table and curve entries still pass validation before they take effect.
 */
#include "ui/drawview/dialog_runner.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/persist/toplevel.h>
#include <wx/textdlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/richtext/richtextbuffer.h>

#include "doc/items/angle_mode.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/model/doc.h"
#include "ui/dialogs/curves/curve_dialogs.h"
#include "ui/dialogs/curves/curve_range_edit.h"
#include "ui/dialogs/curves/function_edit.h"
#include "ui/dialogs/custom_dialog.h"
#include "ui/dialogs/image_export_dialog.h"
#include "ui/dialogs/properties/display_properties_dialog.h"
#include "ui/dialogs/properties/settings_dialog.h"
#include "ui/dialogs/text_editor.h"
#include "ui/drawview/page_setup_dialog.h"
#include "ui/drawview/resolve_conflict_dialog.h"
#include "ui/export/export_dialogs.h"
#include "ui/plots/dialogs/plot_dialog.h"
#include "ui/plots/dialogs/table_dialog.h"

namespace qb {

namespace {

// A static inside a function is built on first use, so a runner can be installed at any point of
// start-up. It is returned by reference because Install replaces the pointer in place.
std::shared_ptr<ktDialogRunner>& InstalledDialogRunner() {
    static std::shared_ptr<ktDialogRunner> runner;
    return runner;
}

}  // namespace

// Falls back to the toolkit runner while nothing is installed, so there is always an object to
// call. The reference to an installed runner lasts only as long as somebody holds it, so fetch it
// afresh for each use and don't keep it across an Install.
ktDialogRunner& ktDialogRunner::Get() {
    static ktToolkitDialogRunner toolkit;
    const std::shared_ptr<ktDialogRunner>& installed = InstalledDialogRunner();
    return installed ? *installed : toolkit;
}

// Gives back the runner that was in force, so that a caller can restore it later by installing it
// again. Installing null returns to the toolkit runner.
std::shared_ptr<ktDialogRunner> ktDialogRunner::Install(std::shared_ptr<ktDialogRunner> runner) {
    std::shared_ptr<ktDialogRunner> previous = std::move(InstalledDialogRunner());
    InstalledDialogRunner() = std::move(runner);
    return previous;
}

// Goes through ShowMessage, so a runner that supplies only that method still receives this
// question. The answer is wxOK or wxCANCEL, not a wxID_ value.
int ktDialogRunner::AskToCorrectInput(wxWindow* parent, const wxString& message, const wxString& caption) {
    return ShowMessage(parent, message, caption, wxOK | wxCANCEL | wxICON_ERROR);
}

// An empty string means the user cancelled. The filter index counts from zero within the wildcard
// list.
wxString ktDialogRunner::ChooseFileToOpen(wxWindow* parent, const wxString& message, const wxString& wildcard,
                                          int filterIndex) {
    wxFileDialog dialog(parent, message, wxString(), wxS("*.*"), wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // Set before ShowModal, so the dialog opens with this filter already selected.
    dialog.SetFilterIndex(filterIndex);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

// The dialog itself asks before an existing file is chosen, so a path that comes back has already
// been confirmed for overwriting. An empty string means cancelled.
wxString ktDialogRunner::ChooseFileToSave(wxWindow* parent, const wxString& message, const wxString& wildcard) {
    wxFileDialog dialog(parent, message, wxString(), wxString(), wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                        wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

// The choice is written only after the dialog was accepted; on a cancel the caller's values stay
// as they were.
bool ktDialogRunner::RunImageExportDialog(wxWindow* parent, ktImageExportChoice& choice) {
    ktImageExportDialog dialog(parent);
    if (!dialog.Execute()) return false;
    choice.path = dialog.GetFilePath();
    choice.type = dialog.GetTypeIndex();
    choice.dpi = dialog.GetDpi();
    return true;
}

// wxMessageBox answers with wxOK, wxCANCEL, wxYES or wxNO, and callers compare against those. The
// scripted answers have to use the same constants.
int ktToolkitDialogRunner::ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption,
                                       long style) {
    return wxMessageBox(message, caption, style, parent);
}

// Builds the box by hand because wxMessageBox can't rename its buttons. ShowModal returns wxID_
// values, so the result is translated to the wxOK and wxCANCEL that the base method gives. Closing
// the box without choosing counts as keeping the old value.
int ktToolkitDialogRunner::AskToCorrectInput(wxWindow* parent, const wxString& message, const wxString& caption) {
    wxMessageDialog box(parent, message, caption, wxOK | wxCANCEL | wxICON_ERROR);
    box.SetOKCancelLabels(_("&Correct It"), _("&Keep the Old Value"));
    return box.ShowModal() == wxID_OK ? wxOK : wxCANCEL;
}

int ktScriptedDialogRunner::ShowMessage(wxWindow* /*parent*/, const wxString& message, const wxString& caption,
                                        long style) {
    shown.push_back({message, caption, style});
    // With no answer left the result is wxOK whatever the style, so a script for a yes or no
    // question has to queue wxYES or wxNO itself.
    if (answers.empty()) return wxOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

bool ktDialogRunner::EditPageSetup(wxWindow* parent, ktPageSetupData& data) {
    return RunPageSetupDialog(parent, data);
}

bool ktScriptedDialogRunner::EditPageSetup(wxWindow* /*parent*/, ktPageSetupData& data) {
    // Logged before any answer is taken, so the list holds the values the caller offered, not the
    // ones the script put in their place.
    pageSetupsShown.push_back(data);
    if (pageSetupAnswers.empty()) return false;
    const std::optional<ktPageSetupData> answer = pageSetupAnswers.front();
    pageSetupAnswers.pop_front();
    // An empty optional in the queue is a scripted cancel: it uses up its place and leaves the
    // caller's data alone.
    if (!answer) return false;
    data = *answer;
    return true;
}

wxString ktScriptedDialogRunner::ChooseFileToOpen(wxWindow* /*parent*/, const wxString& message,
                                                  const wxString& /*wildcard*/, int /*filterIndex*/) {
    choosers.push_back(message);
    // An empty string in the queue works as a cancel too, since that is what the real chooser
    // returns for one.
    if (files.empty()) return wxString();
    const wxString file = files.front();
    files.pop_front();
    return file;
}

// Open and save share one queue and one log. A run that opens a.x and then saves to b.x needs the
// files queued as a.x, b.x.
wxString ktScriptedDialogRunner::ChooseFileToSave(wxWindow* parent, const wxString& message,
                                                  const wxString& wildcard) {
    return ChooseFileToOpen(parent, message, wildcard, 0);
}

wxArrayString ktDialogRunner::ChooseFilesToOpen(wxWindow* parent, const wxString& message, const wxString& wildcard) {
    wxFileDialog dialog(parent, message, wxString(), wxString(), wildcard,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    wxArrayString paths;
    // The paths are fetched only after an OK, so a cancel gives an empty array.
    if (dialog.ShowModal() == wxID_OK) dialog.GetPaths(paths);
    return paths;
}

// Multiple choices have their own queue of whole lists, but their messages go to the same log as
// the single choosers.
wxArrayString ktScriptedDialogRunner::ChooseFilesToOpen(wxWindow* /*parent*/, const wxString& message,
                                                        const wxString& /*wildcard*/) {
    choosers.push_back(message);
    if (fileLists.empty()) return wxArrayString();
    const wxArrayString files = fileLists.front();
    fileLists.pop_front();
    return files;
}

bool ktScriptedDialogRunner::RunImageExportDialog(wxWindow* /*parent*/, ktImageExportChoice& choice) {
    ++imageExportDialogs;
    if (imageExportAnswers.empty()) return false;
    const std::optional<ktImageExportChoice> answer = imageExportAnswers.front();
    imageExportAnswers.pop_front();
    if (!answer) return false;
    choice = *answer;
    return true;
}

bool ktDialogRunner::RunNewPlotDialog(wxWindow* parent, ktDoc& doc, const ktPlotDataPtr& data, const wxString& title) {
    ktPlotDialog dialog(&doc, parent, title);
    return dialog.RunNew(data);
}

bool ktDialogRunner::RunNewTableDialog(wxWindow* parent, ktDoc& doc, const ktTableDataPtr& data) {
    ktTableDialog dialog(&doc, parent);
    return dialog.RunNew(data);
}

bool ktScriptedDialogRunner::RunNewPlotDialog(wxWindow* /*parent*/, ktDoc& doc, const ktPlotDataPtr& data,
                                              const wxString& title) {
    plotDialogs.push_back(title);
    if (plotAnswers.empty()) return false;
    std::optional<ktPlotChoices> answer = plotAnswers.front();
    plotAnswers.pop_front();
    // The answer has already left the queue here, so a call with null data still uses one up.
    if (!answer || !data) return false;
    const ktPlotDialogModel model(doc);
    const ktPlotDialogModel::Problem problem = model.Validate(*answer);
    // A rejected entry ends the call as a cancel, with its message logged as if a box had been
    // shown. No second answer is read for a correction, and since Apply isn't reached the plot
    // data is not filled.
    if (problem != ktPlotDialogModel::Problem::kNone) {
        shown.push_back({ktPlotDialogModel::GetMessage(problem), ktPlotDialogModel::GetCaption(), wxOK | wxICON_ERROR});
        return false;
    }
    return model.Apply(*answer, *data);
}

// Works as the plot version does, but counts the calls, having no title to record.
bool ktScriptedDialogRunner::RunNewTableDialog(wxWindow* /*parent*/, ktDoc& doc, const ktTableDataPtr& data) {
    ++tableDialogs;
    if (tableAnswers.empty()) return false;
    std::optional<ktTableChoices> answer = tableAnswers.front();
    tableAnswers.pop_front();
    if (!answer || !data) return false;
    const ktTableDialogModel model(doc);
    const ktTableDialogModel::Problem problem = model.Validate(*answer);
    if (problem != ktTableDialogModel::Problem::kNone) {
        shown.push_back(
            {ktTableDialogModel::GetMessage(problem), ktTableDialogModel::GetCaption(), wxOK | wxICON_ERROR});
        return false;
    }
    return model.Apply(*answer, *data);
}

// No value means cancelled, which differs from an accepted empty text.
std::optional<wxString> ktDialogRunner::EditText(wxWindow* parent, const ktTextEditorInput& input) {
    ktTextEditor editor;
    // The editor is created in two steps, and the area's size is passed on here. A failed creation
    // is reported to the caller like a cancel.
    if (!editor.Create(parent, wxID_ANY, wxGetTranslation(wxS("Edit Text")), wxDefaultPosition, wxDefaultSize,
                       wxDEFAULT_DIALOG_STYLE, wxS("dialogBox"), input.area.GetSize())) {
        return std::nullopt;
    }
    if (input.hasContent) {
        wxRichTextAttr style;
        const wxFont font = MakeFont(input.font);
        // An unusable font or colour is left out of the style instead of being set, so the rest of
        // the style still applies.
        if (font.IsOk()) style.SetFont(font);
        const wxColour colour = ToWxColour(input.colour);
        if (colour.IsOk()) style.SetTextColour(colour);
        editor.SetContent(input.content, style);
    }
    if (editor.ShowModal() != wxID_OK) return std::nullopt;
    return editor.GetContent();
}

std::optional<wxString> ktScriptedDialogRunner::EditText(wxWindow* /*parent*/, const ktTextEditorInput& input) {
    textEditorsShown.push_back(input);
    if (texts.empty()) return std::nullopt;
    const std::optional<wxString> answer = texts.front();
    texts.pop_front();
    return answer;
}

bool ktDialogRunner::RunNewFunctionDialog(wxWindow* parent, ktDoc& doc, ktFunctionValues& values) {
    ktFunctionDialog dialog(&doc, parent);
    return dialog.RunForNewFunction(values);
}

bool ktDialogRunner::RunNewLocusDialog(wxWindow* parent, ktDoc& doc, ktTraceValues& values) {
    ktLocusDialog dialog(&doc, parent);
    return dialog.RunForNew(values);
}

bool ktDialogRunner::RunNewEnvelopeDialog(wxWindow* parent, ktDoc& doc, ktTraceValues& values) {
    ktEnvelopeDialog dialog(&doc, parent);
    return dialog.RunForNew(values);
}

// Tries the curve as a function first, and only if no function entry can be read asks which other
// kind it is. For a function the new values are applied here; for a locus or envelope the dialog
// receives the curve itself. False means cancelled or a curve without an editable range.
bool ktDialogRunner::RunCurveRangeDialog(wxWindow* parent, ktDoc& doc, const ktItemWeakRef& curve) {
    const bool degrees = GetAngleMode() == kDegreesAngleMode;
    ktFunctionEntry present;
    if (ktFunctionEdit::GetEntry(doc, curve, degrees, present)) {
        ktFunctionDialog dialog(&doc, parent);
        ktFunctionValues values;
        if (!dialog.RunForFunction(present, values)) return false;
        ktFunctionEdit::Apply(doc, curve, values);
        return true;
    }
    switch (ktCurveRangeEdit::KindOf(curve)) {
        case ktCurveRangeEdit::Kind::kLocus: {
            ktLocusDialog dialog(&doc, parent);
            return dialog.RunForCurve(curve);
        }
        case ktCurveRangeEdit::Kind::kEnvelope: {
            ktEnvelopeDialog dialog(&doc, parent);
            return dialog.RunForCurve(curve);
        }
        case ktCurveRangeEdit::Kind::kNone:
            break;
    }
    return false;
}

namespace {

// The next scripted answer; none when the script has run out.
template <class Entry>
std::optional<Entry> NextAnswer(std::deque<std::optional<Entry>>& answers) {
    if (answers.empty()) return std::nullopt;
    // A scripted cancel is itself an empty optional, so callers treat it like a script that has
    // run out, but it takes up a turn. With the queue none, A the first call gets a cancel, the
    // second gets A, and the third finds the queue empty.
    std::optional<Entry> answer = answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace

bool ktScriptedDialogRunner::RunNewFunctionDialog(wxWindow* /*parent*/, ktDoc& /*doc*/, ktFunctionValues& values) {
    ++functionDialogs;
    const std::optional<ktFunctionEntry> answer = NextAnswer(functionAnswers);
    if (!answer) return false;
    // The entry is read under the angle mode in force at the time of the call. The values are
    // meant for use only when this method returns true; a problem is logged and the call ends as a
    // cancel.
    const ktCurveDomainCheck::Problem problem =
        ktCurveDomainCheck::ReadFunction(*answer, GetAngleMode() == kDegreesAngleMode, values);
    if (problem.IsNone()) return true;
    shown.push_back({problem.message, problem.caption, wxOK | wxICON_ERROR});
    return false;
}

bool ktScriptedDialogRunner::RunNewLocusDialog(wxWindow* /*parent*/, ktDoc& doc, ktTraceValues& values) {
    ++locusDialogs;
    // The names are logged even when no answer follows, and the entry below is checked against
    // this same logged list, so what was offered and what is accepted can't differ.
    variablesOffered.push_back(ktDomainDialog::VariableNames(doc));
    const std::optional<ktTraceEntry> answer = NextAnswer(locusAnswers);
    if (!answer) return false;
    const ktCurveDomainCheck::Problem problem = ktCurveDomainCheck::ReadLocus(*answer, variablesOffered.back(), values);
    if (problem.IsNone()) return true;
    shown.push_back({problem.message, problem.caption, wxOK | wxICON_ERROR});
    return false;
}

bool ktScriptedDialogRunner::RunNewEnvelopeDialog(wxWindow* /*parent*/, ktDoc& doc, ktTraceValues& values) {
    ++envelopeDialogs;
    variablesOffered.push_back(ktDomainDialog::VariableNames(doc));
    const std::optional<ktTraceEntry> answer = NextAnswer(envelopeAnswers);
    if (!answer) return false;
    // Same course as for a locus, but with its own queue and the envelope's own check.
    const ktCurveDomainCheck::Problem problem = ktCurveDomainCheck::ReadEnvelope(*answer, variablesOffered.back(), values);
    if (problem.IsNone()) return true;
    shown.push_back({problem.message, problem.caption, wxOK | wxICON_ERROR});
    return false;
}

bool ktScriptedDialogRunner::RunCurveRangeDialog(wxWindow* /*parent*/, ktDoc& doc, const ktItemWeakRef& curve) {
    const bool degrees = GetAngleMode() == kDegreesAngleMode;
    ktFunctionEntry function;
    if (ktFunctionEdit::GetEntry(doc, curve, degrees, function)) {
        // Logs the function's present entry before the answer is taken, so a script can check what
        // the dialog would have opened with. The counter and queue are shared with new functions.
        functionRangesShown.push_back(function);
        ++functionDialogs;
        std::optional<ktFunctionEntry> answer = NextAnswer(functionAnswers);
        if (!answer) return false;
        // Fixed equations are fields nobody can type into.
        answer->equationsFixed = function.equationsFixed;
        ktFunctionValues values;
        const ktCurveDomainCheck::Problem problem = ktFunctionEdit::Read(*answer, degrees, values);
        if (!problem.IsNone()) {
            shown.push_back({problem.message, problem.caption, wxOK | wxICON_ERROR});
            return false;
        }
        ktFunctionEdit::Apply(doc, curve, values);
        return true;
    }
    const ktCurveRangeEdit::Kind kind = ktCurveRangeEdit::KindOf(curve);
    ktTraceEntry present;
    // Returns before anything is logged or taken from a queue, so a curve without a range doesn't
    // use up an answer meant for a later one.
    if (kind == ktCurveRangeEdit::Kind::kNone || !ktCurveRangeEdit::GetEntry(curve, present)) return false;
    curveRangesShown.push_back(present);
    const bool envelope = kind == ktCurveRangeEdit::Kind::kEnvelope;
    // Both operands are queues of the same type, so the chosen one is passed by reference and the
    // answer is removed from the member itself. Editing a curve draws from the same queue as
    // creating one: a new locus followed by a range edit takes two entries of locusAnswers.
    const std::optional<ktTraceEntry> answer = NextAnswer(envelope ? envelopeAnswers : locusAnswers);
    if (!answer) return false;
    ktTraceValues values;
    // Unlike the dialogs for new curves, this doesn't log the variable names or advance the locus
    // and envelope counters.
    const std::vector<wxString> variables = ktDomainDialog::VariableNames(doc);
    const ktCurveDomainCheck::Problem problem = envelope ? ktCurveDomainCheck::ReadEnvelope(*answer, variables, values)
                                                         : ktCurveDomainCheck::ReadLocus(*answer, variables, values);
    if (!problem.IsNone()) {
        shown.push_back({problem.message, problem.caption, wxOK | wxICON_ERROR});
        return false;
    }
    // Reached only when the entry passed its check, so a rejected one leaves the curve as it was.
    ktCurveRangeEdit::Apply(doc, curve, values);
    return true;
}

// The caller builds and owns the dialog and can read the user's choice from it after this returns,
// which is why only the modal code is passed back. The similar methods below work the same way.
int ktDialogRunner::RunConflictDialog(ktResolveConstraintConflictDrawerDialog& dialog) { return dialog.ShowModal(); }

int ktDialogRunner::RunDisplayPropertiesDialog(ktDisplayPropertiesDialog& dialog) { return dialog.ShowModal(); }

int ktDialogRunner::RunSettingsDialog(ktSettingsDialog& dialog) { return dialog.ShowModal(); }

int ktDialogRunner::RunExportDialog(ktExportDialog& dialog) { return dialog.ShowModal(); }

int ktScriptedDialogRunner::RunExportDialog(ktExportDialog& dialog) {
    exportDialogsShown.push_back(dialog.GetTitleText());
    // Build runs even when no action is queued. If it fails, the result is a cancel and the
    // waiting action stays in the queue for the next dialog.
    if (!dialog.Build() || exportActions.empty()) return wxID_CANCEL;
    // The action is moved out and removed before it runs, so if it opens another dialog of this
    // kind, that one meets the next entry and not this one again. The other action queues follow
    // the same order.
    const std::function<int(ktExportDialog&)> action = std::move(exportActions.front());
    exportActions.pop_front();
    return action(dialog);
}

wxPrinterError ktDialogRunner::RunPrintJob(wxWindow* parent, wxPrintDialogData& data, wxPrintout& printout) {
    wxPrinter printer(&data);
    // Mutes wx log messages until the method returns, so no log box appears on a failure. The
    // caller has to act on the returned code, where GetLastError tells a cancelled job from a
    // failed one.
    const wxLogNull quiet;
    return printer.Print(parent, &printout, true) ? wxPRINTER_NO_ERROR : wxPrinter::GetLastError();
}

// The preview takes ownership of both printouts and deletes them, so they must come from new and
// must not be deleted by the caller. RunPrintJob differs: its printout stays the caller's.
std::unique_ptr<wxPrintPreviewBase> ktDialogRunner::MakePrintPreview(wxPrintout* shown, wxPrintout* printed,
                                                                     wxPrintDialogData& data) {
    return std::make_unique<wxPrintPreview>(shown, printed, &data);
}

std::unique_ptr<wxPrintPreviewBase> ktScriptedDialogRunner::MakePrintPreview(wxPrintout* shown, wxPrintout* printed,
                                                                             wxPrintDialogData& data) {
    ++previewsMade;
    // Makes a real preview through the base class, so the action can work on it before the caller
    // receives it. Without an action the preview is returned untouched.
    std::unique_ptr<wxPrintPreviewBase> preview = ktDialogRunner::MakePrintPreview(shown, printed, data);
    if (previewActions.empty()) return preview;
    const std::function<void(wxPrintPreviewBase&)> action = std::move(previewActions.front());
    previewActions.pop_front();
    action(*preview);
    return preview;
}

wxPrinterError ktScriptedDialogRunner::RunPrintJob(wxWindow* /*parent*/, wxPrintDialogData& data,
                                                   wxPrintout& printout) {
    ++printJobs;
    // With no action the job counts as cancelled by the user, not as a printer error.
    if (printActions.empty()) return wxPRINTER_CANCELLED;
    const std::function<wxPrinterError(wxPrintDialogData&, wxPrintout&)> action = std::move(printActions.front());
    printActions.pop_front();
    return action(data, printout);
}

int ktDialogRunner::RunCustomDialog(ktCustomDialog& dialog) { return dialog.ShowModal(); }

int ktDialogRunner::RunFileAngleModeDialog(wxDialog& dialog) { return dialog.ShowModal(); }

int ktScriptedDialogRunner::RunFileAngleModeDialog(wxDialog& dialog) {
    ++angleModeDialogs;
    if (angleModeActions.empty()) return wxID_CANCEL;
    const std::function<int(wxDialog&)> action = std::move(angleModeActions.front());
    angleModeActions.pop_front();
    return action(dialog);
}

int ktDialogRunner::RunAboutDialog(wxDialog& dialog) { return dialog.ShowModal(); }

// The text is both the initial value and the result; it is replaced only on OK, so a cancel keeps
// what the caller passed in.
bool ktDialogRunner::AskText(wxWindow* parent, const wxString& message, const wxString& caption, wxString& text) {
    wxTextEntryDialog dialog(parent, message, caption, text, wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK) return false;
    text = dialog.GetValue();
    return true;
}

bool ktDialogRunner::ChooseFromList(wxWindow* parent, const wxString& message, const wxString& caption,
                                    const wxArrayString& choices, bool many, const wxString& name,
                                    std::vector<int>& chosen) {
    // Cleared first, so a cancel never leaves old indexes behind. With many choices allowed, an OK
    // with nothing ticked also gives an empty list, so acceptance must be read from the return
    // value. Indexes count from zero.
    chosen.clear();
    if (many) {
        wxMultiChoiceDialog dialog(parent, message, caption, choices, wxCHOICEDLG_STYLE | wxRESIZE_BORDER);
        // The name is the key under which wx stores the window's geometry, so it must be set
        // before the registration that restores it. Different lists need different names to keep
        // separate sizes and positions.
        dialog.SetName(name);
        wxPersistentRegisterAndRestore(&dialog);
        if (dialog.ShowModal() != wxID_OK) return false;
        for (const int index : dialog.GetSelections()) chosen.push_back(index);
        return true;
    }
    wxSingleChoiceDialog dialog(parent, message, caption, choices, nullptr, wxCHOICEDLG_STYLE | wxRESIZE_BORDER);
    dialog.SetName(name);
    wxPersistentRegisterAndRestore(&dialog);
    if (dialog.ShowModal() != wxID_OK) return false;
    chosen.push_back(dialog.GetSelection());
    return true;
}

bool ktScriptedDialogRunner::AskText(wxWindow* /*parent*/, const wxString& /*message*/, const wxString& caption,
                                     wxString& text) {
    textCaptions.push_back(caption);
    if (textAnswers.empty()) return false;
    const std::optional<wxString> answer = textAnswers.front();
    textAnswers.pop_front();
    if (!answer) return false;
    text = *answer;
    return true;
}

bool ktScriptedDialogRunner::ChooseFromList(wxWindow* /*parent*/, const wxString& /*message*/,
                                            const wxString& /*caption*/, const wxArrayString& choices, bool /*many*/,
                                            const wxString& /*name*/, std::vector<int>& chosen) {
    listChoices.push_back(choices);
    // Clears the list on a cancel as the real dialog does. The indexes of the script go out as
    // they stand, and the many flag isn't consulted, so a script for a single choice should hold
    // exactly one index.
    chosen.clear();
    if (listAnswers.empty()) return false;
    const std::optional<std::vector<int>> answer = listAnswers.front();
    listAnswers.pop_front();
    if (!answer) return false;
    chosen = *answer;
    return true;
}

int ktScriptedDialogRunner::RunAboutDialog(wxDialog& dialog) {
    ++aboutDialogs;
    // Unlike most of the scripted dialogs, an about box without an action counts as closed with
    // OK.
    if (aboutActions.empty()) return wxID_OK;
    const std::function<int(wxDialog&)> action = std::move(aboutActions.front());
    aboutActions.pop_front();
    return action(dialog);
}

int ktDialogRunner::RunToolDialog(wxDialog& dialog) { return dialog.ShowModal(); }

int ktDialogRunner::RunFigureBrowser(wxDialog& dialog) { return dialog.ShowModal(); }

int ktScriptedDialogRunner::RunFigureBrowser(wxDialog& dialog) {
    ++figureBrowsers;
    // This is one function and not a queue, so it serves each call until it is replaced.
    if (!figureBrowserScript) return wxID_CANCEL;
    // Queued before ShowModal, so the script runs inside the modal loop, with the dialog really on
    // screen. Capturing the dialog by reference works because ShowModal doesn't return before the
    // loop ends.
    dialog.CallAfter([this, &dialog] {
        figureBrowserScript(dialog);
        // The script may have closed the dialog itself, and then its own return code stands.
        // Otherwise the dialog is ended here, since nobody else would leave the modal loop.
        if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
    });
    return dialog.ShowModal();
}

int ktScriptedDialogRunner::RunToolDialog(wxDialog& dialog) {
    if (toolDialogActions.empty()) return wxID_CANCEL;
    const std::function<int(wxDialog&)> action = std::move(toolDialogActions.front());
    toolDialogActions.pop_front();
    return action(dialog);
}

int ktDialogRunner::RunSaveFigureDialog(wxDialog& dialog) { return dialog.ShowModal(); }

int ktScriptedDialogRunner::RunSaveFigureDialog(wxDialog& dialog) {
    ++saveFigureDialogs;
    if (saveFigureActions.empty()) return wxID_CANCEL;
    const std::function<int(wxDialog&)> action = std::move(saveFigureActions.front());
    saveFigureActions.pop_front();
    return action(dialog);
}

int ktScriptedDialogRunner::RunCustomDialog(ktCustomDialog& dialog) {
    // ShowModal isn't called on this path, so the controls are created here before the message and
    // title are read.
    dialog.CreateControls();
    // Goes into the same log as the plain message boxes, so the order between both kinds is kept.
    // The style is 0 because a custom dialog has no message box style.
    shown.push_back({dialog.GetMessageText(), dialog.GetTitle(), 0});
    // The default acts as a press of the first button. Queued answers are therefore the dialog's
    // button ids, not wxOK or wxCANCEL.
    if (customAnswers.empty()) return ktCustomDialog::kFirstButtonId;
    const int answer = customAnswers.front();
    customAnswers.pop_front();
    return answer;
}

// The action receives the caller's dialog, can change its settings, and returns the modal code
// that the caller sees.
int ktScriptedDialogRunner::RunDisplayPropertiesDialog(ktDisplayPropertiesDialog& dialog) {
    ++propertiesDialogs;
    if (propertiesActions.empty()) return wxID_CANCEL;
    const std::function<int(ktDisplayPropertiesDialog&)> action = std::move(propertiesActions.front());
    propertiesActions.pop_front();
    return action(dialog);
}

int ktScriptedDialogRunner::RunSettingsDialog(ktSettingsDialog& dialog) {
    ++settingsDialogs;
    if (settingsActions.empty()) return wxID_CANCEL;
    const std::function<int(ktSettingsDialog&)> action = std::move(settingsActions.front());
    settingsActions.pop_front();
    return action(dialog);
}

int ktScriptedDialogRunner::RunConflictDialog(ktResolveConstraintConflictDrawerDialog& dialog) {
    // Takes down the texts and whether annotating was offered before any answer is looked at, so a
    // cancelled conflict is logged too.
    conflictsShown.push_back(
        {dialog.GetText(), dialog.GetDiscardLabel(), dialog.GetAnnotateLabel(), dialog.IsAnnotateOffered()});
    if (conflictAnswers.empty()) return wxID_CANCEL;
    const ConflictAnswer answer = conflictAnswers.front();
    conflictAnswers.pop_front();
    if (answer == ConflictAnswer::kCancel) return wxID_CANCEL;
    // The choice is stored in the dialog, where the caller looks after wxID_OK. An answer that is
    // neither cancel nor annotate is passed as false.
    dialog.Choose(answer == ConflictAnswer::kAnnotate);
    return wxID_OK;
}

}  // namespace qb
