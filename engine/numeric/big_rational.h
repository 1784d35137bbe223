#pragma once

// BigRational: the exact fraction of the symbolic engine, a numerator carrying the
// sign over a positive denominator, in lowest terms after every constructor and
// operation (copies are not reduced again).
//
// A zero denominator is not rejected: n/0 reduces to (sign of n) 1/0 and 0/0 stays
// 0/0. Such values only come from a caller dividing by an exact zero; Compare is
// meaningful only for positive denominators, so callers test HasZeroDenominator()
// before relying on an order. Values with a special code in either part (see
// BigInteger) pass through the arithmetic unreduced.

#include <cstdint>

#include "engine/numeric/big_integer.h"

namespace qb {

class ByteReader;
class ByteWriter;

class BigRational {
public:
    // 0/1.
    BigRational() : denominator_(std::int16_t{1}) {}
    // numerator / denominator, reduced.
    BigRational(BigInteger numerator, BigInteger denominator);
    BigRational(std::int16_t numerator, std::int16_t denominator);

    const BigInteger& Numerator() const { return numerator_; }
    const BigInteger& Denominator() const { return denominator_; }
    // Denominator 1: the value is an integer.
    bool IsInteger() const { return denominator_.CompareSmall(1) == BigInteger::kEqual; }
    bool HasZeroDenominator() const { return denominator_.IsZero(); }

    // Lowest terms with a positive denominator; 0/d becomes 0/1 (0/0 stays); a
    // special part stops the reduction.
    void Reduce();

    // BigInteger::kEqual, kGreater or kLess, by cross multiplication.
    int Compare(const BigRational& other) const;

    // this += n, in place; a reduced fraction stays reduced.
    void AddInteger(const BigInteger& n);

    friend BigRational operator+(const BigRational& a, const BigRational& b);
    friend BigRational operator*(const BigRational& a, const BigRational& b);

    // Byte form: the numerator, then the denominator, each in the BigInteger form.
    // Read reduces what it read (a written value is already reduced) and leaves
    // the value unchanged when it throws StreamFormatError.
    void Read(ByteReader& in);
    void Write(ByteWriter& out) const;

private:
    BigInteger numerator_;
    BigInteger denominator_;
};

}  // namespace qb
