/*
 * Builds the rows of a properties dialog's grid and reads their values back. A row is known only
 * by its name: the string given to a Make function is the one the Read functions must be given
 * later. Numbers travel as text, from MakeNumberRow through ReadRowText to ParseRowDouble or
 * ParseRowInteger, and the text is written and parsed by the C locale's rules, so the decimal
 * point is a point whatever the user's language.
 */
#include "ui/plots/windows/properties_grid_rows.h"

#include <wx/dialog.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/gui/display_toolkit.h"
#include "ui/dialogs/properties/display_property_rows.h"
#include "ui/dialogs/properties/property_editors.h"

namespace qb {

namespace {

// The choices the display-properties grid offers for a line's style or thickness.
std::vector<ktPropertyChoice> LineChoices(int flag) {
    // The mask holds one flag, so the front row is the one asked for; with no row the list of
    // choices is empty.
    const std::vector<ktPropertyRowSpec> rows = BuildPropertyRows(kPlotDisplayKind, ktPropertyMask::Of({flag}));
    return rows.empty() ? std::vector<ktPropertyChoice>() : rows.front().choices;
}

}  // namespace

// The dialog owns the grid and the sizer. Rows are appended by the caller, who calls
// FinishPropertiesDialog last.
wxPropertyGrid* AddPropertiesGrid(wxDialog& dialog) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const wxSize size(kPropertiesGridWidth, kPropertiesGridHeight);
    auto* grid = new wxPropertyGrid(&dialog, wxID_ANY, wxDefaultPosition, size, 0, wxS("wxPropertyGrid"));
    // Without a minimum size the final fit could shrink the grid below these dimensions.
    grid->SetMinSize(size);
    sizer->Add(grid, 1, wxALL | wxEXPAND, 5);
    sizer->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    dialog.SetSizer(sizer);
    return grid;
}

// Needs the sizer set by AddPropertiesGrid.
void FinishPropertiesDialog(wxDialog& dialog) { dialog.GetSizer()->SetSizeHints(&dialog); }

wxPGProperty* MakeFontRow(const wxString& label, const wxString& name, const ktFontDescription& font,
                          const ktColour& colour) {
    wxFontData data;
    data.SetInitialFont(MakeFont(font));
    data.SetColour(ToWxColour(colour));
    return new ktFontDataProperty(label, name, data);
}

wxPGProperty* MakeLineStyleRow(const wxString& label, const wxString& name, int style) {
    return new ktLineStyleProperty(label, name, LineChoices(kLineStyleFlag), style);
}

wxPGProperty* MakeLineThicknessRow(const wxString& label, const wxString& name, int width) {
    return new ktLineThicknessProperty(label, name, LineChoices(kLineWidthFlag), width);
}

wxPGProperty* MakeNumberRow(const wxString& label, const wxString& name, double value) {
    // Typed as text, so that what is no number reaches the dialog's own check and message.
    return new wxStringProperty(label, name, wxString::FromCDouble(value));
}

// A missing row reads like an empty one; the parse functions refuse both.
wxString ReadRowText(const wxPropertyGrid& grid, const wxString& name) {
    wxPGProperty* property = grid.GetPropertyByName(name);
    return property != nullptr ? property->GetValueAsString() : wxString();
}

// font and colour are written only when the result is true, so the caller's values survive a
// missing row or one of another type.
bool ReadFontRow(const wxPropertyGrid& grid, const wxString& name, ktFontDescription& font, ktColour& colour) {
    const auto* property = dynamic_cast<const ktFontDataProperty*>(grid.GetPropertyByName(name));
    if (property == nullptr) return false;
    font = DescribeFont(property->GetFontValue());
    colour = FromWxColour(property->GetColourValue());
    return true;
}

bool ReadColourRow(const wxPropertyGrid& grid, const wxString& name, ktColour& colour) {
    wxPGProperty* property = grid.GetPropertyByName(name);
    if (property == nullptr) return false;
    wxColour value;
    value << property->GetValue();
    if (!value.IsOk()) return false;
    colour = FromWxColour(value);
    return true;
}

// 0 stands for a missing row as well as for a stored 0.
long ReadRowNumber(const wxPropertyGrid& grid, const wxString& name) {
    wxPGProperty* property = grid.GetPropertyByName(name);
    return property != nullptr ? property->GetValue().GetLong() : 0;
}

// Trims a copy at the right and then at the left, because Trim changes the string it is called on:
// " -2.5 " gives -2.5, while "1x" and a blank text are refused.
bool ParseRowDouble(const wxString& text, double& value) {
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    return !trimmed.empty() && trimmed.ToCDouble(&value);
}

// Base 10 is fixed, so "010" is ten and not an octal eight; "2.5" is refused.
bool ParseRowInteger(const wxString& text, long& value) {
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    return !trimmed.empty() && trimmed.ToCLong(&value, 10);
}

}  // namespace qb
