/*
 * Copies and writes out definite and indefinite integral nodes; the numeric and symbolic work is
 * declared in the header and defined elsewhere. Each text printer hands its target's punctuation
 * and a lambda that prints one operand to a shared call template, one template per node type. The
 * lambda carries the digits or option setting down to the operands, so a nested integral is
 * written in the same target syntax. MathML content is built separately, because there the
 * integrand comes last instead of first.
 */
#include "engine/expr/nodes/integral_rvalue.h"

#include "engine/expr/algebra_exception.h"
#include "engine/expr/printers/mathml_content.h"
#include "engine/expr/wide_string.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

namespace {

// The definite integral's call: open f sep1 x sep2 lo sep3 hi close, each operand
// printed by print.
template <class Print>
std::wstring DefiniteCall(const IntegralRValue& node, const wchar_t* open, const wchar_t* sep1,
                          const wchar_t* sep2, const wchar_t* sep3, const wchar_t* close,
                          Print print) {
    // The operands appear in stored order and only the punctuation varies. C++ does not fix the
    // order in which the four print calls run, so print must not depend on what an earlier call
    // did.
    return open + print(node.Integrand()) + sep1 + print(node.Variable()) + sep2 +
           print(node.Lower()) + sep3 + print(node.Upper()) + close;
}

// The comma between the two operands is fixed here, since the indefinite forms differ only in
// function name and brackets.
template <class Print>
std::wstring IndefiniteCall(const IndefiniteIntegralRValue& node, const wchar_t* open,
                            const wchar_t* close, Print print) {
    return open + print(node.Integrand()) + L"," + print(node.Variable()) + close;
}

}  // namespace

// --- IntegralRValue ----------------------------------------------------------------------

SymScalar IntegralRValue::Rebuild(const SymScalar& integrand, const SymScalar& variable,
                                  const SymScalar& lower, const SymScalar& upper) const {
    // Going through the constructor gives the copy a stale cache stamp, so a value integrated for
    // the old operands is not reused for the new ones.
    return SymScalar(new IntegralRValue(integrand, variable, lower, upper));
}

std::wstring IntegralRValue::ToText(int32_t digits) const {
    return DefiniteCall(*this, L"integrate(", L",", L",", L",", L")",
                        [&](const SymScalar& x) { return x.ToText(digits); });
}

std::wstring IntegralRValue::ToMathematica(int32_t option) const {
    // Mathematica takes the variable and its bounds as one braced list, so the brace opens in the
    // first separator and closes in the last text: f, x, 0, 1 give Integrate[f,{x,0,1}].
    return DefiniteCall(*this, L"Integrate[", L",{", L",", L",", L"}]",
                        [&](const SymScalar& x) { return x->ToMathematica(option); });
}

std::wstring IntegralRValue::ToMaple(int32_t option) const {
    // Maple writes the bounds as a range bound to the variable: f, x, 0, 1 give int(f,x=0..1).
    return DefiniteCall(*this, L"int(", L",", L"=", L"..", L")",
                        [&](const SymScalar& x) { return x->ToMaple(option); });
}

std::wstring IntegralRValue::ToMupad(int32_t option) const {
    return DefiniteCall(*this, L"int(", L",", L",", L",", L")",
                        [&](const SymScalar& x) { return x->ToMupad(option); });
}

std::wstring IntegralRValue::ToDerive(int32_t option) const {
    return DefiniteCall(*this, L"int(", L",", L",", L",", L")",
                        [&](const SymScalar& x) { return x->ToDerive(option); });
}

std::wstring IntegralRValue::ToMaxima(int32_t option) const {
    return DefiniteCall(*this, L"int(", L",", L",", L",", L")",
                        [&](const SymScalar& x) { return x->ToMaxima(option); });
}

std::wstring IntegralRValue::ToNSpire(int32_t option) const {
    return DefiniteCall(*this, L"int(", L",", L",", L",", L")",
                        [&](const SymScalar& x) { return x->ToNSpire(option); });
}

// The qualifiers go between the operator and the integrand, as content MathML orders an apply
// element. The integrand is therefore written last although it is operand 0, and it writes its own
// content directly, without a wrapping element. The closing tag must match the apply opened at the
// start.
void IntegralRValue::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    AppendOpenTag(out, L"apply");
    out += OperatorElement(MathMLName());
    WriteContentElement(out, L"bvar", Variable(), digits);
    WriteContentElement(out, L"lowlimit", Lower(), digits);
    WriteContentElement(out, L"uplimit", Upper(), digits);
    Integrand()->WriteMathMLContent(out, digits);
    AppendCloseTag(out, L"apply");
}

// --- IndefiniteIntegralRValue ------------------------------------------------------------

SymScalar IndefiniteIntegralRValue::Rebuild(const SymScalar& integrand,
                                            const SymScalar& variable) const {
    return SymScalar(new IndefiniteIntegralRValue(integrand, variable));
}

std::wstring IndefiniteIntegralRValue::ToText(int32_t digits) const {
    // The function name is the same as for the definite integral; only the operand count tells
    // them apart in the text, integrate(f,x) against integrate(f,x,0,1).
    return IndefiniteCall(*this, L"integrate(", L")",
                          [&](const SymScalar& x) { return x.ToText(digits); });
}

std::wstring IndefiniteIntegralRValue::ToMathematica(int32_t option) const {
    // With no bounds to group, the variable stands without braces: Integrate[f,x].
    return IndefiniteCall(*this, L"Integrate[", L"]",
                          [&](const SymScalar& x) { return x->ToMathematica(option); });
}

std::wstring IndefiniteIntegralRValue::ToMaple(int32_t option) const {
    return IndefiniteCall(*this, L"int(", L")",
                          [&](const SymScalar& x) { return x->ToMaple(option); });
}

std::wstring IndefiniteIntegralRValue::ToMupad(int32_t option) const {
    return IndefiniteCall(*this, L"int(", L")",
                          [&](const SymScalar& x) { return x->ToMupad(option); });
}

std::wstring IndefiniteIntegralRValue::ToDerive(int32_t option) const {
    return IndefiniteCall(*this, L"int(", L")",
                          [&](const SymScalar& x) { return x->ToDerive(option); });
}

std::wstring IndefiniteIntegralRValue::ToMaxima(int32_t option) const {
    return IndefiniteCall(*this, L"int(", L")",
                          [&](const SymScalar& x) { return x->ToMaxima(option); });
}

std::wstring IndefiniteIntegralRValue::ToNSpire(int32_t option) const {
    return IndefiniteCall(*this, L"int(", L")",
                          [&](const SymScalar& x) { return x->ToNSpire(option); });
}

// Only the variable is written as a qualifier. The lower bound of 0 used for the numeric value
// does not appear, so the content reads as an integral without limits.
void IndefiniteIntegralRValue::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    AppendOpenTag(out, L"apply");
    out += OperatorElement(MathMLName());
    WriteContentElement(out, L"bvar", Variable(), digits);
    Integrand()->WriteMathMLContent(out, digits);
    AppendCloseTag(out, L"apply");
}

}  // namespace qb
