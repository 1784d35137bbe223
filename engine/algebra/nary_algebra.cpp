// The n-ary algorithms shared by sums and products: number folding, the merge of
// like operands through a term decomposer, the comparison that ignores numeric
// factors and the common factor of all operands. Each kind supplies its arithmetic
// through the NaryRValue hooks (CombineNumbers, Recombine, IdentityElement, ...).

#include <utility>

#include "engine/algebra/term_decomposer.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"

namespace qb {

namespace {

bool IsExactNumber(const SymScalar& x) {
    return x.IsTag(NodeTag::Integer) || x.IsTag(NodeTag::Rational);
}

// coefficient += next for the coefficient of a run of like operands. Two exact
// numbers are added at once: the merged operand's simplification would fold the
// sum of the run's numbers to that same number, whatever their order, and a long
// run then costs one addition per operand instead of a sum rebuilt each time.
void AccumulateCoefficient(SymScalar& coefficient, const SymScalar& next) {
    if (IsExactNumber(coefficient) && IsExactNumber(next)) {
        coefficient = AsNumeric(next)->Add(coefficient);
    } else {
        coefficient += next;
    }
}

}  // namespace

SymScalar NaryRValue::FoldNumbers() const {
    const OperandList& ops = Operands();
    if (ops.size() < 2) return MakeLike(ops);

    SymScalar number = IdentityElement();
    OperandList rest;
    rest.reserve(ops.size() + 1);
    for (const SymScalar& op : ops) {
        if (op->IsNumber()) {
            number = CombineNumbers(number, op);
        } else {
            rest.push_back(op);
        }
    }
    if (IsAbsorbingElement(number)) return SymScalar(0);
    // An infinite number swallows the other operands.
    if (number->IsInfinite()) return number;
    if (rest.empty()) return number;
    if (!IsIdentityElement(number)) {
        if (NumberFirst()) {
            rest.insert(rest.begin(), std::move(number));
        } else {
            rest.push_back(std::move(number));
        }
    }
    if (rest.size() == 1) return rest.front();
    return MakeLike(std::move(rest));
}

SymScalar NaryRValue::CollectLikeOperands(TermDecomposer& decomposer, bool& changed) const {
    changed = false;
    const OperandList& ops = Operands();
    if (ops.empty()) return SymScalar(0);
    if (ops.size() == 1) return ops.front();

    OperandList result;
    result.reserve(ops.size());
    SymScalar coefficient(nullptr);
    SymScalar rest(nullptr);
    bool inRun = false;
    // A run of like neighbours becomes one operand: the kind joins the summed
    // coefficient and the shared rest, and a merged operand that is zero (x - x)
    // disappears.
    const auto endRun = [&] {
        SymScalar merged = Recombine(coefficient, rest);
        changed = true;
        merged = merged.MutableNode().Simplify();
        if (!merged.IsZero()) result.push_back(std::move(merged));
        inRun = false;
    };

    for (size_t i = 1; i < ops.size(); ++i) {
        CheckAlgebraCancel();  // long operand lists: the user may stop the computation
        const SymScalar& previous = ops[i - 1];
        const SymScalar& next = ops[i];
        if (decomposer.Matches(previous, next)) {
            if (!inRun) {
                coefficient = decomposer.Split(previous, rest);
                inRun = true;
            }
            AccumulateCoefficient(coefficient, decomposer.Coefficient(next));
        } else if (inRun) {
            endRun();
        } else {
            result.push_back(previous);
        }
    }
    if (inRun) {
        endRun();
    } else {
        result.push_back(ops.back());
    }

    if (result.empty()) return SymScalar(0);
    if (result.size() == 1) return result.front();
    return MakeLike(std::move(result));
}

int32_t NaryRValue::CompareIgnoringNumbers(const RValue& other,
                                           const SymScalarComparison& comparison) const {
    const OperandList& ops = Operands();
    if (other.TypeTag() == TypeTag()) {
        // Lexicographic over the non-numeric operands; the longer sequence is greater.
        const OperandList& theirs = static_cast<const NaryRValue&>(other).Operands();
        size_t i = 0;
        size_t j = 0;
        for (;;) {
            while (i < ops.size() && ops[i]->IsNumber()) ++i;
            while (j < theirs.size() && theirs[j]->IsNumber()) ++j;
            const bool mineDone = i == ops.size();
            const bool theirsDone = j == theirs.size();
            if (mineDone || theirsDone) {
                if (mineDone && theirsDone) return kCompareEqual;
                return mineDone ? kCompareBefore : kCompareAfter;
            }
            const int32_t r = ops[i].CompareTo(theirs[j], comparison);
            if (r != kCompareEqual) return r;
            ++i;
            ++j;
        }
    }
    // k * x is held as (x, k): compared through x.
    if (ops.size() == 2 && ops[1]->IsNumber()) return comparison.Compare(ops[0].Node(), other);
    return comparison.Compare(*this, other);
}

SymScalar NaryRValue::OperandsGcd() const {
    const OperandList& ops = Operands();
    if (ops.empty()) return SymScalar(0);  // the first operand of none reads as 0
    SymScalar gcd = ops.front();
    for (size_t i = 1; i < ops.size() && !gcd.IsOne(); ++i) {
        // The common factor that the term's cancellation finds against the gcd so far;
        // the quotients are not needed.
        SymScalar other = gcd;
        SymScalar factor(nullptr);
        ops[i].MutableNode().CancelCommonFactor(other, factor, false);
        gcd = factor;
    }
    return gcd;
}

}  // namespace qb
