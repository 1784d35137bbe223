// Symbolic integration: see symbolic_integration.h.

#include "engine/algebra/symbolic_integration.h"

#include "engine/expr/algebra_exception.h"

namespace qb {

bool Antiderivative(const SymScalar&, const SymScalar&, SymScalar&) {
    throw NotImplementedError("Antiderivative (symbolic integration)");
}

SymScalar EvaluateIndefiniteIntegral(const SymScalar&) {
    throw NotImplementedError("EvaluateIndefiniteIntegral (symbolic integration)");
}

SymScalar EvaluateDefiniteIntegral(const SymScalar&) {
    throw NotImplementedError("EvaluateDefiniteIntegral (symbolic integration)");
}

}  // namespace qb
