#pragma once

// Content MathML bodies for the special nodes whose element name is empty. MathML has no
// element for them, and an element without a name ("</>") is not XML, so they write
// something else; their node classes forward to these.

#include <cstdint>
#include <string>

namespace qb {

class UnaryRValue;

// The content of a node that stands for its operand's value (the inert wrapper, the
// scalar with a use count): the operand's content. The writer appends it to out.
std::wstring OperandContentMathML(const UnaryRValue& node, int32_t digits);
void WriteOperandContentMathML(std::wstring& out, const UnaryRValue& node, int32_t digits);

// apply(empty(name) operands), or the empty text when the name is empty (an assumption
// of unknown kind, read from a damaged image).
std::wstring NamedApplyContentMathML(const std::wstring& name, const std::wstring& operands);

}  // namespace qb
