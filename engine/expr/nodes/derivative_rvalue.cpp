#include "engine/expr/nodes/derivative_rvalue.h"

namespace qb {

SymScalar DerivativeRValue::Rebuild(const SymScalar& expression, const SymScalar& variable) const {
    return SymScalar(new DerivativeRValue(expression, variable));
}

HBReal DerivativeRValue::EvaluateFunction(const HBReal&, const HBReal&) const {
    return HBReal(0.0);
}

std::wstring DerivativeRValue::ToText(int32_t digits) const {
    return L"diff(" + Expression().ToText(digits) + L"," + Variable().ToText(digits) + L")";
}

}  // namespace qb
