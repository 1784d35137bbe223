// Presentation MathML written from typeset layouts reads back to the same formula: an
// expression's layout, written and read again, shows the same linear text, which parses
// to the same expression (exact engine text), and the tree read writes MathML that reads
// back as itself (the tokens of a string come back as a row of strings).
// A table over the node kinds, seeded random expressions, the full semantics document
// (presentation beside content) and hand-built layouts.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/expr/layout_options.h"
#include "engine/expr/printers/mathml_content.h"
#include "engine/expr/tests/printer_test_support.h"
#include "engine/geometry/symbolic_geometry_values.h"
#include "engine/notation/layout/tests/layout_builders.h"
#include "engine/notation/mathml/presentation_mathml_reader.h"
#include "engine/notation/parser/algebra_parser.h"

namespace qb {
namespace test_presentation_mathml_round_trip {

using printer_test::Readable;

MUIRef ReadBack(const std::wstring& mathml) {
    MUIRef result;
    std::wstring error;
    EXPECT_TRUE(ParsePresentationMathML(mathml, result, &error)) << Readable(error);
    return result;
}

// The tree read from MathML, written again, reads back as the very same MathML: a string
// written as the tokens of an mrow reads back as a row of those tokens, which is then
// written and read as itself.
bool WritesItself(const MUIRef& read) {
    const std::wstring again = read->ToMathML();
    return ReadBack(L"<math>" + again + L"</math>")->ToMathML() == again;
}

// The text's expression, its layout written and read back: the same MathML, the same
// linear text, and the same expression. sameAsTyped: the layout's text parses back to
// the typed expression itself (false where the layout shows less than the node holds).
// parsed, when given, tells whether the layout's linear text parsed at all.
::testing::AssertionResult RoundTrips(const std::wstring& typed, bool sameAsTyped = true,
                                      bool* parsed = nullptr) {
    AlgebraParser parser(true);
    const SymExpression value = parser.Parse(typed, false);
    if (parser.ErrorCode() != 0 || value.IsEmpty()) {
        return ::testing::AssertionFailure() << "does not parse: " << Readable(typed);
    }
    const MUIRef layout = value.Object()->BuildLayout(LayoutOptions());
    const std::wstring mathml = layout->ToMathML();
    const MUIRef read = ReadBack(L"<math>" + mathml + L"</math>");
    if (!WritesItself(read)) {
        return ::testing::AssertionFailure()
               << Readable(typed) << ": wrote " << Readable(mathml) << "\nread back as "
               << Readable(read->ToMathML()) << ", which does not read back as itself";
    }
    if (read->ToLinearText() != layout->ToLinearText()) {
        return ::testing::AssertionFailure()
               << Readable(typed) << ": linear text " << Readable(layout->ToLinearText())
               << " read back as " << Readable(read->ToLinearText());
    }
    SymExpression fromLayout, fromRead;
    const bool layoutParses = ParseAlgebraText(layout, fromLayout, false, false);
    if (ParseAlgebraText(read, fromRead, false, false) != layoutParses) {
        return ::testing::AssertionFailure() << Readable(typed) << ": the linear text parses "
                                             << (layoutParses ? "only as written" : "only as read");
    }
    if (parsed != nullptr) *parsed = layoutParses;
    if (!layoutParses && !sameAsTyped) return ::testing::AssertionSuccess();
    if (!layoutParses) {
        return ::testing::AssertionFailure()
               << Readable(typed) << ": linear text " << Readable(layout->ToLinearText())
               << " does not parse";
    }
    if (fromRead.ToText() != fromLayout.ToText()) {
        return ::testing::AssertionFailure()
               << Readable(typed) << ": " << Readable(fromLayout.ToText()) << " read back as "
               << Readable(fromRead.ToText());
    }
    const std::wstring expected = value.Object()->SimplifiedExpression().ToText();
    if (sameAsTyped && fromRead.ToText() != expected) {
        return ::testing::AssertionFailure() << Readable(typed) << ": " << Readable(expected)
                                             << " read back as " << Readable(fromRead.ToText());
    }
    return ::testing::AssertionSuccess();
}

class PresentationRoundTrip : public ::testing::Test {
  protected:
    void SetUp() override { RegisterSymbolicVectorsAndPoints(); }
};

TEST_F(PresentationRoundTrip, EveryNodeKind) {
    const struct {
        const char* what;
        const wchar_t* typed;
        bool sameAsTyped = true;
    } cases[] = {
        {"integer", L"42"},
        {"big integer", L"123456789012345678901234567890"},
        {"rational", L"3/4"},
        {"real", L"2.5"},
        {"variable", L"x"},
        {"Greek variable", L"\u03B1"},
        {"pi", L"\u03C0"},
        {"subscripted variable", L"x[1]"},
        {"sum", L"x+y+1"},
        {"difference", L"a-b"},
        {"product", L"3*x*y"},
        {"negation", L"-x"},
        {"quotient", L"(x+1)/(x-1)"},
        {"power", L"x^2"},
        {"power of a sum", L"(a+b)^(n+1)"},
        {"negative exponent", L"x^(-2)"},
        {"square root", L"sqrt(x+1)"},
        {"absolute value", L"abs(x-1)"},
        {"sine", L"sin(x)"},
        {"cosine of a quotient", L"cos(x/2)"},
        {"tangent", L"tan(2*x)"},
        {"inverse trigonometry", L"arcsin(x)+arccos(y)+arctan(z)"},
        {"hyperbolic", L"sinh(x)*cosh(y)-tanh(z)"},
        {"exponential and logarithm", L"exp(x)+ln(y)"},
        {"sign", L"sign(x)"},
        {"equation", L"x^2+y^2=1"},
        {"inequality", L"x<2*y"},
        {"logic", L"x>0 and y<1"},
        {"list", L"{1,x,y^2}"},
        {"point", L"(1,2)"},
        {"nested fractions", L"(1/(1+1/x))"},
        {"definite integral", L"integrate(x^2,x,0,1)"},
        {"integral after a term", L"1+integrate(x,x,0,1)"},
        {"unevaluated sum", L"sum(k^2,k=1,n)"},
        {"sum of a quotient", L"x+sum(1/k,k=1,10)"},
        {"solve request", L"solve(x^2=2,x)"},
        {"user function", L"f(x,y)"},
        {"integral before a term", L"integrate(x,x,0,1)+1"},
        {"integral over an indexed variable", L"integrate(x[1]^2,x[1],0,1)"},
        // The layout itself shows less: an indefinite integral is drawn with the
        // limits 0 and its variable. The tree read back is still the one written.
        {"indefinite integral", L"integrate(sin(t),t)", false},
    };
    for (const auto& c : cases) EXPECT_TRUE(RoundTrips(c.typed, c.sameAsTyped)) << c.what;
}

// Random expressions of the language, each checked like a table row: the read tree is
// compared with the written one and with the typed expression.
class RandomExpression {
  public:
    explicit RandomExpression(uint32_t seed) : random_(seed) {}

    // The parts of an expression are drawn one statement at a time, the last part first:
    // the seed stands for the expressions drawn in that order.
    std::wstring Make(int depth) {
        if (depth <= 0) return Atom();
        switch (Pick(9)) {
            case 0:
                return Binary(depth, L"", L"+", L"");
            case 1:
                return Binary(depth, L"", L"*", L"");
            case 2:
                return Binary(depth, L"(", L")-(", L")");
            case 3:
                return Binary(depth, L"(", L")/(", L")");
            case 4: {
                const std::wstring exponent = Atom();
                return L"(" + Make(depth - 1) + L")^(" + exponent + L")";
            }
            case 5: {
                static const wchar_t* const kFunctions[] = {L"sin", L"cos", L"sqrt",  L"abs",
                                                            L"exp", L"ln",  L"arctan"};
                const std::wstring argument = Make(depth - 1);
                return std::wstring(kFunctions[Pick(7)]) + L"(" + argument + L")";
            }
            case 6: {
                const std::wstring upper = Atom();
                return L"integrate(" + Make(depth - 1) + L",t,0," + upper + L")";
            }
            case 7:
                return L"sum(" + Make(depth - 1) + L",k=1,n)";
            default:
                return Atom();
        }
    }

  private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    // open, left operand, middle, right operand, close; the right operand drawn first.
    std::wstring Binary(int depth, const wchar_t* open, const wchar_t* middle,
                        const wchar_t* close) {
        const std::wstring right = Make(depth - 1);
        const std::wstring left = Make(depth - 1);
        return open + left + middle + right + close;
    }
    std::wstring Atom() {
        static const wchar_t* const kAtoms[] = {L"x", L"y",  L"t",   L"k",    L"\u03B1",
                                                L"2", L"17", L"0.5", L"x[1]", L"\u03C0"};
        return kAtoms[Pick(10)];
    }
    std::mt19937 random_;
};

TEST_F(PresentationRoundTrip, SeededRandomExpressions) {
    RandomExpression random(20261213);
    int parsedCount = 0;
    for (int i = 0; i < 300; ++i) {
        const std::wstring typed = random.Make(3);
        bool parsed = false;
        EXPECT_TRUE(RoundTrips(typed, true, &parsed)) << "case " << i;
        parsedCount += parsed ? 1 : 0;
    }
    EXPECT_EQ(parsedCount, 300);
}

// A power of a quotient over a nested sum, and an integral over the sine of a difference
// (expressions the random walk met).
TEST_F(PresentationRoundTrip, QuotientsOfAPowerAndOfAnIntegral) {
    EXPECT_TRUE(RoundTrips(L"(((k)/(x))^(0.5))/(sum(sum(17,k=1,n),k=1,n))"));
    EXPECT_TRUE(RoundTrips(L"(integrate(x[1]*x[1],t,0,x))/(sin((y)-(t)))"));
}

TEST_F(PresentationRoundTrip, TheSemanticsDocumentReadsItsPresentationForm) {
    // The content form beside it spells subscripted names with presentation tokens;
    // they are an annotation and make nothing. Characters beyond ASCII arrive as named
    // references.
    AlgebraParser parser(true);
    const SymExpression value = parser.Parse(L"x[1]^2+\u03B1*\u03C0", false);
    ASSERT_EQ(parser.ErrorCode(), 0);
    const MUIRef layout = value.Object()->BuildLayout(LayoutOptions());
    const std::wstring document =
        WriteMathMLSemantics(value.AsScalar(), true, true, LayoutOptions());
    ASSERT_NE(document.find(L"<annotation-xml"), std::wstring::npos);
    ASSERT_NE(document.find(L"&alpha;"), std::wstring::npos);
    const MUIRef read = ReadBack(document);
    EXPECT_TRUE(WritesItself(read)) << Readable(read->ToMathML());
    EXPECT_EQ(read->ToLinearText(), layout->ToLinearText());
}

TEST_F(PresentationRoundTrip, HandBuiltLayouts) {
    using namespace layout_test;
    const MUIRef integral = IntOp(S(L"b"), S(L"a"), S(L"f"));
    const MUIRef layouts[] = {
        Frac(S(L"x+1"), S(L"2")),
        Sup(S(L"x"), Sub(S(L"a"), S(L"1"))),
        Root(Frac(S(L"1"), S(L"x"))),
        Parens(Row({S(L"a"), Frac(S(L"1"), S(L"2"))})),
        Abs(S(L"x")),
        SumOp(S(L"n"), S(L"k=1"), Parens(Sup(S(L"k"), S(L"2")))),
        Row({integral, S(L"dx+1")}),
        Row({S(L"2"), integral, S(L"dx")}),
        Table(2, 1, {S(L"x+1"), S(L" | x>0")}),
        Table(2, 2, {S(L"1"), S(L"x"), Frac(S(L"1"), S(L"2")), S(L"")}),
        Table(3, 1, {S(L"a"), S(L""), S(L"b")}),
        Row({Frac(S(L"a"), S(L"b")), S(L"="), Sub(S(L"c"), S(L"d"))}),
        S(L"a<b&c>d"),
        S(L""),
    };
    for (const MUIRef& layout : layouts) {
        const std::wstring mathml = layout->ToMathML();
        const MUIRef read = ReadBack(L"<math>" + mathml + L"</math>");
        EXPECT_TRUE(WritesItself(read)) << Readable(mathml);
        EXPECT_EQ(read->ToLinearText(), layout->ToLinearText()) << Readable(mathml);
    }
    // A piecewise object is written as bars around its table, so it reads back as an
    // absolute value of the same table.
    const MUIRef table = Table(2, 2, {S(L"1"), S(L"x>0"), S(L"0"), S(L"x<=0")});
    const MUIRef read = ReadBack(L"<math>" + Piecewise(table)->ToMathML() + L"</math>");
    EXPECT_EQ(read->Kind(), kMUIKindAbs);
    EXPECT_TRUE(WritesItself(read));
    EXPECT_EQ(read->ToLinearText(), Abs(table)->ToLinearText());
}

}  // namespace test_presentation_mathml_round_trip
}  // namespace qb
