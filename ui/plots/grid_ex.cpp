/*
 * Turns a grid's cells into tab-separated text or an HTML table, puts either on the clipboard, and
 * previews or prints the whole grid. Both exports walk the cells row by row and read them through
 * GetCellText, which asks the value table directly. The two copy methods share one helper, so the
 * HTML goes to the clipboard as plain text too. Print leaves the page layout to wxGridPrintout and
 * deals with ownership, printer settings and error messages.
 */
#include "ui/plots/grid_ex.h"

#include <memory>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/prntbase.h>

#include "ui/plots/grid_printout.h"

namespace qb {

namespace {

constexpr const char* kNonBreakingSpace = "&nbsp;";

// The placeholder bypasses the escaping, which would turn its ampersand into visible text.
wxString HtmlCellText(const wxString& text) { return text.empty() ? wxString(kNonBreakingSpace) : EscapeHtmlText(text); }

// The locker closes the clipboard on return. The clipboard takes over the composite, and the
// composite its text object, so neither is deleted here; they are created only once the clipboard
// is open.
bool PutTextOnClipboard(const wxString& text) {
    wxClipboardLocker locker;
    if (!locker) return false;
    auto* composite = new wxDataObjectComposite();
    composite->Add(new wxTextDataObject(text), true);
    return wxTheClipboard->SetData(composite);
}

}  // namespace

// A single pass over the source, so the ampersand of a reference just written is not escaped
// again.
wxString EscapeHtmlText(const wxString& text) {
    wxString escaped;
    escaped.reserve(text.size());
    for (const wxUniChar c : text) {
        if (c == '&') escaped += wxS("&amp;");
        else if (c == '<') escaped += wxS("&lt;");
        else if (c == '>') escaped += wxS("&gt;");
        else escaped += c;
    }
    return escaped;
}

wxString wxGridEx::GetCellText(int row, int col) const {
    wxGridTableBase* table = GetTable();
    return table != nullptr ? table->GetValue(row, col) : wxString();
}

// Unselected cells leave no gap: with "1" and "3" selected in columns 0 and 2 of one row and "5"
// in a later row, the result is 1, tab, 3, line feed, 5.
wxString wxGridEx::GetAsText(bool all) const {
    wxString text;
    for (int row = 0; row < GetNumberRows(); ++row) {
        bool firstInRow = true;
        for (int col = 0; col < GetNumberCols(); ++col) {
            if (!all && !IsInSelection(row, col)) continue;
            if (firstInRow) {
                if (!text.empty()) text += wxS("\n");
                firstInRow = false;
            } else {
                text += wxS("\t");
            }
            text += GetCellText(row, col);
        }
    }
    return text;
}

wxString wxGridEx::GetAsHTML() const {
    if (!IsSelection()) return wxString();
    wxString html = wxS("<html>\n<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"5\">\n<tr>\n");
    for (int col = 0; col < GetNumberCols(); ++col) {
        html += wxS("<th align=\"center\" valign=\"bottom\">") + HtmlCellText(GetColLabelValue(col)) + wxS("</th>\n");
    }
    html += wxS("</tr>\n");
    for (int row = 0; row < GetNumberRows(); ++row) {
        bool any = false;
        for (int col = 0; col < GetNumberCols(); ++col) {
            if (!IsInSelection(row, col)) continue;
            // The row is opened at its first selected cell, so a row without one leaves no empty
            // table row.
            if (!any) html += wxS("<tr>\n");
            any = true;
            html += wxS("<td align=\"left\" valign=\"center\">") + HtmlCellText(GetCellText(row, col)) + wxS("</td>\n");
        }
        if (any) html += wxS("</tr>\n");
    }
    html += wxS("</table>\n</body>\n</html>\n");
    return html;
}

bool wxGridEx::CopyToClipboard() const { return PutTextOnClipboard(GetAsText(false)); }

bool wxGridEx::CopyAsHTMLToClipboard() const { return PutTextOnClipboard(GetAsHTML()); }

void wxGridEx::Print(bool preview, wxPrintData& settings) {
    auto first = std::make_unique<wxGridPrintout>(this, wxGridPrintout::kAllLabels);
    auto second = std::make_unique<wxGridPrintout>(this, wxGridPrintout::kAllLabels);
    if (preview) {
        wxPrintDialogData data(settings);
        // The preview owns both printouts from here on: one to show pages, one to print from the
        // preview window.
        auto* printPreview = new wxPrintPreview(first.release(), second.release(), &data);
        if (!printPreview->IsOk()) {
            // This frees the two printouts as well.
            delete printPreview;
            wxMessageBox(_("There was a problem previewing.\nPlease check your printer setup."), _("Previewing"), wxOK,
                         this);
            return;
        }
        auto* frame = new wxPreviewFrame(printPreview, this, _("Table Print Preview"), wxPoint(10, 10),
                                         wxSize(600, 650), wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT,
                                         wxS("frame"));
        frame->Centre(wxBOTH);
        // Initialize creates the frame's canvas and controls and has to come before Show.
        frame->Initialize();
        frame->Show();
        return;
    }
    wxPrintDialogData data(settings);
    wxPrinter printer(&data);
    if (printer.Print(this, first.get(), true)) {
        settings = printer.GetPrintDialogData().GetPrintData();
    } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
        wxMessageBox(_("Printer error"), _("Printer..."), wxOK, this);
    }
}

}  // namespace qb
