// Content MathML of variables and intermediate variables.

#include "engine/expr/printers/mathml_content.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/wide_string.h"

namespace qb {

std::wstring RVVariable::ToMathMLContent(int32_t) const {
    std::wstring text = L"<ci";
    if (ContentMathMLWritesVariableValues()) {
        text += L" variable-value = \"" + NumericValue().ToString(15) + L"\"";
    }
    text += L">";
    text += name_.MathMLText();
    text += L"</ci>";
    return text;
}

std::wstring RVIntermediateVariable::ToMathMLContent(int32_t digits) const {
    const RValue& symbol = ShownNode();
    std::wstring content = symbol.ToMathMLContent(digits);
    // An identifier inside an identifier is not MathML; the reader takes both forms.
    if (symbol.IsTag(NodeTag::Variable)) return content;
    return Element(L"ci", content);
}

}  // namespace qb
