/*
 * Rewrites symbolic expressions one handle at a time: a Visit decides whether the node qualifies,
 * builds the replacement and assigns it to the handle it was given. The two root-only moves take
 * whatever node they get, while the others return early and leave a node that does not match.
 * Traversal is left to the base class except in the inert pair, which overrides Apply to control
 * how far it descends. That pair is tied together only by the marker, so hiding and restoring must
 * use the same number.
 */
#include "engine/algebra/rewriting_functionals.h"

#include "engine/algebra/analysis_functionals.h"
#include "engine/algebra/trig_node_support.h"
#include "engine/expr/nodes/either_or_rvalue.h"
#include "engine/expr/hold_alone.h"
#include "engine/expr/nodes/inert_rvalue.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {

// --- Tangent half-angle substitution -------------------------------------------------------

void SpecificAngleTanHalfAngleSubstitutionFunctional::Visit(SymScalar& s) {
    const NodeTag tag = s.Tag();
    const bool circular = tag == NodeTag::Sin || tag == NodeTag::Cos;
    const bool hyperbolic = tag == NodeTag::Sinh || tag == NodeTag::Cosh;
    if (!circular && !hyperbolic) return;
    const SymScalar u = FunctionArgument(s);
    if (!u.Contains(angle_)) return;

    // The whole argument is halved, not the angle: with angle x, sin(2x) gives t = tan(2x/2) and
    // becomes 2t / (1 + t^2).
    const SymScalar half = u / SymScalar(2);
    // The half angle is measured in the node's own unit: tan(u/2) in degrees for a
    // degree-mode sine, or the identity would not hold.
    const SymScalar t = circular ? Tan(half, TrigNodeInDegrees(s)) : Tanh(half);
    const SymScalar t2 = Pow(t, SymScalar(2));
    const SymScalar one(1);
    const SymScalar twoT = SymScalar(2) * t;
    SymScalar r;
    switch (tag) {
        case NodeTag::Sin:
            r = twoT / (one + t2);
            break;
        case NodeTag::Cos:
            r = (one - t2) / (one + t2);
            break;
        case NodeTag::Sinh:
            r = twoT / (one - t2);
            break;
        default:
            r = (one + t2) / (one - t2);
            break;  // cosh
    }
    s = r.MutableNode().Simplify();
}

// --- Root-only rewrites --------------------------------------------------------------------

void DistributeFunctional::Visit(SymScalar& s) { s = factor_->MultiplyOut(s); }

void PowerFunctional::Visit(SymScalar& s) {
    SymScalar power = Pow(s, exponent_);
    // Pow may hand back the base itself, which other trees share; the node
    // simplification of a sum or product reorders its own operand list.
    HoldNaryAlone(power);
    s = power.MutableNode().SimplifyNode();
}

// --- Removal of choice nodes ---------------------------------------------------------------

void RemoveEitherOrFunctional::Visit(SymScalar& s) {
    if (!s.IsTag(NodeTag::EitherOr)) return;
    s = s.As<EitherOrRValue>()->PreferredBranch();
}

void RemoveIfZeroFunctional::Visit(SymScalar& s) {
    if (!s.IsTag(NodeTag::IfZero)) return;
    if (const SymScalar* otherwise = s->OperandAt(2)) {
        // The pointer refers to an operand inside the node that s holds. Assigning to s can
        // release that node, so the operand is first held in a handle of its own.
        const SymScalar keep = *otherwise;
        s = keep;
    }
}

// --- Numeric replacement ------------------------------------------------------------------

void HBReplaceVariablesExceptFunctional::Visit(SymScalar& s) {
    // With x kept and y currently 3, x + y becomes x + 3.
    if (!s.IsTag(NodeTag::Variable) || AreCanonicallyEqual(s, kept_)) return;
    const HBReal value = s->NumericValue();
    s = SymScalar(value);
}

// --- Inert wrappers -------------------------------------------------------------------------

void MakeInertFunctional::Apply(SymScalar& s) {
    Visit(s);
    // Stopping here keeps the inside of a hidden atom as it was; otherwise a real exponent within
    // a wrapped power would be wrapped too.
    if (s.IsTag(NodeTag::Inert)) return;
    if (s->IsPolynomialForm()) s.MutableNode().ApplyToOperands(*this);
}

void MakeInertFunctional::Visit(SymScalar& s) {
    const bool hidden = (s.IsTag(NodeTag::Power) && !s->IsPolynomialForm()) ||
                        s.IsTag(NodeTag::Real) || s.IsTag(NodeTag::Fabs) ||
                        s.IsTag(NodeTag::Indeterminate);
    if (hidden) s = SymScalar(new InertRValue(s, marker_), s.Value());
}

void RemoveInertFunctional::Apply(SymScalar& s) {
    // A restored operand is not entered, so inert nodes nested inside it stay.
    if (s.IsTag(NodeTag::Inert)) {
        Visit(s);
    } else if (s->IsPolynomialForm()) {
        s.MutableNode().ApplyToOperands(*this);
    }
}

void RemoveInertFunctional::Visit(SymScalar& s) {
    const InertRValue* inert = s.As<InertRValue>();
    if (inert == nullptr || inert->Marker() != marker_) return;
    const SymScalar operand = inert->Argument();
    s = operand;
}

}  // namespace qb
