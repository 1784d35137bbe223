#pragma once

// The logical connectives over conditions: and (tag 60), or (tag 61) and not
// (tag 62). Numerically a condition holds when its value is exactly 1.0 (and, or)
// and fails when it is exactly 0.0 (not); symbolically TruthValue combines the
// operands' truth values (0 undecided, 1 false, 2 true).

#include <cstdint>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {

// The truth values of conditions.
enum TruthValueCode : int32_t {
    kTruthUndecided = 0,
    kTruthFalse = 1,
    kTruthTrue = 2,
};

class LogicalAndRValue final : public BinaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::LogicalAnd;

    LogicalAndRValue() noexcept : BinaryRValue(kTag) {}
    LogicalAndRValue(const SymScalar& left, const SymScalar& right) noexcept
        : BinaryRValue(kTag, left, right) {}

    SymScalar Rebuild(const SymScalar& left, const SymScalar& right) const override;
    // 1.0 when both values are exactly 1.0 (kind and value), else 0.0.
    HBReal EvaluateFunction(const HBReal& left, const HBReal& right) const override;
    // Printers (operator_printers.cpp): (a) and (b); the and element.
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_WRITERS
    std::wstring MathMLName() const override;  // "and"
    // Both operands differentiated (a condition over the derivatives).
    SymScalar Derivative(const SymScalar& variable) const override;
    // True when both are true; false when either is false; else undecided.
    int32_t TruthValue() const override;
    bool IsCondition() const override { return true; }
    // left " and " right in one row.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;
};

class LogicalOrRValue final : public BinaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::LogicalOr;

    LogicalOrRValue() noexcept : BinaryRValue(kTag) {}
    LogicalOrRValue(const SymScalar& left, const SymScalar& right) noexcept
        : BinaryRValue(kTag, left, right) {}

    SymScalar Rebuild(const SymScalar& left, const SymScalar& right) const override;
    // 1.0 when either value is exactly 1.0, else 0.0.
    HBReal EvaluateFunction(const HBReal& left, const HBReal& right) const override;
    // Printers (operator_printers.cpp): (a) or (b); the or element.
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_WRITERS
    std::wstring MathMLName() const override;  // "or"
    SymScalar Derivative(const SymScalar& variable) const override;
    // True when either is true; false when both are false; else undecided.
    int32_t TruthValue() const override;
    bool IsCondition() const override { return true; }
    // left " or " right in one row.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;
};

class LogicalNotRValue final : public UnaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::LogicalNot;

    LogicalNotRValue() noexcept : UnaryRValue(kTag) {}
    explicit LogicalNotRValue(const SymScalar& operand) noexcept : UnaryRValue(kTag, operand) {}

    SymScalar Rebuild(const SymScalar& operand) const override;
    // 1.0 when the value is exactly finite 0.0, else 0.0.
    HBReal EvaluateFunction(const HBReal& operand) const override;
    // Printers (operator_printers.cpp): " not (a)" with the leading blank; the not
    // element.
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_WRITERS
    std::wstring MathMLName() const override;  // "not"
    SymScalar Derivative(const SymScalar& variable) const override;
    // The operand's truth value with true and false swapped; undecided stays.
    int32_t TruthValue() const override;
    bool IsCondition() const override { return true; }
    // " not " before the operand.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;
};

}  // namespace qb
