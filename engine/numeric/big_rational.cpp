/*
 * Keeps exact fractions in lowest terms with the sign on the numerator. Reduce does that work: the
 * two-part constructors and Read end in it, and products and sums of two non-integers reach it
 * through the constructor. Adding an integer bypasses it, since that introduces no common factor.
 */
#include "engine/numeric/big_rational.h"

#include <utility>

#include "engine/numeric/byte_stream.h"

namespace qb {

BigRational::BigRational(BigInteger numerator, BigInteger denominator)
    : numerator_(std::move(numerator)), denominator_(std::move(denominator)) {
    Reduce();
}

BigRational::BigRational(std::int16_t numerator, std::int16_t denominator)
    : numerator_(numerator), denominator_(denominator) {
    Reduce();
}

void BigRational::Reduce() {
    if (numerator_.IsZero()) {
        if (!denominator_.IsZero()) denominator_ = BigInteger(std::int16_t{1});
        return;
    }
    // Must precede the gcd, which returns a special operand as its result.
    if (numerator_.IsSpecial() || denominator_.IsSpecial()) return;
    if (denominator_.IsNegative()) {
        numerator_.Negate();
        denominator_.Negate();
    }
    if (denominator_.IsUnitMagnitude()) return;
    // As g is non-negative and divides both parts, the quotients are exact and keep their signs:
    // 6/-4 is -6/4 by now, g is 2, giving -3/2. For -5/0, g is 5, giving -1/0.
    const BigInteger g = BigInteger::Gcd(numerator_, denominator_);
    if (g.IsUnitMagnitude()) return;
    numerator_ = BigInteger::Quotient(numerator_, g);
    denominator_ = BigInteger::Quotient(denominator_, g);
}

int BigRational::Compare(const BigRational& other) const {
    if (IsInteger() && other.IsInteger()) return numerator_.Compare(other.numerator_);
    // 1/2 against 2/3 compares 3 with 4: kLess.
    return (numerator_ * other.denominator_).Compare(other.numerator_ * denominator_);
}

void BigRational::AddInteger(const BigInteger& n) {
    if (IsInteger()) {
        numerator_ += n;
    } else {
        // A factor shared with the denominator would also divide the old numerator, so 1/2 + 3
        // gives 7/2 unreduced.
        numerator_ += n * denominator_;
    }
}

// Both results are built by the reducing constructor; reducing them once more
// would change nothing, as Reduce is idempotent.
BigRational operator+(const BigRational& a, const BigRational& b) {
    if (a.IsInteger()) {
        BigRational sum(b);
        sum.AddInteger(a.numerator_);
        return sum;
    }
    if (b.IsInteger()) {
        BigRational sum(a);
        sum.AddInteger(b.numerator_);
        return sum;
    }
    if (a.denominator_ == b.denominator_) {
        return BigRational(a.numerator_ + b.numerator_, a.denominator_);
    }
    return BigRational(a.numerator_ * b.denominator_ + b.numerator_ * a.denominator_,
                       a.denominator_ * b.denominator_);
}

BigRational operator*(const BigRational& a, const BigRational& b) {
    return BigRational(a.numerator_ * b.numerator_, a.denominator_ * b.denominator_);
}

void BigRational::Read(ByteReader& in) {
    BigInteger numerator;
    BigInteger denominator;
    numerator.Read(in);
    denominator.Read(in);
    // Assigned only after both reads succeed, so a throw cannot leave mixed parts.
    numerator_ = std::move(numerator);
    denominator_ = std::move(denominator);
    Reduce();
}

void BigRational::Write(ByteWriter& out) const {
    numerator_.Write(out);
    denominator_.Write(out);
}

}  // namespace qb
