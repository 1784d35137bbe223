#pragma once

// Two exact-only steps that give a curve its equations instead of a position: a locus or
// envelope rebuilt from the object it traces, and a function or parametric curve that
// takes the equation of its equation edge, so that a curve whose expression is driven by
// the figure follows it.

#include <cstdint>

#include "engine/construct/construction.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class SymGeometricSolver;

// The locus (or envelope) of the object at the other end of its dependency edge.
class SymConstructLocus : public construction, public SymConstruction {
  public:
    SymConstructLocus(SymGeometricSolver* solver, gobject* curve, gobject* dependencyEdge);
    ~SymConstructLocus() override;

    // The traced object is defined.
    bool inputs_known() const override;
    // The curve loses its defined and exists bits; the solution flags stay.
    void mark_undefined() override;
    // The curve rebuilds its equations from the traced object's exact value.
    void evaluate() override;
    void after_evaluate() override;
    void set_output_freedom() override;
    int32_t output_freedom() const override;
    // The traced object := the dependency edge's other end.
    void prepare() override;
    HBGObject output_object() const override;

  private:
    HBGObject dependencyEdge_;
    HBGObject traced_;
    HBGObject curve_;
};

// The curve's equations := the equation edge's (a function, polar function or
// parametric curve, by the curve's type code).
class SymConstructFunctionEquation : public construction, public SymConstruction {
  public:
    SymConstructFunctionEquation(SymGeometricSolver* solver, gobject* curve, gobject* equationEdge);
    ~SymConstructFunctionEquation() override;

    // The curve loses its defined and exists bits; had-solution takes has-solution and
    // has-solution is cleared.
    void mark_undefined() override;
    void evaluate() override;
    void after_evaluate() override;
    void set_output_freedom() override;
    int32_t output_freedom() const override;
    HBGObject output_object() const override;

  private:
    HBGObject equationEdge_;
    HBGObject curve_;
};

}  // namespace qb
