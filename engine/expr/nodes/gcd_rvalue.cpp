/*
 * Copies a pending gcd request with new operands and prints it as a call, each operand written to
 * the same digits.
 */
#include "engine/expr/nodes/gcd_rvalue.h"

namespace qb {

SymScalar GCDRValue::Rebuild(const SymScalar& a, const SymScalar& b) const {
    return SymScalar(new GCDRValue(a, b));
}

HBReal GCDRValue::EvaluateFunction(const HBReal&, const HBReal&) const { return HBReal(1.0); }

std::wstring GCDRValue::ToText(int32_t digits) const {
    return L"gcd(" + Left().ToText(digits) + L"," + Right().ToText(digits) + L")";
}

}  // namespace qb
