/*
 * Produces the MathML of expressions, from single content elements up to the complete math element
 * with the presentation form, the content form or both. Whether variable values are written is not
 * passed down as a parameter: a ContentMathMLScope sets a thread-local flag for as long as it
 * lives, and code further down can ask for it. Both WriteMathMLSemantics overloads hand callbacks
 * to AssembleMathML, which escapes their output and adds the wrappers.
 */
#include "engine/expr/printers/mathml_content.h"

#include <algorithm>
#include <string_view>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/printers/html_entities.h"
#include "engine/expr/sym_expression.h"
#include "engine/expr/sym_scalar.h"
#include "engine/expr/text_limit.h"
#include "engine/expr/wide_string.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

namespace {

// Expression trees belong to one thread at a time, and so does their writing.
thread_local bool tWriteVariableValues = false;

}  // namespace

ContentMathMLScope::ContentMathMLScope(const ContentMathMLOptions& options) noexcept
    : previous_(tWriteVariableValues) {
    tWriteVariableValues = options.writeVariableValues;
}

// Putting back the saved value, not false, lets scopes nest: an inner scope with the flag off
// inside an outer one with it on leaves it on again. This also happens when an exception unwinds
// the stack.
ContentMathMLScope::~ContentMathMLScope() { tWriteVariableValues = previous_; }

bool ContentMathMLWritesVariableValues() noexcept { return tWriteVariableValues; }

std::wstring ToMathMLContent(const SymScalar& x, const ContentMathMLOptions& options) {
    // The scope needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before the writing starts.
    const ContentMathMLScope scope(options);
    return x->ToMathMLContent(options.digits);
}

void WriteContentElement(std::wstring& out, std::wstring_view name, const SymScalar& operand,
                         int32_t digits) {
    AppendOpenTag(out, name);
    operand->WriteMathMLContent(out, digits);
    // Checked after each operand, so nested output is measured while it is still growing.
    CheckTextLength(out);
    AppendCloseTag(out, name);
}

std::wstring ContentNumberElement(std::wstring_view type, const std::wstring& text) {
    std::wstring element = L"<cn type = '";
    element.append(type).append(L"'>").append(text).append(L"</cn>");
    return element;
}

// Markup passes through untouched: the ampersand, quotation mark and angle brackets have entities
// too, but lie below 128 and are not replaced. The function can therefore run over finished
// elements.
std::wstring EscapeNonAscii(const std::wstring& text) {
    // Most forms are plain ASCII: those are copied whole, and a form with other
    // characters is copied whole up to the first of them.
    const auto first = std::find_if(text.begin(), text.end(),
                                    [](wchar_t c) { return static_cast<uint32_t>(c) >= 128; });
    if (first == text.end()) return text;
    std::wstring escaped;
    escaped.reserve(text.size() + 16);
    escaped.append(text.begin(), first);
    for (const wchar_t c : std::wstring_view(text).substr(static_cast<size_t>(first - text.begin()))) {
        if (static_cast<uint32_t>(c) >= 128) {
            const std::wstring_view name = HtmlEntityName(static_cast<char32_t>(c));
            if (!name.empty()) {
                escaped.push_back(L'&');
                escaped.append(name);
                escaped.push_back(L';');
                continue;
            }
        }
        // Characters above 127 without an entity also arrive here, so the result is not
        // necessarily pure ASCII.
        escaped.push_back(c);
    }
    return escaped;
}

namespace {

// The math element of one value: presentation is called for the presentation form
// and content, inside the options' content scope, for the content form with its
// definitions; each is escaped and only the requested ones are called.
template <class Presentation, class Content>
std::wstring AssembleMathML(bool presentation, bool content, const LayoutOptions& options,
                            const Presentation& presentationForm, const Content& contentForm) {
    std::wstring text;
    if (presentation) text += EscapeNonAscii(presentationForm());
    if (content) {
        if (presentation) text += L"<annotation-xml encoding='MathML-Content'>";
        const ContentMathMLOptions contentOptions{options.digits, options.writeVariableValues};
        // Must be open before contentForm is called and lasts to the end of this block; the
        // presentation callback has already run outside it.
        const ContentMathMLScope scope(contentOptions);
        text += EscapeNonAscii(contentForm());
        if (presentation) text += L"</annotation-xml>";
    }
    // The semantics element is needed only to pair the two forms. With neither requested, the
    // result is an empty math element.
    if (presentation && content) text = Element(L"semantics", text);
    return Element(L"math", text);
}

}  // namespace

std::wstring WriteMathMLSemantics(const SymScalar& expression, bool presentation, bool content,
                                  const LayoutOptions& options,
                                  PresentationMathMLWriter presentationWriter) {
    return AssembleMathML(
        presentation, content, options,
        [&] {
            return presentationWriter != nullptr ? presentationWriter(expression, options)
                                                 : expression.BuildLayout(options)->ToMathML();
        },
        [&] {
            // Both calls run inside the scope AssembleMathML has opened, so the expression and its
            // definitions are written under the same flag.
            const std::wstring expressionContent = expression->ToMathMLContent(options.digits);
            return expression.ToMathMLWithDefinitions(expressionContent, options.digits);
        });
}

std::wstring WriteMathMLSemantics(const SymExpression& expression, bool presentation, bool content,
                                  const LayoutOptions& options) {
    if (expression.IsScalar()) {
        return WriteMathMLSemantics(expression.AsScalar(), presentation, content, options);
    }
    const SymExpressionObject* value = expression.Object();
    // An expression that is neither a scalar nor holds an object gives an empty math element
    // whichever forms are requested; the callbacks below dereference the pointer and rely on this
    // return.
    if (value == nullptr) return Element(L"math", std::wstring());
    return AssembleMathML(
        presentation, content, options, [&] { return value->BuildLayout(options)->ToMathML(); },
        [&] {
            return value->ToMathMLWithDefinitions(value->ToMathMLContent(options.digits),
                                                  options.digits);
        });
}

}  // namespace qb
