/*
 * Writes an unevaluated sum as text for several algebra systems and as content MathML. The text
 * writers share one template that fixes the operand order; they differ in the literal pieces
 * between the operands and in the callback that prints an operand. That callback calls the same
 * system's writer again, so nested expressions come out in the syntax of the whole.
 */
#include "engine/expr/nodes/unevaluated_sum_rvalue.h"

#include "engine/expr/algebra_exception.h"
#include "engine/expr/printers/mathml_content.h"
#include "engine/expr/wide_string.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

namespace {

// open f sep1 k sep2 lo sep3 hi close, each operand printed by print.
template <class Print>
std::wstring SumCall(const UnevaluatedSumRValue& node, const wchar_t* open, const wchar_t* sep1,
                     const wchar_t* sep2, const wchar_t* sep3, const wchar_t* close, Print print) {
    // The chain starts with a literal plus a std::wstring, so each + joins strings; two literals
    // side by side would not compile.
    return open + print(node.Summand()) + sep1 + print(node.Index()) + sep2 + print(node.Lower()) +
           sep3 + print(node.Upper()) + close;
}

}  // namespace

SymScalar UnevaluatedSumRValue::Rebuild(const SymScalar& summand, const SymScalar& index,
                                        const SymScalar& lower, const SymScalar& upper) const {
    return SymScalar(new UnevaluatedSumRValue(summand, index, lower, upper));
}

std::wstring UnevaluatedSumRValue::ToText(int32_t digits) const {
    return SumCall(*this, L"sum(", L",", L"=", L",", L")",
                   [&](const SymScalar& x) { return x.ToText(digits); });
}

std::wstring UnevaluatedSumRValue::ToMathematica(int32_t option) const {
    // The braces belong to the separators: a sum of k from 1 to 5 becomes Sum[k,{k,1,5}].
    return SumCall(*this, L"Sum[", L",{", L",", L",", L"}]",
                   [&](const SymScalar& x) { return x->ToMathematica(option); });
}

std::wstring UnevaluatedSumRValue::ToMaple(int32_t option) const {
    // Maple takes the bounds as one range, so the same sum becomes sum(k,k=1..5).
    return SumCall(*this, L"sum(", L",", L"=", L"..", L")",
                   [&](const SymScalar& x) { return x->ToMaple(option); });
}

std::wstring UnevaluatedSumRValue::ToMupad(int32_t option) const {
    return SumCall(*this, L"sum(", L",", L",", L",", L")",
                   [&](const SymScalar& x) { return x->ToMupad(option); });
}

std::wstring UnevaluatedSumRValue::ToDerive(int32_t option) const {
    return SumCall(*this, L"sum(", L",", L",", L",", L")",
                   [&](const SymScalar& x) { return x->ToDerive(option); });
}

std::wstring UnevaluatedSumRValue::ToMaxima(int32_t option) const {
    return SumCall(*this, L"sum(", L",", L",", L",", L")",
                   [&](const SymScalar& x) { return x->ToMaxima(option); });
}

std::wstring UnevaluatedSumRValue::ToNSpire(int32_t option) const {
    return SumCall(*this, L"sum(", L",", L",", L",", L")",
                   [&](const SymScalar& x) { return x->ToNSpire(option); });
}

void UnevaluatedSumRValue::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    AppendOpenTag(out, L"apply");
    out += OperatorElement(MathMLName());
    WriteContentElement(out, L"bvar", Index(), digits);
    WriteContentElement(out, L"lowlimit", Lower(), digits);
    WriteContentElement(out, L"uplimit", Upper(), digits);
    // The summand is operand 0 but goes last, because content MathML puts the bound variable and
    // limits between the operator and its argument. It gets no wrapper element of its own.
    Summand()->WriteMathMLContent(out, digits);
    AppendCloseTag(out, L"apply");
}

}  // namespace qb
