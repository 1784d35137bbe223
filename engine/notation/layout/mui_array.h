#pragma once

// A table of layout objects, rows x columns, held row by row. Cells of a row sit on
// the first cell's axis; cells are left-aligned in their column.

#include <vector>

#include "engine/notation/layout/mui_object.h"

namespace qb {

class MUIArray : public MUIObject {
  public:
    // Every cell a new empty string. Negative sizes are taken as 0; a table without
    // cells measures as an empty box.
    MUIArray(int32_t rows, int32_t columns);

    int32_t Kind() const override { return kMUIKindArray; }
    int32_t Rows() const { return rows_; }
    int32_t Columns() const { return columns_; }
    const MUIRef& Cell(int32_t row, int32_t column) const;
    // Replaces one cell; only while the table is being built.
    void SetCell(int32_t row, int32_t column, MUIRef cell);

    void Measure(int32_t level) override;
    void Place(int32_t level, int32_t x, int32_t y) override;
    void Draw(int32_t level, int32_t x, int32_t y) override;
    int32_t MoveCursor(MUICursor& cursor, int32_t direction, bool descend) const override;
    MUISelection SelectRange(const MUICursor& a, const MUICursor& b) const override;
    void LiftCursor(MUICursor& cursor, int32_t direction) const override;
    MUICursor HitTest(int32_t x, int32_t y) const override;

    // One column: the non-empty cells joined by "," up to a side condition " | ...";
    // more columns: "{" cells "}" per row, rows joined by ",".
    std::wstring ToLinearText() const override;
    std::wstring ToMathML() const override;

    int32_t ChildCount() const override { return static_cast<int32_t>(cells_.size()); }
    const MUIRef& ChildAt(int32_t index) const override { return cells_[index]; }

  private:
    std::vector<MUIRef> cells_;
    int32_t rows_;
    int32_t columns_;
};

}  // namespace qb
