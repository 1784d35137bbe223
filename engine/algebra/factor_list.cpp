#include "engine/algebra/factor_list.h"

#include <stdexcept>
#include <utility>

#include "engine/expr/nodes/rv_numeric.h"

namespace qb {

namespace {

// Divides d out of m while it divides; returns how often it did.
uint32_t DivideOut(BigInteger& m, uint16_t d) {
    uint32_t count = 0;
    for (;;) {
        BigInteger trial = m;
        if (trial.DivideSmall(d) != 0) return count;
        m = std::move(trial);
        ++count;
    }
}

}  // namespace

FactorList::FactorList(const BigInteger& n) {
    BigInteger m = n;
    if (m.IsNegative()) m.Negate();
    // Zero has no factorisation and a special value no digits worth dividing.
    if (m.IsZero() || m.IsSpecial()) {
        terms_.push_back({std::move(m), 1});
        return;
    }
    for (std::size_t i = 0; i < SmallPrimes.size(); ++i) {
        if (TryPrime(m, i)) break;
    }
    if (m.CompareSmall(1) != BigInteger::kEqual || terms_.empty()) {
        terms_.push_back({std::move(m), 1});
    }
}

bool FactorList::TryPrime(BigInteger& m, std::size_t index) {
    const uint16_t p = SmallPrimes[index];
    if (m.CompareMagnitudeSmall(p) == BigInteger::kLess) return true;

    // Divide by the largest power of p that fits one digit first: a high power of a
    // small prime then costs a fraction of the divisions.
    uint32_t chunk = p;
    uint32_t chunkExponent = 1;
    while (chunk * p <= 0xFFFF) {
        chunk *= p;
        ++chunkExponent;
    }
    uint32_t count = 0;
    if (chunkExponent > 1) count = DivideOut(m, static_cast<uint16_t>(chunk)) * chunkExponent;
    count += DivideOut(m, p);

    if (count > 0) terms_.push_back({BigInteger(static_cast<int32_t>(p)), count});
    const int32_t square = static_cast<int32_t>(p) * p;
    return m.Compare(BigInteger(square)) == BigInteger::kLess;
}

SymScalar FactorList::Power(uint16_t a, uint16_t b) const {
    if (b == 0) throw std::invalid_argument("FactorList::Power: zero denominator");
    SymScalar result(new RVInteger(1));
    for (const Term& term : terms_) {
        const SymScalar base(new RVInteger(term.factor));
        const SymScalar exponent =
            term.multiplicity % b != 0
                ? RVRational::MakeNode(
                      BigRational(BigInteger::FromInt64(int64_t{a} * term.multiplicity),
                                  BigInteger(static_cast<int32_t>(b))))
                : SymScalar(
                      new RVInteger(BigInteger::FromInt64(int64_t{a} * (term.multiplicity / b))));
        result = result * Pow(base, exponent);
    }
    if (result.IsTag(NodeTag::Product)) result = result.MutableNode().SimplifyNode();
    return result;
}

}  // namespace qb
