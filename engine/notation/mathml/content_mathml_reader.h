#pragma once

// The content MathML reader: text written by the expression layer (a math element,
// usually a semantics element holding the presentation form and, in an annotation-xml
// element, the content form) read back into an expression.
//
// The text is untrusted (clipboard, documents): the DOM layer refuses document type
// declarations, oversized texts and deep nesting, and a refused text leaves the
// result untouched.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/expr/sym_expression.h"
#include "engine/notation/mathml/content_mathml_builders.h"
#include "engine/notation/mathml/xml_dom.h"

namespace qb {

// Reads the content form of the text into result, simplified when asked. False, with
// result untouched, when the text is not well-formed XML or is refused; true
// otherwise, with an empty result when the text held no content. errorText, when
// given, receives the parser's message on failure.
bool ParseContentMathML(SymExpression& result, const std::wstring& text, bool simplify,
                        std::wstring* errorText = nullptr);

// The same for MathML held as UTF-8 bytes; bytes that are not well-formed UTF-8 are
// refused like a text that is not well-formed XML.
bool ParseContentMathMLUtf8(SymExpression& result, std::string_view bytes, bool simplify,
                            std::wstring* errorText = nullptr);

// The walk that builds the value: a stack of element builders, the root one at the
// bottom, whose value (its first child) is the whole text's value.
class SymScalarVisitor final : public ktXMLDOM::DOMVisitor {
  public:
    SymScalarVisitor();
    SymScalarVisitor(const SymScalarVisitor&) = delete;
    SymScalarVisitor& operator=(const SymScalarVisitor&) = delete;
    ~SymScalarVisitor() = default;

    void BeginNode(const ktXMLDOM::DOMNode&) override {}
    void EndNode(const ktXMLDOM::DOMNode&) override {}
    void StartElement(const ktXMLDOM::DOMNode& element) override;
    void EndElement(const ktXMLDOM::DOMNode& element) override;
    void StartText(const ktXMLDOM::DOMNode&) override {}
    void EndText(const ktXMLDOM::DOMNode&) override {}

    // The value built by the builder on top of the stack; false only when the stack
    // is empty.
    bool Result(SymExpression& result);
    // Why the text cannot be read (an element that names nothing), empty when it can.
    const std::wstring& Failure() const noexcept { return failure_; }

  private:
    void PushElement(const ktXMLDOM::DOMNode* element);
    void PopElement();
    void AddChildValue(const SymExpression& value);
    void AddNumber(const ktXMLDOM::DOMNode& cn);
    void AddVariable(const ktXMLDOM::DOMNode& ci);
    void AddToken(const ktXMLDOM::DOMNode& token, const std::wstring& name);
    void CheckFunctionName(const ktXMLDOM::DOMNode& fn);
    void Fail(std::wstring reason);

    std::deque<std::unique_ptr<Apply>> builders_;
    std::wstring failure_;
    bool insideContent_ = false;
    int32_t listDepth_ = 0;
};

}  // namespace qb
