/*
 * Checks the layout trees that expression nodes build for display, through their linear text, the
 * kind of their outermost element, the MathML written from them and their measured size. Most
 * tests fill a table of LayoutCase rows and pass it to the fixture's Expect, which lays out each
 * expression and also writes it as a MathML document. The remaining tests open single layouts and
 * look at their parts, compare exact MathML, or measure against a display with fixed character
 * sizes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/nodes/atan2_rvalue.h"
#include "engine/expr/nodes/divide_rvalue.h"
#include "engine/expr/nodes/function_rvalue.h"
#include "engine/expr/nodes/implicitize_rvalue.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/nodes/list_rvalue.h"
#include "engine/expr/nodes/logic_rvalue.h"
#include "engine/expr/printers/mathml_content.h"
#include "engine/expr/nodes/piecewise_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/solve_rvalue.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/expr/tests/printer_test_support.h"
#include "engine/expr/nodes/unevaluated_sum_rvalue.h"
#include "engine/notation/layout/fixed_metrics_display.h"
#include "engine/notation/layout/typeset.h"

namespace qb {
namespace test_node_layouts {

using namespace printer_test;

// The kind is that of the outermost element. The linear text alone could not tell one string from
// a row of several elements, or a root sign from a function call named sqrt.
struct LayoutCase {
    const char* what;
    SymScalar expression;
    std::wstring linear;
    int32_t kind;
};

// GoogleTest makes a new fixture object for each test, so the variables are fresh each time and
// nothing carries over.
class NodeLayoutTest : public ::testing::Test {
  protected:
    SymScalar x = Var(L"x");
    SymScalar y = Var(L"y");
    SymScalar z = Var(L"z");
    SymScalar n = Var(L"n");
    SymScalar k = Var(L"k");

    SymScalar Rel(const SymScalar& a, const SymScalar& b, int32_t code) {
        return Node(new InequalityRValue(a, b, code));
    }
    SymScalar Pow(const SymScalar& a, const SymScalar& b) { return Node(new PowerRValue(a, b)); }

    // Every layout: its linear text, its kind, and a well-formed MathML document (the
    // presentation form from the layout beside the content form). The expression's
    // engine text before and after shows that laying out changed nothing.
    static void Expect(const std::vector<LayoutCase>& cases) {
        LayoutOptions options;
        options.writeVariableValues = false;
        for (const LayoutCase& c : cases) {
            const std::wstring before = c.expression.ToText(15);
            // Goes through -> to the node's own BuildLayout. The handle's BuildLayout, used in the
            // test of intermediate variables, also lists definitions below the expression, which
            // would change the kind.
            const MUIRef layout = c.expression->BuildLayout(options);
            EXPECT_EQ(layout->ToLinearText(), c.linear)
                << c.what << ": " << Readable(layout->ToLinearText());
            EXPECT_EQ(layout->Kind(), c.kind) << c.what;
            // The two flags ask for the presentation and the content form. The exact MathML tests
            // pass false for the second and get the presentation alone.
            const std::wstring document = WriteMathMLSemantics(c.expression, true, true, options);
            EXPECT_TRUE(WellFormed(document)) << c.what << ": " << Readable(document);
            EXPECT_EQ(c.expression.ToText(15), before) << c.what;
        }
    }
};

TEST_F(NodeLayoutTest, NumbersSumsProductsAndPowers) {
    // Shared by several cases to show when a sum needs brackets: as a factor or a base it is
    // written (x+y), while as an exponent it gets only the pair that the linear text puts around
    // any exponent.
    const SymScalar sum = Nary<SumRValue>({x, y});
    // An expression that fits on one line of text collapses into a single String; a fraction, root
    // or exponent brings an element of its own. Signs are moved too: a term z with factor -1 is
    // joined as "-z", and a factor with a negative exponent goes below the bar, so x times y^(-1)
    // becomes (x)/(y) and x^(-1/2) becomes (1)/(sqrt(x)).
    Expect({
        {"integer", Int(-5), L"-5", kMUIKindString},
        {"rational", Q(1, 2), L"(1)/(2)", kMUIKindDivide},
        {"negative rational", Q(-3, 4), L"(-3)/(4)", kMUIKindDivide},
        {"real", Real(2.5), L"2.5", kMUIKindString},
        {"sum", sum, L"x+y", kMUIKindString},
        {"negative number term", Nary<SumRValue>({x, Int(-3)}), L"x-3", kMUIKindString},
        {"negated term", Nary<SumRValue>({x, y, Nary<ProductRValue>({z, Int(-1)})}), L"x+y-z",
         kMUIKindString},
        {"negated sum keeps its brackets",
         Nary<SumRValue>({x, Nary<ProductRValue>({Nary<SumRValue>({y, z}), Int(-1)})}), L"x-(y+z)",
         kMUIKindString},
        {"negative first term shows its own sign", Nary<SumRValue>({Int(-2), x}), L"-2+x",
         kMUIKindString},
        // The numeric coefficient is a product's last factor in canonical order.
        {"product: factors in reverse order", Nary<ProductRValue>({x, Int(3)}), L"3\u00B7x",
         kMUIKindString},
        {"negated product", Nary<ProductRValue>({x, Int(-1)}), L"-x", kMUIKindString},
        {"product with a sum factor", Nary<ProductRValue>({sum, z}), L"z\u00B7(x+y)",
         kMUIKindString},
        {"product with a denominator", Nary<ProductRValue>({x, Pow(y, Int(-1))}), L"(x)/(y)",
         kMUIKindDivide},
        {"power", Pow(x, Int(2)), L"x^(2)", kMUIKindSuperscript},
        {"square root", Pow(x, Q(1, 2)), L"sqrt(x)", kMUIKindSqrt},
        {"negative exponent", Pow(x, Int(-2)), L"(1)/(x^(2))", kMUIKindDivide},
        {"reciprocal", Pow(x, Int(-1)), L"(1)/(x)", kMUIKindDivide},
        {"reciprocal root", Pow(x, Q(-1, 2)), L"(1)/(sqrt(x))", kMUIKindDivide},
        {"power of a sum", Pow(sum, Int(2)), L"(x+y)^(2)", kMUIKindSuperscript},
        {"power of a power", Pow(Pow(x, Int(2)), Int(3)), L"(x^(2))^(3)", kMUIKindSuperscript},
        {"power of a product", Pow(Nary<ProductRValue>({x, Int(2)}), Int(2)), L"(2\u00B7x)^(2)",
         kMUIKindSuperscript},
        {"sum exponent", Pow(x, sum), L"x^(x+y)", kMUIKindSuperscript},
    });
}

TEST_F(NodeLayoutTest, QuotientsRelationsAndLogic) {
    // Code 0, so x<y; it is reused as an operand of the logical cases.
    const SymScalar less = Rel(x, y, 0);
    // A relation is one String as long as both sides are text. With a fraction on one side, as in
    // the last row, it becomes a Linear row of separate elements.
    Expect({
        {"quotient", Node(new DivideRValue(x, y)), L"(x)/(y)", kMUIKindDivide},
        {"fraction in a fraction", Node(new DivideRValue(Node(new DivideRValue(x, y)), z)),
         L"((x)/(y))/(z)", kMUIKindDivide},
        {"equation", Node(new EqualRValue(x, Nary<SumRValue>({y, Int(1)}))), L"x=y+1",
         kMUIKindString},
        {"less", less, L"x<y", kMUIKindString},
        {"less or equal", Rel(x, y, 1), L"x\u2264y", kMUIKindString},
        {"greater or equal", Rel(x, y, 2), L"x\u2265y", kMUIKindString},
        {"greater", Rel(x, y, 3), L"x>y", kMUIKindString},
        {"and", Node(new LogicalAndRValue(less, Rel(y, z, 0))), L"x<y and y<z", kMUIKindString},
        {"or", Node(new LogicalOrRValue(less, Rel(y, z, 0))), L"x<y or y<z", kMUIKindString},
        {"not", Node(new LogicalNotRValue(less)), L" not x<y", kMUIKindString},
        {"relation of fractions", Node(new EqualRValue(Q(1, 2), x)), L"(1)/(2)=x", kMUIKindLinear},
    });
}

TEST_F(NodeLayoutTest, Functions) {
    // The argument decides between String and Linear: x+y is text, 1/2 is not. Absolute value and
    // square root have kinds of their own even for a plain x, and atan2 shows its first operand as
    // the numerator.
    Expect({
        {"sine of a variable is one string", Sin(x, false), L"sin(x)", kMUIKindString},
        {"sine of a sum", Sin(Nary<SumRValue>({x, y}), false), L"sin(x+y)", kMUIKindString},
        {"sine of a fraction", Sin(Q(1, 2), false), L"sin((1)/(2))", kMUIKindLinear},
        {"logarithm", Node(new LogRValue(x)), L"log(x)", kMUIKindString},
        {"absolute value", Node(new FabsRValue(x)), L"abs(x)", kMUIKindAbs},
        {"square-root node", Node(new SqrtRValue(x)), L"sqrt(x)", kMUIKindSqrt},
        {"atan2", Node(new ATan2RValue(y, x)), L"arctan((y)/(x))", kMUIKindLinear},
    });
}

TEST_F(NodeLayoutTest, SpecialNodes) {
    // Each list is one branch, a value followed by its condition. A list with a value alone is the
    // final branch and is shown with "otherwise".
    const SymScalar piecewise = Nary<PiecewiseRValue>(
        {Nary<ListRValue>({x, Rel(x, Int(0), 3)}), Nary<ListRValue>({Int(0)})});
    SymScalarList assumptions;
    // Code 0 assumes that the expression is positive. The constant is moved to the other side for
    // display, so x-3 with code 0 reads x>3.
    assumptions.Append(SymScalar(new RVAssumption(Nary<SumRValue>({x, Int(-3)}), 0)));
    // Some operands are filled in or left out of the text. The indefinite integral shows 0 and the
    // variable itself as its limits, and solve does not show its numeric third operand. The
    // expression with assumptions has the same linear text as the bare power, so only the Array
    // kind tells the two apart. An assumption code without a display form gives empty text, which
    // must still end up in a well-formed document.
    Expect({
        {"piecewise", piecewise, L"piecewise({x,x>0},{0,otherwise})", kMUIKindPiecewise},
        {"empty piecewise", Nary<PiecewiseRValue>({}), L"", kMUIKindString},
        {"solve", Node(new SolveRValue(Node(new EqualRValue(x, Int(1))), x, HBReal(1.0))),
         L"solve(x=1,x)", kMUIKindString},
        {"implicitize", Node(new ImplicitizeRValue(x, y, z)), L"implicitize(x,y,z)",
         kMUIKindString},
        {"definite integral", Node(new IntegralRValue(Pow(x, Int(2)), x, Int(0), Int(1))),
         L"integrate(x^(2),x,0,1)", kMUIKindLinear},
        {"indefinite integral", Node(new IndefiniteIntegralRValue(x, x)), L"integrate(x,x,0,x)",
         kMUIKindLinear},
        {"unevaluated sum", Node(new UnevaluatedSumRValue(k, k, Int(1), n)), L"sum((k),k=1,n)",
         kMUIKindSummation},
        {"assumption as a side condition", Node(new RVAssumption(Nary<SumRValue>({x, Int(-3)}), 0)),
         L" | x>3", kMUIKindString},
        {"negative assumption", Node(new RVAssumption(x, 1)), L" | x<0", kMUIKindString},
        {"assumption of another kind", Node(new RVAssumption(x, 7)), L"", kMUIKindString},
        {"expression with assumptions: the side conditions end the text",
         Node(new RVExpressionWithAssumptions(Pow(x, Int(2)), assumptions)), L"x^(2)",
         kMUIKindArray},
    });
}

TEST_F(NodeLayoutTest, LayoutOfASumSign) {
    const MUIRef layout =
        Node(new UnevaluatedSumRValue(Pow(k, Int(2)), k, Int(1), n))->BuildLayout(LayoutOptions());
    const auto& sum = static_cast<const MUISummation&>(*layout);
    EXPECT_EQ(sum.Upper()->ToLinearText(), L"n");
    EXPECT_EQ(sum.Lower()->ToLinearText(), L"k=1");
    // The summed term is always expected in brackets here, which is why the simple sum over k
    // above reads "sum((k),k=1,n)".
    EXPECT_EQ(sum.Body()->Kind(), kMUIKindParentheses);
    // The lower limit is a single piece of text, so "k=1" comes out as one token, while the body
    // keeps its structure as an msup inside the mfenced brackets.
    EXPECT_EQ(layout->ToMathML(),
              L"<mrow><munderover><mo>&sum;</mo> <mrow><mi>k=1</mi></mrow><mrow><mi>n</mi></mrow>"
              L"</munderover> <mfenced><msup> <mrow><mi>k</mi></mrow><mrow><mn>2</mn></mrow>"
              L"</msup></mfenced></mrow>");
}

TEST_F(NodeLayoutTest, IntermediateVariablesAreListedBelow) {
    // v is a symbol that stands for x+1. Inside an expression it is shown as v, and its definition
    // is laid out separately.
    const SymScalar v =
        Node(new RVIntermediateVariable(Var(L"v"), Nary<SumRValue>({x, Int(1)}), 0));
    EXPECT_EQ(
        v.As<RVIntermediateVariable>()->BuildDefinitionLayout(LayoutOptions())->ToLinearText(),
        L"v=x+1");
    const SymScalar e = Pow(v, Int(2));
    LayoutOptions options;
    // Definitions are listed by default: row 0 of the table holds the expression and row 1 the
    // definition of v. Without them the layout is just the power.
    const MUIRef with = e.BuildLayout(options);
    ASSERT_EQ(with->Kind(), kMUIKindArray);
    const auto& table = static_cast<const MUIArray&>(*with);
    EXPECT_EQ(table.Rows(), 2);
    EXPECT_EQ(table.Cell(0, 0)->ToLinearText(), L"v^(2)");
    EXPECT_EQ(table.Cell(1, 0)->ToLinearText(), L"v=x+1");
    options.showDefinitions = false;
    EXPECT_EQ(e.BuildLayout(options)->ToLinearText(), L"v^(2)");

    SymScalarList none;
    // A list without definitions gives a layout that is empty, not a null handle, so the call can
    // be made directly.
    EXPECT_TRUE(none.DefinitionsLayout(LayoutOptions())->IsEmpty());
}

TEST_F(NodeLayoutTest, NamesAreEscapedInMathML) {
    // A name holding markup characters stays data: & < > become operator tokens with
    // entity references, never markup.
    const SymScalar odd = Var(L"a<b>&c");
    // The name is cut into tokens: runs of letters become mi and the markup characters mo, each in
    // the order of the text.
    LayoutOptions options;
    options.writeVariableValues = false;
    const std::wstring document = WriteMathMLSemantics(odd, true, false, options);
    EXPECT_EQ(document,
              L"<math><mrow><mi>a</mi><mo>&lt;</mo><mi>b</mi><mo>&gt;</mo><mo>&amp;</mo>"
              L"<mi>c</mi></mrow></math>");
    EXPECT_TRUE(WellFormed(document));
}

TEST_F(NodeLayoutTest, ExactPresentationMathML) {
    LayoutOptions options;
    options.writeVariableValues = false;
    // Both terms have structure, so the sum can't be one string: the plus sign stands in an mrow
    // of its own between the power and the fraction.
    EXPECT_EQ(
        WriteMathMLSemantics(Nary<SumRValue>({Pow(x, Int(2)), Q(1, 2)}), true, false, options),
        L"<math><mrow> <msup> <mrow><mi>x</mi></mrow><mrow><mn>2</mn></mrow></msup><mrow>"
        L"<mo>+</mo></mrow><mfrac><mrow><mn>1</mn></mrow><mrow><mn>2</mn></mrow></mfrac>"
        L"</mrow></math>");
    // Non-ASCII text comes out as entity references.
    EXPECT_EQ(WriteMathMLSemantics(Nary<ProductRValue>({x, Int(3)}), true, false, options),
              L"<math><mrow><mn>3</mn><mo>&middot;</mo><mi>x</mi></mrow></math>");
}

TEST_F(NodeLayoutTest, EngineLayoutsMeasure) {
    // Characters 8 x 16, scripts 6 x 12, script shift 8, fraction gap and pad 4.
    FixedMetricsDisplay display(8, 16);
    // Measure takes no display as an argument, so the one to measure with is set here. It and the
    // display must both stay alive until the loop has ended.
    const CurrentMathDisplay current(display);
    const LayoutOptions options;
    struct Case {
        const char* what;
        SymScalar expression;
        int32_t width;
        int32_t height;
        int32_t axis;
    };
    // With these sizes, x[1] is 8 + 6 = 14 wide and 8 + 12 = 20 high, with its axis at half the
    // base, 8. One half is 8 + 2 * 4 = 16 wide and 16 + 4 + 16 = 36 high, with the axis at 18. The
    // exponent adds 6 to the width of x[1] and rises 12 - 8 = 4 above it, which gives 20 by 24 and
    // moves the axis to 12.
    const std::vector<Case> cases = {
        {"subscripted name", Var(L"x[1]"), 14, 20, 8},
        {"rational", Q(1, 2), 16, 36, 18},
        {"power of a subscripted name", Pow(Var(L"x[1]"), Int(2)), 20, 24, 12},
    };
    for (const Case& c : cases) {
        const MUIRef layout = c.expression.BuildLayout(options);
        // The box is filled in by Measure, so it may be read only afterwards.
        layout->Measure(0);
        EXPECT_EQ(layout->Box().width, c.width) << c.what;
        EXPECT_EQ(layout->Box().height, c.height) << c.what;
        EXPECT_EQ(layout->Box().axis, c.axis) << c.what;
    }
}

}  // namespace test_node_layouts
}  // namespace qb
