// The algebra input language end to end: accepted texts with the exact expression
// they build (engine text), rejected texts with the exact failure code and message,
// the shapes of special values, the built-in names, the chains of sums and products,
// the limits on huge and deeply nested input, text entry and the normalisation of
// coordinate text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expr/nodes/function_application.h"
#include "engine/expr/nodes/logic_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/sym_function.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/notation/parser/algebra_parser.h"
#include "engine/notation/parser/algebra_parser_yacc.h"

namespace qb {
namespace test_algebra_parser {

// The outcome of one parse, copied out of the parser so that it can be checked after the parser is
// gone.
struct Parsed {
    SymExpression value;
    int32_t code;
    std::wstring message;
};

// Makes a new parser for each text, so no code or message carries over from an earlier one. With
// simplify off, the value is what the reduce actions built, which is what the tables of engine
// text compare.
Parsed ParseText(const std::wstring& text, bool userFunctions = false, bool simplify = false) {
    AlgebraParser parser(userFunctions);
    // Code and message are placeholders until the parse has run; the parser reports them for its
    // latest Parse, so they are read afterwards.
    Parsed parsed{parser.Parse(text, simplify), 0, L""};
    parsed.code = parser.ErrorCode();
    parsed.message = parser.ErrorMessage();
    return parsed;
}

// User functions are on by default here, unlike in ParseText. A failed parse is reported by EXPECT
// and the helper still returns a scalar, the error node, because the ASSERT macros cannot be used
// in a function that returns a value.
SymScalar ScalarOf(const std::wstring& text, bool userFunctions = true) {
    const Parsed parsed = ParseText(text, userFunctions);
    EXPECT_EQ(parsed.code, 0) << text;
    return parsed.value.AsScalar();
}

// The messages are spelt out here instead of taken from AlgebraParserYaccClass, so a change of the
// reported wording fails the tests. kSyntax goes with code 16, kFailed with code 13.
const wchar_t* const kSyntax = L"SSYacc0105e: Error token failed, no valid token";
const wchar_t* const kFailed = L"SSYacc0102e: Parse failed, invalid table";

// A text and the exact output of ToText(15) for its unsimplified value. The output shows the node
// structure: x-y becomes x plus (-1)*y, and a/b becomes a times b to the power -1. It also shows
// operand order: in x+y+z+w each + puts the new term in front of the existing sum, so (x+y) grows
// to (z+x+y) and then (w+z+x+y).
struct Accepted {
    const wchar_t* text;
    const wchar_t* engineText;
};

// Parsed without simplification, user functions accepted.
const Accepted kAccepted[] = {
    // Arithmetic levels and associativity.
    {L"1+2*x", L"(1+(2*x))"},
    {L"x-y-z", L"((x+((-1)*y))+((-1)*z))"},
    {L"a/b/c", L"((a*(b)^((-1)))*(c)^((-1)))"},
    {L"a/-b", L"(a*(((-1)*b))^((-1)))"},
    {L"2^3^4", L"(2)^((3)^(4))"},
    {L"2^(-3)", L"(2)^((-3))"},
    {L"-2^2", L"((-1)*(2)^(2))"},
    {L"--x", L"((-1)*((-1)*x))"},
    {L"+x", L"x"},
    {L"x+y+z+w", L"(w+z+x+y)"},
    {L"x*y*z", L"(z*x*y)"},
    {L"x+(y+z)+w", L"(w+x+y+z)"},
    {L"0+x+0+y", L"(x+y)"},
    {L"2*x*1*y", L"(y*2*x)"},
    {L"x*0*y", L"0"},
    {L"(((x)))", L"x"},
    {L" x \t+\n y ", L"(x+y)"},
    {L"x\u2212y\u00B7z", L"(x+((-1)*(y*z)))"},
    // Numbers.
    {L"0", L"0"},
    {L"10", L"10"},
    {L"007", L"7"},
    {L"1.", L"1"},
    {L".5", L"0.5"},
    {L"2.5E-3", L"0.0025"},
    {L"1e5", L"100000"},
    {L"123456789012345678901234567890", L"123456789012345678901234567890"},
    // Identifiers, constants, subscripts.
    {L"x_\u03B11", L"x_\u03B11"},
    {L"\u03B1", L"\u03B1"},
    {L"pi", L"\u03C0"},
    {L"Pi+\u03C0", L"(\u03C0+\u03C0)"},
    {L"\uF03F", L"exp(1)"},
    {L"x[1]", L"x[1]"},
    {L"x[i]", L"x[i]"},
    {L"x[(n+1)]", L"x[(n+1)]"},
    {L"andx+order+And", L"(And+andx+order)"},
    // Relations and logic.
    {L"x=y", L"x=y"},
    {L"x<y", L"x<y"},
    {L"x\u2264y", L"x\u2264y"},
    {L"x>=y", L"x\u2265y"},
    {L"x<y<=z", L"(x<y) and (y\u2264z)"},
    {L"not x<1", L" not (x<1)"},
    {L"x>0 and y>0", L"(x>0) and (y>0)"},
    {L"(x>0) AND (y>0) or z=1", L"((x>0) and (y>0)) or (z=1)"},
    {L"not (x<1 or y<1)", L" not ((x<1) or (y<1))"},
    {L"{1,2}={3,4}", L"{1,2}={3,4}"},
    // Pairs, lists.
    {L"(1,2)", L"(1,2)"},
    {L"(a+b, c)", L"((a+b),c)"},
    {L"{}", L"{}"},
    {L"{1}", L"{1}"},
    {L"{1,{2,3}}", L"{1,{2,3}}"},
    {L"({1,2})+1", L"({1,2}+1)"},
    // Calls.
    {L"\u221A(4)", L"(4)^(1/2)"},
    {L"sqrt(4)", L"(4)^(1/2)"},
    {L"sin(x)", L"sin(x)"},
    {L"sin(x, y)", L"sin(x)"},
    {L"arctan(y, x)", L"arctan((y)/(x))"},
    {L"sin\uF005(x)", L"arcsin(x)"},
    {L"log(x)+ln(y)", L"(log(x)+log(y))"},
    {L"diff(x^2)", L"diff((x)^(2),0)"},
    {L"\uF008(x^2, x)", L"diff((x)^(2),x)"},
    {L"solve(x^2=1, x)", L"solve((x)^(2)=1,x)"},
    {L"integrate(f, x)", L"integrate(f,x)"},
    {L"integrate(f, x, a)", L"integrate(f,x)"},
    {L"integrate(f, x, a, b)", L"integrate(f,x,a,b)"},
    {L"sum(k^2, k=1, n)", L"sum((k)^(2),k=1,n)"},
    {L"sum(k^2, k, n)", L"sum((k)^(2),k=k,n)"},
    {L"piecewise({-x, x<0}, {x, otherwise})", L"piecewise({((-1)*x),x<0},x)"},
    {L"gcd(a, b)", L"gcd(a,b)"},
    {L"f(x)", L"f(x)"},
    {L"g(x, y)", L"g(x)"},
    {L"Sin(x)", L"Sin(x)"},
    {L"f'(x)", L"f'(x)"},
    {L"f''(t)", L"f''(t)"},
    // A triple has no value of its own: its third component stays.
    {L"(1, 2, 3)", L"3"},
};

// User functions are on because rows such as f(x) and g(x, y) use names that are not built in;
// without them those rows would end with code 13.
TEST(AlgebraParser, AcceptedTextsBuildTheirExpressions) {
    for (const Accepted& c : kAccepted) {
        const Parsed parsed = ParseText(c.text, true);
        EXPECT_EQ(parsed.code, 0) << c.text << " " << parsed.message;
        EXPECT_EQ(parsed.value.ToText(15), c.engineText) << c.text;
    }
}

// A text with the code and message of its refusal. The code tells which stage refused: 5 the
// lexer, 16 the grammar, 13 a rule whose value could not be built.
struct Rejected {
    const wchar_t* text;
    int32_t code;
    const wchar_t* message;
};

// Many rows sit right beside an accepted form: 2^-3 fails while 2^(-3) parses, {1,2}+1 fails while
// ({1,2})+1 parses, and x<y=z fails while x<y<=z parses. The code 13 rows are grammatical but have
// unusable arguments, such as none for f() or a bare x for piecewise. In the code 5 rows the
// offset starts again at 0 after each newline, so the ? in the third line is at offset 1.
const Rejected kRejected[] = {
    {L"", 16, kSyntax},
    {L"x+", 16, kSyntax},
    {L"2^-3", 16, kSyntax},
    {L"2x", 16, kSyntax},
    {L"x y", 16, kSyntax},
    {L"2e", 16, kSyntax},
    {L"\u221A4", 16, kSyntax},
    {L"x<y=z", 16, kSyntax},
    {L"a=b=c", 16, kSyntax},
    {L"not x", 16, kSyntax},
    {L"not not x<1", 16, kSyntax},
    {L"not x<y<z", 16, kSyntax},
    {L"x and y", 16, kSyntax},
    {L"f'", 16, kSyntax},
    {L"\u03B1\u03B2", 16, kSyntax},
    {L"{1,2}+1", 16, kSyntax},
    {L"1,2", 16, kSyntax},
    {L"((1,2))", 16, kSyntax},
    {L"(1,2)+1", 16, kSyntax},
    {L"x;y", 16, kSyntax},
    {L"(x", 16, kSyntax},
    {L"x)", 16, kSyntax},
    {L"f()", 13, kFailed},
    {L"f'()", 13, kFailed},
    {L"sin'(x)", 13, kFailed},
    {L"piecewise(x)", 13, kFailed},
    {L"piecewise({x<0, x<1}, {0, otherwise})", 13, kFailed},
    {L"piecewise({1, 2}, {0, otherwise})", 13, kFailed},
    {L"piecewise({1, 2, 3}, {0, otherwise})", 13, kFailed},
    {L"integrate(f)", 13, kFailed},
    {L"integrate(f, x, a, b, c)", 13, kFailed},
    {L"sum(k, k=1)", 13, kFailed},
    {L".", 5, L"SSLex0105e: Invalid token, Line 1, Offset 0, ."},
    {L"x+#", 5, L"SSLex0105e: Invalid token, Line 1, Offset 2, #"},
    {L"x\r\n+y", 5, L"SSLex0105e: Invalid token, Line 1, Offset 1, \r"},
    {L"x+\n  y+\n ?", 5, L"SSLex0105e: Invalid token, Line 3, Offset 1, ?"},
    {L"x\U0001D465", 5, L"SSLex0105e: Invalid token, Line 1, Offset 1, \U0001D465"},
};

// A refused text still gives a usable value: an Error node that carries the same code as the
// parser. Callers can therefore find the failure in the value alone.
TEST(AlgebraParser, RejectedTextsGiveTheirCodeAndMessageAndAnErrorNode) {
    for (const Rejected& c : kRejected) {
        const Parsed parsed = ParseText(c.text, true);
        EXPECT_EQ(parsed.code, c.code) << c.text;
        EXPECT_EQ(parsed.message, c.message) << c.text;
        const SymScalar value = parsed.value.AsScalar();
        // This must be an ASSERT: the next line reads the node as an RVError, which is valid for
        // an Error node.
        ASSERT_TRUE(value.IsTag(NodeTag::Error)) << c.text;
        EXPECT_EQ(value.As<RVError>()->Code(), c.code) << c.text;
    }
}

// A refusal says where: the offset of the token the parse failed at and its text, or the
// text's end and no token when the text ended too early.
TEST(AlgebraParser, ARefusalKnowsTheTokenItFailedAt) {
    // Offsets count from the start of the text, blanks included, so b in "  a b" is at 4. When the
    // text ends too early the offset is its length, as 2 for 5+. For f(x) the place is the closing
    // bracket at 3 and not the name, because the call is built when its whole right-hand side has
    // been read.
    const struct {
        const wchar_t* text;
        int32_t code;
        size_t offset;
        const wchar_t* token;
    } cases[] = {
        {L"5+", 16, 2, L""},
        {L"3)", 16, 1, L")"},
        {L"(1+2))*4", 16, 5, L")"},
        {L"2 * * 3", 16, 4, L"*"},
        {L"x+#", 5, 2, L"#"},
        {L"sin(x", 16, 5, L""},
        {L"", 16, 0, L""},
        {L"  a b", 16, 4, L"b"},
        {L"f(x)", 13, 3, L")"},
    };
    for (const auto& c : cases) {
        // User functions stay off; the f(x) row relies on that to fail with code 13.
        AlgebraParser parser(false);
        parser.Parse(c.text, false);
        EXPECT_EQ(parser.ErrorCode(), c.code) << c.text;
        EXPECT_EQ(parser.ErrorOffset(), c.offset) << c.text;
        EXPECT_EQ(parser.ErrorToken(), c.token) << c.text;
    }
    // A successful parse leaves no place behind.
    AlgebraParser parser(false);
    // The failing parse comes first on the same parser, so that there is an offset of 1 and a
    // token ")" for the second parse to clear.
    parser.Parse(L"3)", false);
    parser.Parse(L"3", false);
    EXPECT_EQ(parser.ErrorOffset(), 0u);
    EXPECT_EQ(parser.ErrorToken(), L"");
}

// An unknown name fails with code 13, the same code as a failed production, whether it is called
// directly or through a derivative. With user functions on, f with kMaxParsedPrimes primes (16) is
// accepted and with one more (17) refused, which fixes the limit as inclusive. Built-in names such
// as sin do not depend on the flag.
TEST(AlgebraParser, UnknownNamesNeedUserFunctions) {
    EXPECT_EQ(ParseText(L"f(x)", false).code, 13);
    EXPECT_EQ(ParseText(L"f(x)", false).message, kFailed);
    EXPECT_EQ(ParseText(L"f'(x)", false).code, 13);
    EXPECT_EQ(ParseText(L"f" + std::wstring(kMaxParsedPrimes, L'\'') + L"(x)", true).code, 0);
    EXPECT_EQ(ParseText(L"f" + std::wstring(kMaxParsedPrimes + 1, L'\'') + L"(x)", true).code, 13);
    EXPECT_EQ(ParseText(L"sin(x)", false).code, 0);
}

// Callers must decide by ErrorCode and not by whether ErrorMessage is empty: after x+ fails and
// x+1 succeeds on the same parser, the code is 0 but the old syntax message is still there.
TEST(AlgebraParser, ASuccessfulParseClearsTheCodeButKeepsTheMessage) {
    AlgebraParser parser(false);
    parser.Parse(L"x+", false);
    EXPECT_EQ(parser.ErrorCode(), 16);
    const SymExpression ok = parser.Parse(L"x+1", true);
    EXPECT_EQ(parser.ErrorCode(), 0);
    EXPECT_EQ(parser.ErrorMessage(), kSyntax);
    // The second parse simplifies, which reorders the sum: x+1 unsimplified prints as (x+1).
    EXPECT_EQ(ok.ToText(15), L"(1+x)");
}

// The lexer reads both 0 and 00 as number_tok, yet 0 becomes an Integer node and 00 a Real one. A
// decimal point gives a Real as well, even when the value is zero.
TEST(AlgebraParser, ValuesHaveTheirKinds) {
    EXPECT_TRUE(ScalarOf(L"0").IsTag(NodeTag::Integer));
    EXPECT_TRUE(ScalarOf(L"00").IsTag(NodeTag::Real));
    EXPECT_TRUE(ScalarOf(L"0.0").IsTag(NodeTag::Real));
    EXPECT_TRUE(ScalarOf(L"10").IsTag(NodeTag::Integer));
    EXPECT_TRUE(ScalarOf(L"pi").IsTag(NodeTag::Pi));
    // The exp sign without an argument stands for exp(1), so its cached value is about 2.71828.
    EXPECT_DOUBLE_EQ(ScalarOf(L"\uF03F").Value().GetValue(), std::exp(1.0));

    // x[1]: a variable whose name has the base x and the subscript 1, value 0.
    HBName name;
    // An ASSERT, because name is filled in by this call and the checks below read it.
    ASSERT_TRUE(SymScalar::VariableName(ScalarOf(L"x[1]"), &name));
    EXPECT_EQ(name.Name().BaseText(), L"x");
    EXPECT_EQ(name.Name().SubscriptText(), L"1");

    // Relation kinds: < 0, <= 1, >= 2, > 3; a chain shares its middle operand.
    const wchar_t* texts[] = {L"x<y", L"x<=y", L"x>=y", L"x>y"};
    // The index doubles as the expected relation code, so the order of texts matters: x>=y stands
    // third and must give 2.
    for (int32_t kind = 0; kind < 4; ++kind) {
        const SymScalar relation = ScalarOf(texts[kind]);
        const auto* node = relation.As<InequalityRValue>();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->RelationCode(), kind) << texts[kind];
    }
    // The text x<y<=z becomes (x<y) and (y<=z). The y at the end of the first relation and the y
    // at the start of the second are one shared node, not two equal copies, which SameNode checks.
    const SymScalar chain = ScalarOf(L"x<y<=z");
    ASSERT_TRUE(chain.IsTag(NodeTag::LogicalAnd));
    EXPECT_TRUE(chain->Operand1()->Operand2().SameNode(chain->Operand2()->Operand1()));

    // An equation carries the flags false and true.
    const SymScalar equal = ScalarOf(L"a=b");
    const auto* equation = equal.As<EqualRValue>();
    ASSERT_NE(equation, nullptr);
    EXPECT_FALSE(equation->FirstFlag());
    EXPECT_TRUE(equation->CrossMultiplies());

    // A pair is a vector.
    EXPECT_EQ(ParseText(L"(1,2)").value.Kind(), kSymExpressionVector);
}

// A derivative is an application whose function object wraps another function. For f'(x) the
// wrapper holds the generic function f; for f''(x, y) the outer wrapper holds the derivative
// function f', so each prime adds one layer. The application keeps x as its operand.
TEST(AlgebraParser, DerivativesOfUserFunctions) {
    const SymScalar first = ScalarOf(L"f'(x)");
    const auto* application = first.As<FunctionApplication>();
    ASSERT_NE(application, nullptr);
    // The cast gives null when the function is of another class, and the ASSERT below stops the
    // test before the pointer is used.
    const auto* derivative =
        dynamic_cast<const SymDerivativeFunction*>(application->Function().Get());
    ASSERT_NE(derivative, nullptr);
    EXPECT_EQ(derivative->Function()->FunctionKind(), SymBaseFunction::kGenericFunction);
    EXPECT_EQ(application->Operand1().ToText(15), L"x");

    const SymScalar second = ScalarOf(L"f''(x, y)");
    const auto* outer = dynamic_cast<const SymDerivativeFunction*>(
        second.As<FunctionApplication>()->Function().Get());
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->Function()->FunctionKind(), SymBaseFunction::kDerivativeFunction);
    EXPECT_EQ(second->Operand1().ToText(15), L"x");
}

// BuiltInCode returns 0 for a name that is no built-in function. Matching is by exact case, so Sin
// gives 0 while ln and log share the code 20. The name pi gives 0 too: the parser knows it as a
// constant and not as a function.
TEST(AlgebraParser, BuiltInNamesAndCodes) {
    AlgebraParser parser(false);
    EXPECT_EQ(parser.BuiltInCode(L"cos"), 1);
    EXPECT_EQ(parser.BuiltInCode(L"ln"), 20);
    EXPECT_EQ(parser.BuiltInCode(L"log"), 20);
    EXPECT_EQ(parser.BuiltInCode(L"sum"), 29);
    EXPECT_EQ(parser.BuiltInCode(L"Sin"), 0);
    EXPECT_EQ(parser.BuiltInCode(L"pi"), 0);
    // A holder that is no scalar comes back unchanged.
    const SymExpression pair = ParseText(L"(1,2)").value;
    EXPECT_EQ(parser.BuildFunction(L"sin", pair).ToText(15), L"(1,2)");
    // A fresh function object at every call.
    AlgebraParser users(true);
    const SymScalar x(std::wstring(L"x"), HBReal(0.0));
    // Both calls use the same name and the same argument, yet the function objects differ. Code
    // that needs to know whether two calls mean the same f cannot rely on SameFunction.
    const SymScalar f1 = users.BuildFunction(L"f", SymExpression(x)).AsScalar();
    const SymScalar f2 = users.BuildFunction(L"f", SymExpression(x)).AsScalar();
    EXPECT_FALSE(f1.As<FunctionApplication>()->Function().SameFunction(
        f2.As<FunctionApplication>()->Function()));
}

// The same entry point with simplify on: 2+3 is evaluated, and x+x is collected into a product
// with the factor behind the variable.
TEST(AlgebraParser, SimplifiedResults) {
    EXPECT_EQ(ParseText(L"2+3", false, true).value.ToText(15), L"5");
    EXPECT_EQ(ParseText(L"x+x", false, true).value.ToText(15), L"(x*2)");
}

// A chain built by the parser is the node the holder's operations build step by step.
TEST(AlgebraParser, ChainsEqualStepByStepBuilding) {
    const wchar_t* names[] = {L"a", L"b", L"c", L"d", L"e", L"f"};
    std::vector<SymExpression> v;
    // The variables get the value 0, as the parser gives to names it reads, so both sides start
    // from equal operands.
    for (const wchar_t* n : names) v.emplace_back(SymScalar(std::wstring(n), HBReal(0.0)));
    const SymExpression zero{SymScalar(0)};
    const SymExpression one{SymScalar(1)};
    // The bracketed parts (b+c) and (a-b) are made beforehand as values of their own. In the
    // parsed text they likewise arrive as finished operands, which the chain must splice or keep
    // just as the holder's operators do.
    const SymExpression bc = v[1] + v[2];
    const SymExpression amb = v[0] - v[1];
    struct Case {
        const wchar_t* text;
        SymExpression expected;
    };
    // The C++ operators have the same precedence and left-to-right grouping as the input language,
    // so each expected value is built one operation at a time. The rows mix + with - and * with /,
    // because a difference or quotient leaves a pending term that the next + or * has to splice.
    // Others put 0 and 1 in the middle of a chain, or divide by them, where a step may not simply
    // append an operand.
    const Case cases[] = {
        {L"a+b+c+d+e+f", v[0] + v[1] + v[2] + v[3] + v[4] + v[5]},
        {L"a*b*c*d*e*f", v[0] * v[1] * v[2] * v[3] * v[4] * v[5]},
        {L"a+(b+c)+d+(a-b)+e", v[0] + bc + v[3] + amb + v[4]},
        {L"(a-b)+c+(b+c)+d", amb + v[2] + bc + v[3]},
        {L"a+0+b+0", v[0] + zero + v[1] + zero},
        {L"a*1*b*0*c", v[0] * one * v[1] * zero * v[2]},
        {L"a*(b*c)*d*(a/b)", v[0] * (v[1] * v[2]) * v[3] * (v[0] / v[1])},
        {L"a-b-c+d-e+f", v[0] - v[1] - v[2] + v[3] - v[4] + v[5]},
        {L"a+b-c-d+e", v[0] + v[1] - v[2] - v[3] + v[4]},
        {L"a-b+(b+c)", v[0] - v[1] + bc},
        {L"a+b-c+(b+c)-d+e", v[0] + v[1] - v[2] + bc - v[3] + v[4]},
        {L"a-(b+c)+d", v[0] - bc + v[3]},
        {L"a-0+b-c*1", v[0] - zero + v[1] - v[2] * one},
        {L"a*b/c/d*e/f", v[0] * v[1] / v[2] / v[3] * v[4] / v[5]},
        {L"a/b*(b*c)/d", v[0] / v[1] * (v[1] * v[2]) / v[3]},
        {L"a*b/1*c/0*d", v[0] * v[1] / one * v[2] / zero * v[3]},
        {L"a/b*0*c", v[0] / v[1] * zero * v[2]},
        {L"(a-b)*(c+d-e)/f", (v[0] - v[1]) * (v[2] + v[3] - v[4]) / v[5]},
        {L"a-b-c", v[0] - v[1] - v[2]},
        {L"a/b", v[0] / v[1]},
    };
    for (const Case& c : cases) {
        // User functions can stay off, since f appears here as a plain variable and is not called.
        const SymScalar parsed = ScalarOf(c.text, false);
        // The text comparison catches a different operand order or nesting, which would still be
        // the same sum or product mathematically.
        EXPECT_EQ(parsed.ToText(15), c.expected.ToText(15)) << c.text;
        EXPECT_TRUE(AreCanonicallyEqual(parsed, c.expected.AsScalar())) << c.text;
    }
    // The cached value follows the chain.
    const SymScalar numbers = ScalarOf(L"1.5+2+3.25*2*2");
    // The parse does not simplify, so this number comes from the values kept while the chains
    // grew: 3.25*2*2 is 13, and 1.5+2+13 is 16.5.
    EXPECT_DOUBLE_EQ(numbers.Value().GetValue(), 16.5);
    const SymScalar mixed = ScalarOf(L"10-2.5+4-0.5/2*8-1");
    // Traced from left to right: 10-2.5 is 7.5, +4 gives 11.5, 0.5/2*8 is 2 and leaves 9.5, and -1
    // gives 8.5. Grouping the quotient as 0.5/(2*8) would give another result.
    EXPECT_DOUBLE_EQ(mixed.Value().GetValue(), 8.5);
}

// --- Limits --------------------------------------------------------------------------

std::wstring Repeated(const std::wstring& piece, size_t count) {
    std::wstring text;
    text.reserve(piece.size() * count);
    for (size_t i = 0; i < count; ++i) text += piece;
    return text;
}

// Gives count terms with count-1 operators between them, so Joined(L"x", L"+", 3) is x+x+x. The
// term itself comes first, so a count of 0 still gives one term.
std::wstring Joined(const std::wstring& term, const std::wstring& op, size_t count) {
    std::wstring text = term;
    text.reserve((term.size() + op.size()) * count);
    for (size_t i = 1; i < count; ++i) text += op + term;
    return text;
}

// Each text must come back with a code and an error node instead of exhausting the machine stack
// or running for a very long time.
TEST(AlgebraParserLimits, HugeAndDeepInputFailsCleanly) {
    constexpr size_t kMegabyte = 1 << 20;
    struct Case {
        std::wstring text;
        int32_t code;
    };
    // The code shows which limit is hit first. Brackets, leading minus signs and powers stay on
    // the parse stack until their innermost part is read, so they overflow it and give 16. Chains
    // of - / and or are reduced at every step: the stack stays short while the value grows deeper,
    // which gives 13. The count matters as well: x+ repeated 1000 times is within the operand
    // limit, so its missing last term is what fails, with 16. In 1.5.1.5. the second token .1
    // follows a number without an operator.
    const Case cases[] = {
        // 100,000 nested brackets: the parse stack is bounded.
        {Repeated(L"(", 100000) + L"x" + Repeated(L")", 100000), 16},
        {Repeated(L"sin(", 50000) + L"x" + Repeated(L")", 50000), 16},
        {Repeated(L"{", 100000) + Repeated(L"}", 100000), 16},
        {Repeated(L"-", kMegabyte) + L"x", 16},
        {Joined(L"2", L"^", kMegabyte / 2), 16},
        // Left-nested chains: the value's nesting is bounded.
        {Joined(L"x", L"-", kMegabyte / 2), 13},
        {Joined(L"x", L"/", kMegabyte / 2), 13},
        {Joined(L"x<1", L" or ", kMegabyte / 8), 13},
        // Flat chains: at most 20000 operands.
        {Joined(L"x", L"+", kMegabyte / 2), 13},
        {Joined(L"x", L"*", kMegabyte / 2), 13},
        // Primes nest derivative functions.
        {L"f" + Repeated(L"'", 100000) + L"(x)", 13},
        // Malformed text of a megabyte.
        {Repeated(L"x+", kMegabyte / 2), 13},  // the sum is too long first
        {Repeated(L"x+", 1000), 16},
        {Repeated(L"+", kMegabyte), 16},
        {Repeated(L")", kMegabyte), 16},
        {Repeated(L"x ", kMegabyte / 2), 16},
        {Repeated(L"1.5.", kMegabyte / 4), 16},
        {Repeated(L" ", kMegabyte) + L"#", 5},
    };
    for (const Case& c : cases) {
        const Parsed parsed = ParseText(c.text, true);
        // Prints just the first 40 characters, because a text can be a megabyte long.
        EXPECT_EQ(parsed.code, c.code) << c.text.substr(0, 40);
        EXPECT_TRUE(parsed.value.AsScalar().IsTag(NodeTag::Error));
    }
}

TEST(AlgebraParserLimits, ParsesOnOneThreadStartFromEmptyStorage) {
    // Each parse reuses the element storage the one before left, emptied: a deep
    // parse, a parse abandoned with elements still on its stack, and a list left
    // behind must not leak values into the next parse.
    const std::wstring deep = Repeated(L"(", 4000) + L"x+1" + Repeated(L")", 4000);
    // The two unfinished texts stop with open brackets and finished values still on the stack. The
    // deep text comes first and again after them, so the storage is reused both after a large
    // parse and after a failed one.
    const std::wstring texts[] = {deep, L"{1,2,(3", L"sin(x)*(y-", L"2*y", deep, L"{a,b}"};
    // Runs parallel to texts; a null entry marks a text that must be refused with code 16.
    const wchar_t* const expected[] = {L"(x+1)", nullptr, nullptr, L"(2*y)", L"(x+1)", L"{a,b}"};
    for (size_t i = 0; i < std::size(texts); ++i) {
        const Parsed parsed = ParseText(texts[i]);
        if (expected[i] == nullptr) {
            EXPECT_EQ(parsed.code, 16) << i;
        } else {
            EXPECT_EQ(parsed.code, 0) << i;
            EXPECT_EQ(parsed.value.ToText(15), expected[i]) << i;
        }
    }
}

// The counterpart of the refusals above: the sum is exactly at its limit and the nested inputs are
// close enough to theirs that a limit set too low would fail here.
TEST(AlgebraParserLimits, LargeButBoundedInputIsAccepted) {
    // A megabyte of digits is one integer (beyond 65535 digits it overflows to 1).
    const Parsed integer = ParseText(Repeated(L"7", 1 << 20));
    EXPECT_EQ(integer.code, 0);
    // A list of 300,000 elements, a sum of 20,000 terms, 1,000 nested brackets and
    // 200 nested calls.
    const Parsed list = ParseText(L"{" + Joined(L"1", L",", 300000) + L"}");
    EXPECT_EQ(list.code, 0);
    // The operand limit of 20000 applies to sums and products; a list may be far longer.
    EXPECT_EQ(list.value.AsScalar()->OperandCount(), 300000);
    const Parsed sum = ParseText(Joined(L"x", L"+", 20000));
    EXPECT_EQ(sum.code, 0);
    // 20,000 terms are the most a sum may have, so this fixes the limit as inclusive.
    EXPECT_EQ(sum.value.AsScalar()->OperandCount(), 20000);
    EXPECT_EQ(ParseText(Repeated(L"(", 1000) + L"x" + Repeated(L")", 1000)).code, 0);
    // Values near the nesting bound are simplified and printed (recursively) safely.
    const Parsed calls =
        ParseText(Repeated(L"sin(", 900) + L"x" + Repeated(L")", 900), false, true);
    EXPECT_EQ(calls.code, 0);
    EXPECT_FALSE(calls.value.ToText(15).empty());
    const Parsed differences = ParseText(Joined(L"x", L"-", 1900), false, true);
    EXPECT_EQ(differences.code, 0);
    // The first x minus 1899 more gives -1898 times x.
    EXPECT_EQ(differences.value.ToText(15), L"(x*(-1898))");
    // A long alternating sum stays one flat sum (each + splices the pending -b).
    std::wstring alternating = L"x";
    // Odd steps add -y and even ones +x, so the text ends in +x and the last pending -y is spliced
    // too. That gives the first x plus 8000 terms, 8001 operands in one node. Ending in -y would
    // leave a sum of two operands on top, the earlier sum and the -y.
    for (int i = 1; i <= 8000; ++i) alternating += (i % 2 == 0 ? L"+x" : L"-y");
    const Parsed flat = ParseText(alternating);
    EXPECT_EQ(flat.code, 0);
    EXPECT_EQ(flat.value.AsScalar()->OperandCount(), 8001);
    // Powers group to the right, so all 1900 operands are on the parse stack before the first
    // power is built. This checks that the stack has room for that as well as that the nested
    // value can be simplified.
    const Parsed powers = ParseText(Joined(L"x", L"^", 1900), false, true);
    EXPECT_EQ(powers.code, 0);
}

// --- Text entry ----------------------------------------------------------------------

TEST(NormalisePointText, MakesPairsAndParenthesisesTheRest) {
    // The result has one outer pair of brackets: ((1,2)) loses a pair, x gains one, and a missing
    // bracket at either end is supplied. Commas do not have to be at the top level to survive, so
    // f(a,b),c keeps its inner call. Brackets left open inside are closed as well: sin(x, (y has
    // two open, and with the added outer one the result ends in three closing brackets. Text made
    // of opening brackets alone shrinks to ().
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"1,2", L"(1,2)"},
        {L"((1,2))", L"(1,2)"},
        {L"(1,2", L"(1,2)"},
        {L"x", L"(x)"},
        {L"(x)", L"(x)"},
        {L"", L"()"},
        {L"a,b,c", L"(a,b,c)"},
        {L" ( (1, 2) ) ", L"(1, 2)"},
        {L"(a)+(b)", L"(a)+(b)"},
        {L"f(a,b),c", L"(f(a,b),c)"},
        {L"1,2)", L"(1,2)"},
        {L"(((", L"()"},
        {L"sin(x, (y", L"(sin(x, (y)))"},
    };
    for (const auto& [in, out] : cases) {
        // The function rewrites its argument in place, so it works on a copy and the literal stays
        // available for the failure message.
        std::wstring text = in;
        NormalisePointText(text);
        EXPECT_EQ(text, out) << in;
    }
}

TEST(ParseAlgebraText, StoresTheSimplifiedValueOnlyOnSuccess) {
    // Starts from 7, a value none of the texts gives, so that an untouched result can be told from
    // a stored one.
    SymExpression result{SymScalar(7)};
    EXPECT_TRUE(ParseAlgebraText(MakeStringLayout(L"2+3"), result, false, false));
    EXPECT_EQ(result.ToText(15), L"5");
    // With the last argument true the text is treated as a point: 1, 2 gets its brackets and
    // becomes a vector. Parsed as it stands, a bare 1,2 is a syntax error.
    EXPECT_TRUE(ParseAlgebraText(MakeStringLayout(L"1, 2"), result, false, true));
    EXPECT_EQ(result.Kind(), kSymExpressionVector);
    // An unknown function name is accepted here, while a parser made without user functions
    // refuses it.
    EXPECT_TRUE(ParseAlgebraText(MakeStringLayout(L"g(x)"), result, false, false));
    EXPECT_EQ(result.ToText(15), L"g(x)");
    // Put back to 7 because the successful calls above have replaced it. The three calls that
    // follow fail in different ways, by a syntax error, by a call without arguments and by an
    // empty reference, and the final check shows that none of them stored anything.
    result = SymExpression(SymScalar(7));
    EXPECT_FALSE(ParseAlgebraText(MakeStringLayout(L"x+"), result, true, false));
    EXPECT_FALSE(ParseAlgebraText(MakeStringLayout(L"f()"), result, true, false));
    EXPECT_FALSE(ParseAlgebraText(MUIRef(), result, true, false));
    EXPECT_EQ(result.ToText(15), L"7");
}

}  // namespace test_algebra_parser
}  // namespace qb
