#include "engine/expr/wide_string.h"

#include <gtest/gtest.h>

#include <string>

namespace qb {
namespace test_wide_string {

TEST(WideString, FromNarrowReadsBytesAsLatin1) {
    EXPECT_EQ(WideFromNarrow(nullptr), L"");
    EXPECT_EQ(WideFromNarrow("x+1"), L"x+1");
    // 0xE9 is é: U+00E9, not a sign-extended 0xFFE9.
    const std::wstring accented = WideFromNarrow("caf\xE9\xFF");
    ASSERT_EQ(accented.size(), 5u);
    EXPECT_EQ(accented[3], wchar_t{0x00E9});
    EXPECT_EQ(accented[4], wchar_t{0x00FF});
}

TEST(WideString, SubstringsClampTheirIndexes) {
    const std::wstring abc = L"abc";
    EXPECT_EQ(WideFrom(abc, 5), L"");
    EXPECT_EQ(WideFrom(abc, 3), L"");
    EXPECT_EQ(WideFrom(abc, -2), L"abc");
    EXPECT_EQ(WideFrom(abc, 1), L"bc");

    EXPECT_EQ(WideLeft(abc, 10), L"abc");
    EXPECT_EQ(WideLeft(abc, 0), L"");
    EXPECT_EQ(WideLeft(abc, -1), L"");
    EXPECT_EQ(WideLeft(abc, 2), L"ab");

    EXPECT_EQ(WideConcat(L"ab", L"cd"), L"abcd");
}

TEST(WideString, DropLastClampsToTheLength) {
    std::wstring s = L"abc";
    WideDropLast(s, 1);
    EXPECT_EQ(s, L"ab");
    WideDropLast(s, 0);
    WideDropLast(s, -4);
    EXPECT_EQ(s, L"ab");
    WideDropLast(s, 5);
    EXPECT_EQ(s, L"");
    WideDropLast(s, 1);
    EXPECT_EQ(s, L"");
}

TEST(WideString, CharacterAccessClampsReadsAndIgnoresBadWrites) {
    EXPECT_EQ(WideCharAt(L"", 0), 0);
    EXPECT_EQ(WideCharAt(L"abc", 7), L'c');
    EXPECT_EQ(WideCharAt(L"abc", -1), L'a');
    EXPECT_EQ(WideCharAt(L"abc", 1), L'b');

    std::wstring s = L"abc";
    WideSetCharAt(s, 1, L'X');
    WideSetCharAt(s, -1, L'Y');
    WideSetCharAt(s, 3, L'Z');
    EXPECT_EQ(s, L"aXc");
}

TEST(WideString, FindAndReverse) {
    EXPECT_EQ(WideFind(L"abc", L'z'), -1);
    EXPECT_EQ(WideFind(L"abab", L'b'), 1);
    EXPECT_EQ(WideFind(L"", L'a'), -1);

    std::wstring s = L"ab\U0001D465";
    WideReverse(s);
    EXPECT_EQ(s, L"\U0001D465ba");  // a character above U+FFFF stays whole
}

TEST(WideString, FormatWideFormatsShortTexts) {
    std::wstring out = L"old";
    FormatWide(out, L"%d/%ls", 42, L"x");
    EXPECT_EQ(out, L"42/x");
    FormatWide(out, L"%1.*g", 15, 1e20);
    EXPECT_EQ(out, L"1e+20");
    FormatWide(out, nullptr);
    EXPECT_EQ(out, L"");
}

TEST(WideString, FormatWideCutsLongOutputAtTheLimit) {
    const std::wstring longText(300, L'q');
    std::wstring out;
    FormatWide(out, L"<%ls>", longText.c_str());
    ASSERT_EQ(out.size(), static_cast<std::size_t>(kFormatWideLimit));
    EXPECT_EQ(out.front(), L'<');
    EXPECT_EQ(out.substr(1), std::wstring(kFormatWideLimit - 1, L'q'));

    // Exactly the limit fits whole.
    const std::wstring exact(kFormatWideLimit, L'r');
    FormatWide(out, L"%ls", exact.c_str());
    EXPECT_EQ(out, exact);
}

TEST(WideString, FormatWideFailedConversionGivesEmptyText) {
    std::wstring out = L"old";
    // In the C locale the byte 0xFF is no character: the conversion fails, and the
    // answer is the empty text rather than the unspecified buffer content.
    FormatWide(out, L"%s", "a\xFF");
    EXPECT_EQ(out, L"");
}

TEST(WideString, TagBuilders) {
    EXPECT_EQ(OpenTag(L"mi"), L"<mi>");
    EXPECT_EQ(CloseTag(L"mi"), L"</mi>");
    EXPECT_EQ(EmptyTag(L"plus"), L"<plus/>");
    EXPECT_EQ(Element(L"ci", L"x"), L"<ci>x</ci>");
    EXPECT_EQ(ApplyElement(EmptyTag(L"plus") + L"<ci>x</ci>"),
              L"<apply><plus/><ci>x</ci></apply>");
}

// Characters above U+FFFF sort as their surrogate pairs (0xD800-0xDBFF), so below
// U+E000-U+FFFF although their code points are larger.
TEST(WideString, CompareUtf16OrdersByCodeUnits) {
    struct Case {
        std::wstring a, b;
        int sign;
    };
    const Case cases[] = {
        {L"", L"", 0},
        {L"a", L"", 1},
        {L"a", L"b", -1},
        {L"ab", L"a", 1},
        {L"\u03B1", L"z", 1},
        {L"\U0001D465", L"\uFFFD", -1},  // D835 DC65 < FFFD
        {L"\U0001D465", L"\uD7FF", 1},   // D835 > D7FF
        {L"x\U0001D465", L"x\U0001D466", -1},
        {L"\U0001D465", L"\U0001D465", 0},
        {L"\U00010000", L"\U0010FFFF", -1},
    };
    for (const Case& c : cases) {
        const int r = CompareUtf16(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << "case " << &c - cases;
        const int back = CompareUtf16(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << "case " << &c - cases;
    }
}

TEST(WideString, Utf16RoundTrip) {
    const std::wstring text = L"a\u00E9\u03B1\U0001D465z";
    const std::u16string units = ToUtf16(text);
    EXPECT_EQ(units, u"a\u00E9\u03B1\U0001D465z");
    EXPECT_EQ(units.size(), 6u);
    EXPECT_EQ(Utf16Length(text), 6u);
    EXPECT_EQ(FromUtf16(units), text);

    // A lone surrogate unit survives a round trip.
    const char16_t lone[] = {u'x', 0xD800, u'y'};
    const std::wstring withLone = FromUtf16(lone, 3);
    ASSERT_EQ(withLone.size(), 3u);
    EXPECT_EQ(ToUtf16(withLone), std::u16string(lone, 3));

    // A value beyond U+10FFFF is written as the replacement character.
    EXPECT_EQ(ToUtf16(std::wstring(1, static_cast<wchar_t>(0x110000))), u"\uFFFD");
}

}  // namespace test_wide_string
}  // namespace qb
