// Content MathML written by the expression layer reads back to the same expression:
// a table over the node kinds and seeded random expressions.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/nodes/binary_operators.h"
#include "engine/expr/nodes/difference_rvalue.h"
#include "engine/expr/nodes/divide_rvalue.h"
#include "engine/expr/nodes/function_application.h"
#include "engine/expr/nodes/function_rvalue.h"
#include "engine/expr/nodes/implicitize_rvalue.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/nodes/list_rvalue.h"
#include "engine/expr/printers/mathml_content.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/special_unary_rvalue.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_function.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/expr/tests/printer_test_support.h"
#include "engine/expr/nodes/uminus_rvalue.h"
#include "engine/expr/nodes/unevaluated_sum_rvalue.h"
#include "engine/geometry/symbolic_geometry_values.h"
#include "engine/notation/mathml/content_mathml_reader.h"

namespace qb {
namespace test_content_mathml_round_trip {

using namespace printer_test;

std::string Narrow(const std::wstring& text) { return Readable(text); }

std::wstring Written(const SymExpression& value) {
    LayoutOptions options;
    options.writeVariableValues = false;
    if (value.IsScalar()) return WriteMathMLSemantics(value.AsScalar(), false, true, options);
    return L"<math>" + value.Object()->ToMathMLContent(15) + L"</math>";
}

SymExpression ReadBack(const std::wstring& text) {
    SymExpression result;
    std::wstring error;
    EXPECT_TRUE(ParseContentMathML(result, text, false, &error)) << Narrow(error);
    return result;
}

SymScalar SimplifiedCopy(const SymScalar& s) {
    return SymExpression(s).Object()->SimplifiedExpression().AsScalar();
}

// Equal as written, or equal once both are simplified (numbers the writer spells as
// quotients, such as 1/2, read back as a quotient node).
::testing::AssertionResult SameExpression(const SymScalar& original, const SymScalar& read,
                                          bool exact) {
    if (AreCanonicallyEqual(original, read)) return ::testing::AssertionSuccess();
    if (!exact && AreCanonicallyEqual(SimplifiedCopy(original), SimplifiedCopy(read))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << Narrow(original.ToText(15)) << " read back as " << Narrow(read.ToText(15))
           << "; simplified " << Narrow(SimplifiedCopy(original).ToText(15)) << " and "
           << Narrow(SimplifiedCopy(read).ToText(15));
}

struct RoundTripCase {
    const char* what;
    SymExpression value;
    bool exact;  // the very node comes back, not only an equal simplified form
    // The engine's canonical node for kinds the writer spells as a generic operation
    // (the two-operand nodes of the input language): x - y reads back as the sum x + (-y).
    SymScalar expected = nullptr;
};

class ContentRoundTrip : public ::testing::Test {
  protected:
    void SetUp() override { RegisterSymbolicVectorsAndPoints(); }
    SymScalar x = Var(L"x");
    SymScalar y = Var(L"y");
    SymScalar z = Var(L"z");
};

TEST_F(ContentRoundTrip, EveryNodeKindTheWriterAndReaderShare) {
    const SymFunction f(new SymGenericFunction(HBName(L"f"), SymFunction()));
    SymScalarList assumptions;
    assumptions.Append(Node(new RVAssumption(x, RVAssumption::kPositive)));
    const SymScalar iv =
        Node(new RVIntermediateVariable(Var(L"phi[1]"), Nary<SumRValue>({x, y}), 0));
    const SymScalar sum = Nary<SumRValue>({x, Int(-1)});
    const std::vector<RoundTripCase> cases = {
        {"integer", SymExpression(Int(5)), true},
        {"negative integer", SymExpression(Int(-3)), true},
        {"big integer",
         SymExpression(Node(new RVInteger(BigInteger(L"123456789012345678901234567890")))), true},
        {"rational", SymExpression(Q(1, 2)), false},
        {"negative rational", SymExpression(Q(-7, 3)), false},
        {"real", SymExpression(Real(0.5)), true},
        {"real in exponent form", SymExpression(Real(-1e20)), true},
        {"pi", SymExpression(PiConstant()), true},
        {"plus infinity", SymExpression(Node(new RVInfiniteNumber(1))), true},
        {"minus infinity", SymExpression(Node(new RVInfiniteNumber(-1))), false},
        {"variable", SymExpression(x), true},
        {"Greek variable", SymExpression(Var(L"\u03B1")), true},
        {"subscripted variable", SymExpression(Var(L"x[1]")), true},
        {"intermediate variable", SymExpression(Nary<ProductRValue>({iv, z})), true},
        {"sum", SymExpression(sum), true},
        {"product", SymExpression(Nary<ProductRValue>({x, Int(2)})), true},
        {"list", SymExpression(Nary<ListRValue>({x, y, z})), true},
        {"quotient in a product",
         SymExpression(Nary<ProductRValue>({Int(2), Node(new PowerRValue(x, Int(-1)))})), false},
        {"power", SymExpression(Node(new PowerRValue(x, Int(3)))), true},
        {"symbolic power", SymExpression(Node(new PowerRValue(x, y))), true},
        {"negative power", SymExpression(Node(new PowerRValue(x, Int(-2)))), false},
        {"square root power", SymExpression(Node(new PowerRValue(x, Q(1, 2)))), false},
        {"difference", SymExpression(Node(new DifferenceRValue(x, y))), true, x - y},
        {"quotient", SymExpression(Node(new DivideRValue(x, y))), true, x / y},
        {"two-operand sum", SymExpression(Node(new BinarySumRValue(x, y))), true,
         Nary<SumRValue>({x, y})},
        {"two-operand product", SymExpression(Node(new BinaryProductRValue(x, y))), true,
         Nary<ProductRValue>({x, y})},
        {"negation", SymExpression(Node(new UMinusRValue(x))), true, -x},
        {"equation", SymExpression(Node(new EqualRValue(x, y, false, true))), true},
        {"log", SymExpression(Log(x)), true},
        {"exp", SymExpression(Exp(x)), true},
        {"sin", SymExpression(Sin(x, false)), true},
        {"cos", SymExpression(Cos(sum, false)), true},
        {"tan", SymExpression(Tan(x, false)), true},
        {"sinh", SymExpression(Sinh(x)), true},
        {"cosh", SymExpression(Cosh(x)), true},
        {"tanh", SymExpression(Tanh(x)), true},
        {"arcsin", SymExpression(ASin(x)), true},
        {"arccos", SymExpression(ACos(x)), true},
        {"arctan", SymExpression(ATan(x)), true},
        {"arcsinh", SymExpression(ASinh(x)), true},
        {"arccosh", SymExpression(ACosh(x)), true},
        {"arctanh", SymExpression(ATanh(x)), true},
        {"abs", SymExpression(Abs(x)), true},
        {"signum", SymExpression(Signum(x)), true},
        {"square root", SymExpression(Node(new SqrtRValue(x))), true, Sqrt(x)},
        {"assumption, positive", SymExpression(Node(new RVAssumption(x, RVAssumption::kPositive))),
         true},
        {"assumption, negative", SymExpression(Node(new RVAssumption(x, RVAssumption::kNegative))),
         true},
        {"expression with assumptions",
         SymExpression(Node(new RVExpressionWithAssumptions(y, assumptions))), true},
        {"implicitize", SymExpression(Node(new ImplicitizeRValue(x, y, z))), true},
        {"function application", SymExpression(Node(new FunctionApplication(f, x))), true},
        {"unevaluated sum", SymExpression(Node(new UnevaluatedSumRValue(x, Var(L"k"), Int(1), z))),
         true},
        {"integral", SymExpression(Node(new IntegralRValue(y, x, Int(0), z))), true},
        {"indefinite integral", SymExpression(Node(new IndefiniteIntegralRValue(y, x))), true},
    };
    for (const RoundTripCase& c : cases) {
        const std::wstring text = Written(c.value);
        const SymExpression read = ReadBack(text);
        ASSERT_FALSE(read.IsEmpty()) << c.what << ": " << Narrow(text);
        ASSERT_TRUE(read.IsScalar()) << c.what;
        const SymScalar expected = c.expected.NodePtr() ? c.expected : c.value.AsScalar();
        EXPECT_TRUE(SameExpression(expected, read.AsScalar(), c.exact))
            << c.what << ": " << Narrow(text);
    }
}

TEST_F(ContentRoundTrip, VectorsAndPoints) {
    const SymGeometryValueFactory* factory = RegisteredSymGeometryValueFactory();
    ASSERT_NE(factory, nullptr);
    for (const int32_t kind : {kSymExpressionVector, kSymExpressionPoint}) {
        const SymExpression value(factory->make(kind, Nary<SumRValue>({x, Int(1)}), y));
        const SymExpression read = ReadBack(Written(value));
        ASSERT_EQ(read.Kind(), kind);
        SymScalar rx, ry;
        ASSERT_TRUE(factory->coordinates(*read.Object(), rx, ry));
        EXPECT_TRUE(SameExpression(Nary<SumRValue>({x, Int(1)}), rx, true));
        EXPECT_TRUE(SameExpression(y, ry, true));
    }
}

// Random expressions over the kinds the reader takes back as written.
class RandomExpression {
  public:
    explicit RandomExpression(uint32_t seed) : random_(seed) {}

    // The operands of a node are drawn one statement at a time, the last operand first
    // (the braced lists draw in order as written): the seed stands for the expressions
    // drawn in that order.
    SymScalar Make(int depth) {
        if (depth <= 0) return Atom();
        switch (Pick(8)) {
            case 0:
                return Atom();
            case 1:
                return Nary<SumRValue>({Make(depth - 1), Make(depth - 1), Atom()});
            case 2:
                return Nary<ProductRValue>({Make(depth - 1), Make(depth - 1)});
            case 3: {
                const SymScalar exponent = Int(Pick(5) + 2);
                return Node(new PowerRValue(Make(depth - 1), exponent));
            }
            case 4: {
                const SymScalar right = Make(depth - 1);
                return Node(new EqualRValue(Make(depth - 1), right, false, true));
            }
            default:
                return Function(Make(depth - 1));
        }
    }

  private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    SymScalar Atom() {
        switch (Pick(9)) {
            case 0:
                return Int(Pick(2000) - 1000);
            case 1:
                return Real(static_cast<double>(Pick(4000) - 2000) / 8.0);
            case 2:
                return PiConstant();
            case 3:
                return Var(L"a[2]");
            case 4:
                return Var(L"\u03B8");
            default: {
                static const wchar_t* const kNames[] = {L"x", L"y", L"z", L"t"};
                return Var(kNames[Pick(4)]);
            }
        }
    }

    SymScalar Function(const SymScalar& a) {
        switch (Pick(10)) {
            case 0:
                return Sin(a, false);
            case 1:
                return Cos(a, false);
            case 2:
                return Tan(a, false);
            case 3:
                return Exp(a);
            case 4:
                return Log(a);
            case 5:
                return Abs(a);
            case 6:
                return Signum(a);
            case 7:
                return ATan(a);
            case 8:
                return Sinh(a);
            default:
                return ACosh(a);
        }
    }

    std::mt19937 random_;
};

TEST_F(ContentRoundTrip, SeededRandomExpressions) {
    RandomExpression random(20261213);
    for (int i = 0; i < 300; ++i) {
        const SymScalar e = random.Make(4);
        const std::wstring text = Written(SymExpression(e));
        const SymExpression read = ReadBack(text);
        ASSERT_TRUE(read.IsScalar()) << i << ": " << Narrow(text);
        EXPECT_TRUE(SameExpression(e, read.AsScalar(), true)) << i << ": " << Narrow(text);
    }
}

}  // namespace test_content_mathml_round_trip
}  // namespace qb
