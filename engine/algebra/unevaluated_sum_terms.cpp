/*
 * Builds the pieces from which symbolic sums are evaluated, using ordinary scalar arithmetic on
 * expression nodes. Explicit terms and Bernoulli polynomials are accumulated from zero in loops.
 * Factoring splits a product summand in two and passes the reduced sum to a caller-supplied
 * evaluator, so this code does not depend on how closed forms are found.
 */
#include "engine/algebra/unevaluated_sum_terms.h"

#include <string>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/hold_alone.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/numeric/big_integer.h"

namespace qb {

namespace {

// The four operands of an unevaluated sum.
struct SumParts {
    SymScalar summand;
    SymScalar index;
    SymScalar lower;
    SymScalar upper;
};

SumParts PartsOf(const SymScalar& sum) {
    if (!sum.IsTag(NodeTag::UnevaluatedSum)) {
        throw AlgebraException("FactorOutSumConstants needs an unevaluated sum");
    }
    const RValue& node = sum.Node();
    return {*node.OperandAt(0), *node.OperandAt(1), *node.OperandAt(2), *node.OperandAt(3)};
}

}  // namespace

SymScalar ExplicitSumTerms(const SymScalar& summand, const SymScalar& index, const SymScalar& lower,
                           int32_t count) {
    SymScalar total(0);
    SymScalar at = lower;
    for (int32_t i = 0; i < count; ++i) {
        // With lower = 2 and count = 3 this adds f(2), f(3) and f(4). The bound may be symbolic,
        // as it is only ever increased by 1.
        total = total + summand->Substitute(index, at, true);
        at = at + SymScalar(1);
    }
    return total.MutableNode().Simplify();
}

SymScalar FactorOutSumConstants(const SymScalar& sum, const UnevaluatedSumEvaluator& evaluate) {
    const SumParts parts = PartsOf(sum);
    if (!parts.summand.IsTag(NodeTag::Product)) return sum;
    // Both products start at 1, so a side that receives no factor stays neutral. For 3 * a * k
    // with index k, dependent becomes k and constant 3 * a.
    SymScalar dependent(1);
    SymScalar constant(1);
    for (const SymScalar& factor : AsNary(parts.summand.Node())->Operands()) {
        if (factor.Contains(parts.index, true)) {
            dependent = dependent * factor;
        } else {
            constant = constant * factor;
        }
    }
    // With nothing to move out, the sum is returned as it came, without calling the evaluator.
    if (constant.IsOne()) return sum;
    const SymScalar rest(RValueFactory::MakeWithOperands(
        NodeTag::UnevaluatedSum, {dependent, parts.index, parts.lower, parts.upper}));
    SymScalar product = constant * evaluate(rest);
    // The product may be a shortcut to a shared operand; its node simplification
    // reorders the node's own list.
    HoldNaryAlone(product);
    return product.MutableNode().SimplifyNode();
}

SymScalar BernoulliPolynomial(int32_t m, const SymScalar& index) {
    if (m > kMaxBernoulliDegree) {
        throw AlgebraException("Bernoulli polynomial of degree " + std::to_string(m) +
                               " is above the supported " + std::to_string(kMaxBernoulliDegree));
    }
    SymScalar result(0);
    const SymScalar exponent(m);
    for (int32_t i = 0; i <= m; ++i) {
        const BigInteger row(i);
        const SymScalar divisor(i + 1);
        for (int32_t j = 0; j <= i; ++j) {
            // For m = 1, row 0 gives k and row 1 gives (k - (k + 1)) / 2 = -1/2, together k - 1/2.
            // The degree limit of 256 keeps j within the 16-bit cast.
            BigInteger coefficient = row.Binomial(static_cast<uint16_t>(j));
            if (j % 2 == 1) coefficient.Negate();
            const SymScalar c(new RVInteger(std::move(coefficient)));
            const SymScalar shifted = index + SymScalar(j);
            result = result + c * Pow(shifted, exponent) / divisor;
        }
    }
    return result;
}

}  // namespace qb
