#pragma once

// Morphers that carry out the work a node stands for when the staged simplification
// reaches it (through RecursiveApplyMorpherFunctional, which calls Morph on every node,
// so each returns every other node unchanged), the two equation tidiers, and the
// comparison of two expressions by simplification.
//
//   EvaluateSumsMorpher            an unevaluated sum that expansion removes
//   DoIntegralMorpher              integrals and sums in closed form
//   PerformImplicitizationMorpher  the implicit equation of a parametric curve
//   SimplifyEquationMorpher        c * f * g = 0 becomes f * g = 0
//   BivariatePolynomialMorpher     an expression collected as a polynomial in x and y
//
// (PerformSolveMorpher lives with the equation solver.)

#include <cstdint>

#include "engine/algebra/morpher.h"

namespace qb {

class EvaluateSumsMorpher final : public ExpressionMorpher {
  public:
    // An unevaluated sum expanded and simplified, when that leaves no unevaluated sum;
    // otherwise the input.
    SymScalar Morph(const SymScalar& in) const override;
    bool Applies(const SymScalar& s) const override;
};

class DoIntegralMorpher final : public ExpressionMorpher {
  public:
    // Definite and indefinite integrals: the integrand's trigonometric products and
    // exponentials combined, then the integral evaluated in closed form (the node
    // itself when there is none); unevaluated sums: their closed form.
    SymScalar Morph(const SymScalar& in) const override;
    bool Applies(const SymScalar& s) const override;
};

// The implicit equation of a parametric curve (x(t), y(t)), built by the symbolic
// geometry; false when the curve has none it can find. Registered at start-up by the
// layer that owns the curves (the algebra does not link it).
using CurveImplicitizer = bool (*)(const SymScalar& x, const SymScalar& y,
                                   const SymScalar& parameter, SymScalar& equation);
void SetCurveImplicitizer(CurveImplicitizer implicitizer) noexcept;

class PerformImplicitizationMorpher final : public ExpressionMorpher {
  public:
    explicit PerformImplicitizationMorpher(uint8_t assumptionsFlag) : flag_(assumptionsFlag) {}
    // An implicitize node: both coordinates through the full staged simplification,
    // their assumptions split off, the curve's implicit equation (wrapped with the
    // merged assumptions); the node itself when the implicitization fails.
    // NotImplementedError when no implicitizer is registered.
    SymScalar Morph(const SymScalar& in) const override;
    bool Applies(const SymScalar& s) const override;

  private:
    uint8_t flag_;
};

class SimplifyEquationMorpher final : public ExpressionMorpher {
  public:
    // l = 0 with l a product after its numeric content is factored out: the equation of
    // its non-constant factors (second flag set). Any other node: the input.
    SymScalar Morph(const SymScalar& in) const override;
    bool Applies(const SymScalar& s) const override;
};

class BivariatePolynomialMorpher final : public ExpressionMorpher {
  public:
    BivariatePolynomialMorpher(SymScalar x, SymScalar y) : x_(std::move(x)), y_(std::move(y)) {}
    // An expression holding both x and y, collected as a polynomial in them with the
    // expression's own value; an equation l = 0 holding both: its left side collected
    // with the denominators of its rational coefficients cleared (second flag set).
    // Anything else: a copy of the input.
    SymScalar Morph(const SymScalar& in) const override;

  private:
    SymScalar x_;
    SymScalar y_;
};

// The expression collected as a polynomial in x and y (BivariatePolynomial): one term per
// power pair x^i y^j, its coefficient free of x and y, the rational denominators that
// the polynomial clears divided back out, so the value is the expression's. The
// monomials use the expression's own x and y nodes, which carry their values.
SymScalar CollectBivariate(const SymScalar& expression, const SymScalar& x, const SymScalar& y);

class ExpressionComparison {
  public:
    virtual ~ExpressionComparison() = default;
    virtual bool Equal(const SymScalar& a, const SymScalar& b) const = 0;
};

class SimplifyExpressionComparison final : public ExpressionComparison {
  public:
    // a - b simplified: a real number is zero below 1e-6 in size; anything else is zero
    // when the full simplification makes it exactly 0. Exceptions pass to the caller.
    bool Equal(const SymScalar& a, const SymScalar& b) const override;
};

}  // namespace qb
