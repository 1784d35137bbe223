// Other systems' texts of the operator, relation, logic, list and calculus nodes.
//
// Every operand is printed with the same target's printer, so a constant or an
// infinity deep inside a tree gets the target's spelling. Differences, quotients, the
// two-operand sum and product and the unary minus are written in the target's own
// infix syntax rather than the engine text, which would print pi as U+03C0 and, in
// Java, x^y as an exclusive or.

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

// open, each operand's text for the target with separator between neighbours, close,
// appended to out.
void WriteJoinFor(std::wstring& out, const NaryRValue::OperandList& operands, PrintTarget target,
                  int32_t option, const wchar_t* open, const wchar_t* separator,
                  const wchar_t* close) {
    out += open;
    WriteOperandTexts(out, operands, separator, [&](std::wstring& text, const SymScalar& op) {
        WriteFor(text, op, target, option);
    });
    out += close;
}

// The operand's text for the target in brackets, appended to out.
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

// What the default printers of RValue write (the engine text, or the infinity words of
// the targets that have them), bypassing the kind's own printer, appended to out.
void WriteDefaultText(std::wstring& out, const RValue& node, PrintTarget target) {
    const std::wstring word = InfinityWordFor(node, target);
    if (word.empty()) {
        node.WriteText(out, 15);
    } else {
        out += word;
    }
}

}  // namespace

// --- Sums, products, lists --------------------------------------------------------------

void SumRValue::WriteSystemText(std::wstring& out, PrintTarget target, int32_t option) const {
    WriteJoinFor(out, Operands(), target, option, L"(", L"+", L")");
}

void ProductRValue::WriteSystemText(std::wstring& out, PrintTarget target, int32_t option) const {
    WriteJoinFor(out, Operands(), target, option, L"(", L"*", L")");
}

void ListRValue::WriteSystemText(std::wstring& out, PrintTarget target, int32_t option) const {
    if (UsesCurlyLists(target)) {
        WriteJoinFor(out, Operands(), target, option, L"{", L",", L"}");
    } else {
        WriteJoinFor(out, Operands(), target, option, L"[", L",", L"]");
    }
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

void EqualRValue::WriteSystemText(std::wstring& out, PrintTarget target, int32_t option) const {
    const bool doubled = target == PrintTarget::kMathematica || target == PrintTarget::kJava;
    WriteFor(out, Left(), target, option);
    out += doubled ? L"==" : L"=";
    WriteFor(out, Right(), target, option);
}

void InequalityRValue::WriteSystemText(std::wstring& out, PrintTarget target,
                                       int32_t option) const {
    WriteFor(out, Left(), target, option);
    out += RelationText(RelationCode());
    WriteFor(out, Right(), target, option);
}

void LogicalAndRValue::WriteSystemText(std::wstring& out, PrintTarget target,
                                       int32_t option) const {
    WriteWrapped(out, Left(), target, option);
    out += target == PrintTarget::kJava ? L" && " : L" and ";
    WriteWrapped(out, Right(), target, option);
}

void LogicalOrRValue::WriteSystemText(std::wstring& out, PrintTarget target,
                                      int32_t option) const {
    WriteWrapped(out, Left(), target, option);
    out += target == PrintTarget::kJava ? L" || " : L" or ";
    WriteWrapped(out, Right(), target, option);
}

void LogicalNotRValue::WriteSystemText(std::wstring& out, PrintTarget target,
                                       int32_t option) const {
    out += target == PrintTarget::kJava ? L"!" : L"not ";
    WriteWrapped(out, Argument(), target, option);
}

// --- Calculus and the conditional ----------------------------------------------------------

void DerivativeRValue::WriteSystemText(std::wstring& out, PrintTarget target,
                                       int32_t option) const {
    if (target != PrintTarget::kNSpire) {
        WriteDefaultText(out, *this, target);
        return;
    }
    out += L"d(";
    WriteFor(out, Expression(), target, option);
    out += L',';
    WriteFor(out, Variable(), target, option);
    out += L')';
}

void IfZeroRValue::WriteSystemText(std::wstring& out, PrintTarget target, int32_t option) const {
    if (target != PrintTarget::kJava) {
        WriteDefaultText(out, *this, target);
        return;
    }
    // Bracketed as a whole: the conditional operator binds loosest, and an operator in
    // front of it would otherwise take the test's magnitude as its operand.
    out += L"(Math.abs(";
    WriteFor(out, Test(), target, option);
    out += L")<1.0e-7 ? ";
    WriteFor(out, Operand(1), target, option);
    out += L" : ";
    WriteFor(out, Otherwise(), target, option);
    out += L')';
}

}  // namespace qb
