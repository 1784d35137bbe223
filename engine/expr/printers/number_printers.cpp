// Engine text and content MathML of the number leaves.
//
// Negative numbers are bracketed in the engine text, so that an operator in front of
// them reads unambiguously: x plus minus three is (x+(-3)). The content form writes
// the plain signed number inside the cn element, which is valid MathML; the MathML
// reader drops brackets from numbers, so texts written with them still read back.

#include "engine/expr/printers/mathml_content.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_real.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/wide_string.h"

namespace qb {

namespace {

constexpr wchar_t kPiText[] = L"\u03C0";
constexpr wchar_t kInfinityText[] = L"\u221E";

std::wstring PlusInfinityElement() { return ContentNumberElement(L"constant", L"&infin;"); }

}  // namespace

std::wstring RVInteger::ToText(int32_t) const {
    const std::wstring text = value_.ToString();
    return IsNegative() ? Parenthesize(text) : text;
}

void RVInteger::WriteMathMLContent(std::wstring& out, int32_t) const {
    out += ContentNumberElement(L"integer", value_.ToString());
}

std::wstring RVRational::ToText(int32_t) const {
    const std::wstring text = Numerator().ToString() + L"/" + Denominator().ToString();
    return SignCode() == kSignNegative ? Parenthesize(text) : text;
}

void RVRational::WriteMathMLContent(std::wstring& out, int32_t) const {
    out += ContentNumberElement(
        L"rational", Numerator().ToString() + EmptyTag(L"sep") + Denominator().ToString());
}

std::wstring RVReal::ToText(int32_t digits) const {
    const std::wstring text = value_.ToString(digits);
    // The value fields decide: minus infinity (value -1) is bracketed, a negative
    // value too small to print ("0") as well.
    return value_ >= HBReal(0.0) ? text : Parenthesize(text);
}

void RVReal::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    out += ContentNumberElement(L"real", value_.ToString(digits));
}

std::wstring RVPi::ToText(int32_t) const { return kPiText; }

void RVPi::WriteMathMLContent(std::wstring& out, int32_t) const {
    out += ContentNumberElement(L"constant", L"&pi;");
}

std::wstring RVInfiniteNumber::ToText(int32_t) const {
    return IsPlus() ? std::wstring(kInfinityText)
                    : Parenthesize(L"-" + std::wstring(kInfinityText));
}

void RVInfiniteNumber::WriteMathMLContent(std::wstring& out, int32_t) const {
    out += IsPlus() ? PlusInfinityElement() : ApplyElement(EmptyTag(L"minus") + PlusInfinityElement());
}

std::wstring RVIndeterminate::ToText(int32_t) const { return L"indeterminate"; }

}  // namespace qb
