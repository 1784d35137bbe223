// The morpher framework: the complexity test around each tried rewrite, the rewrite
// step shared by the strategies, and the traversal that tries a morpher on the
// arguments of non-polynomial nodes.

#include "engine/algebra/morpher.h"

#include "engine/expr/algebra_exception.h"
#include "engine/expr/node_budget.h"
#include "engine/expr/nodes/either_or_rvalue.h"

namespace qb {

int32_t ExpressionMorpher::Complexity(const SymScalar& s) const { return s.ComputeComplexity(); }

bool ExpressionMorpher::TryMorph(SymScalar& s) const {
    try {
        if (const auto* choice = s.As<EitherOrRValue>()) {
            // Each branch is judged on its own; at most one changes per call.
            SymScalar first = choice->Left();
            SymScalar second = choice->Right();
            const bool changed = TryMorph(first) || TryMorph(second);
            s = SymScalar(new EitherOrRValue(first, second));
            return changed;
        }
        if (!Applies(s)) return false;
        const int32_t before = Complexity(s);
        const std::uint64_t budget = CandidateNodeBudget(before);
        SymScalar candidate = budget == 0 ? Morph(s) : MorphWithinBudget(s, budget);
        if (Complexity(candidate) >= before) return false;
        s = std::move(candidate);
        return true;
    } catch (const AlgebraException&) {
        return false;
    }
}

SymScalar ExpressionMorpher::MorphWithinBudget(const SymScalar& s, std::uint64_t budget) const {
    const NodeBudgetScope scope(budget, "the rewritten expression grew too large to be simpler");
    SymScalar candidate = Morph(s);
    // The steps inside may have caught the refusal and handed back what they had: a
    // candidate finished without them is no candidate.
    scope.Check();
    return candidate;
}

bool ExpressionMorpher::TryMorphThroughout(SymScalar& s) const {
    if (!Applies(s)) return false;
    RecursiveTrySimplificationFunctional operands(*this);
    operands.Apply(s);
    TryMorph(s);
    return false;
}

SymScalar Canonicalized(const SymScalar& in) {
    SymScalar copy = in;
    copy.CopyStructure();
    return copy;
}

SymScalar Simplified(const SymScalar& in) { return in.MutableNode().Simplify(); }

SymScalar RewriteWithoutSimplify(SymScalarFunctional& functional, const SymScalar& in) {
    SymScalar copy = Canonicalized(in);
    functional.Apply(copy);
    return copy;
}

SymScalar RewriteWithoutSimplify(SymScalarFunctional&& functional, const SymScalar& in) {
    return RewriteWithoutSimplify(functional, in);
}

SymScalar RewriteWith(SymScalarFunctional& functional, const SymScalar& in) {
    return Simplified(RewriteWithoutSimplify(functional, in));
}

SymScalar RewriteWith(SymScalarFunctional&& functional, const SymScalar& in) {
    return RewriteWith(functional, in);
}

}  // namespace qb
