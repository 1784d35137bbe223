/*
 * Keeps an edge's exact value and its plain number in step with the engine. After
 * register_expression has obtained an expression object, numbers pass through that object in both
 * directions; without one, update_value works the number out from the exact value. The push, set
 * and touch calls do nothing while there is no expression object.
 */
#include "engine/graph/symbolic/quantitative_sym_edge.h"

#include "engine/graph/graph_engine_services.h"

namespace qb {

void AcceptSymEdge(gobject& object, gobjectVisitor& visitor,
                   void (SymEdgeVisitor::*operation)(gobject&)) {
    if (auto* symbolic = dynamic_cast<SymEdgeVisitor*>(&visitor)) {
        (symbolic->*operation)(object);
    } else {
        visitor.visit(object);
    }
}

SymScalar SymEdge::symbolic_value() const { return SymScalar(nullptr); }

void QuantitativeSymEdge::set_symbolic_value(const SymScalar&) {}

void QuantitativeSymEdge::register_expression(GraphEngineServices& engine) {
    SymScalar& value = *value_scalar();
    if (value.IsEmpty()) return;
    if (auto* maps = dynamic_cast<ExpressionVariableMaps*>(&engine)) {
        maps->ConsolidateVariablesAndFunctions(value);
    }
    value_consolidated();
    HBGObject expression;
    // On failure expression_ stays as it was, and no number is pushed.
    if (!engine.DependOnExpression(value, expression) || !expression) return;
    expression_ = expression;
    push_numeric_value();
}

void QuantitativeSymEdge::push_numeric_value() {
    if (expression_) expression_->set_value(measured_value());
}

void QuantitativeSymEdge::set_expression_value(HBReal x) {
    if (expression_) expression_->set_value(x);
}

void QuantitativeSymEdge::update_value() {
    if (expression_) {
        set_numeric_value(expression_->numeric_value());
    } else {
        reevaluate_value();
    }
}

void QuantitativeSymEdge::reevaluate_value() {
    const SymScalar* value = value_scalar();
    if (value->IsEmpty()) return;
    // The program is tied to one root node, so a value scalar with another root gets a new
    // program.
    if (!valueProgram_ || valueProgram_->RootNode() != value->NodePtr()) {
        valueProgram_ =
            std::make_unique<EvaluationProgram>(*value, EvaluationProgram::Semantics::HandleValues);
    }
    if (HBReal number; valueProgram_->RunIntoHandles(number)) {
        set_numeric_value(number);
        return;
    }
    // When the program yields no number, a copy is recomputed and only its number is passed on.
    SymScalar copy = *value;
    copy.Reevaluate();
    set_numeric_value(copy.Value());
}

void QuantitativeSymEdge::touch_expression(GraphEngineServices& engine) {
    if (expression_) engine.MarkChanged(expression_);
}

}  // namespace qb
