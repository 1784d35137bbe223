/*
 * Lets the user edit a table's looks, row count and limits in a property grid, and copies the
 * values into the table data after OK. BuildGrid fills the rows from the data when the dialog is
 * made. On OK, wxDialog calls Validate, which hands the row texts to CheckTableDataRows and keeps
 * the dialog open on a fault; once the modal loop has ended with wxID_OK, ShowModal calls
 * WriteData, which reads the rows again. The row names, such as "min" or "titlefont", tie these
 * steps together and must agree in all of them.
 */
#include "ui/plots/windows/table_properties_dialog.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>

#include "ui/plots/windows/properties_grid_rows.h"

namespace qb {

// Stops at the first fault, in the order min, max, row count, then the order of the limits, then
// the range of the count. With "a" as min and "12a" as rows, only min is reported.
wxString CheckTableDataRows(const wxString& min, const wxString& max, const wxString& rows, const wxString& variable,
                            wxString* faultyRow) {
    double start = 0.0;
    double end = 0.0;
    long count = 0;
    // Used for texts that cannot be parsed. The two later checks return their message directly and
    // leave faultyRow as the caller set it.
    const auto fault = [faultyRow](const wxChar* row, const wxString& message) {
        if (faultyRow) *faultyRow = row;
        return message;
    };
    if (!ParseRowDouble(min, start))
        return fault(wxS("min"), wxString::Format(_("%s Min must be a number such as -2.5, not '%s'."), variable,
                                                  wxString(min).Trim().Trim(false)));
    if (!ParseRowDouble(max, end))
        return fault(wxS("max"), wxString::Format(_("%s Max must be a number such as 10, not '%s'."), variable,
                                                  wxString(max).Trim().Trim(false)));
    if (!ParseRowInteger(rows, count))
        return fault(wxS("rows"), wxString::Format(_("Row Count must be a whole number such as 20, not '%s'."),
                                                   wxString(rows).Trim().Trim(false)));
    // Written as a negation so that a NaN is refused too: a comparison with NaN is false, and
    // start >= end would let it pass.
    if (!(start < end))
        return _("There is an error with the table bounds.  Please make sure the min value is less than the max "
                 "value.");
    // 1 and 5000 pass, 0 and 5001 do not. The message says "less than", hence the limit plus one,
    // 5001.
    if (count < 1 || count > kMaxTableRows)
        return wxString::Format(
            _("The number of rows in a table must be an integer greater than zero and less than %d."),
            kMaxTableRows + 1);
    return wxString();
}

// The order matters: BuildGrid needs grid_, and the dialog can be fitted only when its rows are
// in. Null data becomes a fresh table, so data_ can be used without a check.
ktTablePropertiesDialog::ktTablePropertiesDialog(wxWindow* parent, const ktTableDataPtr& data,
                                                 const wxString& caption)
    : wxDialogEx(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                 wxS("dialogBox")),
      data_(data ? data : std::make_shared<ktTableData>()) {
    grid_ = AddPropertiesGrid(*this);
    BuildGrid();
    FinishPropertiesDialog(*this);
}

void ktTablePropertiesDialog::BuildGrid() {
    const ktTableProperties& properties = data_->properties;
    grid_->Append(new wxPropertyCategory(_("Table Title")));
    grid_->Append(new wxStringProperty(_("Title"), wxS("title"), properties.GetTitle()));
    grid_->Append(MakeFontRow(_("Title Font"), wxS("titlefont"), properties.GetTitleFont(),
                              properties.GetTitleColour()));
    grid_->Append(new wxPropertyCategory(_("Display")));
    grid_->Append(MakeFontRow(_("Font"), wxS("font"), properties.GetFont(), properties.GetFontColour()));
    grid_->Append(new wxBoolProperty(_("Show Row Labels"), wxS("labels"), properties.GetShowRowLabels()));
    // Each choice carries the alignment number itself, with 0 for left, so the number
    // ReadRowNumber returns goes to SetHorizontalAlignment without translation.
    wxPGChoices horizontal;
    horizontal.Add(_("Left"), 0);
    horizontal.Add(_("Center"), wxALIGN_CENTRE);
    horizontal.Add(wxS("Right"), wxALIGN_RIGHT);
    grid_->Append(new wxEnumProperty(_("Horizontal Alignment"), wxS("horz"), horizontal,
                                     properties.GetHorizontalAlignment()));
    // Same scheme as above; here 0 means top.
    wxPGChoices vertical;
    vertical.Add(_("Top"), 0);
    vertical.Add(_("Center"), wxALIGN_CENTRE);
    vertical.Add(wxS("Bottom"), wxALIGN_BOTTOM);
    grid_->Append(
        new wxEnumProperty(_("Vertical Alignment"), wxS("vert"), vertical, properties.GetVerticalAlignment()));
    grid_->Append(new wxPropertyCategory(_("Data")));
    // Typed as text, so that what is no number reaches the dialog's own check and message.
    grid_->Append(new wxStringProperty(_("Row Count"), wxS("rows"), wxString::Format(wxS("%d"), data_->rows)));
    // For a variable named "x" the labels read "x Min" and "x Max", the wording the messages of
    // CheckTableDataRows use.
    const wxString variable = data_->GetVariableName();
    grid_->Append(MakeNumberRow(wxString::Format(_("%s Min"), variable), wxS("min"), data_->start));
    grid_->Append(MakeNumberRow(wxString::Format(_("%s Max"), variable), wxS("max"), data_->end));
}

// Returning false keeps the dialog open with the user's entries. After a fault in the limits'
// order or in the size of the count faultyRow is empty, and the selection stays where it was.
bool ktTablePropertiesDialog::Validate() {
    wxString faultyRow;
    const wxString problem =
        CheckTableDataRows(ReadRowText(*grid_, wxS("min")), ReadRowText(*grid_, wxS("max")),
                           ReadRowText(*grid_, wxS("rows")), data_->GetVariableName(), &faultyRow);
    if (problem.empty()) return true;
    wxMessageBox(problem, _("Validation Error"), wxOK | wxICON_ERROR, this);
    // The row that holds the fault is the one to type in next.
    if (!faultyRow.empty()) grid_->SelectProperty(faultyRow, true);
    return false;
}

int ktTablePropertiesDialog::ShowModal() {
    const int result = wxDialogEx::ShowModal();
    if (result == wxID_OK) WriteData();
    return result;
}

// Can also be called without Validate: a limit that cannot be parsed or a count outside 1 to 5000
// then leaves the old value in the data. That min is below max is checked by Validate alone.
void ktTablePropertiesDialog::WriteData() {
    double start = 0.0;
    double end = 0.0;
    long rows = 0;
    if (ParseRowDouble(ReadRowText(*grid_, wxS("min")), start)) data_->start = start;
    if (ParseRowDouble(ReadRowText(*grid_, wxS("max")), end)) data_->end = end;
    if (ParseRowInteger(ReadRowText(*grid_, wxS("rows")), rows) && rows >= 1 && rows <= kMaxTableRows)
        data_->rows = static_cast<int>(rows);
    ktTableProperties& properties = data_->properties;
    properties.SetShowRowLabels(grid_->GetPropertyByName(wxS("labels"))->GetValue().GetBool());
    properties.SetHorizontalAlignment(static_cast<int>(ReadRowNumber(*grid_, wxS("horz"))));
    properties.SetVerticalAlignment(static_cast<int>(ReadRowNumber(*grid_, wxS("vert"))));
    // Shared by both font rows. ReadFontRow sets the two together when it succeeds, so nothing of
    // the cell font reaches the title.
    ktFontDescription font;
    ktColour colour;
    if (ReadFontRow(*grid_, wxS("font"), font, colour)) {
        properties.SetFont(font);
        properties.SetFontColour(colour);
    }
    properties.SetTitle(ReadRowText(*grid_, wxS("title")));
    if (ReadFontRow(*grid_, wxS("titlefont"), font, colour)) {
        properties.SetTitleFont(font);
        properties.SetTitleColour(colour);
    }
}

}  // namespace qb
