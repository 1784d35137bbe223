#pragma once

// Edges that give a curve its defining equation: a function graph y = f(x) (or a polar
// function r(theta)), or a parametric curve (x(t), y(t)). Their components are the free
// variables of the equation besides the curve's own variable, in canonical order, so
// the engine can solve for them like any other exact value; a substitution for a
// component rewrites the equation.

#include <cstdint>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/graph/gobject.h"
#include "engine/graph/symbolic/vector_sym_edge.h"

namespace qb {

class SymDraggableCurve;

// The shared part: the component variables and the curve's parameters as measures.
class curve_equation_edge : public VectorMeasure<edge> {
  public:
    // The edge's category (equation); weight 1.
    int32_t ce_type() const override;
    bool exists() const override;

    // The i-th variable of the component list; empty outside it.
    SymScalar component(int32_t i) const override;
    // The curve's present number for component i: its draggable parameter of that name,
    // else the variable's own value.
    HBReal measured_component(int32_t i) const override;
    // Each component variable takes its number; the equations are recomputed.
    void set_numeric_components(const std::vector<HBReal>& values) override;
    // The equations are rewritten onto the engine's variables after the components.
    void reset_symbolic(SymbolicVariableProvider& provider) override;

    // No equation edge is a coefficient constraint of the plain kind.
    bool any_coefficient_constant() const { return false; }
    const std::vector<SymScalar>& component_variables() const noexcept { return variables_; }

  protected:
    curve_equation_edge(gobject* curve, std::vector<SymScalar> variables);
    // The variables of the expressions other than the excluded one, in canonical order.
    static std::vector<SymScalar> VariablesExcept(const std::vector<SymScalar>& expressions,
                                                  const SymScalar& excluded);
    // Component i := s in the list (the equations are rewritten by the caller).
    void replace_variable(int32_t i, const SymScalar& s);
    virtual void reevaluate_equations() = 0;
    virtual void consolidate_equations(GraphEngineServices& engine) = 0;

  private:
    std::vector<SymScalar> variables_;
};

// y = f(x) (or r = f(theta)) on a function curve.
class SymFunctionEquation : public curve_equation_edge {
  public:
    SymFunctionEquation(gobject* curve, const SymScalar& equation, const SymScalar& curveVariable);

    const SymScalar& equation() const noexcept { return equation_; }
    const SymScalar& curve_variable() const noexcept { return curveVariable_; }

    int32_t type_code() const override;
    // The equation with component i substituted by s.
    void set_component(int32_t i, const SymScalar& s) override;
    void update_variables(SymScalarList& variables) override;

  private:
    void reevaluate_equations() override;
    void consolidate_equations(GraphEngineServices& engine) override;

    SymScalar equation_;
    SymScalar curveVariable_;
};

// (x(t), y(t)) on a parametric curve.
class SymParametricEquations : public curve_equation_edge {
  public:
    SymParametricEquations(gobject* curve, const SymScalar& x, const SymScalar& y,
                           const SymScalar& parameter);

    const SymScalar& x_equation() const noexcept { return x_; }
    const SymScalar& y_equation() const noexcept { return y_; }
    const SymScalar& parameter_variable() const noexcept { return t_; }

    int32_t type_code() const override;
    // Both equations with component i substituted by s.
    void set_component(int32_t i, const SymScalar& s) override;
    void update_variables(SymScalarList& variables) override;

  private:
    void reevaluate_equations() override;
    void consolidate_equations(GraphEngineServices& engine) override;

    SymScalar x_;
    SymScalar y_;
    SymScalar t_;
};

}  // namespace qb
