/*
 * Refreshes cached values bottom-up, with Apply choosing between a full descent and a plain reread
 * through Visit.
 */
#include "engine/algebra/hbreal_reevaluate_functional.h"

namespace qb {

void HBRealReevaluateFunctional::Apply(SymScalar& s) {
    const RValue& node = s.Node();
    // Leaves are not recorded, since revaluing one repeats no descent.
    if (node.RefCount() > 1 && node.OperandAt(0) != nullptr &&
        !node.IsTag(NodeTag::IntermediateVariable)) {
        if (!entered_.insert(&node).second) {
            Visit(s);
            return;
        }
        held_.push_back(s);
    }
    OnceIntoEachIVRecurseFirstSymScalarFunctional::Apply(s);
}

void HBRealReevaluateFunctional::Visit(SymScalar& s) { s.SetValue(s->NumericValue()); }

}  // namespace qb
