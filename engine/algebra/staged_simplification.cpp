// The staged substitute-and-simplify: see staged_simplification.h.

#include "engine/algebra/staged_simplification.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "engine/algebra/assumption_simplification.h"
#include "engine/algebra/equation_solver.h"
#include "engine/algebra/iv_functionals.h"
#include "engine/algebra/iv_simplify_functionals.h"
#include "engine/algebra/simplification_strategies.h"
#include "engine/algebra/special_morphers.h"
#include "engine/algebra/stage_outcome_memo.h"
#include "engine/algebra/unchanged_input_memo.h"
#include "engine/expr/algebra_cancel.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

namespace {

// Full stage 4 runs the standard sequence only below this node count.
constexpr int32_t kStandardSimplifyNodeLimit = 150;
// Each pass of the assumptions loop resolves at least one sign; nested absolute values
// need one pass per level. The bound keeps a pathological tree from looping on.
constexpr int32_t kAssumptionPassLimit = 64;

// Full stage 1 substitutes every intermediate variable when the written-out tree stays
// under this many nodes. Past it, constructions that name earlier steps several times
// (a linkage's joints, points hung on them) would be written out into tens of thousands
// of nodes that the later stages then spend seconds bringing back down.
constexpr int64_t kFullSubstitutionNodeBudget = 2000;
// Past the budget, a variable is substituted only while its definition (with the
// variables substituted into it so far) stays this small; larger definitions stay named
// parts of the result.
constexpr int32_t kNamedPartNodeLimit = 40;

// The node count of the tree with every intermediate variable written out (shared nodes
// once per path, as the traversals that substitute meet them), saturating just past the
// limit so that deep sharing cannot overflow.
class WrittenOutSize {
  public:
    explicit WrittenOutSize(int64_t limit) : limit_(limit) {}

    int64_t Of(const SymScalar& s) {
        if (s.IsEmpty()) return 0;
        const RValue* node = s.NodePtr();
        const auto found = sizes_.find(node);
        if (found != sizes_.end()) return found->second;
        int64_t size = 0;
        if (const auto* variable = s.As<RVIntermediateVariable>()) {
            size = variable->Mark() < RVIntermediateVariable::kKeepMark
                       ? Of(variable->Definition())
                       : 1;
        } else {
            size = 1;
            for (int32_t i = 0; size <= limit_; ++i) {
                const SymScalar* operand = node->OperandAt(i);
                if (operand == nullptr) break;
                size += Of(*operand);
            }
        }
        size = std::min(size, limit_ + 1);
        sizes_.emplace(node, size);
        return size;
    }

  private:
    int64_t limit_;
    std::unordered_map<const RValue*, int64_t> sizes_;
};

// Bottom-up, a variable is substituted when its definition, with the smaller variables
// already substituted into it, stays small; larger ones stay as named parts.
class BoundedSimplifyAndSubstituteIVFunctional final : public SimplifyAndSubstituteIVFunctional {
  public:
    using SimplifyAndSubstituteIVFunctional::SimplifyAndSubstituteIVFunctional;
    bool ShouldSubstitute(const RVIntermediateVariable& variable) const override {
        return SimplifyAndSubstituteIVFunctional::ShouldSubstitute(variable) &&
               variable.Definition().NodeCount() <= kNamedPartNodeLimit;
    }
};

// Full stage 3 runs the standard sequence only below this node count: past it the
// polynomial greatest common divisors of the rational steps cost seconds for what the
// quick stages left, and the stage keeps its input.
constexpr int32_t kStage3NodeLimit = 4000;

// The last standard simplification this thread ran. The background evaluation runs it in
// stage 3 and again in stage 4 on stage 3's output; when stage 3 found nothing to change
// (its output is its input), the second run would repeat the same work to the same end,
// so an input equal to the remembered one takes the remembered output instead.
struct StandardSimplifyMemo {
    SymScalar input{nullptr};
    SymScalar output{nullptr};
};

thread_local int64_t tReusedStandardSimplifications = 0;
thread_local int64_t tKnownUnchangedSimplifications = 0;

// The routine (a costly simplification) on the input, unless it returned this very input
// unchanged before, on any thread: then the input as it is. An outcome that changed the
// input is not kept (the memo holds no expression), so only the runs that would build
// candidates to no end are spared.
template <class Routine>
SymScalar UnlessKnownUnchanged(UnchangedInputMemo& memo, Routine&& routine, const SymScalar& in) {
    const std::string key = UnchangedInputMemo::KeyOf(in);
    if (memo.Contains(key)) {
        ++tKnownUnchangedSimplifications;
        return Canonicalized(in);
    }
    SymScalar out = routine(in);
    if (!key.empty() && UnchangedInputMemo::KeyOf(out) == key) memo.Remember(key);
    return out;
}

SymScalar StandardSimplifyUnlessKnownUnchanged(const SymScalar& in) {
    return UnlessKnownUnchanged(UnchangedInputMemo::Standard(), StandardSimplify, in);
}

// Stage 1 ends with the quick trigonometric simplification of the substituted input, the
// same for every evaluation of one measure.
SymScalar QuickTrigSimplifyUnlessKnownUnchanged(const SymScalar& in) {
    return UnlessKnownUnchanged(UnchangedInputMemo::QuickTrig(), QuickTrigSimplify, in);
}

StandardSimplifyMemo& ThreadMemo() {
    thread_local StandardSimplifyMemo memo;
    return memo;
}

// StandardSimplify, reusing the previous result of this thread for an equal input.
SymScalar RememberedStandardSimplify(const SymScalar& in) {
    StandardSimplifyMemo& memo = ThreadMemo();
    if (!memo.input.IsEmpty() && AreCanonicallyEqual(memo.input, in)) {
        ++tReusedStandardSimplifications;
        return memo.output;
    }
    SymScalar out = StandardSimplifyUnlessKnownUnchanged(in);
    memo.input = in;
    memo.output = out;
    return out;
}

// Each stage that simplifies in general may take this long on its thread; past it the
// stage keeps its input (a later stage starts from that), so no expression the size
// bounds let through can hold the result back for minutes.
constexpr std::chrono::milliseconds kStageTimeLimit{2000};

// The stage on the input within the time bound, or the input (canonical) past it.
template <class Stage>
SymScalar WithinTimeBound(const SymScalar& in, Stage&& stage) {
    try {
        const ScopedAlgebraTimeBound bound(kStageTimeLimit);
        // The stages' rewrites repeat costly steps on the same large parts.
        const StageOutcomeScope outcomes;
        return stage(in);
    } catch (const ScopedAlgebraTimeBound::Exceeded&) {
        return Canonicalized(in);
    }
}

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
    // A new sequence of stages: what an earlier one remembered is not asked again.
    ThreadMemo() = StandardSimplifyMemo{};
    StageOutcomeMemo::ForgetAll();
    const QuickSimplifyMorpher quick;
    SymScalar s = Applied(EvaluateIVFunctional(), in);
    if (WrittenOutSize(kFullSubstitutionNodeBudget).Of(s) <= kFullSubstitutionNodeBudget) {
        s = RewriteWith(SimplifyAndSubstituteIVFunctional(quick), s);
    } else {
        s = RewriteWith(BoundedSimplifyAndSubstituteIVFunctional(quick), s);
        // The named parts that stay get the same quick simplification as substituted ones.
        s = Applied(SimplifyIVFunctional(quick), s);
    }
    s = Simplified(s);
    return QuickTrigSimplifyUnlessKnownUnchanged(s);
}

SymScalar FullStage3(const SymScalar& in, uint8_t assumptions) {
    SymScalar s =
        in.NodeCount() < kStage3NodeLimit ? RememberedStandardSimplify(in) : Canonicalized(in);
    s = ApplyEverywhere(DoIntegralMorpher(), false, s);
    ExpCombineMorpher().TryMorph(s);
    s = ApplyEverywhere(PerformImplicitizationMorpher(assumptions), false, s);
    return ApplyEverywhere(SimplifyEquationMorpher(), false, s);
}

// The standard sequence and the trigonometric simplification, on small expressions.
void StandardAndTrig(SymScalar& s) {
    if (s.NodeCount() >= kStandardSimplifyNodeLimit) return;
    s = RememberedStandardSimplify(s);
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
    const auto stage3 = [assumptions](const SymScalar& x) { return FullStage3(x, assumptions); };
    // Stage 4 ends a sequence: what stage 3 remembered is not held past it.
    const auto stage4 = [assumptions](const SymScalar& x) {
        SymScalar out = FullStage4(x, assumptions != 0);
        ThreadMemo() = StandardSimplifyMemo{};
        StageOutcomeMemo::ForgetAll();
        return out;
    };
    switch (stage) {
        case 0:
            return WithinTimeBound(in, FullStage0);
        case 1:
            return WithinTimeBound(in, FullStage1);
        case 3:
            return WithinTimeBound(in, stage3);
        case 4:
            return WithinTimeBound(in, stage4);
        case -1: {
            SymScalar s = WithinTimeBound(in, FullStage1);
            s = WithinTimeBound(s, stage3);
            return WithinTimeBound(s, stage4);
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
    const auto stage1 = [this](const SymScalar& x) { return Stage1(x); };
    const auto stage3 = [this](const SymScalar& x) { return Stage3(x); };
    switch (stage) {
        case 1:
            return WithinTimeBound(in, stage1);
        case 3:
            return WithinTimeBound(in, stage3);
        case -1:
            return WithinTimeBound(WithinTimeBound(in, stage1), stage3);
        default:
            return Canonicalized(in);
    }
}

SymScalar PartialSubstituteAndSimplifyMorpher::Stage1(const SymScalar& in) const {
    // A new sequence of stages.
    StageOutcomeMemo::ForgetAll();
    const QuickSimplifyMorpher quick;
    SymScalar s = ApplyEverywhere(PerformImplicitizationMorpher(assumptions_), true, in);
    s = Applied(EvaluateIVFunctional(), s);
    s = SubstituteIdenticalIVs(s);
    s = Applied(SimplifyIVFunctional(quick), s);
    s = quick.Morph(s);
    s = Simplified(SubstituteIntermediateVariablesByUse(s, quick));
    s = Simplified(SubstituteIntoMorpher(quick, sizeLimit_).Morph(s));
    s = RewriteWith(SimplifyIVFunctional(FullSimplifyMorpher()), s);
    return QuickTrigSimplifyUnlessKnownUnchanged(s);
}

SymScalar PartialSubstituteAndSimplifyMorpher::Stage3(const SymScalar& in) const {
    SymScalar s = in.NodeCount() < kStage3NodeLimit ? StandardSimplifyUnlessKnownUnchanged(in)
                                                    : Canonicalized(in);
    // Stage 3 ends the partial sequence.
    StageOutcomeMemo::ForgetAll();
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

int64_t ReusedStandardSimplifications() noexcept { return tReusedStandardSimplifications; }

int64_t KnownUnchangedSimplifications() noexcept { return tKnownUnchangedSimplifications; }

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
