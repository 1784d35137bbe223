#pragma once

// The dialogs that set up a page or applet export before it runs, each one property grid
// over a copy of the document's export settings that the caller made:
//   ktJavaAppletGeneratorDialog          the applet's folder and name, its inputs (engine
//                                        variables as sliders or text boxes) and outputs;
//   ktMathematicaAppletGeneratorDialog   the inputs and outputs only;
//   ktHtmlExportDialog                   the page's folder, file, title, header and footer,
//                                        the results it shows and the forms it offers.
// On OK the grid goes back into the copy; the output folder is remembered per dialog in
// the configuration ("/Settings/<name>.OutputDir").

#include <functional>

#include <wx/string.h>
#include <wx/variant.h>

#include "doc/model/export_settings.h"
#include "ui/widgets/dialog_ex.h"

class wxPropertyGrid;
class wxPGProperty;

namespace qb {

class ktDoc;

class ktExportDialog : public wxDialogEx {
  public:
    // Shows a message and answers wxOK, wxYES or wxNO; the toolkit's message box by default.
    using Messenger = std::function<int(const wxString& message, const wxString& caption, long style)>;

    ktExportDialog(wxWindow* parent, ktDoc* document, ktExportSettings& settings);
    ktExportDialog(const ktExportDialog&) = delete;
    ktExportDialog& operator=(const ktExportDialog&) = delete;

    virtual wxString GetTitleText() const = 0;
    virtual wxString GetConfigName() const = 0;
    void SetMessenger(Messenger messenger) { messenger_ = std::move(messenger); }

    // Loads the layout and fills the grid from the settings (once); false when the layout
    // cannot be loaded.
    bool Build();
    // Build, the modal loop, and after OK the grid into the settings.
    int ShowModal() override;
    // What OK does: the checks, then the grid into the settings. False, with the dialog
    // and the settings as they were, when a check refuses.
    bool Accept();
    // The checks of OK; a refusal shows its message.
    bool Validate() override;

    wxPropertyGrid* GetGrid() const { return grid_; }
    // The row of the name ("a.Label" for a child), null when there is none.
    wxPGProperty* FindRow(const wxString& name) const;
    // Sets the row's value as a user would; false when there is no such row.
    bool SetRowValue(const wxString& name, const wxVariant& value);

  protected:
    ktDoc* GetDocument() const { return document_; }
    ktExportSettings& GetSettings() const { return settings_; }
    // The document's title without its extension.
    wxString GetDocumentBaseName() const;
    int ShowMessage(const wxString& message, const wxString& caption, long style) const;
    // "The file %s already exists.  Do you want to overwrite it?"; true to go on.
    bool AcceptOverwrite(const wxString& path, const wxString& shownName) const;
    // A refusal: the message under the caption "Export Error"; always false.
    bool Refuse(const wxString& message) const;

    wxString ReadText(const wxString& name) const;
    bool ReadBool(const wxString& name) const;
    wxPGProperty* AppendCategory(const wxString& label);
    wxPGProperty* Append(wxPGProperty* row);
    wxPGProperty* AppendIn(wxPGProperty* parent, wxPGProperty* row);

    // The rows above the inputs and outputs; nothing in the base.
    virtual void BuildSettingsPage() {}
    // The rows below the outputs; nothing in the base.
    virtual void BuildExtraPages() {}
    // Whether the dialog offers the engine variables as inputs.
    virtual bool OffersInputs() const { return true; }

  private:
    void LoadOutputDirectory();
    void SaveOutputDirectory() const;
    void BuildInputsPage();
    void AddInputRow(const wxString& name);
    void BuildOutputsPage();
    void AddOutputRow(const wxString& name);
    void ApplyToSettings();
    // The variables offered as inputs: those whose name reads the same in an applet.
    std::vector<wxString> InputNames() const;
    // The measurements, then the expressions, whose results are complete.
    std::vector<wxString> OutputNames() const;

    ktDoc* document_;
    ktExportSettings& settings_;
    wxPropertyGrid* grid_ = nullptr;
    Messenger messenger_;
    bool built_ = false;
};

class ktJavaAppletGeneratorDialog final : public ktExportDialog {
  public:
    using ktExportDialog::ktExportDialog;
    wxString GetTitleText() const override;
    wxString GetConfigName() const override { return wxS("JavaDialog"); }
    bool Validate() override;
    // The folder of "Output Directory" joined with "Applet Name" + ".java".
    wxString GetAppletFilePath() const;

  protected:
    void BuildSettingsPage() override;
};

class ktMathematicaAppletGeneratorDialog final : public ktExportDialog {
  public:
    using ktExportDialog::ktExportDialog;
    wxString GetTitleText() const override;
    wxString GetConfigName() const override { return wxS("MathematicaDialog"); }
};

class ktHtmlExportDialog final : public ktExportDialog {
  public:
    ktHtmlExportDialog(wxWindow* parent, ktDoc* document, ktHtmlSettings& settings)
        : ktExportDialog(parent, document, settings), html_(settings) {}
    wxString GetTitleText() const override;
    wxString GetConfigName() const override { return wxS("HtmlDialog"); }
    bool Validate() override;
    // The page's file name as typed, with the extension "html" when it has none.
    static wxString PageFileName(const wxString& typed);

  protected:
    void BuildSettingsPage() override;
    void BuildExtraPages() override;
    bool OffersInputs() const override { return false; }

  private:
    ktHtmlSettings& html_;
};

}  // namespace qb
