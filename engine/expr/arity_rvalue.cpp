/*
 * Runs the recursive tree operations for nodes with one to four operands. Rebuilding operations
 * map each operand and hand the new array to the kind's RebuildFrom, leaving this node's own
 * handles in place; evaluating operations gather one number per operand for EvaluateFrom.
 * RefreshValue, ApplyToOperands and MarkDependence instead update existing nodes. Members that
 * walk the operands here call CheckStackDepth first, because the recursion grows with the depth of
 * the expression.
 */
#include "engine/expr/arity_rvalue.h"

#include <cctype>

#include "engine/algebra/functional.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/expression_deep_copier.h"
#include "engine/expr/shared_walk_memo.h"
#include "engine/expr/stack_depth.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/text_limit.h"
#include "engine/expr/wide_string.h"

namespace qb {

namespace {

// Expands to one null handle per index. A default-constructed SymScalar is the integer 0, so a
// plain array would hold number nodes instead of empty slots.
template <size_t... I>
std::array<SymScalar, sizeof...(I)> EmptyHandles(std::index_sequence<I...>) noexcept {
    return {((void)I, SymScalar(nullptr))...};
}

template <int N>
std::array<SymScalar, N> EmptyHandles() noexcept {
    return EmptyHandles(std::make_index_sequence<N>());
}

// The dependency state of a node from its operands' states: dependent when any
// operand is.
template <class Handles>
void MarkDependenceOverOperands(RValue& node, Handles& operands, const SymScalar& variable) {
    // A node already marked is not walked again, so a shared subexpression costs one visit. The
    // state does not record its variable: a mark left from another variable would be taken as the
    // answer.
    if (node.DependencyState() != RValue::kDependencyUnknown) return;
    bool depends = false;
    for (SymScalar& op : operands) {
        // Marking comes before the || test, so operands after the first dependent one still get
        // their state.
        op.MutableNode().MarkDependence(variable);
        depends = depends || op->DependencyState() == RValue::kDependsOnVariable;
    }
    node.SetDependencyState(depends ? RValue::kDependsOnVariable : RValue::kIndependentOfVariable);
}

// A copy of the operand handle over the node's structural copy, keeping the
// operand's cached value.
SymScalar StructureCopyOf(const SymScalar& op) {
    SymScalar copy = op->CopyStructure();
    copy.SetCachedValue(op.Value());
    return copy;
}

}  // namespace

// With equal leading operands the length decides: {a, b} against {a, b, c} matches twice, then
// returns kCompareBefore.
int32_t CompareOperandLists(std::span<const SymScalar> a, std::span<const SymScalar> b,
                            const SymScalarComparison& comparison) {
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        const int32_t r = a[i].CompareTo(b[i], comparison);
        if (r != kCompareEqual) return r;
    }
    if (a.size() > b.size()) return kCompareAfter;
    if (a.size() < b.size()) return kCompareBefore;
    return kCompareEqual;
}

// --- FixedArityRValue -----------------------------------------------------------------

template <int N>
FixedArityRValue<N>::FixedArityRValue(NodeTag tag) noexcept
    : RValue(tag), operands_(EmptyHandles<N>()) {}

template <int N>
FixedArityRValue<N>::FixedArityRValue(NodeTag tag, std::array<SymScalar, N> operands) noexcept
    : RValue(tag), operands_(std::move(operands)) {}

template <int N>
void FixedArityRValue<N>::SetOperands(std::span<const SymScalar, N> operands) {
    for (int i = 0; i < N; ++i) operands_[i] = operands[i];
}

template <int N>
template <class Map>
SymScalar FixedArityRValue<N>::RebuildMapped(Map map) const {
    // The slots start null because each is overwritten by the map's result before RebuildFrom sees
    // the array.
    std::array<SymScalar, N> mapped = EmptyHandles<N>();
    for (int i = 0; i < N; ++i) mapped[i] = map(operands_[i]);
    return RebuildFrom(mapped);
}

template <int N>
HBReal FixedArityRValue<N>::NumericValue() const {
    std::array<HBReal, N> values;
    // Reads the values held by the operand handles, without refreshing the nodes below;
    // RefreshValue is the member that recomputes them.
    for (int i = 0; i < N; ++i) values[i] = operands_[i].Value();
    return EvaluateFrom(values);
}

template <int N>
void FixedArityRValue<N>::RefreshValue() const {
    CheckStackDepth();
    std::array<HBReal, N> values;
    // Operands are refreshed before this node's function runs, so the cached value stored below
    // rests on current inputs throughout the subtree.
    for (int i = 0; i < N; ++i) values[i] = operands_[i]->RefreshedValue();
    SetCachedValue(EvaluateFrom(values));
}

template <int N>
SymScalar FixedArityRValue<N>::Substitute(const SymScalar& variable, const SymScalar& replacement,
                                          bool keep) const {
    CheckStackDepth();
    // Each operand is substituted separately and the kind's Rebuild joins the results, so the
    // kind's own fields carry over.
    return RebuildMapped([&](const SymScalar& op) {
        return SubstitutionInOperand(op, variable, replacement, keep);
    });
}

template <int N>
HBReal FixedArityRValue<N>::EvaluateWith(const SymScalar& variable, const HBReal& value) const {
    CheckStackDepth();
    std::array<HBReal, N> values;
    // The value is computed for the trial variable value and returned; this node's cached value is
    // not overwritten.
    for (int i = 0; i < N; ++i) values[i] = OperandValueWith(operands_[i], variable, value);
    return EvaluateFrom(values);
}

template <int N>
SymScalar FixedArityRValue<N>::SimplifyOperands() const {
    CheckStackDepth();
    return RebuildMapped([](const SymScalar& op) { return op.MutableNode().Simplify(); });
}

template <int N>
void FixedArityRValue<N>::ApplyToOperands(SymScalarFunctional& functional) {
    CheckStackDepth();
    for (SymScalar& op : operands_) {
        // Polled before each operand, so a long traversal can stop between siblings. The
        // functional works on the handles in place, so an exception here leaves earlier operands
        // already processed.
        CheckAlgebraCancel();
        functional.Apply(op);
    }
}

template <int N>
int32_t FixedArityRValue<N>::CompareOperands(const RValue& other,
                                             const SymScalarComparison& comparison) const {
    CheckStackDepth();
    // The other node may have a different arity, so the loop has no fixed bound and relies on
    // OperandAt returning null past the end. A binary node against a unary one with an equal first
    // operand reaches index 1, finds theirs null and returns kCompareAfter.
    for (int32_t i = 0;; ++i) {
        const SymScalar* mine = OperandAt(i);
        const SymScalar* theirs = other.OperandAt(i);
        if (mine == nullptr && theirs == nullptr) return kCompareEqual;
        if (theirs == nullptr) return kCompareAfter;
        if (mine == nullptr) return kCompareBefore;
        const int32_t r = mine->CompareTo(*theirs, comparison);
        if (r != kCompareEqual) return r;
    }
}

template <int N>
SymScalar FixedArityRValue<N>::Operand1() const {
    return operands_[0];
}

template <int N>
SymScalar* FixedArityRValue<N>::Operand1Ptr() {
    // Points at the node's own slot, so assigning through it replaces the operand for every holder
    // of this node.
    return &operands_[0];
}

template <int N>
int32_t FixedArityRValue<N>::OperandCount() const {
    return N;
}

template <int N>
const SymScalar* FixedArityRValue<N>::OperandAt(int32_t index) const {
    // Null for an index out of range is what ends the loop in CompareOperands.
    return index >= 0 && index < N ? &operands_[index] : nullptr;
}

template <int N>
SymScalar FixedArityRValue<N>::CopyStructure() const {
    CheckStackDepth();
    // StructureCopyOf carries each operand's cached value over to its copy.
    return RebuildMapped(StructureCopyOf);
}

template <int N>
SymScalar FixedArityRValue<N>::DeepCopy() const {
    return DeepCopyNode(*this);
}

template <int N>
bool FixedArityRValue<N>::IsConstant() const {
    CheckStackDepth();
    // One operand that is not constant settles the answer, so later operands are not visited.
    for (const SymScalar& op : operands_) {
        if (!op->IsConstant()) return false;
    }
    return true;
}

template <int N>
void FixedArityRValue<N>::MarkDependence(const SymScalar& variable) {
    CheckStackDepth();
    MarkDependenceOverOperands(*this, operands_, variable);
}

template <int N>
void FixedArityRValue<N>::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    CheckStackDepth();
    AppendOpenTag(out, L"apply");
    out += OperatorElement(MathMLName());
    for (const SymScalar& op : operands_) {
        op->WriteMathMLContent(out, digits);
        // Checked after each operand rather than once at the end, so oversized text is noticed
        // before further operands are appended.
        CheckTextLength(out);
    }
    AppendCloseTag(out, L"apply");
}

template <int N>
std::wstring FixedArityRValue<N>::MathMLName() const {
    return std::wstring();
}

// The header declares these four instantiations extern and the member bodies are here, so another
// arity needs a line in both places.
template class FixedArityRValue<1>;
template class FixedArityRValue<2>;
template class FixedArityRValue<3>;
template class FixedArityRValue<4>;

// --- UnaryRValue: names and the one-operand printers -----------------------------------

std::wstring UnaryRValue::OwnName() const { return std::wstring(); }

std::wstring UnaryRValue::MathematicaName() const {
    std::wstring name = OwnName();
    // Changes just a leading a to z: "sin" becomes "Sin", since 's' - 'a' + 'A' is 'S'. An empty
    // name, or one starting with any other character, is returned unchanged.
    if (!name.empty() && name[0] >= L'a' && name[0] <= L'z') name[0] = name[0] - L'a' + L'A';
    return name;
}

// The prefix is added unconditionally, so a kind that keeps the default empty OwnName gets "Math."
// alone.
std::wstring UnaryRValue::JavaName() const { return L"Math." + OwnName(); }
std::wstring UnaryRValue::MapleName() const { return OwnName(); }
std::wstring UnaryRValue::MupadName() const { return OwnName(); }
std::wstring UnaryRValue::DeriveName() const { return OwnName(); }
std::wstring UnaryRValue::MaximaName() const { return OwnName(); }
std::wstring UnaryRValue::NSpireName() const { return OwnName(); }

}  // namespace qb
