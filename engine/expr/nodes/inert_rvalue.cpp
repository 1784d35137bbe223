#include "engine/expr/nodes/inert_rvalue.h"

#include "engine/expr/printers/special_node_printers.h"

namespace qb {

SymScalar InertRValue::Rebuild(const SymScalar& expression) const {
    return SymScalar(new InertRValue(expression, marker_));
}

std::wstring InertRValue::ToText(int32_t digits) const {
    return OwnName() + Parenthesize(Argument().ToText(digits));
}

std::wstring InertRValue::ToMathMLContent(int32_t digits) const {
    return OperandContentMathML(*this, digits);
}

}  // namespace qb
