// The numeric value of a solve node: a root of its zero form, searched near the
// current solution.

#include "engine/algebra/numeric/bracket_search.h"
#include "engine/algebra/numeric/root_finder.h"
#include "engine/algebra/sym_scalar_function.h"
#include "engine/expr/solve_rvalue.h"

namespace qb {

namespace {

// [s - 1, s + 1], widened 5 times by 10 with the tolerances, both 0.0001 at first.
constexpr double kSolveHalfWidth = 1.0;
constexpr double kSolveTolerance = 0.0001;
constexpr int32_t kSolveTries = 5;
constexpr double kSolveGrowth = 10.0;

}  // namespace

HBReal SolveRValue::EvaluateFunction(const HBReal&, const HBReal&) const {
    SymScalarFunction function(ZeroForm(), Unknown());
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
