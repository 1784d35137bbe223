/*
 * Copies and writes the inert wrapper, which shows in plain text but vanishes from MathML content.
 */
#include "engine/expr/nodes/inert_rvalue.h"

#include "engine/expr/printers/special_node_printers.h"

namespace qb {

SymScalar InertRValue::Rebuild(const SymScalar& expression) const {
    // Without marker_ the copy would fall back to 0 and its pass could no longer recognise it.
    return SymScalar(new InertRValue(expression, marker_));
}

std::wstring InertRValue::ToText(int32_t digits) const {
    return OwnName() + Parenthesize(Argument().ToText(digits));
}

void InertRValue::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    WriteOperandContentMathML(out, *this, digits);
}

}  // namespace qb
