// Content MathML of variables and intermediate variables.

#include "engine/expr/printers/mathml_content.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/wide_string.h"

namespace qb {

void RVVariable::WriteMathMLContent(std::wstring& out, int32_t) const {
    out += L"<ci";
    if (ContentMathMLWritesVariableValues()) {
        out += L" variable-value = \"" + NumericValue().ToString(15) + L"\"";
    }
    out += L">";
    out += name_.MathMLText();
    out += L"</ci>";
}

void RVIntermediateVariable::WriteMathMLContent(std::wstring& out, int32_t digits) const {
    const RValue& symbol = ShownNode();
    // An identifier inside an identifier is not MathML; the reader takes both forms.
    if (symbol.IsTag(NodeTag::Variable)) {
        symbol.WriteMathMLContent(out, digits);
        return;
    }
    AppendOpenTag(out, L"ci");
    symbol.WriteMathMLContent(out, digits);
    AppendCloseTag(out, L"ci");
}

}  // namespace qb
