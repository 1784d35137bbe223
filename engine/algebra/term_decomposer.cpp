#include "engine/algebra/term_decomposer.h"

#include <utility>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"

namespace qb {

// --- NumberTimesExpressionDecomposer ----------------------------------------------------

namespace {

// A product whose numbers are not just one last factor (as the builders make them:
// 5 * x is held as (5, x)).
bool HasNumbersOutOfPlace(const SymScalar& term) {
    const NaryRValue* product = term.IsTag(NodeTag::Product) ? AsNary(term.Node()) : nullptr;
    if (product == nullptr) return false;
    const NaryRValue::OperandList& factors = product->Operands();
    for (size_t i = 0; i + 1 < factors.size(); ++i) {
        if (factors[i]->IsNumber()) return true;
    }
    return false;
}

// The product of every numeric factor; rest (when given) receives the other factors.
SymScalar SplitAllNumbers(const SymScalar& term, SymScalar* rest) {
    const NaryRValue& product = *AsNary(term.Node());
    SymScalar coefficient(1);
    NaryRValue::OperandList others;
    for (const SymScalar& f : product.Operands()) {
        if (f->IsNumber()) {
            coefficient = coefficient * f;
        } else {
            others.push_back(f);
        }
    }
    if (rest != nullptr) {
        if (others.empty()) {
            *rest = product.IdentityElement();
        } else if (others.size() == 1) {
            *rest = others.front();
        } else {
            *rest = product.MakeLike(std::move(others));
        }
    }
    return coefficient;
}

}  // namespace

// Matches ignores the numbers wherever they stand in a product, so the split takes
// them from wherever they stand too: for products in canonical form (the number
// last) this is the product's own SplitCoefficient; for a product as the builders
// leave it, (5, x), taking only a last number would merge 5x + 3x into 20x.
SymScalar NumberTimesExpressionDecomposer::Split(const SymScalar& term, SymScalar& rest) const {
    if (HasNumbersOutOfPlace(term)) return SplitAllNumbers(term, &rest);
    return term->SplitCoefficient(rest);
}

SymScalar NumberTimesExpressionDecomposer::Coefficient(const SymScalar& term) const {
    if (HasNumbersOutOfPlace(term)) return SplitAllNumbers(term, nullptr);
    return term->NumericCoefficient();
}

bool NumberTimesExpressionDecomposer::Matches(const SymScalar& a, const SymScalar& b) const {
    // A number term is never merged: in canonical form the folded number has no like
    // term, and against a product of numbers such as 2 * (-1), read through its first
    // factor, the split above would not give the two terms one rest.
    if (a->IsNumber() || b->IsNumber()) return false;
    const CanonicalComparison& canonical = TheCanonicalComparison();
    if (a.IsTag(NodeTag::Product)) {
        return AsNary(a.Node())->CompareIgnoringNumbers(b.Node(), canonical) == kCompareEqual;
    }
    if (b.IsTag(NodeTag::Product)) return Matches(b, a);
    return canonical.Compare(a.Node(), b.Node()) == kCompareEqual;
}

// --- NumericPowerDecomposer -------------------------------------------------------------

SymScalar NumericPowerDecomposer::Split(const SymScalar& term, SymScalar& base) const {
    return term->SplitExponent(base);
}

SymScalar NumericPowerDecomposer::Coefficient(const SymScalar& term) const {
    return term->NumericExponent();
}

bool NumericPowerDecomposer::Matches(const SymScalar& a, const SymScalar& b) const {
    const CanonicalComparison& canonical = TheCanonicalComparison();
    if (a.IsTag(NodeTag::Power)) {
        return !b.IsTag(NodeTag::Integer) &&
               CompareByBase(a.Node(), b.Node(), canonical) == kCompareEqual;
    }
    if (b.IsTag(NodeTag::Power)) return Matches(b, a);
    return canonical.Compare(a.Node(), b.Node()) == kCompareEqual;
}

int32_t CompareByBase(const RValue& power, const RValue& other,
                      const SymScalarComparison& comparison) {
    const SymScalar* base = power.OperandAt(0);
    const SymScalar* exponent = power.OperandAt(1);
    if (base == nullptr || exponent == nullptr) return comparison.Compare(power, other);
    if (other.IsTag(NodeTag::Power)) {
        const SymScalar* otherBase = other.OperandAt(0);
        const SymScalar* otherExponent = other.OperandAt(1);
        if (otherBase != nullptr && otherExponent != nullptr && (*exponent)->IsNumber() &&
            (*otherExponent)->IsNumber()) {
            return comparison.Compare(base->Node(), otherBase->Node());
        }
        return comparison.Compare(power, other);
    }
    if ((*exponent)->IsNumber()) return comparison.Compare(base->Node(), other);
    return comparison.Compare(power, other);
}

// --- CollectDecomposer ------------------------------------------------------------------

SymScalar CollectDecomposer::Split(const SymScalar& term, SymScalar& rest) const {
    rest = term->LastFactor();
    return term->OtherFactors();
}

SymScalar CollectDecomposer::Coefficient(const SymScalar& term) const {
    return term->OtherFactors();
}

bool CollectDecomposer::Matches(const SymScalar& a, const SymScalar& b) const {
    if (comparison_.Compare(a.Node(), b.Node()) != kCompareEqual) return false;
    const SymScalar last = a->LastFactor();
    return last->IsPowerOf(x_) || AreCanonicallyEqual(last, x_);
}

SymScalar CollectDecomposer::DecomposeTerm(const SymScalar& t, uint16_t& degree) const {
    const SymScalar last = t->LastFactor();
    if (AreCanonicallyEqual(last, x_)) {
        degree = 1;
        return t->OtherFactors();
    }
    if (last->IsPowerOf(x_)) {
        const SymScalar exponent = last->LastOperand();
        if (const RVInteger* n = exponent.As<RVInteger>();
            n != nullptr && n->Value().Count() == 1) {
            degree = static_cast<uint16_t>(n->Value().DigitAt(0));
            return t->OtherFactors();
        }
    }
    degree = 0;
    return t;
}

}  // namespace qb
