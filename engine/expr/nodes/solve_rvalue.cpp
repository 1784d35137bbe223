#include "engine/expr/nodes/solve_rvalue.h"

#include "engine/algebra/derivative_support.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/derivative_rvalue.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

namespace {

std::wstring SolveCall(const std::wstring& name, const std::wstring& open,
                       const std::wstring& equation, const std::wstring& unknown,
                       const std::wstring& close) {
    return name + open + equation + L"," + unknown + close;
}

}  // namespace

SymScalar SolveRValue::Rebuild(const SymScalar& equation, const SymScalar& unknown) const {
    // The handle caches the start value: its numeric value is a root search, run when
    // the tree is evaluated, not each time a tree is rebuilt or copied.
    const HBReal start(1.0);
    return SymScalar(new SolveRValue(equation, unknown, start), start);
}

SymScalar SolveRValue::ZeroForm() const {
    if (Equation().IsTag(NodeTag::Equal)) {
        const RValue& equation = Equation().Node();
        return *equation.OperandAt(0) - *equation.OperandAt(1);
    }
    return Equation();
}

std::wstring SolveRValue::ToText(int32_t digits) const {
    return SolveCall(L"solve", L"(", Equation().ToText(digits), Unknown().ToText(digits), L")");
}

std::wstring SolveRValue::ToMathematica(int32_t option) const {
    return SolveCall(L"Solve", L"[", Equation()->ToMathematica(option),
                     Unknown()->ToMathematica(option), L"]");
}

std::wstring SolveRValue::ToMaple(int32_t option) const {
    return SolveCall(L"solve", L"(", Equation()->ToMaple(option), Unknown()->ToMaple(option), L")");
}

std::wstring SolveRValue::ToMupad(int32_t option) const {
    return SolveCall(L"solve", L"(", Equation()->ToMupad(option), Unknown()->ToMupad(option), L")");
}

std::wstring SolveRValue::ToDerive(int32_t option) const {
    return L"\"" +
           SolveCall(L"solve", L"(", Equation()->ToDerive(option), Unknown()->ToDerive(option),
                     L")") +
           L"\"";
}

std::wstring SolveRValue::ToMaxima(int32_t option) const {
    return SolveCall(L"solve", L"(", Equation()->ToMaxima(option), Unknown()->ToMaxima(option),
                     L")");
}

SymScalar SolveRValue::Derivative(const SymScalar& variable) const {
    return SymScalar(new DerivativeRValue(Self(), variable));
}

// The solution u(t) of F(u, t) = 0 changes with t by dF/du du/dt + dF/dt = 0, so
// du/dt = -(dF/dt) / (dF/du) at u = this solution. The unknown is bound: the
// solution does not depend on it.
SymScalar SolveRValue::ImplicitDerivative(const SymScalar& variable) const {
    if (AreCanonicallyEqual(Unknown(), variable)) return SymScalar(0);
    const SymScalar zero = ZeroForm();
    // Differentiating marks dependencies in the shared nodes: by the unknown first,
    // by the variable last, so the marks the caller's pass relies on are restored.
    const SymScalar byUnknown = DerivativeOf(zero, Unknown());
    const SymScalar byVariable = DerivativeOf(zero, variable);
    if (byVariable.IsZero()) return SymScalar(0);
    const SymScalar ratio = -(byVariable / byUnknown);
    return ratio->Substitute(Unknown(), Self(), false);
}

}  // namespace qb
