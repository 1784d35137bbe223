/*
 * Converts page setup between the document's record and wxWidgets' records. The dialog runs over a
 * converted copy, and the caller's data is replaced only after OK, so a cancel leaves it
 * untouched. The way back starts from the old data, so fields not carried across keep their
 * values.
 */
#include "ui/drawview/page_setup_dialog.h"

#include <cmath>

#include <wx/printdlg.h>

namespace qb {

wxPrintData MakePrintData(const ktPageSetupData& data) {
    wxPrintData print;
    print.SetPaperId(static_cast<wxPaperSize>(data.paperId));
    print.SetPaperSize(wxSize(data.paperSize.width, data.paperSize.height));
    print.SetOrientation(data.orientation == ktPageSetupData::kLandscape ? wxLANDSCAPE : wxPORTRAIT);
    return print;
}

wxPageSetupDialogData ToToolkitPageSetup(const ktPageSetupData& data) {
    // The orientation travels inside the print data; the dialog data has no setter for it.
    wxPageSetupDialogData toolkit(MakePrintData(data));
    toolkit.SetPaperId(static_cast<wxPaperSize>(data.paperId));
    toolkit.SetPaperSize(wxSize(data.paperSize.width, data.paperSize.height));
    toolkit.SetMarginTopLeft(wxPoint(data.marginLeft, data.marginTop));
    toolkit.SetMarginBottomRight(wxPoint(data.marginRight, data.marginBottom));
    return toolkit;
}

ktPageSetupData FromToolkitPageSetup(const wxPageSetupDialogData& toolkit, const ktPageSetupData& base) {
    ktPageSetupData data = base;
    // The transverse and small variants the toolkit's dialog offers are the plain papers
    // of the same size for the document.
    data.paperId = ktPageSetupData::NormalisePaperId(static_cast<int>(toolkit.GetPaperId()));
    const wxSize paper = toolkit.GetPaperSize();
    data.paperSize = {paper.x, paper.y};
    data.orientation = toolkit.GetPrintData().GetOrientation() == wxLANDSCAPE ? ktPageSetupData::kLandscape
                                                                            : ktPageSetupData::kPortrait;
    const wxPoint topLeft = toolkit.GetMarginTopLeft();
    const wxPoint bottomRight = toolkit.GetMarginBottomRight();
    data.marginLeft = topLeft.x;
    data.marginTop = topLeft.y;
    data.marginRight = bottomRight.x;
    data.marginBottom = bottomRight.y;
    // Inches are derived again only when a millimetre value differs, since rounding loses them: 1
    // inch kept as 25 mm would come back as about 0.984.
    const bool marginsChanged = data.marginLeft != base.marginLeft || data.marginTop != base.marginTop ||
                                data.marginRight != base.marginRight || data.marginBottom != base.marginBottom;
    if (marginsChanged) data.SetInchMarginsFromMillimetres();
    return data;
}

bool RunPageSetupDialog(wxWindow* parent, ktPageSetupData& data) {
    wxPageSetupDialogData toolkit = ToToolkitPageSetup(data);
    wxPageSetupDialog dialog(parent, &toolkit);
    if (dialog.ShowModal() != wxID_OK) return false;
    // The dialog edits its own copy, so the result is read from it and not from the local record.
    // The old data serves as base and is overwritten only once the new value is complete.
    data = FromToolkitPageSetup(dialog.GetPageSetupDialogData(), data);
    return true;
}

}  // namespace qb
