#include "engine/expr/nodes/sum_rvalue.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>
#include <vector>

#include "engine/algebra/term_decomposer.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/hold_alone.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_variable.h"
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

SymScalar SumRValue::CombineNumbers(const SymScalar& total, const SymScalar& number) const {
    return AsNumeric(number)->Add(total);
}

SymScalar SumRValue::Recombine(const SymScalar& coefficient, const SymScalar& rest) const {
    return coefficient * rest;
}

std::wstring SumRValue::MathMLName() const { return L"plus"; }

bool SumRValue::IsIdentityElement(const SymScalar& n) const { return n.IsZero(); }

SymScalar SumRValue::IdentityElement() const { return SymScalar(0); }

// --- Values -----------------------------------------------------------------------------

HBReal SumRValue::NumericValue() const {
    // A negation still pending is valued without building its terms, as its source's
    // value negated: a sum of negated values is the negated sum of the values, to the
    // bit (rounding is symmetric), so the value is the one the built terms give. A sum
    // starting from 0 is never -0, which Negate alone changes, so negating twice gives
    // the value back.
    const NaryRValue* source = PendingNegationSource();
    HBReal sum(0);
    for (const SymScalar& op : (source ? source : this)->Operands()) sum = sum + op.Value();
    return PendingNegations() % 2 == 1 ? HBReal::Negate(sum) : sum;
}

void SumRValue::RefreshValue() const {
    HBReal sum(0);
    for (const SymScalar& op : Operands()) sum = sum + op->RefreshedValue();
    SetCachedValue(sum);
}

// --- Canonical form ---------------------------------------------------------------------

namespace {

// A variable without a definition (one that simplifies to itself).
const RVVariable* PlainVariable(const SymScalar& x) {
    const RVVariable* variable = x->As<RVVariable>();
    return variable != nullptr && !variable->IsDefined() ? variable : nullptr;
}

// The term as integer times a plain variable: the handle of its variable, and of its
// integer in coefficient (null for a plain variable, whose integer is 1); null for any
// other term.
const SymScalar* SplitIntegerMultiple(const SymScalar& term, const SymScalar*& coefficient) {
    coefficient = nullptr;
    if (PlainVariable(term) != nullptr) return &term;
    const auto* product = term->As<ProductRValue>();
    if (product == nullptr || product->Operands().size() != 2) return nullptr;
    const NaryRValue::OperandList& ops = product->Operands();
    const size_t number = ops[0].IsTag(NodeTag::Integer) ? 0 : 1;
    if (!ops[number].IsTag(NodeTag::Integer) || PlainVariable(ops[1 - number]) == nullptr) {
        return nullptr;
    }
    coefficient = &ops[number];
    return &ops[1 - number];
}

// One variable's terms merged: the variable node and the sum of its coefficients.
struct LinearTermGroup {
    const RVVariable* variable;
    SymScalar variableHandle;
    SymScalar coefficient;
};

// The like terms of a linear combination merged in the order the variables first
// appear, as the canonical procedure merges them (integer coefficients add exactly,
// in any order); false when a term has another form, or when two different variable
// nodes share a name (the procedure's merged term would then take the node its order
// puts first, which is left to it).
bool MergeLinearTerms(const NaryRValue::OperandList& terms, NaryRValue::OperandList& merged) {
    std::vector<LinearTermGroup> groups;
    std::unordered_map<const RVVariable*, size_t> groupOf;
    for (const SymScalar& term : terms) {
        CheckAlgebraCancel();  // a long sum: the user may stop the computation
        const SymScalar* coefficient = nullptr;
        const SymScalar* variable = SplitIntegerMultiple(term, coefficient);
        if (variable == nullptr) return false;
        const SymScalar k = coefficient != nullptr ? *coefficient : SymScalar(1);
        const auto* node = static_cast<const RVVariable*>(variable->NodePtr());
        const auto [at, added] = groupOf.try_emplace(node, groups.size());
        if (!added) {
            SymScalar& total = groups[at->second].coefficient;
            total = AsNumeric(k)->Add(total);
            continue;
        }
        groups.push_back({node, *variable, k});
    }
    // Worth it only when terms merge: otherwise the procedure runs as usual.
    if (groups.size() * 8 > terms.size()) return false;
    // Different nodes of one name are one variable to the canonical order.
    std::vector<const RVVariable*> variables;
    variables.reserve(groups.size());
    for (const LinearTermGroup& group : groups) variables.push_back(group.variable);
    std::sort(variables.begin(), variables.end(), [](const RVVariable* a, const RVVariable* b) {
        return a->CompareKind(*b) == kCompareBefore;
    });
    for (size_t i = 1; i < variables.size(); ++i) {
        if (variables[i - 1]->CompareKind(*variables[i]) == kCompareEqual) return false;
    }
    merged.clear();
    merged.reserve(groups.size());
    for (const LinearTermGroup& group : groups) {
        SymScalar term = group.coefficient * group.variableHandle;
        term = term.MutableNode().Simplify();
        if (!term.IsZero()) merged.push_back(std::move(term));
    }
    return true;
}

}  // namespace

SymScalar SumRValue::SimplifyOperands() const {
    // A few terms gain nothing from the grouping.
    constexpr size_t kLinearMergeMinimum = 64;
    const OperandList& terms = Operands();
    if (terms.size() >= kLinearMergeMinimum) {
        OperandList merged;
        if (MergeLinearTerms(terms, merged)) return MakeLike(std::move(merged));
    }
    return NaryRValue::SimplifyOperands();
}

SymScalar SumRValue::SimplifyNode() {
    Flatten();
    SortOperands(TheCanonicalComparison());
    SymScalar r = FoldNumbers();
    bool changed = false;
    r = r->CollectLikeOperands(changed);
    if (changed) {
        // The whole procedure again on the merged node.
        HoldNaryAlone(r);
        r = r.MutableNode().SimplifyNode();
    }
    assert(!r.IsTag(kTag) || IsCanonicalSumForm(*AsNary(r.Node())));
    return r;
}

SymScalar SumRValue::CollectLikeOperands(bool& changed) const {
    NumberTimesExpressionDecomposer decomposer;
    return CollectLikeOperands(decomposer, changed);
}

SymScalar SumRValue::CollectWithRespectTo(const SymScalar& x) {
    const CollectComparison comparison(x);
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
