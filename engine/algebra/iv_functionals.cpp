/*
 * Works on intermediate variables in two ways: by rewriting the definition held in the shared
 * node, or by overwriting the visited handle with that definition. The substituting classes share
 * one Visit and differ in their ShouldSubstitute test, while the other two keep a set of variables
 * already met so that repeated meetings do no work.
 */
#include "engine/algebra/iv_functionals.h"

#include "engine/algebra/analysis_functionals.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {

// --- Evaluation ---------------------------------------------------------------------------

void EvaluateIVFunctional::Visit(SymScalar& s) {
    RVIntermediateVariable* variable = s.AsMutable<RVIntermediateVariable>();
    if (variable == nullptr || handled_.Contains(s)) return;
    variable->TransformDefinition([](SymScalar d) { return d.MutableNode().Simplify(); });
    handled_.InsertOrdered(s);
}

// --- Substitution -------------------------------------------------------------------------

void SubstituteIVFunctional::Visit(SymScalar& s) {
    const RVIntermediateVariable* variable = s.As<RVIntermediateVariable>();
    if (variable == nullptr || !ShouldSubstitute(*variable)) return;
    // This handle keeps the definition alive while s is overwritten, since s may be the last
    // holder of the variable node that owns it.
    const SymScalar definition = variable->Definition();
    s = definition;
    ++count_;
}

bool SubstituteIVFunctional::ShouldSubstitute(const RVIntermediateVariable& variable) const {
    // The comparison is strict: a mark of 99 is substituted, 100 is kept.
    return variable.Mark() < RVIntermediateVariable::kKeepMark;
}

bool SubstituteIVListFunctional::ShouldSubstitute(const RVIntermediateVariable& variable) const {
    SymScalarListIterator it(variables_);
    for (const SymScalar* x = it.Next(); x != nullptr; x = it.Next()) {
        if (AreCanonicallyEqual(x->Node(), variable)) return true;
    }
    return false;
}

bool SubstituteSimpleIVFunctional::ShouldSubstitute(const RVIntermediateVariable& variable) const {
    NodeCountFunctional count;
    // Apply takes a mutable handle, so the count runs on a local one and the variable's own handle
    // is not touched.
    SymScalar definition = variable.Definition();
    count.Apply(definition);
    return count.Count() <= limit_;
}

bool SubstituteIVContainingFunctional::ShouldSubstitute(
    const RVIntermediateVariable& variable) const {
    ContainsFunctional search(pattern_);
    SymScalar definition = variable.Definition();
    search.Apply(definition);
    return search.Found();
}

// --- Identical definitions -----------------------------------------------------------------

void FindIdenticalIVsFunctional::Visit(SymScalar& s) {
    RVIntermediateVariable* variable = s.AsMutable<RVIntermediateVariable>();
    if (variable == nullptr || seen_.Contains(s)) return;
    SymScalarListIterator it(seen_);
    for (const SymScalar* w = it.Next(); w != nullptr; w = it.Next()) {
        const SymScalar& shared = w->As<RVIntermediateVariable>()->Definition();
        if (AreCanonicallyEqual(shared, variable->Definition())) {
            // Taking over the handle makes both variables point to one definition node. The
            // variable still joins seen_ below, so later ones are compared with it too.
            variable->SetDefinition(shared);
            output_.InsertOrdered(s);
        }
    }
    seen_.InsertOrdered(s);
}

}  // namespace qb
