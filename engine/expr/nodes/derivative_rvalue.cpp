/*
 * Copies, evaluates and prints a derivative that is still to be carried out.
 */
#include "engine/expr/nodes/derivative_rvalue.h"

namespace qb {

SymScalar DerivativeRValue::Rebuild(const SymScalar& expression, const SymScalar& variable) const {
    return SymScalar(new DerivativeRValue(expression, variable));
}

HBReal DerivativeRValue::EvaluateFunction(const HBReal&, const HBReal&) const {
    return HBReal(0.0);
}

// Operands append straight to the caller's buffer: log(x) with respect to x becomes
// diff(log(x),x).
void DerivativeRValue::WriteText(std::wstring& out, int32_t digits) const {
    out += L"diff(";
    Expression().WriteText(out, digits);
    out += L',';
    Variable().WriteText(out, digits);
    out += L')';
}

}  // namespace qb
