/*
 * Represents the solution of an equation for one unknown as a node that stays unevaluated through
 * rebuilding, printing and differentiation. The text writers pass both operands through the writer
 * of the same target format and join the two texts with SolveCall, so only the name and the
 * brackets differ between them. ZeroForm gives the expression whose zero is sought.
 */
#include "engine/expr/solve_rvalue.h"

#include "engine/expr/algebra_exception.h"
#include "engine/expr/derivative_rvalue.h"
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

// An equation becomes left side minus right side, so x^2 = 4 yields x^2 - 4. An operand without
// the Equal tag is returned unchanged, which reads it as an expression already set equal to zero.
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

// The whole call is put in double quotes, which the other writers do not do.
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

// No differentiation rule is applied: the result is a derivative node holding this node and the
// variable.
SymScalar SolveRValue::Derivative(const SymScalar& variable) const {
    return SymScalar(new DerivativeRValue(Self(), variable));
}

}  // namespace qb
