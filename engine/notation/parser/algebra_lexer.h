#pragma once

// The lexer of the algebra input language: turns a wide text into tokens, taking the
// longest match at each position (the automaton runs as far as the text allows and
// the last complete token wins; the rest is read again for the next token).
//
//   +  -  *  /  ^  =  , ( ) [ ] { } ; '          punctuation (U+2212 is "-", U+00B7 "*")
//   <  >  <=  >=  ≤  ≥                           one inequality token each
//   x, x_1, Xα, α                                identifiers: a Latin letter or "_" and
//                                                then letters, digits, "_" and Greek
//                                                letters; or one Greek letter alone
//   and or not AND OR NOT                        keywords (whole words only)
//   7 120                                        integers (no leading zero)
//   0 007 1. 1.5 .5 1e5 2.5E-3                   numbers
//   √ (U+221A), U+F03F, U+F008, U+F005           the square root, the constant e, the
//                                                derivative sign and the inverse mark
//
// Tab, line feed and space separate tokens. Every other character that starts no
// token (the carriage return among them, a lone ".") is an invalid token.

#include <cstdint>
#include <string>
#include <string_view>

namespace qb {

// Token numbers of the language (those of its parse tables).
enum AlgebraToken : int32_t {
    kTokenEof = -1,
    kTokenWhitespace = 51,
    kTokenPlus = 52,
    kTokenMinus = 53,
    kTokenTimes = 54,
    kTokenDivide = 55,
    kTokenPower = 56,
    kTokenEquals = 57,
    kTokenInequality = 58,
    kTokenComma = 59,
    kTokenOpenParen = 60,
    kTokenCloseParen = 61,
    kTokenOpenBracket = 62,
    kTokenCloseBracket = 63,
    kTokenListOpen = 64,
    kTokenListClose = 65,
    kTokenSemicolon = 66,
    kTokenPrime = 67,
    kTokenInverse = 68,
    kTokenSqrt = 69,
    kTokenExp = 70,
    kTokenDiff = 71,
    kTokenIdentifier = 72,
    kTokenAnd = 73,
    kTokenOr = 74,
    kTokenNot = 75,
    kTokenNumber = 76,
    kTokenInteger = 77,
};

struct AlgebraLexeme {
    int32_t token = kTokenEof;
    std::wstring text;
};

class AlgebraParserLexClass {
  public:
    // The failure code of an invalid token.
    static constexpr int32_t kInvalidTokenCode = 5;

    // The text must outlive the lexer.
    explicit AlgebraParserLexClass(std::wstring_view text) : text_(text) {}

    // The next token other than whitespace; kTokenEof at the end. False for an invalid
    // token: then the message is set and the lexer stays at that token.
    bool Next(AlgebraLexeme& lexeme);

    // "SSLex0105e: Invalid token, Line l, Offset o, text" after a failed Next (line
    // from 1, offset from 0 within the line).
    const std::wstring& ErrorMessage() const { return errorMessage_; }

    // Where the last token that Next read (or failed on) starts in the text, and its
    // length: the text's end and 0 after the end was reached.
    size_t LastTokenStart() const { return lastStart_; }
    size_t LastTokenLength() const { return lastLength_; }

    // The name of a token number ("+", "ident_tok", "eof" ...); "SSLexTokenNotFound"
    // for a number that names no token.
    static std::wstring TokenName(int32_t token);

  private:
    // The token at pos_ and its length (0 for an invalid token).
    int32_t Match(size_t& length) const;
    size_t MatchIdentifier(size_t start) const;
    // A number starting at pos_ (a digit or a point); 0 when there is none.
    size_t MatchNumber(bool& integer) const;
    void Advance(size_t length);
    void SetInvalidToken(size_t length);

    std::wstring_view text_;
    size_t pos_ = 0;
    int64_t line_ = 1;
    int64_t lineStart_ = 0;
    size_t lastStart_ = 0;
    size_t lastLength_ = 0;
    std::wstring errorMessage_;
};

}  // namespace qb
