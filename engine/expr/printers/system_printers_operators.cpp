// Other systems' texts of the operator, relation, logic, list and calculus nodes.
//
// Every operand is printed with the same target's printer, so a constant or an
// infinity deep inside a tree gets the target's spelling. Differences, quotients, the
// two-operand sum and product and the unary minus are written in the target's own
// infix syntax rather than the engine text, which would print pi as U+03C0 and, in
// Java, x^y as an exclusive or.

#include <vector>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/binary_operators.h"
#include "engine/expr/nodes/derivative_rvalue.h"
#include "engine/expr/nodes/difference_rvalue.h"
#include "engine/expr/nodes/divide_rvalue.h"
#include "engine/expr/nodes/if_zero_rvalue.h"
#include "engine/expr/nodes/list_rvalue.h"
#include "engine/expr/nodes/logic_rvalue.h"
#include "engine/expr/printers/operand_texts.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/printers/system_printers.h"
#include "engine/expr/nodes/uminus_rvalue.h"

namespace qb {

namespace {

bool UsesCurlyLists(PrintTarget target) {
    return target == PrintTarget::kMathematica || target == PrintTarget::kJava ||
           target == PrintTarget::kNSpire;
}

// open, each operand's text for the target with separator between neighbours, close.
std::wstring JoinFor(const NaryRValue::OperandList& operands, PrintTarget target, int32_t option,
                     const wchar_t* open, const wchar_t* separator, const wchar_t* close) {
    const std::vector<std::wstring> texts = OperandTexts(
        operands, [&](const SymScalar& op) { return PrintFor(op, target, option); });
    std::wstring text = open;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) text += separator;
        text += texts[i];
    }
    return text + close;
}

// The same appended to out.
void WriteJoinFor(std::wstring& out, const NaryRValue::OperandList& operands, PrintTarget target,
                  int32_t option, const wchar_t* open, const wchar_t* separator,
                  const wchar_t* close) {
    out += open;
    WriteOperandTexts(out, operands, separator, [&](std::wstring& text, const SymScalar& op) {
        WriteFor(text, op, target, option);
    });
    out += close;
}

std::wstring Wrapped(const SymScalar& operand, PrintTarget target, int32_t option) {
    return RValue::Parenthesize(PrintFor(operand, target, option));
}

// The same appended to out.
void WriteWrapped(std::wstring& out, const SymScalar& operand, PrintTarget target,
                  int32_t option) {
    out += L'(';
    WriteFor(out, operand, target, option);
    out += L')';
}

// (wrap(a) op wrap(b)), preceded by the infinity words of MuPAD, Derive and Maxima when
// the node's value is infinite (as the default printers of those targets do).
void WriteWrappedInfix(std::wstring& out, const BinaryRValue& node, PrintTarget target,
                       int32_t option, const wchar_t* op) {
    const std::wstring word = InfinityWordFor(node, target);
    if (!word.empty()) {
        out += word;
        return;
    }
    // Bracketed as a whole too: as an operand of a sum or product, (a)-(b) would
    // otherwise give its left operand to the neighbouring operator.
    out += L'(';
    WriteWrapped(out, node.Left(), target, option);
    out += op;
    WriteWrapped(out, node.Right(), target, option);
    out += L')';
}

// The default printer of RValue (engine text, or infinity words), bypassing the kind.
std::wstring DefaultText(const RValue& node, PrintTarget target, int32_t option) {
    switch (target) {
        case PrintTarget::kMathematica:
            return node.RValue::ToMathematica(option);
        case PrintTarget::kJava:
            return node.RValue::ToJava();
        case PrintTarget::kMaple:
            return node.RValue::ToMaple(option);
        case PrintTarget::kMupad:
            return node.RValue::ToMupad(option);
        case PrintTarget::kDerive:
            return node.RValue::ToDerive(option);
        case PrintTarget::kMaxima:
            return node.RValue::ToMaxima(option);
        case PrintTarget::kNSpire:
            return node.RValue::ToNSpire(option);
    }
    return node.ToText(15);
}

}  // namespace

// --- Sums, products, lists --------------------------------------------------------------

void SumRValue::WriteSystemText(std::wstring& out, PrintTarget target, int32_t option) const {
    WriteJoinFor(out, Operands(), target, option, L"(", L"+", L")");
}

void ProductRValue::WriteSystemText(std::wstring& out, PrintTarget target, int32_t option) const {
    WriteJoinFor(out, Operands(), target, option, L"(", L"*", L")");
}

std::wstring ListRValue::SystemText(PrintTarget target, int32_t option) const {
    return UsesCurlyLists(target) ? JoinFor(Operands(), target, option, L"{", L",", L"}")
                                  : JoinFor(Operands(), target, option, L"[", L",", L"]");
}

// --- Arithmetic operators ------------------------------------------------------------------

void PowerRValue::WriteSystemText(std::wstring& out, PrintTarget target, int32_t option) const {
    if (target == PrintTarget::kJava) {
        out += L"Math.pow(";
        WriteFor(out, Base(), target, option);
        out += L',';
        WriteFor(out, Exponent(), target, option);
        out += L')';
        return;
    }
    WriteWrapped(out, Base(), target, option);
    out += L'^';
    WriteWrapped(out, Exponent(), target, option);
}

void DifferenceRValue::WriteSystemText(std::wstring& out, PrintTarget target,
                                       int32_t option) const {
    WriteWrappedInfix(out, *this, target, option, L"-");
}

void DivideRValue::WriteSystemText(std::wstring& out, PrintTarget target, int32_t option) const {
    // Java divides two int literals as integers: the numerator is made a double.
    if (target == PrintTarget::kJava) {
        out += L"((double)";
        WriteWrapped(out, Left(), target, option);
        out += L'/';
        WriteWrapped(out, Right(), target, option);
        out += L')';
        return;
    }
    WriteWrappedInfix(out, *this, target, option, L"/");
}

void BinarySumRValue::WriteSystemText(std::wstring& out, PrintTarget target,
                                      int32_t option) const {
    const std::wstring word = InfinityWordFor(*this, target);
    if (!word.empty()) {
        out += word;
        return;
    }
    out += L'(';
    WriteFor(out, Left(), target, option);
    out += L'+';
    WriteFor(out, Right(), target, option);
    out += L')';
}

void BinaryProductRValue::WriteSystemText(std::wstring& out, PrintTarget target,
                                          int32_t option) const {
    WriteWrappedInfix(out, *this, target, option, L"*");
}

void UMinusRValue::WriteSystemText(std::wstring& out, PrintTarget target, int32_t option) const {
    out += L'-';
    WriteWrapped(out, Argument(), target, option);
}

// --- Relations and logic ---------------------------------------------------------------

std::wstring EqualRValue::SystemText(PrintTarget target, int32_t option) const {
    const bool doubled = target == PrintTarget::kMathematica || target == PrintTarget::kJava;
    return PrintFor(Left(), target, option) + (doubled ? L"==" : L"=") +
           PrintFor(Right(), target, option);
}

std::wstring InequalityRValue::SystemText(PrintTarget target, int32_t option) const {
    return PrintFor(Left(), target, option) + RelationText(RelationCode()) +
           PrintFor(Right(), target, option);
}

std::wstring LogicalAndRValue::SystemText(PrintTarget target, int32_t option) const {
    return Wrapped(Left(), target, option) + (target == PrintTarget::kJava ? L" && " : L" and ") +
           Wrapped(Right(), target, option);
}

std::wstring LogicalOrRValue::SystemText(PrintTarget target, int32_t option) const {
    return Wrapped(Left(), target, option) + (target == PrintTarget::kJava ? L" || " : L" or ") +
           Wrapped(Right(), target, option);
}

std::wstring LogicalNotRValue::SystemText(PrintTarget target, int32_t option) const {
    return (target == PrintTarget::kJava ? L"!" : L"not ") + Wrapped(Argument(), target, option);
}

// --- Calculus and the conditional ----------------------------------------------------------

std::wstring DerivativeRValue::SystemText(PrintTarget target, int32_t option) const {
    if (target != PrintTarget::kNSpire) return DefaultText(*this, target, option);
    return L"d(" + PrintFor(Expression(), target, option) + L"," +
           PrintFor(Variable(), target, option) + L")";
}

std::wstring IfZeroRValue::SystemText(PrintTarget target, int32_t option) const {
    if (target != PrintTarget::kJava) return DefaultText(*this, target, option);
    // Bracketed as a whole: the conditional operator binds loosest, and an operator in
    // front of it would otherwise take the test's magnitude as its operand.
    return L"(Math.abs(" + PrintFor(Test(), target, option) + L")<1.0e-7 ? " +
           PrintFor(Operand(1), target, option) + L" : " + PrintFor(Otherwise(), target, option) +
           L")";
}

}  // namespace qb
