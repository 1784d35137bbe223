#pragma once

// The cells of a value table, computed from its data: the column labels (the variable's name,
// then each output's name) and, for each of the data's rows, the variable's value and every
// output evaluated numerically there. The grid window shows them and the clipboard copy takes
// them as text; neither needs a display to compute them.

#include <vector>

#include <wx/string.h>

#include "doc/items/boxes/visual_output_data.h"

namespace qb {

struct ktTableCells {
    // Column 0 is the variable's; column i + 1 output i's.
    std::vector<wxString> labels;
    // rows[j][c]: row j of column c. A column of an output that is not a scalar expression
    // is empty, and so is column 0 when no output is.
    std::vector<std::vector<wxString>> rows;
};

// Row j shows x(j) = start + j * (end - start) / (rows - 1) (just start for a single row),
// formatted "%f"; a cell shows its value with "%f", the infinity sign (after "-" for minus
// infinity) or the translation of "Indeterminate".
ktTableCells ComputeTableCells(const ktTableData& data);

// The cells as text: the labels, then one line per row, tab-separated.
wxString FormatTableCells(const ktTableCells& cells);

}  // namespace qb
