#pragma once

// The exact side of constraints whose value is made of several scalars: a point's
// coordinates, a difference vector, the coefficients of a line, circle or conic equation,
// the free parameters of a curve's equation. VectorSymEdge carries such a value component
// by component: each component with variables is tied to an expression object of the
// engine, which receives the measured number and hands back the solved one.
//
// An equation is defined only up to a common factor (2x + 2y - 4 = 0 is the line
// x + y - 2 = 0): a homogeneous edge scales the measured components by the ratio of one
// exact component to its measured number before it hands them to the engine.

#include <cstdint>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"

namespace qb {

class GraphEngineServices;
class SymScalarList;

class VectorSymEdge : public SymEdge {
  public:
    // The measured-to-exact factor of a homogeneous edge (1, not found, otherwise).
    struct ScaleFactor {
        bool found = false;
        HBReal factor = HBReal(1.0);
    };

    explicit VectorSymEdge(int32_t count) : expressions_(static_cast<size_t>(count)) {}
    ~VectorSymEdge() override;

    // --- The value, component by component ----------------------------------------------
    virtual void set_component(int32_t i, const SymScalar& s) = 0;
    virtual SymScalar component(int32_t i) const = 0;
    // The edge's numeric value from one number per component (count numbers).
    virtual void set_numeric_components(const std::vector<HBReal>& values) = 0;
    // Component i as measured on the present figure.
    virtual HBReal measured_component(int32_t i) const = 0;
    // The components are defined up to a common factor. Default: false.
    virtual bool is_homogeneous() const { return false; }

    int32_t count() const noexcept { return static_cast<int32_t>(expressions_.size()); }
    // The expression object of component i (empty when the component has none).
    const HBGObject& expression_object(int32_t i) const {
        return expressions_.at(static_cast<size_t>(i));
    }

    // Releases the expression objects and makes n empty handles.
    void resize(int32_t n);
    // Some component has an expression object.
    bool has_expression() const;
    // Appends every component to the list, in order.
    void collect_components(SymScalarList& list) const;

    // --- The protocol with the engine ---------------------------------------------------
    // Each component is rewritten onto the engine's variables and, when it has variables,
    // tied to an expression object; the measured numbers are then pushed once.
    void register_expressions(GraphEngineServices& engine);
    // The same for an edge that is about to enter the graph: its figure has not been moved
    // to it yet, so each expression object takes the component's own value, not the
    // measured one (new variables keep the values they were given).
    void register_expressions_at_values(GraphEngineServices& engine);
    // Homogeneous edges: the ratio exact / measured of the first component (without an
    // expression object first, then any) whose two numbers are both at least 1e-8.
    ScaleFactor scale_factor() const;
    // Every expression object receives its measured component, scaled.
    void push_numeric_values();
    // The solved numbers (an expression object's, else the component's own) become the
    // edge's numeric value.
    void update_values();
    // The engine marks the expression objects changed, last component first.
    void touch_expressions(GraphEngineServices& engine);

  protected:
    GraphEngineServices* registering_engine() const noexcept { return engine_; }
    void remember_engine(GraphEngineServices& engine) noexcept { engine_ = &engine; }

  private:
    // Rewrites the components onto the engine's variables and ties those with variables
    // to expression objects; true when any was tied.
    bool tie_components(GraphEngineServices& engine);

    std::vector<HBGObject> expressions_;
    GraphEngineServices* engine_ = nullptr;
};

// The gobject side of the protocol for an edge class that derives from a numeric edge
// and VectorSymEdge.
template <class NumericEdge>
class VectorMeasure : public NumericEdge, public VectorSymEdge {
  public:
    template <class... Args>
    explicit VectorMeasure(int32_t count, Args&&... args)
        : NumericEdge(std::forward<Args>(args)...), VectorSymEdge(count) {}

    void link(GraphEngineServices& engine) override {
        remember_engine(engine);
        NumericEdge::link(engine);
    }
    void reset_symbolic(SymbolicVariableProvider&) override {
        if (registering_engine()) register_expressions(*registering_engine());
    }
    void update_from_results(SymbolicVariableProvider&) override { update_values(); }
    void prepare_symbolic(GraphEngineServices&) override { push_numeric_values(); }
    void collect_symbolic(GraphEngineServices& engine) override { touch_expressions(engine); }
    bool has_symbolic_variables() const override { return has_expression(); }
};

}  // namespace qb
