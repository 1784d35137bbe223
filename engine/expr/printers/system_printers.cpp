// Dispatch of the other systems' printers and the leaves that answer them: numbers,
// pi and the infinities.

#include "engine/expr/printers/system_printers.h"

#include <cmath>

#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/stack_depth.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/text_limit.h"

namespace qb {

std::wstring PrintFor(const RValue& node, PrintTarget target, int32_t option) {
    // Every operand of the other systems' printers comes through here: the one place
    // that keeps a deep tree from overflowing the stack.
    CheckStackDepth();
    switch (target) {
        case PrintTarget::kMathematica:
            return node.ToMathematica(option);
        case PrintTarget::kJava:
            return node.ToJava();
        case PrintTarget::kMaple:
            return node.ToMaple(option);
        case PrintTarget::kMupad:
            return node.ToMupad(option);
        case PrintTarget::kDerive:
            return node.ToDerive(option);
        case PrintTarget::kMaxima:
            return node.ToMaxima(option);
        case PrintTarget::kNSpire:
            return node.ToNSpire(option);
    }
    return node.ToText(15);
}

std::wstring PrintFor(const SymScalar& expression, PrintTarget target, int32_t option) {
    return PrintFor(expression.Node(), target, option);
}

void WriteFor(std::wstring& out, const SymScalar& expression, PrintTarget target, int32_t option) {
    CheckStackDepth();  // as in PrintFor
    expression.Node().WriteSystemText(out, target, option);
    CheckTextLength(out);
}

void RValue::WriteSystemText(std::wstring& out, PrintTarget target, int32_t option) const {
    out += PrintFor(*this, target, option);
    CheckTextLength(out);
}

std::wstring InfinityWordFor(const RValue& node, PrintTarget target) {
    const wchar_t* word = nullptr;
    switch (target) {
        case PrintTarget::kMupad:
            word = L"infinity";
            break;
        case PrintTarget::kDerive:
        case PrintTarget::kMaxima:
            word = L"inf";
            break;
        default:
            return std::wstring();
    }
    // The value field is tested first (an infinity carries +1 or -1 there), then the
    // kind, as the default printers do.
    const HBReal v = node.NumericValue();
    if (v.GetValue() == 0.0) return std::wstring();
    if (v.GetKind() == HBReal::Kind::PlusInfinity) return word;
    if (v.GetKind() == HBReal::Kind::MinusInfinity) return L"-" + std::wstring(word);
    return std::wstring();
}

// --- Numbers in Java ---------------------------------------------------------------------

namespace {

// The decimal value with 15 digits. Java reads a digit string without a point as an
// int literal, which must fit 32 bits: larger whole values get ".0" to be doubles.
std::wstring JavaNumber(const HBReal& value) {
    std::wstring text = value.ToString(15);
    if (text.find_first_not_of(L"-0123456789") == std::wstring::npos &&
        std::fabs(value.GetValue()) > 2147483647.0) {
        text += L".0";
    }
    return text;
}

}  // namespace

std::wstring RVInteger::ToJava() const { return JavaNumber(NumericValue()); }
std::wstring RVRational::ToJava() const { return JavaNumber(NumericValue()); }

// --- Pi and the infinities ------------------------------------------------------------

std::wstring RVPi::SystemText(PrintTarget target, int32_t) const {
    switch (target) {
        case PrintTarget::kMathematica:
        case PrintTarget::kMaple:
            return L"Pi";
        case PrintTarget::kJava:
            return L"Math.PI";
        case PrintTarget::kMupad:
        case PrintTarget::kDerive:
            return L"PI";
        case PrintTarget::kMaxima:
            return L"%pi";
        case PrintTarget::kNSpire:
            return L"pi";
    }
    return ToText(15);
}

std::wstring RVInfiniteNumber::SystemText(PrintTarget target, int32_t) const {
    const wchar_t* word = L"";
    switch (target) {
        case PrintTarget::kMathematica:
            word = L"Infinity";
            break;
        case PrintTarget::kJava:
            word = L"Double.POSITIVE_INFINITY";
            break;
        case PrintTarget::kMaple:
        case PrintTarget::kMupad:
        case PrintTarget::kNSpire:
            word = L"infinity";
            break;
        case PrintTarget::kDerive:
        case PrintTarget::kMaxima:
            word = L"inf";
            break;
    }
    if (IsPlus()) return word;
    // Bracketed like the engine text, except where the plain word is the target's
    // usual spelling of minus infinity.
    if (target == PrintTarget::kMupad || target == PrintTarget::kDerive ||
        target == PrintTarget::kMaxima) {
        return L"-" + std::wstring(word);
    }
    return L"(-" + std::wstring(word) + L")";
}

}  // namespace qb
