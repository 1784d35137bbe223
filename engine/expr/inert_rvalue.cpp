/*
 * Rebuilds an inert node over another expression with the same marker, and prints it as name and
 * parenthesized argument.
 */
#include "engine/expr/inert_rvalue.h"

namespace qb {

SymScalar InertRValue::Rebuild(const SymScalar& expression) const {
    return SymScalar(new InertRValue(expression, marker_));
}

std::wstring InertRValue::ToText(int32_t digits) const {
    return OwnName() + Parenthesize(Argument().ToText(digits));
}

}  // namespace qb
