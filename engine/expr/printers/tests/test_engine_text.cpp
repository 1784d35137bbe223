// The engine's one-line text of every node kind: brackets, signs, digits, names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
#include "engine/expr/nodes/if_zero_rvalue.h"
#include "engine/expr/nodes/implicitize_rvalue.h"
#include "engine/expr/nodes/inert_rvalue.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/nodes/list_rvalue.h"
#include "engine/expr/nodes/logic_rvalue.h"
#include "engine/expr/nodes/piecewise_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/nodes/solve_rvalue.h"
#include "engine/expr/nodes/special_unary_rvalue.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_function.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/expr/tests/printer_test_support.h"
#include "engine/expr/nodes/uminus_rvalue.h"
#include "engine/expr/nodes/unevaluated_sum_rvalue.h"

namespace qb {
namespace test_engine_text {

using namespace printer_test;

// One row of a table test: a label used only in failure messages, the tree to print, and the exact
// text expected for it.
struct TextCase {
    const char* what;
    SymScalar expression;
    std::wstring text;
};

// Written as an escape, so the expected texts do not depend on the encoding this source is read
// in.
const std::wstring kPi = L"\u03C0";
// The sign printed by the exact infinity node RVInfiniteNumber. An infinite HBReal prints the word
// "infinity" instead, so the two kinds stay apart in the text.
const std::wstring kInfinity = L"\u221E";

// Gtest builds a new fixture object for each test, so the three variables are created afresh every
// time. A test that needs a variable with a definition makes its own, because a definition given
// to x would show up in the expected texts in place of the name.
class EngineTextTest : public ::testing::Test {
  protected:
    SymScalar x = Var(L"x");
    SymScalar y = Var(L"y");
    SymScalar z = Var(L"z");

    // A strict x<y style relation, used as the operand of the logic nodes and as a row of its own.
    SymScalar Less(const SymScalar& a, const SymScalar& b) {
        return Node(new InequalityRValue(a, b, InequalityRValue::kLess));
    }

    // Prints each row through ToText with the given digits and compares the whole string, so a
    // changed bracket or space counts as a failure. EXPECT_EQ lets the loop go on after a
    // mismatch, and one run reports every failing row.
    static void ExpectTexts(const std::vector<TextCase>& cases, int32_t digits = 15) {
        for (const TextCase& c : cases) {
            // Kept in a local because both the comparison and the failure message need it.
            const std::wstring actual = c.expression.ToText(digits);
            EXPECT_EQ(actual, c.text) << c.what << ": " << Readable(actual);
        }
    }
};

// Negative numbers bring their own brackets, so they can follow an operator directly, while
// positive rationals stay bare. A rational is shown in lowest terms with the sign in front: 6/-4
// divides by 2 and gives (-3/2). An error node prints as empty text, which matters wherever it
// sits inside a larger tree.
TEST_F(EngineTextTest, Numbers) {
    ExpectTexts({
        {"integer", Int(5), L"5"},
        {"zero", Int(0), L"0"},
        {"negative integer", Int(-5), L"(-5)"},
        {"big integer", Node(new RVInteger(BigInteger(L"-123456789012345678901234567890"))),
         L"(-123456789012345678901234567890)"},
        {"rational", Q(1, 2), L"1/2"},
        {"negative rational", Q(-1, 2), L"(-1/2)"},
        {"reduced rational", Q(6, -4), L"(-3/2)"},
        {"real", Real(0.5), L"0.5"},
        {"negative real", Real(-0.5), L"(-0.5)"},
        {"real zero", Real(0.0), L"0"},
        {"real in exponent form", Real(1e20), L"1e+20"},
        {"real plus infinity", SymScalar(HBReal(HBReal::Kind::PlusInfinity)), L"infinity"},
        {"real minus infinity", SymScalar(HBReal(HBReal::Kind::MinusInfinity)), L"(-infinity)"},
        {"pi", PiConstant(), kPi},
        {"plus infinity", Node(new RVInfiniteNumber(1)), kInfinity},
        {"minus infinity", Node(new RVInfiniteNumber(-1)), L"(-" + kInfinity + L")"},
        {"indeterminate", Node(new RVIndeterminate()), L"indeterminate"},
        {"error", Node(new RVError(3)), L""},
    });
}

TEST_F(EngineTextTest, RealsTakeTheDigitsAndPassThemDown) {
    // A fraction without a finite decimal form, so each digit count gives a different text.
    const SymScalar third = Real(1.0 / 3.0);
    EXPECT_EQ(third.ToText(5), L"0.33333");
    EXPECT_EQ(third.ToText(15), L"0.333333333333333");
    // The last digit is rounded, not cut off: 0.6666... with three digits gives 0.667. The
    // brackets of a negative number are added here as well.
    EXPECT_EQ(Real(-2.0 / 3.0).ToText(3), L"(-0.667)");
    // Through every level of the tree, exact numbers untouched.
    const SymScalar tree = Nary<SumRValue>(
        {Nary<ProductRValue>({third, x}), Node(new PowerRValue(y, Real(2.5))), Q(1, 3)});
    // With 4 digits only the endless real is shortened, to 0.3333. The 2.5 is not padded with
    // zeros, and the rational 1/3 stays a fraction because it is exact and has no digits to limit.
    EXPECT_EQ(tree.ToText(4), L"((0.3333*x)+(y)^(2.5)+1/3)");
    // Function nodes hand the digit count to their argument too.
    EXPECT_EQ(Sin(third, false).ToText(2), L"sin(0.33)");
}

TEST_F(EngineTextTest, VariablesAndIntermediateVariables) {
    SymScalar defined = Var(L"d");
    // From here on d prints as its definition. That text comes with the sum's own brackets, which
    // is why d inside another sum gives (s+(x+1)).
    defined.MutableNode().AssignValue(Nary<SumRValue>({x, Int(1)}));
    // This node has both a symbol s and an expression x+y, and the text shows the symbol alone,
    // the opposite of a defined variable.
    const SymScalar iv = Node(new RVIntermediateVariable(Var(L"s"), Nary<SumRValue>({x, y}), 0));
    ExpectTexts({
        {"variable", x, L"x"},
        {"subscripted variable", Var(L"x[1]"), L"x[1]"},
        {"Greek name, never escaped", Var(L"\u03B1"), L"\u03B1"},
        {"defined variable shows its definition", defined, L"(x+1)"},
        {"intermediate variable shows its symbol", iv, L"s"},
        {"inside a sum", Nary<SumRValue>({iv, defined}), L"(s+(x+1))"},
    });
}

TEST_F(EngineTextTest, SumsProductsListsAndPiecewise) {
    // One branch of a piecewise: a two-element list of value and condition. Relation code 3 prints
    // as ">", and the branch keeps its list braces inside the piecewise text.
    const SymScalar piece = Nary<ListRValue>({x, Node(new InequalityRValue(x, Int(0), 3))});
    // These nodes put a separator between neighbouring operands whatever those operands print. An
    // empty node therefore leaves just its brackets, and an error term leaves the separator
    // standing, as in (x+).
    ExpectTexts({
        {"sum", Nary<SumRValue>({x, y}), L"(x+y)"},
        {"nested sum", Nary<SumRValue>({x, Nary<SumRValue>({y, z})}), L"(x+(y+z))"},
        {"negative term", Nary<SumRValue>({x, Int(-3)}), L"(x+(-3))"},
        {"empty sum", Nary<SumRValue>({}), L"()"},
        {"error term prints nothing", Nary<SumRValue>({x, Node(new RVError())}), L"(x+)"},
        {"product", Nary<ProductRValue>({Int(-3), x}), L"((-3)*x)"},
        {"product of sums", Nary<ProductRValue>({Nary<SumRValue>({x, y}), z}), L"((x+y)*z)"},
        {"list", Nary<ListRValue>({x, Nary<SumRValue>({y, z})}), L"{x,(y+z)}"},
        {"empty list", Nary<ListRValue>({}), L"{}"},
        {"piecewise", Nary<PiecewiseRValue>({piece, Node(new UMinusRValue(x))}),
         L"piecewise({x,x>0},-(x))"},
        {"empty piecewise", Nary<PiecewiseRValue>({}), L"piecewise()"},
    });
}

TEST_F(EngineTextTest, OperatorsBracketTheirOperands) {
    // The two kinds of sum differ in their brackets: this one prints (x+y) with its own, the
    // two-operand one below prints a bare x+y.
    const SymScalar sum = Nary<SumRValue>({x, y});
    const SymScalar binarySum = Node(new BinarySumRValue(x, y));
    // Difference, quotient, power, two-operand product and negation bracket their operands
    // whatever these are, so brackets can double: the -1 already prints as (-1), giving
    // (x)-((-1)). The two-operand sum adds none, so nested ones run together as x+y+z.
    ExpectTexts({
        {"difference", Node(new DifferenceRValue(x, Int(-1))), L"(x)-((-1))"},
        {"power", Node(new PowerRValue(x, Int(2))), L"(x)^(2)"},
        {"power of pi", Node(new PowerRValue(PiConstant(), Int(2))), L"(" + kPi + L")^(2)"},
        {"power of a sum", Node(new PowerRValue(sum, Q(-1, 2))), L"((x+y))^((-1/2))"},
        {"quotient", Node(new DivideRValue(x, sum)), L"(x)/((x+y))"},
        {"two-operand sum", binarySum, L"x+y"},
        {"two-operand sum inside a product", Node(new BinaryProductRValue(binarySum, z)),
         L"(x+y)*(z)"},
        {"two-operand sum of two-operand sums", Node(new BinarySumRValue(binarySum, z)), L"x+y+z"},
        {"negation", Node(new UMinusRValue(sum)), L"-((x+y))"},
        {"negation of a negative", Node(new UMinusRValue(Int(-2))), L"-((-2))"},
    });
}

// A factor whose text is a loose infix (difference, quotient, two-operand sum) is
// bracketed as a whole inside a product, also when a node that prints one operand's
// text alone stands in between; elsewhere the texts are as before.
TEST_F(EngineTextTest, ProductsBracketLooseInfixFactors) {
    const SymScalar a = Var(L"a"), b = Var(L"b");
    // Prints as (b)-(a), with brackets around the operands but none around the whole.
    const SymScalar difference = Node(new DifferenceRValue(b, a));
    const SymScalar quotient = Node(new DivideRValue(a, b));
    const SymScalar binarySum = Node(new BinarySumRValue(a, b));
    SymScalar defined = Var(L"d");
    // The variable now prints as the bare difference, so the product has to look behind the name
    // to see that brackets are needed.
    defined.MutableNode().AssignValue(difference);
    // Without outer brackets the square would read (b)-(a)*(b)-(a): for b=5 and a=2 that is
    // 5-10-2=-7 instead of 9. In the either-or row the shorter y is the operand printed, and it is
    // bracketed all the same. Powers, two-operand products and negations stay as they are, and a
    // sum adds no brackets because a plus sign in front does not change what its terms mean.
    ExpectTexts({
        {"square of a difference", Nary<ProductRValue>({difference, difference}),
         L"(((b)-(a))*((b)-(a)))"},
        {"quotient factor", Nary<ProductRValue>({x, quotient}), L"(x*((a)/(b)))"},
        {"two-operand sum factor", Nary<ProductRValue>({binarySum, x}), L"((a+b)*x)"},
        {"through the zero test",
         Nary<ProductRValue>({x, Node(new IfZeroRValue(x, y, difference))}), L"(x*((b)-(a)))"},
        {"through the count wrapper",
         Nary<ProductRValue>({x, Node(new RVScalarPlusCount(difference, 1))}), L"(x*((b)-(a)))"},
        {"through a defined variable", Nary<ProductRValue>({x, defined}), L"(x*((b)-(a)))"},
        {"through either-or", Nary<ProductRValue>({x, Node(new EitherOrRValue(difference, y))}),
         L"(x*(y))"},
        {"other factors unchanged",
         Nary<ProductRValue>({Int(-3), Q(1, 3), Node(new PowerRValue(difference, Int(2))),
                              Node(new BinaryProductRValue(a, b)), Node(new UMinusRValue(a))}),
         L"((-3)*1/3*((b)-(a))^(2)*(a)*(b)*-(a))"},
        {"a sum's terms unchanged", Nary<SumRValue>({x, difference, binarySum}),
         L"(x+(b)-(a)+a+b)"},
    });
}

TEST_F(EngineTextTest, RelationsAndLogic) {
    // Shared by several rows below, since printing leaves the tree unchanged.
    const SymScalar less = Less(x, y);
    // Relations print their operands without adding brackets, so the logic nodes bracket each
    // relation to keep its ends visible. A relation code with no known sign contributes no text,
    // and the operands then stand side by side as xy. The text of "not" starts with a space.
    ExpectTexts({
        {"equation", Node(new EqualRValue(x, Nary<SumRValue>({y, Int(1)}))), L"x=(y+1)"},
        {"less", less, L"x<y"},
        {"less or equal", Node(new InequalityRValue(x, y, 1)), L"x\u2264y"},
        {"greater or equal", Node(new InequalityRValue(x, y, 2)), L"x\u2265y"},
        {"greater", Node(new InequalityRValue(x, y, 3)), L"x>y"},
        {"unknown relation code", Node(new InequalityRValue(x, y, 9)), L"xy"},
        {"and", Node(new LogicalAndRValue(less, Less(y, z))), L"(x<y) and (y<z)"},
        {"or", Node(new LogicalOrRValue(less, Less(y, z))), L"(x<y) or (y<z)"},
        {"not", Node(new LogicalNotRValue(less)), L" not (x<y)"},
        {"evaluated at",
         Node(new EvaluateAtRValue(Nary<SumRValue>({x, y}), Node(new EqualRValue(x, Int(2))))),
         L"(x+y)|x=2"},
    });
}

TEST_F(EngineTextTest, ChoicesPrintOneOperand) {
    // Has more nodes than a lone x, so the either-or rows can tell a choice by size from a choice
    // by position.
    const SymScalar xPlusOne = Nary<SumRValue>({x, Int(1)});
    // The text shows just the chosen operand, with no sign that there was another. Two single
    // variables have equal size, and then the second is taken. The zero test is not worked out for
    // printing: the third operand appears, and neither x nor y leaves a trace.
    ExpectTexts({
        {"either-or, fewer nodes first", Node(new EitherOrRValue(x, xPlusOne)), L"x"},
        {"either-or, fewer nodes second", Node(new EitherOrRValue(xPlusOne, x)), L"x"},
        {"either-or, tie takes the second", Node(new EitherOrRValue(x, y)), L"y"},
        {"if-zero shows the third operand", Node(new IfZeroRValue(x, y, xPlusOne)), L"(x+1)"},
    });
}

TEST_F(EngineTextTest, FunctionNodes) {
    // The call's brackets come on top of those the argument brings, hence sin((x+y)) and
    // exp((-1)). The degree flag leaves no mark, so sin(x) is the text for both units. The square
    // root prints as a power and the two-argument arc tangent as the arctan of a quotient, with
    // the first argument as numerator.
    ExpectTexts({
        {"log", Log(x), L"log(x)"},
        {"exp", Exp(x), L"exp(x)"},
        {"sin", Sin(x, false), L"sin(x)"},
        {"sin in degrees, no unit mark", Sin(x, true), L"sin(x)"},
        {"cos", Cos(x, false), L"cos(x)"},
        {"tan", Tan(x, true), L"tan(x)"},
        {"sinh", Sinh(x), L"sinh(x)"},
        {"cosh", Cosh(x), L"cosh(x)"},
        {"tanh", Tanh(x), L"tanh(x)"},
        {"arcsin", ASin(x), L"arcsin(x)"},
        {"arccos", ACos(x), L"arccos(x)"},
        {"arctan", ATan(x), L"arctan(x)"},
        {"arcsinh", ASinh(x), L"arcsinh(x)"},
        {"arccosh", ACosh(x), L"arccosh(x)"},
        {"arctanh", ATanh(x), L"arctanh(x)"},
        {"abs", Abs(x), L"abs(x)"},
        {"signum", Signum(x), L"signum(x)"},
        {"function of a sum", Sin(Nary<SumRValue>({x, y}), false), L"sin((x+y))"},
        {"function of a negative", Exp(Int(-1)), L"exp((-1))"},
        {"square root", Node(new SqrtRValue(x)), L"(x)^(1/2)"},
        {"two-argument arc tangent", ATan2(y, x), L"arctan((y)/(x))"},
    });
}

TEST_F(EngineTextTest, OwnNames) {
    // Holds the node through a SymScalar, so it stays alive while the loop below asks for its
    // name.
    struct NameCase {
        SymScalar node;
        std::wstring name;
    };
    // The empty names at the end belong to one-operand nodes whose text is not a name followed by
    // brackets: the square root prints as a power, the count wrapper as its operand alone, and an
    // assumption as its operand in brackets.
    const std::vector<NameCase> cases = {
        {Log(x), L"log"},
        {Exp(x), L"exp"},
        {Sin(x, false), L"sin"},
        {Cos(x, true), L"cos"},
        {Tan(x, false), L"tan"},
        {Sinh(x), L"sinh"},
        {Cosh(x), L"cosh"},
        {Tanh(x), L"tanh"},
        {ASin(x), L"arcsin"},
        {ACos(x), L"arccos"},
        {ATan(x), L"arctan"},
        {ASinh(x), L"arcsinh"},
        {ACosh(x), L"arccosh"},
        {ATanh(x), L"arctanh"},
        {Abs(x), L"abs"},
        {Signum(x), L"signum"},
        {Node(new ExpandRValue(x)), L"expand"},
        {Node(new SimplifyRValue(x)), L"simplify"},
        {Node(new InertRValue(x, 1)), L"inert"},
        {Node(new UMinusRValue(x)), L"-"},
        {Node(new LogicalNotRValue(x)), L""},
        {Node(new SqrtRValue(x)), L""},
        {Node(new RVScalarPlusCount(x, 2)), L""},
        {Node(new RVAssumption(x, RVAssumption::kPositive)), L""},
    };
    for (const NameCase& c : cases) {
        // The result of AsUnary is used without a check, so a row added to this table must hold a
        // one-operand node.
        EXPECT_EQ(AsUnary(c.node.MutableNode())->OwnName(), c.name) << Readable(c.name);
    }
}

TEST_F(EngineTextTest, SpecialNodes) {
    // Reused as the body of most rows. Its text (x)^(2) has no outer brackets, so extra brackets
    // in an expected text come from the node around it.
    const SymScalar square = Node(new PowerRValue(x, Int(2)));
    const SymScalar k = Var(L"k");
    const SymScalar n = Var(L"n");
    SymScalarList assumptions;
    // The list goes into the node but not into the text: the expression with assumptions prints
    // just the bracketed expression.
    assumptions.Append(Node(new RVAssumption(x, RVAssumption::kPositive)));
    const SymFunction f(new SymGenericFunction(HBName(L"f"), SymFunction()));
    // Several constructor arguments do not appear in the text: the kind of an assumption, the
    // count of 4, and the value 1.0 given to solve. The sum joins its index and lower limit as
    // k=1, whereas the integral lists variable, lower and upper limit separated by commas.
    ExpectTexts({
        {"derivative", Node(new DerivativeRValue(square, x)), L"diff((x)^(2),x)"},
        {"inert", Node(new InertRValue(Nary<SumRValue>({x, y}), 1)), L"inert((x+y))"},
        {"assumption", Node(new RVAssumption(x, RVAssumption::kNegative)), L"(x)"},
        {"expression with assumptions", Node(new RVExpressionWithAssumptions(square, assumptions)),
         L"((x)^(2))"},
        {"expand", Node(new ExpandRValue(square)), L"expand((x)^(2))"},
        {"simplify", Node(new SimplifyRValue(x)), L"simplify(x)"},
        {"scalar with a count", Node(new RVScalarPlusCount(Nary<SumRValue>({x, y}), 4)), L"(x+y)"},
        {"implicitize", Node(new ImplicitizeRValue(x, y, z)), L"implicitize(x,y,z)"},
        {"function application", Node(new FunctionApplication(f, Nary<SumRValue>({x, y}))),
         L"f((x+y))"},
        {"solve", Node(new SolveRValue(Node(new EqualRValue(square, Int(2))), x, HBReal(1.0))),
         L"solve((x)^(2)=2,x)"},
        {"unevaluated sum", Node(new UnevaluatedSumRValue(square, k, Int(1), n)),
         L"sum((x)^(2),k=1,n)"},
        {"integral", Node(new IntegralRValue(square, x, Int(0), Int(-1))),
         L"integrate((x)^(2),x,0,(-1))"},
        {"indefinite integral", Node(new IndefiniteIntegralRValue(square, x)),
         L"integrate((x)^(2),x)"},
    });
}

TEST_F(EngineTextTest, DefaultTextHasFifteenDigits) {
    // A mix of reals, exact numbers and reals nested in other nodes, so the default digit count is
    // also checked below the top level.
    const std::vector<SymScalar> nodes = {
        Real(2.0 / 3.0), Nary<SumRValue>({x, Real(-1.0 / 7.0)}),           Int(-4),
        Q(2, 3),         Node(new PowerRValue(Real(3.14159265358979), x)), Sin(Real(0.1), false)};
    // Compares two ways of printing with each other: the node's own default and the handle's call
    // with 15 digits.
    for (const SymScalar& node : nodes) EXPECT_EQ(node->ToTextDefault(), node.ToText(15));
    // A fixed text as well, since the comparison above would still pass if both ways changed
    // together. The fifteenth digit of 0.666... is rounded up to 7.
    EXPECT_EQ(Real(2.0 / 3.0)->ToTextDefault(), L"0.666666666666667");
}

}  // namespace test_engine_text
}  // namespace qb
