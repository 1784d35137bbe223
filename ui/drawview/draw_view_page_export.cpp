// Exporting the figure as a web page, a Java applet or a Mathematica dynamic module. Each
// command edits a copy of the document's export settings in its dialog; after OK the copy
// becomes the document's (and is saved with it) and the export runs: the page after the
// user has framed the region to picture, the applet into <folder>/<name>.java, the module
// onto the clipboard. Every failure tells the user which file or what went wrong.

#include <algorithm>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/wupdlock.h>

#include "doc/model/doc.h"
#include "ui/draw/view_transform.h"
#include "ui/drawview/canvas.h"
#include "ui/drawview/dialog_runner.h"
#include "ui/drawview/draw_view.h"
#include "ui/drawview/opened_clipboard.h"
#include "ui/export/applet_file.h"
#include "ui/export/export_dialogs.h"
#include "ui/export/html_page_writer.h"
#include "ui/export/result_picture.h"
#include "ui/modes/file_export_modes.h"

namespace qb {

namespace {

// The applet shows the figure with a tenth to spare.
constexpr double kAppletMargin = 1.1;

constexpr const char* kSelectOneResultForModule = wxTRANSLATE(
    "Select one measurement, value constraint or expression with a result to copy the figure as a Mathematica "
    "module.");

void ShowExportError(const wxString& message) {
    ktDialogRunner::Get().ShowMessage(nullptr, message, wxGetTranslation(wxS("Export Error")), wxOK | wxICON_ERROR);
}

// The dialog's messages go through the view's runner, so tests see and answer them.
void UseRunnerMessages(ktExportDialog& dialog) {
    dialog.SetMessenger([](const wxString& message, const wxString& caption, long style) {
        return ktDialogRunner::Get().ShowMessage(nullptr, message, caption, style);
    });
}

bool RunExportDialog(ktExportDialog& dialog) {
    UseRunnerMessages(dialog);
    return ktDialogRunner::Get().RunExportDialog(dialog) == wxID_OK;
}

}  // namespace

void ktDrawView::BindPageExportCommands() {
    const auto bindCommand = [this](const char* name, void (ktDrawView::*handler)(wxCommandEvent&),
                                    void (ktDrawView::*update)(wxUpdateUIEvent&)) {
        Bind(wxEVT_MENU, handler, this, CommandId(name));
        Bind(wxEVT_BUTTON, handler, this, CommandId(name));
        Bind(wxEVT_UPDATE_UI, update, this, CommandId(name));
    };
    bindCommand("FILE_EXPORT_HTML", &ktDrawView::OnExportHTML, &ktDrawView::OnUpdateEnable);
    bindCommand("FILE_EXPORT_JAVA_APPLET", &ktDrawView::OnExportJavaApplet, &ktDrawView::OnUpdateEnable);
    bindCommand("COPY_MATHEMATICA_APPLET", &ktDrawView::OnCopyMathematicaApplet, &ktDrawView::OnUpdateCopyResult);
}

wxString ktDrawView::GetPageExportDisabledReason(int commandId) const {
    if (commandId == CommandId("COPY_MATHEMATICA_APPLET") && !CanCopyResult())
        return wxGetTranslation(kSelectOneResultForModule);
    return wxString();
}

ktAppletBounds ktDrawView::GetAppletBounds() {
    const wxRect2DDouble extent = GetFigureWorldExtent();
    // World y grows upward: the rectangle's y is its bottom edge.
    return {extent.m_x - extent.m_width * (kAppletMargin - 1.0) / 2.0,
            extent.m_y - extent.m_height * (kAppletMargin - 1.0) / 2.0, extent.m_width * kAppletMargin,
            extent.m_height * kAppletMargin};
}

void ktDrawView::OnExportHTML(wxCommandEvent& /*event*/) {
    ktDoc* doc = GetDoc();
    if (doc == nullptr) return;
    ktHtmlSettings settings = doc->GetHtmlSettings();
    ktHtmlExportDialog dialog(GetCanvas(), doc, settings);
    if (!RunExportDialog(dialog)) return;
    // Kept even when the user then abandons the marquee.
    doc->SetHtmlSettings(settings);
    doc->Modify(true);
    const wxWindowUpdateLocker frozen(GetCanvas());
    // The keys of the marquee (Escape) go to the canvas.
    GetCanvas()->SetFocus();
    PushMode(std::make_shared<HTMLExportMode>(this));
}

bool ktDrawView::WriteHtmlPage(const ktHtmlSettings& settings, const wxRect& region) {
    ktHtmlPagePictures pictures;
    pictures.screenshot = [this, region] {
        wxImage image;
        return RenderCanvasRegion(image, region) ? image : wxImage();
    };
    pictures.typeset = [](const ktResult& result) { return RenderResultPicture(result); };
    ktHtmlPageWriter writer(GetDoc(), settings, std::move(pictures));
    if (writer.Write()) {
        // The header and footer may come from a document someone sent: the user publishing
        // the page hears what of them was left out, and why.
        if (!writer.GetMarkupNote().empty())
            ktDialogRunner::Get().ShowMessage(nullptr, writer.GetMarkupNote(), wxGetTranslation(wxS("Html Export")),
                                              wxOK | wxICON_INFORMATION);
        return true;
    }
    ShowExportError(wxGetTranslation(wxS("The web page was not exported.")) + wxS("\n") + writer.GetError());
    return false;
}

void ktDrawView::OnExportJavaApplet(wxCommandEvent& /*event*/) {
    ktDoc* doc = GetDoc();
    const ViewTransform* t = GetTransform();
    if (doc == nullptr || t == nullptr) return;
    ktAppletSettings settings = doc->GetAppletSettings();
    ktJavaAppletGeneratorDialog dialog(GetCanvas(), doc, settings);
    if (!RunExportDialog(dialog)) return;
    const wxWindowUpdateLocker frozen(GetCanvas());
    settings.bounds = GetAppletBounds();
    settings.pixelSize = t->PixelsToWorldLength(1);
    doc->SetAppletSettings(settings);
    doc->Modify(true);
    const wxString source = doc->GetAppletCode(0);
    const wxString path = dialog.GetAppletFilePath();
    if (source.empty()) {
        ShowExportError(wxString::Format(
            wxGetTranslation(wxS("The applet \"%s\" was not written: the figure has no calculations to export.")),
            path));
        return;
    }
    wxString error;
    if (!export_files::WriteJavaAppletFile(path, source, error))
        ShowExportError(wxGetTranslation(wxS("The applet was not exported.")) + wxS("\n") + error);
}

void ktDrawView::OnCopyMathematicaApplet(wxCommandEvent& /*event*/) {
    ktDoc* doc = GetDoc();
    if (doc == nullptr) return;
    ktAppletSettings settings = doc->GetAppletSettings();
    ktMathematicaAppletGeneratorDialog dialog(GetCanvas(), doc, settings);
    if (!RunExportDialog(dialog)) return;
    const OpenedClipboard clipboard;
    if (!clipboard.IsOpen()) {
        ShowExportError(wxGetTranslation(wxS("The module could not be put on the clipboard: another program is using it.")));
        return;
    }
    settings.bounds = GetAppletBounds();
    doc->SetAppletSettings(settings);
    doc->Modify(true);
    const wxString module = doc->GetAppletCode(1);
    if (module.empty()) {
        ShowExportError(wxGetTranslation(wxS("The figure has no calculations to copy as a Mathematica module.")));
        return;
    }
    auto composite = std::make_unique<wxDataObjectComposite>();
    composite->Add(new wxTextDataObject(module), true);
    wxTheClipboard->SetData(composite.release());
}

}  // namespace qb
