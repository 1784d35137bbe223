#pragma once

// AlgebraParser: turns the text a user types (or a document stores) into an
// expression. Every failure of the language becomes an error node with the failure's
// code, so a caller always receives an expression:
//   5   an invalid token    "SSLex0105e: Invalid token, Line l, Offset o, text"
//   16  a syntax error      "SSYacc0105e: Error token failed, no valid token"
//   13  a value that cannot be built (f(), an unknown function without user functions,
//       wrong arguments for a built-in)   "SSYacc0102e: Parse failed, invalid table"
//
// Calls f(a, b) are resolved by the table of built-in names (BuildFunction); another
// name becomes a generic user function when the parser accepts user functions.
//
// ParseAlgebraText parses the linear text of a typesetting object and reports success;
// NormalisePointText makes coordinate text such as "1, 2" into a pair "(1,2)".

#include <cstdint>
#include <map>
#include <string>

#include "engine/expr/sym_expression.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {

class AlgebraParser {
  public:
    explicit AlgebraParser(bool acceptUserFunctions);
    AlgebraParser(const AlgebraParser&) = delete;
    AlgebraParser& operator=(const AlgebraParser&) = delete;
    ~AlgebraParser() = default;

    // The expression of the text, simplified when asked; an error node (RVError) with
    // the failure's code when the text is not in the language. Exceptions of the
    // expression layer (AlgebraException, a cancelled evaluation) pass to the caller.
    SymExpression Parse(const std::wstring& text, bool simplify);

    // The expression of a call; empty when the call cannot be built. Never throws for
    // bad arguments.
    SymExpression BuildFunction(const std::wstring& name, const SymExpression& arguments) const;

    bool AcceptsUserFunctions() const { return acceptUserFunctions_; }
    // 0 after a successful parse.
    int32_t ErrorCode() const { return errorCode_; }
    // The last failure's message; a successful parse keeps it.
    const std::wstring& ErrorMessage() const { return errorMessage_; }
    // Where the last failure is in the text: the offset (in UTF-16 units from 0) of the
    // token it failed at, and that token's text, empty when the text ended too early.
    // Offset 0 and no text after a successful parse.
    size_t ErrorOffset() const { return errorOffset_; }
    const std::wstring& ErrorToken() const { return errorToken_; }

    // Codes of the built-in names (case-sensitive); 0 for a name outside the table.
    int32_t BuiltInCode(const std::wstring& name) const;

  private:
    SymExpression BuildBuiltIn(int32_t code, const SymScalar& arguments) const;

    std::map<std::wstring, int32_t> names_;
    bool acceptUserFunctions_;
    int32_t errorCode_ = 0;
    std::wstring errorMessage_;
    size_t errorOffset_ = 0;
    std::wstring errorToken_;
};

// Parses the layout's linear text (made a coordinate pair first when normalisePoint is
// set) with user functions accepted. On success result becomes the simplified value
// and the answer is true; on any failure, or an error node, result is left as it was.
bool ParseAlgebraText(const MUIRef& layout, SymExpression& result, bool simplify,
                      bool normalisePoint);

// In place: balances the parentheses, strips outer ones, makes text with one
// top-level comma a pair "(a,b)" and parenthesises anything else ("x" -> "(x)",
// "" -> "()").
void NormalisePointText(std::wstring& text);

}  // namespace qb
