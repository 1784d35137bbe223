// The form encoding of request bodies, character class by character class.

#include <gtest/gtest.h>

#include "doc/codec/url_encoding.h"

namespace qb {
namespace {

TEST(UrlEncoding, KeepsLettersDigitsAndFourMarksAndEncodesTheRest) {
    const struct {
        const wchar_t* text;
        const wchar_t* encoded;
    } cases[] = {
        {L"a b.c", L"a+b%2Ec"},
        {L"100%", L"100%25"},
        {L"\n", L"%0D%0A"},
        {L"\t", L"%09"},
        {L"*-@_", L"*-@_"},
        {L"a&b=c", L"a%26b%3Dc"},
        {L"x/y?z", L"x%2Fy%3Fz"},
        {L"\u263A", L"%263A"},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlEncode(c.text), wxString(c.encoded)) << c.text;
}

}  // namespace
}  // namespace qb
