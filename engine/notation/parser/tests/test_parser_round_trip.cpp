// Text -> expression -> engine text -> expression over seeded random texts of the
// language: the two expressions are canonically equal.
//
// The comparison is made on canonical forms: every sum and product flattened and its
// operands in canonical order. (Real numbers are written with a fraction: a real of
// integral value, such as 007, prints like the integer 7 and reads back as one.) Building a + b + c
// puts the last operand first (the splicing of the nested sum), and a - b or a / b keeps a as a
// nested node, so the operand order and nesting of the first reading differ from those of its
// engine text read again; as sets of operands they agree. Nothing else is normalised (no
// simplification: numbers, functions, relations and lists must come back as they
// were).

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/algebra/functional.h"
#include "engine/algebra/morpher.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/binary_operators.h"
#include "engine/expr/nodes/difference_rvalue.h"
#include "engine/expr/nodes/divide_rvalue.h"
#include "engine/expr/nodes/if_zero_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/nodes/uminus_rvalue.h"
#include "engine/notation/parser/algebra_parser.h"

namespace qb {
namespace test_parser_round_trip {

// Random texts of the language from its arithmetic, call, list and logical levels.
class RandomText {
  public:
    // flat: no differences, quotients or negations.
    RandomText(uint32_t seed, bool flat) : random_(seed), flat_(flat) {}

    std::wstring Statement() {
        switch (Pick(7)) {
            case 0:
                return Relation();
            case 1:
                return Logical(2);
            case 2:
                return L"(" + Expr(2) + L", " + Expr(2) + L")";
            case 3:
                return L"{" + Expr(2) + L", {" + Expr(1) + L"}, " + Relation() + L"}";
            default:
                return Expr(4);
        }
    }

  private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::wstring Atom() {
        // The two numbers 0 and 1 come last: they are left out where quotients are
        // made (1 / x keeps its factor 1, which 1 * x read back drops).
        static const wchar_t* const kAtoms[] = {L"x",
                                                L"y",
                                                L"z",
                                                L"t_1",
                                                L"\u03B1",
                                                L"pi",
                                                L"\u03C0",
                                                L"\uF03F",
                                                L"2",
                                                L"17",
                                                L"123456789012345678901",
                                                L"0.5",
                                                L"2.25",
                                                L"1e20",
                                                L"3E-4",
                                                L".75",
                                                L"x[1]",
                                                L"a[i]",
                                                L"b[(n+1)]",
                                                L"0",
                                                L"1"};
        const int count = static_cast<int>(std::size(kAtoms)) - (flat_ ? 0 : 2);
        return kAtoms[Pick(count)];
    }

    std::wstring Expr(int depth) {
        if (depth <= 0) return Atom();
        static const wchar_t* const kOperators[] = {L"+", L"*", L"^", L"-", L"/"};
        static const wchar_t* const kFunctions[] = {
            L"sin",    L"cos",      L"tan",    L"exp",    L"log",  L"ln",
            L"abs",    L"signum",   L"arcsin", L"arctan", L"sinh", L"arccosh",
            L"expand", L"simplify", L"f",      L"g",      L"f'",   L"g''"};
        switch (Pick(9)) {
            case 0:
                return Atom();
            case 1:
                return flat_ ? Atom() : L"-" + Expr(depth - 1);
            case 2:
                return L"(" + Expr(depth - 1) + L")";
            case 3:
                return kFunctions[Pick(static_cast<int>(std::size(kFunctions)))] +
                       std::wstring(L"(") + Expr(depth - 1) + L")";
            case 4:
                return L"gcd(" + Expr(depth - 1) + L", " + Expr(depth - 1) + L")";
            case 5: {
                if (Pick(2) == 0) return L"diff(" + Expr(depth - 1) + L", x)";
                return L"integrate(" + Expr(depth - 1) + L", x, 0, " + Atom() + L")";
            }
            default: {
                // The right operand of ^ must not start with a sign.
                const std::wstring op = kOperators[Pick(flat_ ? 3 : 5)];
                const std::wstring right = Expr(depth - 1);
                const bool signedRight = right[0] == L'-';
                return Expr(depth - 1) + op +
                       (op == L"^" && signedRight ? L"(" + right + L")" : right);
            }
        }
    }

    // A relation, or (where a conjunction may stand) a chain of two inequalities.
    std::wstring Relation(bool chain = true) {
        static const wchar_t* const kRelations[] = {L"=", L"<", L">", L"<=", L">=", L"\u2264"};
        if (chain && Pick(4) == 0) return Expr(2) + L"<" + Expr(2) + L"<=" + Expr(2);
        return Expr(3) + kRelations[Pick(6)] + Expr(3);
    }

    std::wstring Logical(int depth) {
        if (depth <= 0) return Relation();
        switch (Pick(4)) {
            case 0:
                return L"not " + Relation(false);
            case 1:
                return L"(" + Logical(depth - 1) + L") and " + Relation(false);
            case 2:
                return Logical(depth - 1) + L" or " + Relation();
            default:
                return L"not (" + Logical(depth - 1) + L")";
        }
    }

    std::mt19937 random_;
    bool flat_;
};

// Sums and products flattened and sorted, bottom-up, on a private copy.
class CanonicalFormFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override {
        if (!s.IsTag(NodeTag::Sum) && !s.IsTag(NodeTag::Product)) return;
        AsNary(s.MutableNode())->Flatten();
        s.MutableNode().Sort();
    }
};

SymScalar CanonicalForm(const SymScalar& value) {
    SymScalar copy = value;
    copy.CopyStructure();
    CanonicalFormFunctional canonical;
    canonical.Apply(copy);
    return copy;
}

void CheckRoundTrips(RandomText& random, int count) {
    AlgebraParser parser(true);
    for (int i = 0; i < count; ++i) {
        const std::wstring text = random.Statement();
        const SymExpression first = parser.Parse(text, false);
        ASSERT_EQ(parser.ErrorCode(), 0) << text << " " << parser.ErrorMessage();
        const std::wstring engineText = first.ToText(15);
        const SymExpression second = parser.Parse(engineText, false);
        ASSERT_EQ(parser.ErrorCode(), 0) << text << " -> " << engineText;
        ASSERT_EQ(first.Kind(), second.Kind()) << text;
        if (first.IsScalar()) {
            EXPECT_TRUE(AreCanonicallyEqual(CanonicalForm(first.AsScalar()),
                                            CanonicalForm(second.AsScalar())))
                << text << " -> " << engineText << " -> " << second.ToText(15);
        } else {
            // A pair: its components.
            const SymGeometryValueFactory* factory = RegisteredSymGeometryValueFactory();
            SymScalar x1, y1, x2, y2;
            ASSERT_TRUE(factory->coordinates(*first.Object(), x1, y1));
            ASSERT_TRUE(factory->coordinates(*second.Object(), x2, y2));
            EXPECT_TRUE(AreCanonicallyEqual(CanonicalForm(x1), CanonicalForm(x2))) << text;
            EXPECT_TRUE(AreCanonicallyEqual(CanonicalForm(y1), CanonicalForm(y2))) << text;
        }
    }
}

TEST(ParserRoundTrip, SumsProductsAndPowers) {
    RandomText random(20261213, true);
    CheckRoundTrips(random, 200);
}

TEST(ParserRoundTrip, WithDifferencesQuotientsAndNegations) {
    RandomText random(424242, false);
    CheckRoundTrips(random, 200);
}

// The operator nodes the reader never builds, rewritten bottom-up as the reader builds
// their texts: a - b and a / b through the sum and product operators, the two-operand
// sum and product likewise, the zero test as the operand its text shows.
class ReaderFormFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override {
        const RValue& node = s.Node();
        const auto operand = [&](int32_t i) { return *node.OperandAt(i); };
        switch (s.Tag()) {
            case NodeTag::Difference:
                s = operand(0) - operand(1);
                break;
            case NodeTag::Divide:
                s = operand(0) / operand(1);
                break;
            case NodeTag::BinarySum:
                s = operand(0) + operand(1);
                break;
            case NodeTag::BinaryProduct:
                s = operand(0) * operand(1);
                break;
            case NodeTag::UMinus:
                s = -operand(0);
                break;
            case NodeTag::IfZero:
                s = operand(2);
                break;
            default:
                break;
        }
    }
};

SymScalar SimplifiedReaderForm(const SymScalar& tree) {
    SymScalar copy = tree;
    copy.CopyStructure();
    ReaderFormFunctional rewrite;
    rewrite.Apply(copy);
    return Simplified(Canonicalized(copy)).Expand();
}

// Trees with the operator nodes the reader never builds (difference, quotient, the
// two-operand sum and product) as factors and operands: their engine text reads back to
// an expression that simplifies to the same canonical form. (a)-(b) as a bare factor
// would have read as x*a - b.
TEST(ParserRoundTrip, OperatorNodesInsideProductsReadBackAlike) {
    const SymScalar a(std::wstring(L"a"), HBReal(1.5));
    const SymScalar b(std::wstring(L"b"), HBReal(-2.25));
    const SymScalar c(std::wstring(L"c"), HBReal(0.75));
    const SymScalar x(std::wstring(L"x"), HBReal(3.0));
    auto difference = [](const SymScalar& l, const SymScalar& r) {
        return SymScalar(new DifferenceRValue(l, r));
    };
    auto quotient = [](const SymScalar& l, const SymScalar& r) {
        return SymScalar(new DivideRValue(l, r));
    };
    auto product = [](NaryRValue::OperandList factors) {
        return SymScalar(new ProductRValue(std::move(factors)));
    };
    const SymScalar binarySum(new BinarySumRValue(a, b));
    const SymScalar binaryProduct(new BinaryProductRValue(a, c));
    const SymScalar cases[] = {
        product({difference(b, a), difference(b, a)}),
        product({x, difference(a, b), c}),
        product({quotient(a, b), x}),
        product({x, quotient(difference(a, c), b), difference(x, a)}),
        product({x, binarySum}),
        product({binarySum, binaryProduct, difference(c, binarySum)}),
        product({x, SymScalar(new IfZeroRValue(x, a, difference(a, x)))}),
        SymScalar(new PowerRValue(product({difference(x, a), b}), SymScalar(2))),
        SymScalar(new UMinusRValue(product({difference(x, a), x}))),
        SymScalar(new SumRValue(
            NaryRValue::OperandList{product({x, difference(a, b)}), difference(c, x)})),
        SymScalar(new DifferenceRValue(product({difference(x, b), a}), quotient(x, binarySum))),
        SymScalar(new DivideRValue(product({difference(x, b)}), product({binarySum, c}))),
    };
    AlgebraParser parser(true);
    for (const SymScalar& tree : cases) {
        const std::wstring text = tree.ToText(15);
        const SymExpression read = parser.Parse(text, false);
        ASSERT_EQ(parser.ErrorCode(), 0) << text << " " << parser.ErrorMessage();
        ASSERT_TRUE(read.IsScalar()) << text;
        const SymScalar expected = SimplifiedReaderForm(tree);
        const SymScalar actual = SimplifiedReaderForm(read.AsScalar());
        EXPECT_TRUE(AreCanonicallyEqual(expected, actual))
            << text << ": " << expected.ToText(15) << " vs " << actual.ToText(15);
    }
}

}  // namespace test_parser_round_trip
}  // namespace qb
