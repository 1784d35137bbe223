/*
 * Writes expressions as MathML, as presentation, content or both. Whether variable values are
 * written is a per-thread flag, not a parameter: a ContentMathMLScope sets it, the node writers
 * can ask for it during the walk, and the scope's end puts the earlier value back. Content must
 * therefore be written while a scope is alive.
 */
#include "engine/expr/mathml_content.h"

#include "engine/expr/algebra_exception.h"
#include "engine/expr/html_entities.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/wide_string.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

namespace {

// Expression trees belong to one thread at a time, and so does their writing.
thread_local bool tWriteVariableValues = false;

}  // namespace

// The old flag is saved before it is overwritten, so scopes can nest; outside any scope the flag
// is false.
ContentMathMLScope::ContentMathMLScope(const ContentMathMLOptions& options) noexcept
    : previous_(tWriteVariableValues) {
    tWriteVariableValues = options.writeVariableValues;
}

// Restoring in the destructor also covers a writer that throws.
ContentMathMLScope::~ContentMathMLScope() { tWriteVariableValues = previous_; }

bool ContentMathMLWritesVariableValues() noexcept { return tWriteVariableValues; }

std::wstring ToMathMLContent(const SymScalar& x, const ContentMathMLOptions& options) {
    const ContentMathMLScope scope(options);
    return x->ToMathMLContent(options.digits);
}

// Type "real" and text "2.5" give <cn type = 'real'>2.5</cn>.
std::wstring ContentNumberElement(std::wstring_view type, const std::wstring& text) {
    std::wstring element = L"<cn type = '";
    element.append(type).append(L"'>").append(text).append(L"</cn>");
    return element;
}

std::wstring EscapeNonAscii(const std::wstring& text) {
    std::wstring escaped;
    escaped.reserve(text.size());
    for (const wchar_t c : text) {
        // ASCII is copied as it is, so the tags and references already in the text survive. A
        // character without an entity name is also copied unchanged.
        if (static_cast<uint32_t>(c) >= 128) {
            const std::wstring_view name = HtmlEntityName(static_cast<char32_t>(c));
            if (!name.empty()) {
                escaped.push_back(L'&');
                escaped.append(name);
                escaped.push_back(L';');
                continue;
            }
        }
        escaped.push_back(c);
    }
    return escaped;
}

std::wstring WriteMathMLSemantics(const SymScalar& expression, bool presentation, bool content,
                                  const LayoutOptions& options,
                                  PresentationMathMLWriter presentationWriter) {
    std::wstring text;
    if (presentation) {
        text += EscapeNonAscii(presentationWriter != nullptr
                                   ? presentationWriter(expression, options)
                                   : expression.BuildLayout(options)->ToMathML());
    }
    if (content) {
        if (presentation) text += L"<annotation-xml encoding='MathML-Content'>";
        const ContentMathMLOptions contentOptions{options.digits, options.writeVariableValues};
        // Lives to the end of the block, so the flag holds for the expression and for the
        // definitions added around it.
        const ContentMathMLScope scope(contentOptions);
        const std::wstring expressionContent = expression->ToMathMLContent(options.digits);
        text +=
            EscapeNonAscii(expression.ToMathMLWithDefinitions(expressionContent, options.digits));
        if (presentation) text += L"</annotation-xml>";
    }
    // The semantics element is needed only to tie a presentation to its annotation; one form alone
    // goes straight into math, and with neither the math element is empty.
    if (presentation && content) text = Element(L"semantics", text);
    return Element(L"math", text);
}

}  // namespace qb
