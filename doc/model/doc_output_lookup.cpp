// Finding outputs by name and the variables an output depends on: what the plot and table
// dialogs offer and what they copy into a chart or a value table.

#include "doc/model/doc.h"
#include "doc/model/doc_result_collectors.h"
#include "doc/model/results/result.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

namespace {

bool FindOutputInMap(const ktResultMap& map, const std::wstring& name, ktResult& result) {
    const auto found = map.find(name);
    if (found == map.end()) return false;
    result = found->second;
    return true;
}

}  // namespace

bool ktDoc::FindMeasurementByName(const std::wstring& name, ktResult& result) {
    ktResultMap measures;
    ktResultMap expressions;
    GetMeasurementsAndExpressions(measures, expressions);
    return FindOutputInMap(measures, name, result);
}

bool ktDoc::FindExpressionByName(const std::wstring& name, ktResult& result) {
    ktResultMap measures;
    ktResultMap expressions;
    GetMeasurementsAndExpressions(measures, expressions);
    return FindOutputInMap(expressions, name, result);
}

ktVariableContainer::VariableMap ktDoc::GetUsedVariableNames(const ktResult& result) const {
    ktVariableContainer::VariableMap used;
    const SymExpression value = result.GetValue().GetExpression();
    if (!value.IsScalar()) return used;
    // The walk only reads the tree, but takes it by reference: it gets its own handle.
    SymScalar scalar = value.AsScalar();
    GetVariableSetFunctional functional;
    functional.Apply(scalar);
    for (const std::wstring& name : functional.GetVariables()) {
        ktVariable variable;
        if (variables_.GetVariable(name, variable)) used.emplace(name, variable);
    }
    return used;
}

}  // namespace qb
