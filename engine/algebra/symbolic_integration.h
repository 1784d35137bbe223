#pragma once

// Symbolic integration: antiderivatives from the tables of elementary integrands, and
// definite integrals as the antiderivative taken between the bounds. An integrand the
// tables do not cover leaves its integral node unevaluated.

#include "engine/expr/sym_scalar.h"

namespace qb {

// An antiderivative of integrand with respect to the plain variable x, simplified;
// false (out unchanged) when the tables give none.
bool Antiderivative(const SymScalar& integrand, const SymScalar& x, SymScalar& out);

// An indefinite-integral node evaluated: its antiderivative, or the node itself.
SymScalar EvaluateIndefiniteIntegral(const SymScalar& node);

// A definite-integral node evaluated: F(upper) - F(lower) for the antiderivative F, or
// the node itself when there is none.
SymScalar EvaluateDefiniteIntegral(const SymScalar& node);

}  // namespace qb
