#pragma once

// The resultant of two polynomials in one variable by the Bezout matrix: one row per
// polynomial of degree below n (n the larger degree), the columns the powers 0 to
// n - 1, and the determinant expanded symbolically along the rows by cofactors. Rows
// are coefficient lists, so only the entries present are visited.
//
// The determinant equals the resultant up to its sign and a non-zero constant factor
// (the polynomials' scales are not applied to the rows): an expression that vanishes
// exactly when the two polynomials have a common root. It is built by plain sums and
// products; the caller simplifies and expands it once (BezoutResultant does). A matrix
// of exact numbers is instead eliminated on integers (NumericDeterminant).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/algebra/polynomial.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

// The sign of each column still free during the expansion: +1 or -1 alternating over
// the live columns from column 0 upward, 0 for a column an outer row has used.
class CofactorSigns {
  public:
    explicit CofactorSigns(int32_t count);

    int32_t Count() const noexcept { return static_cast<int32_t>(signs_.size()); }
    int32_t operator[](int32_t k) const { return signs_.at(static_cast<size_t>(k)); }
    // Marks column k used and re-alternates the live columns after it.
    void RemoveColumn(int32_t k);

  private:
    std::vector<int32_t> signs_;
};

class BezoutMatrix {
  public:
    // The filled matrix of two polynomials in the same variable.
    BezoutMatrix(const Polynomial& a, const Polynomial& b);

    int32_t Size() const noexcept { return n_; }
    const SCoefficientList& Row(int32_t r) const { return rows_.at(static_cast<size_t>(r)); }

    // The determinant; integer 1 for two constants (no rows).
    SymScalar Determinant() const;
    // Row r takes the polynomial's list (shared).
    void SetRow(int32_t r, const SCoefficientList& polynomial);
    // All n rows from F (the larger degree) and G.
    void Fill(const Polynomial& f, const Polynomial& g);
    // Bezout row j of F and G' (G times x^d, of F's degree).
    Polynomial BezoutRow(const Polynomial& f, const Polynomial& gShifted, int32_t j) const;
    // The determinant of rows depth .. n - 1 and the columns whose sign is not 0.
    SymScalar LaplaceExpand(int32_t depth, const CofactorSigns& signs) const;

    // The determinant simplified and expanded, as Expand(Simplify(Determinant())) but
    // built minor by minor: a minor depends only on the columns the rows above it
    // took, so each of the at most 2^n of them is expanded once and reused (n 2^n
    // products instead of n!). For up to 63 rows.
    SymScalar ExpandedDeterminant() const;
    // The determinant of a matrix whose entries are all exact numbers (integers and
    // rationals), by fraction-free elimination on integers; nothing when an entry is
    // anything else.
    std::optional<SymScalar> NumericDeterminant() const;

  private:
    // Throws AlgebraException for a row term of power n or above.
    void CheckRowPower(int32_t row, uint32_t power) const;

    int32_t n_ = 0;
    std::vector<SCoefficientList> rows_;
};

// The determinant BezoutMatrix (a, b).ExpandedDeterminant() gives, for polynomials
// whose coefficients and scales are exact numbers, computed on GMP rationals with the
// matrix never built of expressions; nothing for other polynomials.
std::optional<SymScalar> NumericBezoutResultant(const Polynomial& a, const Polynomial& b);

// Eliminates x between a and b: both read as polynomials in x with their lowest power
// divided out, the Bezout determinant, simplified and expanded.
SymScalar BezoutResultant(const SymScalar& a, const SymScalar& b, const SymScalar& x);

}  // namespace qb
