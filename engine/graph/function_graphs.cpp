/*
 * Turns curve expressions into a canonical, simplified working form and finds the parameter values
 * that make a curve follow a drag. Parameters live in one indexed list, and their current values
 * are held by the shared variables themselves, so each solver saves the value before searching and
 * puts it back afterwards. A drag first solves the residual at the target point, then checks that
 * root by walking through the midpoint of the path. The solvers only return a value; storing it
 * with set_parameter_value is left to the caller.
 */
#include "engine/graph/function_graphs.h"

#include <cmath>

#include "engine/algebra/morpher.h"
#include "engine/algebra/numeric/bracket_search.h"
#include "engine/algebra/numeric/numeric_functions.h"
#include "engine/algebra/numeric/root_finder.h"
#include "engine/algebra/replace_generic_functions_functional.h"
#include "engine/algebra/sym_scalar_function.h"
#include "engine/expr/canonical_comparison.h"

namespace qb {
namespace {

// Each level halves the drag path, so four levels give at most 16 pieces.
constexpr int32_t kMaxRefineDepth = 4;

// The numeric derivative of the expression by the variable at the value (the variable
// keeps its value afterwards).
HBReal DerivativeAt(const SymScalar& expression, const SymScalar& variable, HBReal at) {
    SymScalarFunction f(expression, variable);
    HBApproximateDerivative derivative(f, 1);
    // Must be read before Evaluate, which moves the variable while sampling.
    const HBReal keep = variable.Value();
    const HBReal d = derivative.Evaluate(at);
    expression.SetVariableValue(variable, keep);
    return d;
}

}  // namespace

SymScalar WorkingExpression(const SymScalar& expression) {
    SymScalar working = Canonicalized(expression);
    ReplaceGenericFunctionsFunctional resolve;
    resolve.Apply(working);
    return Simplified(working);
}

// --- Parameters ------------------------------------------------------------------------------

void SymDraggableCurve::collect_parameters_of(const SymScalar& x, const SymScalar& y,
                                              const SymScalar& except) {
    // The order of this list fixes the index that the other methods take, so collecting again can
    // renumber the parameters.
    OrderedSymScalarList variables;
    if (!x.IsEmpty()) x.VarListExcept(variables, except);
    if (!y.IsEmpty()) y.VarListExcept(variables, except);
    parameters_.clear();
    for (int32_t i = 0; i < variables.Count(); ++i) parameters_.push_back(*variables.At(i));
}

HBReal SymDraggableCurve::parameter_value(int32_t i) const {
    if (i < 0 || i >= parameter_count()) return HBReal(0.0);
    return parameters_[static_cast<size_t>(i)].Node().NumericValue();
}

void SymDraggableCurve::set_parameter_value(int32_t i, HBReal value) {
    if (i < 0 || i >= parameter_count()) return;
    const SymScalar& p = parameters_[static_cast<size_t>(i)];
    p.SetVariableValue(p, value);
}

int32_t SymDraggableCurve::index_of_parameter(const SymScalar& expression) const {
    for (int32_t i = 0; i < parameter_count(); ++i) {
        if (AreCanonicallyEqual(parameters_[static_cast<size_t>(i)], expression)) return i;
    }
    return -1;
}

// Only an exact zero is replaced; a parameter at 0.001 keeps its value.
void SymDraggableCurve::start_zero_parameters_at_one() {
    for (int32_t i = 0; i < parameter_count(); ++i) {
        if (parameter_value(i) == HBReal(0.0)) set_parameter_value(i, HBReal(1.0));
    }
}

// --- Dragging --------------------------------------------------------------------------------

SymScalar SymDraggableCurve::drag_residual(HBReal, HBReal) const { return SymScalar(0); }

HBReal SymDraggableCurve::solve_parameter(int32_t i, HBReal p0, HBReal x, HBReal y,
                                          int32_t& status) {
    const SymScalar residual = drag_residual(x, y);
    // The search moves the shared parameter variable; a query must not move the figure.
    const HBReal before = parameter_value(i);
    SymScalarFunction r(residual, GetParameter(i));
    HBApproximateDerivative derivative(r, 1);
    const HBReal d = derivative.Evaluate(p0);
    const HBReal r0 = r.Evaluate(p0);
    HBReal lower(-1.0);
    HBReal upper(1.0);
    // A flat or unbounded slope gives no usable step, so the bracket then stays at -1 to 1.
    if (d.IsBounded() && HBReal::Abs(d) >= HBReal(1e-8)) {
        // One and a half Newton steps: the root is most likely between p0 and p1.
        const HBReal p1 = p0 - HBReal(1.5) * r0 * (HBReal(1.0) / d);
        lower = p1 < p0 ? p1 : p0;
        upper = p1 < p0 ? p0 : p1;
    }
    UnknownDomainBisectionRootFinder finder(r, lower, upper, HBReal(0.0001), HBReal(0.0001), 3,
                                            HBReal(100.0), 0);
    HBReal root;
    status = finder.SolveNumerically(root);
    set_parameter_value(i, before);
    // On failure the starting value comes back, so a caller that ignores status leaves the
    // parameter where it was.
    return status == kSearchFound ? root : p0;
}

// Searches from the fixed bracket -1 to 1 without a starting value. A failed search returns 0,
// which can also be a real root, so only status tells them apart.
HBReal SymDraggableCurve::solve_parameter_plain(int32_t i, HBReal x, HBReal y, int32_t& status) {
    const SymScalar residual = drag_residual(x, y);
    SymScalarFunction r(residual, GetParameter(i));
    UnknownDomainBisectionRootFinder finder(r, HBReal(-1.0), HBReal(1.0), HBReal(0.0001),
                                            HBReal(0.0001), 3, HBReal(100.0), 0);
    const HBReal before = parameter_value(i);
    HBReal root(0.0);
    status = finder.SolveNumerically(root);
    set_parameter_value(i, before);
    return status == kSearchFound ? root : HBReal(0.0);
}

HBReal SymDraggableCurve::drag_parameter(int32_t i, HBReal p0, HBReal fromX, HBReal fromY,
                                         HBReal toX, HBReal toY, int32_t& status) {
    const HBReal r = solve_parameter(i, p0, toX, toY, status);
    if (status != kSearchFound) return r;
    return refine_drag(i, p0, r, fromX, fromY, toX, toY, 0);
}

// Solves to the midpoint and from there to the target. If that root agrees with the direct one
// within 0.001, r stands; otherwise both halves are refined, the second starting from the first's
// result. This keeps the parameter on the branch reached by gradual movement when the residual has
// several roots. A failed solve also falls back to r.
HBReal SymDraggableCurve::refine_drag(int32_t i, HBReal p0, HBReal r, HBReal ax, HBReal ay,
                                      HBReal x, HBReal y, int32_t depth) {
    if (depth >= kMaxRefineDepth) return r;
    const HBReal half(0.5);
    const HBReal mx = (ax + x) * half;
    const HBReal my = (ay + y) * half;
    int32_t status = 0;
    const HBReal r1 = solve_parameter(i, p0, mx, my, status);
    if (status != kSearchFound) return r;
    const HBReal r2 = solve_parameter(i, r1, x, y, status);
    if (status != kSearchFound) return r;
    if (HBReal::Abs(r2 - r) <= HBReal(0.001)) return r;
    const HBReal r1Refined = refine_drag(i, p0, r1, ax, ay, mx, my, depth + 1);
    return refine_drag(i, r1Refined, r2, mx, my, x, y, depth + 1);
}

// Compares the residual's slope by each parameter at its current value. The strict comparison
// keeps the lower index on a tie, and 0 is also the result when no slope exceeds zero.
int32_t SymDraggableCurve::most_sensitive_parameter(HBReal x,
                                                    const OrderedSymScalarList* excluded) const {
    const SymScalar residual = drag_residual(x, HBReal(0.0));
    int32_t best = 0;
    HBReal largest(0.0);
    for (int32_t i = 0; i < parameter_count(); ++i) {
        const SymScalar& p = parameters_[static_cast<size_t>(i)];
        if (excluded && excluded->Contains(p)) continue;
        const HBReal d = HBReal::Abs(DerivativeAt(residual, p, parameter_value(i)));
        if (d > largest) {
            largest = d;
            best = i;
        }
    }
    return best;
}

}  // namespace qb
