/*
 * Implements the sum node: the arithmetic that n-ary processing needs for addition, the numeric
 * value, and the reduction to canonical form. Simplifying flattens nested sums, sorts, folds the
 * numbers and merges like terms, and starts again while merging still changes something.
 * Collecting with respect to x reuses the same merge step with another order and another way of
 * splitting terms.
 */
#include "engine/expr/sum_rvalue.h"

#include <cassert>

#include "engine/algebra/term_decomposer.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/hold_alone.h"
#include "engine/expr/rv_numeric.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

SumRValue::SumRValue(const SymScalarList& operands) : NaryRValue(kTag) {
    MutableOperands().reserve(static_cast<size_t>(operands.Count()));
    SymScalarListIterator it(operands);
    for (const SymScalar* x = it.Next(); x != nullptr; x = it.Next()) AppendOperand(*x);
}

// --- The kind's arithmetic --------------------------------------------------------------

HBReal SumRValue::CombineValues(const HBReal& a, const HBReal& b) const { return a + b; }

SymScalar SumRValue::MakeLike(OperandList operands) const {
    return SymScalar(new SumRValue(std::move(operands)));
}

// The number's own node does the addition, so number must be a numeric node; total is only passed
// on to it.
SymScalar SumRValue::CombineNumbers(const SymScalar& total, const SymScalar& number) const {
    return AsNumeric(number)->Add(total);
}

// Rebuilds a merged term from its parts: coefficient 3 and rest x give 3 * x.
SymScalar SumRValue::Recombine(const SymScalar& coefficient, const SymScalar& rest) const {
    return coefficient * rest;
}

std::wstring SumRValue::MathMLName() const { return L"plus"; }

bool SumRValue::IsIdentityElement(const SymScalar& n) const { return n.IsZero(); }

SymScalar SumRValue::IdentityElement() const { return SymScalar(0); }

// --- Values -----------------------------------------------------------------------------

HBReal SumRValue::NumericValue() const {
    // An empty sum is worth 0. The cache of this node is not written here, unlike in RefreshValue.
    HBReal sum(0);
    for (const SymScalar& op : Operands()) sum = sum + op.Value();
    return sum;
}

void SumRValue::RefreshValue() const {
    HBReal sum(0);
    for (const SymScalar& op : Operands()) sum = sum + op->RefreshedValue();
    SetCachedValue(sum);
}

// --- Canonical form ---------------------------------------------------------------------

SymScalar SumRValue::SimplifyNode() {
    Flatten();
    SortOperands(TheCanonicalComparison());
    SymScalar r = FoldNumbers();
    bool changed = false;
    r = r->CollectLikeOperands(changed);
    if (changed) {
        // The whole procedure again on the merged node.
        HoldNaryAlone(r);
        // The recursion ends at the first pass in which no terms were merged.
        r = r.MutableNode().SimplifyNode();
    }
    // Folding or merging may leave something other than a sum, so the form is checked only when r
    // still is one.
    assert(!r.IsTag(kTag) || IsCanonicalSumForm(*AsNary(r.Node())));
    return r;
}

SymScalar SumRValue::CollectLikeOperands(bool& changed) const {
    NumberTimesExpressionDecomposer decomposer;
    return CollectLikeOperands(decomposer, changed);
}

SymScalar SumRValue::CollectWithRespectTo(const SymScalar& x) {
    const CollectComparison comparison(x);
    // Factors inside the product terms are reordered first, because the order of the terms is
    // worked out afterwards from those products. Both sorts follow x rather than the canonical
    // order, and there is no second pass as in SimplifyNode.
    for (SymScalar& term : MutableOperands()) {
        if (term.IsTag(NodeTag::Product)) term.MutableNode().SortOperands(comparison);
    }
    const SymScalar self = Self();
    SortOperands(comparison);
    CollectDecomposer decomposer(x);
    bool changed = false;
    return CollectLikeOperands(decomposer, changed);
}

bool SumRValue::IsSorted() const {
    return IsSortedByComparison(Operands(), TheCanonicalComparison());
}

void SumRValue::Sort() { SortOperands(TheCanonicalComparison()); }

}  // namespace qb
