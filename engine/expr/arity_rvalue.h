#pragma once

// The five arity bases of the expression nodes. Every kind that is not a leaf
// derives from exactly one of them:
//   UnaryRValue, BinaryRValue, TernaryRValue, QuaternaryRValue: a fixed number of
//     operand handles; the kind supplies Rebuild (a new node of the same kind over
//     new operands, keeping the kind's own fields) and EvaluateFunction (its
//     numeric function of the operand values);
//   NaryRValue: an operand vector of any length; the kind supplies MakeLike and
//     IdentityElement and, for the n-ary algorithms, its arithmetic hooks.
// The bases answer operand access, value refresh, substitution, evaluation,
// simplification of the operands, traversal, comparison of operands, structural
// and deep copies, constancy and the dependency mark, so a kind only writes what is
// its own.
//
// Operands are SymScalar handles owned by the node; in a built node they always hold
// a node. A node fresh from the factory (RValueFactory::Create) has empty operands
// until SetOperands, or the stream reader, fills them.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/expr/node_budget.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

class TermDecomposer;

// Compares two operand sequences lexicographically under the comparison: the first
// non-zero answer; when one sequence ends first the longer one is greater (first
// longer 1, second longer 2); 0 when both end together.
int32_t CompareOperandLists(std::span<const SymScalar> a, std::span<const SymScalar> b,
                            const SymScalarComparison& comparison);

// Shared body of the four fixed-arity bases; N operands.
template <int N>
class FixedArityRValue : public RValue {
public:
    static constexpr int kArity = N;

    const SymScalar& Operand(int32_t index) const { return operands_[index]; }
    std::span<const SymScalar, N> Operands() const { return operands_; }
    // Fills the operands of a node nobody else holds yet (factory, stream reader).
    void SetOperands(std::span<const SymScalar, N> operands);

    HBReal NumericValue() const override;
    void RefreshValue() const override;
    SymScalar Substitute(const SymScalar& variable, const SymScalar& replacement,
                         bool keep) const override;
    HBReal EvaluateWith(const SymScalar& variable, const HBReal& value) const override;
    SymScalar SimplifyOperands() const override;
    void ApplyToOperands(SymScalarFunctional& functional) override;
    int32_t CompareOperands(const RValue& other,
                            const SymScalarComparison& comparison) const override;
    SymScalar Operand1() const override;
    SymScalar* Operand1Ptr() override;
    int32_t OperandCount() const override;
    const SymScalar* OperandAt(int32_t index) const override;
    SymScalar CopyStructure() const override;
    SymScalar DeepCopy() const override;
    bool IsConstant() const override;
    void MarkDependence(const SymScalar& variable) override;
    void WriteBody(HBWriteFile& stream) const override;
    void ReadBody(HBReadFile& stream) override;
    // apply(empty(MathMLName) operands...).
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;

    // The content MathML element name of the kind. Default: empty.
    virtual std::wstring MathMLName() const;

protected:
    explicit FixedArityRValue(NodeTag tag) noexcept;
    FixedArityRValue(NodeTag tag, std::array<SymScalar, N> operands) noexcept;

    // Rebuild and EvaluateFunction of the kind, with the operands as an array.
    virtual SymScalar RebuildFrom(const std::array<SymScalar, N>& operands) const = 0;
    virtual HBReal EvaluateFrom(const std::array<HBReal, N>& values) const = 0;

    // Operands 2 to 4, for the bases that have them.
    SymScalar OperandCopy(int32_t index) const { return operands_[index]; }
    SymScalar* OperandSlot(int32_t index) { return &operands_[index]; }

private:
    template <class Map>
    SymScalar RebuildMapped(Map map) const;

    std::array<SymScalar, N> operands_;
};

extern template class FixedArityRValue<1>;
extern template class FixedArityRValue<2>;
extern template class FixedArityRValue<3>;
extern template class FixedArityRValue<4>;

class UnaryRValue : public FixedArityRValue<1> {
public:
    const SymScalar& Argument() const { return Operand(0); }
    void SetOperand(const SymScalar& x) { SetOperands(std::span<const SymScalar, 1>(&x, 1)); }

    // A new node of this kind over x, keeping the kind's own fields.
    virtual SymScalar Rebuild(const SymScalar& x) const = 0;
    // The kind's function of the operand value.
    virtual HBReal EvaluateFunction(const HBReal& x) const = 0;

    // Names, after EvaluateFunction: the kind's own word (engine syntax), then per
    // target system, then the content MathML element.
    virtual std::wstring OwnName() const;          // default empty
    virtual std::wstring MathematicaName() const;  // OwnName, first letter upper-case
    virtual std::wstring JavaName() const;         // "Math." OwnName
    virtual std::wstring MapleName() const;        // OwnName
    virtual std::wstring MupadName() const;        // OwnName
    virtual std::wstring DeriveName() const;       // OwnName
    virtual std::wstring MaximaName() const;       // OwnName
    virtual std::wstring NSpireName() const;       // OwnName

    // The one-operand rule: name "[" a "]" in Mathematica, name "(" a ")" elsewhere.
    // Each is the text WriteSystemCall writes.
    std::wstring ToMathematica(int32_t option) const override;
    std::wstring ToJava() const override;
    std::wstring ToMaple(int32_t option) const override;
    std::wstring ToMupad(int32_t option) const override;
    std::wstring ToDerive(int32_t option) const override;
    std::wstring ToMaxima(int32_t option) const override;
    std::wstring ToNSpire(int32_t option) const override;
    // The one-operand rule for the target appended to out, the argument written in
    // place after the name.
    void WriteSystemCall(std::wstring& out, PrintTarget target, int32_t option) const;

protected:
    explicit UnaryRValue(NodeTag tag) noexcept : FixedArityRValue(tag) {}

    // The target's name of the function (MathematicaName ... NSpireName) appended to out.
    void WriteSystemName(std::wstring& out, PrintTarget target) const;
    UnaryRValue(NodeTag tag, const SymScalar& x) noexcept : FixedArityRValue(tag, {x}) {}

private:
    SymScalar RebuildFrom(const std::array<SymScalar, 1>& ops) const final {
        return Rebuild(ops[0]);
    }
    HBReal EvaluateFrom(const std::array<HBReal, 1>& v) const final {
        return EvaluateFunction(v[0]);
    }
};

class BinaryRValue : public FixedArityRValue<2> {
public:
    const SymScalar& Left() const { return Operand(0); }
    const SymScalar& Right() const { return Operand(1); }
    void SetOperands(const SymScalar& left, const SymScalar& right) {
        const std::array<SymScalar, 2> ops{left, right};
        FixedArityRValue::SetOperands(ops);
    }
    using FixedArityRValue::SetOperands;

    virtual SymScalar Rebuild(const SymScalar& left, const SymScalar& right) const = 0;
    virtual HBReal EvaluateFunction(const HBReal& left, const HBReal& right) const = 0;

    SymScalar Operand2() const override { return OperandCopy(1); }
    SymScalar* Operand2Ptr() override { return OperandSlot(1); }

protected:
    explicit BinaryRValue(NodeTag tag) noexcept : FixedArityRValue(tag) {}
    BinaryRValue(NodeTag tag, const SymScalar& left, const SymScalar& right) noexcept
        : FixedArityRValue(tag, {left, right}) {}

private:
    SymScalar RebuildFrom(const std::array<SymScalar, 2>& ops) const final {
        return Rebuild(ops[0], ops[1]);
    }
    HBReal EvaluateFrom(const std::array<HBReal, 2>& v) const final {
        return EvaluateFunction(v[0], v[1]);
    }
};

class TernaryRValue : public FixedArityRValue<3> {
public:
    void SetOperands(const SymScalar& a, const SymScalar& b, const SymScalar& c) {
        const std::array<SymScalar, 3> ops{a, b, c};
        FixedArityRValue::SetOperands(ops);
    }
    using FixedArityRValue::SetOperands;

    virtual SymScalar Rebuild(const SymScalar& a, const SymScalar& b, const SymScalar& c) const = 0;
    virtual HBReal EvaluateFunction(const HBReal& a, const HBReal& b, const HBReal& c) const = 0;

    SymScalar Operand2() const override { return OperandCopy(1); }
    SymScalar Operand3() const override { return OperandCopy(2); }
    SymScalar* Operand2Ptr() override { return OperandSlot(1); }

protected:
    explicit TernaryRValue(NodeTag tag) noexcept : FixedArityRValue(tag) {}
    TernaryRValue(NodeTag tag, const SymScalar& a, const SymScalar& b, const SymScalar& c) noexcept
        : FixedArityRValue(tag, {a, b, c}) {}

private:
    SymScalar RebuildFrom(const std::array<SymScalar, 3>& ops) const final {
        return Rebuild(ops[0], ops[1], ops[2]);
    }
    HBReal EvaluateFrom(const std::array<HBReal, 3>& v) const final {
        return EvaluateFunction(v[0], v[1], v[2]);
    }
};

class QuaternaryRValue : public FixedArityRValue<4> {
public:
    void SetOperands(const SymScalar& a, const SymScalar& b, const SymScalar& c,
                     const SymScalar& d) {
        const std::array<SymScalar, 4> ops{a, b, c, d};
        FixedArityRValue::SetOperands(ops);
    }
    using FixedArityRValue::SetOperands;

    virtual SymScalar Rebuild(const SymScalar& a, const SymScalar& b, const SymScalar& c,
                              const SymScalar& d) const = 0;
    virtual HBReal EvaluateFunction(const HBReal& a, const HBReal& b, const HBReal& c,
                                    const HBReal& d) const = 0;

    SymScalar Operand2() const override { return OperandCopy(1); }
    SymScalar Operand3() const override { return OperandCopy(2); }
    SymScalar Operand4() const override { return OperandCopy(3); }
    SymScalar* Operand2Ptr() override { return OperandSlot(1); }

protected:
    explicit QuaternaryRValue(NodeTag tag) noexcept : FixedArityRValue(tag) {}
    QuaternaryRValue(NodeTag tag, const SymScalar& a, const SymScalar& b, const SymScalar& c,
                     const SymScalar& d) noexcept
        : FixedArityRValue(tag, {a, b, c, d}) {}

private:
    SymScalar RebuildFrom(const std::array<SymScalar, 4>& ops) const final {
        return Rebuild(ops[0], ops[1], ops[2], ops[3]);
    }
    HBReal EvaluateFrom(const std::array<HBReal, 4>& v) const final {
        return EvaluateFunction(v[0], v[1], v[2], v[3]);
    }
};

// Sums, products, lists and piecewise nodes.
class NaryRValue : public RValue {
public:
    using OperandList = std::vector<SymScalar>;

    const OperandList& Operands() const {
        CompletePendingList();
        return operands_;
    }
    // For in-place work on a node held alone (sorting, flattening, the stream reader).
    OperandList& MutableOperands() {
        CompletePendingList();
        return operands_;
    }
    // Appends a copy of x (a node held alone: the factory, the stream reader, the
    // list builders).
    void AppendOperand(const SymScalar& x) {
        CompletePendingList();
        operands_.push_back(x);
    }

    // --- Splicing deferred to the first read ----------------------------------------
    // For the + builder, on a new node held alone: the operands as given, with the
    // nodes of this kind among them spliced in when the list is first read, giving
    // what Flatten gives: the other operands in order, then each such node's operands
    // in order. A sum grown term by term (s = s + t, s += t) then costs one step per
    // term instead of a copy of all its terms: each new node holds the previous one,
    // and the first read splices the whole chain once. Each node of this kind given
    // must have no operand of its kind once spliced (see HasFlatOperands).
    void SpliceOnFirstRead(OperandList operands);
    // For s += x on a node held alone whose splicing is pending: x joins the pending
    // list where + would place it (in front when not of this kind, after the nodes of
    // this kind when it is one with flat operands), without a new node. False, with
    // nothing changed, when the node is not pending or x cannot join.
    bool JoinPending(const SymScalar& x);
    // When this node's pending list is exactly {link, x} as the + builder made it for
    // link + x (x not of this kind), and link, pending too, is held by that list and
    // one handle about to release it: link's list, with x joined, becomes this node's
    // and link is left empty. For the handle's move assignment; otherwise nothing.
    void AbsorbLink(RValue& link) noexcept;
    // True when the operands, spliced, include no node of this kind: a node made by
    // SpliceOnFirstRead (known without reading its list), or one whose list has none.
    // False while negation is pending: a negated operand may be a node of this kind.
    bool HasFlatOperands() const;

    // --- Negation deferred to the first read ----------------------------------------
    // For the sum's Negate, on a new node held alone with no operands: the list, when
    // first read, is source's operands (source being a node of this kind), each
    // replaced by its Negate, in order. Negating a sum then costs one node, however
    // many terms it has and however deeply sums nest in it: the negated terms are
    // built only when something reads them, and a sum that is only carried along
    // (a drag rebuilds a figure's exact values at every move, and few are read) never
    // builds them. A sum among the terms is negated in the same deferred way when the
    // list is built. A source whose own negation is pending is not read either: the
    // new node refers to that one's source, negating its operands once more, so
    // negations never form a chain of nodes. The node's value as an expression is
    // the one the eager negation gave.
    void NegateOnFirstRead(const SymScalar& source);
    // While negation is pending: the node whose operands are to be negated (itself
    // never pending negation) and how many times each is negated; null and 0
    // otherwise. Lets a value be read without building the negated terms.
    const NaryRValue* PendingNegationSource() const noexcept {
        return pendingNegations_ > 0 ? static_cast<const NaryRValue*>(operands_.front().NodePtr())
                                     : nullptr;
    }
    uint32_t PendingNegations() const noexcept { return pendingNegations_; }

    // --- The kind's arithmetic, for the n-ary algorithms ----------------------------
    virtual HBReal CombineValues(const HBReal& a, const HBReal& b) const;  // finite 0
    // A new node of this kind over an unchanged copy of the list (not flattened,
    // not ordered).
    virtual SymScalar MakeLike(OperandList operands) const = 0;
    // Folds the numeric operand into the running total. Default: this node.
    virtual SymScalar CombineNumbers(const SymScalar& total, const SymScalar& number) const;
    // coefficient and rest joined again. Default: this node.
    virtual SymScalar Recombine(const SymScalar& coefficient, const SymScalar& rest) const;
    virtual std::wstring MathMLName() const;                    // default empty
    virtual bool IsIdentityElement(const SymScalar& n) const;   // default false
    virtual bool IsAbsorbingElement(const SymScalar& n) const;  // default false
    virtual bool NumberFirst() const;                           // default true
    virtual SymScalar IdentityElement() const = 0;

    // --- Shared in-place and folding algorithms ---------------------------------------
    // In place: every operand of this node's own kind is replaced by its operands,
    // appended at the end; appended operands are examined too, so nesting of any
    // depth disappears. For nodes held alone.
    void Flatten();

    // Number folding, collection of like operands and the comparison that ignores
    // numeric factors (defined with the sum and product algorithms).
    SymScalar FoldNumbers() const;
    SymScalar CollectLikeOperands(TermDecomposer& decomposer, bool& changed) const;
    int32_t CompareIgnoringNumbers(const RValue& other,
                                   const SymScalarComparison& comparison) const;
    SymScalar OperandsGcd() const;
    using RValue::CollectLikeOperands;

    // The text family of the printers: open, the operands' texts with separator
    // between neighbours, close. The engine syntax here; the other systems' members
    // come with their printers.
    std::wstring JoinOperandTexts(const std::wstring& open, const std::wstring& separator,
                                  const std::wstring& close, int32_t digits) const;
    // The same text appended to out.
    void WriteJoinedOperandTexts(std::wstring& out, std::wstring_view open,
                                 std::wstring_view separator, std::wstring_view close,
                                 int32_t digits) const;

    // --- RValue ---------------------------------------------------------------------
    SymScalar Derivative(const SymScalar& variable) const override;
    SymScalar PolynomialDerivative(const SymScalar& variable) const override;
    SymScalar Substitute(const SymScalar& variable, const SymScalar& replacement,
                         bool keep) const override;
    HBReal EvaluateWith(const SymScalar& variable, const HBReal& value) const override;
    SymScalar SimplifyOperands() const override;
    void ApplyToOperands(SymScalarFunctional& functional) override;
    int32_t CompareOperands(const RValue& other,
                            const SymScalarComparison& comparison) const override;
    SymScalar Operand1() const override;
    SymScalar Operand2() const override;
    SymScalar Operand3() const override;
    SymScalar Operand4() const override;
    SymScalar* Operand1Ptr() override;
    SymScalar* Operand2Ptr() override;
    SymScalar LastOperand() const override;
    SymScalar* LastOperandPtr() override;
    SymScalar OtherFactors() const override;
    int32_t OperandCount() const override;
    const SymScalar* OperandAt(int32_t index) const override;
    void SortOperands(const SymScalarComparison& comparison) override;
    SymScalar CopyStructure() const override;
    SymScalar DeepCopy() const override;
    bool IsConstant() const override;
    void MarkDependence(const SymScalar& variable) override;
    void WriteBody(HBWriteFile& stream) const override;
    void ReadBody(HBReadFile& stream) override;
    // apply(empty(MathMLName) operands...).
    void WriteMathMLContent(std::wstring& out, int32_t digits) const override;

protected:
    explicit NaryRValue(NodeTag tag) noexcept : RValue(tag) {}
    NaryRValue(NodeTag tag, OperandList operands) noexcept
        : RValue(tag), operands_(std::move(operands)) {
        CountOperandsMade(operands_.size());
    }
    NaryRValue(NodeTag tag, const SymScalar& a, const SymScalar& b);

private:
    // The n-th element (0-based) or integer 0 when the list is shorter.
    SymScalar ElementOrZero(size_t index) const;

    // Completes a list left pending by SpliceOnFirstRead or NegateOnFirstRead.
    void CompletePendingList() const {
        if (splicePending_) Splice();
        if (pendingNegations_ > 0) MaterializeNegation();
    }
    // The operands, spliced first when pending (for the members, const or not).
    OperandList& List() const {
        CompletePendingList();
        return operands_;
    }
    // Replaces the operands given to SpliceOnFirstRead by their spliced list.
    void Splice() const;
    // Replaces the source given to NegateOnFirstRead by its operands, each negated.
    void MaterializeNegation() const;

    // Spliced on first read, hence mutable: reading a node may complete its list. The
    // result is the list the eager builder gave, so the node's value as an expression
    // does not change. While splicing is pending, the operands not of this kind are
    // held in reverse order (a term joining in front is appended) and the nodes of
    // this kind in order.
    mutable OperandList operands_;
    mutable bool splicePending_ = false;
    // While negation is pending (a count above 0), the list holds only the node whose
    // operands are to be negated that many times.
    mutable uint32_t pendingNegations_ = 0;
};

// Checked downcasts to the arity bases, by the arity of the node's tag: null when the
// node is of another arity.
template <int N>
inline FixedArityRValue<N>* AsFixedArity(RValue& node) {
    return ArityOfTag(node.TypeTag()) == N ? static_cast<FixedArityRValue<N>*>(&node) : nullptr;
}
inline UnaryRValue* AsUnary(RValue& node) {
    return ArityOfTag(node.TypeTag()) == 1 ? static_cast<UnaryRValue*>(&node) : nullptr;
}
inline BinaryRValue* AsBinary(RValue& node) {
    return ArityOfTag(node.TypeTag()) == 2 ? static_cast<BinaryRValue*>(&node) : nullptr;
}
inline TernaryRValue* AsTernary(RValue& node) {
    return ArityOfTag(node.TypeTag()) == 3 ? static_cast<TernaryRValue*>(&node) : nullptr;
}
inline QuaternaryRValue* AsQuaternary(RValue& node) {
    return ArityOfTag(node.TypeTag()) == 4 ? static_cast<QuaternaryRValue*>(&node) : nullptr;
}
inline NaryRValue* AsNary(RValue& node) {
    return ArityOfTag(node.TypeTag()) == -1 ? static_cast<NaryRValue*>(&node) : nullptr;
}
inline const NaryRValue* AsNary(const RValue& node) {
    return ArityOfTag(node.TypeTag()) == -1 ? static_cast<const NaryRValue*>(&node) : nullptr;
}

}  // namespace qb
