// Engine text and content MathML of the operator, relation and logic nodes.
//
// The engine text brackets operands wherever an operator could bind differently:
// powers, quotients, differences and two-operand products bracket both operands,
// (a)^(b); sums and products bracket themselves as a whole, so the two-operand sum,
// which brackets nothing, relies on the operators around it.

#include <string_view>

#include "engine/expr/nodes/binary_operators.h"
#include "engine/expr/nodes/difference_rvalue.h"
#include "engine/expr/nodes/divide_rvalue.h"
#include "engine/expr/nodes/either_or_rvalue.h"
#include "engine/expr/nodes/evaluate_at_rvalue.h"
#include "engine/expr/nodes/function_rvalue.h"
#include "engine/expr/nodes/if_zero_rvalue.h"
#include "engine/expr/nodes/logic_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/stack_depth.h"
#include "engine/expr/nodes/uminus_rvalue.h"
#include "engine/expr/wide_string.h"

namespace qb {

namespace {

// wrap(a) op wrap(b), appended to out.
void WriteBracketedInfix(std::wstring& out, const BinaryRValue& node, const wchar_t* op,
                         int32_t digits) {
    // The brackets go on without a look at the operand, so a number that brackets itself gets two
    // pairs: 2 to the power -3 prints as (2)^((-3)). Only the operands are enclosed; the infix as
    // a whole stays open.
    out += L'(';
    node.Left().WriteText(out, digits);
    out += L')';
    out += op;
    out += L'(';
    node.Right().WriteText(out, digits);
    out += L')';
}

// a op b, appended to out.
void WritePlainInfix(std::wstring& out, const BinaryRValue& node, std::wstring_view op,
                     int32_t digits) {
    // Nothing is bracketed here, so an operand such as a two-operand sum stands bare beside the
    // operator: a+b=c.
    node.Left().WriteText(out, digits);
    out += op;
    node.Right().WriteText(out, digits);
}

}  // namespace

// --- Power ----------------------------------------------------------------------------------

void PowerRValue::WriteText(std::wstring& out, int32_t digits) const {
    WriteBracketedInfix(out, *this, L"^", digits);
}

std::wstring PowerRValue::MathMLName() const { return L"power"; }

// Shared with the product printer, which uses it to move factors below the fraction bar. The
// number test comes first, so a symbolic exponent stays an ordinary power whatever its sign.
// Callers read magnitude only after a true result; for b^(-3) it is 3.
bool NegativeNumberExponent(const PowerRValue& power, SymScalar& magnitude) {
    const SymScalar exponent = power.Exponent();
    return exponent->IsNumber() && exponent->ExtractNegation(magnitude);
}

void PowerRValue::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    CheckStackDepth();
    SymScalar negated(nullptr);
    // Tested before the one-half case, so both can apply in turn: b^(-1/2) becomes 1 over b^(1/2),
    // and that new power takes the square root branch when it is written. The new exponent is no
    // longer negative, so the rewriting ends.
    if (NegativeNumberExponent(*this, negated)) {
        // b^(-m) as 1 / b^m, with b^1 written as b.
        const SymScalar denominator =
            negated.IsOne() ? Base() : SymScalar(new PowerRValue(Base(), negated));
        // The quotient is a temporary that lives until the end of this statement, long enough to
        // be written; the node being printed is not changed.
        SymScalar(new DivideRValue(SymScalar(1), denominator))->WriteMathMLContent(out, digits);
        return;
    }
    // An exponent of one half is written through a temporary square root node, so the root's own
    // writer decides the element.
    if (Exponent()->IsHalf()) {
        SymScalar(new SqrtRValue(Base()))->WriteMathMLContent(out, digits);
        return;
    }
    BinaryRValue::WriteMathMLContent(out, digits);
}

// --- Quotient, difference, two-operand sum and product ----------------------------------------

void DivideRValue::WriteText(std::wstring& out, int32_t digits) const {
    WriteBracketedInfix(out, *this, L"/", digits);
}
std::wstring DivideRValue::MathMLName() const { return L"divide"; }

void DifferenceRValue::WriteText(std::wstring& out, int32_t digits) const {
    // The difference has no brackets around the whole. The product printer adds them, recognising
    // this node, the quotient and the two-operand sum by tag in IsLooseInfixText; a change to the
    // bracketing here has to be matched there.
    WriteBracketedInfix(out, *this, L"-", digits);
}
std::wstring DifferenceRValue::MathMLName() const { return L"minus"; }

void BinarySumRValue::WriteText(std::wstring& out, int32_t digits) const {
    Left().WriteText(out, digits);
    out += L'+';
    Right().WriteText(out, digits);
}
std::wstring BinarySumRValue::MathMLName() const { return L"plus"; }

void BinaryProductRValue::WriteText(std::wstring& out, int32_t digits) const {
    // Bracketed operands keep a sum together, as in (a+b)*(c). The whole needs no outer pair
    // inside a longer product, since x*(a)*(b) has the same value either way it is grouped.
    WriteBracketedInfix(out, *this, L"*", digits);
}
std::wstring BinaryProductRValue::MathMLName() const { return L"times"; }

// --- Relations --------------------------------------------------------------------------------

void EqualRValue::WriteText(std::wstring& out, int32_t digits) const {
    WritePlainInfix(out, *this, L"=", digits);
}
std::wstring EqualRValue::MathMLName() const { return L"eq"; }

void InequalityRValue::WriteText(std::wstring& out, int32_t digits) const {
    WritePlainInfix(out, *this, RelationText(relation_), digits);
}

std::wstring InequalityRValue::MathMLName() const {
    switch (relation_) {
        case kLess:
            return L"lt";
        case kLessOrEqual:
            return L"leq";
        case kGreaterOrEqual:
            return L"geq";
        case kGreater:
            return L"gt";
        default:
            // The empty name is the signal on which WriteMathMLContent below writes nothing.
            return std::wstring();
    }
}

void InequalityRValue::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    // An element with an empty name would not be XML; a relation of unknown code
    // (only a damaged image makes one) writes nothing, like the error leaf.
    if (MathMLName().empty()) return;
    BinaryRValue::WriteMathMLContent(out, digits);
}

// --- Evaluation at a point, negation ----------------------------------------------------------

void EvaluateAtRValue::WriteText(std::wstring& out, int32_t digits) const {
    WritePlainInfix(out, *this, L"|", digits);
}

void EvaluateAtRValue::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    // The engine text shows both operands around the bar; the content form holds just the
    // expression.
    Expression()->WriteMathMLContent(out, digits);
}

void UMinusRValue::WriteText(std::wstring& out, int32_t digits) const {
    // The brackets keep the sign over the whole operand: the negated sum a+b gives -(a+b), where
    // -a+b would negate a alone.
    out += L"-(";
    Argument().WriteText(out, digits);
    out += L')';
}
std::wstring UMinusRValue::OwnName() const { return L"-"; }
// The same element name as the difference; in MathML the number of operands tells negation from
// subtraction.
std::wstring UMinusRValue::MathMLName() const { return L"minus"; }

// --- Logic ------------------------------------------------------------------------------------

void LogicalAndRValue::WriteText(std::wstring& out, int32_t digits) const {
    // The blanks belong to the operator text and set the word off from the brackets.
    WriteBracketedInfix(out, *this, L" and ", digits);
}
std::wstring LogicalAndRValue::MathMLName() const { return L"and"; }

void LogicalOrRValue::WriteText(std::wstring& out, int32_t digits) const {
    WriteBracketedInfix(out, *this, L" or ", digits);
}
std::wstring LogicalOrRValue::MathMLName() const { return L"or"; }

void LogicalNotRValue::WriteText(std::wstring& out, int32_t digits) const {
    // The leading blank is always written, so a negation on the right of a conjunction reads (a)
    // and ( not (b)).
    out += L" not (";
    Argument().WriteText(out, digits);
    out += L')';
}
std::wstring LogicalNotRValue::MathMLName() const { return L"not"; }

// --- Choices ----------------------------------------------------------------------------------

void EitherOrRValue::WriteText(std::wstring& out, int32_t digits) const {
    // The chosen branch is printed without brackets or any trace of the other one.
    // IsLooseInfixText does not ask which branch is preferred and checks both, so a product may
    // bracket more than it needs.
    PreferredBranch().WriteText(out, digits);
}

void EitherOrRValue::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    PreferredBranch()->WriteMathMLContent(out, digits);
}

void IfZeroRValue::WriteText(std::wstring& out, int32_t digits) const {
    // Only this operand is printed, unbracketed, which is why IsLooseInfixText looks through the
    // zero test to it.
    Otherwise().WriteText(out, digits);
}

void IfZeroRValue::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    Otherwise()->WriteMathMLContent(out, digits);
}

// The content writer above goes straight to the operand and does not use this name.
std::wstring IfZeroRValue::MathMLName() const { return L"IfZero"; }

}  // namespace qb
