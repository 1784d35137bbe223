#include "engine/expr/canonical_comparison.h"

#include "engine/expr/arity_rvalue.h"

namespace qb {

namespace {

bool IsComposite(NodeTag tag) { return tag == NodeTag::Product || tag == NodeTag::Power; }

// The first operand of a composite (first factor, base). An empty product reads as
// integer 0, which the caller keeps alive in `holder`.
const RValue& LeadOf(const RValue& composite, SymScalar& holder) {
    if (const SymScalar* first = composite.OperandAt(0)) return first->Node();
    holder = composite.Operand1();
    return holder.Node();
}

// The last operand of a product, read as integer 0 when it has none.
const RValue& LastOf(const RValue& product, SymScalar& holder) {
    const int32_t n = product.OperandCount();
    if (const SymScalar* last = product.OperandAt(n - 1)) return last->Node();
    holder = product.LastOperand();
    return holder.Node();
}

}  // namespace

// --- CanonicalComparison ----------------------------------------------------------------

int32_t CanonicalComparison::Compare(const RValue& a, const RValue& b) const {
    // A node is equal to itself; shared operands meet themselves often in sorts.
    if (&a == &b) return kCompareEqual;
    const int32_t r = a.CompareKind(b);
    if (r == kCompareEqual) return a.CompareOperands(b, *this);
    if (a.IsNumber()) return r;

    const NodeTag ta = a.TypeTag();
    const NodeTag tb = b.TypeTag();
    if (!IsComposite(tb)) {
        if (!IsComposite(ta) || b.IsNumber()) return r;
        return MirrorComparison(CompareWithLead(b, a));
    }
    if (tb == NodeTag::Product || ta != NodeTag::Product) return CompareWithLead(a, b);
    // A product against a power: the power is placed by its base.
    return MirrorComparison(CompareWithLead(b, a));
}

int32_t CanonicalComparison::CompareWithLead(const RValue& x, const RValue& y) const {
    SymScalar holder(nullptr);
    const int32_t m = Compare(x, LeadOf(y, holder));
    return m == kCompareEqual ? kCompareBefore : m;
}

std::unique_ptr<SymScalarComparison> CanonicalComparison::Clone() const {
    return std::make_unique<CanonicalComparison>();
}

// --- ReverseCanonicalComparison ---------------------------------------------------------

int32_t ReverseCanonicalComparison::Compare(const RValue& a, const RValue& b) const {
    if (&a == &b) return kCompareEqual;
    const int32_t r = a.CompareKind(b);
    if (r == kCompareEqual) return a.CompareOperands(b, *this);
    // A number against another kind answers at once, as in the forward order. Placing
    // it by the composite's lead instead would let 3 and 2^(1/2) each sort before the
    // other (the lead 2 sorts after 3 in this order, while the power answers "before"
    // every number), and sorts would then depend on the order they start from.
    if (a.IsNumber()) return MirrorComparison(r);

    const NodeTag ta = a.TypeTag();
    const NodeTag tb = b.TypeTag();
    if (tb == NodeTag::Product) return CompareWithLead(a, b);
    if (tb == NodeTag::Power) {
        if (ta != NodeTag::Product) return CompareWithLead(a, b);
        return MirrorComparison(CompareWithLead(b, a));
    }
    if (!IsComposite(ta) || b.IsNumber()) return MirrorComparison(r);
    return MirrorComparison(CompareWithLead(b, a));
}

int32_t ReverseCanonicalComparison::CompareWithLead(const RValue& x, const RValue& y) const {
    SymScalar holder(nullptr);
    const int32_t m = Compare(x, LeadOf(y, holder));
    return m == kCompareEqual ? kCompareAfter : m;
}

std::unique_ptr<SymScalarComparison> ReverseCanonicalComparison::Clone() const {
    return std::make_unique<ReverseCanonicalComparison>();
}

// --- CollectComparison ------------------------------------------------------------------

int32_t CollectComparison::Compare(const RValue& a, const RValue& b) const {
    if (a.IsTag(NodeTag::Product)) {
        SymScalar holderA(nullptr);
        SymScalar holderB(nullptr);
        const RValue& lastA = LastOf(a, holderA);
        const RValue& other = b.IsTag(NodeTag::Product) ? LastOf(b, holderB) : b;
        return Compare(lastA, other);
    }
    if (b.IsTag(NodeTag::Product)) return MirrorComparison(Compare(b, a));

    const bool aIsPower = a.IsPowerOf(x_);
    const bool bIsPower = b.IsPowerOf(x_);
    if (aIsPower) {
        if (bIsPower) return TheCanonicalComparison().Compare(a, b);
        return kCompareAfter;
    }
    if (bIsPower) return kCompareBefore;

    // Neither is a positive power of x: only x itself (when x is not a variable, it is
    // no power of itself) sorts after the rest.
    const bool aIsX = AreCanonicallyEqual(a, x_.Node());
    const bool bIsX = AreCanonicallyEqual(b, x_.Node());
    if (aIsX && !bIsX) return kCompareAfter;
    if (bIsX && !aIsX) return kCompareBefore;
    return kCompareEqual;
}

std::unique_ptr<SymScalarComparison> CollectComparison::Clone() const {
    return std::make_unique<CollectComparison>(x_);
}

// --- Shared instances and form checks ---------------------------------------------------

const CanonicalComparison& TheCanonicalComparison() {
    static const CanonicalComparison instance;
    return instance;
}

const ReverseCanonicalComparison& TheReverseCanonicalComparison() {
    static const ReverseCanonicalComparison instance;
    return instance;
}

namespace {

bool IsCanonicalNaryForm(const NaryRValue& node, const SymScalarComparison& order) {
    const NaryRValue::OperandList& ops = node.Operands();
    int32_t numbers = 0;
    for (size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].IsTag(node.TypeTag())) return false;
        if (ops[i]->IsNumber()) {
            ++numbers;
            continue;
        }
        if (i > 0 && !ops[i - 1]->IsNumber() &&
            order.Compare(ops[i - 1].Node(), ops[i].Node()) == kCompareAfter) {
            return false;
        }
    }
    return numbers <= 1;
}

}  // namespace

bool IsCanonicalSumForm(const NaryRValue& sum) {
    return IsCanonicalNaryForm(sum, TheCanonicalComparison());
}

bool IsCanonicalProductForm(const NaryRValue& product) {
    return IsCanonicalNaryForm(product, TheReverseCanonicalComparison());
}

}  // namespace qb
