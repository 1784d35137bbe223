#pragma once

// The exact side of measures and constraints. A symbolic edge class derives from its
// numeric edge (first base) and from one of these mixins (second base), so one object
// serves numeric planning and symbolic evaluation.
//
// QuantitativeSymEdge keeps the exact value (a scalar that may contain the document's
// variables; its cached number mirrors the numeric value) and ties it to the engine: the
// engine makes an expression object for a value with variables, and the edge passes its
// measured number to that object, reads solved numbers back and marks it changed.

#include <memory>

#include "engine/expr/evaluation_program.h"
#include "engine/expr/sym_scalar.h"
#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class GraphEngineServices;
class SymbolicVariableProvider;

// The symbolic edges' own visitor operations; each defaults to the plain visit. A visitor
// that wants them derives from this class; any other visitor gets the plain visit.
class SymEdgeVisitor : public gobjectVisitor {
  public:
    virtual void visit_incidence(gobject& object) { visit(object); }
    virtual void visit_tangency(gobject& object) { visit(object); }
    virtual void visit_distance(gobject& object) { visit(object); }
    virtual void visit_angle(gobject& object) { visit(object); }
    virtual void visit_direction_between_points(gobject& object) { visit(object); }
    virtual void visit_direction(gobject& object) { visit(object); }
    virtual void visit_vector_difference(gobject& object) { visit(object); }
    virtual void visit_animation(gobject& object) { visit(object); }
    virtual void visit_proportional_point(gobject& object) { visit(object); }
};

// Calls the visitor's operation for the object when the visitor is a SymEdgeVisitor,
// else its plain visit.
void AcceptSymEdge(gobject& object, gobjectVisitor& visitor,
                   void (SymEdgeVisitor::*operation)(gobject&));

// An engine that keeps maps of the document's variables and functions implements this, so
// that an exact value entering the engine refers to the engine's own instances.
class ExpressionVariableMaps {
  public:
    virtual ~ExpressionVariableMaps() = default;
    virtual void ConsolidateVariablesAndFunctions(SymScalar& value) = 0;
};

class SymEdge {
  public:
    virtual ~SymEdge() = default;
    // The exact value. Default: an empty scalar (no expression).
    virtual SymScalar symbolic_value() const;
};

class QuantitativeSymEdge : public SymEdge {
  public:
    explicit QuantitativeSymEdge(SymScalar value) : scalar_(std::move(value)) {}

    // The stored value scalar.
    virtual SymScalar* value_scalar() = 0;
    // Replaces the value scalar. Default: nothing.
    virtual void set_symbolic_value(const SymScalar& value);
    // Stores the number as the value scalar's cached number and as the edge's number.
    // A measure's or constraint's value keeps it in the cache alone: a value that is a bare
    // variable shares that variable's node with the variable engine and with every other
    // value naming it, and the number here is the figure's measure. Written into the node it
    // would move the variable behind the variable engine's back (which keeps a variable the
    // figure misses by less than its tolerance), and the variable's own number and the one
    // its uses write would differ. (A count stores its number in the node: the n-gon reads
    // its count from there.)
    virtual void set_numeric_value(HBReal value) = 0;
    // The value measured on the current figure.
    virtual HBReal measured_value() const = 0;

    const HBGObject& expression_object() const noexcept { return expression_; }
    // Lets go of the expression object (the value is about to be replaced).
    void clear_expression_object() noexcept { expression_.reset(); }

    // --- The protocol with the engine ---------------------------------------------------------
    // The value scalar is rewritten onto the engine's variables; when it has variables
    // the engine's expression object for it is kept and receives the measured number.
    void register_expression(GraphEngineServices& engine);
    // With an expression object: the measured number becomes its numeric value.
    void push_numeric_value();
    // With an expression object: x becomes its numeric value.
    void set_expression_value(HBReal x);
    // Without an expression object the value scalar is re-evaluated (reevaluate_value);
    // with one, its current number becomes the value's number.
    void update_value();
    // A copy of the value scalar recomputed through its intermediate variables; its
    // number becomes the value's number. A value the compiled revaluation mirrors is
    // recomputed by a program made once per value (this runs at every solve of a drag).
    void reevaluate_value();
    // With an expression object: the engine marks it (and what depends on it) changed.
    void touch_expression(GraphEngineServices& engine);

  protected:
    // Called by register_expression once the value scalar refers to the engine's own
    // instances of its variables, before the measured number is pushed. Default: nothing.
    virtual void value_consolidated() {}

    // The engine that registered the edge (its link), for the protocol calls that the
    // graph base passes only the variable provider.
    GraphEngineServices* registering_engine() const noexcept { return engine_; }
    void remember_engine(GraphEngineServices& engine) noexcept { engine_ = &engine; }

    SymScalar scalar_;

  private:
    HBGObject expression_;
    GraphEngineServices* engine_ = nullptr;
    // The revaluation of the value scalar's tree, made for the node it was made from.
    std::unique_ptr<EvaluationProgram> valueProgram_;
};

}  // namespace qb
