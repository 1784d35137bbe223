#include "engine/algebra/derivative_support.h"

#include "engine/algebra/analysis_functionals.h"
#include "engine/expr/shared_walk_memo.h"

namespace qb {

SymScalar DerivativeOf(const SymScalar& expression, const SymScalar& variable) {
    // On a copy (a traversal may reassign the handle it is given), and a temporary
    // functional: its pass ends before any value is read below.
    SymScalar root = expression;
    ClearDependenciesFunctional().Apply(root);
    expression.MutableNode().MarkDependence(variable);
    return DerivativeOfOperand(expression, variable);
}

}  // namespace qb
