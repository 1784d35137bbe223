// The output names of a document's results, as the checks of typed constraint values see
// them.

#include <memory>

#include "doc/items/item_visitor.h"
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
        ktResultOptions options;
        if (candidate && item.GetOutputName(options) && !options.name.GetText().empty()) {
            items.push_back(self);
            names.push_back(options.name);
        }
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
