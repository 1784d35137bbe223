#include "engine/notation/parser/algebra_lexer.h"

#include <array>
#include <cwchar>
#include <utility>

namespace qb {

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool IsLatin(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
// The whole ranges, including the unassigned U+03A2 and the final sigma.
bool IsGreek(wchar_t c) { return (c >= 0x0391 && c <= 0x03A9) || (c >= 0x03B1 && c <= 0x03C9); }
bool IsWhitespace(wchar_t c) { return c == L'\t' || c == L'\n' || c == L' '; }

int32_t KeywordToken(std::wstring_view word) {
    if (word == L"and" || word == L"AND") return kTokenAnd;
    if (word == L"or" || word == L"OR") return kTokenOr;
    if (word == L"not" || word == L"NOT") return kTokenNot;
    return kTokenIdentifier;
}

// Tokens of one character.
int32_t SingleCharacterToken(wchar_t c) {
    switch (c) {
        case L'+':
            return kTokenPlus;
        case L'-':
        case 0x2212:
            return kTokenMinus;
        case L'*':
        case 0x00B7:
            return kTokenTimes;
        case L'/':
            return kTokenDivide;
        case L'^':
            return kTokenPower;
        case L'=':
            return kTokenEquals;
        case 0x2264:
        case 0x2265:
            return kTokenInequality;
        case L',':
            return kTokenComma;
        case L'(':
            return kTokenOpenParen;
        case L')':
            return kTokenCloseParen;
        case L'[':
            return kTokenOpenBracket;
        case L']':
            return kTokenCloseBracket;
        case L'{':
            return kTokenListOpen;
        case L'}':
            return kTokenListClose;
        case L';':
            return kTokenSemicolon;
        case L'\'':
            return kTokenPrime;
        case 0xF005:
            return kTokenInverse;
        case 0x221A:
            return kTokenSqrt;
        case 0xF03F:
            return kTokenExp;
        case 0xF008:
            return kTokenDiff;
        default:
            return kTokenEof;  // none
    }
}

}  // namespace

size_t AlgebraParserLexClass::MatchIdentifier(size_t start) const {
    size_t end = start + 1;
    while (end < text_.size() && (IsLatin(text_[end]) || IsDigit(text_[end]) ||
                                  text_[end] == L'_' || IsGreek(text_[end]))) {
        ++end;
    }
    return end - start;
}

size_t AlgebraParserLexClass::MatchNumber(bool& integer) const {
    const size_t start = pos_;
    size_t end = start;
    while (end < text_.size() && IsDigit(text_[end])) ++end;
    const size_t digits = end - start;
    bool fraction = false;
    if (end < text_.size() && text_[end] == L'.') {
        size_t after = end + 1;
        while (after < text_.size() && IsDigit(text_[after])) ++after;
        // A point needs a digit on one side at least: a lone point is no number.
        if (digits > 0 || after > end + 1) {
            fraction = true;
            end = after;
        }
    }
    if (end == start) return 0;
    bool exponent = false;
    if (end < text_.size() && (text_[end] == L'e' || text_[end] == L'E')) {
        size_t after = end + 1;
        if (after < text_.size() && (text_[after] == L'+' || text_[after] == L'-')) ++after;
        if (after < text_.size() && IsDigit(text_[after])) {
            while (after < text_.size() && IsDigit(text_[after])) ++after;
            exponent = true;
            end = after;
        }
    }
    integer = !fraction && !exponent && text_[start] != L'0';
    return end - start;
}

int32_t AlgebraParserLexClass::Match(size_t& length) const {
    const wchar_t c = text_[pos_];
    const wchar_t next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : L'\0';
    if (c == L'<' || c == L'>') {
        length = next == L'=' ? 2 : 1;
        return kTokenInequality;
    }
    if (IsLatin(c) || c == L'_') {
        length = MatchIdentifier(pos_);
        return KeywordToken(text_.substr(pos_, length));
    }
    if (IsGreek(c)) {
        length = 1;
        return kTokenIdentifier;
    }
    if (IsDigit(c) || c == L'.') {
        bool integer = false;
        length = MatchNumber(integer);
        if (length == 0) return kTokenEof;
        return integer ? kTokenInteger : kTokenNumber;
    }
    const int32_t token = SingleCharacterToken(c);
    length = token == kTokenEof ? 0 : 1;
    return token;
}

void AlgebraParserLexClass::Advance(size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (text_[pos_ + i] == L'\n') {
            ++line_;
            lineStart_ = static_cast<int64_t>(pos_ + i + 1);
        }
    }
    pos_ += length;
}

void AlgebraParserLexClass::SetInvalidToken(size_t length) {
    const std::wstring offending(text_.substr(pos_, length));
    const int64_t offset = static_cast<int64_t>(pos_) - lineStart_;
    errorMessage_ = L"SSLex0105e: Invalid token, Line " + std::to_wstring(line_) + L", Offset " +
                    std::to_wstring(offset) + L", " + offending;
}

bool AlgebraParserLexClass::Next(AlgebraLexeme& lexeme) {
    size_t blank = 0;
    while (pos_ + blank < text_.size() && IsWhitespace(text_[pos_ + blank])) ++blank;
    Advance(blank);
    lastStart_ = pos_;
    lastLength_ = 0;
    if (pos_ >= text_.size()) {
        lexeme.token = kTokenEof;
        lexeme.text.clear();
        return true;
    }
    size_t length = 0;
    const int32_t token = Match(length);
    if (length == 0) {
        // The offending text is the character at which no token form starts.
        lastLength_ = 1;
        SetInvalidToken(1);
        return false;
    }
    lexeme.token = token;
    lexeme.text.assign(text_.substr(pos_, length));
    lastLength_ = length;
    Advance(length);
    return true;
}

std::wstring AlgebraParserLexClass::TokenName(int32_t token) {
    static constexpr std::array<const wchar_t*, 26> kNames = {L"+",
                                                              L"-",
                                                              L"*",
                                                              L"/",
                                                              L"^",
                                                              L"=",
                                                              L"inequality_tok",
                                                              L",",
                                                              L"(",
                                                              L")",
                                                              L"[",
                                                              L"]",
                                                              L"list_open",
                                                              L"list_close",
                                                              L";",
                                                              L"prime",
                                                              L"TI_inverse",
                                                              L"sqrt",
                                                              L"exp",
                                                              L"diff",
                                                              L"ident_tok",
                                                              L"and",
                                                              L"or",
                                                              L"not",
                                                              L"number_tok",
                                                              L"integer_tok"};
    if (token >= kTokenPlus && token <= kTokenInteger) {
        return kNames[static_cast<size_t>(token - kTokenPlus)];
    }
    if (token == kTokenEof) return L"eof";
    if (token == -2) return L"%error";
    return L"SSLexTokenNotFound";
}

}  // namespace qb
