#pragma once

// The antidifference generators of the closed forms of sums: each knows, for one
// function g, an F with F(k + 1) - F(k) = g(c k + b) where c and b are free of k. The
// trigonometric and hyperbolic nodes are built in radians. The closed forms divide by
// quantities such as sin(c) or exp(c) - 1 without testing them; the simplification of
// the result decides what such a quotient becomes.

#include "engine/expr/nodes/unevaluated_sum_rvalue.h"

namespace qb {

class UnevaluatedSumRValue::TranscendentalIndefiniteSumGenerator {
  public:
    virtual ~TranscendentalIndefiniteSumGenerator() = default;
    // F(k) for g(c k + b).
    virtual SymScalar Generate(const SymScalar& c, const SymScalar& b,
                               const SymScalar& k) const = 0;
    // g(u).
    virtual SymScalar ValueAt(const SymScalar& u) const = 0;
};

using TranscendentalIndefiniteSumGenerator =
    UnevaluatedSumRValue::TranscendentalIndefiniteSumGenerator;

class ExpIndefiniteSumGenerator final : public TranscendentalIndefiniteSumGenerator {
  public:
    SymScalar Generate(const SymScalar& c, const SymScalar& b, const SymScalar& k) const override;
    SymScalar ValueAt(const SymScalar& u) const override;
};

// g(u) = a^u for a base a free of k: the geometric sum.
class PowerIndefiniteSumGenerator final : public TranscendentalIndefiniteSumGenerator {
  public:
    explicit PowerIndefiniteSumGenerator(SymScalar base) : base_(std::move(base)) {}
    SymScalar Generate(const SymScalar& c, const SymScalar& b, const SymScalar& k) const override;
    SymScalar ValueAt(const SymScalar& u) const override;

  private:
    SymScalar base_;
};

class CosIndefiniteSumGenerator final : public TranscendentalIndefiniteSumGenerator {
  public:
    SymScalar Generate(const SymScalar& c, const SymScalar& b, const SymScalar& k) const override;
    SymScalar ValueAt(const SymScalar& u) const override;
};

class SinIndefiniteSumGenerator final : public TranscendentalIndefiniteSumGenerator {
  public:
    SymScalar Generate(const SymScalar& c, const SymScalar& b, const SymScalar& k) const override;
    SymScalar ValueAt(const SymScalar& u) const override;
};

class CoshIndefiniteSumGenerator final : public TranscendentalIndefiniteSumGenerator {
  public:
    SymScalar Generate(const SymScalar& c, const SymScalar& b, const SymScalar& k) const override;
    SymScalar ValueAt(const SymScalar& u) const override;
};

class SinhIndefiniteSumGenerator final : public TranscendentalIndefiniteSumGenerator {
  public:
    SymScalar Generate(const SymScalar& c, const SymScalar& b, const SymScalar& k) const override;
    SymScalar ValueAt(const SymScalar& u) const override;
};

}  // namespace qb
