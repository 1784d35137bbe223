// Typeset layouts of sums, products, powers and piecewise definitions. They read the
// tree as it is: signs and quotients are only split off for display, on new nodes.

#include "engine/expr/nodes/divide_rvalue.h"
#include "engine/expr/nodes/piecewise_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_scalar.h"
#include "engine/notation/layout/typeset.h"
#include "engine/expr/stack_depth.h"

namespace qb {

namespace {

bool IsSumNode(const SymScalar& x) {
    return x.IsTag(NodeTag::Sum) || x.IsTag(NodeTag::BinarySum) || x.IsTag(NodeTag::Difference);
}

bool IsProductNode(const SymScalar& x) {
    return x.IsTag(NodeTag::Product) || x.IsTag(NodeTag::BinaryProduct);
}

// The layout, bracketed when the node is a sum.
MUIRef FactorLayout(const SymScalar& x, const LayoutOptions& options) {
    MUIRef layout = x->BuildLayout(options);
    return IsSumNode(x) ? layout->Parenthesize() : layout;
}

}  // namespace

// a + b - c: a negative further term shows its positive part after a minus sign.
CountedRef<MUIObject> SumRValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    const OperandList& terms = Operands();
    if (terms.empty()) return MakeStringLayout(std::wstring());
    MUIRef row = terms.front()->BuildLayout(options);
    for (size_t i = 1; i < terms.size(); ++i) {
        SymScalar positive(nullptr);
        if (terms[i]->ExtractNegation(positive)) {
            row = row->Concatenate(MakeStringLayout(L"-"))
                      ->Concatenate(FactorLayout(positive, options));
        } else {
            row = row->Concatenate(MakeStringLayout(L"+"))
                      ->Concatenate(terms[i]->BuildLayout(options));
        }
    }
    return row;
}

// A quotient when the product has a denominator; otherwise the factors in reverse
// list order separated by middle dots, or a minus sign before the positive part.
CountedRef<MUIObject> ProductRValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    SymScalar numerator(nullptr);
    SymScalar denominator(nullptr);
    SplitNumeratorDenominator(numerator, denominator, false);
    if (!denominator.IsOne()) {
        return MUIRef(
            new MUIDivide(numerator->BuildLayout(options), denominator->BuildLayout(options)));
    }
    SymScalar positive(nullptr);
    if (ExtractNegation(positive)) {
        return MakeStringLayout(L"-")->Concatenate(FactorLayout(positive, options));
    }
    const OperandList& factors = Operands();
    if (factors.empty()) return MakeStringLayout(std::wstring());
    MUIRef row = FactorLayout(factors.front(), options);
    for (size_t i = 1; i < factors.size(); ++i) {
        row = FactorLayout(factors[i], options)
                  ->Concatenate(MakeStringLayout(L"\u00B7"))
                  ->Concatenate(row);
    }
    return row;
}

// x^(-e) as 1 over x^e, x^(1/2) as a root, otherwise the base with a raised exponent.
CountedRef<MUIObject> PowerRValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    SymScalar positive(nullptr);
    if (Exponent()->ExtractNegation(positive)) {
        const SymScalar denominator =
            positive.IsOne() ? Base() : SymScalar(new PowerRValue(Base(), positive));
        return MUIRef(new MUIDivide(MakeStringLayout(L"1"), denominator->BuildLayout(options)));
    }
    if (Exponent()->IsHalf()) return MUIRef(new MUISqrt(Base()->BuildLayout(options)));
    MUIRef base = Base()->BuildLayout(options);
    if (IsSumNode(Base()) || IsProductNode(Base()) || Base().IsTag(NodeTag::Power)) {
        base = base->Parenthesize();
    }
    return MUIRef(new MUISuperscript(base, Exponent()->BuildLayout(options)));
}

// A brace before a table of (value, condition) rows; a piece that is not a pair shows
// "otherwise".
CountedRef<MUIObject> PiecewiseRValue::BuildLayout(const LayoutOptions& options) const {
    CheckStackDepth();
    const OperandList& pieces = Operands();
    if (pieces.empty()) return MakeStringLayout(std::wstring());
    const CountedRef<MUIArray> cases(new MUIArray(static_cast<int32_t>(pieces.size()), 2));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const int32_t row = static_cast<int32_t>(i);
        const SymScalar* value = nullptr;
        const SymScalar* condition = nullptr;
        if (IsPair(pieces[i], &value, &condition)) {
            cases->SetCell(row, 0, (*value)->BuildLayout(options));
            cases->SetCell(row, 1, (*condition)->BuildLayout(options));
        } else {
            cases->SetCell(row, 0, OtherwiseValue(pieces[i])->BuildLayout(options));
            cases->SetCell(row, 1, MakeStringLayout(L"otherwise"));
        }
    }
    return MUIRef(new MUIPiecewise(cases));
}

}  // namespace qb
