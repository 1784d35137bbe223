// Algebra of the sum node: negation, degree, distribution of a factor, common
// factors, coefficient content, sign, common denominators, the removal of multiples
// of pi and the hand-over to decomposition visitors.

#include <cstdint>
#include <string>
#include <utility>

#include "engine/algebra/functional.h"
#include "engine/algebra/polynomial_expansion.h"
#include "engine/algebra/stage_outcome_memo.h"
#include "engine/algebra/trig_combine.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/decomposition_visitor.h"
#include "engine/expr/hold_alone.h"
#include "engine/expr/integer_transformer.h"
#include "engine/expr/sign_code_memo.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/notation/layout/mui_object.h"
#include "engine/numeric/big_integer.h"

namespace qb {

namespace {

// A distributed sum larger than this is refused.
constexpr int32_t kMaxDistributedTerms = kMaxMultipliedOutTerms;

[[noreturn]] void ThrowTooManyTerms() {
    throw AlgebraException("a distributed sum would have more than 20000 terms");
}

// Replaces each operand handle t it is given by factor times t, multiplied out.
class DistributeOverTermsFunctional : public SymScalarFunctional {
  public:
    explicit DistributeOverTermsFunctional(const SymScalar& factor) : factor_(factor) {}
    void Visit(SymScalar& term) override { term = factor_->MultiplyOut(term); }

  private:
    SymScalar factor_;
};

}  // namespace

SymScalar SumRValue::Negate() const {
    // The new sum refers to this one and builds its negated terms when they are first
    // read. Its value is this sum's negated: a sum of negated values is the negated sum
    // of the values, to the bit.
    const HBReal value = NumericValue();
    auto* negated = new SumRValue();
    SymScalar result(negated, HBReal::Negate(value));
    negated->NegateOnFirstRead(SymScalar(const_cast<SumRValue*>(this), value));
    return result;
}

uint16_t SumRValue::PolynomialDegree(const SymScalar& variable) const {
    uint16_t degree = 0;
    for (const SymScalar& term : Operands()) {
        const uint16_t d = term->PolynomialDegree(variable);
        if (d > degree) degree = d;
    }
    return degree;
}

bool SumRValue::IsExpanded() const {
    for (const SymScalar& term : Operands()) {
        if ((term.IsTag(NodeTag::Product) || term.IsTag(NodeTag::Power)) &&
            term->NeedsExpansion()) {
            return false;
        }
    }
    return true;
}

SymScalar SumRValue::MultiplyOut(const SymScalar& factor) const {
    // Polynomials in plain variables are multiplied on packed monomials, merging like
    // terms as they arise; the result is the one the steps below give.
    SymScalar fast = TryMultiplyOutPolynomials(Self(), factor);
    if (!fast.IsEmpty()) return fast;

    SymScalar c = MakeLike(Operands());
    // Run for its effect on c (flattened and ordered in place); the result is not used.
    c.MutableNode().SimplifyNode();
    DistributeOverTermsFunctional distribute(factor);
    c.MutableNode().ApplyToOperands(distribute);
    // The limit is on the operands of the distributed sum, each term now being its
    // product with the factor, and then on the merged result.
    if (c->OperandCount() > kMaxDistributedTerms) ThrowTooManyTerms();
    SymScalar result = c.MutableNode().SimplifyNode();
    if (result.IsTag(kTag) && result->OperandCount() > kMaxDistributedTerms) ThrowTooManyTerms();
    return result;
}

SymScalar SumRValue::CancelCommonFactor(SymScalar& other, SymScalar& factor, bool flag) {
    if (other.IsTag(kTag)) {
        // Two sums with a polynomial variable in common need their polynomial gcd.
        if (!Self().CommonPolyVar(other).IsTag(NodeTag::Error)) {
            return CancelCommonFactorOfPolynomials(other, factor);
        }
        return CancelCommonFactorGeneral(other, factor, flag);
    }
    const bool polynomialPower = other.IsTag(NodeTag::Power) && other->IsPolynomialForm();
    if (other.IsTag(NodeTag::Product) || polynomialPower) {
        // The partner does the work with the roles swapped.
        SymScalar quotient = Self();
        SymScalar reducedOther = other.MutableNode().CancelCommonFactor(quotient, factor, flag);
        other = std::move(reducedOther);
        return quotient;
    }
    return CancelCommonFactorGeneral(other, factor, flag);
}

SymScalar SumRValue::CancelCommonFactorOfTerms(SymScalar& other, SymScalar& factor,
                                               bool flag) const {
    // g: the common factor of all terms, found term by term until it is 1.
    const OperandList& terms = Operands();
    SymScalar g = terms.empty() ? SymScalar(0) : terms.front();
    for (size_t i = 1; i < terms.size() && !g.IsOne(); ++i) {
        SymScalar term = terms[i];
        SymScalar common(nullptr);
        g.MutableNode().CancelCommonFactor(term, common, flag);
        g = common.MutableNode().Simplify();
    }
    SymScalar quotient = Self();
    if (!g.IsOne() && !g.IsZero()) {
        // What g has in common with other is what the sum and other share.
        SymScalar shared(nullptr);
        SymScalar reducedOther = other.MutableNode().CancelCommonFactor(g, shared, true);
        other = std::move(reducedOther);
        g = std::move(shared);
        if (!g.IsOne() && !g.IsZero()) {
            // g divides every term exactly: t / g is t * g^-1 simplified.
            const SymScalar inverse = Pow(g, SymScalar(-1));
            quotient = SymScalar(0);
            for (const SymScalar& t : terms) {
                SymScalar q = t * inverse;
                quotient = quotient + q.MutableNode().Simplify();
            }
        }
    }
    factor = std::move(g);
    return quotient.MutableNode().Simplify();
}

BigInteger SumRValue::DenominatorLcm() const {
    const OperandList& terms = Operands();
    if (terms.empty()) return BigInteger(int32_t{1});
    BigInteger lcm = terms.front()->DenominatorLcm();
    for (size_t i = 1; i < terms.size(); ++i)
        lcm = BigInteger::Lcm(lcm, terms[i]->DenominatorLcm());
    return lcm;
}

BigInteger SumRValue::NumeratorGcd() const {
    const OperandList& terms = Operands();
    if (terms.empty()) return BigInteger(int32_t{1});
    BigInteger gcd = terms.front()->NumeratorGcd();
    const BigInteger one(int32_t{1});
    if (gcd.Compare(one) != BigInteger::kGreater) return gcd;
    for (size_t i = 1; i < terms.size(); ++i) {
        gcd = BigInteger::Gcd(gcd, terms[i]->NumeratorGcd());
        if (gcd == one) break;
    }
    return gcd;
}

void SumRValue::MapIntegers(IntegerTransformer& transformer) {
    for (SymScalar& term : MutableOperands()) term.MutableNode().MapIntegers(transformer);
}

int32_t SumRValue::SignCode() const {
    bool anyNegative = false;
    bool anyPositive = false;
    for (const SymScalar& term : Operands()) {
        const int32_t code = SignCodeRemembering(term.Node());
        if (code == kSignNegative) {
            anyNegative = true;
        } else if (code == kSignNonNegative) {
            anyPositive = true;
        } else {
            return kSignUnknown;
        }
    }
    if (!anyNegative) return kSignNonNegative;
    return anyPositive ? kSignUnknown : kSignNegative;
}

namespace {

// n e + d a expanded. The standard sequence's rational simplification and light
// factorisation bring the same terms over a common denominator in turn: within a
// sequence of stages, large terms met again take the remembered numerator.
SymScalar CommonNumerator(const SymScalar& n, const SymScalar& e, const SymScalar& d,
                          const SymScalar& a) {
    return RecalledOrComputed(CostlyStep::kCommonNumerator, {&n, &e, &d, &a}, [&]() {
               return StageOutcomeMemo::Outcome{(n * e + d * a).Expand()};
           }).front();
}

}  // namespace

void SumRValue::ToCommonDenominator(SymScalar& numerator, SymScalar& denominator) const {
    const OperandList& terms = Operands();
    if (terms.empty()) {
        numerator = SymScalar(0);
        denominator = SymScalar(1);
        return;
    }
    SymScalar n(nullptr);
    SymScalar d(nullptr);
    terms.front()->NormalizeFraction()->SplitNumeratorDenominator(n, d, false);
    for (size_t i = 1; i < terms.size(); ++i) {
        SymScalar a(nullptr);
        SymScalar e(nullptr);
        terms[i]->NormalizeFraction()->SplitNumeratorDenominator(a, e, false);
        // d = d' g, and e becomes e / g.
        SymScalar g(nullptr);
        const SymScalar dReduced = d.MutableNode().CancelCommonFactor(e, g, false);
        n = CommonNumerator(n, e, dReduced, a);
        d = (dReduced * e * g).MutableNode().Simplify();
    }
    numerator = std::move(n);
    denominator = std::move(d);
}

SymScalar SumRValue::CombineOverCommonDenominator() const {
    SymScalar n(nullptr);
    SymScalar d(nullptr);
    ToCommonDenominator(n, d);
    SymScalar quotient = n / d;
    HoldNaryAlone(quotient);
    SymScalar r = quotient.MutableNode().SimplifyNode();
    if (r.IsTag(NodeTag::Product)) r = r->NormalizeFraction();
    return r;
}

void SumRValue::SplitNumeratorDenominator(SymScalar& numerator, SymScalar& denominator,
                                          bool combineSums) const {
    if (combineSums) {
        ToCommonDenominator(numerator, denominator);
        return;
    }
    numerator = Self();
    denominator = SymScalar(1);
}

SymScalar SumRValue::NormalizeFraction() const {
    SymScalar r = CombineOverCommonDenominator();
    HoldNaryAlone(r);
    return r.MutableNode().SimplifyNode();
}

int16_t SumRValue::LeadingSign() const {
    return Operands().empty() ? int16_t{1} : Operands().front()->LeadingSign();
}

namespace {

// The quarter turns (0 to 3) of a term that is k pi with k in {0, 1, 1/2, 3/2} (reduced
// into [0, 2)), or -1 for any other term.
int32_t QuarterTurnsOf(const SymScalar& term) {
    int16_t numerator = 0;
    int16_t denominator = 0;
    if (!term->PiMultiple(numerator, denominator)) return -1;
    if (denominator == 1 && (numerator == 0 || numerator == 1)) return 2 * numerator;
    if (denominator == 2 && (numerator == 1 || numerator == 3)) return numerator;
    return -1;
}

}  // namespace

// Every matching term is dropped and their quarter turns add up (mod 4): x + pi + pi/2
// shifts x by 3 pi/2. The code tells the total: 1 none (an even multiple of pi), 2 pi,
// 3 pi/2, 4 3 pi/2.
SymScalar SumRValue::SplitPiMultiple(int32_t& code) const {
    static constexpr int32_t kCodeOfQuarterTurns[4] = {1, 3, 2, 4};
    code = 0;
    bool matched = false;
    int32_t quarterTurns = 0;
    OperandList kept;
    kept.reserve(Operands().size());
    for (const SymScalar& term : Operands()) {
        const int32_t turns = QuarterTurnsOf(term);
        if (turns < 0) {
            kept.push_back(term);
        } else {
            matched = true;
            quarterTurns = (quarterTurns + turns) % 4;
        }
    }
    if (!matched) return Self();
    code = kCodeOfQuarterTurns[quarterTurns];
    // Every term a multiple of pi: what remains is the sum of no terms.
    if (kept.empty()) return SymScalar(0);
    if (kept.size() == 1) return kept.front();
    return MakeLike(std::move(kept));
}

SymScalar SumRValue::Decompose(DecompositionVisitor& visitor) const {
    return visitor.Pair(OtherFactors(), LastOperand());
}

SymScalar SumRValue::TrigCombine() { return SumTrigCombine(Self()); }

SymScalar SumRValue::ExpCombine() { return SumExpCombine(Self()); }

void SumRValue::SplitSides(SymScalar& left, SymScalar& right) const {
    SymScalar positive(0);
    SymScalar negative(0);
    for (const SymScalar& term : Operands()) {
        SymScalar magnitude(nullptr);
        if (term->ExtractNegation(magnitude)) {
            negative = negative + magnitude;
        } else {
            positive = positive + term;
        }
    }
    left = positive.MutableNode().Simplify();
    right = negative.MutableNode().Simplify();
}

}  // namespace qb
