// The numeric value of a solve node: a root of its zero form, searched near the
// current solution.

#include "engine/algebra/numeric/bracket_search.h"
#include "engine/algebra/numeric/root_finder.h"
#include "engine/algebra/sym_scalar_function.h"
#include "engine/expr/nodes/solve_rvalue.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {

namespace {

// [s - 1, s + 1], widened 5 times by 10 with the tolerances, both 0.0001 at first.
constexpr double kSolveHalfWidth = 1.0;
constexpr double kSolveTolerance = 0.0001;
constexpr int32_t kSolveTries = 5;
constexpr double kSolveGrowth = 10.0;

}  // namespace

HBReal SolveRValue::EvaluateFunction(const HBReal&, const HBReal&) const {
    return SearchRoot(ZeroForm());
}

// The value with the variable at value: the root of the zero form with the variable
// replaced by that number (a function body evaluated at its argument reaches its solve
// nodes this way). The unknown is bound and cannot be set from outside.
HBReal SolveRValue::EvaluateWith(const SymScalar& variable, const HBReal& value) const {
    if (AreCanonicallyEqual(Unknown(), variable)) return SearchRoot(ZeroForm());
    return SearchRoot(ZeroForm()->Substitute(variable, SymScalar(value), false));
}

HBReal SolveRValue::SearchRoot(const SymScalar& zeroForm) const {
    SymScalarFunction function(zeroForm, Unknown());
    const HBReal s = solution_;
    UnknownDomainBisectionRootFinder finder(
        function, s - HBReal(kSolveHalfWidth), s + HBReal(kSolveHalfWidth), HBReal(kSolveTolerance),
        HBReal(kSolveTolerance), kSolveTries, HBReal(kSolveGrowth), SignCode());
    HBReal root;
    if (finder.SolveNumerically(root) != kSearchFound) return HBReal(HBReal::Kind::Indeterminate);
    solution_ = root;
    return root;
}

}  // namespace qb
