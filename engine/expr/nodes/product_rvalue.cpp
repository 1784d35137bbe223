#include "engine/expr/nodes/product_rvalue.h"

#include <cassert>
#include <utility>

#include "engine/algebra/term_decomposer.h"
#include "engine/expr/canonical_comparison.h"
#include "engine/expr/hold_alone.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

ProductRValue::ProductRValue(const SymScalarList& operands) : NaryRValue(kTag) {
    MutableOperands().reserve(static_cast<size_t>(operands.Count()));
    SymScalarListIterator it(operands);
    for (const SymScalar* x = it.Next(); x != nullptr; x = it.Next()) AppendOperand(*x);
}

// --- The kind's arithmetic --------------------------------------------------------------

HBReal ProductRValue::CombineValues(const HBReal& a, const HBReal& b) const { return a * b; }

SymScalar ProductRValue::MakeLike(OperandList operands) const {
    return SymScalar(new ProductRValue(std::move(operands)));
}

SymScalar ProductRValue::CombineNumbers(const SymScalar& total, const SymScalar& number) const {
    return AsNumeric(number)->Multiply(total);
}

SymScalar ProductRValue::Recombine(const SymScalar& coefficient, const SymScalar& rest) const {
    return Pow(rest, coefficient);
}

std::wstring ProductRValue::MathMLName() const { return L"times"; }

bool ProductRValue::IsIdentityElement(const SymScalar& n) const { return n.IsOne(); }

bool ProductRValue::IsAbsorbingElement(const SymScalar& n) const { return n.IsZero(); }

SymScalar ProductRValue::IdentityElement() const { return SymScalar(1); }

// --- Values -----------------------------------------------------------------------------

HBReal ProductRValue::NumericValue() const {
    HBReal product(1);
    for (const SymScalar& op : Operands()) product = product * op.Value();
    return product;
}

void ProductRValue::RefreshValue() const {
    HBReal product(1);
    for (const SymScalar& op : Operands()) product = product * op->RefreshedValue();
    SetCachedValue(product);
}

// --- Canonical form ---------------------------------------------------------------------

namespace {

// An integer coefficient other than 0 and 1 times one variable: the commonest
// product, a term of a polynomial.
bool IsIntegerTimesVariable(const NaryRValue::OperandList& ops) {
    if (ops.size() != 2) return false;
    const size_t number = ops[0].IsTag(NodeTag::Integer) ? 0 : 1;
    const SymScalar& k = ops[number];
    return k.IsTag(NodeTag::Integer) && ops[1 - number].IsTag(NodeTag::Variable) && !k.IsZero() &&
           !k.IsOne();
}

}  // namespace

SymScalar ProductRValue::SimplifyNode() {
    Flatten();
    if (IsIntegerTimesVariable(Operands())) {
        // The general procedure below would only put the number last, through two
        // new nodes per product; a sum of many such terms then pays that per term.
        // The same order is made in place.
        OperandList& ops = MutableOperands();
        if (ops[0].IsTag(NodeTag::Integer)) std::swap(ops[0], ops[1]);
        Sort();
        assert(IsCanonicalProductForm(*this));
        return Self();
    }
    SortOperands(TheReverseCanonicalComparison());
    SymScalar r = FoldNumbers();
    // Only a product is sorted again: r may also be a single operand, which other
    // trees share and which must not be reordered here.
    if (r.IsTag(kTag)) {
        HoldNaryAlone(r);
        r.MutableNode().Sort();
    }
    bool changed = false;
    r = r->CollectLikeOperands(changed);
    if (changed && r.IsTag(kTag)) {
        // One more flatten, sort and fold; no further merge pass.
        HoldNaryAlone(r);
        NaryRValue* product = AsNary(r.MutableNode());
        product->Flatten();
        product->SortOperands(TheReverseCanonicalComparison());
        r = product->FoldNumbers();
    }
    assert(!r.IsTag(kTag) || IsCanonicalProductForm(*AsNary(r.Node())));
    return r;
}

SymScalar ProductRValue::CollectLikeOperands(bool& changed) const {
    NumericPowerDecomposer decomposer;
    return CollectLikeOperands(decomposer, changed);
}

SymScalar ProductRValue::CollectWithRespectTo(const SymScalar& x) {
    SortOperands(CollectComparison(x));
    return Self();
}

bool ProductRValue::IsSorted() const {
    return IsSortedByComparison(Operands(), TheReverseCanonicalComparison());
}

void ProductRValue::Sort() { SortOperands(TheReverseCanonicalComparison()); }

}  // namespace qb
