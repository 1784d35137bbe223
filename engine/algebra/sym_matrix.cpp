// Dense and view matrices of expressions and their determinant.

#include "engine/algebra/sym_matrix.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace qb {

// Both indices are tested before an offset is formed: in a 2 by 3 matrix, (0, 3) would otherwise
// land silently on cell (1, 0).
void SymMatrix::CheckIndex(int32_t row, int32_t column) const {
    if (row < 0 || row >= Rows() || column < 0 || column >= Columns()) {
        throw std::out_of_range("matrix entry (" + std::to_string(row) + ", " +
                                std::to_string(column) + ") outside " + std::to_string(Rows()) +
                                " by " + std::to_string(Columns()));
    }
}

SymScalar SymMatrix::Determinant() const {
    const int32_t n = Rows();
    if (n != Columns()) {
        throw std::invalid_argument("determinant of a " + std::to_string(n) + " by " +
                                    std::to_string(Columns()) + " matrix");
    }
    if (n == 1) return At(0, 0);
    if (n == 2) return At(0, 0) * At(1, 1) - At(0, 1) * At(1, 0);
    SymScalar sum(0);
    for (int32_t i = 0; i < Columns(); ++i) {
        // The minor is a view of this matrix, not a copy, and lives only for this statement.
        // Deeper levels stack views on views, so an entry read there passes through each of them.
        SymScalar term = At(0, i) * MinorMatrix(*this, 0, i).Determinant();
        // Cofactor signs alternate along row 0: plus for column 0, minus for column 1, plus for
        // column 2.
        if (i % 2 != 0) term = -term;
        sum = sum + term;
    }
    return sum;
}

// Negative sizes are clamped to 0 before the cast, since -1 as a size_t would ask for an enormous
// vector.
DenseMatrix::DenseMatrix(int32_t rows, int32_t columns)
    : SymMatrix(std::max(rows, 0), std::max(columns, 0)),
      cells_(static_cast<size_t>(std::max(rows, 0)) * static_cast<size_t>(std::max(columns, 0)),
             SymScalar(0)) {}

SymScalar DenseMatrix::At(int32_t row, int32_t column) const {
    CheckIndex(row, column);
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(Columns()) +
                  static_cast<size_t>(column)];
}

SymScalar& DenseMatrix::Cell(int32_t row, int32_t column) {
    CheckIndex(row, column);
    return cells_[static_cast<size_t>(row) * static_cast<size_t>(Columns()) +
                  static_cast<size_t>(column)];
}

MinorMatrix::MinorMatrix(const SymMatrix& base, int32_t skipRow, int32_t skipColumn) noexcept
    : SymMatrix(base.Rows() - 1, base.Columns() - 1),
      base_(base),
      skipRow_(skipRow),
      skipColumn_(skipColumn) {}

SymScalar MinorMatrix::At(int32_t row, int32_t column) const {
    CheckIndex(row, column);
    // Indices at or past the skipped one move up by one: with skipColumn_ 1, columns 0 and 1 read
    // base columns 0 and 2.
    return base_.At(row >= skipRow_ ? row + 1 : row, column >= skipColumn_ ? column + 1 : column);
}

ColumnReplacedMatrix::ColumnReplacedMatrix(const SymMatrix& base, int32_t column,
                                           const SymMatrix& source, int32_t sourceColumn) noexcept
    : SymMatrix(base.Rows(), base.Columns()),
      base_(base),
      source_(source),
      column_(column),
      sourceColumn_(sourceColumn) {}

SymScalar ColumnReplacedMatrix::At(int32_t row, int32_t column) const {
    CheckIndex(row, column);
    // The row is passed on unchanged, so source needs at least as many rows as are read here.
    return column == column_ ? source_.At(row, sourceColumn_) : base_.At(row, column);
}

}  // namespace qb
