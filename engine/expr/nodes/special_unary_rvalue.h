#pragma once

// One-operand request and bookkeeping nodes:
//   ExpandRValue       expand(e), type tag 47: simplifies to e expanded
//   SimplifyRValue     simplify(e), type tag 48: simplifies to e put through the full
//                      staged simplification
//   RVScalarPlusCount  e with an occurrence count, type tag 51: the element of a
//                      counting list (the use counts of intermediate variables); the
//                      count is not part of the byte image (a node read back counts 1)
// The value of each is its operand's.

#include <cstdint>
#include <string>

#include "engine/expr/arity_rvalue.h"

namespace qb {

class SymScalarList;

class ExpandRValue final : public UnaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Expand;

    ExpandRValue() noexcept : UnaryRValue(kTag) {}
    explicit ExpandRValue(const SymScalar& expression) noexcept : UnaryRValue(kTag, expression) {}

    SymScalar Rebuild(const SymScalar& expression) const override;
    HBReal EvaluateFunction(const HBReal& x) const override { return x; }
    std::wstring OwnName() const override { return L"expand"; }
    std::wstring ToText(int32_t digits) const override;
    std::wstring MathMLName() const override { return L"expand"; }

    // The operand expanded and simplified (engine/algebra/request_node_algebra.cpp).
    // Throws AlgebraException when the expansion grows beyond its size limit.
    SymScalar SimplifyNode() override;
};

class SimplifyRValue final : public UnaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Simplify;

    SimplifyRValue() noexcept : UnaryRValue(kTag) {}
    explicit SimplifyRValue(const SymScalar& expression) noexcept : UnaryRValue(kTag, expression) {}

    SymScalar Rebuild(const SymScalar& expression) const override;
    HBReal EvaluateFunction(const HBReal& x) const override { return x; }
    std::wstring OwnName() const override { return L"simplify"; }
    std::wstring ToText(int32_t digits) const override;
    std::wstring MathMLName() const override { return L"simplify"; }

    // The staged substitute-and-simplify of the operand (the full substitute-and-simplify
    // morpher, in the algebra library).
    SymScalar SimplifyNode() override;
};

class RVScalarPlusCount final : public UnaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::ScalarPlusCount;

    // Count 1 and an empty operand: for the node factory and the stream reader.
    RVScalarPlusCount() noexcept : UnaryRValue(kTag) {}
    RVScalarPlusCount(const SymScalar& expression, int32_t count) noexcept
        : UnaryRValue(kTag, expression), count_(count) {}

    int32_t Count() const { return count_; }
    // In place, while the counting list that holds the node fills.
    void CountOneMore() { ++count_; }

    // Keeps the count.
    SymScalar Rebuild(const SymScalar& expression) const override;
    HBReal EvaluateFunction(const HBReal& x) const override { return x; }
    // The operand's text alone.
    std::wstring ToText(int32_t digits) const override;
    // The operand's content (MathML has no element for the count).
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;
    // The operand negated; the count is dropped.
    SymScalar Negate() const override;
    // The operand's derivative.
    SymScalar Derivative(const SymScalar& variable) const override;

    // Counts x in a list of scalar-plus-count elements: the element whose operand is
    // the very node of x (identity, not equality) counts one more; otherwise a new
    // element with count 1 is appended. Elements of other kinds are passed over.
    static void CountOccurrence(SymScalarList& counts, const SymScalar& x);

  private:
    int32_t count_ = 1;
};

}  // namespace qb
