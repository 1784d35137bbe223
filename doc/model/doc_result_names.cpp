// The output names of a document's results, as the checks of typed constraint values see
// them.

#include <memory>

#include "doc/items/item_visitor.h"
#include "doc/items/symbolic_result.h"
#include "doc/model/doc.h"
#include "doc/model/results/expression_rename.h"
#include "doc/model/results/result_options.h"
#include "doc/model/results/value_object.h"

namespace qb {

class ktDoc::GetMeasurementsAndExpressionsVisitor : public ktItemVisitor {
public:
    void Visit(ktItem& item, const ktItemWeakRef& self) override {
        // Expressions are the annotations that carry a result with an output name.
        const bool candidate =
            item.IsMeasurement() || item.GetCategory() == ktItemCategory::kAnnotation;
        if (!candidate) return;
        HBName name;
        if (auto* result = dynamic_cast<ktItemSymbolicResult*>(&item)) {
            // The name the result carries, not the one the options asked for.
            name = result->GetResultGenerator().GetOutputName();
        } else if (ktResultOptions options; item.GetOutputName(options)) {
            name = options.name;
        }
        if (name.GetText().empty()) return;
        items.push_back(self);
        names.push_back(name);
    }

    ktItemWeakList items;
    std::vector<HBName> names;
};

bool ktDoc::UsesResultNames(const SymExpression& expression) {
    if (expression.IsEmpty()) return false;
    GetMeasurementsAndExpressionsVisitor results;
    VisitItems(results);
    if (results.names.empty()) return false;
    const ktValuePtr value(std::make_shared<ktValueObject>(expression, expression, false));
    for (const HBName& name : results.names) {
        if (ValueRefersToName(value, name)) return true;
    }
    return false;
}

}  // namespace qb
