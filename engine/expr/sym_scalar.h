#pragma once

// SymScalar: the value handle through which the program holds a symbolic scalar.
// One counted reference on an expression node (rvalue.h) plus a cached numeric
// value. Copies share the node, so building a larger expression never copies a
// tree; the free arithmetic below builds new nodes over the operand handles, skips
// the trivial cases (adding 0, multiplying by 0 or 1, raising to 0 or 1) and
// computes the new handle's cached value from the operands' cached values, so a
// freshly built expression can be shown without evaluating its tree.
//
// The cached value belongs to the handle: two handles on one node may cache
// different values. A handle may be empty (null node): a moved-from handle, one
// read from a stream with no object, or one made from a null node. Only copying,
// assignment, destruction, IsEmpty, CopyStructure and DeepCopy accept an empty
// handle; everything else requires a node.
//
// Not thread-safe: a handle and every tree sharing its nodes belong to one thread
// at a time (background evaluations work on deep copies).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "engine/expr/rvalue.h"
#include "engine/expr/stack_depth.h"
#include "engine/expr/text_limit.h"

namespace qb {

class OrderedSymScalarList;
class SymScalarList;

class SymScalar {
public:
    // --- Construction ---------------------------------------------------------------
    // A new integer 0.
    SymScalar();
    // A new integer n; the cached value is n.
    SymScalar(int32_t n);  // NOLINT: implicit on purpose, so that `x * 2` reads well
    // A new real node holding v; the cached value is v.
    explicit SymScalar(const HBReal& v);
    // An empty handle (no node); cached value finite 0.
    SymScalar(std::nullptr_t) noexcept : node_(nullptr) {}  // NOLINT: reads as "no node"
    // A handle on the node (may be null); the cached value is the node's
    // NumericValue(), finite 0 for null.
    explicit SymScalar(RValue* node);
    // A handle on the node (not null) with the given cached value; the node is not
    // asked.
    SymScalar(RValue* node, const HBReal& value) noexcept : node_(node), value_(value) {
        node_->AddRef();
    }
    // A new variable named by the text (a "base[subscript]" text makes a subscripted
    // name) with value v.
    SymScalar(const std::wstring& name, const HBReal& v);
    // A new variable with that name and value v.
    SymScalar(const HBName& name, const HBReal& v);

    SymScalar(const SymScalar& other) noexcept : node_(other.node_), value_(other.value_) {
        if (node_) node_->AddRef();
    }
    // Leaves the source empty.
    SymScalar(SymScalar&& other) noexcept
        : node_(std::exchange(other.node_, nullptr)), value_(other.value_) {}
    ~SymScalar() { Release(node_); }

    // The other's node gains its reference before the old node is released, which
    // makes self-assignment and assignment between nested nodes safe. Everything is
    // read from other before that release: other may be an operand handle inside the
    // old node, freed with it. On the same node only the cached value is copied.
    SymScalar& operator=(const SymScalar& other) noexcept {
        const HBReal value = other.value_;
        if (other.node_ != node_) {
            if (other.node_) other.node_->AddRef();
            RValue* old = std::exchange(node_, other.node_);
            Release(old);
        }
        value_ = value;
        return *this;
    }
    // As the copy assignment: the source (possibly inside the old node) is read and
    // emptied before the old node is released.
    SymScalar& operator=(SymScalar&& other) noexcept {
        if (this != &other) {
            value_ = other.value_;
            RValue* old = std::exchange(node_, std::exchange(other.node_, nullptr));
            // s = s + t: the new sum may hold the old one only to extend it (see
            // AbsorbReplacedSum).
            if (old != nullptr && node_ != nullptr && old->RefCount() == 2 &&
                node_->IsTag(NodeTag::Sum)) {
                AbsorbReplacedSum(*node_, *old);
            }
            Release(old);
        }
        return *this;
    }

    // --- Node access ----------------------------------------------------------------
    bool IsEmpty() const noexcept { return node_ == nullptr; }
    // The node, for its const operations (most return new handles).
    const RValue& Node() const noexcept { return *node_; }
    const RValue* operator->() const noexcept { return node_; }
    // The node for an in-place operation (sorting, flattening, the node's
    // SimplifyNode). Only on a node this handle holds alone (see CopyStructure).
    RValue& MutableNode() const noexcept { return *node_; }
    // Identity of the node (for "the very same node" tests); may be null.
    const RValue* NodePtr() const noexcept { return node_; }
    bool SameNode(const SymScalar& other) const noexcept { return node_ == other.node_; }

    NodeTag Tag() const noexcept { return node_->TypeTag(); }
    bool IsTag(NodeTag tag) const noexcept { return node_ && node_->IsTag(tag); }
    // Checked downcast of the node: null when empty or of another kind.
    template <class T>
    const T* As() const noexcept {
        return node_ ? node_->template As<T>() : nullptr;
    }
    template <class T>
    T* AsMutable() const noexcept {
        return node_ ? node_->template As<T>() : nullptr;
    }

    // --- Value ----------------------------------------------------------------------
    HBReal Value() const noexcept { return value_; }
    // The cache, and the node's SetValue (a variable stores it).
    void SetValue(const HBReal& v);
    void SetValueIfFree(const HBReal& v);
    // The cache only.
    void SetCachedValue(const HBReal& v) noexcept { value_ = v; }
    // HBReal "!=" of the cached values (value fields only).
    bool ValueDiffers(const SymScalar& other) const noexcept { return value_ != other.value_; }

    // --- Queries forwarded to the node ----------------------------------------------
    bool IsZero() const { return node_->IsZero(); }
    bool IsOne() const { return node_->IsOne(); }
    bool IsEvenRoot() const { return node_->IsEvenRoot(); }
    void AssignZero() { node_->AssignZero(); }
    void Unassign() { node_->Unassign(); }
    // Numerator and denominator, sums combined over a common denominator.
    void SplitNumeratorDenominator(SymScalar& numerator, SymScalar& denominator) const;
    std::wstring ToText(int32_t digits = 15) const {
        CheckStackDepth();
        return node_->ToText(digits);
    }
    // The same text appended to out (RValue::WriteText), held to the printers' limit
    // (text_limit.h).
    void WriteText(std::wstring& out, int32_t digits = 15) const {
        CheckStackDepth();
        node_->WriteText(out, digits);
        CheckTextLength(out);
    }
    // The comparison's answer for the two nodes (0 equal).
    int32_t CompareTo(const SymScalar& other, const SymScalarComparison& comparison) const;

    // A power whose exponent is 1/2 or -1/2 over a base whose cached value is
    // negative (kind-aware "<" against 0).
    bool IsRootOfNegative() const;
    // The text of the node's NumericValue when it IsConstant, else empty.
    std::wstring NumericText(int32_t digits) const;
    // True when the handle holds a plain variable (tag 8); name (if given) receives
    // a copy of its name. False for an empty handle.
    static bool VariableName(const SymScalar& expression, HBName* name);
    // A variable (tag 8) takes the range; other kinds: nothing.
    void SetVariableRange(const HBReal& low, const HBReal& high);

    // Polls the cancellation monitor, then the node's ApplyToOperands.
    void ApplyToOperands(SymScalarFunctional& functional);

    // --- Copies (in place; the cached value stays) ------------------------------------
    // Replaces the node by its CopyStructure: interior unshared, leaves shared.
    void CopyStructure();
    // Replaces the node by an unshared copy made through the expression byte image
    // (every node fresh, sharing inside the tree kept), in time linear in the distinct
    // nodes. Throws AlgebraException for an expression nested deeper than the image
    // allows.
    void DeepCopy();

    // --- Byte image ------------------------------------------------------------------
    // Cached value's kind (int32) and value (float64), then the node by reference.
    void WriteTo(HBWriteFile& stream) const;
    void ReadFrom(HBReadFile& stream);

    // --- Expression services (sym_scalar_services.cpp) ------------------------------------
    // Whole-expression queries and rewrites, each running a traversal functional
    // (engine/algebra). Intermediate-variable definitions are entered only where said.
    //
    // Lists. An ordered list receives its elements in its own order without
    // duplicates; the plain lists are appended to in the order of meeting.
    // Every variable node (plain or intermediate).
    void VarList(OrderedSymScalarList& list) const;
    // The atoms of the expression seen as a polynomial: the nodes reached through
    // sums, products and positive integer powers that are neither of those nor numbers.
    void PolyVarList(OrderedSymScalarList& list) const;
    // The atoms that contain x.
    void PolyVarListContaining(OrderedSymScalarList& list, const SymScalar& x) const;
    // Every variable node not canonically equal to x.
    void VarListExcept(OrderedSymScalarList& list, const SymScalar& x) const;
    // Every plain variable (with withIntermediates, every intermediate variable too),
    // also inside definitions; appended when no equal one is listed.
    void DeepVarList(SymScalarList& list, bool withIntermediates) const;
    // Every intermediate variable once, nested ones before those that hold them.
    void IntermediateVarsNoDups(SymScalarList& list) const;

    // Queries.
    bool ContainsType(NodeTag tag) const;
    // A node of the tag in the polynomial skeleton (non-polynomial nodes not entered).
    bool ContainsPolyType(NodeTag tag) const;
    // A node canonically equal to x occurs; recursive: also inside the definitions of
    // intermediate variables.
    bool Contains(const SymScalar& x, bool recursive = false) const;
    bool PolyContains(const SymScalar& x) const;
    // Nodes met by the recurse-first order (shared nodes once per path).
    int32_t NodeCount() const;
    // The complexity score that decides between simplification candidates.
    int32_t ComputeComplexity() const;
    // x is the only polynomial atom containing x and the degree in x is 1 (n).
    bool IsLinearIn(const SymScalar& x) const;
    bool HasDegreeIn(const SymScalar& x, int16_t n) const;
    // The first polynomial atom (canonical order) of both expressions; a new error
    // node (code 0) when they share none.
    SymScalar CommonPolyVar(const SymScalar& other) const;
    // HBReal ">" of the cached values (value fields only).
    bool NumericallyGreater(const SymScalar& other) const noexcept { return value_ > other.value_; }

    // Rewrites. These rewrite this handle and return its simplification. The handle's
    // tree is first made private (CopyStructure), so no other expression sharing its
    // nodes changes; definitions of intermediate variables are not entered (except
    // where said). Expand throws AlgebraException when the expanded expression has more
    // than kMaxExpandedOperands operands at the top; the handle keeps the expansion.
    static constexpr int32_t kMaxExpandedOperands = 20000;
    SymScalar Expand();
    SymScalar ExpandNumDen();
    // Sines and cosines of sums and integer multiples expanded.
    SymScalar TrigExpand();
    // Sines and cosines of arguments containing the angle written with the tangent of
    // the half angle.
    SymScalar TanHalfAngleSubstitution(const SymScalar& angle);
    // Intermediate variables whose definitions contain x are replaced by them.
    SymScalar SubstituteIVContaining(const SymScalar& x);
    // Copies (this handle unchanged): degree-mode trigonometry rewritten in radians,
    // or radian trigonometry in degrees, simplified.
    SymScalar ConvertDegreeTrigsToRadian() const;
    SymScalar ConvertRadianTrigsToDegree() const;
    // The typeset layout (engine/expr/expression_layouts.cpp): with the degrees option
    // radian trigonometry is shown in degrees (on a copy); with the definitions option
    // and intermediate variables present, a two-row table of the expression above the
    // definitions of its intermediate variables.
    CountedRef<MUIObject> BuildLayout(const LayoutOptions& options) const;
    // A copy brought over a common denominator, simplified.
    SymScalar NormalizeAndSimplify() const;
    // Wraps the non-polynomial powers, reals, absolute values and indeterminates of the
    // polynomial skeleton in inert nodes of a fresh marker, which it returns.
    int32_t MakeInert();
    // Unwraps the inert nodes of the marker in the polynomial skeleton.
    void RemoveInert(int32_t marker);
    // An expression with assumptions: its assumptions are inserted into the list and
    // its expression is returned; any other expression is returned as it is.
    SymScalar StripAssumptions(OrderedSymScalarList& list) const;
    // Every plain variable equal to variable becomes variable's node (intermediate-
    // variable definitions included); this handle becomes variable when it equals it.
    void UseVariableInstance(const SymScalar& variable);
    // Resets the byte-image sequence number of every node (bookkeeping only).
    void ZeroIndexes() const;

    // --- Polynomial entry points (engine/algebra/polynomial_entry_points.cpp) ------------
    // The expression read as a polynomial in one variable (engine/algebra/polynomial.h).
    // In place: this handle becomes the primitive part in x, content the content
    // (integer 0 for the expression 0).
    void ExtractContent(SymScalar& content, const SymScalar& x);
    // The polynomial quotient by the divisor in their main common variable (a numeric
    // divisor: the simplified quotient); expanded when the division was exact.
    SymScalar PolynomialQuotient(const SymScalar& divisor) const;
    // The polynomial gcd in the main common variable; 1 without a common variable or
    // when either expression holds an indeterminate.
    SymScalar PolynomialGcd(const SymScalar& other) const;
    // A sum as its terms' common factor times the expanded rest; otherwise a copy.
    SymScalar FactorOutCommonFactor() const;
    // A sum in x as the product of its square-free factors to their multiplicities.
    SymScalar SquareFreeFactor(const SymScalar& x) const;
    // full: content and square-free factors in the last polynomial atom (the content
    // factored once more unless inner); otherwise the sum over a common denominator.
    SymScalar Factor(bool full, bool inner) const;
    // sin(a)/cos(a) as tan(a), cos(a)/sin(a) as tan(pi/2 - a); otherwise a copy.
    SymScalar RatioToTan() const;

    // Evaluation. EvaluateAt: the value with the plain variable's node at x (finite 0,
    // nothing changed, when variable is not a plain variable); the variable's own value
    // and this handle's cached value stay. EvaluateAtMany: the same for several
    // variable nodes at once (any kind; one change-counter raise), pairing the two
    // spans up to the shorter one's length; empty handles are skipped.
    HBReal EvaluateAt(const SymScalar& variable, const HBReal& x) const;
    HBReal EvaluateAtMany(std::span<const SymScalar> variables,
                          std::span<const HBReal> values) const;
    // When variable holds a plain variable: raises the change counter, stores x as the
    // variable's value (it keeps it: every expression sharing the node sees it) and
    // returns this expression's refreshed value. Otherwise finite 0, nothing changed.
    // The sampling of numeric functions and integrals.
    HBReal SetVariableValue(const SymScalar& variable, const HBReal& x) const;
    // Recomputes the cached values of this handle and of every handle below it,
    // through intermediate variables (each once).
    void Reevaluate();
    // The simplification, with the definition of every intermediate variable in it
    // simplified in place (permanent for those shared nodes).
    SymScalar EvaluateIntermediateVariables() const;
    // The derivative by the variable, through intermediate variables.
    SymScalar Differentiate(const SymScalar& variable) const;
    // One stage of the staged substitute-and-simplify on a copy (second byte of flags
    // set: the full variant; otherwise the partial one built from the two limits and
    // the flags). Stage -1 runs the variant's whole sequence.
    SymScalar SimplifyStage(int32_t sizeLimit, int32_t weightedLimit, int32_t flags,
                            int32_t stage) const;

    // The content MathML of this expression given by the caller, followed by an
    // equation "symbol = definition" per intermediate variable, all in a "list"
    // element; the content unchanged when there are no intermediate variables.
    std::wstring ToMathMLWithDefinitions(const std::wstring& content, int32_t digits) const;

    // --- Compound assignment ----------------------------------------------------------
    SymScalar& operator+=(const SymScalar& b);
    SymScalar& operator-=(const SymScalar& b);
    SymScalar& operator*=(const SymScalar& b);

private:
    // When sum is the + builder's pending extension of old and holds it alongside
    // only this handle, which is letting go of it, sum takes old's pending list over:
    // s = s + t then grows one list instead of a chain of one node per term.
    static void AbsorbReplacedSum(RValue& sum, RValue& old) noexcept;

    static void Release(RValue* node) noexcept {
        if (node && node->DropRef()) RValue::Destroy(node);
    }

    RValue* node_;
    HBReal value_;
};

// --- Arithmetic (each returns a new handle; the operands are not changed) -------------

// 0 + b is b, a + 0 is a; otherwise a flattened sum of a and b.
SymScalar operator+(const SymScalar& a, const SymScalar& b);
// 0 - b is -b, a - 0 is a; otherwise the sum of a and -b (not flattened).
SymScalar operator-(const SymScalar& a, const SymScalar& b);
// A zero factor gives a new integer 0, a factor 1 the other; otherwise a flattened
// product.
SymScalar operator*(const SymScalar& a, const SymScalar& b);
// a / 1 is a; otherwise the product of a and b^-1 (no zero test, not flattened).
SymScalar operator/(const SymScalar& a, const SymScalar& b);
// The node's Negate.
SymScalar operator-(const SymScalar& a);
// 1 / a.
SymScalar Reciprocal(const SymScalar& a);
// Exponent 0 gives a new integer 1 (also for base 0), exponent 1 the base;
// otherwise a power node. The base is not tested.
SymScalar Pow(const SymScalar& base, const SymScalar& exponent);
// The power of x with the exact exponent 1/2.
SymScalar Sqrt(const SymScalar& x);

// Function nodes over the argument, not simplified (Sin(0) is a sine node). The
// cached value is the HBReal function of the argument's cached value, converted
// from degrees first for the trigonometric functions in degree mode.
SymScalar Log(const SymScalar& x);
SymScalar Exp(const SymScalar& x);
SymScalar Sin(const SymScalar& x, bool degrees);
SymScalar Cos(const SymScalar& x, bool degrees);
SymScalar Tan(const SymScalar& x, bool degrees);
SymScalar ASin(const SymScalar& x);
SymScalar ACos(const SymScalar& x);
SymScalar ATan(const SymScalar& x);
SymScalar Sinh(const SymScalar& x);
SymScalar Cosh(const SymScalar& x);
SymScalar Tanh(const SymScalar& x);
SymScalar ASinh(const SymScalar& x);
SymScalar ACosh(const SymScalar& x);
SymScalar ATanh(const SymScalar& x);
SymScalar Abs(const SymScalar& x);
// Cached value -1 when x's value is below 0 (kind-aware), else +1 (0 and
// indeterminate included).
SymScalar Signum(const SymScalar& x);
// The cached value is HBReal::Atan2 of the two nodes' NumericValue (y first).
SymScalar ATan2(const SymScalar& y, const SymScalar& x);

}  // namespace qb
