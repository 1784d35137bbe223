// The lexer: longest-match tokens, keywords as whole words, number forms, Greek
// letters, whitespace, invalid tokens and the token names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/notation/parser/algebra_lexer.h"

namespace qb {
namespace test_algebra_lexer {

// The token names and texts of the whole text, "!" and the message for an invalid
// token.
std::vector<std::wstring> Tokens(const std::wstring& text) {
    AlgebraParserLexClass lexer(text);
    std::vector<std::wstring> tokens;
    AlgebraLexeme lexeme;
    while (true) {
        // A failed Next ends the list, so the "!" entry comes last, behind the tokens read before
        // the bad character: x. gives ident_tok:x and then the message.
        if (!lexer.Next(lexeme)) {
            tokens.push_back(L"!" + lexer.ErrorMessage());
            return tokens;
        }
        // The end of the text adds no entry, so trailing blanks leave no trace in the list.
        if (lexeme.token == kTokenEof) return tokens;
        tokens.push_back(AlgebraParserLexClass::TokenName(lexeme.token) + L":" + lexeme.text);
    }
}

using Texts = std::vector<std::wstring>;

TEST(AlgebraLexer, LongestMatchTokens) {
    const std::pair<const wchar_t*, Texts> cases[] = {
        {L"x<=y", {L"ident_tok:x", L"inequality_tok:<=", L"ident_tok:y"}},
        {L"=<", {L"=:=", L"inequality_tok:<"}},
        {L"=>", {L"=:=", L"inequality_tok:>"}},
        {L"\u2264\u2265", {L"inequality_tok:\u2264", L"inequality_tok:\u2265"}},
        {L"x_\u03B11", {L"ident_tok:x_\u03B11"}},
        {L"\u03B1\u03B2", {L"ident_tok:\u03B1", L"ident_tok:\u03B2"}},
        {L"\u03B1x", {L"ident_tok:\u03B1", L"ident_tok:x"}},
        {L"_a", {L"ident_tok:_a"}},
        {L"and AND or OR not NOT",
         {L"and:and", L"and:AND", L"or:or", L"or:OR", L"not:not", L"not:NOT"}},
        {L"And andx order", {L"ident_tok:And", L"ident_tok:andx", L"ident_tok:order"}},
        {L"0 00 007 10 7",
         {L"number_tok:0", L"number_tok:00", L"number_tok:007", L"integer_tok:10",
          L"integer_tok:7"}},
        {L"1. 1.5 .5 1e5 2.5E-3 1.e+2",
         {L"number_tok:1.", L"number_tok:1.5", L"number_tok:.5", L"number_tok:1e5",
          L"number_tok:2.5E-3", L"number_tok:1.e+2"}},
        {L"2e", {L"integer_tok:2", L"ident_tok:e"}},
        {L"2e+x", {L"integer_tok:2", L"ident_tok:e", L"+:+", L"ident_tok:x"}},
        {L"1.5.3", {L"number_tok:1.5", L"number_tok:.3"}},
        {L".5e", {L"number_tok:.5", L"ident_tok:e"}},
        {L"sqrt exp diff", {L"ident_tok:sqrt", L"ident_tok:exp", L"ident_tok:diff"}},
        {L"\u221A\uF03F\uF008\uF005'",
         {L"sqrt:\u221A", L"exp:\uF03F", L"diff:\uF008", L"TI_inverse:\uF005", L"prime:'"}},
        {L"+-\u2212*\u00B7/^", {L"+:+", L"-:-", L"-:\u2212", L"*:*", L"*:\u00B7", L"/:/", L"^:^"}},
        {L",()[]{};",
         {L",:,", L"(:(", L"):)", L"[:[", L"]:]", L"list_open:{", L"list_close:}", L";:;"}},
        {L" \t\nx \n", {L"ident_tok:x"}},
        {L"x.", {L"ident_tok:x", L"!SSLex0105e: Invalid token, Line 1, Offset 1, ."}},
        {L"a\n\nb\r",
         {L"ident_tok:a", L"ident_tok:b", L"!SSLex0105e: Invalid token, Line 3, Offset 1, \r"}},
        {L"\u0391\u03A2\u03A9\u03C2\u03C9\u0390",
         {L"ident_tok:\u0391", L"ident_tok:\u03A2", L"ident_tok:\u03A9", L"ident_tok:\u03C2",
          L"ident_tok:\u03C9",
          L"!SSLex0105e: Invalid token, Line 1, "
          L"Offset 5, \u0390"}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Tokens(text), expected) << text;
}

// The numbers are written out, so renumbering a token fails here. 52 and 77 still have names,
// their neighbours 51 and 78 give SSLexTokenNotFound, and the negative -1 and -2 have names of
// their own.
TEST(AlgebraLexer, TokenNames) {
    EXPECT_EQ(AlgebraParserLexClass::TokenName(52), L"+");
    EXPECT_EQ(AlgebraParserLexClass::TokenName(58), L"inequality_tok");
    EXPECT_EQ(AlgebraParserLexClass::TokenName(68), L"TI_inverse");
    EXPECT_EQ(AlgebraParserLexClass::TokenName(77), L"integer_tok");
    EXPECT_EQ(AlgebraParserLexClass::TokenName(-1), L"eof");
    EXPECT_EQ(AlgebraParserLexClass::TokenName(-2), L"%error");
    EXPECT_EQ(AlgebraParserLexClass::TokenName(51), L"SSLexTokenNotFound");
    EXPECT_EQ(AlgebraParserLexClass::TokenName(78), L"SSLexTokenNotFound");
}

}  // namespace test_algebra_lexer
}  // namespace qb
