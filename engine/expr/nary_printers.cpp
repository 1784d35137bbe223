// Engine text and content MathML of sums, products, lists and piecewise nodes.

#include "engine/expr/list_rvalue.h"
#include "engine/expr/piecewise_rvalue.h"
#include "engine/expr/product_rvalue.h"
#include "engine/expr/sum_rvalue.h"
#include "engine/expr/wide_string.h"

namespace qb {

namespace {

// A numerator or denominator of a product's quotient form. A product is written as
// the times element over its factors: the split already took every factor apart, so
// splitting it again could only repeat itself.
std::wstring QuotientPartContent(const SymScalar& part, int32_t digits) {
    if (const NaryRValue* product = part.As<ProductRValue>()) {
        return product->NaryRValue::ToMathMLContent(digits);
    }
    return part->ToMathMLContent(digits);
}

}  // namespace

std::wstring SumRValue::ToText(int32_t digits) const {
    return JoinOperandTexts(L"(", L"+", L")", digits);
}

std::wstring ProductRValue::ToText(int32_t digits) const {
    return JoinOperandTexts(L"(", L"*", L")", digits);
}

std::wstring ProductRValue::ToMathMLContent(int32_t digits) const {
    SymScalar numerator(nullptr);
    SymScalar denominator(nullptr);
    SplitNumeratorDenominator(numerator, denominator, false);
    if (denominator.IsOne()) return NaryRValue::ToMathMLContent(digits);
    return ApplyElement(EmptyTag(L"divide") + QuotientPartContent(numerator, digits) +
                        QuotientPartContent(denominator, digits));
}

std::wstring ListRValue::ToText(int32_t digits) const {
    return JoinOperandTexts(L"{", L",", L"}", digits);
}

std::wstring PiecewiseRValue::ToText(int32_t digits) const {
    return JoinOperandTexts(L"piecewise(", L",", L")", digits);
}

std::wstring PiecewiseRValue::ToMathMLContent(int32_t digits) const {
    std::wstring pieces;
    for (const SymScalar& piece : Operands()) {
        const SymScalar* value = nullptr;
        const SymScalar* condition = nullptr;
        if (IsPair(piece, &value, &condition)) {
            pieces += Element(L"piece", (*value)->ToMathMLContent(digits) +
                                            (*condition)->ToMathMLContent(digits));
        } else {
            pieces += Element(L"otherwise", OtherwiseValue(piece)->ToMathMLContent(digits));
        }
    }
    return Element(L"piecewise", pieces);
}

}  // namespace qb
