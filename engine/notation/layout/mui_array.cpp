/*
 * Lays out a grid of cells, moves a cursor through it and writes it as text. Measure sets cell
 * offsets relative to the table, Place and Draw turn them into absolute positions, and HitTest
 * compares points with those, so it needs an earlier Place or Draw. Cursor moves are offered to
 * the cells first, and the table acts when a cell reports that the cursor is at its edge.
 */
#include "engine/notation/layout/mui_array.h"

#include <algorithm>
#include <stdexcept>

#include "engine/notation/layout/math_display_system.h"
#include "engine/notation/layout/mui_aligners.h"

namespace qb {

MUIArray::MUIArray(int32_t rows, int32_t columns)
    : rows_(std::max(rows, 0)), columns_(std::max(columns, 0)) {
    // Both factors are widened first, so the product is not formed in 32 bits.
    cells_.resize(static_cast<size_t>(rows_) * static_cast<size_t>(columns_));
}

const MUIRef& MUIArray::Cell(int32_t row, int32_t column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) {
        throw std::out_of_range("MUIArray::Cell: no such cell");
    }
    // Cells are stored row after row: with 3 columns, cell (1, 2) is at index 5.
    return cells_[static_cast<size_t>(row) * columns_ + column];
}

void MUIArray::SetCell(int32_t row, int32_t column, MUIRef cell) {
    // Going through Cell reuses its range check, so a bad index throws here too. A null cell is
    // replaced by a default MUIRef, because the loops over cells_ call through each handle
    // unchecked.
    const_cast<MUIRef&>(Cell(row, column)) = cell ? std::move(cell) : MUIRef();
}

// --- Geometry ------------------------------------------------------------------------

void MUIArray::Measure(int32_t level) {
    MUIBox& box = Box();
    // Offsets and sizes start from zero, while the absolute position is kept until the next Place
    // or Draw.
    box = MUIBox{0, 0, box.absX, box.absY, 0, 0, 0};
    // A table with rows but no columns must stop here, since Cell(i, 0) below would throw.
    if (cells_.empty()) return;
    for (const MUIRef& cell : cells_) cell->Measure(level);
    MathDisplaySystem& display = ActiveMathDisplay();
    const int32_t rowGap = display.GetArrayRowGap(level);
    const int32_t columnGap = display.GetArrayColumnGap(level);

    // Rows: every cell on the first cell's axis, the row moved to the running top.
    int32_t top = 0;
    for (int32_t i = 0; i < rows_; ++i) {
        // A copy of the first cell's box gathers the row's extent, so the cell's own box is not
        // changed by the alignment.
        MUIBox row = Cell(i, 0)->Box();
        for (int32_t j = 1; j < columns_; ++j) AlignAxes(row, Cell(i, j)->Box(), row);
        // Cells with a deeper axis than the first get a negative y. With cells 10 high on axis 5
        // and 30 high on axis 15, the second lands at y = -10 and row.height is 20. Subtracting
        // highest puts the cells at 10 and 0 in the top row, and makes the row 30 high.
        int32_t highest = 0;
        for (int32_t j = 0; j < columns_; ++j) highest = std::min(highest, Cell(i, j)->Box().y);
        for (int32_t j = 0; j < columns_; ++j) Cell(i, j)->Box().y += top - highest;
        // The table's axis is that of its first row, shifted by the same amount as the cells.
        if (i == 0) box.axis = row.axis - highest;
        top += row.height - highest + rowGap;
    }
    // The loop adds a gap after the last row as well, which is taken off here.
    box.height = top - rowGap;

    // Columns: each starts after the widest cell of the one before.
    int32_t x = 0;
    for (int32_t j = 0; j < columns_; ++j) {
        int32_t widest = 0;
        for (int32_t i = 0; i < rows_; ++i) {
            Cell(i, j)->Box().x = x;
            widest = std::max(widest, Cell(i, j)->Box().width);
        }
        x += widest + (j + 1 < columns_ ? columnGap : 0);
    }
    box.width = x;
}

void MUIArray::Place(int32_t level, int32_t x, int32_t y) {
    // Must come before the loop, which passes this box's absolute position on as the cells'
    // origin.
    SetPlaced(level, x, y);
    for (const MUIRef& cell : cells_) cell->Place(level, Box().absX, Box().absY);
}

void MUIArray::Draw(int32_t level, int32_t x, int32_t y) {
    MUIBox& box = Box();
    box.absX = x + box.x;
    box.absY = y + box.y;
    for (const MUIRef& cell : cells_) cell->Draw(level, box.absX, box.absY);
}

// --- Cursor --------------------------------------------------------------------------

int32_t MUIArray::MoveCursor(MUICursor& cursor, int32_t direction, bool descend) const {
    if (IsOnThis(cursor)) {
        if (cells_.empty())
            return cursor.position == 0 || cursor.position == 1 ? kMUIAtEdge : kMUINotInside;
        // The two entry points offered are the ends of the first row, however many rows there are.
        return EnterFromOutside(cursor, direction, Cell(0, 0), Cell(0, columns_ - 1));
    }
    for (int32_t i = 0; i < rows_; ++i) {
        for (int32_t j = 0; j < columns_; ++j) {
            const MUIRef& cell = Cell(i, j);
            const int32_t answer = cell->MoveCursor(cursor, direction, descend);
            if (answer == kMUIMoved) return kMUIMoved;
            // The cursor is not in this cell, so the search goes on. Past this point the cell
            // holds the cursor but cannot move it further itself.
            if (answer == kMUINotInside) continue;
            int32_t x = 0;
            int32_t top = 0;
            int32_t bottom = 0;
            switch (direction) {
                case kMUIUp:
                    if (i == 0) return kMUIAtEdge;
                    // The caret's x is carried into the neighbouring row, so a vertical move stays
                    // near the same horizontal place.
                    cursor.GetCaretLine(x, top, bottom);
                    cursor = Cell(i - 1, j)->HitTest(x, bottom);
                    return kMUIMoved;
                case kMUIDown:
                    if (i == rows_ - 1) return kMUIAtEdge;
                    cursor.GetCaretLine(x, top, bottom);
                    cursor = Cell(i + 1, j)->HitTest(x, bottom);
                    return kMUIMoved;
                case kMUILeft:
                    // Leaving a cell sideways goes along the column, not the row: left from (1, 1)
                    // enters (0, 1) at its end, and right from (0, 1) enters (1, 1) at its start.
                    // Beyond the first or last row the cursor lands on the table itself, at
                    // position 0 or 1.
                    if (i == 0) {
                        cursor = MUICursor(Self(), 0);
                    } else {
                        EnterAtEnd(cursor, Cell(i - 1, j));
                    }
                    return kMUIMoved;
                default:
                    if (i == rows_ - 1) {
                        cursor = MUICursor(Self(), 1);
                    } else {
                        EnterAtStart(cursor, Cell(i + 1, j));
                    }
                    return kMUIMoved;
            }
        }
    }
    return kMUINotInside;
}

MUISelection MUIArray::SelectRange(const MUICursor& a, const MUICursor& b) const {
    return CompositeSelectRange(a, b);
}

void MUIArray::LiftCursor(MUICursor& cursor, int32_t direction) const {
    CompositeLiftCursor(cursor, direction);
}

MUICursor MUIArray::HitTest(int32_t x, int32_t y) const {
    for (const MUIRef& cell : cells_) {
        const MUIBox& b = cell->Box();
        if (b.absX < x && x < b.Right() && b.absY < y && y < b.Bottom()) {
            return cell->HitTest(x, y);
        }
    }
    // Points in the gaps or exactly on a cell's border match no cell and go to the nearer side of
    // the table. With absX 100 and width 40, x = 119 gives position 0 and x = 120 gives 1.
    return MUICursor(Self(), x < Box().absX + Box().width / 2 ? 0 : 1);
}

// --- Text ----------------------------------------------------------------------------

std::wstring MUIArray::ToLinearText() const {
    std::wstring text;
    if (columns_ == 1) {
        for (int32_t i = 0; i < rows_; ++i) {
            const std::wstring cell = Cell(i, 0)->ToLinearText();
            if (cell.empty()) continue;
            // A side condition " | ..." below the expression ends the text.
            if (cell.find(L'|') == 1) return text;
            if (i > 0) text += L",";
            text += cell;
        }
        return text;
    }
    // A 2 x 2 table of a, b, c, d becomes "{a,b},{c,d}".
    for (int32_t i = 0; i < rows_; ++i) {
        if (i > 0) text += L",";
        text += L"{";
        for (int32_t j = 0; j < columns_; ++j) {
            const std::wstring cell = Cell(i, j)->ToLinearText();
            if (cell.empty()) continue;
            if (j > 0) text += L",";
            text += cell;
        }
        text += L"}";
    }
    return text;
}

std::wstring MUIArray::ToMathML() const {
    std::wstring text = L"<mtable>";
    for (int32_t i = 0; i < rows_; ++i) {
        text += L"<mtr>";
        for (int32_t j = 0; j < columns_; ++j)
            text += L"<mtd>" + Cell(i, j)->ToMathML() + L"</mtd>";
        text += L"</mtr>";
    }
    text += L"</mtable>";
    return text;
}

}  // namespace qb
