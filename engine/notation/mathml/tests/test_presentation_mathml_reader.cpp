// The presentation MathML reader on hand-written and other programs' MathML: the
// elements it knows, the ones it looks through, malformed structure, and hostile
// texts, each refused cleanly and quickly with the caller's layout untouched.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/expr/tests/printer_test_support.h"
#include "engine/notation/layout/typeset.h"
#include "engine/notation/mathml/presentation_mathml_reader.h"
#include "engine/notation/mathml/tests/hostile_text_support.h"

namespace qb {
namespace test_presentation_mathml_reader {

using printer_test::Readable;

using namespace hostile_test;

// The tree's shape: kinds, children in order, strings quoted.
std::string Describe(const MUIRef& object) {
    // A kind the switch does not list keeps this placeholder and still prints its children, so an
    // unexpected object shows up as a readable mismatch such as ?('x') in the failed comparison.
    const char* name = "?";
    switch (object->Kind()) {
        case kMUIKindString:
            return "'" + Readable(static_cast<const MUIString&>(*object).Text()) + "'";
        case kMUIKindSqrt:
            name = "sqrt";
            break;
        case kMUIKindDivide:
            name = "frac";
            break;
        case kMUIKindSuperscript:
            name = "sup";
            break;
        case kMUIKindSubscript:
            name = "sub";
            break;
        case kMUIKindParentheses:
            name = "paren";
            break;
        case kMUIKindAbs:
            name = "abs";
            break;
        case kMUIKindLinear:
            name = "row";
            break;
        case kMUIKindSummation:
            name = "sum";
            break;
        case kMUIKindIntegration:
            name = "int";
            break;
        case kMUIKindPiecewise:
            name = "piecewise";
            break;
        // A table's children are one flat list, row after row, so the dimensions go in front:
        // without them a 2x1 and a 1x2 table of the same cells would describe alike. The ragged
        // case, with rows of 2, 1 and 0 cells, comes out as table3x2 with six children, the last
        // three of them ''.
        case kMUIKindArray: {
            const auto& table = static_cast<const MUIArray&>(*object);
            name = "table";
            std::string text = std::string(name) + std::to_string(table.Rows()) + "x" +
                               std::to_string(table.Columns()) + "(";
            for (int32_t i = 0; i < table.ChildCount(); ++i) {
                text += (i > 0 ? "," : "") + Describe(table.ChildAt(i));
            }
            return text + ")";
        }
        default:
            break;
    }
    std::string text = std::string(name) + "(";
    // The comma precedes each child but the first, so an object without children ends as an empty
    // pair of parentheses. The recursion follows the depth of the tree, which suits the small
    // trees compared here; the deeply nested tests look at the linear text instead.
    for (int32_t i = 0; i < object->ChildCount(); ++i) {
        text += (i > 0 ? "," : "") + Describe(object->ChildAt(i));
    }
    return text + ")";
}

// Folds both outcomes into one string so that a table row can expect either a shape or a refusal.
// The two cannot be confused, since no described tree begins with "refused: ". A successful read
// has to set the result, because Describe dereferences it at once; even a text with no math
// element gives an empty string layout, shown as ''.
std::string Read(const std::wstring& text) {
    MUIRef result;
    std::wstring error;
    if (!ParsePresentationMathML(text, result, &error)) return "refused: " + Readable(error);
    return Describe(result);
}

// One table row. The label is streamed into the failure message, the MathML is wide because the
// reader takes wide text, and the shape is narrow because Describe returns a narrow string.
struct ReadCase {
    const char* what;
    std::wstring mathml;
    std::string shape;
};

// MathML writes a munderover as base, lower limit, upper limit, but the layout keeps the upper
// limit first: limits k=1 and n over a sum sign, followed by k, give sum('n','k=1','k'). The body
// comes from the next sibling, outside the munderover, and only when it is the single one left in
// the row; with several, the body stays empty and they remain beside the sum.
TEST(PresentationMathMLReader, ElementsItKnows) {
    // Some rows rest on two rules at once. Where limits stand over "lim", the whole munderover
    // vanishes, and the row left with one child collapses to that child, 'y'. In the row about the
    // integral's variable, only the mrow directly after the integral's own is opened into the
    // outer row; the one after that stays a nested row.
    const ReadCase cases[] = {
        {"a row of tokens keeps them apart, in order",
         L"<math><mrow><mi>x</mi><mo>+</mo><mn>1</mn></mrow></math>", "row('x','+','1')"},
        {"an mrow with one child is that child", L"<math><mrow><mi>x</mi></mrow></math>", "'x'"},
        {"an empty identifier is the empty placeholder", L"<math><mrow><mi></mi></mrow></math>",
         "''"},
        {"fraction",
         L"<math><mfrac><mrow><mi>x</mi><mo>+</mo><mn>1</mn></mrow><mn>2</mn></mfrac></math>",
         "frac(row('x','+','1'),'2')"},
        {"root", L"<math><msqrt><mi>x</mi></msqrt></math>", "sqrt('x')"},
        {"scripts", L"<math><msup><mi>x</mi><msub><mi>a</mi><mn>1</mn></msub></msup></math>",
         "sup('x',sub('a','1'))"},
        {"row of a string and a fraction",
         L"<math><mrow> <mrow><mi>a</mi></mrow><mfrac><mn>1</mn><mn>2</mn></mfrac></mrow></math>",
         "row('a',frac('1','2'))"},
        {"parentheses", L"<math><mfenced><mi>x</mi></mfenced></math>", "paren('x')"},
        {"bars are an absolute value",
         L"<math><mfenced open = '|' close = '|'><mi>x</mi></mfenced></math>", "abs('x')"},
        {"braces and brackets are parentheses",
         L"<math><mrow><mfenced open='{' close='}'><mi>x</mi></mfenced>"
         L"<mfenced open='[' close=']'><mi>y</mi></mfenced></mrow></math>",
         "row(paren('x'),paren('y'))"},
        {"the written piecewise form reads as an absolute value",
         L"<math><mfenced open = '|' close = '|'><mtable><mtr><mtd><mn>1</mn></mtd><mtd><mi>c</mi>"
         L"</mtd></mtr></mtable></mfenced></math>",
         "abs(table1x2('1','c'))"},
        {"sum with one summand",
         L"<math><mrow><munderover><mo>&sum;</mo> <mrow><mi>k=1</mi></mrow><mrow><mi>n</mi></mrow>"
         L"</munderover> <mrow><mi>k</mi></mrow></mrow></math>",
         "sum('n','k=1','k')"},
        {"a summand of several siblings stays beside the sum",
         L"<math><mrow><munderover><mo>&sum;</mo><mi>a</mi><mi>b</mi></munderover>"
         L"<mi>k</mi><mfrac><mn>1</mn><mn>2</mn></mfrac></mrow></math>",
         "row(sum('b','a',''),'k',frac('1','2'))"},
        {"integral with the sign as a character",
         L"<math><mrow><munderover><mo>\u222B</mo><mn>0</mn><mn>1</mn></munderover>"
         L"<mi>f</mi></mrow></math>",
         "int('1','0','f')"},
        {"an integral's variable, written as the tokens of the next mrow, joins its row",
         L"<math><mrow><mrow><munderover><mo>&int;</mo><mn>0</mn><mn>1</mn></munderover>"
         L"<mi>f</mi></mrow><mrow><mi>dx</mi><mo>+</mo><mn>1</mn></mrow><mrow><mi>dy</mi>"
         L"<mo>+</mo></mrow></mrow></math>",
         "row(int('1','0','f'),'dx','+','1',row('dy','+'))"},
        {"objects before a sum in its row",
         L"<math><mrow><mi>a</mi><mo>+</mo><munderover><mo>&sum;</mo><mi>i</mi><mi>n</mi>"
         L"</munderover><mi>i</mi></mrow></math>",
         "row('a','+',sum('n','i','i'))"},
        {"limits over another base are dropped",
         L"<math><mrow><mi>y</mi><munderover><mo>lim</mo><mi>a</mi><mi>b</mi></munderover></mrow>"
         L"</math>",
         "'y'"},
        {"a table of two rows in document order",
         L"<math><mtable><mtr><mtd><mi>a</mi></mtd></mtr><mtr><mtd><mi>b</mi></mtd></mtr></mtable>"
         L"</math>",
         "table2x1('a','b')"},
        {"a ragged table is padded with empty cells",
         L"<math><mtable><mtr><mtd><mi>a</mi></mtd><mtd><mi>b</mi></mtd></mtr><mtr><mtd><mi>c</mi>"
         L"</mtd></mtr><mtr></mtr></mtable></math>",
         "table3x2('a','b','c','','','')"},
        {"no math element", L"<div><mi>x</mi></div>", "''"},
        {"an empty math element", L"<math></math>", "''"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the label tells
    // which row failed.
    for (const ReadCase& c : cases) EXPECT_EQ(Read(c.mathml), c.shape) << c.what;
}

TEST(PresentationMathMLReader, OtherProgramsMathML) {
    // The integral sign as &#8747; (hexadecimal 222B) stays a plain string here because no
    // munderover gives it limits. A fence with several children puts its separator between them as
    // a string of its own, a comma unless the attribute names another. In the semantics row the
    // annotation repeats the same msub, so reading it as well would yield a row of two subscripts
    // instead of one.
    const ReadCase cases[] = {
        {"pretty-printed with tabs and line breaks",
         L"<math xmlns=\"http://www.w3.org/1998/Math/MathML\">\n\t<mfrac>\r\n\t\t<mi>a</mi>\n"
         L"\t\t<mi>b</mi>\n\t</mfrac>\n</math>\n",
         "frac('a','b')"},
        {"an XML declaration and a comment",
         L"<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- from elsewhere "
         L"--><math><mi>x</mi></math>",
         "'x'"},
        {"named references of HTML", L"<math><mi>&alpha;</mi><mo>&le;</mo><mi>&pi;</mi></math>",
         "row('\\u{3B1}','\\u{2264}','\\u{3C0}')"},
        {"XML escapes stay the parser's", L"<math><mi>a</mi><mo>&lt;</mo><mi>b</mi></math>",
         "row('a','<','b')"},
        {"numeric character references", L"<math><mi>&#x3B1;</mi><mo>&#8747;</mo></math>",
         "row('\\u{3B1}','\\u{222B}')"},
        {"several children of math form a row",
         L"<math><mi>x</mi><mo>=</mo><mfrac><mn>1</mn><mn>2</mn></mfrac></math>",
         "row('x','=',frac('1','2'))"},
        {"several children of a root form its radicand",
         L"<math><msqrt><mi>x</mi><mo>+</mo><mn>1</mn></msqrt></math>", "sqrt(row('x','+','1'))"},
        {"several children of a fence are separated by commas",
         L"<math><mfenced><mi>x</mi><mi>y</mi></mfenced></math>", "paren(row('x',',','y'))"},
        {"a fence's own separator",
         L"<math><mfenced separators=';'><mi>x</mi><msup><mi>y</mi><mn>2</mn></msup></mfenced>"
         L"</math>",
         "paren(row('x',';',sup('y','2')))"},
        {"elements looked through",
         L"<math><mstyle "
         L"displaystyle='true'><mi>x</mi><mtext>note</mtext><mspace/></mstyle></math>",
         "'x'"},
        {"a semantics element's annotations are skipped",
         L"<math><semantics><mrow><msub><mi>x</mi><mn>1</mn></msub></mrow>"
         L"<annotation-xml encoding='MathML-Content'><ci><msub><mi>x</mi><mn>1</mn></msub></ci>"
         L"</annotation-xml><annotation encoding='TeX'>x_1</annotation></semantics></math>",
         "sub('x','1')"},
        {"prefixed elements are not the reader's", L"<m:math><m:mi>x</m:mi></m:math>", "''"},
        {"character data in a token", L"<math><mi><![CDATA[a<b]]></mi></math>", "'a<b'"},
        {"XML references in attribute values are data",
         L"<math><mstyle mathvariant=\"&quot;bold&quot;\"><mi>x</mi></mstyle>"
         L"<mfenced open=\"&quot;\" close='&apos;'><mi>y</mi></mfenced></math>",
         "row('x',paren('y'))"},
        {"a named reference in character data is literal text",
         L"<math><mi><![CDATA[&pi;]]></mi></math>", "'&pi;'"},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(Read(c.mathml), c.shape) << c.what;
}

// The full message is compared, so the element's name and its number of parts are pinned along
// with the refusal itself. Changing the wording in the reader means changing these rows.
TEST(PresentationMathMLReader, ElementsLackingPartsAreRefused) {
    // Parts are counted inside the element alone: in the second row the "a" before msup must not
    // be taken as the missing base. An empty mrow yields no object, so the fraction in the last
    // row has one part, whereas an empty mi would read as ''.
    const ReadCase cases[] = {
        {"fraction of one", L"<math><mfrac><mi>x</mi></mfrac></math>",
         "refused: The MathML element mfrac lacks some of its 2 parts."},
        {"an outer object is not taken", L"<math><mi>a</mi><msup><mi>x</mi></msup></math>",
         "refused: The MathML element msup lacks some of its 2 parts."},
        {"empty subscript", L"<math><msub/></math>",
         "refused: The MathML element msub lacks some of its 2 parts."},
        {"limits without a base", L"<math><munderover><mi>a</mi><mi>b</mi></munderover></math>",
         "refused: The MathML element munderover lacks some of its 3 parts."},
        {"a table with a cell outside its rows",
         L"<math><mtable><mi>a</mi><mtr><mtd><mi>b</mi></mtd></mtr></mtable></math>",
         "refused: A MathML table holds something outside its rows."},
        {"an empty row is no part", L"<math><mfrac><mrow></mrow><mi>x</mi></mfrac></math>",
         "refused: The MathML element mfrac lacks some of its 2 parts."},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(Read(c.mathml), c.shape) << c.what;
}

TEST(PresentationMathMLReader, RefusedTextLeavesTheResult) {
    // Keeping a copy of the reference lets the test compare object identity. Comparing text alone
    // would miss a reader that replaced the layout with an equal one.
    const MUIRef before = MakeStringLayout(L"kept");
    MUIRef result = before;
    std::wstring error;
    // This text is well-formed XML and fails on structure, so it checks that a partly built tree
    // does not reach the caller. The next one, with its mi closed by the wrong tag, fails as XML
    // instead.
    EXPECT_FALSE(
        ParsePresentationMathML(L"<math><mfrac><mi>x</mi></mfrac></math>", result, &error));
    EXPECT_EQ(result.get(), before.get());
    EXPECT_FALSE(ParsePresentationMathML(L"<math><mi>x</math>", result, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(result.get(), before.get());
    // An unknown named reference is left for the parser, which refuses it.
    EXPECT_FALSE(ParsePresentationMathML(L"<math><mi>&nosuch;</mi></math>", result, &error));
    EXPECT_EQ(result.get(), before.get());
}

// --- Hostile texts -------------------------------------------------------------------

TEST(PresentationMathMLReader, HostileTextsAreRefusedCleanlyAndQuickly) {
    // The first two rows below embed this file's URL, so the object has to stay in scope until the
    // loop has run.
    const SecretFile secret("qb_presentation_secret.txt");
    // Each entity holds ten references to the one before it: a1 stands for 10 copies of "lol", a2
    // for 100, and a9 for a billion, about three billion characters from a text of less than a
    // thousand.
    std::wstring laughs = L"<!DOCTYPE math [<!ENTITY a0 \"lol\">";
    for (int level = 1; level <= 9; ++level) {
        const std::wstring previous = L"&a" + std::to_wstring(level - 1) + L";";
        laughs += L"<!ENTITY a" + std::to_wstring(level) + L" \"" + Repeat(previous, 10) + L"\">";
    }
    laughs += L"]><math><mi>&a9;</mi></math>";
    // The NUL is appended as a character because a wide literal converted to a string would end at
    // it. The value 0x110000 is one past the last Unicode code point and needs a wchar_t wider
    // than 16 bits to survive the cast. Shifting 50 left by 20 gives 52,428,800 characters.
    const struct {
        const char* what;
        std::wstring text;
    } cases[] = {
        {"external entity to a local file",
         L"<?xml version=\"1.0\"?><!DOCTYPE math [<!ENTITY s SYSTEM \"" + secret.Url() +
             L"\">]><math><mi>&s;</mi></math>"},
        {"external DTD",
         L"<!DOCTYPE math SYSTEM \"" + secret.Url() + L"\"><math><mi>x</mi></math>"},
        {"billion laughs", laughs},
        {"10,000-deep rows", L"<math>" + Repeat(L"<mrow>", 10000) + L"<mi>x</mi>" +
                                 Repeat(L"</mrow>", 10000) + L"</math>"},
        {"10,000-deep roots", L"<math>" + Repeat(L"<msqrt>", 10000) + L"<mi>x</mi>" +
                                  Repeat(L"</msqrt>", 10000) + L"</math>"},
        {"lone surrogate", L"<math><mi>a\xD800</mi></math>"},
        {"value beyond Unicode",
         L"<math><mi>" + std::wstring(1, static_cast<wchar_t>(0x110000)) + L"</mi></math>"},
        {"surrogate character reference", L"<math><mi>&#xDC00;</mi></math>"},
        {"NUL character", std::wstring(L"<math><mi>a") + L'\0' + L"</mi></math>"},
        {"50 MB of text",
         L"<math><mi>" + std::wstring(std::size_t{50} << 20, L'x') + L"</mi></math>"},
        {"unclosed", L"<math><mfrac><mi>x</mi>"},
    };
    for (const auto& c : cases) {
        const MUIRef before = MakeStringLayout(L"kept");
        MUIRef result = before;
        std::wstring error;
        // The steady clock cannot be set back or forward during the run, and only the reader's
        // call lies between its two readings.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(ParsePresentationMathML(c.text, result, &error)) << c.what;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, kSecondsAllowed) << c.what;
        // Setting the variable to anything, even an empty value, prints the times; they are
        // checked against the limit either way.
        if (std::getenv("QB_SHOW_TIMES")) std::printf("%s: %.4f s\n", c.what, seconds);
        EXPECT_FALSE(error.empty()) << c.what;
        // If the reader had fetched the file and quoted its content in the message, the marker
        // would show up here.
        EXPECT_EQ(error.find(L"TOPSECRET"), std::wstring::npos) << c.what;
        EXPECT_EQ(result.get(), before.get()) << c.what;
    }
}

// These inputs are narrow strings because the faults lie in the bytes and would be gone after
// decoding. Decoded loosely, C0 AF would give 2F, a slash in two bytes instead of one; ED A0 80
// would give the surrogate D800; and F4 90 80 80 would give 110000, just past the last code point.
TEST(PresentationMathMLReader, Utf8BytesAreCheckedStrictly) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"stray continuation byte", "<math><mi>\x80</mi></math>"},
        {"overlong slash", "<math><mi>\xC0\xAF</mi></math>"},
        {"encoded surrogate", "<math><mi>\xED\xA0\x80</mi></math>"},
        {"beyond U+10FFFF", "<math><mi>\xF4\x90\x80\x80</mi></math>"},
        {"50 MB of bytes", "<math>" + std::string(std::size_t{50} << 20, 'x') + "</math>"},
    };
    for (const auto& c : cases) {
        MUIRef result = MakeStringLayout(L"kept");
        std::wstring error;
        EXPECT_FALSE(ParsePresentationMathMLUtf8(c.bytes, result, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(result->ToLinearText(), L"kept") << c.what;
    }
    MUIRef result;
    // ASSERT stops the test before the next line could dereference an unset result. CE B1 decodes
    // to 03B1 and E2 88 AB to 222B, and the linear text joins the two tokens with nothing between
    // them. The call also shows that the error argument may be left out.
    ASSERT_TRUE(
        ParsePresentationMathMLUtf8("<math><mi>\xCE\xB1</mi><mo>\xE2\x88\xAB</mo></math>", result));
    EXPECT_EQ(result->ToLinearText(), L"\u03B1\u222B");
}

// The counterpart of the refusals above: a limit tightened too far would fail here. Depth has to
// be accepted at 200 and refused at 10,000, length accepted at 100,000 characters and refused at
// 50 MB.
TEST(PresentationMathMLReader, WithinTheLimitsStillReads) {
    // 200 nested roots and a long identifier are ordinary.
    MUIRef result;
    std::wstring error;
    ASSERT_TRUE(ParsePresentationMathML(
        L"<math>" + Repeat(L"<msqrt>", 200) + L"<mi>x</mi>" + Repeat(L"</msqrt>", 200) + L"</math>",
        result, &error))
        << Readable(error);
    // Comparing the whole text proves that no level was lost: 200 times "sqrt(", the x and 200
    // closing parentheses, 1,201 characters in all.
    EXPECT_EQ(result->ToLinearText(), Repeat(L"sqrt(", 200) + L"x" + Repeat(L")", 200));
    // The result still holds the nested roots, so the size checked next also shows that a
    // successful read replaces the earlier layout.
    ASSERT_TRUE(ParsePresentationMathML(
        L"<math><mi>" + std::wstring(100000, L'x') + L"</mi></math>", result, &error));
    EXPECT_EQ(result->ToLinearText().size(), 100000u);
}

}  // namespace test_presentation_mathml_reader
}  // namespace qb
