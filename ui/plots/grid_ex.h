#pragma once

// wxGridEx: the program's grid: the toolkit's grid with its selected cells as tab-separated
// text or as an HTML table for the clipboard, and printing and print preview of the whole
// grid over as many pages as it needs (wxGridPrintout in grid_printout.h). The value table
// derives from it; its edit window's Copy, Copy as HTML, Print and Print Preview call these.

#include <wx/cmndata.h>
#include <wx/grid.h>

namespace qb {

// The text with "&", "<" and ">" written as character references, so that a cell reading
// "a<b" shows as such in an HTML table instead of opening a tag.
wxString EscapeHtmlText(const wxString& text);

class wxGridEx : public wxGrid {
public:
    wxGridEx() = default;
    wxGridEx(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS, const wxString& name = wxGridNameStr)
        : wxGrid(parent, id, pos, size, style, name) {}

    // Every cell (all) or the selected ones, row by row: cells of a row apart by tabs, rows
    // by line feeds; rows without a taken cell add nothing.
    wxString GetAsText(bool all) const;
    // The selected cells as an HTML page holding one table: a header row of every column's
    // label, then one row per row with selected cells. Empty without a selection. Labels
    // and values are escaped; an empty one is a non-breaking space.
    wxString GetAsHTML() const;
    // GetAsText(false), respectively GetAsHTML, on the clipboard as text. False when the
    // clipboard could not be opened.
    bool CopyToClipboard() const;
    bool CopyAsHTMLToClipboard() const;

    // Shows a preview of the whole grid (preview) or prints it after the print dialog, with
    // the settings given; after printing they take the printer's settings.
    void Print(bool preview, wxPrintData& settings);

    // The cell's value, empty when the grid has no table.
    wxString GetCellText(int row, int col) const;
};

}  // namespace qb
