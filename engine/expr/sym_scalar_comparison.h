#pragma once

// Orders on expressions. Every comparison of the engine answers 0 when the two are
// equal, 1 when the first comes after (is greater than) the second and 2 when it
// comes before; a list is in order when no neighbouring pair compares 1.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/expr/expr_fwd.h"

namespace qb {

inline constexpr int32_t kCompareEqual = 0;
inline constexpr int32_t kCompareAfter = 1;
inline constexpr int32_t kCompareBefore = 2;

// The answer with the two sides swapped: 0 stays 0, 1 and 2 exchange.
constexpr int32_t MirrorComparison(int32_t r) { return r == 0 ? 0 : 3 - r; }

class SymScalarComparison {
public:
    virtual ~SymScalarComparison() = default;

    virtual int32_t Compare(const RValue& a, const RValue& b) const = 0;
    virtual std::unique_ptr<SymScalarComparison> Clone() const = 0;
};

// Whether the canonical order puts a and b level (they are the same expression):
// the kinds compare equal (RValue::CompareKind) and so do all operands, in order.
// This is exactly the zero answer of the canonical comparison, without its order
// between unequal expressions.
bool AreCanonicallyEqual(const RValue& a, const RValue& b);
bool AreCanonicallyEqual(const SymScalar& a, const SymScalar& b);

// Sorts the handles in place so that no neighbouring pair compares 1. Stable:
// handles that compare 0 keep their order. Works with any answers of the
// comparison (it never reads past the range, even for an inconsistent order).
void SortByComparison(std::span<SymScalar> items, const SymScalarComparison& comparison);

// True when no neighbouring pair compares 1.
bool IsSortedByComparison(std::span<const SymScalar> items, const SymScalarComparison& comparison);

}  // namespace qb
