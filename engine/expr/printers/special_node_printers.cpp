/*
 * Supplies content MathML for nodes without an element of their own: the operand's content passes
 * through unwrapped, returned or appended, while a named node becomes an apply element around
 * ready-made operand markup.
 */
#include "engine/expr/printers/special_node_printers.h"

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/wide_string.h"

namespace qb {

std::wstring OperandContentMathML(const UnaryRValue& node, int32_t digits) {
    return node.Argument()->ToMathMLContent(digits);
}

void WriteOperandContentMathML(std::wstring& out, const UnaryRValue& node, int32_t digits) {
    node.Argument()->WriteMathMLContent(out, digits);
}

std::wstring NamedApplyContentMathML(const std::wstring& name, const std::wstring& operands) {
    if (name.empty()) return std::wstring();
    return ApplyElement(OperatorElement(name) + operands);
}

}  // namespace qb
