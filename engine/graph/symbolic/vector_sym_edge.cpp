/*
 * Carries a value of several scalars to and from the engine, one expression object per component.
 * Registering rewrites and ties the components, then sends out starting numbers; later pushes send
 * measured numbers, and update_values gathers the solved ones. Slot i of expressions_ belongs to
 * component i throughout.
 */
#include "engine/graph/symbolic/vector_sym_edge.h"

#include "engine/expr/sym_scalar_list.h"
#include "engine/graph/graph_engine_services.h"

namespace qb {
VectorSymEdge::~VectorSymEdge() = default;

// Clearing first drops the old handles, which a bare resize would keep in the surviving slots. A
// negative n counts as 0.
void VectorSymEdge::resize(int32_t n) {
    expressions_.clear();
    expressions_.resize(static_cast<size_t>(n < 0 ? 0 : n));
}

bool VectorSymEdge::has_expression() const {
    for (const HBGObject& e : expressions_) {
        if (e) return true;
    }
    return false;
}

void VectorSymEdge::collect_components(SymScalarList& list) const {
    for (int32_t i = 0; i < count(); ++i) list.Append(component(i));
}

bool VectorSymEdge::tie_components(GraphEngineServices& engine) {
    auto* maps = dynamic_cast<ExpressionVariableMaps*>(&engine);
    bool made = false;
    for (int32_t i = 0; i < count(); ++i) {
        SymScalar s = component(i);
        if (s.IsEmpty()) continue;
        // This may rewrite s, so it runs before the engine looks for variables in it. Engines
        // without these maps skip the step.
        if (maps) maps->ConsolidateVariablesAndFunctions(s);
        HBGObject expression;
        if (engine.DependOnExpression(s, expression) && expression) {
            expressions_[static_cast<size_t>(i)] = expression;
            made = true;
        }
        // Written back even when nothing was tied, since s may have been rewritten above.
        set_component(i, s);
    }
    return made;
}

void VectorSymEdge::register_expressions(GraphEngineServices& engine) {
    // Pushing waits until every component is tied, because scale_factor() prefers those without an
    // expression object.
    if (tie_components(engine)) push_numeric_values();
}

void VectorSymEdge::register_expressions_at_values(GraphEngineServices& engine) {
    if (!tie_components(engine)) return;
    for (int32_t i = 0; i < count(); ++i) {
        const HBGObject& expression = expression_object(i);
        if (expression) expression->set_value(component(i).Value());
    }
}

VectorSymEdge::ScaleFactor VectorSymEdge::scale_factor() const {
    ScaleFactor result;
    if (!is_homogeneous()) return result;
    // Components the engine solves for are the last resort: their cached numbers may be
    // the ones being replaced.
    for (const bool withExpressions : {false, true}) {
        for (int32_t i = 0; i < count() && !result.found; ++i) {
            if (!withExpressions && expression_object(i)) continue;
            const SymScalar s = component(i);
            if (s.IsEmpty()) continue;
            const HBReal v = s.Value();
            const HBReal m = measured_component(i);
            // A near-zero number on either side gives no usable ratio.
            if (IsNearlyZero(m) || IsNearlyZero(v)) continue;
            result.factor = v * (HBReal(1.0) / m);
            result.found = true;
        }
        if (result.found) break;
    }
    return result;
}

void VectorSymEdge::push_numeric_values() {
    const ScaleFactor scale = scale_factor();
    for (int32_t i = 0; i < count(); ++i) {
        const HBGObject& expression = expression_object(i);
        if (!expression) continue;
        HBReal m = measured_component(i);
        if (scale.found) m = m * scale.factor;
        expression->set_value(m);
    }
}

void VectorSymEdge::update_values() {
    // Numbers are gathered first and handed over together, since set_numeric_components expects
    // one per component.
    std::vector<HBReal> values(static_cast<size_t>(count()));
    for (int32_t i = 0; i < count(); ++i) {
        const HBGObject& expression = expression_object(i);
        values[static_cast<size_t>(i)] =
            expression ? expression->numeric_value() : component(i).Value();
    }
    set_numeric_components(values);
}

void VectorSymEdge::touch_expressions(GraphEngineServices& engine) {
    for (int32_t i = count() - 1; i >= 0; --i) {
        if (expression_object(i)) engine.MarkChanged(expression_object(i));
    }
}

}  // namespace qb
