#pragma once

// The indefinite-integral generators: each knows the antiderivative G of one function g
// of an argument u, so that the integral of g(c x + b) is G(c x + b) / c. The power
// generator also integrates quadratic arguments for the exponents -1, 1/2 and -1/2.
// Trigonometric and hyperbolic nodes are built in radians.

#include "engine/expr/sym_function.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

class IndefiniteIntegralGenerator {
  public:
    virtual ~IndefiniteIntegralGenerator() = default;
    // G(u).
    virtual SymScalar Generate(const SymScalar& u) const = 0;
    // g(u).
    virtual SymScalar ValueAt(const SymScalar& u) const = 0;
    // The integral for an argument that is not linear in x; false when there is none.
    virtual bool TryGenerate(const SymScalar& u, const SymScalar& x, SymScalar& result) const;
};

// The integral of g(u) by x: G(u) / c for u = c x + b linear in x (x its only
// variable), g(b) x for c = 0, otherwise TryGenerate; empty when none applies.
SymScalar ApplyGenerator(const IndefiniteIntegralGenerator& generator, const SymScalar& u,
                         const SymScalar& x);

// One generator per elementary function: G and g as plain functions of u.
template <SymScalar (*G)(const SymScalar&), SymScalar (*Value)(const SymScalar&)>
class ElementaryIntegralGenerator final : public IndefiniteIntegralGenerator {
  public:
    SymScalar Generate(const SymScalar& u) const override { return G(u); }
    SymScalar ValueAt(const SymScalar& u) const override { return Value(u); }
};

namespace integral_tables {
SymScalar SinOf(const SymScalar& u);
SymScalar CosOf(const SymScalar& u);
SymScalar TanOf(const SymScalar& u);
SymScalar MinusCos(const SymScalar& u);
SymScalar MinusLogCos(const SymScalar& u);
SymScalar LogAntiderivative(const SymScalar& u);
SymScalar ATanAntiderivative(const SymScalar& u);
SymScalar ASinAntiderivative(const SymScalar& u);
SymScalar ACosAntiderivative(const SymScalar& u);
}  // namespace integral_tables

using CosIndefiniteIntegralGenerator =
    ElementaryIntegralGenerator<&integral_tables::SinOf, &integral_tables::CosOf>;
using SinIndefiniteIntegralGenerator =
    ElementaryIntegralGenerator<&integral_tables::MinusCos, &integral_tables::SinOf>;
using TanIndefiniteIntegralGenerator =
    ElementaryIntegralGenerator<&integral_tables::MinusLogCos, &integral_tables::TanOf>;
using CoshIndefiniteIntegralGenerator = ElementaryIntegralGenerator<&Sinh, &Cosh>;
using SinhIndefiniteIntegralGenerator = ElementaryIntegralGenerator<&Cosh, &Sinh>;
using ExpIndefiniteIntegralGenerator = ElementaryIntegralGenerator<&Exp, &Exp>;
using LogIndefiniteIntegralGenerator =
    ElementaryIntegralGenerator<&integral_tables::LogAntiderivative, &Log>;
using AtanIndefiniteIntegralGenerator =
    ElementaryIntegralGenerator<&integral_tables::ATanAntiderivative, &ATan>;
using AsinIndefiniteIntegralGenerator =
    ElementaryIntegralGenerator<&integral_tables::ASinAntiderivative, &ASin>;
using AcosIndefiniteIntegralGenerator =
    ElementaryIntegralGenerator<&integral_tables::ACosAntiderivative, &ACos>;

// g(u) = a^u for a base a free of x.
class ExponentIndefiniteIntegralGenerator final : public IndefiniteIntegralGenerator {
  public:
    explicit ExponentIndefiniteIntegralGenerator(SymScalar base) : base_(std::move(base)) {}
    SymScalar Generate(const SymScalar& u) const override;
    SymScalar ValueAt(const SymScalar& u) const override;

  private:
    SymScalar base_;
};

// g(u) = u^n for an exponent n free of x; quadratic u for n = -1, 1/2, -1/2.
class PowerIndefiniteIntegralGenerator final : public IndefiniteIntegralGenerator {
  public:
    explicit PowerIndefiniteIntegralGenerator(SymScalar exponent)
        : exponent_(std::move(exponent)) {}
    SymScalar Generate(const SymScalar& u) const override;
    SymScalar ValueAt(const SymScalar& u) const override;
    bool TryGenerate(const SymScalar& u, const SymScalar& x, SymScalar& result) const override;

  private:
    SymScalar exponent_;
};

// g = f', the derivative function of f: G(u) = f(u).
class DerivativeFunctionIntegralGenerator final : public IndefiniteIntegralGenerator {
  public:
    explicit DerivativeFunctionIntegralGenerator(SymFunction function)
        : function_(std::move(function)) {}
    SymScalar Generate(const SymScalar& u) const override;
    SymScalar ValueAt(const SymScalar& u) const override;

  private:
    SymFunction function_;
};

}  // namespace qb
