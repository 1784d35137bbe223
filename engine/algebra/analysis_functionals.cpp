/*
 * Walks expressions to answer questions about them: whether a pattern occurs, how large they are,
 * which variables they hold; a last group makes equal variables share one node. The base
 * traversals decide which nodes are reached and call Matches or Visit there, while the functional
 * keeps the flag, count or list that is read afterwards. Counts add up over the life of a
 * functional, so a separate measurement needs a new object. The consolidation classes write to the
 * handle they visit, and what they do depends on which variable of a text the map received first.
 */
#include "engine/algebra/analysis_functionals.h"

#include <algorithm>
#include <limits>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

// --- Containment --------------------------------------------------------------------------

bool ContainsFunctional::Matches(SymScalar& s) { return AreCanonicallyEqual(s, pattern_); }

bool PolyContainsFunctional::Matches(SymScalar& s) { return AreCanonicallyEqual(s, pattern_); }

bool RecursiveContainsFunctional::Matches(SymScalar& s) { return AreCanonicallyEqual(s, pattern_); }

// --- Counting -----------------------------------------------------------------------------

void NodeCountFunctional::Add(int64_t n) noexcept {
    // The sum is formed in 64 bits so that it cannot overflow before the clamp: 2147483647 + 1
    // becomes 2147483648 and is stored as 2147483647.
    const int64_t sum = int64_t{count_} + n;
    count_ = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

// A fresh functional starts at zero with an empty memo, so the result is the size of s alone and
// this object's count is untouched. A subclass with its own NodeWeight must override this too, or
// nested parts would be scored with the plain weight of 1.
int32_t NodeCountFunctional::Measure(const SymScalar& s) const {
    NodeCountFunctional fresh;
    SymScalar copy = s;
    fresh.Apply(copy);
    return fresh.Count();
}

void NodeCountFunctional::Apply(SymScalar& s) {
    // Every node adds zero or more, so a count that reached the limit stays there.
    if (count_ == std::numeric_limits<int32_t>::max()) return;
    // A leaf is counted at once; a node only one handle holds is met along one path.
    const bool shared = s->RefCount() > 1 && s->OperandAt(0) != nullptr;
    if (!shared) {
        CountFrom(s);
        return;
    }
    const RValue* node = &s.Node();
    if (const auto known = sharedCounts_.find(node); known != sharedCounts_.end()) {
        Add(known->second.second);
        return;
    }
    // The difference is what this node alone added. With 10 counted before and 13 after, 3 is
    // remembered, and the next meeting adds 3 without entering the node. A difference cut short by
    // the limit is never reused, since Apply then returns at its first test.
    const int32_t before = count_;
    CountFrom(s);
    sharedCounts_.emplace(node, std::make_pair(SymScalar(s), count_ - before));
}

void NodeCountFunctional::CountFrom(SymScalar& s) {
    // These two kinds stand for one of their parts: the score is that part's score.
    // It is added to what was counted before (at the root of an expression, where
    // these kinds stand, nothing was), so that a nested one does not wipe out the
    // count of the rest of the tree.
    if (s.IsTag(NodeTag::ExpressionWithAssumptions)) {
        if (const SymScalar* expression = s->OperandAt(0)) Add(Measure(*expression));
        return;
    }
    if (s.IsTag(NodeTag::EitherOr)) {
        const SymScalar* first = s->OperandAt(0);
        const SymScalar* second = s->OperandAt(1);
        if (first != nullptr && second != nullptr) {
            // Branches of 7 and 4 nodes add 4; the either-or node itself adds nothing. If an
            // operand is absent, the node is counted like an ordinary one.
            Add(std::min(Measure(*first), Measure(*second)));
            return;
        }
    }
    RecurseFirst(s);
}

// Only the last factor is tested. For x * -1 the product adds 0 and its two factors 1 each, giving
// 2 where the plain node count gives 3.
int32_t ComputeComplexityFunctional::NodeWeight(const SymScalar& s) const {
    if (s.IsTag(NodeTag::Product)) {
        const NaryRValue* product = AsNary(s.Node());
        if (product != nullptr && !product->Operands().empty() &&
            product->Operands().back()->IsMinusOne()) {
            return 0;
        }
    }
    return 1;
}

int32_t ComputeComplexityFunctional::Measure(const SymScalar& s) const {
    ComputeComplexityFunctional fresh;
    SymScalar copy = s;
    fresh.Apply(copy);
    return fresh.Count();
}

namespace {

bool IsSineOrCosine(const SymScalar& s) { return s.IsTag(NodeTag::Sin) || s.IsTag(NodeTag::Cos); }

}  // namespace

void CountTrigsFunctional::Visit(SymScalar& s) {
    if (IsSineOrCosine(s)) ++count_;
}

void RecursiveCountTrigsFunctional::Visit(SymScalar& s) {
    if (IsSineOrCosine(s)) ++count_;
}

void CountExpsFunctional::Visit(SymScalar& s) {
    if (s.IsTag(NodeTag::Exp)) ++count_;
}

// The cases are the numeric values of the tags, so renumbering NodeTag changes the weights without
// any compile error.
int32_t SizeNumberFunctional::TagWeight(NodeTag tag) noexcept {
    const int32_t t = ToInt(tag);
    switch (t) {
        case 1:
        case 2:
        case 5:
        case 6:
        case 8:
        case 10:
        case 20:
        case 24:
        case 39:
        case 50:
        case 51:
            return 1;
        case 3:
        case 17:
        case 22:
        case 45:
            return 5;
        default:
            break;
    }
    // The switch has already returned for 39, which lies between the two ranges, so it keeps its
    // weight of 1.
    if (t == 23 || (t >= 25 && t <= 38) || (t >= 40 && t <= 42)) return 3;
    return 0;
}

void SizeNumberFunctional::Apply(SymScalar& s) {
    Visit(s);
    s.MutableNode().ApplyToOperands(*this);
}

void SizeNumberFunctional::Visit(SymScalar& s) {
    int64_t sum = int64_t{size_} + TagWeight(s.Tag());
    // insert reports true only for a node not met before. The test is by node, not by text: one
    // node met twice adds the extra 5 once, while two separate nodes of an equal variable add it
    // twice.
    if (s.IsTag(NodeTag::IntermediateVariable) && metVariables_.insert(s.NodePtr()).second) {
        sum += 5;
    }
    size_ = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

// --- Lists --------------------------------------------------------------------------------

void VarListFunctional::Visit(SymScalar& s) {
    if (s->IsVariable()) list_.InsertOrdered(s);
}

void VarListExceptFunctional::Visit(SymScalar& s) {
    if (s->IsVariable() && !AreCanonicallyEqual(s, excluded_)) list_.InsertOrdered(s);
}

void DeepVarListFunctional::Visit(SymScalar& s) {
    const bool wanted = anyVariableKind_ ? s->IsVariable() : s.IsTag(NodeTag::Variable);
    if (wanted && !list_.Contains(s)) list_.Append(s);
}

void PolyVarListFunctional::Visit(SymScalar& s) {
    if (!s->IsPolynomialForm() && !s->IsNumber()) list_.InsertOrdered(s);
}

void PolyVarListContainingFunctional::Visit(SymScalar& s) {
    if (s->IsPolynomialForm() || s->IsNumber()) return;
    // A new search for each atom keeps a match in one atom from counting for the next.
    ContainsFunctional search(pattern_);
    SymScalar copy = s;
    search.Apply(copy);
    if (search.Found()) list_.InsertOrdered(s);
}

void IntermediateVarListNoDupsFunctional::Visit(SymScalar& s) {
    if (s.IsTag(NodeTag::IntermediateVariable) && !list_.Contains(s)) list_.Append(s);
}

// --- Bookkeeping and consolidation ----------------------------------------------------------

void UseVariableInstanceFunctional::Visit(SymScalar& s) {
    // The node test comes before the canonical comparison, so occurrences that already share the
    // node are left alone without comparing them.
    if (s.IsTag(NodeTag::Variable) && !s.SameNode(variable_) && AreCanonicallyEqual(s, variable_)) {
        s = variable_;
    }
}

bool SymScalarLookupMap::Insert(const SymScalar& s) {
    // try_emplace leaves an existing entry as it is, so the first scalar stored under a text
    // remains the instance for that text.
    return entries_.try_emplace(s.ToText(15), s).second;
}

std::vector<std::wstring> SymScalarLookupMap::Texts() const {
    std::vector<std::wstring> texts;
    texts.reserve(entries_.size());
    for (const auto& entry : entries_) texts.push_back(entry.first);
    return texts;
}

bool SymScalarLookupMap::Find(const std::wstring& text, SymScalar& out) const {
    const auto it = entries_.find(text);
    if (it == entries_.end()) {
        out = SymScalar(0);
        return false;
    }
    out = it->second;
    return true;
}

void VariableConsolidationFunctional::Visit(SymScalar& s) {
    if (!s->IsVariable()) return;
    SymScalar instance;
    if (!map_.Find(s.ToText(15), instance)) {
        if (insertUnknown_) map_.Insert(s);
        return;
    }
    if (instance.SameNode(s)) return;
    // The sign has to be passed on before s is replaced, because afterwards s no longer leads to
    // the node that knew it. If the instance already has a sign, that one stays.
    if (instance->SignCode() == RValue::kSignUnknown && s->SignCode() != RValue::kSignUnknown) {
        instance.MutableNode().SetSignCode(s->SignCode());
    }
    s = instance;
}

SymScalar ConsolidateVariablesWithInstance(SymScalar& expression, const SymScalar& variable) {
    SymScalarLookupMap map;
    // Storing the variable before the traversal makes it the instance for its text; otherwise the
    // first occurrence in the expression would take that place.
    map.Insert(variable);
    VariableConsolidationFunctional consolidate(map);
    consolidate.Apply(expression);
    return expression;
}

}  // namespace qb
