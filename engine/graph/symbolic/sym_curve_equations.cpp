/*
 * Keeps the equations of a curve and the list of their free variables in step. The list is
 * collected from the equations on construction, without the curve's own variable. Setting a
 * component then substitutes it in each equation and replaces its entry in the list, while setting
 * numbers changes the variables and recomputes the equations. The base class handles the list and
 * calls back into the derived classes, which own the expressions.
 */
#include "engine/graph/symbolic/sym_curve_equations.h"

#include <utility>

#include "engine/expr/rvalue.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/function_graphs.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {
namespace {

SymScalar Substituted(const SymScalar& expression, const SymScalar& variable,
                      const SymScalar& replacement) {
    // An empty expression or variable leaves nothing to substitute, so the input comes back as it
    // is and the call through the arrow is never made on an empty value.
    if (expression.IsEmpty() || variable.IsEmpty()) return expression;
    SymScalar result = expression->Substitute(variable, replacement, false);
    result.Reevaluate();
    return result;
}

void Reevaluated(SymScalar& s) {
    if (!s.IsEmpty()) s.Reevaluate();
}

void Consolidated(GraphEngineServices& engine, SymScalar& s) {
    // An engine that does not offer the variable maps is skipped silently, and the expression
    // stays as it was.
    if (auto* maps = dynamic_cast<ExpressionVariableMaps*>(&engine); maps && !s.IsEmpty()) {
        maps->ConsolidateVariablesAndFunctions(s);
    }
}

}  // namespace

// --- curve_equation_edge ----------------------------------------------------------------------

curve_equation_edge::curve_equation_edge(gobject* curve, std::vector<SymScalar> variables)
    : VectorMeasure(static_cast<int32_t>(variables.size()), curve, nullptr),
      variables_(std::move(variables)) {}

// Static, because the derived constructors call it before the base object exists. For y = a*x + b
// with x excluded, a and b remain as components.
std::vector<SymScalar> curve_equation_edge::VariablesExcept(
    const std::vector<SymScalar>& expressions, const SymScalar& excluded) {
    OrderedSymScalarList ordered;
    for (const SymScalar& e : expressions) {
        if (!e.IsEmpty()) e.VarListExcept(ordered, excluded);
    }
    std::vector<SymScalar> out;
    out.reserve(static_cast<size_t>(ordered.Count()));
    for (int32_t i = 0; i < ordered.Count(); ++i) out.push_back(*ordered.At(i));
    return out;
}

int32_t curve_equation_edge::ce_type() const { return gcategory::kEquation; }

bool curve_equation_edge::exists() const { return EndsExist(*this); }

SymScalar curve_equation_edge::component(int32_t i) const {
    // An index outside the list gives an empty scalar, which the set_component methods take as a
    // sign to do nothing.
    if (i < 0 || i >= static_cast<int32_t>(variables_.size())) return SymScalar(nullptr);
    return variables_[static_cast<size_t>(i)];
}

HBReal curve_equation_edge::measured_component(int32_t i) const {
    const SymScalar variable = component(i);
    if (variable.IsEmpty()) return HBReal(0.0);
    // The curve's own parameter value takes precedence over the value stored in the variable; an
    // empty component reads as 0.
    if (const auto* curve = dynamic_cast<const SymDraggableCurve*>(first())) {
        const int32_t index = curve->index_of_parameter(variable);
        if (index >= 0) return curve->parameter_value(index);
    }
    return variable.Value();
}

void curve_equation_edge::set_numeric_components(const std::vector<HBReal>& values) {
    // Stops at the shorter of the two lists: with three variables and two values, the third
    // variable keeps its number. The equations are recomputed once, after all the values are in.
    for (size_t i = 0; i < variables_.size() && i < values.size(); ++i) {
        variables_[i].SetValue(values[i]);
    }
    reevaluate_equations();
}

void curve_equation_edge::reset_symbolic(SymbolicVariableProvider& provider) {
    // The base call has to come first, so that the equations are consolidated against the
    // components as already reset. Without a registering engine they are left alone.
    VectorMeasure::reset_symbolic(provider);
    if (registering_engine()) consolidate_equations(*registering_engine());
}

void curve_equation_edge::replace_variable(int32_t i, const SymScalar& s) {
    if (i < 0 || i >= static_cast<int32_t>(variables_.size())) return;
    variables_[static_cast<size_t>(i)] = s;
}

// --- SymFunctionEquation ----------------------------------------------------------------------

SymFunctionEquation::SymFunctionEquation(gobject* curve, const SymScalar& equation,
                                         const SymScalar& curveVariable)
    : curve_equation_edge(curve, VariablesExcept({equation}, curveVariable)),
      equation_(equation),
      curveVariable_(curveVariable) {}

int32_t SymFunctionEquation::type_code() const { return gtype::kFunctionEquation; }

// The old variable is copied before anything changes, since it is the key of the substitution.
// With y = a*x + b, setting component 0 from a to 2 gives y = 2*x + b, and the list then holds 2
// in place of a.
void SymFunctionEquation::set_component(int32_t i, const SymScalar& s) {
    const SymScalar variable = component(i);
    if (variable.IsEmpty()) return;
    equation_ = Substituted(equation_, variable, s);
    replace_variable(i, s);
}

void SymFunctionEquation::update_variables(SymScalarList& variables) {
    variables.Append(equation_);
}

void SymFunctionEquation::reevaluate_equations() { Reevaluated(equation_); }

void SymFunctionEquation::consolidate_equations(GraphEngineServices& engine) {
    Consolidated(engine, equation_);
}

// --- SymParametricEquations -------------------------------------------------------------------

SymParametricEquations::SymParametricEquations(gobject* curve, const SymScalar& x,
                                               const SymScalar& y, const SymScalar& parameter)
    : curve_equation_edge(curve, VariablesExcept({x, y}, parameter)), x_(x), y_(y), t_(parameter) {}

int32_t SymParametricEquations::type_code() const { return gtype::kParametricEquations; }

// Both equations take the same substitution, even if the variable occurs in only one of them. For
// x = r*cos(t) and y = r*sin(t), setting r to 3 must change both, or they would describe different
// curves.
void SymParametricEquations::set_component(int32_t i, const SymScalar& s) {
    const SymScalar variable = component(i);
    if (variable.IsEmpty()) return;
    x_ = Substituted(x_, variable, s);
    y_ = Substituted(y_, variable, s);
    replace_variable(i, s);
}

// Appends the equations themselves and not the component list, x before y.
void SymParametricEquations::update_variables(SymScalarList& variables) {
    variables.Append(x_);
    variables.Append(y_);
}

void SymParametricEquations::reevaluate_equations() {
    Reevaluated(x_);
    Reevaluated(y_);
}

void SymParametricEquations::consolidate_equations(GraphEngineServices& engine) {
    Consolidated(engine, x_);
    Consolidated(engine, y_);
}

}  // namespace qb
