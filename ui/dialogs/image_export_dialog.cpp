/*
 * Asks for the output file first, then shows it in a dialog loaded from resources where the
 * resolution is typed. Execute fixes the order: loading comes first because it finds the labels
 * and the DPI field that later steps fill, and the file label is fitted after the choice. path_
 * and typeIndex_ carry the result from ChooseFile through Validate to the caller, and settings are
 * written only once validation has passed.
 */
#include "ui/dialogs/image_export_dialog.h"

#include <wx/config.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "ui/dialogs/export_rules.h"
#include "ui/widgets/xml_resource_ex.h"

namespace qb {

namespace {

constexpr const char* kSettingsGroup = "/ImageExport";
constexpr const char* kDpiKey = "DPI";
constexpr const char* kTypeKey = "ImageType";

wxString TranslatedDescription(int type) { return wxGetTranslation(export_rules::TypeDescription(type)); }

// "BMP file (*.bmp)|*.bmp|JPEG file (*.jpg)|*.jpg|..."
wxString Wildcard() {
    wxString wildcard;
    // The filters follow the type numbers, so the save dialog's filter index serves directly as a
    // type index.
    for (int type = 0; type < export_rules::kFileTypeCount; ++type) {
        if (type > 0) wildcard += "|";
        wildcard += TranslatedDescription(type) + "|*." + export_rules::TypeExtension(type);
    }
    return wildcard;
}

}  // namespace

// Only records the parent; the window itself is created in LoadFromResource, which reads the
// parent back through GetParent.
ktImageExportDialog::ktImageExportDialog(wxWindow* parent) { SetParent(parent); }

bool ktImageExportDialog::Execute() {
    if (!LoadFromResource()) return false;
    const bool chosen = ChooseFile();
    Centre(wxBOTH);
    FitFileLabel();
    if (!chosen || RunModal() != wxID_OK) return false;
    // The toolkit's OK handling validates before it closes the dialog. A second pass changes
    // nothing, as the extension is then in place, and it covers a RunModal override that bypasses
    // that handling.
    if (!Validate()) return false;
    SaveSettings();
    return true;
}

bool ktImageExportDialog::LoadFromResource() {
    wxXmlResource* layouts = wxXmlResourceEx::Get();
    if (layouts == nullptr || !layouts->LoadDialog(this, GetParent(), wxS("IMAGE_EXPORT_DIALOG"))) return false;
    // A control that is missing or of another class gives null, and loading then fails as a whole.
    typeLabel_ = dynamic_cast<wxStaticText*>(FindWindow(wxXmlResource::GetXRCID(wxS("IMAGE_EXPORT_TYPE"))));
    dpi_ = dynamic_cast<wxTextCtrl*>(FindWindow(wxXmlResource::GetXRCID(wxS("IMAGE_EXPORT_DPI"))));
    fileLabel_ = dynamic_cast<wxStaticText*>(FindWindow(wxXmlResource::GetXRCID(wxS("IMAGE_EXPORT_FILENAME"))));
    if (typeLabel_ == nullptr || dpi_ == nullptr || fileLabel_ == nullptr) return false;
    LoadSettings();
    return true;
}

void ktImageExportDialog::LoadSettings() {
    wxString dpi = wxString::Format("%d", kDefaultDpi);
    int type = 0;
    // Passing false keeps the toolkit from creating a configuration object; without one the
    // defaults stand.
    if (wxConfigBase* config = wxConfigBase::Get(false)) {
        dpi = config->Read(wxString(kSettingsGroup) + "/" + kDpiKey, dpi);
        type = static_cast<int>(config->ReadLong(wxString(kSettingsGroup) + "/" + kTypeKey, 0));
    }
    // A type from an edited configuration file outside the table falls back to the first.
    typeIndex_ = type >= 0 && type < export_rules::kFileTypeCount ? type : 0;
    // Sets the text without a text event. The stored text is not checked here; Validate does that.
    dpi_->ChangeValue(dpi);
}

void ktImageExportDialog::SaveSettings() const {
    wxConfigBase* config = wxConfigBase::Get(false);
    if (config == nullptr || dpi_ == nullptr) return;
    config->Write(wxString(kSettingsGroup) + "/" + kDpiKey, dpi_->GetValue());
    config->Write(wxString(kSettingsGroup) + "/" + kTypeKey, static_cast<long>(typeIndex_));
    config->Flush();
}

// Converts without a range check: " 300 " gives 300 and "0" gives 0. The limits hold only once
// Validate has passed.
int ktImageExportDialog::GetDpi() const {
    long value = 0;
    if (dpi_ == nullptr || !wxString(dpi_->GetValue()).Trim(true).Trim(false).ToLong(&value, 10)) return kDefaultDpi;
    return static_cast<int>(value);
}

// With the PNG filter (3), "plot" becomes "plot.png", "plot.PNG" is kept, "plot.jpeg" is kept and
// switches the type to 1, and "plot.gif" shows the error and asks again.
bool ktImageExportDialog::ChooseFile() {
    const wxString wildcard = Wildcard();
    for (;;) {
        const wxFileName current(path_);
        wxString path;
        int filter = typeIndex_;
        if (!ShowSaveDialog(wxGetTranslation(wxS("Export Image File")), current.GetPath(wxPATH_GET_VOLUME),
                            current.GetFullName(), wildcard, typeIndex_, path, filter))
            return false;
        const wxString extension = wxFileName(path).GetExt();
        if (extension.empty()) {
            // The name alone says nothing of the type: ask again from the filter's type.
            SetFilePath(export_rules::WithTypeExtension(path, filter));
            AcceptType(filter);
            return true;
        }
        if (extension.IsSameAs(export_rules::TypeExtension(filter), false)) {
            SetFilePath(path);
            AcceptType(filter);
            return true;
        }
        // "plot.jpeg" under the JPEG filter also gets here, as the test above compares with "jpg"
        // alone.
        const int byExtension = export_rules::TypeIndexOfExtension(extension);
        if (byExtension >= 0) {
            // The typed extension wins over the filter.
            SetFilePath(path);
            AcceptType(byExtension);
            return true;
        }
        ShowError(wxString::Format(wxGetTranslation(wxS("Invalid file type (*.%s)")), extension),
                  wxGetTranslation(wxS("Image Export Error")));
        // The next round offers the same folder and "plot" instead of the refused "plot.gif",
        // under the filter last chosen.
        wxFileName stripped(path);
        stripped.ClearExt();
        path_ = stripped.GetFullPath();
        typeIndex_ = filter;
    }
}

void ktImageExportDialog::SetFilePath(const wxString& path) {
    path_ = path;
    if (fileLabel_ != nullptr) fileLabel_->SetLabel(path);
}

void ktImageExportDialog::AcceptType(int type) {
    typeIndex_ = type;
    if (typeLabel_ != nullptr) typeLabel_->SetLabel(TranslatedDescription(type));
}

// Works from path_, not from the label's text, so repeated calls lose nothing: "abcdefgh" may show
// as "ab...gh".
void ktImageExportDialog::FitFileLabel() {
    if (fileLabel_ == nullptr) return;
    const int width = fileLabel_->GetClientSize().x;
    wxClientDC dc(fileLabel_);
    // Without the label's own font the measured widths would not match the drawn text.
    dc.SetFont(fileLabel_->GetFont());
    const auto measure = [&dc](const wxString& text) { return dc.GetTextExtent(text).x; };
    // The label shows its text as it is: no mnemonics from the path's ampersands.
    fileLabel_->SetLabelText(export_rules::ShortenPathToFit(path_, width, measure));
}

bool ktImageExportDialog::Validate() {
    int dpi = 0;
    if (dpi_ == nullptr || !export_rules::ParseDpi(dpi_->GetValue(), dpi)) {
        ShowError(wxString::Format(wxGetTranslation(wxS("DPI must be an integer from 1 to %i\n")),
                                   export_rules::kMaximumDpi),
                  wxGetTranslation(wxS("DPI Error")));
        if (dpi_ != nullptr) {
            dpi_->SetFocus();
            dpi_->SelectAll();
        }
        return false;
    }
    if (path_.empty()) {
        ShowError(wxGetTranslation(wxS("Please enter the full path of the output file.\n")),
                  wxGetTranslation(wxS("FileName Error")));
        return false;
    }
    // Reached only when both checks pass, so a refused dialog leaves path_ as it was.
    path_ = export_rules::WithTypeExtension(path_, typeIndex_);
    return true;
}

bool ktImageExportDialog::ShowSaveDialog(const wxString& message, const wxString& folder, const wxString& file,
                                         const wxString& wildcard, int filterIndex, wxString& path,
                                         int& chosenFilter) {
    wxFileDialog chooser(this, message, folder, file, wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                         wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    chooser.SetFilterIndex(filterIndex);
    if (chooser.ShowModal() != wxID_OK) return false;
    // The outputs are written only after OK; Cancel leaves the caller's values alone.
    path = chooser.GetPath();
    chosenFilter = chooser.GetFilterIndex();
    return true;
}

void ktImageExportDialog::ShowError(const wxString& message, const wxString& caption) {
    wxMessageBox(message, caption, wxOK | wxICON_ERROR, this);
}

}  // namespace qb
