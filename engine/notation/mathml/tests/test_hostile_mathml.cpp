// Hostile MathML: every text is refused cleanly, quickly, without reading anything
// outside the text, and the caller's value stays as it was.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/expr/sym_scalar.h"
#include "engine/notation/mathml/content_mathml_reader.h"
#include "engine/notation/mathml/tests/hostile_text_support.h"
#include "engine/notation/mathml/utf8_text.h"

namespace qb {
namespace test_hostile_mathml {

using namespace hostile_test;

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

struct HostileCase {
    const char* what;
    std::wstring text;
};

void ExpectRefused(const HostileCase& c) {
    SymExpression result(SymScalar(42));
    std::wstring error;
    const auto start = std::chrono::steady_clock::now();
    const bool read = ParseContentMathML(result, c.text, true, &error);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(read) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(error.find(L"TOPSECRET"), std::wstring::npos) << c.what;
    EXPECT_EQ(result.ToText(15), L"42") << c.what;
    EXPECT_LT(seconds, kSecondsAllowed) << c.what;
    if (std::getenv("QB_SHOW_TIMES")) std::printf("%s: %.4f s\n", c.what, seconds);
}

TEST(HostileMathML, RefusedCleanlyAndQuickly) {
    const SecretFile secret("qb_mathml_secret.txt");
    const std::wstring laughs =
        L"<!DOCTYPE math [<!ENTITY a \"lol\">"
        L"<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
        L"\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
        L"<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e "
        L"\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
        L"<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\"><!ENTITY g "
        L"\"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">"
        L"<!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\"><!ENTITY i "
        L"\"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">"
        L"]><math><ci>&i;</ci></math>";
    const HostileCase cases[] = {
        {"external entity to a local file",
         L"<?xml version=\"1.0\"?><!DOCTYPE math [<!ENTITY s SYSTEM \"" + secret.Url() +
             L"\">]><math><ci>&s;</ci></math>"},
        {"external parameter entity",
         L"<!DOCTYPE math [<!ENTITY % s SYSTEM \"" + secret.Url() + L"\">%s;]><math/>"},
        {"external DTD",
         L"<!DOCTYPE math SYSTEM \"" + secret.Url() + L"\"><math><ci>x</ci></math>"},
        {"network DTD",
         L"<!DOCTYPE math PUBLIC \"-//W3C//DTD MathML 2.0//EN\" "
         L"\"http://127.0.0.1:9/mathml2.dtd\"><math/>"},
        {"billion laughs", laughs},
        {"internal entity", L"<!DOCTYPE math [<!ENTITY x \"1\">]><math><cn>&x;</cn></math>"},
        {"10,000-deep nesting",
         Repeat(L"<apply><minus/>", 10000) + L"<ci>x</ci>" + Repeat(L"</apply>", 10000)},
        {"10,000 deep unknown elements", Repeat(L"<mrow>", 10000) + Repeat(L"</mrow>", 10000)},
        {"lone high surrogate", L"<math><ci>a\xD800</ci></math>"},
        {"lone low surrogate", L"<math><ci>\xDC00</ci></math>"},
        {"value beyond Unicode",
         L"<math><ci>" + std::wstring(1, static_cast<wchar_t>(0x110000)) + L"</ci></math>"},
        {"surrogate character reference", L"<math><ci>&#xD800;</ci></math>"},
        {"NUL character", std::wstring(L"<math><ci>a") + L'\0' + L"</ci></math>"},
        {"50 MB of text",
         L"<math><ci>" + std::wstring(std::size_t{50} << 20, L'x') + L"</ci></math>"},
        {"unclosed", L"<math><apply><plus/>"},
    };
    for (const HostileCase& c : cases) ExpectRefused(c);
}

TEST(HostileMathML, Utf8BytesAreCheckedStrictly) {
    struct Row {
        const char* what;
        std::string bytes;
    };
    const Row rows[] = {
        {"stray continuation byte", "<math><ci>\x80</ci></math>"},
        {"truncated sequence", "<math><ci>\xE2\x82</ci></math>"},
        {"overlong slash", "<math><ci>\xC0\xAF</ci></math>"},
        {"encoded surrogate", "<math><ci>\xED\xA0\x80</ci></math>"},
        {"beyond U+10FFFF", "<math><ci>\xF4\x90\x80\x80</ci></math>"},
        {"invalid lead byte", "<math><ci>\xFF</ci></math>"},
        {"50 MB of bytes", "<math>" + std::string(std::size_t{50} << 20, 'x') + "</math>"},
    };
    for (const Row& row : rows) {
        SymExpression result(SymScalar(42));
        std::wstring error;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(ParseContentMathMLUtf8(result, row.bytes, false, &error)) << row.what;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, kSecondsAllowed) << row.what;
        EXPECT_FALSE(error.empty()) << row.what;
        EXPECT_EQ(result.ToText(15), L"42") << row.what;
    }
    // Well-formed UTF-8 reads: a Greek name and a character beyond the Basic Plane.
    SymExpression result;
    ASSERT_TRUE(
        ParseContentMathMLUtf8(result, "<math><ci>\xCE\xB1\xF0\x9D\x91\xA5</ci></math>", false));
    EXPECT_EQ(result.ToText(15), L"\u03B1\U0001D465");
    std::wstring text;
    EXPECT_TRUE(DecodeUtf8Strict("\xE2\x82\xAC", text));
    EXPECT_EQ(text, L"\u20AC");
}

TEST(HostileMathML, WithinTheLimitsStillReads) {
    // Nesting of 200 levels and a long name are ordinary.
    SymExpression result;
    std::wstring error;
    ASSERT_TRUE(ParseContentMathML(result,
                                   L"<math>" + Repeat(L"<apply><minus/>", 200) + L"<ci>x</ci>" +
                                       Repeat(L"</apply>", 200) + L"</math>",
                                   false, &error))
        << Narrow(error);
    EXPECT_TRUE(result.IsScalar());
    ASSERT_TRUE(ParseContentMathML(
        result, L"<math><ci>" + std::wstring(100000, L'x') + L"</ci></math>", false, &error));
    EXPECT_EQ(result.ToText(15).size(), 100000u);
    // A declaration naming another encoding does not change how the text is read.
    ASSERT_TRUE(ParseContentMathML(
        result, L"<?xml version=\"1.0\" encoding=\"EBCDIC-XYZ\"?><math><ci>y</ci></math>", false));
    EXPECT_EQ(result.ToText(15), L"y");
}

}  // namespace test_hostile_mathml
}  // namespace qb
