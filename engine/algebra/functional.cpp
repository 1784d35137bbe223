#include "engine/algebra/functional.h"

namespace qb {

namespace {

bool IsIntermediateVariable(const SymScalar& s) { return s.IsTag(NodeTag::IntermediateVariable); }

// Runs the functional over a copy of the handle in slot and, when store is set,
// puts the copy back (a rewrite of the copy's root then reaches the node).
void ApplyToCopyOf(SymScalarFunctional& functional, SymScalar* slot, bool store) {
    if (slot == nullptr) return;
    SymScalar copy = *slot;
    functional.Apply(copy);
    if (store) *slot = copy;
}

}  // namespace

// --- RecurseFirst -----------------------------------------------------------------------

void RecurseFirstSymScalarFunctional::RecurseFirst(SymScalar& s) {
    s.MutableNode().ApplyToOperands(*this);
    if (IsIntermediateVariable(s) && DescendIntoDefinitions()) {
        // ApplyToOperands already entered the definition in place; the parts are
        // entered again through copies that are stored back.
        RValue& variable = s.MutableNode();
        ApplyToCopyOf(*this, variable.DefinitionPtr(), true);
        if (DescendIntoValues()) ApplyToCopyOf(*this, variable.SymbolPtr(), true);
    }
    Visit(s);
}

// --- ConservativeRecurseFirst -----------------------------------------------------------

void ConservativeRecurseFirstSymScalarFunctional::Apply(SymScalar& s) {
    // The pass number is read afresh at every node: constructing another
    // conservative functional starts a new pass for everybody.
    const int32_t pass = ChangeCounter();
    if (s->EvaluationStamp() == pass) {
        OnRevisit(s);
        return;
    }
    s->SetEvaluationStamp(pass);
    RecurseFirst(s);
}

void ConservativeRecurseFirstSymScalarFunctional::OnRevisit(SymScalar&) {}

// --- OnceIntoEachIVRecurseFirst ---------------------------------------------------------

void OnceIntoEachIVRecurseFirstSymScalarFunctional::Apply(SymScalar& s) {
    if (!IsIntermediateVariable(s)) {
        RecurseFirst(s);
        return;
    }
    if (metNodes_.contains(s.NodePtr())) {
        OnRevisit(s);
        return;
    }
    // Marked before entering, so that a definition that meets its own variable again
    // cannot recurse for ever; listed after, in the order of first meeting.
    const SymScalar variable = s;
    metNodes_.insert(variable.NodePtr());
    RecurseFirst(s);
    met_.push_back(variable);
}

void OnceIntoEachIVRecurseFirstSymScalarFunctional::OnRevisit(SymScalar&) {}

// --- RecurseLast ------------------------------------------------------------------------

void RecurseLastSymScalarFunctional::Apply(SymScalar& s) {
    Visit(s);
    s.MutableNode().ApplyToOperands(*this);
    if (IsIntermediateVariable(s) && DescendIntoDefinitions()) {
        // Copies not stored back: only changes inside shared nodes reach the tree.
        RValue& variable = s.MutableNode();
        ApplyToCopyOf(*this, variable.DefinitionPtr(), false);
        ApplyToCopyOf(*this, variable.SymbolPtr(), false);
    }
}

// --- PolyRecurseFirst -------------------------------------------------------------------

void PolyRecurseFirstSymScalarFunctional::Apply(SymScalar& s) {
    if (s->IsPolynomialForm()) s.MutableNode().ApplyToOperands(*this);
    Visit(s);
}

// --- NonPolyRecurseFirst ----------------------------------------------------------------

void NonPolyRecurseFirstSymScalarFunctional::Apply(SymScalar& s) {
    s.MutableNode().ApplyToOperands(*this);
    if (!s->IsPolynomialForm()) {
        NonRecursiveHelperFunctional direct(*this);
        s.MutableNode().ApplyToOperands(direct);
    }
}

// --- Or searches ------------------------------------------------------------------------

bool OrSymScalarFunctional::FirstMeeting(const SymScalar& s) {
    // A node one handle holds cannot be met twice.
    return s->RefCount() == 1 || searchedShared_.insert(s.NodePtr()).second;
}

void OrSymScalarFunctional::Apply(SymScalar& s) {
    if (found_ || !FirstMeeting(s)) return;
    Visit(s);
    if (found_) return;
    s.MutableNode().ApplyToOperands(*this);
}

void PolyOrSymScalarFunctional::Apply(SymScalar& s) {
    if (found_ || !FirstMeeting(s)) return;
    Visit(s);
    if (found_) return;
    if (s->IsPolynomialForm()) s.MutableNode().ApplyToOperands(*this);
}

void RecursiveOrSymScalarFunctional::Apply(SymScalar& s) {
    if (found_) {
        OnRevisit(s);
        return;
    }
    const int32_t pass = ChangeCounter();
    if (s->EvaluationStamp() == pass) return;
    s->SetEvaluationStamp(pass);
    Visit(s);
    if (!found_) s.MutableNode().ApplyToOperands(*this);
}

}  // namespace qb
