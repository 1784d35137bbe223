// The named simplification strategies: see simplification_strategies.h.

#include "engine/algebra/simplification_strategies.h"

#include <algorithm>
#include <cstdint>

#include "engine/algebra/identity_rewriting_functionals.h"
#include "engine/algebra/rewriting_functionals.h"
#include "engine/algebra/special_morphers.h"
#include "engine/algebra/stage_outcome_memo.h"
#include "engine/algebra/trig_combine.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

namespace {

// SymScalar::ExpandNumDen of a copy. Stage 1 (removing squares of sines) and stage 3
// (of cosines) both expand the same root argument first: within a sequence of stages a
// large input met again takes the remembered expansion.
SymScalar ExpandedNumDen(const SymScalar& s) {
    return RecalledOrComputed(CostlyStep::kNumDenExpansion, {&s}, [&s]() {
               return StageOutcomeMemo::Outcome{Canonicalized(s).ExpandNumDen()};
           }).front();
}

// Candidate node budgets, per unit of the complexity score a candidate must beat, with
// a floor under which every candidate is built in full (small expressions cost little
// either way). A winning candidate is below its input, but the steps that build it pass
// through larger intermediate forms: over the test suites and the benchmarks, a winner
// made at most about 170 nodes per unit when multiplying out with squares removed, 160
// in the trigonometric simplification, 410 in the rational simplification node by node
// and 13 in the light factorisation. The ratios below stand about twice above those; the
// candidates that lose on a four-bar linkage's measures make 300 to 2,200 per unit, and
// each costs a tenth of a second or more when built in full.
constexpr std::uint64_t kCandidateBudgetFloor = 20000;
constexpr std::uint64_t kExpansionNodesPerUnit = 400;
constexpr std::uint64_t kTrigNodesPerUnit = 400;
constexpr std::uint64_t kRecursiveRationalNodesPerUnit = 800;
constexpr std::uint64_t kFactorLiteNodesPerUnit = 100;

std::uint64_t BudgetFor(int32_t complexity, std::uint64_t nodesPerUnit) {
    const auto units = static_cast<std::uint64_t>(std::max<int32_t>(complexity, 0));
    return std::max(kCandidateBudgetFloor, units * nodesPerUnit);
}

}  // namespace

SymScalar RationalSimplifyMorpher::Morph(const SymScalar& in) const { return RationalSimplify(in); }

SymScalar RecursiveRationalSimplifyMorpher::Morph(const SymScalar& in) const {
    return RewriteWith(RationalSimplifyFunctional(), in);
}

SymScalar FactorLiteMorpher::Morph(const SymScalar& in) const {
    return RewriteWith(FactorLiteFunctional(), in);
}

std::uint64_t RecursiveRationalSimplifyMorpher::CandidateNodeBudget(int32_t complexity) const {
    return BudgetFor(complexity, kRecursiveRationalNodesPerUnit);
}

std::uint64_t FactorLiteMorpher::CandidateNodeBudget(int32_t complexity) const {
    return BudgetFor(complexity, kFactorLiteNodesPerUnit);
}

SymScalar ExpCombineMorpher::Morph(const SymScalar& in) const {
    return RewriteWith(RecursiveExpCombineFunctional(), in);
}

bool ExpCombineMorpher::Applies(const SymScalar& s) const { return s.ContainsType(NodeTag::Exp); }

SymScalar TrigSimplifyMorpher::Morph(const SymScalar& in) const {
    SymScalar s = Canonicalized(in).TrigExpand();
    s = Canonicalized(s).Expand();
    s = RationalSimplify(s);
    return RewriteWith(RecursiveTrigCombineFunctional(), s);
}

bool TrigSimplifyMorpher::Applies(const SymScalar& s) const {
    return s.ContainsType(NodeTag::Sin) || s.ContainsType(NodeTag::Cos);
}

std::uint64_t TrigSimplifyMorpher::CandidateNodeBudget(int32_t complexity) const {
    return BudgetFor(complexity, kTrigNodesPerUnit);
}

SymScalar SinSquaredRemovalMorpher::Morph(const SymScalar& in) const {
    return RewriteWith(SinSquaredRemovalFunctional(kind_), in);
}

bool SinSquaredRemovalMorpher::Applies(const SymScalar& s) const { return s.ContainsType(kind_); }

SymScalar ExpandAndSinSquaredRemovalMorpher::Morph(const SymScalar& in) const {
    SymScalar s = Simplified(Canonicalized(in));
    const SinSquaredRemovalMorpher first(first_);
    const SinSquaredRemovalMorpher second(second_);
    const bool hasFirst = first.Applies(s);
    const bool hasSecond = second.Applies(s);
    if (hasFirst || hasSecond) {
        s = ExpandedNumDen(s);
        if (hasFirst) s = first.Morph(s);
        if (hasSecond) s = second.Morph(s);
        s = Simplified(s);
    }
    s = RewriteWith(ExpandFractionalPowersFunctional(), s);
    return Canonicalized(s).Expand();
}

std::uint64_t ExpandAndSinSquaredRemovalMorpher::CandidateNodeBudget(int32_t complexity) const {
    return BudgetFor(complexity, kExpansionNodesPerUnit);
}

SymScalar QuickSimplifyMorpher::Morph(const SymScalar& in) const {
    SymScalar s = Canonicalized(in);
    ExpandAndSinSquaredRemovalMorpher(NodeTag::Sin, NodeTag::Cosh).TryMorphThroughout(s);
    return s;
}

SymScalar FullSimplifyMorpher::Morph(const SymScalar& in) const {
    SymScalar s = Canonicalized(in);
    ExpandAndSinSquaredRemovalMorpher(NodeTag::Sin, NodeTag::Cosh).TryMorph(s);
    TrigSimplifyMorpher().TryMorph(s);
    RationalSimplifyMorpher().TryMorph(s);
    RecursiveRationalSimplifyMorpher().TryMorph(s);
    FactorLiteMorpher().TryMorph(s);
    // The steps above may hand back nodes shared with their intermediate results; the
    // last step rewrites operands in place.
    s.CopyStructure();
    SinSquaredRemovalMorpher(NodeTag::Sin).TryMorphThroughout(s);
    return s;
}

SymScalar QuickTrigSimplify(const SymScalar& in) {
    SymScalar s = Canonicalized(in);
    ExpandAndSinSquaredRemovalMorpher(NodeTag::Sin, NodeTag::Cosh).TryMorphThroughout(s);
    TrigSimplifyMorpher().TryMorph(s);
    return s;
}

SymScalar StandardSimplify(const SymScalar& in) {
    SymScalar s = RewriteWith(CombineAbsoluteValuesFunctional(), in);
    RecursiveRationalSimplifyMorpher().TryMorph(s);
    s = RewriteWith(CombineAbsoluteValuesFunctional(), s);
    RationalSimplifyMorpher().TryMorph(s);
    s = RewriteWithoutSimplify(RemoveEitherOrFunctional(), s);
    s = RewriteWithoutSimplify(RemoveIfZeroFunctional(), s);
    FactorLiteMorpher().TryMorph(s);
    s.CopyStructure();
    ExpandAndSinSquaredRemovalMorpher(NodeTag::Cos, NodeTag::Sinh).TryMorphThroughout(s);
    s = RewriteWith(CombineNegativeRootsFunctional(), s);
    // The variables the figure's equations are written in: an equation (or expression)
    // in both becomes a polynomial collected in them.
    const BivariatePolynomialMorpher collect(SymScalar(L"X", HBReal(0.0)), SymScalar(L"Y", HBReal(0.0)));
    return collect.Morph(s);
}

}  // namespace qb
