#pragma once

// The content MathML reader: text written by the expression layer (a math element,
// usually a semantics element holding the presentation form and, in an annotation-xml
// element, the content form) read back into an expression.
//
// The text is untrusted (clipboard, documents): the DOM layer refuses document type
// declarations, oversized texts and deep nesting, and a refused text leaves the
// result untouched.

#include <string>
#include <string_view>

#include "engine/expr/sym_expression.h"

namespace qb {

// Which parser reads the XML. A text in the plain form the program writes is read
// without the XML library's DOM (see plain_xml_tree.h), any other by the DOM layer;
// both give the same value. The DOM layer alone is there to compare the two.
enum class ContentMathMLParser { kPlainWhenPossible, kDomOnly };

// Reads the content form of the text into result, simplified when asked. False, with
// result untouched, when the text is not well-formed XML or is refused; true
// otherwise, with an empty result when the text held no content. errorText, when
// given, receives the parser's message on failure.
bool ParseContentMathML(SymExpression& result, const std::wstring& text, bool simplify,
                        std::wstring* errorText = nullptr,
                        ContentMathMLParser parser = ContentMathMLParser::kPlainWhenPossible);

// The same for MathML held as UTF-8 bytes; bytes that are not well-formed UTF-8 are
// refused like a text that is not well-formed XML.
bool ParseContentMathMLUtf8(SymExpression& result, std::string_view bytes, bool simplify,
                            std::wstring* errorText = nullptr);

}  // namespace qb
