#pragma once

// ktTablePropertiesDialog: a property grid in which the user sets how a value table looks
// (title and its font, the cells' font and colour, row labels, alignment) together with its
// row count and the variable's first and last value. After OK the grid goes into the table
// data it was given; Cancel or a refused OK leaves the data alone.

#include "doc/items/boxes/visual_output_data.h"
#include "ui/widgets/dialog_ex.h"

class wxPropertyGrid;

namespace qb {

inline constexpr int kMaxTableRows = 5000;

// What is wrong with the three data rows, as the message the dialog shows; empty when they
// are numbers, min < max and the row count lies in 1 to 5000. A row whose text is no
// number is named by its label (variable is the table's variable, as in "x Min"), and its
// key ("min", "max", "rows") goes to faultyRow when one is given.
wxString CheckTableDataRows(const wxString& min, const wxString& max, const wxString& rows, const wxString& variable,
                            wxString* faultyRow = nullptr);

class ktTablePropertiesDialog : public wxDialogEx {
public:
    ktTablePropertiesDialog(wxWindow* parent, const ktTableDataPtr& data, const wxString& caption);

    bool Validate() override;
    int ShowModal() override;
    // Writes the grid's values into the data (what OK does).
    void WriteData();

    const ktTableDataPtr& GetData() const { return data_; }
    wxPropertyGrid* GetGrid() const { return grid_; }

private:
    void BuildGrid();

    wxPropertyGrid* grid_ = nullptr;
    ktTableDataPtr data_;
};

}  // namespace qb
