/*
 * Copies the node over new operands and prints it: engine text and content MathML show the
 * quotient, while Java and Mathematica receive the operands separately.
 */
#include "engine/expr/nodes/atan2_rvalue.h"

#include "engine/expr/algebra_exception.h"
#include "engine/expr/printers/system_printers.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

SymScalar ATan2RValue::Rebuild(const SymScalar& y, const SymScalar& x) const {
    return SymScalar(new ATan2RValue(y, x));
}

std::wstring ATan2RValue::ToText(int32_t digits) const {
    return L"arctan(" + Parenthesize(Y().ToText(digits)) + L"/" + Parenthesize(X().ToText(digits)) +
           L")";
}

std::wstring ATan2RValue::ToJava() const {
    return L"Math.atan2(" + PrintFor(Y(), PrintTarget::kJava, 0) + L"," +
           PrintFor(X(), PrintTarget::kJava, 0) + L")";
}

// Mathematica takes x first, the reverse of Java's order: y = 1, x = -1 prints as ArcTan[-1,1],
// which is 3*pi/4; swapped, it would read as -pi/4.
std::wstring ATan2RValue::ToMathematica(int32_t option) const {
    return L"ArcTan[" + PrintFor(X(), PrintTarget::kMathematica, option) + L"," +
           PrintFor(Y(), PrintTarget::kMathematica, option) + L"]";
}

void ATan2RValue::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    ATan(Y() / X())->WriteMathMLContent(out, digits);
}

}  // namespace qb
