#pragma once

// Relations between two expressions: the equation EqualRValue (tag 20) and the
// inequality InequalityRValue (tag 21). Every derived equation or inequality
// (derivative, rebuild, cross-multiplied form) keeps the node's own fields: the
// equation's two flags, the inequality's relation code.

#include <cstdint>
#include <string>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/printers/system_printers.h"

namespace qb {

class EqualRValue final : public BinaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Equal;

    // 0 = 0, first flag clear, cross-multiplication on.
    EqualRValue() noexcept : BinaryRValue(kTag) {}
    // firstFlag is stored, streamed and carried over, and read by no operation here;
    // crossMultiply lets NormalizeFraction (and the rational simplification) work on
    // the two sides.
    EqualRValue(const SymScalar& left, const SymScalar& right, bool firstFlag = false,
                bool crossMultiply = true) noexcept
        : BinaryRValue(kTag, left, right), firstFlag_(firstFlag), crossMultiply_(crossMultiply) {}

    bool FirstFlag() const noexcept { return firstFlag_; }
    bool CrossMultiplies() const noexcept { return crossMultiply_; }
    // For the stream reader, which fills a default-constructed node.
    void SetFlags(bool firstFlag, bool crossMultiply) noexcept {
        firstFlag_ = firstFlag;
        crossMultiply_ = crossMultiply;
    }

    SymScalar Rebuild(const SymScalar& left, const SymScalar& right) const override;
    // An equation has no numeric value of its own: finite 0.
    HBReal EvaluateFunction(const HBReal& left, const HBReal& right) const override;
    // Printers (operator_printers.cpp): a=b; the eq element.
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_WRITERS
    std::wstring MathMLName() const override;  // "eq"
    // Both sides differentiated.
    SymScalar Derivative(const SymScalar& variable) const override;
    // With cross-multiplication on: nl/dl = nr/dr becomes nl dr = nr dl. Otherwise this
    // equation unchanged.
    SymScalar NormalizeFraction() const override;
    // left "=" right in one row.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;
    // The two operands, then the two flags as int32 (1 true, 0 false; read back as
    // true when not 0).
    void WriteBody(HBWriteFile& stream) const override;
    void ReadBody(HBReadFile& stream) override;

  private:
    bool firstFlag_ = false;
    bool crossMultiply_ = true;
};

class InequalityRValue final : public BinaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Inequality;

    // The relation codes: left < right, left <= right, left >= right, left > right.
    enum Relation : int32_t {
        kLess = 0,
        kLessOrEqual = 1,
        kGreaterOrEqual = 2,
        kGreater = 3,
    };

    InequalityRValue() noexcept : BinaryRValue(kTag) {}
    InequalityRValue(const SymScalar& left, const SymScalar& right, int32_t relation) noexcept
        : BinaryRValue(kTag, left, right), relation_(relation) {}

    int32_t RelationCode() const noexcept { return relation_; }
    // For the stream reader, which fills a default-constructed node.
    void SetRelationCode(int32_t relation) noexcept { relation_ = relation; }

    // "<", U+2264, U+2265, ">" for codes 0 to 3; the empty text for any other code.
    static std::wstring RelationText(int32_t relation);
    // "<" 0, "<=" or U+2264 1, ">=" or U+2265 2, ">" 3; any other text 0.
    static int32_t RelationFromText(const std::wstring& text);
    // The code of the same relation with the sides exchanged (< and >, <= and >=);
    // other codes unchanged.
    static int32_t ReversedRelation(int32_t relation);

    SymScalar Rebuild(const SymScalar& left, const SymScalar& right) const override;
    // 1.0 when the relation holds for the values (extended reals ordered with the
    // infinities at the ends; nothing holds for an indeterminate value), else 0.0.
    HBReal EvaluateFunction(const HBReal& left, const HBReal& right) const override;
    // Printers (operator_printers.cpp). Engine text: a, RelationText, b, no blanks.
    // Content: the lt, leq, geq or gt element by the relation code; an unknown code
    // has no element and writes nothing.
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    // Other systems (system_printers_*.cpp).
    QB_SYSTEM_WRITERS
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;
    std::wstring MathMLName() const override;
    // Both sides differentiated, same relation.
    SymScalar Derivative(const SymScalar& variable) const override;
    // The symbolic sign of left - right first, then equal sides, then the values of
    // constant sides; 0 undecided, 1 false, 2 true.
    int32_t TruthValue() const override;
    bool IsCondition() const override { return true; }
    // Relations of the same kind with different codes are different conditions.
    int32_t CompareKind(const RValue& other) const override;
    // nl/dl R nr/dr becomes nl dr R' nr dl, R' being R reversed when dl dr is known
    // to be negative. When the sign of a denominator is unknown the inequality is
    // returned unchanged.
    SymScalar NormalizeFraction() const override;
    // left, the relation's text, right in one row.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;
    // The two operands, then the relation code as int32 (kept as read: an unknown
    // code holds for no values and prints as nothing).
    void WriteBody(HBWriteFile& stream) const override;
    void ReadBody(HBReadFile& stream) override;

  private:
    int32_t relation_ = kLess;
};

}  // namespace qb
