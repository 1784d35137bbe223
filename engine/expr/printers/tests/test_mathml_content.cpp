// Content MathML of every node kind, the MathML document around it, the HTML entity
// table and the escaping of characters outside ASCII.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/nodes/atan2_rvalue.h"
#include "engine/expr/nodes/binary_operators.h"
#include "engine/expr/nodes/derivative_rvalue.h"
#include "engine/expr/nodes/difference_rvalue.h"
#include "engine/expr/nodes/divide_rvalue.h"
#include "engine/expr/nodes/either_or_rvalue.h"
#include "engine/expr/nodes/evaluate_at_rvalue.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/nodes/function_rvalue.h"
#include "engine/expr/nodes/gcd_rvalue.h"
#include "engine/expr/printers/html_entities.h"
#include "engine/expr/nodes/if_zero_rvalue.h"
#include "engine/expr/nodes/implicitize_rvalue.h"
#include "engine/expr/nodes/inert_rvalue.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/nodes/list_rvalue.h"
#include "engine/expr/nodes/logic_rvalue.h"
#include "engine/expr/printers/mathml_content.h"
#include "engine/expr/nodes/piecewise_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/nodes/solve_rvalue.h"
#include "engine/expr/printers/special_node_printers.h"
#include "engine/expr/nodes/special_unary_rvalue.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_function.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/expr/tests/printer_test_support.h"
#include "engine/expr/nodes/uminus_rvalue.h"
#include "engine/expr/nodes/unevaluated_sum_rvalue.h"

namespace qb {
namespace test_mathml_content {

using namespace printer_test;

// Rows of expected markup drive most of these tests. ExpectContents prints a row's expression,
// compares the whole string, then wraps the same expression in a content-only document that has to
// parse as XML. Expected strings come from Cn, Ci and Apply, so a row shows the shape of the tree
// instead of raw tags. The later tests call the document writer, the entity lookups and the
// escaping directly, and the final one checks the XML checker on which the others lean.
struct ContentCase {
    // Appears only in failure messages, where it tells which row of a table failed.
    const char* what;
    SymScalar expression;
    // The complete expected string, compared character for character; it is empty for a node that
    // writes nothing.
    std::wstring content;
};

// The blanks around the equals sign and the single quotes belong to the expected bytes. The text
// goes in unescaped, which is what lets a rational row pass 1<sep/>2 with an element inside it.
std::wstring Cn(const wchar_t* type, const std::wstring& text) {
    return L"<cn type = '" + std::wstring(type) + L"'>" + text + L"</cn>";
}
// A negative number keeps its sign inside the element: CnInt(-1) gives <cn type =
// 'integer'>-1</cn>.
std::wstring CnInt(int n) { return Cn(L"integer", std::to_wstring(n)); }
// The name is copied without escaping, so this helper suits only names free of markup characters.
std::wstring Ci(const wchar_t* name) { return L"<ci>" + std::wstring(name) + L"</ci>"; }
// Operands arrive already rendered and are simply joined, so calls nest: Apply(L"minus", X) gives
// <apply><minus/><ci>x</ci></apply>, and that string can be an operand of the next Apply.
std::wstring Apply(const wchar_t* op, const std::wstring& operands) {
    return L"<apply><" + std::wstring(op) + L"/>" + operands + L"</apply>";
}

// GoogleTest builds a new fixture object for each test, so the variables are created anew and one
// test cannot pass changed nodes on to the next.
class ContentMathMLTest : public ::testing::Test {
  protected:
    // The numbers matter to the tests that write variable values: 1.5 is expected as "1.5" and
    // -2.0 as "-2" in the attributes. Changing them here means changing those strings too.
    SymScalar x = Var(L"x", 1.5);
    SymScalar y = Var(L"y", -2.0);
    SymScalar z = Var(L"z");
    // These expected elements carry no variable-value attribute, so they match only while the
    // writing of values is switched off.
    const std::wstring X = Ci(L"x");
    const std::wstring Y = Ci(L"y");
    const std::wstring Z = Ci(L"z");

    // Each case's content, and the content-only document around it well-formed.
    static void ExpectContents(const std::vector<ContentCase>& cases, int32_t digits = 15) {
        for (const ContentCase& c : cases) {
            // The same digit count goes to the direct call here and to the document options below,
            // so both print numbers with equal precision.
            const std::wstring actual = c.expression->ToMathMLContent(digits);
            EXPECT_EQ(actual, c.content) << c.what << ": " << Readable(actual);
            LayoutOptions options;
            options.digits = digits;
            // The two flags ask for presentation and content, in that order. Only well-formedness
            // is checked, which keeps the tables independent of the options left at their
            // defaults; a row with empty content still has to give a document that parses.
            const std::wstring document = WriteMathMLSemantics(c.expression, false, true, options);
            EXPECT_TRUE(WellFormed(document)) << c.what;
        }
    }
};

// Integers, rationals and reals keep their sign inside the cn element, and a rational has it on
// the numerator. Minus infinity differs: it is the positive constant under a minus operator.
TEST_F(ContentMathMLTest, Numbers) {
    ExpectContents({
        {"integer", Int(5), Cn(L"integer", L"5")},
        {"negative integer, signed without brackets", Int(-3), Cn(L"integer", L"-3")},
        {"big integer", Node(new RVInteger(BigInteger(L"123456789012345678901234567890"))),
         Cn(L"integer", L"123456789012345678901234567890")},
        {"rational", Q(1, 2), Cn(L"rational", L"1<sep/>2")},
        {"negative rational, sign on the numerator", Q(-1, 2), Cn(L"rational", L"-1<sep/>2")},
        {"real", Real(0.5), Cn(L"real", L"0.5")},
        {"negative real", Real(-0.5), Cn(L"real", L"-0.5")},
        {"real in exponent form", Real(-1e20), Cn(L"real", L"-1e+20")},
        {"pi", PiConstant(), Cn(L"constant", L"&pi;")},
        {"plus infinity", Node(new RVInfiniteNumber(1)), Cn(L"constant", L"&infin;")},
        {"minus infinity", Node(new RVInfiniteNumber(-1)),
         Apply(L"minus", Cn(L"constant", L"&infin;"))},
        {"indeterminate writes nothing", Node(new RVIndeterminate()), L""},
        {"error writes nothing", Node(new RVError()), L""},
    });
    // The digit count applies to a whole table, so the four-digit case needs its own call: 1/3
    // becomes 0.3333.
    ExpectContents({{"real with given digits", Real(1.0 / 3.0), Cn(L"real", L"0.3333")}}, 4);
}

TEST_F(ContentMathMLTest, Variables) {
    SymScalar defined = Var(L"d");
    // Gives d the definition x+1 through its node. The row for d then shows that a defined
    // variable still prints its own name and not the sum.
    defined.MutableNode().AssignValue(Nary<SumRValue>({x, Int(1)}));
    // An intermediate variable prints the content of its symbol inside a ci element. For the
    // symbol s that is the bare name, without a second ci; for the symbol 7 the whole cn element
    // ends up within the ci.
    ExpectContents({
        {"variable", x, X},
        {"subscripted name", Var(L"x[1]"), L"<ci><msub><mi>x</mi><mi>1</mi></msub></ci>"},
        {"defined variable keeps its name", defined, Ci(L"d")},
        {"intermediate variable: its symbol's identifier",
         Node(new RVIntermediateVariable(Var(L"s"), Nary<SumRValue>({x, y}), 0)), Ci(L"s")},
        {"intermediate variable with another symbol",
         Node(new RVIntermediateVariable(Int(7), x, 0)), L"<ci>" + CnInt(7) + L"</ci>"},
    });
}

TEST_F(ContentMathMLTest, VariableValuesOnlyWhenAsked) {
    const SymScalar sum = Nary<SumRValue>({x, y});
    // The attribute uses double quotes, unlike the type attribute of cn, and -2.0 is written
    // without a decimal part.
    const std::wstring withValues =
        Apply(L"plus", L"<ci variable-value = \"1.5\">x</ci><ci variable-value = \"-2\">y</ci>");
    // The braces hold the digit count and the switch for variable values. This free function takes
    // the switch explicitly, while the node's own ToMathMLContent takes only the digits.
    EXPECT_EQ(ToMathMLContent(sum, {15, true}), withValues);
    EXPECT_TRUE(WellFormed(withValues));
    EXPECT_EQ(ToMathMLContent(sum, {15, false}), Apply(L"plus", X + Y));
    {
        // The scopes have to nest: the inner one turns the setting off, and leaving it must bring
        // back the outer scope's true instead of a fixed default. Leaving the outer one returns to
        // false, the state outside all scopes.
        const ContentMathMLScope outer({15, true});
        {
            const ContentMathMLScope inner({15, false});
            EXPECT_FALSE(ContentMathMLWritesVariableValues());
        }
        EXPECT_TRUE(ContentMathMLWritesVariableValues());
    }
    EXPECT_FALSE(ContentMathMLWritesVariableValues());
    // Printing a node directly after the scopes have closed gives the plain element again, so no
    // setting leaks out of the earlier calls.
    EXPECT_EQ(x->ToMathMLContent(15), X);
}

TEST_F(ContentMathMLTest, NaryKinds) {
    // A branch of a piecewise is a two-element list holding the value first and the condition
    // second. Relation code 3 is "greater", so this one reads: x where x > 0.
    const SymScalar piece = Nary<ListRValue>({x, Node(new InequalityRValue(x, Int(0), 3))});
    // An operand that writes nothing is dropped while its parent element stays, so x plus an error
    // becomes a plus with x alone. In the piecewise row the last operand is no list and becomes
    // the otherwise branch. An empty list still gives an apply with the list element.
    ExpectContents({
        {"sum", Nary<SumRValue>({x, Int(-1)}), Apply(L"plus", X + CnInt(-1))},
        {"error operand leaves nothing", Nary<SumRValue>({x, Node(new RVError())}),
         Apply(L"plus", X)},
        {"product", Nary<ProductRValue>({x, Int(2)}), Apply(L"times", X + CnInt(2))},
        {"list", Nary<ListRValue>({x, y}), Apply(L"list", X + Y)},
        {"empty list", Nary<ListRValue>({}), L"<apply><list/></apply>"},
        {"piecewise", Nary<PiecewiseRValue>({piece, Node(new UMinusRValue(x))}),
         L"<piecewise><piece>" + X + Apply(L"gt", X + CnInt(0)) + L"</piece><otherwise>" +
             Apply(L"minus", X) + L"</otherwise></piecewise>"},
    });
}

// Factors with a negative exponent move into the second operand of a divide, with the exponent's
// sign removed: 2 times x^-1 becomes 2 divided by x. A rational factor is split in the same way,
// so z times 1/2 becomes z divided by 2, and the numerator 1 is not written.
TEST_F(ContentMathMLTest, ProductsWithDenominators) {
    const SymScalar reciprocal = Node(new PowerRValue(x, Int(-1)));
    ExpectContents({
        {"integer over a variable", Nary<ProductRValue>({Int(2), reciprocal}),
         Apply(L"divide", CnInt(2) + X)},
        {"variable over variable", Nary<ProductRValue>({y, reciprocal}), Apply(L"divide", Y + X)},
        {"half of a variable", Nary<ProductRValue>({z, Q(1, 2)}), Apply(L"divide", Z + CnInt(2))},
    });
    // A quotient over a product: the times element, with the denominator's factors.
    const std::wstring content =
        Nary<ProductRValue>({z, reciprocal, Node(new PowerRValue(y, Int(-1)))})
            ->ToMathMLContent(15);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // "begins with". The test fixes the numerator z and the times element of the denominator but
    // leaves the order of the factors x and y open.
    EXPECT_EQ(content.rfind(L"<apply><divide/>" + Z + L"<apply><times/>", 0), 0u)
        << Readable(content);
    EXPECT_TRUE(WellFormed(content));
}

// A negative numeric exponent turns the power into 1 divided by the power with the positive
// exponent, and an exponent of one half becomes a root. Both rules combine: x^(-1/2) is 1 divided
// by the root of x. The symbolic row stays a power although y holds -2, because the form follows
// the exponent's node and not its value.
TEST_F(ContentMathMLTest, PowersBecomeQuotientsAndRoots) {
    // The numerator that the writer adds for negative exponents; it is an integer element even
    // when the exponent is a real such as -2.5.
    const std::wstring one = CnInt(1);
    ExpectContents({
        {"power", Node(new PowerRValue(x, Int(3))), Apply(L"power", X + CnInt(3))},
        {"exponent -1", Node(new PowerRValue(x, Int(-1))), Apply(L"divide", one + X)},
        {"exponent -2", Node(new PowerRValue(x, Int(-2))),
         Apply(L"divide", one + Apply(L"power", X + CnInt(2)))},
        {"exponent 1/2", Node(new PowerRValue(x, Q(1, 2))), Apply(L"root", X)},
        {"exponent -1/2", Node(new PowerRValue(x, Q(-1, 2))),
         Apply(L"divide", one + Apply(L"root", X))},
        {"negative real exponent", Node(new PowerRValue(x, Real(-2.5))),
         Apply(L"divide", one + Apply(L"power", X + Cn(L"real", L"2.5")))},
        {"symbolic exponent", Node(new PowerRValue(x, y)), Apply(L"power", X + Y)},
    });
}

TEST_F(ContentMathMLTest, OperatorsRelationsAndLogic) {
    // The third argument selects the relation: 0 is less, 1 less or equal, 2 greater or equal and
    // 3 greater. Code 4 lies outside this range and makes the node write an empty string instead
    // of a nameless element.
    const SymScalar less = Node(new InequalityRValue(x, y, 0));
    // The last three rows have no element of their own and write just one operand. Evaluate-at
    // drops its equation, either-or compares its two forms and takes y over x+1, and if-zero takes
    // its third operand without regard to the value of the first.
    ExpectContents({
        {"difference", Node(new DifferenceRValue(x, y)), Apply(L"minus", X + Y)},
        {"quotient", Node(new DivideRValue(x, y)), Apply(L"divide", X + Y)},
        {"two-operand sum", Node(new BinarySumRValue(x, y)), Apply(L"plus", X + Y)},
        {"two-operand product", Node(new BinaryProductRValue(x, y)), Apply(L"times", X + Y)},
        {"negation", Node(new UMinusRValue(x)), Apply(L"minus", X)},
        {"equation", Node(new EqualRValue(x, y)), Apply(L"eq", X + Y)},
        {"less", less, Apply(L"lt", X + Y)},
        {"less or equal", Node(new InequalityRValue(x, y, 1)), Apply(L"leq", X + Y)},
        {"greater or equal", Node(new InequalityRValue(x, y, 2)), Apply(L"geq", X + Y)},
        {"greater", Node(new InequalityRValue(x, y, 3)), Apply(L"gt", X + Y)},
        {"unknown relation writes nothing", Node(new InequalityRValue(x, y, 4)), L""},
        {"and", Node(new LogicalAndRValue(less, x)), Apply(L"and", Apply(L"lt", X + Y) + X)},
        {"or", Node(new LogicalOrRValue(x, y)), Apply(L"or", X + Y)},
        {"not", Node(new LogicalNotRValue(x)), Apply(L"not", X)},
        {"evaluated at: the expression",
         Node(new EvaluateAtRValue(x, Node(new EqualRValue(x, Int(2))))), X},
        {"either-or: the smaller form", Node(new EitherOrRValue(Nary<SumRValue>({x, Int(1)}), y)),
         Y},
        {"if-zero: the third operand", Node(new IfZeroRValue(x, y, z)), Z},
    });
}

TEST_F(ContentMathMLTest, FunctionNodes) {
    // The degree flag leaves no trace here: cosine in degrees gives the same element as it would
    // in radians. The two-argument arc tangent is rewritten as the arctan of a quotient, first
    // argument over second, so ATan2(y, x) yields y divided by x.
    ExpectContents({
        {"log", Log(x), Apply(L"log", X)},
        {"exp", Exp(x), Apply(L"exp", X)},
        {"sin", Sin(x, false), Apply(L"sin", X)},
        {"cos in degrees", Cos(x, true), Apply(L"cos", X)},
        {"tan", Tan(x, false), Apply(L"tan", X)},
        {"sinh", Sinh(x), Apply(L"sinh", X)},
        {"cosh", Cosh(x), Apply(L"cosh", X)},
        {"tanh", Tanh(x), Apply(L"tanh", X)},
        {"arcsin", ASin(x), Apply(L"arcsin", X)},
        {"arccos", ACos(x), Apply(L"arccos", X)},
        {"arctan", ATan(x), Apply(L"arctan", X)},
        {"arcsinh", ASinh(x), Apply(L"arcsinh", X)},
        {"arccosh", ACosh(x), Apply(L"arccosh", X)},
        {"arctanh", ATanh(x), Apply(L"arctanh", X)},
        {"abs", Abs(x), Apply(L"abs", X)},
        {"signum", Signum(x), Apply(L"signum", X)},
        {"square root", Node(new SqrtRValue(x)), Apply(L"root", X)},
        {"two-argument arc tangent", ATan2(y, x), Apply(L"arctan", Apply(L"divide", Y + X))},
    });
}

TEST_F(ContentMathMLTest, SpecialNodes) {
    const SymScalar k = Var(L"k");
    SymScalarList assumptions;
    // The list goes into the row with assumptions below, where x > 0 is expected after the
    // expression y within one bare list element, not within an apply.
    assumptions.Append(Node(new RVAssumption(x, RVAssumption::kPositive)));
    // The function gets an empty SymFunction as its second argument, and only the name f shows up
    // in the expected markup, inside an fn element.
    const SymFunction f(new SymGenericFunction(HBName(L"f"), SymFunction()));
    // Constructor order and markup order differ for the bounded nodes. The sum is built from body,
    // index, lower and upper bound, but the body is written last, after bvar, lowlimit and
    // uplimit; the integrals follow the same pattern, and the indefinite one leaves out the
    // limits. The number 1.0 given to the solve node is not written.
    ExpectContents({
        {"derivative", Node(new DerivativeRValue(y, x)), Apply(L"diff", Y + X)},
        {"assumption, positive", Node(new RVAssumption(x, RVAssumption::kPositive)),
         Apply(L"gt", X + CnInt(0))},
        {"assumption, negative", Node(new RVAssumption(x, RVAssumption::kNegative)),
         Apply(L"lt", X + CnInt(0))},
        {"expression with assumptions", Node(new RVExpressionWithAssumptions(y, assumptions)),
         L"<list>" + Y + Apply(L"gt", X + CnInt(0)) + L"</list>"},
        {"expand", Node(new ExpandRValue(x)), Apply(L"expand", X)},
        {"simplify", Node(new SimplifyRValue(x)), Apply(L"simplify", X)},
        {"gcd", Node(new GCDRValue(x, y)), Apply(L"gcd", X + Y)},
        {"implicitize", Node(new ImplicitizeRValue(x, y, z)), Apply(L"Implicitize", X + Y + Z)},
        {"function application", Node(new FunctionApplication(f, x)),
         L"<apply><fn><ci>f</ci></fn>" + X + L"</apply>"},
        {"solve", Node(new SolveRValue(Node(new EqualRValue(x, y)), x, HBReal(1.0))),
         Apply(L"Solve", Apply(L"eq", X + Y) + X)},
        {"unevaluated sum", Node(new UnevaluatedSumRValue(x, k, Int(1), z)),
         Apply(L"sum", L"<bvar>" + Ci(L"k") + L"</bvar><lowlimit>" + CnInt(1) +
                           L"</lowlimit><uplimit>" + Z + L"</uplimit>" + X)},
        {"integral", Node(new IntegralRValue(y, x, Int(0), z)),
         Apply(L"int", L"<bvar>" + X + L"</bvar><lowlimit>" + CnInt(0) + L"</lowlimit><uplimit>" +
                           Z + L"</uplimit>" + Y)},
        {"indefinite integral", Node(new IndefiniteIntegralRValue(y, x)),
         Apply(L"int", L"<bvar>" + X + L"</bvar>" + Y)},
    });
}

// The bodies the nodes without an element name forward to: never an element without a
// name.
TEST_F(ContentMathMLTest, NodesWithoutElementName) {
    const SymScalar sum = Nary<SumRValue>({x, y});
    // The second arguments here and on the next line, 1 and 3, must not appear in the output: both
    // wrappers are expected to give exactly the content of the sum they hold.
    const SymScalar inert = Node(new InertRValue(sum, 1));
    const SymScalar counted = Node(new RVScalarPlusCount(sum, 3));
    EXPECT_EQ(OperandContentMathML(*AsUnary(inert.MutableNode()), 15), Apply(L"plus", X + Y));
    EXPECT_EQ(OperandContentMathML(*AsUnary(counted.MutableNode()), 15), Apply(L"plus", X + Y));
    EXPECT_EQ(NamedApplyContentMathML(L"gt", X + CnInt(0)), Apply(L"gt", X + CnInt(0)));
    // Without a name the operands are dropped along with the apply. Writing them anyway would give
    // <apply></>, which is not XML and which the checker's self-test rejects.
    EXPECT_EQ(NamedApplyContentMathML(L"", X + CnInt(0)), L"");
}

// --- The document ----------------------------------------------------------------------

std::wstring PiPresentation(const SymScalar&, const LayoutOptions&) {
    // A fixed presentation writer that ignores its arguments. Its three characters cover both
    // outcomes of the escaping: pi and the less-or-equal sign have entities, while U+F005 has none
    // and must come through unchanged.
    return L"<mi>\u03C0</mi><mo>\u2264</mo><mi>\uF005</mi>";
}

TEST_F(ContentMathMLTest, DocumentForms) {
    const SymScalar e = Nary<SumRValue>({x, PiConstant()});
    // The content already holds &pi; as an entity. It must reach the document as it stands,
    // without its ampersand being escaped a second time.
    const std::wstring content = Apply(L"plus", X + Cn(L"constant", L"&pi;"));
    const std::wstring presentation = L"<mi>&pi;</mi><mo>&le;</mo><mi>\uF005</mi>";
    LayoutOptions options;
    // The variable x has the value 1.5, so this has to be off for the plain ci element in the
    // expected content to match.
    options.writeVariableValues = false;

    EXPECT_EQ(WriteMathMLSemantics(e, false, true, options), L"<math>" + content + L"</math>");
    // The writer passed as the last argument supplies the presentation half, and its output is
    // escaped by the document writer: the raw pi character returned above is expected here as
    // &pi;.
    EXPECT_EQ(WriteMathMLSemantics(e, true, false, options, PiPresentation),
              L"<math>" + presentation + L"</math>");
    const std::wstring both = WriteMathMLSemantics(e, true, true, options, PiPresentation);
    // The semantics wrapper and the annotation appear only when both halves are requested. With
    // one half the markup sits directly in the math element, and with neither the math element is
    // empty.
    EXPECT_EQ(both, L"<math><semantics>" + presentation +
                        L"<annotation-xml encoding='MathML-Content'>" + content +
                        L"</annotation-xml></semantics></math>");
    EXPECT_TRUE(WellFormed(both));
    EXPECT_EQ(WriteMathMLSemantics(e, false, false, options), L"<math></math>");
    // Without a writer the presentation form is the MathML of the typeset layout.
    const std::wstring fromLayout = WriteMathMLSemantics(e, true, true, options);
    // The expected prefix is produced by the layout itself and then escaped, so this checks how
    // the document is put together and not the layout's own markup. As above, a result of 0 means
    // that the document begins with the prefix.
    EXPECT_EQ(fromLayout.rfind(
                  L"<math><semantics>" + EscapeNonAscii(e.BuildLayout(options)->ToMathML()), 0),
              0u);
    EXPECT_TRUE(WellFormed(fromLayout));
}

TEST_F(ContentMathMLTest, DocumentOptions) {
    LayoutOptions options;
    // Three digits turn 2/3 into 0.667, while the attribute value 1.5 is short enough to stay as
    // it is.
    options.digits = 3;
    options.writeVariableValues = true;
    const SymScalar e = Nary<ProductRValue>({x, Real(2.0 / 3.0)});
    const std::wstring document = WriteMathMLSemantics(e, false, true, options);
    EXPECT_EQ(document,
              L"<math>" +
                  Apply(L"times", L"<ci variable-value = \"1.5\">x</ci>" + Cn(L"real", L"0.667")) +
                  L"</math>");
    // The setting ends with the document.
    EXPECT_FALSE(ContentMathMLWritesVariableValues());
}

TEST_F(ContentMathMLTest, DocumentListsIntermediateVariableDefinitions) {
    const SymScalar definition = Nary<SumRValue>({x, Int(1)});
    const SymScalar iv = Node(new RVIntermediateVariable(Var(L"s"), definition, 0));
    // The same intermediate variable is used twice on purpose: both uses print the symbol s, but
    // its definition may be listed only once.
    const SymScalar e = Nary<ProductRValue>({iv, iv, y});
    LayoutOptions options;
    options.writeVariableValues = false;
    const std::wstring document = WriteMathMLSemantics(e, false, true, options);
    // With a definition to show, the document holds a list: first the expression, s times s times
    // y, then the equation s = x+1. Without intermediate variables there is no such list, as the
    // other document tests show.
    const std::wstring expected = L"<math><list>" + Apply(L"times", Ci(L"s") + Ci(L"s") + Y) +
                                  Apply(L"eq", Ci(L"s") + Apply(L"plus", X + CnInt(1))) +
                                  L"</list></math>";
    EXPECT_EQ(document, expected) << Readable(document);
    EXPECT_TRUE(WellFormed(document));
}

TEST_F(ContentMathMLTest, DocumentEscapesNames) {
    LayoutOptions options;
    options.writeVariableValues = false;
    // The name holds the raw Greek letter, and the entity appears only in the finished document.
    EXPECT_EQ(WriteMathMLSemantics(Var(L"\u03B1"), false, true, options),
              L"<math><ci>&alpha;</ci></math>");
    // No entity: copied as it is.
    EXPECT_EQ(WriteMathMLSemantics(Var(L"\uF005"), false, true, options),
              L"<math><ci>\uF005</ci></math>");
}

// --- Entity table and escaping --------------------------------------------------------------

TEST(HtmlEntityTable, HoldsTheHtml401Entities) {
    const auto entities = HtmlEntities();
    // An assertion that ends the test at once, since the row checks below mean little for a table
    // of the wrong size.
    ASSERT_EQ(entities.size(), 252u);
    int latin1 = 0;
    std::set<std::wstring_view> names;
    for (size_t i = 0; i < entities.size(); ++i) {
        const HtmlEntity& e = entities[i];
        if (i > 0) {
            // Strictly rising code points keep the table sorted and also rule out two rows for the
            // same character.
            EXPECT_LT(entities[i - 1].codePoint, e.codePoint);
        }
        // The range from 160 to 255 has 96 values. As no code point occurs twice, a count of 96
        // proves that each character in the range has an entity.
        if (e.codePoint >= 160 && e.codePoint <= 255) ++latin1;
        names.insert(e.name);
        // Both lookups find every row.
        EXPECT_EQ(HtmlEntityName(e.codePoint), e.name);
        EXPECT_EQ(HtmlEntityCodePoint(e.name), e.codePoint);
    }
    EXPECT_EQ(latin1, 96);
    // A set as large as the table means that no name occurs twice, so looking up a name can give
    // only one code point. Names differing just in case, such as pi and Pi, count as two.
    EXPECT_EQ(names.size(), 252u);
}

TEST(HtmlEntityTable, Lookups) {
    struct Row {
        char32_t codePoint;
        const wchar_t* name;
    };
    // Samples from separate areas of the table, including the ASCII characters with entities of
    // their own and the pair pi and Pi, which differ only in case.
    for (const Row& row :
         {Row{160, L"nbsp"}, Row{215, L"times"}, Row{960, L"pi"}, Row{928, L"Pi"},
          Row{8734, L"infin"}, Row{8804, L"le"}, Row{8722, L"minus"}, Row{8364, L"euro"},
          Row{34, L"quot"}, Row{38, L"amp"}, Row{60, L"lt"}, Row{62, L"gt"}, Row{9830, L"diams"},
          Row{402, L"fnof"}, Row{8260, L"frasl"}}) {
        EXPECT_EQ(HtmlEntityName(row.codePoint), row.name);
        EXPECT_EQ(HtmlEntityCodePoint(row.name), row.codePoint);
    }
    // The text form adds the ampersand and the semicolon to the name; for a character without an
    // entity it is empty, not a lone "&;".
    EXPECT_EQ(HtmlEntityText(960), L"&pi;");
    EXPECT_EQ(HtmlEntityText(L'A'), L"");
    EXPECT_EQ(HtmlEntityName(930), L"");  // between Rho and Sigma: no capital final sigma
    // A code point beyond 16 bits must be looked up at full width and not cut down to another
    // character's row.
    EXPECT_EQ(HtmlEntityName(0x1D465), L"");
    // Lookup is case-sensitive: pi and Pi exist, PI does not. Zero is the answer for an unknown
    // name, which also covers the empty name and a name still wearing its ampersand and semicolon.
    EXPECT_EQ(HtmlEntityCodePoint(L"PI"), 0u);
    EXPECT_EQ(HtmlEntityCodePoint(L"apos"), 0u);  // XML's, not HTML 4.01's
    EXPECT_EQ(HtmlEntityCodePoint(L""), 0u);
    EXPECT_EQ(HtmlEntityCodePoint(L"&pi;"), 0u);
}

TEST(EscapeNonAscii, ReplacesOnlyCharactersAboveAscii) {
    EXPECT_EQ(EscapeNonAscii(L""), L"");
    // Angle brackets, quotes and ampersands have entities in the table but are ASCII and must
    // stay. The function runs over finished markup, where replacing them would destroy the tags
    // and escape &amp; twice.
    EXPECT_EQ(EscapeNonAscii(L"<ci a=\"1\">x&amp;y</ci>"), L"<ci a=\"1\">x&amp;y</ci>");
    EXPECT_EQ(EscapeNonAscii(L"a\u03C0b\u221E"), L"a&pi;b&infin;");
    EXPECT_EQ(EscapeNonAscii(L"\u00A0\u00FF\u20AC"), L"&nbsp;&yuml;&euro;");
    // Without an entity: copied.
    EXPECT_EQ(EscapeNonAscii(L"\u0080\uF005\U0001D465"), L"\u0080\uF005\U0001D465");
    EXPECT_EQ(EscapeNonAscii(L"\u2264\u2265"), L"&le;&ge;");
}

TEST(XmlCheckerSelfTest, RejectsWhatIsNotWellFormed) {
    EXPECT_TRUE(WellFormed(L"<math><apply><plus/><cn type = 'integer'>1</cn></apply></math>"));
    // Besides the entities that XML predefines, the checker has to accept HTML names such as
    // &alpha; and numeric references, since the printers write HTML names into their output.
    EXPECT_TRUE(WellFormed(L"<ci variable-value = \"2\">&alpha;&#960;&amp;</ci>"));
    // An empty element name is what an operator without a name would leave behind, so the checker
    // has to catch it for the other tests to mean anything.
    EXPECT_FALSE(WellFormed(L"<apply></><ci>x</ci></apply>"));
    EXPECT_FALSE(WellFormed(L"<a><b></a></b>"));
    EXPECT_FALSE(WellFormed(L"<a>"));
    EXPECT_FALSE(WellFormed(L"<a>&nosuch;</a>"));
    // A bare "<" in text has to fail, because that is how an unescaped name would show up.
    EXPECT_FALSE(WellFormed(L"<a>x<y</a>"));
    EXPECT_FALSE(WellFormed(L"<a b=1/>"));
}

}  // namespace test_mathml_content
}  // namespace qb
