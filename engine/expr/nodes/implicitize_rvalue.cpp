/*
 * Carries an implicitisation request through copying, numeric evaluation, printing and
 * differentiation without doing the elimination here. The printers all go through one template,
 * which fixes operand order and commas; each supplies only the opening text, the closing text and
 * a way to print one operand. Differentiation likewise leaves the request whole and wraps it in
 * another node.
 */
#include "engine/expr/nodes/implicitize_rvalue.h"

#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/derivative_rvalue.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

namespace {

// Print must return a std::wstring: the first + joins a raw wchar_t pointer to its result, and two
// raw pointers could not be added. The operands stay in stored order, which is the order the
// node's consumers expect.
template <class Print>
std::wstring ImplicitizeCall(const ImplicitizeRValue& node, const wchar_t* prefix,
                             const wchar_t* suffix, Print print) {
    return prefix + print(*node.OperandAt(0)) + L"," + print(*node.OperandAt(1)) + L"," +
           print(*node.OperandAt(2)) + suffix;
}

}  // namespace

SymScalar ImplicitizeRValue::Rebuild(const SymScalar& a, const SymScalar& b,
                                     const SymScalar& c) const {
    return SymScalar(new ImplicitizeRValue(a, b, c));
}

HBReal ImplicitizeRValue::EvaluateFunction(const HBReal& a, const HBReal&, const HBReal&) const {
    return a;
}

std::wstring ImplicitizeRValue::ToText(int32_t digits) const {
    return ImplicitizeCall(*this, L"implicitize(", L")",
                           [&](const SymScalar& x) { return x.ToText(digits); });
}

std::wstring ImplicitizeRValue::ToMathematica(int32_t option) const {
    return ImplicitizeCall(*this, L"Implicitize[", L"]",
                           [&](const SymScalar& x) { return x->ToMathematica(option); });
}

std::wstring ImplicitizeRValue::ToMaple(int32_t option) const {
    return ImplicitizeCall(*this, L"implicitize(", L")",
                           [&](const SymScalar& x) { return x->ToMaple(option); });
}

std::wstring ImplicitizeRValue::ToMupad(int32_t option) const {
    return ImplicitizeCall(*this, L"implicitize(", L")",
                           [&](const SymScalar& x) { return x->ToMupad(option); });
}

std::wstring ImplicitizeRValue::ToDerive(int32_t option) const {
    // The quotation marks belong to the prefix and suffix, so they enclose the whole call once,
    // while the operands inside are still written in Derive's syntax: operands x, y, t give
    // "implicitize(x,y,t)" with the quotes included.
    return ImplicitizeCall(*this, L"\"implicitize(", L")\"",
                           [&](const SymScalar& x) { return x->ToDerive(option); });
}

std::wstring ImplicitizeRValue::ToMaxima(int32_t option) const {
    return ImplicitizeCall(*this, L"implicitize(", L")",
                           [&](const SymScalar& x) { return x->ToMaxima(option); });
}

std::wstring ImplicitizeRValue::ToNSpire(int32_t option) const {
    return ImplicitizeCall(*this, L"implicitize(", L")",
                           [&](const SymScalar& x) { return x->ToNSpire(option); });
}

SymScalar ImplicitizeRValue::Derivative(const SymScalar& variable) const {
    // Self() puts this very node, not a copy, under the derivative node.
    return SymScalar(new DerivativeRValue(Self(), variable));
}

}  // namespace qb
