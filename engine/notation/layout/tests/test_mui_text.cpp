/*
 * Checks the two text forms of a layout, the one-line linear text and MathML, for strings,
 * fractions, scripts, brackets, sums, integrals, tables and rows. One table of cases holds both
 * expected texts for a layout, and one loop compares them. Nothing is measured or drawn, so the
 * text has to come from the structure and the strings alone. The MathML is also tested for being
 * well formed, apart from the comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expr/tests/printer_test_support.h"
#include "engine/notation/layout/tests/layout_builders.h"

namespace qb {
namespace test_mui_text {

using namespace layout_test;
using printer_test::WellFormed;

struct TextCase {
    const char* what;
    MUIRef layout;
    // Brackets keep the grouping on one line: x+1 over 2 becomes (x+1)/(2). A one-column table
    // lists its cells with commas and leaves out empty ones, so a, an empty cell and b give a,b. A
    // cell that begins with " | " ends the list, so only x+1 is left of the side condition case.
    std::wstring linear;
    // A string is cut into numbers, operators and identifiers. A token that starts with a letter
    // runs on through digits, = and the decimal point, so "a2=3.5" is one mi, while "2.5x" gives
    // an mn and an mi. Markup characters are escaped here but stay as they are in the linear text.
    // The spaces between some tags are part of the comparison.
    std::wstring mathml;
};

TEST(MUIText, LinearTextAndMathML) {
    // Several cases share this one object, alone and as an item of a row. The variable must
    // therefore not be stored in it: standing alone after the "dx" case, it still has to give
    // integrate(f,a,b).
    const MUIRef integral = IntOp(S(L"b"), S(L"a"), S(L"f"));
    // In linear text an integral takes its variable from what follows it in the row. With "dx+1"
    // the d is dropped, x becomes the second argument and the rest follows, giving
    // integrate(f,x,a,b)+1. When the string is just "d", the next item is the variable, here x[1].
    // MathML keeps the items separate and in row order.
    const std::vector<TextCase> cases = {
        {"fraction of x+1 over 2", Frac(S(L"x+1"), S(L"2")), L"(x+1)/(2)",
         L"<mfrac><mrow><mi>x</mi><mo>+</mo><mn>1</mn></mrow><mrow><mn>2</mn></mrow></mfrac>"},
        {"one identifier token", S(L"a2=3.5"), L"a2=3.5", L"<mrow><mi>a2=3.5</mi></mrow>"},
        {"number then identifier", S(L"2.5x"), L"2.5x", L"<mrow><mn>2.5</mn><mi>x</mi></mrow>"},
        {"markup characters are escaped", S(L"a<b&c>d"), L"a<b&c>d",
         L"<mrow><mi>a</mi><mo>&lt;</mo><mi>b</mi><mo>&amp;</mo><mi>c</mi><mo>&gt;</mo><mi>d</mi>"
         L"</mrow>"},
        {"quotes stay identifier text", S(L"'\""), L"'\"", L"<mrow><mi>'\"</mi></mrow>"},
        {"middle dot", S(L"x\u00B7y"), L"x\u00B7y",
         L"<mrow><mi>x</mi><mo>\u00B7</mo><mi>y</mi></mrow>"},
        {"empty string", S(L""), L"", L"<mrow><mi></mi></mrow>"},
        {"exponent", Sup(S(L"x"), S(L"2")), L"x^(2)",
         L"<msup> <mrow><mi>x</mi></mrow><mrow><mn>2</mn></mrow></msup>"},
        {"index", Sub(S(L"x"), S(L"1")), L"x[1]",
         L"<msub> <mrow><mi>x</mi></mrow><mrow><mn>1</mn></mrow></msub>"},
        {"root", Root(S(L"x")), L"sqrt(x)", L"<msqrt><mrow><mi>x</mi></mrow></msqrt>"},
        {"parentheses", Parens(S(L"x")), L"(x)", L"<mfenced><mrow><mi>x</mi></mrow></mfenced>"},
        {"absolute value", Abs(S(L"x")), L"abs(x)",
         L"<mfenced open = '|' close = '|'><mrow><mi>x</mi></mrow></mfenced>"},
        {"piecewise", Piecewise(Table(2, 2, {S(L"1"), S(L"x>0"), S(L"0"), S(L"otherwise")})),
         L"piecewise({1,x>0},{0,otherwise})",
         L"<mfenced open = '|' close = '|'><mtable><mtr><mtd><mrow><mn>1</mn></mrow></mtd><mtd>"
         L"<mrow><mi>x</mi><mo>&gt;</mo><mn>0</mn></mrow></mtd></mtr><mtr><mtd><mrow><mn>0</mn>"
         L"</mrow></mtd><mtd><mrow><mi>otherwise</mi></mrow></mtd></mtr></mtable></mfenced>"},
        {"sum", SumOp(S(L"n"), S(L"k=1"), S(L"k")), L"sum(k,k=1,n)",
         L"<mrow><munderover><mo>&sum;</mo> <mrow><mi>k=1</mi></mrow><mrow><mi>n</mi></mrow>"
         L"</munderover> <mrow><mi>k</mi></mrow></mrow>"},
        {"integral with its variable", Row({integral, S(L"dx")}), L"integrate(f,x,a,b)",
         L"<mrow> <mrow><munderover><mo>&int;</mo><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow> "
         L"</munderover> <mrow><mi>f</mi></mrow></mrow><mrow><mi>dx</mi></mrow></mrow>"},
        {"integral standing alone", integral, L"integrate(f,a,b)",
         L"<mrow><munderover><mo>&int;</mo><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow> "
         L"</munderover> <mrow><mi>f</mi></mrow></mrow>"},
        {"integral without a d string", Row({integral, S(L"+y")}), L"+y",
         L"<mrow> <mrow><munderover><mo>&int;</mo><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow> "
         L"</munderover> <mrow><mi>f</mi></mrow></mrow><mrow><mo>+</mo><mi>y</mi></mrow></mrow>"},
        {"integral with an empty variable", Row({integral, S(L"d")}), L"integrate(f,,a,b)",
         L"<mrow> <mrow><munderover><mo>&int;</mo><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow> "
         L"</munderover> <mrow><mi>f</mi></mrow></mrow><mrow><mi>d</mi></mrow></mrow>"},
        {"integral followed by more of its row", Row({integral, S(L"dx+1")}),
         L"integrate(f,x,a,b)+1",
         L"<mrow> <mrow><munderover><mo>&int;</mo><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow> "
         L"</munderover> <mrow><mi>f</mi></mrow></mrow><mrow><mi>dx</mi><mo>+</mo><mn>1</mn></mrow>"
         L"</mrow>"},
        {"integral over an indexed variable", Row({integral, S(L"d"), Sub(S(L"x"), S(L"1"))}),
         L"integrate(f,x[1],a,b)",
         L"<mrow> <mrow><munderover><mo>&int;</mo><mrow><mi>a</mi></mrow><mrow><mi>b</mi></mrow> "
         L"</munderover> <mrow><mi>f</mi></mrow></mrow><mrow><mi>d</mi></mrow><msub> <mrow><mi>x"
         L"</mi></mrow><mrow><mn>1</mn></mrow></msub></mrow>"},
        {"side condition ends a column", Table(2, 1, {S(L"x+1"), S(L" | x>0")}), L"x+1",
         L"<mtable><mtr><mtd><mrow><mi>x</mi><mo>+</mo><mn>1</mn></mrow></mtd></mtr><mtr><mtd>"
         L"<mrow><mi> </mi><mo>|</mo><mi> x</mi><mo>&gt;</mo><mn>0</mn></mrow></mtd></mtr>"
         L"</mtable>"},
        {"a column lists its cells", Table(3, 1, {S(L"a"), S(L""), S(L"b")}), L"a,b",
         L"<mtable><mtr><mtd><mrow><mi>a</mi></mrow></mtd></mtr><mtr><mtd><mrow><mi></mi></mrow>"
         L"</mtd></mtr><mtr><mtd><mrow><mi>b</mi></mrow></mtd></mtr></mtable>"},
        {"row", Row({S(L"a"), Frac(S(L"1"), S(L"2"))}), L"a(1)/(2)",
         L"<mrow> <mrow><mi>a</mi></mrow><mfrac><mrow><mn>1</mn></mrow><mrow><mn>2</mn></mrow>"
         L"</mfrac></mrow>"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.layout->ToLinearText(), c.linear) << c.what;
        const std::wstring mathml = c.layout->ToMathML();
        EXPECT_EQ(mathml, c.mathml) << c.what;
        // The math element gives the fragment an enclosing root. This test would also catch a
        // badly nested tag that had been copied into the expected text.
        EXPECT_TRUE(WellFormed(L"<math>" + mathml + L"</math>")) << c.what;
    }
}

}  // namespace test_mui_text
}  // namespace qb
