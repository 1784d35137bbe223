#pragma once

// Rows the plot and table properties dialogs share: a font with its colour, a line style and
// a thickness drawn as samples, and a number typed as text; and reading them back.

#include <wx/propgrid/propgrid.h>

#include "doc/items/display/display_properties.h"

namespace qb {

inline constexpr int kPropertiesGridWidth = 400;
inline constexpr int kPropertiesGridHeight = 200;

// A property grid of the dialogs' size in the dialog, with OK and Cancel below it.
wxPropertyGrid* AddPropertiesGrid(wxDialog& dialog);
// Fits the dialog to its sizer once the rows are in.
void FinishPropertiesDialog(wxDialog& dialog);

wxPGProperty* MakeFontRow(const wxString& label, const wxString& name, const ktFontDescription& font,
                          const ktColour& colour);
wxPGProperty* MakeLineStyleRow(const wxString& label, const wxString& name, int style);
wxPGProperty* MakeLineThicknessRow(const wxString& label, const wxString& name, int width);
// A floating-point number as editable text ("%g"), read back by ReadRowText.
wxPGProperty* MakeNumberRow(const wxString& label, const wxString& name, double value);

wxString ReadRowText(const wxPropertyGrid& grid, const wxString& name);
// The font and colour of a font row; false when the row is missing.
bool ReadFontRow(const wxPropertyGrid& grid, const wxString& name, ktFontDescription& font, ktColour& colour);
// The colour of a colour row; false when it holds no valid colour.
bool ReadColourRow(const wxPropertyGrid& grid, const wxString& name, ktColour& colour);
long ReadRowNumber(const wxPropertyGrid& grid, const wxString& name);

// The text as a double / a base-10 integer; false unless all of it was read.
bool ParseRowDouble(const wxString& text, double& value);
bool ParseRowInteger(const wxString& text, long& value);

}  // namespace qb
