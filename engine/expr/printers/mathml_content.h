#pragma once

// Content MathML: the form in which expressions leave the program through the
// clipboard, the HTML export and the MathML copy of a measurement's result, and the
// form the MathML reader takes back.
//
// Every node writes itself through RValue::ToMathMLContent(digits); the helpers here
// build the number elements, carry the one option that does not fit that signature
// (whether variables carry their current values) and assemble the document: a math
// element holding presentation MathML, content MathML, or both inside a semantics
// element with the content in an annotation-xml element. Before either form goes into
// the document every character above the ASCII range that has an HTML 4.01 entity is
// written as that entity.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/expr/layout_options.h"

namespace qb {

class SymExpression;
class SymScalar;

// What a content writer is asked for; passed unchanged to every node of the tree.
struct ContentMathMLOptions {
    // Significant digits of real numbers.
    int32_t digits = 15;
    // Every variable element carries its current value (the variable-value attribute).
    bool writeVariableValues = false;
};

// While an object of this class lives, content MathML written on the calling thread
// follows its options' writeVariableValues (the digits travel with the nodes' own
// calls). Scopes nest; the previous setting comes back when the scope ends.
class ContentMathMLScope {
  public:
    explicit ContentMathMLScope(const ContentMathMLOptions& options) noexcept;
    ~ContentMathMLScope();
    ContentMathMLScope(const ContentMathMLScope&) = delete;
    ContentMathMLScope& operator=(const ContentMathMLScope&) = delete;

  private:
    bool previous_;
};

// Whether the content writers of the calling thread give variables their values:
// false outside every ContentMathMLScope.
bool ContentMathMLWritesVariableValues() noexcept;

// The content MathML of the expression with the options.
std::wstring ToMathMLContent(const SymScalar& x, const ContentMathMLOptions& options);

// Writes the element of the name around the operand's content MathML onto the end of out.
void WriteContentElement(std::wstring& out, std::wstring_view name, const SymScalar& operand,
                         int32_t digits);

// The number element "<cn type = '" type "'>" text "</cn>" (the blanks around the
// equals sign are the program's own form, which its reader expects).
std::wstring ContentNumberElement(std::wstring_view type, const std::wstring& text);

// The text with every character of value 128 or more that has an HTML 4.01 entity
// replaced by the entity reference; everything else, markup included, is copied.
std::wstring EscapeNonAscii(const std::wstring& text);

// The presentation MathML of an expression's typeset layout, built with the options.
using PresentationMathMLWriter = std::wstring (*)(const SymScalar& expression,
                                                  const LayoutOptions& options);

// The MathML document of an expression: a math element around the presentation form,
// the content form, or both in a semantics element with the content form in an
// annotation-xml element; with neither flag, an empty math element. The content form
// lists an equation "symbol = definition" after the expression for each intermediate
// variable in it. Both forms are escaped (EscapeNonAscii).
//
// The presentation form is the MathML of the expression's typeset layout, or what
// presentationWriter gives when one is passed.
std::wstring WriteMathMLSemantics(const SymScalar& expression, bool presentation, bool content,
                                  const LayoutOptions& options,
                                  PresentationMathMLWriter presentationWriter = nullptr);

// The same for a value of any kind (scalar, vector, point): the presentation form is
// the MathML of the value's layout. An empty holder gives an empty math element.
std::wstring WriteMathMLSemantics(const SymExpression& expression, bool presentation, bool content,
                                  const LayoutOptions& options);

}  // namespace qb
