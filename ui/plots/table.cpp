/*
 * Shows shared table data as a grid and draws that grid, scaled, into a rectangle of another
 * device context. ApplyProperties sets the sizes, fonts and colours and has FillCells compute the
 * texts, which also records the data they came from. DrawInto compares that record with the
 * current data and applies everything again if they differ, then scales the grid for the one
 * drawing and renders the part that fits.
 */
#include "ui/plots/table.h"

#include <algorithm>

#include "doc/items/gui/display_toolkit.h"
#include "doc/items/boxes/table_cells.h"
#include "ui/plots/chart_layer.h"
#include "ui/plots/hidden_frame.h"

namespace qb {

namespace {

// Cuts towards zero: 25 at scale 0.5 gives 12. A size of 0 stays 0, so hidden row labels stay
// hidden.
int ScaledTableSize(int size, double scale) { return static_cast<int>(size * scale); }

// An invalid font comes back unchanged. The floor of 1 point matters at small scales: 8 points at
// 0.1 would be cut to 0.
wxFont ScaledTableFont(const wxFont& font, double scale) {
    wxFont scaled(font);
    if (scaled.IsOk()) scaled.SetPointSize(std::max(1, static_cast<int>(font.GetPointSize() * scale)));
    return scaled;
}

// Grid sizes changed for one drawing, put back when it ends.
class ScaledTableSizes {
public:
    // Reads every size before changing the first one, so the destructor puts back the unscaled
    // values. The batch holds back repainting until all the changes are made.
    ScaledTableSizes(wxGrid& grid, double scale) : grid_(grid) {
        cellFont_ = grid.GetDefaultCellFont();
        labelFont_ = grid.GetLabelFont();
        rowLabelWidth_ = grid.GetRowLabelSize();
        colLabelHeight_ = grid.GetColLabelSize();
        for (int c = 0; c < grid.GetNumberCols(); ++c) columns_.push_back(grid.GetColSize(c));
        for (int r = 0; r < grid.GetNumberRows(); ++r) rows_.push_back(grid.GetRowSize(r));
        grid.BeginBatch();
        grid.SetDefaultCellFont(ScaledTableFont(cellFont_, scale));
        grid.SetLabelFont(ScaledTableFont(labelFont_, scale));
        grid.SetRowLabelSize(ScaledTableSize(rowLabelWidth_, scale));
        grid.SetColLabelSize(ScaledTableSize(colLabelHeight_, scale));
        for (size_t c = 0; c < columns_.size(); ++c) grid.SetColSize(static_cast<int>(c), ScaledTableSize(columns_[c], scale));
        for (size_t r = 0; r < rows_.size(); ++r) grid.SetRowSize(static_cast<int>(r), ScaledTableSize(rows_[r], scale));
        grid.EndBatch();
    }
    // Runs on every way out of the drawing, early returns included.
    ~ScaledTableSizes() {
        grid_.BeginBatch();
        grid_.SetDefaultCellFont(cellFont_);
        grid_.SetLabelFont(labelFont_);
        grid_.SetRowLabelSize(rowLabelWidth_);
        grid_.SetColLabelSize(colLabelHeight_);
        for (size_t c = 0; c < columns_.size(); ++c) grid_.SetColSize(static_cast<int>(c), columns_[c]);
        for (size_t r = 0; r < rows_.size(); ++r) grid_.SetRowSize(static_cast<int>(r), rows_[r]);
        grid_.EndBatch();
    }
    ScaledTableSizes(const ScaledTableSizes&) = delete;
    ScaledTableSizes& operator=(const ScaledTableSizes&) = delete;

private:
    // Held by reference: the grid must outlive this object.
    wxGrid& grid_;
    wxFont cellFont_;
    wxFont labelFont_;
    int rowLabelWidth_ = 0;
    int colLabelHeight_ = 0;
    std::vector<int> columns_;
    std::vector<int> rows_;
};

// The last row or column that ends inside the extent when they are laid out from the start,
// and where it ends; -1 when not even the first fits.
struct TableCellsInside {
    int last = -1;
    int end = 0;
};
// With start 40, sizes 50, 50, 50 and extent 150 the ends are 90, 140 and 190, so last is 1 and
// end is 140. An end exactly on the extent still counts as inside.
TableCellsInside LastIndexInside(const wxGrid& grid, bool rows, int start, int extent) {
    const int count = rows ? grid.GetNumberRows() : grid.GetNumberCols();
    TableCellsInside inside;
    inside.end = start;
    for (int i = 0; i < count; ++i) {
        const int next = inside.end + (rows ? grid.GetRowSize(i) : grid.GetColSize(i));
        if (next > extent) break;
        inside.last = i;
        inside.end = next;
    }
    return inside;
}

}  // namespace

ktTable::ktTable(const ktTableDataPtr& data, wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxGridEx(parent, id, pos, size, wxWANTS_CHARS, wxS("grid")), data_(data ? data : std::make_shared<ktTableData>()) {
    SetDefaultColSize(ktTableData::kDefaultColumnWidth);
    SetDefaultRowSize(ktTableData::kDefaultRowHeight);
    // The edit window opens its menu from a right click on a cell.
    Bind(wxEVT_GRID_CELL_RIGHT_CLICK, [this](wxGridEvent& event) {
        // The event is not skipped, so it does not also travel up to the parent by itself and
        // arrive twice.
        if (GetParent() != nullptr) GetParent()->GetEventHandler()->ProcessEvent(event);
    });
    // The grid needs its cells before ApplyProperties can size and refill them.
    CreateCells();
    ApplyProperties();
}

// CreateGrid may be called only once on a grid, so later changes in the number of rows or columns
// are left to FillCells.
void ktTable::CreateCells() {
    CreateGrid(std::max(data_->rows, 0), data_->GetOutputCount() + 1, wxGridSelectCells);
    FillCells();
}

// Null data becomes an empty object, as in the constructor, so the other methods can use data_
// unchecked.
void ktTable::SetData(const ktTableDataPtr& data) {
    data_ = data ? data : std::make_shared<ktTableData>();
    ApplyProperties();
}

// Loops over the grid's own counts, as these can differ from the data's until FillCells has run.
void ktTable::ApplySizes() {
    BeginBatch();
    for (int c = 0; c < GetNumberCols(); ++c) SetColSize(c, data_->GetColumnWidth(c));
    for (int r = 0; r < GetNumberRows(); ++r) SetRowSize(r, data_->GetRowHeight(r));
    EndBatch();
}

void ktTable::ApplyProperties() {
    ApplySizes();
    Scroll(data_->scrollX, data_->scrollY);
    const ktTableProperties& properties = data_->properties;
    SetDefaultCellAlignment(properties.GetHorizontalAlignment(), properties.GetVerticalAlignment());
    const wxFont font = MakeFont(properties.GetFont());
    const wxColour colour = ToWxColour(properties.GetFontColour());
    SetDefaultCellFont(font);
    SetDefaultCellTextColour(colour);
    wxFont labelFont(font);
    labelFont.SetWeight(wxFONTWEIGHT_BOLD);
    SetLabelFont(labelFont);
    SetLabelTextColour(colour);
    // GetRowLabelWidth measures with the label font, so that font must be set first. Width 0 hides
    // the labels.
    SetRowLabelSize(properties.GetShowRowLabels() ? GetRowLabelWidth() : 0);
    FillCells();
    // Rows and columns the fill added take their stored sizes too.
    ApplySizes();
}

int ktTable::GetRowLabelWidth() const {
    // The grid's default labels count from 1, so the last row has the longest number: 120 rows
    // measure " 120 ".
    const wxString text = wxString::Format(wxS(" %d "), data_->rows);
    int width = 0;
    int height = 0;
    const wxFont font = GetLabelFont();
    GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
    return width;
}

// Fonts, colours and stored sizes are left out, so a change in those alone does not make DrawInto
// apply the properties again.
ktTable::FillSource ktTable::SourceOf(const ktTableData& data) {
    FillSource source;
    source.variable = data.GetVariableName();
    for (int i = 0; i < data.GetOutputCount(); ++i) source.outputs.push_back(data.GetOutputName(i));
    source.rows = data.rows;
    source.start = data.start;
    source.end = data.end;
    return source;
}

void ktTable::FillCells() {
    filled_ = SourceOf(*data_);
    const ktTableCells cells = ComputeTableCells(*data_);
    BeginBatch();
    // Empties the old texts first, since the computed cells may cover fewer rows or columns than
    // the grid has.
    ClearGrid();
    const int rows = std::max(data_->rows, 0);
    // Rows and columns are added or removed at the front. This is harmless for the texts, which
    // are all written anew, but it shifts the sizes, so ApplyProperties sets those again after the
    // fill.
    if (GetNumberRows() > rows) DeleteRows(0, GetNumberRows() - rows);
    if (GetNumberRows() < rows) InsertRows(0, rows - GetNumberRows());
    const int columns = data_->GetOutputCount() + 1;
    if (GetNumberCols() > columns) DeleteCols(0, GetNumberCols() - columns);
    if (GetNumberCols() < columns) InsertCols(0, columns - GetNumberCols());
    for (int c = 0; c < columns && c < static_cast<int>(cells.labels.size()); ++c) SetColLabelValue(c, cells.labels[c]);
    for (int r = 0; r < rows && r < static_cast<int>(cells.rows.size()); ++r) {
        const std::vector<wxString>& row = cells.rows[static_cast<size_t>(r)];
        for (int c = 0; c < columns && c < static_cast<int>(row.size()); ++c) {
            SetCellValue(r, c, row[static_cast<size_t>(c)]);
            SetReadOnly(r, c);
        }
    }
    EndBatch();
}

void ktTable::ApplyAlphaToColours(int alpha) {
    SetGridLineColour(ChartColourWithAlpha(GetGridLineColour(), alpha));
    SetLabelBackgroundColour(ChartColourWithAlpha(GetLabelBackgroundColour(), alpha));
    SetLabelTextColour(ChartColourWithAlpha(GetLabelTextColour(), alpha));
    SetDefaultCellBackgroundColour(ChartColourWithAlpha(GetDefaultCellBackgroundColour(), alpha));
    SetDefaultCellTextColour(ChartColourWithAlpha(GetDefaultCellTextColour(), alpha));
}

void ktTable::DrawInto(wxDC& dc, const wxRect& rect, double scale, int alpha) {
    // Written as a negated comparison so that a NaN scale is turned away too.
    if (rect.width <= 0 || rect.height <= 0 || !(scale > 0.0)) return;
    if (!(SourceOf(*data_) == filled_)) ApplyProperties();
    // Must follow ApplyProperties, which sets the text colours afresh and would drop the alpha.
    ApplyAlphaToColours(alpha);
    // Must stay a named object, as a temporary would put the sizes back at once. It comes before
    // the fitting below, which has to measure scaled sizes.
    const ScaledTableSizes scaled(*this, scale);
    if (GetNumberCols() == 0 || GetNumberRows() == 0) return;
    // Only the rows and columns that fit the rectangle whole: the grid's rendering draws
    // the outline of whatever it renders and sets its own clipping, so a partly visible
    // cell would spill over the box; and a table of thousands of rows draws as fast as the
    // few a box shows.
    const TableCellsInside columns = LastIndexInside(*this, false, GetRowLabelSize(), rect.width);
    // Starts below the column labels, which take their share of the height; the end reached is
    // therefore the full height to render.
    const TableCellsInside rows = LastIndexInside(*this, true, GetColLabelSize(), rect.height);
    if (columns.last < 0 || rows.last < 0) return;
    // The rendering scales the grid to the size it is given (or, without one, to the rest of
    // the context): the natural size keeps the scale set above.
    Render(dc, rect.GetTopLeft(), wxSize(columns.end, rows.end), wxGridCellCoords(0, 0),
           wxGridCellCoords(rows.last, columns.last), wxGRID_DRAW_DEFAULT);
}

ktTableFrame::ktTableFrame(const ktTableDataPtr& data)
    : wxFrame(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxS("frame")) {
    KeepHiddenFrameClosable(*this);
    // The frame, as parent window, deletes the table.
    table_ = new ktTable(data, this);
}

}  // namespace qb
