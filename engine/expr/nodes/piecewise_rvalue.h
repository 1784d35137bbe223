#pragma once

// PiecewiseRValue: a value defined by cases, type tag 63: u1 if c1, u2 if c2, ...,
// otherwise w. Each operand is a piece: a two-element list (value, condition), or
// anything else, which stands for the value taken otherwise (a list of another length
// stands for its first element). A condition holds numerically when its value is
// above 0 and symbolically when its TruthValue is 2.
//
// Pieces are kept in the order given; the node is never sorted or folded. Its
// algebra is in engine/algebra/piecewise_algebra.cpp.

#include "engine/expr/arity_rvalue.h"

namespace qb {

class SymScalarList;

class PiecewiseRValue final : public NaryRValue {
  public:
    static constexpr NodeTag kTag = NodeTag::Piecewise;

    PiecewiseRValue() noexcept : NaryRValue(kTag) {}
    explicit PiecewiseRValue(OperandList pieces) noexcept : NaryRValue(kTag, std::move(pieces)) {}
    // Copies of the list's handles, in order.
    explicit PiecewiseRValue(const SymScalarList& pieces);

    SymScalar MakeLike(OperandList operands) const override;
    SymScalar IdentityElement() const override;  // integer 0

    // Printers (nary_printers.cpp). Engine text: piecewise(p1,p2,...), each piece by its
    // own text. Content MathML: the piecewise element, a piece element (value,
    // condition) per pair and an otherwise element for a piece that is not a pair.
    std::wstring ToText(int32_t digits) const override { return WrittenText(digits); }
    void WriteText(std::wstring& out, int32_t digits) const override;
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;

    // When piece is a (value, condition) pair: true, and the two handles.
    static bool IsPair(const SymScalar& piece, const SymScalar** value,
                       const SymScalar** condition);
    // The value a piece that is not a pair stands for.
    static SymScalar OtherwiseValue(const SymScalar& piece);

    // --- Algebra (engine/algebra/piecewise_algebra.cpp) ---------------------------------
    // The value of the first pair, in order, whose condition is above 0; the walk
    // stops at the first piece that is not a pair, which gives its own value; the
    // indeterminate value when every piece is a pair and none holds.
    HBReal NumericValue() const override;
    // The same selection, bringing each condition and the chosen value up to date.
    void RefreshValue() const override;
    // The same selection with the variable set to the value.
    HBReal EvaluateWith(const SymScalar& variable, const HBReal& value) const override;
    // Pairs keep their conditions and take the derivative of their values; other
    // pieces become their derivatives. Not simplified.
    SymScalar Derivative(const SymScalar& variable) const override;
    // The value of the first pair whose condition is known to be true, else this node.
    SymScalar SimplifyNode() override;
    // A brace before the table of (value, condition) rows.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const override;

    // The piece that holds with the current values and the condition under which it
    // is chosen (for the otherwise piece: not (c_k or ... or c_1)). False, outputs
    // untouched, when every piece is a pair and none holds.
    bool ActivePiece(SymScalar& value, SymScalar& condition) const;
};

}  // namespace qb
