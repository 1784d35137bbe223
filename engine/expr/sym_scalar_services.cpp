// The whole-expression services of SymScalar: each runs one traversal functional of
// the algebra layer over the handle (or a copy of it) and turns its result into the
// answer.

#include <algorithm>

#include "engine/algebra/analysis_functionals.h"
#include "engine/algebra/derivative_support.h"
#include "engine/algebra/hbreal_reevaluate_functional.h"
#include "engine/algebra/iv_functionals.h"
#include "engine/algebra/polynomial_expansion.h"
#include "engine/algebra/rewriting_functionals.h"
#include "engine/algebra/trig_expander.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/node_budget.h"
#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/shared_walk_memo.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/expr/wide_string.h"

namespace qb {

namespace {

// Runs a functional that only reads over a copy of the handle, so that the caller's
// handle is never reassigned.
template <class Functional>
Functional& RunOnCopy(const SymScalar& x, Functional&& functional) {
    // Only the handle is copied and the nodes stay shared, so a functional that writes to nodes,
    // such as ZeroIndexesFunctional, still reaches the caller's expression.
    SymScalar copy = x;
    functional.Apply(copy);
    // This refers to the caller's argument. When that is a temporary, the result must be read
    // within the same full expression, as the Found() and Count() calls below do.
    return functional;
}

// The simplification of x's node (a new handle; the node is not changed).
SymScalar SimplifiedNode(const SymScalar& x) { return x.MutableNode().Simplify(); }

// A copy of x whose interior nodes nobody else holds.
SymScalar PrivateCopy(const SymScalar& x) {
    SymScalar copy = x;
    copy.CopyStructure();
    return copy;
}

}  // namespace

// --- Lists ----------------------------------------------------------------------------------

void SymScalar::VarList(OrderedSymScalarList& list) const {
    // The functional is handed the caller's list itself, and nothing is cleared here first.
    RunOnCopy(*this, VarListFunctional(list));
}

void SymScalar::PolyVarList(OrderedSymScalarList& list) const {
    RunOnCopy(*this, PolyVarListFunctional(list));
}

void SymScalar::PolyVarListContaining(OrderedSymScalarList& list, const SymScalar& x) const {
    RunOnCopy(*this, PolyVarListContainingFunctional(list, x));
}

void SymScalar::VarListExcept(OrderedSymScalarList& list, const SymScalar& x) const {
    RunOnCopy(*this, VarListExceptFunctional(list, x));
}

void SymScalar::DeepVarList(SymScalarList& list, bool withIntermediates) const {
    RunOnCopy(*this, DeepVarListFunctional(list, withIntermediates));
}

void SymScalar::IntermediateVarsNoDups(SymScalarList& list) const {
    RunOnCopy(*this, IntermediateVarListNoDupsFunctional(list));
}

// --- Queries --------------------------------------------------------------------------------

bool SymScalar::ContainsType(NodeTag tag) const {
    return RunOnCopy(*this, ContainsTypeFunctional(tag)).Found();
}

bool SymScalar::ContainsPolyType(NodeTag tag) const {
    return RunOnCopy(*this, PolyContainsTypeFunctional(tag)).Found();
}

bool SymScalar::Contains(const SymScalar& x, bool recursive) const {
    if (recursive) return RunOnCopy(*this, RecursiveContainsFunctional(x)).Found();
    return RunOnCopy(*this, ContainsFunctional(x)).Found();
}

bool SymScalar::PolyContains(const SymScalar& x) const {
    return RunOnCopy(*this, PolyContainsFunctional(x)).Found();
}

int32_t SymScalar::NodeCount() const { return RunOnCopy(*this, NodeCountFunctional()).Count(); }

int32_t SymScalar::ComputeComplexity() const {
    return RunOnCopy(*this, ComputeComplexityFunctional()).Count();
}

// An expression without x is not linear in it: HasDegreeIn answers false when no atom contains x.
bool SymScalar::IsLinearIn(const SymScalar& x) const { return HasDegreeIn(x, 1); }

bool SymScalar::HasDegreeIn(const SymScalar& x, int16_t n) const {
    OrderedSymScalarSet atoms;
    PolyVarListContaining(atoms, x);
    // x must be the only atom that contains x. If both x and sin(x) are listed, the count is 2 and
    // the answer is false; if x does not occur, the count is 0 and the answer is false even for n
    // = 0. Testing the count first also guarantees that First() has an element to dereference.
    if (atoms.Count() != 1 || !AreCanonicallyEqual(*atoms.First(), x)) return false;
    return int32_t{node_->PolynomialDegree(x)} == n;
}

SymScalar SymScalar::CommonPolyVar(const SymScalar& other) const {
    OrderedSymScalarSet mine;
    OrderedSymScalarSet theirs;
    PolyVarList(mine);
    other.PolyVarList(theirs);
    // Both sets use the canonical comparison, which FirstCommon needs to walk them in step. With
    // no shared atom the result is an error node of code 0, not an empty handle.
    return mine.FirstCommon(theirs);
}

// --- Rewrites -------------------------------------------------------------------------------

SymScalar SymScalar::Expand() {
    // The expansion rewrites this handle, so it first takes its own structure to keep other
    // holders of the tree unchanged. The caller's handle is left expanded, and the simplified form
    // is the return value. The other non-const rewrites below follow the same pattern.
    CopyStructure();
    ExpandFunctional expand;
    expand.Apply(*this);
    // Only the top node's operands are counted, once the expansion is done and before Simplify has
    // to process them. A count equal to the limit passes. When this throws, the handle already
    // holds the expanded form.
    if (node_->OperandCount() > kMaxExpandedOperands) {
        throw AlgebraException("the expansion has more than 20000 operands");
    }
    // A polynomial multiplied out is already in the form Simplify would give it.
    if (IsCanonicalPolynomialSum(*this)) return *this;
    return node_->Simplify();
}

SymScalar SymScalar::ExpandNumDen() {
    CopyStructure();
    ExpandNumDenFunctional expand;
    expand.Apply(*this);
    return node_->Simplify();
}

SymScalar SymScalar::TrigExpand() {
    CopyStructure();
    TrigExpandFunctional expand;
    expand.Apply(*this);
    return node_->Simplify();
}

SymScalar SymScalar::TanHalfAngleSubstitution(const SymScalar& angle) {
    CopyStructure();
    SpecificAngleTanHalfAngleSubstitutionFunctional substitute(angle);
    substitute.Apply(*this);
    return node_->Simplify();
}

SymScalar SymScalar::SubstituteIVContaining(const SymScalar& x) {
    CopyStructure();
    SubstituteIVContainingFunctional substitute(x);
    substitute.Apply(*this);
    return node_->Simplify();
}

SymScalar SymScalar::ConvertDegreeTrigsToRadian() const {
    // Being const, this converts a private copy instead of the handle, unlike TrigExpand above.
    SymScalar copy = PrivateCopy(*this);
    DegreeTrigsToRadianTrigsFunctional convert;
    convert.Apply(copy);
    return SimplifiedNode(copy);
}

SymScalar SymScalar::ConvertRadianTrigsToDegree() const {
    SymScalar copy = PrivateCopy(*this);
    RadianTrigsToDegreeTrigsFunctional convert;
    convert.Apply(copy);
    return SimplifiedNode(copy);
}

SymScalar SymScalar::NormalizeAndSimplify() const {
    const SymScalar copy = PrivateCopy(*this);
    return SimplifiedNode(copy->NormalizeFraction());
}

int32_t SymScalar::MakeInert() {
    // The same marker goes to the wrapping functional and back to the caller, who must keep it to
    // pass to RemoveInert.
    const int32_t marker = NextInertMarker();
    CopyStructure();
    MakeInertFunctional wrap(marker);
    wrap.Apply(*this);
    return marker;
}

void SymScalar::RemoveInert(int32_t marker) {
    // The handle may have been copied since MakeInert, so the structure is made private again
    // before unwrapping.
    CopyStructure();
    RemoveInertFunctional unwrap(marker);
    unwrap.Apply(*this);
}

SymScalar SymScalar::StripAssumptions(OrderedSymScalarList& list) const {
    // Only the top node is examined. A plain expression is returned as it is and the list is
    // untouched; otherwise InsertAll merges the assumptions in order, dropping those equal to one
    // already present.
    const auto* assumed = As<RVExpressionWithAssumptions>();
    if (assumed == nullptr) return *this;
    list.InsertAll(assumed->Assumptions());
    return assumed->Expression();
}

void SymScalar::UseVariableInstance(const SymScalar& variable) {
    // When the whole expression is the variable, pointing this handle at the given instance is
    // enough and no structure needs copying.
    if (AreCanonicallyEqual(*this, variable)) {
        *this = variable;
        return;
    }
    CopyStructure();
    UseVariableInstanceFunctional use(variable);
    use.Apply(*this);
}

void SymScalar::ZeroIndexes() const { RunOnCopy(*this, ZeroIndexesFunctional()); }

// --- Evaluation -----------------------------------------------------------------------------

HBReal SymScalar::EvaluateAt(const SymScalar& variable, const HBReal& x) const {
    // A handle that is not a variable gives 0, and the change counter is not advanced.
    RVVariable* v = variable.AsMutable<RVVariable>();
    if (v == nullptr) return HBReal(0);
    // The counter is advanced first because the variable must carry the new value as its stamp,
    // which ties the injected number to the refresh below.
    const int32_t counter = AdvanceChangeCounter();
    v->SetCachedValue(x);
    v->SetEvaluationStamp(counter);
    // While the switch is off the variable keeps the injected value over a refresh;
    // it is restored however the refresh ends (a cancellation unwinds through here).
    struct SwitchGuard {
        RVVariable* variable;
        bool previous;
        ~SwitchGuard() { variable->SetHasValue(previous); }
    } guard{v, v->HasValue()};
    // This must follow the guard, which has just saved the old switch. In the other order the
    // guard would save false and leave the variable switched off. Only the switch is restored, not
    // the cached value or the stamp.
    v->SetHasValue(false);
    return node_->RefreshedValue();
}

HBReal SymScalar::EvaluateAtMany(std::span<const SymScalar> variables,
                                 std::span<const HBReal> values) const {
    const int32_t counter = AdvanceChangeCounter();
    // Entries beyond the shorter span are ignored: three variables with two values set only the
    // first two.
    const size_t n = std::min(variables.size(), values.size());
    for (size_t i = 0; i < n; ++i) {
        const RValue* node = variables[i].NodePtr();
        // An empty handle is skipped together with its value, so later pairs still match by
        // position.
        if (node == nullptr) continue;
        node->SetCachedValue(values[i]);
        node->SetEvaluationStamp(counter);
    }
    return node_->RefreshedValue();
}

HBReal SymScalar::SetVariableValue(const SymScalar& variable, const HBReal& x) const {
    if (!variable.IsTag(NodeTag::Variable)) return HBReal(0);
    AdvanceChangeCounter();
    // Nothing here puts the old value back, unlike the switch in EvaluateAt, so other expressions
    // sharing this variable node see the new value too.
    variable.MutableNode().SetValue(x);
    return node_->RefreshedValue();
}

void SymScalar::Reevaluate() {
    HBRealReevaluateFunctional reevaluate;
    reevaluate.Apply(*this);
}

SymScalar SymScalar::EvaluateIntermediateVariables() const {
    // Simplification comes first, and the evaluated result is returned without being simplified
    // again.
    SymScalar result = node_->Simplify();
    EvaluateIVFunctional evaluate;
    evaluate.Apply(result);
    return result;
}

// Held to the derivative's node budget, as a derivative request is (node_budget.h).
SymScalar SymScalar::Differentiate(const SymScalar& variable) const {
    // The scope opens before the intermediate variables are evaluated, so that work falls under
    // the budget along with the derivative itself.
    const NodeBudgetScope budget(kDerivativeNodeBudget, kDerivativeTooLarge);
    SymScalar d = EvaluateIntermediateVariables();
    RunOnCopy(*this, ClearDependenciesFunctional());
    d.MutableNode().MarkDependence(variable);
    SymScalar derivative = DerivativeOfOperand(d, variable);
    budget.Check();
    return derivative;
}

// --- Output ---------------------------------------------------------------------------------

std::wstring SymScalar::ToMathMLWithDefinitions(const std::wstring& content, int32_t digits) const {
    SymScalarList variables;
    IntermediateVarsNoDups(variables);
    // Without intermediate variables the content comes back unwrapped, with no list element around
    // it.
    if (variables.IsEmpty()) return content;
    std::wstring text = content;
    SymScalarListIterator it(variables);
    for (const SymScalar* x = it.Next(); x != nullptr; x = it.Next()) {
        // The dereference relies on IntermediateVarsNoDups collecting only intermediate variables,
        // since As gives null for a node of another kind.
        const RVIntermediateVariable& variable = *x->As<RVIntermediateVariable>();
        // Each variable adds one equation, its symbol equal to its definition. With two variables
        // the list element holds the content followed by two equations, in the order they were
        // collected.
        text += ApplyElement(EmptyTag(L"eq") + variable.Symbol()->ToMathMLContent(digits) +
                             variable.Definition()->ToMathMLContent(digits));
    }
    return Element(L"list", text);
}

}  // namespace qb
