// The staged substitute-and-simplify: see staged_simplification.h.

#include "engine/algebra/staged_simplification.h"

#include "engine/algebra/assumption_simplification.h"
#include "engine/algebra/equation_solver.h"
#include "engine/algebra/iv_functionals.h"
#include "engine/algebra/iv_simplify_functionals.h"
#include "engine/algebra/simplification_strategies.h"
#include "engine/algebra/special_morphers.h"
#include "engine/expr/rv_intermediate_variable.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

namespace {

// Full stage 4 runs the standard sequence only below this node count.
constexpr int32_t kStandardSimplifyNodeLimit = 150;
// Each pass of the assumptions loop resolves at least one sign; nested absolute values
// need one pass per level. The bound keeps a pathological tree from looping on.
constexpr int32_t kAssumptionPassLimit = 64;

// The functional applied to a private copy, without the final simplification.
SymScalar Applied(SymScalarFunctional&& functional, const SymScalar& in) {
    return RewriteWithoutSimplify(functional, in);
}

// Every node (into definitions when descend) replaced by the morpher's Morph of it.
SymScalar ApplyEverywhere(const ExpressionMorpher& morpher, bool descend, const SymScalar& in) {
    return Applied(RecursiveApplyMorpherFunctional(morpher, descend), in);
}

// Intermediate variables with canonically equal definitions are replaced by their
// definitions (the later ones first take over the earlier one's definition node).
SymScalar SubstituteIdenticalIVs(const SymScalar& in) {
    OrderedSymScalarList identical;
    SymScalar s = Applied(FindIdenticalIVsFunctional(identical), in);
    if (identical.Count() == 0) return s;
    return RewriteWith(SubstituteIVListFunctional(identical), s);
}

// --- Full variant ------------------------------------------------------------------

SymScalar FullStage0(const SymScalar& in) {
    const QuickSimplifyMorpher quick;
    SymScalar s = RewriteWith(SubstituteSimpleIVFunctional(1), in);
    s = SubstituteIdenticalIVs(s);
    s = Applied(SimplifyIVFunctional(quick), s);
    s = quick.Morph(s);
    s = ApplyEverywhere(PerformSolveMorpher(), true, s);
    return ApplyEverywhere(EvaluateSumsMorpher(), true, s);
}

SymScalar FullStage1(const SymScalar& in) {
    const QuickSimplifyMorpher quick;
    SymScalar s = Applied(EvaluateIVFunctional(), in);
    s = RewriteWith(SimplifyAndSubstituteIVFunctional(quick), s);
    s = Simplified(s);
    return QuickTrigSimplify(s);
}

SymScalar FullStage3(const SymScalar& in, uint8_t assumptions) {
    SymScalar s = StandardSimplify(in);
    s = ApplyEverywhere(DoIntegralMorpher(), false, s);
    ExpCombineMorpher().TryMorph(s);
    s = ApplyEverywhere(PerformImplicitizationMorpher(assumptions), false, s);
    return ApplyEverywhere(SimplifyEquationMorpher(), false, s);
}

// The standard sequence and the trigonometric simplification, on small expressions.
void StandardAndTrig(SymScalar& s) {
    if (s.NodeCount() >= kStandardSimplifyNodeLimit) return;
    s = StandardSimplify(s);
    TrigSimplifyMorpher().TryMorph(s);
}

bool HasSignDependentNode(const SymScalar& s) {
    return s.ContainsType(NodeTag::Fabs) || s.ContainsType(NodeTag::Signum);
}

SymScalar FullStage4(const SymScalar& in, bool assumptions) {
    SymScalar s = Canonicalized(in);
    StandardAndTrig(s);
    if (!assumptions) return s;
    bool again = s.ContainsType(NodeTag::ATan) || s.ContainsType(NodeTag::Piecewise);
    const RationalSimplifyMorpher rational;
    for (int32_t pass = 0; pass < kAssumptionPassLimit && (again || HasSignDependentNode(s));
         ++pass) {
        again = false;
        bool attached = false;
        s = SimplifyUnderAssumptions(s, attached);
        s = Simplified(Canonicalized(s));
        s = QuickTrigSimplify(s);
        rational.TryMorph(s);
        if (s.NodeCount() < kStandardSimplifyNodeLimit) {
            StandardAndTrig(s);
            rational.TryMorph(s);
        }
        // A pass that resolved nothing would repeat forever: the sign-dependent nodes
        // that remain are those no current value decides.
        if (!attached) break;
    }
    return s;
}

}  // namespace

SymScalar SubstituteAndSimplifyStages(const SymScalar& in, int32_t flags, int32_t stage) {
    const auto assumptions = static_cast<uint8_t>(flags & 0xFF);
    switch (stage) {
        case 0:
            return FullStage0(in);
        case 1:
            return FullStage1(in);
        case 3:
            return FullStage3(in, assumptions);
        case 4:
            return FullStage4(in, assumptions != 0);
        case -1: {
            SymScalar s = FullStage1(in);
            s = FullStage3(s, assumptions);
            return FullStage4(s, assumptions != 0);
        }
        default:
            return Canonicalized(in);
    }
}

SymScalar FullSubstituteAndSimplifyMorpher::Morph(const SymScalar& in) const {
    return SubstituteAndSimplifyStages(in, 0, -1);
}

// --- Partial variant ---------------------------------------------------------------

SymScalar PartialSubstituteAndSimplifyMorpher::Morph(const SymScalar& in) const {
    return PartialSubstituteAndSimplifyStages(in, -1);
}

SymScalar PartialSubstituteAndSimplifyMorpher::PartialSubstituteAndSimplifyStages(
    const SymScalar& in, int32_t stage) const {
    switch (stage) {
        case 1:
            return Stage1(in);
        case 3:
            return Stage3(in);
        case -1:
            return Stage3(Stage1(in));
        default:
            return Canonicalized(in);
    }
}

SymScalar PartialSubstituteAndSimplifyMorpher::Stage1(const SymScalar& in) const {
    const QuickSimplifyMorpher quick;
    SymScalar s = ApplyEverywhere(PerformImplicitizationMorpher(assumptions_), true, in);
    s = Applied(EvaluateIVFunctional(), s);
    s = SubstituteIdenticalIVs(s);
    s = Applied(SimplifyIVFunctional(quick), s);
    s = quick.Morph(s);
    s = Simplified(SubstituteIntermediateVariablesByUse(s, quick));
    s = Simplified(SubstituteIntoMorpher(quick, sizeLimit_).Morph(s));
    s = RewriteWith(SimplifyIVFunctional(FullSimplifyMorpher()), s);
    return QuickTrigSimplify(s);
}

SymScalar PartialSubstituteAndSimplifyMorpher::Stage3(const SymScalar& in) const {
    SymScalar s = StandardSimplify(in);
    if (assumptions_ == 0) return s;
    bool attached = false;
    s = SimplifyUnderAssumptions(s, attached);
    if (attached) s = QuickTrigSimplify(s);
    return s;
}

SymScalar PartialSubstituteAndSimplifyMorpher::SubstituteIntermediateVariablesByUse(
    const SymScalar& in, const ExpressionMorpher& morpher) const {
    SymScalar s = Canonicalized(in);
    for (;;) {
        IVUseCountFunctional count;
        count.Apply(s);
        IVUseCountFunctional::Candidates candidates;
        if (!count.SelectCandidates(candidates)) return s;
        SymScalar chosen(nullptr);
        if (candidates.smallestSize < sizeLimit_) {
            chosen = candidates.smallest;
        } else if (candidates.lightestWeight < weightedLimit_) {
            chosen = candidates.lightest;
        } else {
            return s;
        }
        SimplifyAndSubstituteSpecificIVFunctional substitute(morpher, chosen);
        substitute.Apply(s);
    }
}

// --- SubstituteIntoMorpher ---------------------------------------------------------

SymScalar SubstituteIntoMorpher::Morph(const SymScalar& in) const {
    SubstituteIntoTooSimpleIVFunctional functional(morpher_, sizeLimit_);
    SymScalar s = Canonicalized(in);
    if (functional.ShouldSubstituteInto(s)) {
        s = morpher_.Morph(Applied(NonRecursiveSubstituteIVFunctional(), s));
        s.CopyStructure();
    }
    functional.Apply(s);
    return s;
}

// --- One stage of a scalar ---------------------------------------------------------

SymScalar SimplifyScalarStage(const SymScalar& in, const StageOptions& options) {
    if (options.FullVariant()) return SubstituteAndSimplifyStages(in, options.flags, options.stage);
    const PartialSubstituteAndSimplifyMorpher partial(options.sizeLimit, options.weightedLimit,
                                                      options.flags);
    return partial.PartialSubstituteAndSimplifyStages(in, options.stage);
}

SymScalar SymScalar::SimplifyStage(int32_t sizeLimit, int32_t weightedLimit, int32_t flags,
                                   int32_t stage) const {
    return SimplifyScalarStage(*this, StageOptions{sizeLimit, weightedLimit, flags, stage});
}

}  // namespace qb
