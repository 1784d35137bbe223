#pragma once

// Test support for the polynomial routines: seeded random polynomials in one and two
// variables with integer or rational coefficients, built as engine expressions, and
// the exact zero test of an expression (simplified and expanded to the integer 0).

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/algebra/polynomial.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/tests/services_test_support.h"
#include "engine/algebra/morpher.h"

namespace qb::polynomial_test {

using services_test::Int;
using services_test::Var;

// p/q built canonically, as the engine builds numbers (RVRational::MakeNode): 0/q is the
// integer 0 and 4/2 the integer 2, which the zero and one tests recognise.
inline SymScalar Q(int16_t p, int16_t q) { return RVRational::MakeNode(BigRational(p, q)); }

using ::qb::Simplified;  // the node simplification of a handle (a new handle)
inline SymScalar Expanded(SymScalar s) { return s.Expand(); }
inline bool IsExactlyZero(const SymScalar& s) { return Expanded(Simplified(s)).IsZero(); }

// sum of coefficients[k] * x^k.
inline SymScalar FromCoefficients(const std::vector<SymScalar>& coefficients, const SymScalar& x) {
    SymScalar sum(0);
    for (size_t k = 0; k < coefficients.size(); ++k) {
        if (k == 0) {
            sum = sum + coefficients[k];
        } else if (k == 1) {
            sum = sum + coefficients[k] * x;
        } else {
            sum = sum + coefficients[k] * Pow(x, Int(static_cast<int32_t>(k)));
        }
    }
    return sum;
}

// Random polynomials: integer coefficients in [-9, 9] or rationals p/q with q in
// [1, 6]; the leading coefficient is never zero.
class RandomPolynomials {
  public:
    explicit RandomPolynomials(uint32_t seed, bool rational = false)
        : engine_(seed), rational_(rational) {}

    SymScalar Coefficient(bool nonZero) {
        std::uniform_int_distribution<int32_t> numerator(-9, 9);
        int32_t p = numerator(engine_);
        while (nonZero && p == 0) p = numerator(engine_);
        if (!rational_) return Int(p);
        std::uniform_int_distribution<int32_t> denominator(1, 6);
        return Q(static_cast<int16_t>(p), static_cast<int16_t>(denominator(engine_)));
    }

    // Degree exactly `degree` in x.
    SymScalar Univariate(const SymScalar& x, int32_t degree) {
        std::vector<SymScalar> c;
        for (int32_t k = 0; k <= degree; ++k) c.push_back(Coefficient(k == degree));
        return FromCoefficients(c, x);
    }

    // Degree exactly `degree` in x, each coefficient of degree up to `yDegree` in y.
    SymScalar Bivariate(const SymScalar& x, const SymScalar& y, int32_t degree, int32_t yDegree) {
        std::vector<SymScalar> c;
        for (int32_t k = 0; k <= degree; ++k) {
            std::vector<SymScalar> inner;
            for (int32_t j = 0; j <= yDegree; ++j)
                inner.push_back(Coefficient(k == degree && j == 0));
            c.push_back(FromCoefficients(inner, y));
        }
        return FromCoefficients(c, x);
    }

    int32_t Between(int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(engine_);
    }
    double Real(double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(engine_);
    }

  private:
    std::mt19937 engine_;
    bool rational_;
};

}  // namespace qb::polynomial_test
