#pragma once

// Matrices of expressions for exact small linear systems (Cramer's rule): a dense
// matrix, two views that present another matrix without one row and one column or
// with one column taken from a second matrix, and the determinant by cofactor
// expansion along the first row. Nothing is simplified: entries are combined with
// the plain SymScalar operators, so the result's shape follows the expansion order.
// Views refer to their matrices, which must outlive them.

#include <cstdint>
#include <vector>

#include "engine/expr/sym_scalar.h"

namespace qb {

class SymMatrix {
  public:
    SymMatrix(int32_t rows, int32_t columns) noexcept : rows_(rows), columns_(columns) {}
    virtual ~SymMatrix() = default;
    SymMatrix(const SymMatrix&) = delete;
    SymMatrix& operator=(const SymMatrix&) = delete;

    // A copy of entry (row, column), counted from 0. Throws std::out_of_range outside
    // the matrix.
    virtual SymScalar At(int32_t row, int32_t column) const = 0;
    virtual int32_t Rows() const { return rows_; }
    virtual int32_t Columns() const { return columns_; }

    // The determinant of a square matrix (n! products): the entry of a 1 by 1
    // matrix, a00 a11 - a01 a10 for 2 by 2, otherwise the expansion along row 0; the
    // integer 0 for a 0 by 0 matrix.
    SymScalar Determinant() const;

  protected:
    // Throws std::out_of_range unless (row, column) lies in the matrix.
    void CheckIndex(int32_t row, int32_t column) const;

  private:
    int32_t rows_;
    int32_t columns_;
};

// Owns rows * columns cells, row-major, each the integer 0 at construction.
class DenseMatrix final : public SymMatrix {
  public:
    DenseMatrix(int32_t rows, int32_t columns);

    SymScalar At(int32_t row, int32_t column) const override;
    // The cell (row, column), to assign.
    SymScalar& Cell(int32_t row, int32_t column);

  private:
    std::vector<SymScalar> cells_;
};

// base without skipRow and skipColumn.
class MinorMatrix final : public SymMatrix {
  public:
    MinorMatrix(const SymMatrix& base, int32_t skipRow, int32_t skipColumn) noexcept;

    SymScalar At(int32_t row, int32_t column) const override;

  private:
    const SymMatrix& base_;
    int32_t skipRow_;
    int32_t skipColumn_;
};

// base with its column `column` replaced by column `sourceColumn` of source.
class ColumnReplacedMatrix final : public SymMatrix {
  public:
    ColumnReplacedMatrix(const SymMatrix& base, int32_t column, const SymMatrix& source,
                         int32_t sourceColumn) noexcept;

    SymScalar At(int32_t row, int32_t column) const override;

  private:
    const SymMatrix& base_;
    const SymMatrix& source_;
    int32_t column_;
    int32_t sourceColumn_;
};

}  // namespace qb
