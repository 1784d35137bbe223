#pragma once

// ktDialogRunner: how the draw view shows modal message boxes and file choosers. The program shows real
// ones; tests install a scripted runner that records each message and answers from a
// script, so that no test waits for a person.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <wx/bitmap.h>
#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/prntbase.h>
#include <wx/string.h>

#include "doc/items/boxes/visual_output_data.h"
#include "doc/items/item_reference.h"
#include "doc/items/display/display_values.h"
#include "doc/model/page_setup.h"
#include "ui/plots/dialogs/plot_dialog_model.h"
#include "ui/plots/dialogs/table_dialog_model.h"
#include "ui/dialogs/curves/curve_domain_check.h"

class wxDialog;
class wxMenu;
class wxWindow;

namespace qb {

class ktDoc;
class ktResolveConstraintConflictDrawerDialog;
class ktDisplayPropertiesDialog;
class ktExportDialog;
class ktSettingsDialog;
class ktCustomDialog;
// What the text editor opens with: the size of its editing area (the text box on the
// canvas at zoom 1) and, when an existing text is edited, its content and text style.
struct ktTextEditorInput {
    wxRect area;
    bool hasContent = false;
    wxString content;  // rich-text XML or plain text
    ktFontDescription font;
    ktColour colour;
};

// What the image export dialog accepted: the file, its type (export_rules.h) and the
// resolution in dots per inch.
struct ktImageExportChoice {
    wxString path;
    int type = 0;
    int dpi = 72;
};

class ktDialogRunner {
public:
    virtual ~ktDialogRunner() = default;
    // A modal message box; the answer is the toolkit's (wxOK, wxYES, wxNO, wxCANCEL).
    virtual int ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption, long style) = 0;
    // The refusal of a typed value over its editor, with buttons that say what they do:
    // "Correct It" (wxOK) goes back to the text, "Keep the Old Value" (wxCANCEL) gives the
    // edit up. By default the message box of ShowMessage with OK and Cancel.
    virtual int AskToCorrectInput(wxWindow* parent, const wxString& message, const wxString& caption);
    // The modal page setup dialog over a copy of the data: true after OK, with the edited
    // data in place; false (data untouched) after any other end. The toolkit's dialog.
    virtual bool EditPageSetup(wxWindow* parent, ktPageSetupData& data);
    // A modal chooser of one existing file to open, with the toolkit's wildcard text
    // ("Description|*.ext|...") and the filter shown first; the chosen path, or an empty
    // text when the user cancelled. The toolkit's file dialog by default.
    virtual wxString ChooseFileToOpen(wxWindow* parent, const wxString& message, const wxString& wildcard,
                                      int filterIndex);
    // A modal chooser of a file to write, asking before an existing file is replaced; the
    // chosen path, or an empty text after a cancel. The toolkit's file dialog by default.
    virtual wxString ChooseFileToSave(wxWindow* parent, const wxString& message, const wxString& wildcard);
    // The image export dialog (its file chooser first): true with the accepted choice.
    virtual bool RunImageExportDialog(wxWindow* parent, ktImageExportChoice& choice);
    // The modal text editor ("Edit Text"): the edited content as rich-text XML after OK,
    // nothing after any other end. The program's text editor by default.
    virtual std::optional<wxString> EditText(wxWindow* parent, const ktTextEditorInput& input);

    // The plot dialog choosing a new chart's content, with its title: true when it ended
    // with OK and the data took the chosen outputs (ktPlotDialog::RunNew).
    virtual bool RunNewPlotDialog(wxWindow* parent, ktDoc& doc, const ktPlotDataPtr& data, const wxString& title);
    // The table dialog choosing a new table's content (ktTableDialog::RunNew).
    virtual bool RunNewTableDialog(wxWindow* parent, ktDoc& doc, const ktTableDataPtr& data);
    // The prepared constraint-conflict dialog, modal: wxID_OK or wxID_CANCEL, with the
    // choice left in the dialog's radio buttons.
    virtual int RunConflictDialog(ktResolveConstraintConflictDrawerDialog& dialog);
    // The display-properties and Preferences dialogs, built by the caller: the toolkit's
    // modal loop, ending with wxID_OK or wxID_CANCEL.
    virtual int RunDisplayPropertiesDialog(ktDisplayPropertiesDialog& dialog);
    virtual int RunSettingsDialog(ktSettingsDialog& dialog);
    // The page and applet export dialogs, built by the caller over its settings copy:
    // wxID_OK (with the grid in the copy) or wxID_CANCEL. The dialog's own loop by default.
    virtual int RunExportDialog(ktExportDialog& dialog);

    // The curve dialogs asking for a new function graph, polar or parametric curve, locus
    // or trace of the document: true when they ended with OK and a checked entry, read
    // into the values (ktFunctionDialog, ktLocusDialog, ktEnvelopeDialog).
    virtual bool RunNewFunctionDialog(wxWindow* parent, ktDoc& doc, ktFunctionValues& values);
    virtual bool RunNewLocusDialog(wxWindow* parent, ktDoc& doc, ktTraceValues& values);
    virtual bool RunNewEnvelopeDialog(wxWindow* parent, ktDoc& doc, ktTraceValues& values);
    // The dialog of an existing function, locus or envelope, showing its values; after OK
    // they go into it (one step when anything changed). True when it ended with OK.
    virtual bool RunCurveRangeDialog(wxWindow* parent, ktDoc& doc, const ktItemWeakRef& curve);

    // A context menu popped up over the window at the point (its client coordinates);
    // the chosen entry's command goes to the window as the toolkit sends it. The
    // toolkit's popup by default.
    virtual void PopupMenu(wxWindow* window, wxMenu& menu, const wxPoint& at);
    // The print dialog over the data and the job it starts for the printout: how it
    // ended (wxPRINTER_NO_ERROR once printed, wxPRINTER_CANCELLED, wxPRINTER_ERROR). The
    // toolkit's printing by default, its own log messages held back: the caller tells
    // the user in its own words.
    virtual wxPrinterError RunPrintJob(wxWindow* parent, wxPrintDialogData& data, wxPrintout& printout);
    // The toolkit's preview of a printout drawn on the screen and of the one a print from
    // the preview window uses (the preview owns both). The caller opens a window on it
    // only when it is usable (IsOk): without a usable printer it is not.
    virtual std::unique_ptr<wxPrintPreviewBase> MakePrintPreview(wxPrintout* shown, wxPrintout* printed,
                                                                 wxPrintDialogData& data);
    // A prepared message dialog with buttons of its own (HTML messages with links): its
    // answer (ktCustomDialog::kFirstButtonId, kSecondButtonId or wxID_CANCEL).
    virtual int RunCustomDialog(ktCustomDialog& dialog);
    // The question about a file made in the other angle mode, prepared: its modal loop's end.
    virtual int RunFileAngleModeDialog(wxDialog& dialog);
    // The About box, prepared: its modal loop's end.
    virtual int RunAboutDialog(wxDialog& dialog);
    // A modal text entry; true after OK, with the typed text. The toolkit's dialog.
    virtual bool AskText(wxWindow* parent, const wxString& message, const wxString& caption, wxString& text);
    // A modal list of choices: one (`many` false) or several to tick; true after OK with
    // the chosen indices. The toolkit's choice dialogs, which keep their place and size
    // under the dialog name.
    virtual bool ChooseFromList(wxWindow* parent, const wxString& message, const wxString& caption,
                                const wxArrayString& choices, bool many, const wxString& name,
                                std::vector<int>& chosen);
    // A developer's tool dialog of the Test menu, prepared: its modal loop's end.
    virtual int RunToolDialog(wxDialog& dialog);
    // The figure gallery's browser, prepared: its modal loop's end.
    virtual int RunFigureBrowser(wxDialog& dialog);
    // A modal chooser of several existing files to open (the toolkit's wildcard text):
    // the chosen paths in the order the chooser gives them; none after a cancel.
    virtual wxArrayString ChooseFilesToOpen(wxWindow* parent, const wxString& message, const wxString& wildcard);
    // The prepared "Save Figure to Gallery" dialog: its modal loop's end (wxID_OK: Save).
    virtual int RunSaveFigureDialog(wxDialog& dialog);
    // The runner the views use: the toolkit's message boxes unless one was installed.
    static ktDialogRunner& Get();
    // Installs a runner (null: back to the toolkit's); returns the one installed before.
    static std::shared_ptr<ktDialogRunner> Install(std::shared_ptr<ktDialogRunner> runner);
};

// The toolkit's message box.
class ktToolkitDialogRunner : public ktDialogRunner {
public:
    int ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption, long style) override;
    int AskToCorrectInput(wxWindow* parent, const wxString& message, const wxString& caption) override;
};

// Records every message and answers from its script, in order; wxOK when the script
// has run out.
class ktScriptedDialogRunner : public ktDialogRunner {
public:
    struct Shown {
        wxString message;
        wxString caption;
        long style;
    };
    int ShowMessage(wxWindow* parent, const wxString& message, const wxString& caption, long style) override;
    // Records the chooser's message and answers the next of `files`; a cancel (empty
    // text) when they have run out.
    wxString ChooseFileToOpen(wxWindow* parent, const wxString& message, const wxString& wildcard,
                              int filterIndex) override;
    // As ChooseFileToOpen, from the same script.
    wxString ChooseFileToSave(wxWindow* parent, const wxString& message, const wxString& wildcard) override;
    // Answers the next scripted choice, or a cancel for an empty entry (and when the
    // script has run out).
    bool RunImageExportDialog(wxWindow* parent, ktImageExportChoice& choice) override;
    std::deque<std::optional<ktImageExportChoice>> imageExportAnswers;
    int imageExportDialogs = 0;

    // The page setup dialog ends with OK and the scripted data, or is cancelled for an
    // empty entry (and when the script has run out).
    bool EditPageSetup(wxWindow* parent, ktPageSetupData& data) override;
    // Records what the editor was opened with and answers the next of `texts`: OK with
    // the text, or a cancel for an entry without one (and when the script has run out).
    std::optional<wxString> EditText(wxWindow* parent, const ktTextEditorInput& input) override;

    std::deque<int> answers;
    std::vector<Shown> shown;
    std::deque<std::optional<ktPageSetupData>> pageSetupAnswers;
    // The data each page setup dialog was opened with.
    std::vector<ktPageSetupData> pageSetupsShown;
    std::deque<wxString> files;
    std::vector<wxString> choosers;

    // The plot and table dialogs answer with the next scripted choices, or are cancelled
    // for an empty entry (and when the script has run out). Choices go through the
    // dialog's own checks: a refusal is recorded in `shown`, with the dialog's message and
    // caption, and ends the dialog as a cancel.
    bool RunNewPlotDialog(wxWindow* parent, ktDoc& doc, const ktPlotDataPtr& data, const wxString& title) override;
    bool RunNewTableDialog(wxWindow* parent, ktDoc& doc, const ktTableDataPtr& data) override;
    std::deque<std::optional<ktPlotChoices>> plotAnswers;
    // The title of every plot dialog shown.
    std::vector<wxString> plotDialogs;
    std::deque<std::optional<ktTableChoices>> tableAnswers;
    int tableDialogs = 0;
    std::deque<std::optional<wxString>> texts;
    std::vector<ktTextEditorInput> textEditorsShown;

    // The curve dialogs answer with the next scripted entry as typed, or are cancelled for
    // an empty entry (and when the script has run out). An entry goes through the dialog's
    // own checks: a refusal is recorded in `shown` with its message and caption, and ends
    // the dialog as a cancel.
    bool RunNewFunctionDialog(wxWindow* parent, ktDoc& doc, ktFunctionValues& values) override;
    bool RunNewLocusDialog(wxWindow* parent, ktDoc& doc, ktTraceValues& values) override;
    bool RunNewEnvelopeDialog(wxWindow* parent, ktDoc& doc, ktTraceValues& values) override;
    // Takes the next function, locus or envelope answer by the curve's kind, and records
    // the entry the dialog opened with.
    bool RunCurveRangeDialog(wxWindow* parent, ktDoc& doc, const ktItemWeakRef& curve) override;
    std::vector<ktTraceEntry> curveRangesShown;
    std::vector<ktFunctionEntry> functionRangesShown;
    std::deque<std::optional<ktFunctionEntry>> functionAnswers;
    std::deque<std::optional<ktTraceEntry>> locusAnswers;
    std::deque<std::optional<ktTraceEntry>> envelopeAnswers;
    int functionDialogs = 0;
    int locusDialogs = 0;
    int envelopeDialogs = 0;
    // The names each new locus or envelope dialog offered in its variable list, in order.
    std::vector<std::vector<wxString>> variablesOffered;

    // The conflict dialog records what it showed and ends with the next scripted answer;
    // Cancel when the script has run out. Annotating is chosen only where it is offered
    // (otherwise the answer is OK with discard, as a person's click would be).
    enum class ConflictAnswer { kDiscard, kAnnotate, kCancel };
    struct ConflictShown {
        wxString text;
        wxString discardLabel;
        wxString annotateLabel;
        bool annotateOffered;
    };
    int RunConflictDialog(ktResolveConstraintConflictDrawerDialog& dialog) override;
    std::deque<ConflictAnswer> conflictAnswers;
    std::vector<ConflictShown> conflictsShown;

    // The display-properties and Preferences dialogs are handed to the next scripted
    // action, which works the real dialog (typically through its grid's editors while the
    // modal loop runs) and answers how it ended; without one they end with Cancel unseen.
    int RunDisplayPropertiesDialog(ktDisplayPropertiesDialog& dialog) override;
    int RunSettingsDialog(ktSettingsDialog& dialog) override;
    std::deque<std::function<int(ktDisplayPropertiesDialog&)>> propertiesActions;
    std::deque<std::function<int(ktSettingsDialog&)>> settingsActions;
    int propertiesDialogs = 0;
    int settingsDialogs = 0;
    // A context menu records its entries, with the states its update handlers give them,
    // and then chooses the next scripted command id (none when the script has run out or
    // the entry is missing or disabled), as a click on that entry would.
    struct MenuEntryShown {
        int id;
        wxString path;  // the labels from the menu down, joined by " > "
        bool enabled;
        bool checked;
        wxBitmap picture;  // the entry's own picture; none for most entries
    };
    struct MenuShown {
        wxString title;
        wxPoint at;
        std::vector<MenuEntryShown> entries;
        // The entry of the id; null when the menu has none.
        const MenuEntryShown* Find(int id) const;
        // The separators and entries at the top level, in order ("-" for a separator,
        // else the label); shows the layout.
        std::vector<wxString> topLevel;
    };
    void PopupMenu(wxWindow* window, wxMenu& menu, const wxPoint& at) override;
    std::deque<int> menuChoices;
    std::vector<MenuShown> menusShown;
    // A print job is handed to the next scripted action, which may print the real
    // printout (to a file, say) and answers how the job ended; a cancel when the script
    // has run out.
    wxPrinterError RunPrintJob(wxWindow* parent, wxPrintDialogData& data, wxPrintout& printout) override;
    std::deque<std::function<wxPrinterError(wxPrintDialogData&, wxPrintout&)>> printActions;
    int printJobs = 0;
    // The toolkit's preview, handed to the next scripted action, which may spoil it as a
    // system without a usable printer does (SetOk(false)).
    std::unique_ptr<wxPrintPreviewBase> MakePrintPreview(wxPrintout* shown, wxPrintout* printed,
                                                         wxPrintDialogData& data) override;
    std::deque<std::function<void(wxPrintPreviewBase&)>> previewActions;
    int previewsMade = 0;
    // A message dialog with its own buttons is recorded in `shown` (its message, its title
    // as the caption, style 0) and answers the next of `customAnswers`; its first button
    // when the script has run out.
    int RunCustomDialog(ktCustomDialog& dialog) override;
    std::deque<int> customAnswers;
    // The angle mode question is handed to the next scripted action, which works the real
    // dialog and answers how it ended; a cancel when the script has run out.
    int RunFileAngleModeDialog(wxDialog& dialog) override;
    std::deque<std::function<int(wxDialog&)>> angleModeActions;
    int angleModeDialogs = 0;
    // An export dialog is built (its grid filled from the settings) and handed to the
    // next scripted action, which sets rows and answers as OK would (typically
    // `dialog.Accept() ? wxID_OK : wxID_CANCEL`); a cancel when the script has run out.
    // The title of every export dialog is recorded.
    int RunExportDialog(ktExportDialog& dialog) override;
    std::deque<std::function<int(ktExportDialog&)>> exportActions;
    std::vector<wxString> exportDialogsShown;
    // The About box is handed to the next scripted action (none: closed with OK at once).
    int RunAboutDialog(wxDialog& dialog) override;
    std::deque<std::function<int(wxDialog&)>> aboutActions;
    int aboutDialogs = 0;
    // Text entries and choice lists answer from their scripts (none: Cancel); every one
    // asked is recorded with its caption and, for lists, its choices.
    bool AskText(wxWindow* parent, const wxString& message, const wxString& caption, wxString& text) override;
    bool ChooseFromList(wxWindow* parent, const wxString& message, const wxString& caption,
                        const wxArrayString& choices, bool many, const wxString& name,
                        std::vector<int>& chosen) override;
    std::deque<std::optional<wxString>> textAnswers;
    std::deque<std::optional<std::vector<int>>> listAnswers;
    std::vector<wxString> textCaptions;
    std::vector<wxArrayString> listChoices;
    // Tool dialogs are handed to the next scripted action in the same way.
    int RunToolDialog(wxDialog& dialog) override;
    // The figure browser runs the script inside its modal loop and is cancelled when the
    // script leaves it open; without a script it is cancelled at once.
    int RunFigureBrowser(wxDialog& dialog) override;
    std::function<void(wxDialog&)> figureBrowserScript;
    int figureBrowsers = 0;
    std::deque<std::function<int(wxDialog&)>> toolDialogActions;
    // Records the chooser's message (in `choosers`) and answers the next of `fileLists`;
    // a cancel (no files) when they have run out.
    wxArrayString ChooseFilesToOpen(wxWindow* parent, const wxString& message, const wxString& wildcard) override;
    std::deque<wxArrayString> fileLists;
    // The save-to-gallery dialog likewise, counted; a cancel when the script has run out.
    int RunSaveFigureDialog(wxDialog& dialog) override;
    std::deque<std::function<int(wxDialog&)>> saveFigureActions;
    int saveFigureDialogs = 0;
};

}  // namespace qb
