#pragma once

// IntegerPolynomialReader: reads expression polynomials (polynomial.h) whose
// coefficients are integer polynomials in variables as IntegerPolynomial, and writes
// integer polynomials back as expression polynomials.
//
// A coefficient qualifies when it is built of integers and variables other than the
// polynomial's own variable by sums, products and powers with small non-negative
// integer exponents (the expanded form the polynomial routines keep); anything else
// (rationals, reals, functions, roots) means the expression routines must do the
// work. The variables met become the inner variables: the first one found is
// variable 0 (the innermost level), and the polynomial's own variable is the main
// one (the outermost level).

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/algebra/integer_polynomial.h"
#include "engine/algebra/polynomial.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

class IntegerPolynomialReader {
  public:
    explicit IntegerPolynomialReader(const SymScalar& mainVariable) : main_(mainVariable) {}

    // Takes the inner variables of the polynomial's coefficients; false when a
    // coefficient does not qualify or the dense form would be too large.
    bool CollectVariables(const Polynomial& p);
    // The polynomial of level 1 + the number of inner variables, after
    // CollectVariables saw it.
    std::optional<IntegerPolynomial> Read(const Polynomial& p) const;
    // The expression polynomial in the main variable, coefficients cleaned.
    Polynomial Write(const IntegerPolynomial& q) const;
    // The expression of an integer polynomial over the inner variables (level below
    // the main one).
    SymScalar InnerExpression(const IntegerPolynomial& q) const;

    int32_t Level() const noexcept { return static_cast<int32_t>(variables_.size()) + 1; }

  private:
    bool CollectFrom(const SymScalar& e);
    // Index of the inner variable, -1 for the main variable or an unknown one.
    int32_t VariableIndex(const SymScalar& v) const;
    bool NoteVariable(const SymScalar& v, uint32_t degree);
    std::optional<IntegerPolynomial> ReadInner(const SymScalar& e) const;
    IntegerPolynomial Monomial(int32_t variable, uint32_t power) const;

    SymScalar main_;
    std::vector<SymScalar> variables_;
    std::vector<uint32_t> degreeBounds_;
    uint32_t mainDegree_ = 0;
};

}  // namespace qb
