#pragma once

// ktImageExportDialog: what a picture export asks for. The system's save dialog chooses the
// file first; this small dialog then shows the chosen file, its type and the resolution
// in dots per inch, checks them when OK is pressed and remembers resolution and type in
// the configuration ("/ImageExport": "DPI", "ImageType"). Its layout comes from the
// resource archive ("IMAGE_EXPORT_DIALOG").

#include <wx/dialog.h>

#include "ui/widgets/dialog_ex.h"

class wxStaticText;
class wxTextCtrl;

namespace qb {

class ktImageExportDialog : public wxDialogEx {
public:
    explicit ktImageExportDialog(wxWindow* parent);
    ktImageExportDialog(const ktImageExportDialog&) = delete;
    ktImageExportDialog& operator=(const ktImageExportDialog&) = delete;

    // The whole run: the layout, the file, the dialog. True when the caller should export.
    bool Execute();

    const wxString& GetFilePath() const { return path_; }
    int GetTypeIndex() const { return typeIndex_; }
    // The typed resolution; 72 when the field holds no number.
    int GetDpi() const;

    // The resolution and the path are checked: a resolution outside 1..10000 or an empty
    // path keep the dialog open with a message; a good path takes the type's extension.
    bool Validate() override;

    // Steps of Execute, open for the tests.
    bool LoadFromResource();
    // The save dialog, again until a usable file is chosen; false after Cancel.
    bool ChooseFile();
    // The file label shows the path, shortened in the middle to fit.
    void FitFileLabel();
    wxTextCtrl* GetDpiField() const { return dpi_; }
    wxStaticText* GetTypeLabel() const { return typeLabel_; }
    wxStaticText* GetFileLabel() const { return fileLabel_; }

    static constexpr int kDefaultDpi = 72;

protected:
    // The system's save dialog: the chosen path and filter index, or false after Cancel.
    virtual bool ShowSaveDialog(const wxString& message, const wxString& folder, const wxString& file,
                                const wxString& wildcard, int filterIndex, wxString& path, int& chosenFilter);
    // A modal message over the dialog.
    virtual void ShowError(const wxString& message, const wxString& caption);
    // The dialog's own run: wxID_OK or another end.
    virtual int RunModal() { return ShowModal(); }

private:
    void LoadSettings();
    void SaveSettings() const;
    void SetFilePath(const wxString& path);
    void AcceptType(int type);

    wxStaticText* typeLabel_ = nullptr;
    wxTextCtrl* dpi_ = nullptr;
    wxStaticText* fileLabel_ = nullptr;
    // The full path; the file label may show it shortened.
    wxString path_;
    int typeIndex_ = 0;
};

}  // namespace qb
