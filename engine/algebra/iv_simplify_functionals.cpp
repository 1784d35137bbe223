// Intermediate-variable functionals that simplify and substitute definitions: see
// iv_simplify_functionals.h.

#include "engine/algebra/iv_simplify_functionals.h"

#include <limits>

#include "engine/algebra/iv_functionals.h"
#include "engine/algebra/morpher.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/special_unary_rvalue.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {

namespace {

// The definition of the variable becomes the morpher's Morph of it, once per handled
// set.
void MorphDefinitionOnce(SymScalar& s, OrderedSymScalarSet& handled,
                         const ExpressionMorpher& morpher) {
    // The caller must pass an intermediate variable, because the cast below is used without a null
    // check. A variable already in the set keeps the definition it has, so repeated occurrences
    // cost one lookup instead of another Morph.
    if (handled.Contains(s)) return;
    handled.InsertOrdered(s);
    s.AsMutable<RVIntermediateVariable>()->TransformDefinition(
        [&morpher](SymScalar d) { return morpher.Morph(d); });
}

}  // namespace

void SimplifyIVFunctional::Visit(SymScalar& s) {
    if (!s.IsTag(NodeTag::IntermediateVariable)) return;
    MorphDefinitionOnce(s, handled_, morpher_);
}

void SimplifyAndSubstituteIVFunctional::Visit(SymScalar& s) {
    const auto* variable = s.As<RVIntermediateVariable>();
    if (variable == nullptr || !ShouldSubstitute(*variable)) return;
    MorphDefinitionOnce(s, handled_, morpher_);
    // Read after the morph, so the occurrence receives the simplified definition. The local handle
    // keeps it alive when assigning s releases the variable node.
    const SymScalar definition = variable->Definition();
    s = definition;
}

bool SimplifyAndSubstituteIVFunctional::ShouldSubstitute(
    const RVIntermediateVariable& variable) const {
    return variable.Mark() < RVIntermediateVariable::kKeepMark;
}

void SelectivelySimplifyAndSubstituteIVFunctional::Visit(SymScalar& s) {
    const auto* variable = s.As<RVIntermediateVariable>();
    if (variable == nullptr) return;
    if (ShouldSubstitute(s)) {
        MorphDefinitionOnce(s, handled_, morpher_);
        const SymScalar definition = variable->Definition();
        s = definition;
        // The traversal goes on inside the substituted definition and may replace its
        // operands: a private copy keeps the variable's own definition as it is.
        s.CopyStructure();
    } else if (!handled_.Contains(s)) {
        OnNotSubstituted(s);
    }
}

// With this default the base class substitutes nothing; a subclass chooses the variables.
bool SelectivelySimplifyAndSubstituteIVFunctional::ShouldSubstitute(const SymScalar&) const {
    return false;
}

void SelectivelySimplifyAndSubstituteIVFunctional::OnNotSubstituted(SymScalar&) {}

bool SimplifyAndSubstituteSpecificIVFunctional::ShouldSubstitute(const SymScalar& variable) const {
    return AreCanonicallyEqual(variable, variable_);
}

void SelectivelySimplifyAndSubstituteIntoIVFunctional::Visit(SymScalar& s) {
    auto* variable = s.AsMutable<RVIntermediateVariable>();
    if (variable == nullptr) return;
    // The test sees the definition as it stands before any rewriting here. A variable that fails
    // it is not recorded, so it is tested again if met later.
    if (!ShouldSubstituteInto(variable->Definition()) || handled_.Contains(s)) return;
    handled_.InsertOrdered(s);
    variable->TransformDefinition([this](SymScalar d) { return SubstituteInto(d); });
}

bool SelectivelySimplifyAndSubstituteIntoIVFunctional::ShouldSubstituteInto(
    const SymScalar&) const {
    return false;
}

SymScalar SelectivelySimplifyAndSubstituteIntoIVFunctional::SubstituteInto(
    const SymScalar& definition) const {
    // A private copy: the substitution rewrites operand handles in place.
    SymScalar copy = Canonicalized(definition);
    // Tested again because this method is public and can be called with a definition that Visit
    // has not checked.
    if (!ShouldSubstituteInto(copy)) return copy;
    {
        // Only one level is opened: if the copy holds v, and v is defined as w + 1, the result
        // contains w + 1 with w still a variable.
        NonRecursiveSubstituteIVFunctional substitute;
        substitute.Apply(copy);
    }
    return morpher_.Morph(copy);
}

// The limit is exclusive: with a limit of 10, a definition of 9 nodes qualifies and one of 10 does
// not. A definition without variables is refused whatever its size, as there is nothing to
// substitute.
bool SubstituteIntoTooSimpleIVFunctional::ShouldSubstituteInto(const SymScalar& definition) const {
    return definition.ContainsType(NodeTag::IntermediateVariable) &&
           definition.NodeCount() < limit_;
}

void IVUseCountFunctional::Visit(SymScalar& s) {
    if (s.IsTag(NodeTag::IntermediateVariable)) records_.CountOccurrence(s);
}

bool IVUseCountFunctional::SelectCandidates(Candidates& out) const {
    // With no records the result is false and out keeps what the caller put there.
    if (records_.IsEmpty()) return false;
    int64_t leastWeight = std::numeric_limits<int64_t>::max();
    int32_t leastSize = std::numeric_limits<int32_t>::max();
    SymScalarListIterator it(records_);
    for (const SymScalar* record = it.Next(); record != nullptr; record = it.Next()) {
        const auto* counted = record->As<RVScalarPlusCount>();
        const SymScalar& variable = counted->Argument();
        const int32_t size = variable.As<RVIntermediateVariable>()->Definition().NodeCount();
        // The product is formed in 64 bits because size times count can exceed the 32-bit range:
        // 50000 nodes used 50000 times give 2500000000.
        const int64_t weight = int64_t{size} * counted->Count();
        // Strict comparison keeps the earliest record on a tie. For example, a variable of size 3
        // used 10 times weighs 30 and one of size 5 used twice weighs 10: the second becomes the
        // lightest, the first stays the smallest.
        if (weight < leastWeight) {
            leastWeight = weight;
            out.lightest = variable;
            out.lightestSize = size;
            // Only the reported weight is capped at the 32-bit maximum; the choice itself compares
            // the full values.
            out.lightestWeight = static_cast<int32_t>(
                std::min<int64_t>(weight, std::numeric_limits<int32_t>::max()));
        }
        // Judged independently of the weight, so one variable may fill both roles.
        if (size < leastSize) {
            leastSize = size;
            out.smallest = variable;
            out.smallestSize = size;
            out.smallestWeight = static_cast<int32_t>(
                std::min<int64_t>(weight, std::numeric_limits<int32_t>::max()));
        }
    }
    return true;
}

}  // namespace qb
