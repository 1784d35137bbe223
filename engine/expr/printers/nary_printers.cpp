// Engine text and content MathML of sums, products, lists and piecewise nodes.

#include <vector>

#include "engine/expr/nodes/list_rvalue.h"
#include "engine/expr/printers/operand_texts.h"
#include "engine/expr/nodes/piecewise_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/stack_depth.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/text_limit.h"
#include "engine/expr/wide_string.h"

namespace qb {

namespace {

// The factors of a product's quotient form, read off the factors as they stand: a
// rational p/q gives p above (unless it is 1) and q below, a power with a negative
// number exponent gives its base to the positive exponent below, every other factor
// stays above. Nothing is simplified: a printer shows the tree it is given.
struct QuotientFactors {
    std::vector<SymScalar> above;
    std::vector<SymScalar> below;
};

QuotientFactors SplitForPrinting(const NaryRValue::OperandList& factors) {
    QuotientFactors parts;
    for (const SymScalar& f : factors) {
        if (const RVRational* rational = f.As<RVRational>()) {
            if (!(rational->Numerator().IsUnitMagnitude() && !rational->Numerator().IsNegative())) {
                parts.above.emplace_back(new RVInteger(rational->Numerator()));
            }
            parts.below.emplace_back(new RVInteger(rational->Denominator()));
            continue;
        }
        SymScalar magnitude(nullptr);
        if (const PowerRValue* power = f.As<PowerRValue>();
            power != nullptr && NegativeNumberExponent(*power, magnitude)) {
            parts.below.push_back(magnitude.IsOne()
                                      ? power->Base()
                                      : SymScalar(new PowerRValue(power->Base(), magnitude)));
            continue;
        }
        parts.above.push_back(f);
    }
    return parts;
}

// Writes the content of one side of the quotient: 1 when empty, the factor alone, or
// the times element over the factors.
void WriteQuotientPart(std::wstring& out, const std::vector<SymScalar>& factors, int32_t digits) {
    if (factors.empty()) {
        SymScalar(1)->WriteMathMLContent(out, digits);
        return;
    }
    if (factors.size() == 1) {
        factors.front()->WriteMathMLContent(out, digits);
        return;
    }
    AppendOpenTag(out, L"apply");
    out += EmptyTag(L"times");
    for (const SymScalar& f : factors) {
        f->WriteMathMLContent(out, digits);
        CheckTextLength(out);
    }
    AppendCloseTag(out, L"apply");
}

// The engine text of the node is an infix text that a neighbouring '*' would split:
// a difference "(a)-(b)", a two-operand sum "a+b" (bracketing neither itself nor its
// operands) or a quotient "(a)/(b)". Nodes that print one operand's text alone (the
// count wrapper, the zero test, a defined variable; the either-or node, one of two)
// are looked through.
bool IsLooseInfixText(const RValue& node);

bool IsLooseInfixOperand(const RValue& node, int32_t i) {
    const SymScalar* operand = node.OperandAt(i);
    return operand != nullptr && !operand->IsEmpty() && IsLooseInfixText(operand->Node());
}

bool IsLooseInfixText(const RValue& node) {
    CheckStackDepth();  // a chain of defined variables is followed to its end
    switch (node.TypeTag()) {
        case NodeTag::Difference:
        case NodeTag::BinarySum:
        case NodeTag::Divide:
            return true;
        case NodeTag::ScalarPlusCount:
            return IsLooseInfixOperand(node, 0);
        case NodeTag::IfZero:
            return IsLooseInfixOperand(node, 2);
        case NodeTag::EitherOr:
            return IsLooseInfixOperand(node, 0) || IsLooseInfixOperand(node, 1);
        case NodeTag::Variable: {
            const auto& variable = static_cast<const RVVariable&>(node);
            return variable.IsDefined() && !variable.Definition().IsEmpty() &&
                   IsLooseInfixText(variable.Definition().Node());
        }
        default:
            return false;
    }
}

}  // namespace

void SumRValue::WriteText(std::wstring& out, int32_t digits) const {
    WriteJoinedOperandTexts(out, L"(", L"+", L")", digits);
}

void ProductRValue::WriteText(std::wstring& out, int32_t digits) const {
    CheckStackDepth();
    // A factor that is a difference, quotient or two-operand sum is bracketed as a
    // whole: (x*(a)-(b)) would read as x*a - b.
    out += L'(';
    WriteOperandTexts(out, Operands(), L"*", [digits](std::wstring& text, const SymScalar& op) {
        const bool loose = IsLooseInfixText(op.Node());
        if (loose) text += L'(';
        op.WriteText(text, digits);
        if (loose) text += L')';
    });
    out += L')';
}

void ProductRValue::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    CheckStackDepth();
    const QuotientFactors parts = SplitForPrinting(Operands());
    if (parts.below.empty()) {
        NaryRValue::WriteMathMLContent(out, digits);
        return;
    }
    AppendOpenTag(out, L"apply");
    out += EmptyTag(L"divide");
    WriteQuotientPart(out, parts.above, digits);
    WriteQuotientPart(out, parts.below, digits);
    AppendCloseTag(out, L"apply");
}

void ListRValue::WriteText(std::wstring& out, int32_t digits) const {
    WriteJoinedOperandTexts(out, L"{", L",", L"}", digits);
}

void PiecewiseRValue::WriteText(std::wstring& out, int32_t digits) const {
    WriteJoinedOperandTexts(out, L"piecewise(", L",", L")", digits);
}

void PiecewiseRValue::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    CheckStackDepth();
    AppendOpenTag(out, L"piecewise");
    for (const SymScalar& piece : Operands()) {
        const SymScalar* value = nullptr;
        const SymScalar* condition = nullptr;
        if (IsPair(piece, &value, &condition)) {
            AppendOpenTag(out, L"piece");
            (*value)->WriteMathMLContent(out, digits);
            (*condition)->WriteMathMLContent(out, digits);
            CheckTextLength(out);
            AppendCloseTag(out, L"piece");
        } else {
            AppendOpenTag(out, L"otherwise");
            OtherwiseValue(piece)->WriteMathMLContent(out, digits);
            AppendCloseTag(out, L"otherwise");
        }
    }
    AppendCloseTag(out, L"piecewise");
}

}  // namespace qb
