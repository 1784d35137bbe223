#pragma once

// Side conditions on expressions:
//   RVAssumption                 a sign condition on an expression e, type tag 45:
//                                kind 0 means e > 0, kind 1 means e < 0
//   RVExpressionWithAssumptions  an expression with the list of assumptions under
//                                which it holds, type tag 46
// The simplification under assumptions creates them: it normalises each assumption
// in place while it still holds it alone (Normalize and its steps), then attaches the
// list. Afterwards the nodes are shared and immutable like every node.

#include <cstdint>
#include <string>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

class OrderedSymScalarList;

class RVAssumption final : public UnaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Assumption;

    static constexpr int32_t kPositive = 0;  // e > 0
    static constexpr int32_t kNegative = 1;  // e < 0

    // Kind 0 and an empty operand: for the node factory and the stream reader.
    RVAssumption() noexcept : UnaryRValue(kTag) {}
    RVAssumption(const SymScalar& expression, int32_t kind) noexcept
        : UnaryRValue(kTag, expression), kind_(kind) {}

    int32_t Kind() const { return kind_; }

    // Keeps the kind.
    SymScalar Rebuild(const SymScalar& expression) const override;
    // 0 whatever the operand.
    HBReal EvaluateFunction(const HBReal&) const override { return HBReal(0.0); }

    // "(" e ")".
    std::wstring ToText(int32_t digits) const override;
    // e, the relation (">" kind 0, "<" kind 1, nothing for another kind), then 0, each
    // in the target's syntax.
    std::wstring ToMathematica(int32_t option) const override;
    std::wstring ToMaple(int32_t option) const override;
    std::wstring ToMupad(int32_t option) const override;
    std::wstring ToDerive(int32_t option) const override;
    std::wstring ToMaxima(int32_t option) const override;
    std::wstring ToNSpire(int32_t option) const override;
    // apply(gt or lt, e, 0); nothing for another kind (no relation, no element).
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;
    std::wstring MathMLName() const override;
    // Kinds other than 0 and 1: an empty string; otherwise the side condition after a
    // bar, " | left>right" (a sum split into its two sides).
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;
    // Against another assumption: by kind, the smaller kind first; otherwise the
    // default order by type tag.
    int32_t CompareKind(const RValue& other) const override;

    // The unary body, then the kind as int32.
    void WriteBody(HBWriteFile& stream) const override;
    void ReadBody(HBReadFile& stream) override;

    // --- Normalisation in place (engine/algebra/assumption_algebra.cpp) ---------------
    // Only on an assumption the caller holds alone. Each step answers whether it
    // changed the condition.
    // > becomes <, < becomes > (other kinds stay).
    void FlipRelation();
    // c * r with c the factors of known sign: the condition on r (flipped when c is
    // negative). False when no factor has a known sign.
    bool NormalizeProduct();
    // b^-1 has the sign of b: the condition on b.
    bool NormalizePower();
    // a + b with fewer nodes as n + d, where n / d is a / b simplified; the relation
    // follows the sign change of the current value.
    bool NormalizeSum();
    // By the operand's kind: sum, product or power; otherwise false.
    bool NormalizeOnce();
    // NormalizeOnce until it changes nothing.
    void Normalize();

  private:
    int32_t kind_ = kPositive;
};

class RVExpressionWithAssumptions final : public UnaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::ExpressionWithAssumptions;

    // An empty list and an empty operand: for the node factory and the stream reader.
    RVExpressionWithAssumptions() noexcept : UnaryRValue(kTag) {}
    // The list is copied (its handles share their nodes).
    RVExpressionWithAssumptions(const SymScalar& expression, const SymScalarList& assumptions);

    const SymScalar& Expression() const { return Argument(); }
    const SymScalarList& Assumptions() const { return assumptions_; }

    // A new node over the expression with a copy of this node's list.
    SymScalar Rebuild(const SymScalar& expression) const override;
    // The expression's value; the assumptions take no part.
    HBReal EvaluateFunction(const HBReal& x) const override { return x; }

    // "(" e ")": the assumptions are not written.
    std::wstring ToText(int32_t digits) const override;
    // The expression's Java text alone.
    std::wstring ToJava() const override;
    // {e,a1,a2} for Mathematica, [e,a1,a2] for the others.
    std::wstring ToMathematica(int32_t option) const override;
    std::wstring ToMaple(int32_t option) const override;
    std::wstring ToMupad(int32_t option) const override;
    std::wstring ToDerive(int32_t option) const override;
    std::wstring ToMaxima(int32_t option) const override;
    std::wstring ToNSpire(int32_t option) const override;
    // list(e, a1, a2, ...).
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;
    // With no assumption the expression's own layout; otherwise a column of the
    // expression and its assumptions.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;

    // The expression and every assumption simplified, in a new node.
    SymScalar SimplifyOperands() const override;
    // The expression, then each assumption in order, polling the cancellation monitor
    // before each.
    void ApplyToOperands(SymScalarFunctional& functional) override;
    // The expression and every assumption copied the same way, in a new node.
    SymScalar CopyStructure() const override;
    SymScalar DeepCopy() const override;
    // The expression's NormalizeFraction over a copy of the list.
    SymScalar NormalizeFraction() const override;

    // The unary body, then the list: int32 count and the handles.
    void WriteBody(HBWriteFile& stream) const override;
    void ReadBody(HBReadFile& stream) override;

  private:
    template <class Print>
    std::wstring Bracketed(const wchar_t* open, const wchar_t* close, Print print) const;

    SymScalarList assumptions_;
};

// For an expression with assumptions: its assumptions go into list (ordered insertion)
// and its expression is returned. Any other expression is returned as it is.
SymScalar SplitAssumptions(const SymScalar& x, OrderedSymScalarList& list);

}  // namespace qb
