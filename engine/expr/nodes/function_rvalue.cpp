#include "engine/expr/nodes/function_rvalue.h"

#include "engine/expr/algebra_exception.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

std::wstring FunctionRValue::ToText(int32_t digits) const {
    return OwnName() + Parenthesize(Argument().ToText(digits));
}

std::wstring FunctionRValue::MathMLName() const { return OwnName(); }

std::wstring SqrtRValue::ToText(int32_t digits) const {
    return Parenthesize(Argument().ToText(digits)) + L"^(1/2)";
}

std::wstring SqrtRValue::MathMLName() const { return L"root"; }

}  // namespace qb
