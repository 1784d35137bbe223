// ktDoc: the services expressions need of the document. Expressions inline the results
// of the named measurements and expressions, use the document's variables, are
// re-evaluated after every solve when they use numbers of the figure, and after an edit
// are updated in the order of their references.

#include <memory>
#include <vector>

#include "doc/items/values/angle_measure.h"
#include "doc/items/values/area_measure.h"
#include "doc/items/circle.h"
#include "doc/items/values/distance.h"
#include "doc/items/values/equation.h"
#include "doc/items/boxes/expression.h"
#include "doc/items/boxes/expression_dependencies.h"
#include "doc/items/item_visitor.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/model/doc.h"
#include "doc/model/results/expression_rename.h"
#include "doc/model/update_symbolic_results_visitor.h"
#include "engine/expr/sym_expression.h"

namespace qb {

namespace {

class DocExpressionContext final : public ktExpressionContext {
  public:
    explicit DocExpressionContext(ktDoc& document) : document_(document) {}

    void VisitItems(ktItemVisitor& visitor) override { document_.VisitItems(visitor); }

    std::map<std::wstring, ktResult> GetScalarResults(bool numeric) override {
        ktResultMap measures;
        ktResultMap expressions;
        if (numeric) {
            document_.GetRealScalarMeasurementsAndExpressions(measures, expressions);
        } else {
            document_.GetScalarMeasurementsAndExpressions(measures, expressions);
        }
        // One map: an expression of the same name as a measure wins, as the later
        // collected map.
        for (auto& [name, result] : expressions) measures[name] = result;
        return measures;
    }

    bool GetVariableValue(const std::wstring& name, HBReal& value) const override {
        ktVariable variable;
        if (!document_.GetVariables().GetVariable(name, variable)) return false;
        value = variable.GetValue().Value();
        return true;
    }

  private:
    ktDoc& document_;
};

// Marks each expression for evaluation (all of them, or those that used numbers) and
// evaluates it.
class InvalidateExpressionsVisitor final : public ktItemVisitor {
  public:
    InvalidateExpressionsVisitor(ktDoc& document, bool numericOnly)
        : document_(document), numericOnly_(numericOnly), context_(document.MakeExpressionContext()) {}

    void VisitExpression(ktExpression& item, const ktItemWeakRef&) override {
        if (numericOnly_ && !item.UsesNumericValues()) return;
        item.SetPending();
        item.Evaluate(context_.get(), document_.GetEngine());
    }

  private:
    ktDoc& document_;
    bool numericOnly_;
    std::unique_ptr<ktExpressionContext> context_;
};

}  // namespace

std::unique_ptr<ktExpressionContext> ktDoc::MakeExpressionContext() {
    return std::make_unique<DocExpressionContext>(*this);
}

void ktDoc::InvalidateNumericExpressions() {
    InvalidateExpressionsVisitor visitor(*this, true);
    VisitItems(visitor);
}

void ktDoc::InvalidateExpressions() {
    InvalidateExpressionsVisitor visitor(*this, false);
    VisitItems(visitor);
}

void ktDoc::MarkCircularExpressions() {
    DocExpressionContext context(*this);
    MarkCircularReferences(context);
}

bool ktDoc::UpdateExpressionsInOrder(bool force) {
    DocExpressionContext context(*this);
    MarkCircularReferences(context);
    ktExpression::DependencyGraph graph;
    if (GetEngine() != nullptr) graph.Build(&context);
    std::vector<ktItemWeakRef> order;
    graph.GetEvaluationOrder(order);
    bool changed = false;
    for (const ktItemWeakRef& item : order) {
        // Names that are no expression's (document variables, free symbols) stand as
        // empty references.
        if (!item.expired()) changed = UpdateSymbolicResult(item, force) || changed;
    }
    return changed;
}

bool ktDoc::RenameInExpressionItem(ktItem& item, const HBName& from, const HBName& to) {
    auto* expression = dynamic_cast<ktExpression*>(&item);
    if (expression == nullptr) return false;
    const ktValuePtr definition = expression->GetDefinition();
    const bool usesOld = ValueRefersToName(definition, from);
    // An expression that already names the new name was waiting for it: it only needs
    // its result brought up to date.
    if (!usesOld && !ValueRefersToName(definition, to)) return false;
    if (usesOld) expression->SetExpression(RenameVariableInValue(definition, from, to));
    UpdateSymbolicResultsVisitor update(this, UpdateSymbolicResultsVisitor::kUpdateStale,
                                        UpdateSymbolicResultsVisitor::kExpressions);
    item.Accept(update, ktItemWeakRef());
    Modify(true);
    return true;
}

}  // namespace qb
