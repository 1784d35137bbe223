#pragma once

// RValue: the expression node. Every symbolic quantity of the engine is a tree of
// these, shared between trees and held through SymScalar handles (sym_scalar.h);
// code outside the expression layer never holds a node directly.
//
// Sharing. A node starts with reference count 0; every owner (a SymScalar, which
// includes the operand handles inside other nodes) adds 1, and the release that
// finds the count at 1 or below destroys it. Nodes shared between trees are
// immutable; the few in-place operations (Sort, SortOperands, MapIntegers, the
// value setters, Flatten, the in-place traversals) are applied only to nodes the
// caller holds alone, made so with CopyStructure.
//
// Value cache. Each node caches its numeric value together with the change counter
// (change_counter.h) at which it was computed; a node whose stamp differs from the
// counter is stale. RefreshedValue() brings a node up to date once per counter
// value however often it is shared.
//
// Operations. The virtual operations below answer for every kind, most with a
// default that suits a leaf; the arity bases (arity_rvalue.h) and the kinds replace
// what concerns them. An operation a kind cannot carry out throws NotImplementedError
// (algebra_exception.h) rather than answer with a plausible value.
//
// Kinds are told apart by type tag (NodeTag), stored in the node: IsTag() and the
// checked downcast As<T>() (T declares `static constexpr NodeTag kTag`).

#include <cstdint>
#include <string>

#include "engine/expr/change_counter.h"
#include "engine/expr/expr_fwd.h"
#include "engine/expr/streams/hb_sequenceable_object.h"
#include "engine/expr/stack_depth.h"
#include "engine/expr/text_buffer.h"
#include "engine/expr/text_limit.h"
#include "engine/numeric/hbreal.h"

namespace qb {

class RValue : public HBSequenceableObject {
public:
    // What is known about the sign of the node's value (the sign code).
    enum SignCodeValue : int32_t {
        kSignUnknown = 0,
        kSignNonNegative = 1,
        kSignNegative = 2,
        kSignAngleZeroToPi = 3,  // an angle known to lie in [0, pi]: non-negative
    };

    // Memo of MarkDependence.
    enum DependencyStateValue : int32_t {
        kDependencyUnknown = 0,
        kDependsOnVariable = 1,
        kIndependentOfVariable = 2,
    };

    RValue(const RValue&) = delete;
    RValue& operator=(const RValue&) = delete;
    ~RValue() override;

    // --- Identity -------------------------------------------------------------------
    NodeTag TypeTag() const noexcept { return tag_; }
    bool IsTag(NodeTag tag) const noexcept { return tag_ == tag; }

    // Checked downcast by type tag: null when the node is not of kind T.
    template <class T>
    const T* As() const noexcept {
        return tag_ == T::kTag ? static_cast<const T*>(this) : nullptr;
    }
    template <class T>
    T* As() noexcept {
        return tag_ == T::kTag ? static_cast<T*>(this) : nullptr;
    }

    // --- Header fields --------------------------------------------------------------
    int32_t RefCount() const noexcept { return refCount_; }
    int32_t StoredSignCode() const noexcept { return signCode_; }
    void SetSignCode(int32_t code) noexcept { signCode_ = code; }
    int32_t DependencyState() const noexcept { return dependencyState_; }
    void SetDependencyState(int32_t state) const noexcept { dependencyState_ = state; }

    // The cached value and its stamp. These are bookkeeping, not the expression, so
    // they may change on shared nodes (they are mutable).
    HBReal CachedValue() const noexcept { return cachedValue_; }
    void SetCachedValue(const HBReal& v) const noexcept { cachedValue_ = v; }
    int32_t EvaluationStamp() const noexcept { return evaluationStamp_; }
    void SetEvaluationStamp(int32_t stamp) const noexcept { evaluationStamp_ = stamp; }
    bool IsStale() const noexcept { return evaluationStamp_ != ChangeCounter(); }

    // Whether the simplification under way remembers a result for this node
    // (shared_node_memo.h); the node's destructor then drops that entry.
    bool Remembered() const noexcept { return remembered_; }
    void SetRemembered(bool remembered) const noexcept { remembered_ = remembered; }
    // Whether the simplification under way remembers a comparison answer for a pair
    // holding this node (shared_comparison_memo.h): only such pairs are looked up.
    bool InComparisonMemo() const noexcept { return inComparisonMemo_; }
    void SetInComparisonMemo(bool in) const noexcept { inComparisonMemo_ = in; }

    // The node's value at the current counter: when stale, RefreshValue and stamp;
    // then the cached value. This is how a node reads an operand during a refresh.
    HBReal RefreshedValue() const {
        const int32_t counter = ChangeCounter();
        if (evaluationStamp_ != counter) {
            CheckStackDepth();  // a refresh recurses into stale operands
            RefreshValue();
            evaluationStamp_ = counter;
        }
        return cachedValue_;
    }

    // Nodes alive that were created on the calling thread minus those destroyed on
    // it. A test hook for leaks.
    static int64_t LiveNodeCount() noexcept;

    // --- Stream body (byte image) ---------------------------------------------------
    // Writes the common header (type tag, sign code) and then the kind's fields.
    void WriteBody(HBWriteFile& stream) const override;
    // Reads what WriteBody wrote after the tag (which the factory consumed).
    void ReadBody(HBReadFile& stream) override;

    // --- Values ---------------------------------------------------------------------
    // The value computed from the cached values of the operand handles, without
    // looking at stamps and without storing anything. Default finite 0.
    virtual HBReal NumericValue() const;
    // Recomputes the cached value (default: NumericValue()). Never sets this node's
    // own stamp; the caller does (RefreshedValue). Logically const: only the cache
    // changes.
    virtual void RefreshValue() const;
    // A variable stores the value; other kinds ignore it.
    virtual void SetValue(const HBReal& value);
    // A variable stores the value unless it is fixed.
    virtual void SetValueIfFree(const HBReal& value);

    // --- Printers -------------------------------------------------------------------
    // Engine syntax with the given significant digits. Default: empty text.
    virtual std::wstring ToText(int32_t digits) const;
    // Appends ToText(digits) to out. The kinds whose text holds their operands' texts
    // write it in place, operands included, so that a whole tree's text is written
    // once into one buffer instead of copied into a new text at every level above.
    // Such a kind's ToText is WrittenText (written in a TextBuffer).
    virtual void WriteText(std::wstring& out, int32_t digits) const;
    std::wstring WrittenText(int32_t digits) const {
        return WriteNewText([&](std::wstring& out) { WriteText(out, digits); });
    }
    // Other systems; option's low byte is the indexed-names flag.
    virtual std::wstring ToMathematica(int32_t option) const;  // default ToText(15)
    virtual std::wstring ToJava() const;                       // default ToText(15)
    virtual std::wstring ToMaple(int32_t option) const;        // default ToText(15)
    virtual std::wstring ToMupad(int32_t option) const;        // infinity words, else ToText(15)
    virtual std::wstring ToDerive(int32_t option) const;       // "inf" words, else ToText(15)
    virtual std::wstring ToMaxima(int32_t option) const;       // "inf" words, else ToText(15)
    virtual std::wstring ToNSpire(int32_t option) const;       // default ToText(15)
    // Appends the node's text for the target (the operation above that the target
    // picks) to out; the writing kinds write it in place, as WriteText does.
    virtual void WriteSystemText(std::wstring& out, PrintTarget target, int32_t option) const;
    // Content MathML: what WriteMathMLContent writes, in a text of its own.
    std::wstring ToMathMLContent(int32_t digits) const;
    // Appends the node's content MathML to out. The whole tree writes into the one
    // text, so a deep tree's text is written once instead of copied into a new text
    // at every level above it. Default: nothing.
    virtual void WriteMathMLContent(std::wstring& out, int32_t digits) const;
    std::wstring ToTextDefault() const { return ToText(15); }
    // In the text's own buffer: a printer's bracketed operand text is not copied again.
    static std::wstring Parenthesize(std::wstring text) {
        text.insert(0, 1, L'(');
        text += L')';
        return text;
    }

    // --- Algebra --------------------------------------------------------------------
    // Default: a new product of integer -1 and this node (not flattened).
    virtual SymScalar Negate() const;
    // Default: integer 0.
    virtual SymScalar Derivative(const SymScalar& variable) const;
    // Default: integer 1 when this node equals the variable canonically, else 0.
    virtual SymScalar PolynomialDerivative(const SymScalar& variable) const;
    // Default: 1 when this node equals the variable canonically, else 0.
    virtual uint16_t PolynomialDegree(const SymScalar& variable) const;
    // Default: this node. keep: also substitute inside intermediate variables.
    virtual SymScalar Substitute(const SymScalar& variable, const SymScalar& replacement,
                                 bool keep) const;
    // Default: NumericValue().
    virtual HBReal EvaluateWith(const SymScalar& variable, const HBReal& value) const;
    // The kind's own simplification rules. Default: this node. Sums and products
    // reorder their own operand list, so this is applied to nodes held alone.
    virtual SymScalar SimplifyNode();
    // SimplifyOperands(), then SimplifyNode() of that result's node.
    SymScalar Simplify();
    // Default: this node.
    virtual SymScalar SimplifyOperands() const;

    virtual bool IsMinusOne() const;
    virtual bool IsOne() const;
    virtual bool IsZero() const;
    virtual bool IsHalf() const;
    virtual bool IsMinusHalf() const;
    // A power with a rational exponent of even denominator.
    virtual bool IsEvenRoot() const;

    // A variable binds to the expression / drops its binding. Others: nothing.
    virtual void AssignValue(const SymScalar& value);
    virtual void UnassignValue();
    void AssignZero();  // AssignValue(integer 0)
    void Unassign() { UnassignValue(); }

    virtual bool IsSumOrProduct() const;
    virtual bool NeedsExpansion() const;
    virtual bool IsExpanded() const;  // default true
    // 0 undecided, 1 false, 2 true.
    virtual int32_t TruthValue() const;
    virtual bool IsCondition() const;

    // Hands each operand handle, in order, to the functional's Apply (which may
    // replace it), polling the cancellation monitor before each. Default: nothing.
    virtual void ApplyToOperands(SymScalarFunctional& functional);

    // 0 same kind, 1 this sorts after other, 2 before. Default: a product or power
    // on the other side decides (mirrored); otherwise by type tag.
    virtual int32_t CompareKind(const RValue& other) const;
    // The comparison's answer for this node and other.
    int32_t CompareWith(const RValue& other, const SymScalarComparison& comparison) const;
    // Operand by operand under the comparison. Default: 0.
    virtual int32_t CompareOperands(const RValue& other,
                                    const SymScalarComparison& comparison) const;

    virtual bool IsNumber() const;

    // --- Operand access -------------------------------------------------------------
    // Copies of the operands. Defaults: Operand1 is this node, each later one the
    // previous one (so Operand2 of a one-operand node is its operand).
    virtual SymScalar Operand1() const;
    virtual SymScalar Operand2() const;
    virtual SymScalar Operand3() const;
    virtual SymScalar Operand4() const;
    // Addresses of the operand handles, for in-place rewriting. Default null.
    virtual SymScalar* Operand1Ptr();
    virtual SymScalar* Operand2Ptr();
    virtual SymScalar LastOperand() const;   // default Operand2()
    virtual SymScalar* LastOperandPtr();     // default Operand2Ptr()
    virtual SymScalar OtherFactors() const;  // default integer 1
    virtual SymScalar LastFactor() const;    // default this node
    virtual int32_t OperandCount() const;    // default 1
    // Read access without copying a handle: the operand at a 0-based index, or null
    // when there is none. Leaves have none.
    virtual const SymScalar* OperandAt(int32_t index) const;

    virtual bool IsVariable() const;
    virtual bool IsPlainVariable() const;

    // The definition handle of a variable or intermediate variable, and the symbol
    // handle of an intermediate variable; null for every other kind. The traversals
    // use them to enter intermediate variables.
    virtual SymScalar* DefinitionPtr();
    virtual SymScalar* SymbolPtr();

    // --- Coefficients and collection ------------------------------------------------
    virtual SymScalar NumericCoefficient() const;               // default integer 1
    virtual SymScalar SplitCoefficient(SymScalar& rest) const;  // rest := this; 1
    virtual SymScalar SplitExponent(SymScalar& base) const;     // base := this; 1
    virtual SymScalar NumericExponent() const;                  // default integer 1
    // Default: this node, changed := false.
    virtual SymScalar CollectLikeOperands(bool& changed) const;
    // This node times factor, distributed: a sum factor distributes itself;
    // otherwise the product, SimplifyNode, and Expand when that needs expansion.
    virtual SymScalar MultiplyOut(const SymScalar& factor) const;
    virtual SymScalar Expand() const;        // default this node
    virtual SymScalar ExpandNumDen() const;  // default Expand()
    // Sorts operand lists in place (sum). Default: this node.
    virtual SymScalar CollectWithRespectTo(const SymScalar& x);
    // In place. Default: nothing.
    virtual void SortOperands(const SymScalarComparison& comparison);
    // Cancels the common factor of this node a and other b: returns a reduced,
    // replaces other by b reduced, sets factor. See rvalue.cpp for the base rule.
    virtual SymScalar CancelCommonFactor(SymScalar& other, SymScalar& factor, bool flag);
    virtual BigInteger DenominatorLcm() const;  // default 1
    virtual BigInteger NumeratorGcd() const;    // default 1
    // In place on the integer leaves (sum, product, integer). Default: nothing.
    virtual void MapIntegers(IntegerTransformer& transformer);
    virtual bool IsPolynomialForm() const;
    virtual bool HasIntegerExponent() const;  // default IsPolynomialForm()
    virtual bool IsPowerOf(const SymScalar& x) const;
    virtual bool IsSorted() const;  // default true
    virtual void Sort();            // in place; default nothing
    // This node is (numerator/denominator) pi. Default false.
    virtual bool PiMultiple(int16_t& numerator, int16_t& denominator) const;

    // --- Copies ---------------------------------------------------------------------
    // Every interior node rebuilt, leaves shared: the result can be changed in place
    // without touching other holders. Default: this node.
    virtual SymScalar CopyStructure() const;
    // As CopyStructure, and variables get fresh nodes. Default: this node.
    virtual SymScalar DeepCopy() const;

    // --- Sign -----------------------------------------------------------------------
    virtual bool IsNonNegative() const;  // sign code 1 or 3
    bool IsNegative() const { return SignCode() == kSignNegative; }
    bool IsAngleZeroToPi() const { return SignCode() == kSignAngleZeroToPi; }
    virtual int32_t SignCode() const;  // default the stored code
    // An integer in -32767..32767: true and its value.
    virtual bool FitsSmallInt(int16_t& value) const;

    // --- Fractions and forms --------------------------------------------------------
    virtual SymScalar CombineOverCommonDenominator() const;  // default NormalizeFraction()
    // Default: numerator := this, denominator := integer 1.
    virtual void SplitNumeratorDenominator(SymScalar& numerator, SymScalar& denominator,
                                           bool combineSums) const;
    virtual int16_t LeadingSign() const;  // default +1
    virtual SymScalar ToRadianForm() const;
    virtual SymScalar ToDegreeForm() const;
    virtual SymScalar NormalizeFraction() const;
    // Default: code := 0, this node.
    virtual SymScalar SplitPiMultiple(int32_t& code) const;
    // Default: the visitor's Single on this node.
    virtual SymScalar Decompose(DecompositionVisitor& visitor) const;
    // Sums rewrite their operands in place first.
    virtual SymScalar TrigCombine();
    virtual SymScalar ExpCombine();
    // Default: positive := this, false.
    virtual bool ExtractNegation(SymScalar& positive) const;

    // --- Layout ---------------------------------------------------------------------
    // Default: a string box holding ToText at the options' digit count.
    virtual CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const;

    // --- Misc -----------------------------------------------------------------------
    virtual bool IsConstant() const;  // default IsNumber()
    virtual bool IsInfinite() const;
    // Fills the dependency state for the variable (a memo; 0 means not yet known).
    // Default: independent.
    virtual void MarkDependence(const SymScalar& variable);

    // The function of a function-application node (tag 55). Defined with that kind.
    SymFunction GetAppliedFunction() const;

protected:
    // A new node of the kind: count 0, sign unknown, cached finite 0, stale.
    explicit RValue(NodeTag tag) noexcept;
    // For kinds whose copies keep their state (a variable's copy constructor): the
    // tag, sign code and dependency state are kept; otherwise as a new node.
    RValue(const RValue& other, NodeTag tag) noexcept;

    // A handle on this node. Nodes are handed out from const operations (a default
    // answer is "this node"); only the count is touched.
    SymScalar Self() const;

private:
    friend class SymScalar;

    void AddRef() const noexcept { ++refCount_; }
    // Answers true when the caller must delete the node (count was 1 or less).
    bool DropRef() const noexcept {
        if (refCount_ <= 1) return true;
        --refCount_;
        return false;
    }
    // Deletes a node whose last reference went. A node's destructor releases its
    // operands, so deleting a deep tree directly would recurse once per level; nodes
    // that die while another is being deleted wait in a per-thread work list instead,
    // and the outermost call deletes them one after another. Stack use is constant
    // whatever the depth of the tree.
    static void Destroy(RValue* node) noexcept;

    mutable int32_t refCount_ = 0;
    int32_t signCode_ = kSignUnknown;
    mutable HBReal cachedValue_;
    mutable int32_t evaluationStamp_;
    mutable int32_t dependencyState_ = kDependencyUnknown;
    const NodeTag tag_;
    mutable bool remembered_ = false;
    mutable bool inComparisonMemo_ = false;
};

}  // namespace qb
