#pragma once

// The indefinite-integral generators: each knows the antiderivative G of one function g
// of an argument u, so that the integral of g(c x + b) is G(c x + b) / c. The power
// generator also integrates quadratic arguments for the exponents -1, 1/2 and -1/2.
// Trigonometric and hyperbolic nodes are built in radians. The classes are nested in
// IndefiniteIntegralRValue; each has a namespace-level alias of the same name.

#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/sym_function.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

class IndefiniteIntegralRValue::IndefiniteIntegralGenerator {
  public:
    virtual ~IndefiniteIntegralGenerator() = default;
    // G(u).
    virtual SymScalar Generate(const SymScalar& u) const = 0;
    // g(u).
    virtual SymScalar ValueAt(const SymScalar& u) const = 0;
    // The integral for an argument that is not linear in x; false when there is none.
    virtual bool TryGenerate(const SymScalar& u, const SymScalar& x, SymScalar& result) const;
};

using IndefiniteIntegralGenerator = IndefiniteIntegralRValue::IndefiniteIntegralGenerator;

// The integral of g(u) by x: G(u) / c for u = c x + b linear in x (x its only
// variable), g(b) x for c = 0, otherwise TryGenerate; empty when none applies.
SymScalar ApplyGenerator(const IndefiniteIntegralGenerator& generator, const SymScalar& u,
                         const SymScalar& x);

// One generator per elementary function: G and g as plain functions of u.
template <SymScalar (*G)(const SymScalar&), SymScalar (*Value)(const SymScalar&)>
class ElementaryIntegralGenerator : public IndefiniteIntegralGenerator {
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

class IndefiniteIntegralRValue::CosIndefiniteIntegralGenerator final
    : public ElementaryIntegralGenerator<&integral_tables::SinOf, &integral_tables::CosOf> {};
using CosIndefiniteIntegralGenerator = IndefiniteIntegralRValue::CosIndefiniteIntegralGenerator;
class IndefiniteIntegralRValue::SinIndefiniteIntegralGenerator final
    : public ElementaryIntegralGenerator<&integral_tables::MinusCos, &integral_tables::SinOf> {};
using SinIndefiniteIntegralGenerator = IndefiniteIntegralRValue::SinIndefiniteIntegralGenerator;
class IndefiniteIntegralRValue::TanIndefiniteIntegralGenerator final
    : public ElementaryIntegralGenerator<&integral_tables::MinusLogCos, &integral_tables::TanOf> {};
using TanIndefiniteIntegralGenerator = IndefiniteIntegralRValue::TanIndefiniteIntegralGenerator;
class IndefiniteIntegralRValue::CoshIndefiniteIntegralGenerator final
    : public ElementaryIntegralGenerator<&Sinh, &Cosh> {};
using CoshIndefiniteIntegralGenerator = IndefiniteIntegralRValue::CoshIndefiniteIntegralGenerator;
class IndefiniteIntegralRValue::SinhIndefiniteIntegralGenerator final
    : public ElementaryIntegralGenerator<&Cosh, &Sinh> {};
using SinhIndefiniteIntegralGenerator = IndefiniteIntegralRValue::SinhIndefiniteIntegralGenerator;
class IndefiniteIntegralRValue::ExpIndefiniteIntegralGenerator final
    : public ElementaryIntegralGenerator<&Exp, &Exp> {};
using ExpIndefiniteIntegralGenerator = IndefiniteIntegralRValue::ExpIndefiniteIntegralGenerator;
class IndefiniteIntegralRValue::LogIndefiniteIntegralGenerator final
    : public ElementaryIntegralGenerator<&integral_tables::LogAntiderivative, &Log> {};
using LogIndefiniteIntegralGenerator = IndefiniteIntegralRValue::LogIndefiniteIntegralGenerator;
class IndefiniteIntegralRValue::AtanIndefiniteIntegralGenerator final
    : public ElementaryIntegralGenerator<&integral_tables::ATanAntiderivative, &ATan> {};
using AtanIndefiniteIntegralGenerator = IndefiniteIntegralRValue::AtanIndefiniteIntegralGenerator;
class IndefiniteIntegralRValue::AsinIndefiniteIntegralGenerator final
    : public ElementaryIntegralGenerator<&integral_tables::ASinAntiderivative, &ASin> {};
using AsinIndefiniteIntegralGenerator = IndefiniteIntegralRValue::AsinIndefiniteIntegralGenerator;
class IndefiniteIntegralRValue::AcosIndefiniteIntegralGenerator final
    : public ElementaryIntegralGenerator<&integral_tables::ACosAntiderivative, &ACos> {};
using AcosIndefiniteIntegralGenerator = IndefiniteIntegralRValue::AcosIndefiniteIntegralGenerator;

// g(u) = a^u for a base a free of x.
class IndefiniteIntegralRValue::ExponentIndefiniteIntegralGenerator final
    : public IndefiniteIntegralGenerator {
  public:
    explicit ExponentIndefiniteIntegralGenerator(SymScalar base) : base_(std::move(base)) {}
    SymScalar Generate(const SymScalar& u) const override;
    SymScalar ValueAt(const SymScalar& u) const override;

  private:
    SymScalar base_;
};
using ExponentIndefiniteIntegralGenerator =
    IndefiniteIntegralRValue::ExponentIndefiniteIntegralGenerator;

// g(u) = u^n for an exponent n free of x; quadratic u for n = -1, 1/2, -1/2.
class IndefiniteIntegralRValue::PowerIndefiniteIntegralGenerator final
    : public IndefiniteIntegralGenerator {
  public:
    explicit PowerIndefiniteIntegralGenerator(SymScalar exponent)
        : exponent_(std::move(exponent)) {}
    SymScalar Generate(const SymScalar& u) const override;
    SymScalar ValueAt(const SymScalar& u) const override;
    bool TryGenerate(const SymScalar& u, const SymScalar& x, SymScalar& result) const override;

  private:
    SymScalar exponent_;
};
using PowerIndefiniteIntegralGenerator = IndefiniteIntegralRValue::PowerIndefiniteIntegralGenerator;

// The integrals of q^n for a quadratic q = a x^2 + b x + c (a, b, c free of x) and the
// exponent n a subclass stands for. The form of a result (arc tangent or logarithm,
// arc sine or logarithm) follows the coefficients' current numeric values, and stays
// when those values change later. An operation with a success flag sets it to tell
// whether it produced a result. Not a generator of one function of u: Generate and
// ValueAt give the integer 0 and TryGenerate false.
class IndefiniteIntegralRValue::QuadraticIntegralGenerator : public IndefiniteIntegralGenerator {
  public:
    QuadraticIntegralGenerator(SymScalar a, SymScalar b, SymScalar c)
        : a_(std::move(a)), b_(std::move(b)), c_(std::move(c)) {}
    SymScalar Generate(const SymScalar& u) const override;
    SymScalar ValueAt(const SymScalar& u) const override;

    // The integral of q^n dx. The base knows no exponent: 0, no result.
    virtual SymScalar Integral(const SymScalar& x, bool& success) const;
    // The integral of q^m dx for the companion exponent m of n (1 for -1, -1/2 for 1/2,
    // 1/2 for -1/2). The base: 0, no result.
    virtual SymScalar CompanionIntegral(const SymScalar& x, bool& success) const;
    // q^m. The base: 0.
    virtual SymScalar CompanionPower(const SymScalar& x) const;
    // The integral of q'(x) q^n dx. The base: 0.
    virtual SymScalar DerivativeTimesPowerIntegral(const SymScalar& x) const;
    // The integral of x q^n dx, (J - b I) / (2 a) with I = Integral and J =
    // DerivativeTimesPowerIntegral; success is Integral's.
    virtual SymScalar IntegralTimesX(const SymScalar& x, bool& success) const;

    // a x^2 + b x + c.
    SymScalar Quadratic(const SymScalar& x) const;
    // b^2 - 4 a c.
    SymScalar Discriminant() const;
    // The discriminant's current numeric value.
    double NumericDiscriminant() const;

  protected:
    SymScalar a_;
    SymScalar b_;
    SymScalar c_;
};
using QuadraticIntegralGenerator = IndefiniteIntegralRValue::QuadraticIntegralGenerator;

// n = -1; the companion exponent is 1.
class IndefiniteIntegralRValue::PowerMinusOneQuadraticIntegralGenerator final
    : public QuadraticIntegralGenerator {
  public:
    using QuadraticIntegralGenerator::QuadraticIntegralGenerator;
    // 2 arctan((b + 2 a x) / sqrt(-D)) / sqrt(-D) for D < 0, otherwise
    // (log(b + 2 a x - sqrt(D)) - log(b + 2 a x + sqrt(D))) / sqrt(D); for D exactly 0
    // (q = a (x - r)^2) -2 / (2 a x + b), where both forms would divide by 0.
    SymScalar Integral(const SymScalar& x, bool& success) const override;
    // a x^3 / 3 + b x^2 / 2 + c x.
    SymScalar CompanionIntegral(const SymScalar& x, bool& success) const override;
    // q.
    SymScalar CompanionPower(const SymScalar& x) const override;
    // log(q).
    SymScalar DerivativeTimesPowerIntegral(const SymScalar& x) const override;
};
using PowerMinusOneQuadraticIntegralGenerator =
    IndefiniteIntegralRValue::PowerMinusOneQuadraticIntegralGenerator;

// n = 1/2 (minusHalf clear) or n = -1/2 (minusHalf set); each is the other's companion.
class IndefiniteIntegralRValue::PowerHalfOrMinusHalfQuadraticIntegralGenerator final
    : public QuadraticIntegralGenerator {
  public:
    PowerHalfOrMinusHalfQuadraticIntegralGenerator(SymScalar a, SymScalar b, SymScalar c,
                                                   bool minusHalf)
        : QuadraticIntegralGenerator(std::move(a), std::move(b), std::move(c)),
          minusHalf_(minusHalf) {}
    SymScalar Integral(const SymScalar& x, bool& success) const override;
    SymScalar CompanionIntegral(const SymScalar& x, bool& success) const override;
    SymScalar CompanionPower(const SymScalar& x) const override;
    // 2 q^(1/2) for n = -1/2, (2/3) q^(3/2) for n = 1/2.
    SymScalar DerivativeTimesPowerIntegral(const SymScalar& x) const override;

    // The integral of sqrt(q): (2 a x + b) sqrt(q) / (4 a) - D / (8 a) times the
    // reciprocal-root integral; no result when D is exactly 0 (q a perfect square).
    SymScalar RootIntegral(const SymScalar& x, bool& success) const;
    // The integral of 1 / sqrt(q): arcsin((-2 a x - b) / sqrt(D)) / sqrt(-a) when a is
    // not positive and D not near 0, otherwise
    // log(sqrt(q) + sqrt(a) x + b / (2 sqrt(a))) / sqrt(a).
    SymScalar ReciprocalRootIntegral(const SymScalar& x, bool& success) const;
    // q^(1/2) and q^(-1/2).
    SymScalar Root(const SymScalar& x) const;
    SymScalar ReciprocalRoot(const SymScalar& x) const;

  private:
    bool minusHalf_;
};
using PowerHalfOrMinusHalfQuadraticIntegralGenerator =
    IndefiniteIntegralRValue::PowerHalfOrMinusHalfQuadraticIntegralGenerator;

// g = f', the derivative function of f: G(u) = f(u).
class IndefiniteIntegralRValue::DerivativeFunctionIntegralGenerator final
    : public IndefiniteIntegralGenerator {
  public:
    explicit DerivativeFunctionIntegralGenerator(SymFunction function)
        : function_(std::move(function)) {}
    SymScalar Generate(const SymScalar& u) const override;
    SymScalar ValueAt(const SymScalar& u) const override;

  private:
    SymFunction function_;
};
using DerivativeFunctionIntegralGenerator =
    IndefiniteIntegralRValue::DerivativeFunctionIntegralGenerator;

}  // namespace qb
