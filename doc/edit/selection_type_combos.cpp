/*
 * Classifies a selection by testing its three type codes against fixed sets of numbers. The
 * integer predicates and IsTypeComboL share one membership helper, while the final three question
 * the ktSelectionType directly. Each answer depends on the arguments alone, so the predicates can
 * be called in any order.
 */
#include "doc/edit/selection_type_combos.h"

#include <initializer_list>

namespace qb {

namespace {

// Position is ignored and the first match ends the search, so repeated codes do no harm; an empty
// list gives false.
bool AnyComboCodeIn(int first, int second, int third, std::initializer_list<int> codes) {
    for (const int code : codes) {
        if (first == code || second == code || third == code) return true;
    }
    return false;
}

}  // namespace

bool IsTypeComboA(int first, int second, int third) {
    // Codes 3 and 11 need separate calls because a single list {3, 11} would accept either alone.
    // So (11, 3, 0) passes, (3, 4, 0) fails, and (13, 0, 0) passes through the second half.
    return (AnyComboCodeIn(first, second, third, {3}) && AnyComboCodeIn(first, second, third, {11})) ||
           AnyComboCodeIn(first, second, third, {13, 18});
}

bool IsTypeComboB(int first, int second, int third) {
    return AnyComboCodeIn(first, second, third, {3, 4, 5, 6, 9});
}

bool IsTypeComboC(int first, int second, int third) { return AnyComboCodeIn(first, second, third, {11}); }

bool IsTypeComboD(int first, int second, int third) {
    return AnyComboCodeIn(first, second, third, {12, 13, 14, 26, 27});
}

bool IsTypeComboE(int first, int second, int third) {
    return AnyComboCodeIn(first, second, third, {11, 12, 19});
}

bool IsTypeComboF(int first, int second, int third) {
    return AnyComboCodeIn(first, second, third, {4, 8, 33});
}

bool IsTypeComboG(int first, int second, int third) {
    return AnyComboCodeIn(first, second, third, {11, 19});
}

bool IsTypeComboH(int first, int second, int third) {
    return AnyComboCodeIn(first, second, third, {3, 4, 5});
}

bool IsTypeComboI(int first, int second, int third) {
    return AnyComboCodeIn(first, second, third, {2, 3, 4});
}

bool IsTypeComboJ(int first, int second, int third) {
    return AnyComboCodeIn(first, second, third, {3, 12, 17});
}

bool IsTypeComboK(int first, int second, int third) { return AnyComboCodeIn(first, second, third, {12}); }

bool IsTypeComboL(const ktSelectionType& type) {
    return AnyComboCodeIn(type.primary, type.secondary, type.tertiary, {4, 5, 6, 9, 20, 21});
}

bool IsTangencySelection(const ktSelectionType& type) { return type.Contains(23) || type.Contains(14); }

bool IsLineCurveSelection(const ktSelectionType& type) {
    return type.Contains(27) || type.Contains(26) || type.Contains(14);
}

bool IsPlainFigureSelection(const ktSelectionType& type) {
    // Being a figure selection is not enough: a single arc or n-gon rejects the whole selection.
    return type.IsFigure() && type.arcCount == 0 && type.ngonCount == 0;
}

}  // namespace qb
