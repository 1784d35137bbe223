/*
 * Supplies an item's result from one of two sources: a measured number wrapped as a value, or the
 * generator's evaluation. The pending flag starts set and makes symbolic mode ask for an update.
 * Storing an initial result or restarting the evaluation clears it.
 */
#include "doc/items/symbolic_result.h"

#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

ktItemSymbolicResult::ktItemSymbolicResult(const Record& record)
    : generator_(record.manager, record.handler, record.options) {}

HBReal ktItemSymbolicResult::GetNumericValue() const { return HBReal(0); }

bool ktItemSymbolicResult::IsShapeMeasure() const { return false; }

void ktItemSymbolicResult::SetInitialResult(const ktValuePtr& value) {
    generator_.SetImmediateResult(value);
    pending_ = false;
}

ktResult ktItemSymbolicResult::CurrentResultFor(int valueMode) {
    if (valueMode == kRealMode) {
        ktResult result(NumericValueObject(GetNumericValue()), ktResult::kStateComplete);
        result.name = generator_.GetOutputName();
        result.options = CheckedOptions();
        return result;
    }
    return generator_.GetResult(true);
}

// The null test creates the first object even when the number equals the initial numericNumber_.
// The returned reference follows the member, so a later call with another number changes what it
// refers to.
const ktValuePtr& ktItemSymbolicResult::NumericValueObject(const HBReal& number) {
    // Exact comparison: any change of the number, however small, may change its digits.
    if (!numericValue_ || !(number == numericNumber_)) {
        numericValue_ = ktValuePtr(SymExpression(SymScalar(number)));
        numericNumber_ = number;
    }
    return numericValue_;
}

bool ktItemSymbolicResult::NeedsSymbolicUpdateFor(int valueMode) {
    if (valueMode != kSymbolicMode) return false;
    return pending_ || GetEvaluation().IsInProgress();
}

bool ktItemSymbolicResult::NeedsResultUpdateFor(int valueMode) {
    // In real mode only a missing expression asks for an update.
    return NeedsSymbolicUpdateFor(valueMode) || !GetEvaluation().GetExpression().HasExpression();
}

void ktItemSymbolicResult::TakeSymbolicValue(const ktValuePtr& value, bool restart) {
    if (restart) {
        generator_.Evaluate(value);
        pending_ = false;
    } else {
        // pending_ keeps its state here, so a requested restart stays due.
        GetEvaluation().SetExpression(value);
    }
}

}  // namespace qb
