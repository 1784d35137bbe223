#include "engine/algebra/term_decomposer.h"

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/rv_numeric.h"

namespace qb {

// --- NumberTimesExpressionDecomposer ----------------------------------------------------

SymScalar NumberTimesExpressionDecomposer::Split(const SymScalar& term, SymScalar& rest) const {
    return term->SplitCoefficient(rest);
}

SymScalar NumberTimesExpressionDecomposer::Coefficient(const SymScalar& term) const {
    return term->NumericCoefficient();
}

bool NumberTimesExpressionDecomposer::Matches(const SymScalar& a, const SymScalar& b) const {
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
        if (const RVInteger* n = exponent.As<RVInteger>(); n != nullptr && n->Value().Count() == 1) {
            degree = static_cast<uint16_t>(n->Value().DigitAt(0));
            return t->OtherFactors();
        }
    }
    degree = 0;
    return t;
}

}  // namespace qb
