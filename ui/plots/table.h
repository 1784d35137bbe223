#pragma once

// ktTable: the grid of a value table, on the toolkit's grid. It takes its sizes and looks
// from its shared table data and fills its cells from the data's computed cells (the
// variable's column, then one column per output). Inside a table box it sits in a hidden
// ktTableFrame and draws itself, scaled, into the box's rectangle on the canvas.

#include <string>
#include <vector>

#include <wx/frame.h>

#include "doc/items/boxes/visual_output_data.h"
#include "ui/plots/grid_ex.h"

namespace qb {

class ktTable : public wxGridEx {
public:
    ktTable(const ktTableDataPtr& data, wxWindow* parent, wxWindowID id = wxID_ANY,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    const ktTableDataPtr& GetData() const { return data_; }
    // Takes the data and applies it.
    void SetData(const ktTableDataPtr& data);
    // Sizes, scroll position, alignment, fonts, colours and row labels from the data, then
    // FillCells.
    void ApplyProperties();
    // Column and row sizes from the data (80 and 25 where it stores none).
    void ApplySizes();
    // Brings the row and column counts in line with the data (adding or removing at the
    // start) and writes the labels and the cells, all read-only, in one batch.
    void FillCells();
    // The width of " n " (n the row count) in the label font.
    int GetRowLabelWidth() const;

    // Draws the grid into the rectangle of another context at the scale: fonts, label sizes,
    // column widths and row heights are scaled for the drawing and put back afterwards; the
    // grid's colours take the alpha. Only the rows and columns that fit the rectangle whole are
    // drawn. The grid applies the data again first when its variable, outputs, rows or
    // limits are no longer those it was filled from (the shared data may be changed by its
    // other holders without telling the grid).
    void DrawInto(wxDC& dc, const wxRect& rect, double scale, int alpha);

private:
    // What the cells are filled from.
    struct FillSource {
        std::wstring variable;
        std::vector<std::wstring> outputs;
        int rows = 0;
        double start = 0.0;
        double end = 0.0;
        bool operator==(const FillSource& other) const = default;
    };
    static FillSource SourceOf(const ktTableData& data);

    void CreateCells();
    void ApplyAlphaToColours(int alpha);

    ktTableDataPtr data_;
    FillSource filled_;
};

// The hidden top-level frame that holds the grid of a table box. Never shown.
class ktTableFrame : public wxFrame {
public:
    explicit ktTableFrame(const ktTableDataPtr& data);
    ktTable* GetTable() const { return table_; }
    // A hidden frame keeps no program running.
    bool ShouldPreventAppExit() const override { return false; }

private:
    ktTable* table_ = nullptr;  // a child window: the frame deletes it
};

}  // namespace qb
