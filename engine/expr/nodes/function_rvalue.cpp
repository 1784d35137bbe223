/*
 * Writes the default name-and-brackets text of function nodes and the square root's exceptions to
 * it.
 */
#include "engine/expr/nodes/function_rvalue.h"

#include "engine/expr/algebra_exception.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

void FunctionRValue::WriteText(std::wstring& out, int32_t digits) const {
    out += OwnName();
    out += L'(';
    Argument().WriteText(out, digits);
    out += L')';
}

std::wstring FunctionRValue::MathMLName() const { return OwnName(); }

// The square root's own name is empty, so the base version would print just (x); this one prints
// (x)^(1/2).
void SqrtRValue::WriteText(std::wstring& out, int32_t digits) const {
    out += L'(';
    Argument().WriteText(out, digits);
    out += L")^(1/2)";
}

std::wstring SqrtRValue::MathMLName() const { return L"root"; }

}  // namespace qb
