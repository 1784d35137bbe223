// Node algebra of sums, products and piecewise nodes: derivatives, degrees,
// coefficients, signs, pi multiples, negative terms, decomposition, distribution,
// common denominators and the numeric selection of pieces.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expr/algebra_exception.h"
#include "engine/expr/decomposition_visitor.h"
#include "engine/expr/integer_transformer.h"
#include "engine/expr/layout_options.h"
#include "engine/expr/tests/canonical_test_support.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {
namespace test_sum_product_algebra {

using namespace canonical_test;

// Checks the algebra that tree nodes do on themselves, on small sums, products, lists and
// piecewise nodes put together by hand. The expected values are mostly structural text, so the
// order of operands and unsimplified leftovers such as a factor of 1 are part of what is pinned.
// The fixture supplies shared symbols, and the piecewise tests extend it with conditions and
// pieces. Read-only queries go through the handle's arrow, while calls that may rewrite a node go
// through MutableNode. Several tests reuse one output variable over successive calls, so their
// statements depend on their order.
class NodeAlgebra : public ::testing::Test {
  protected:
    // Declared ahead of the symbols, so C++ constructs it before them and destroys it after them.
    // Moving it below them would reverse both.
    FactoryKinds kinds_;
    SymScalar x = Sym(L"x", 2.0);
    SymScalar y = Sym(L"y", 3.0);
    SymScalar z = Sym(L"z", 5.0);
    SymScalar a = Sym(L"a");
    SymScalar b = Sym(L"b");
    SymScalar c = Sym(L"c");
    SymScalar d = Sym(L"d");
};

TEST_F(NodeAlgebra, ProductRuleLeavesAnUnsimplifiedSumOfProducts) {
    // Each term drops one factor and appends that factor's derivative at the end: dropping x gives
    // y * 1, dropping y gives x * 0. A single factor yields its bare derivative without a sum
    // around it, and the empty product, a constant, yields 0.
    const SymScalar xy = ProductOf({x, y});
    EXPECT_EQ(Show(xy->Derivative(x)), L"((y * 1) + (x * 0))");
    EXPECT_EQ(Show(xy->PolynomialDerivative(x)), L"((y * 1) + (x * 0))");
    EXPECT_EQ(Show(ProductOf({x})->Derivative(x)), L"1");
    EXPECT_EQ(Show(ProductOf({})->Derivative(x)), L"0");
    // A product known not to depend on the variable gives 0 at once.
    SymScalar independent = ProductOf({x, y});
    independent.MutableNode().MarkDependence(z);
    // The plain 0 shows that the product rule was not run, since that would leave a sum with a
    // zero in each term.
    EXPECT_EQ(Show(independent->Derivative(z)), L"0");
}

TEST_F(NodeAlgebra, DegreesAddInProductsAndTakeTheLargestInSums) {
    // The degrees are 2 for the power, 0 for y and 1 for x, which add up to 3. In the sum below,
    // the larger of 3 and 1 counts. Constants and the empty sum have degree 0.
    EXPECT_EQ(ProductOf({PowerNode(x, Int(2)), y, x})->PolynomialDegree(x), 3);
    EXPECT_EQ(Int(3)->PolynomialDegree(x), 0);
    EXPECT_EQ(SumOf({PowerNode(x, Int(3)), x})->PolynomialDegree(x), 3);
    EXPECT_EQ(SumOf({Int(5)})->PolynomialDegree(x), 0);
    EXPECT_EQ(SumOf({})->PolynomialDegree(x), 0);
}

TEST_F(NodeAlgebra, TheCoefficientIsTheLastFactor) {
    // The coefficient is found by position: a number in last place is taken, and a product that
    // ends in a symbol reports 1.
    EXPECT_EQ(Show(ProductOf({y, x, Int(5)})->NumericCoefficient()), L"5");
    EXPECT_EQ(Show(ProductOf({y, x})->NumericCoefficient()), L"1");
    SymScalar rest(nullptr);
    const SymScalar xy = ProductOf({y, x});
    EXPECT_EQ(Show(xy->SplitCoefficient(rest)), L"1");
    EXPECT_EQ(Show(rest), L"(y * x)");
    // Even with nothing to split off, the rest is a node of its own that only prints like the
    // product, so identity with the input must not be assumed.
    EXPECT_FALSE(rest.SameNode(xy));
    EXPECT_EQ(Show(ProductOf({y, x, Int(5)})->SplitCoefficient(rest)), L"5");
    EXPECT_EQ(Show(rest), L"(y * x)");
    // When one factor remains, the rest is that factor itself and not a product of one element.
    EXPECT_EQ(Show(ProductOf({x, Int(5)})->SplitCoefficient(rest)), L"5");
    EXPECT_EQ(Show(rest), L"x");
    EXPECT_EQ(ProductOf({x, Rational(3, 4)})->DenominatorLcm().ToString(), L"4");
    EXPECT_EQ(ProductOf({x, Int(6)})->NumeratorGcd().ToString(), L"6");
}

TEST_F(NodeAlgebra, SignCodes) {
    // Gives a fresh symbol a fixed sign code, so the cases below depend on declared signs and not
    // on numeric values.
    const auto withSign = [](const wchar_t* name, int32_t code) {
        SymScalar s = Sym(name);
        s.MutableNode().SetSignCode(code);
        return s;
    };
    const SymScalar p = withSign(L"p", RValue::kSignNonNegative);
    const SymScalar q = withSign(L"q", RValue::kSignNonNegative);
    const SymScalar n = withSign(L"n", RValue::kSignNegative);
    const SymScalar m = withSign(L"m", RValue::kSignNegative);
    const SymScalar k = withSign(L"k", RValue::kSignNegative);
    const SymScalar angle = withSign(L"t", RValue::kSignAngleZeroToPi);
    const SymScalar unknown = Sym(L"u");
    // In the results 1 stands for non-negative, 2 for negative and 0 for unknown. A product goes
    // by the parity of its negative factors: two give 1, three give 2. One factor of unknown sign
    // makes the whole product unknown.
    EXPECT_EQ(ProductOf({n, m})->SignCode(), 1);
    EXPECT_EQ(ProductOf({n, m, k})->SignCode(), 2);
    EXPECT_EQ(ProductOf({n, unknown})->SignCode(), 0);
    EXPECT_EQ(ProductOf({n, angle})->SignCode(), 2);  // an angle in [0, pi] counts positive
    EXPECT_EQ(ProductOf({})->SignCode(), 1);
    // A sum has a known sign only if its terms agree, because p + n could fall on either side of
    // zero. The empty sum is 0 and so counts as non-negative.
    EXPECT_EQ(SumOf({p, q})->SignCode(), 1);
    EXPECT_EQ(SumOf({n, m})->SignCode(), 2);
    EXPECT_EQ(SumOf({p, n})->SignCode(), 0);
    EXPECT_EQ(SumOf({p, unknown})->SignCode(), 0);
    // Unlike in a product, the angle code does not count as non-negative here, so the sum stays
    // unknown.
    EXPECT_EQ(SumOf({p, angle})->SignCode(), 0);
    EXPECT_EQ(SumOf({})->SignCode(), 1);
}

TEST_F(NodeAlgebra, PiMultiplesReducedModuloTwo) {
    struct Case {
        const char* text;
        SymScalar product;
        bool is;
        int numerator;
        int denominator;
    };
    // The factor of pi is brought into the range from 0 up to but excluding 2: 5 becomes 1, -1/2
    // becomes 3/2, and 2 becomes 0/1. Pi has to come first and be followed by a number alone. The
    // zeros in the rejected rows are fillers that are not compared.
    const std::vector<Case> cases = {
        {"5 pi", ProductOf({Pi(), Int(5)}), true, 1, 1},
        {"-pi", ProductOf({Pi(), Int(-1)}), true, 1, 1},
        {"2 pi", ProductOf({Pi(), Int(2)}), true, 0, 1},
        {"3 pi / 2", ProductOf({Pi(), Rational(3, 2)}), true, 3, 2},
        {"7 pi / 2", ProductOf({Pi(), Rational(7, 2)}), true, 3, 2},
        {"-pi / 2", ProductOf({Pi(), Rational(-1, 2)}), true, 3, 2},
        {"pi / 3", ProductOf({Pi(), Rational(1, 3)}), true, 1, 3},
        {"x pi", ProductOf({Pi(), x}), false, 0, 0},
        {"2 pi x", ProductOf({Pi(), x, Int(2)}), false, 0, 0},
        {"pi second", ProductOf({Int(2), Pi()}), false, 0, 0},
        {"a large integer", ProductOf({Pi(), Int(40000)}), false, 0, 0},
        {"pi / 20000: 2q does not fit", ProductOf({Pi(), Rational(1, 20000)}), false, 0, 0},
    };
    for (const Case& c : cases) {
        // The results are 16-bit, with a largest value of 32767. That is why 40000 is rejected,
        // and also 1/20000, whose doubled denominator is 40000.
        int16_t numerator = 0;
        int16_t denominator = 0;
        EXPECT_EQ(c.product->PiMultiple(numerator, denominator), c.is) << c.text;
        if (c.is) {
            EXPECT_EQ(numerator, c.numerator) << c.text;
            EXPECT_EQ(denominator, c.denominator) << c.text;
        }
    }
}

TEST_F(NodeAlgebra, SplitPiMultipleDropsTermsOfQuarterTurns) {
    int32_t code = -1;
    EXPECT_EQ(Show(SumOf({x, ProductOf({Pi(), Rational(1, 2)})})->SplitPiMultiple(code)), L"x");
    // Code 3 stands for a dropped pi/2 and code 2 for a dropped pi; 3 pi counts as pi because
    // whole turns do not matter.
    EXPECT_EQ(code, 3);
    EXPECT_EQ(Show(SumOf({x, ProductOf({Pi(), Int(3)})})->SplitPiMultiple(code)), L"x");
    EXPECT_EQ(code, 2);
    EXPECT_EQ(Show(SumOf({x, y, Pi()})->SplitPiMultiple(code)), L"(x + y)");
    EXPECT_EQ(code, 2);
    const SymScalar third = SumOf({x, ProductOf({Pi(), Rational(1, 3)})});
    // A third of pi is no multiple of a quarter turn, so the very same node comes back. The code
    // is reset to 0 and does not keep the 2 from the call before.
    EXPECT_TRUE(third->SplitPiMultiple(code).SameNode(third));
    EXPECT_EQ(code, 0);
    // The matching terms add up (pi/2 + 2 pi is a quarter turn); with no term left the
    // sum is 0.
    EXPECT_EQ(Show(SumOf({ProductOf({Pi(), Rational(1, 2)}), ProductOf({Pi(), Int(2)})})
                       ->SplitPiMultiple(code)),
              L"0");
    // pi/2 + 2 pi is 5 pi/2, which leaves pi/2 after a whole turn and hence code 3.
    EXPECT_EQ(code, 3);
}

TEST_F(NodeAlgebra, NegativeTermsAndLeadingSigns) {
    SymScalar positive(nullptr);
    // A coefficient of -1 disappears altogether, while -3 and -1/2 stay as 3 and 1/2. Without a
    // negative coefficient the call returns false and still sets the output, to the unchanged
    // node.
    EXPECT_TRUE(ProductOf({x, Int(-1)})->ExtractNegation(positive));
    EXPECT_EQ(Show(positive), L"x");
    EXPECT_TRUE(ProductOf({y, x, Int(-3)})->ExtractNegation(positive));
    EXPECT_EQ(Show(positive), L"(y * x * 3)");
    EXPECT_TRUE(ProductOf({x, Rational(-1, 2)})->ExtractNegation(positive));
    EXPECT_EQ(Show(positive), L"(x * 1/2)");
    const SymScalar threeX = ProductOf({x, Int(3)});
    EXPECT_FALSE(threeX->ExtractNegation(positive));
    EXPECT_TRUE(positive.SameNode(threeX));

    SymScalar left(nullptr);
    SymScalar right(nullptr);
    // Terms with a negative coefficient move to the right with their sign flipped, so the input
    // equals left minus right: x - y - 2z + 4 becomes (4 + x) - (y + 2z). The number comes first
    // on the left although it was last in the list.
    SumOf({x, ProductOf({y, Int(-1)}), ProductOf({z, Int(-2)}), Int(4)})
        .As<SumRValue>()
        ->SplitSides(left, right);
    EXPECT_EQ(Show(left), L"(4 + x)");
    EXPECT_EQ(Show(right), L"(y + (z * 2))");
}

// Records which operation Decompose chose.
class RecordingVisitor : public DecompositionVisitor {
  public:
    // Each callback overwrites the text, so a test has to read it before the next Decompose call.
    SymScalar Multiple(const SymScalar& rest, int16_t count) override {
        text = L"multiple " + Show(rest) + L" " + std::to_wstring(count);
        return rest;
    }
    SymScalar Pair(const SymScalar& rest, const SymScalar& last) override {
        text = L"pair " + Show(rest) + L" " + Show(last);
        return last;
    }
    SymScalar Single(const SymScalar& whole) override {
        text = L"single " + Show(whole);
        return whole;
    }
    std::wstring text;
};

TEST_F(NodeAlgebra, DecomposeHandsSumsAndSmallMultiplesToTheVisitor) {
    RecordingVisitor visitor;
    SumOf({x, y, z})->Decompose(visitor);
    // Only the last term is split off. What is left is a sum while it has several terms and the
    // bare term when there is just one, as in the next case.
    EXPECT_EQ(visitor.text, L"pair (x + y) z");
    SumOf({x, y})->Decompose(visitor);
    EXPECT_EQ(visitor.text, L"pair x y");
    ProductOf({y, x, Int(3)})->Decompose(visitor);
    EXPECT_EQ(visitor.text, L"multiple (y * x) 3");
    ProductOf({x, Int(-2)})->Decompose(visitor);
    // The count is always the positive size of the coefficient; its sign moves into the rest as a
    // leading -1.
    EXPECT_EQ(visitor.text, L"multiple (-1 * x) 2");
    ProductOf({x, y})->Decompose(visitor);
    EXPECT_EQ(visitor.text, L"single (x * y)");
    ProductOf({x, Int(40000)})->Decompose(visitor);
    // 40000 does not fit the 16-bit count, so the product is handed over whole.
    EXPECT_EQ(visitor.text, L"single (x * 40000)");
}

TEST_F(NodeAlgebra, IntegerContentOfSums) {
    // gcd(4, 6) is 2. A term without a number counts as coefficient 1, which brings the next gcd
    // down to 1. For the denominators, lcm(2, 3) is 6.
    EXPECT_EQ(SumOf({ProductOf({x, Int(4)}), ProductOf({y, Int(6)})})->NumeratorGcd().ToString(),
              L"2");
    EXPECT_EQ(SumOf({x, ProductOf({y, Int(6)})})->NumeratorGcd().ToString(), L"1");
    EXPECT_EQ(SumOf({ProductOf({x, Rational(1, 2)}), ProductOf({y, Rational(1, 3)})})
                  ->DenominatorLcm()
                  .ToString(),
              L"6");
}

// Doubles every integer it is shown and records what it saw.
class Doubler : public IntegerTransformer {
  public:
    // Replacement returns what the latest Inspect computed, so the two must be called in turn for
    // each integer.
    void Inspect(const BigInteger& value) override {
        seen.push_back(value.ToString());
        next = value + value;
    }
    bool WantsReplacement() override { return true; }
    BigInteger Replacement() override { return next; }
    std::vector<std::wstring> seen;
    BigInteger next;
};

TEST_F(NodeAlgebra, MapIntegersRewritesCoefficientsInPlace) {
    Doubler doubler;
    SymScalar sum = SumOf({Int(2), ProductOf({x, Int(3)}), ProductOf({y, z})});
    sum.MutableNode().MapIntegers(doubler);
    // The visitor asks for a replacement of the implied 1 as well, yet y * z gains no factor of 2:
    // only numbers present in the tree are rewritten.
    EXPECT_EQ(Show(sum), L"(4 + (x * 6) + (y * z))");
    // The product without a number shows the visitor its coefficient 1.
    EXPECT_EQ(doubler.seen, (std::vector<std::wstring>{L"2", L"3", L"1"}));
    // The numeric value of the rewritten operand has to follow, from 3 to 6, and not just its
    // text.
    EXPECT_EQ(sum->OperandAt(1)->Node().LastOperand().Value().GetValue(), 6.0);
}

TEST_F(NodeAlgebra, MultiplyOutDistributesBothSums) {
    const SymScalar ab = SumOf({a, b});
    const SymScalar cd = SumOf({c, d});
    // The argument's terms form the outer loop and the sum's own terms the inner one, which gives
    // c * a, c * b and then the products with d.
    EXPECT_EQ(Show(ab->MultiplyOut(cd)), L"((c * a) + (c * b) + (d * a) + (d * b))");
    EXPECT_EQ(Show(ab->MultiplyOut(Int(2))), L"((a * 2) + (b * 2))");
    EXPECT_EQ(Show(ProductOf({ab, c})->Expand()), L"((c * a) + (c * b))");
    EXPECT_TRUE(ProductOf({ab, c})->NeedsExpansion());
    EXPECT_FALSE(ProductOf({ab, c})->IsExpanded());
    // The check looks inside the terms: a nested product that still has a sum as factor makes the
    // whole sum count as unexpanded.
    EXPECT_FALSE(SumOf({x, ProductOf({ab, c})})->IsExpanded());
    EXPECT_TRUE(SumOf({x, ProductOf({y, c})})->IsExpanded());
}

TEST_F(NodeAlgebra, MultiplyOutRefusesMoreThan20000Terms) {
    // Builds a sum of n distinct symbols, so no two products are alike and the number of terms is
    // exactly the product of both sizes.
    const auto sumOf = [](const wchar_t* prefix, int n) {
        std::vector<SymScalar> terms;
        for (int k = 0; k < n; ++k) terms.push_back(Sym(prefix + std::to_wstring(k)));
        return SumOf(std::move(terms));
    };
    // 101 * 200 is 20200 and throws, whereas 100 * 200 is exactly 20000 and is still allowed.
    EXPECT_THROW(sumOf(L"p", 101)->MultiplyOut(sumOf(L"q", 200)), AlgebraException);
    const SymScalar exact = sumOf(L"p", 100)->MultiplyOut(sumOf(L"q", 200));
    EXPECT_EQ(exact->OperandCount(), 20000);
}

TEST_F(NodeAlgebra, CommonFactorsOfProducts) {
    SymScalar other = Int(6);
    SymScalar factor(nullptr);
    SymScalar product = ProductOf({x, Int(4)});
    // The second operand is both input and output. With 4x and 6 the factor is 2, the returned
    // quotient is x * 2 and the other operand is overwritten with 3.
    const SymScalar quotient = product.MutableNode().CancelCommonFactor(other, factor, false);
    EXPECT_EQ(Show(quotient), L"(x * 2)");
    EXPECT_EQ(Show(other), L"3");
    EXPECT_EQ(Show(factor), L"2");
    // Sums against sums sharing a variable cancel their polynomial gcd: here 1.
    SymScalar sum = SumOf({x, y});
    SymScalar otherSum = SumOf({x, z});
    const SymScalar coprime = sum.MutableNode().CancelCommonFactor(otherSum, factor, false);
    EXPECT_EQ(factor.ToText(), L"1");
    EXPECT_EQ(coprime.ToText(), L"(x+y)");
    EXPECT_EQ(otherSum.ToText(), L"(x+z)");
}

TEST_F(NodeAlgebra, CommonDenominatorOfNumericFractions) {
    SymScalar n(nullptr);
    SymScalar den(nullptr);
    // Over the denominator 6 the fractions become 3 + 2 = 5, and x has to be multiplied by 6 to
    // keep its value. In the next case the least common denominator 12 is used, not 24: 3/12 +
    // 2/12 = 5/12.
    SumOf({Rational(1, 2), Rational(1, 3), x}).As<SumRValue>()->ToCommonDenominator(n, den);
    EXPECT_EQ(Show(n), L"(5 + (x * 6))");
    EXPECT_EQ(Show(den), L"6");
    SumOf({Rational(1, 4), Rational(1, 6)}).As<SumRValue>()->ToCommonDenominator(n, den);
    EXPECT_EQ(Show(n), L"5");
    EXPECT_EQ(Show(den), L"12");
    SymScalar numerator(nullptr);
    SumOf({x, y})->SplitNumeratorDenominator(numerator, den, false);
    EXPECT_EQ(Show(numerator), L"(x + y)");
    EXPECT_EQ(Show(den), L"1");
}

TEST_F(NodeAlgebra, NegateSumsTermByTerm) {
    // Numbers are negated directly, while a symbol is wrapped in a product with -1 in front. The
    // order of the terms stays.
    EXPECT_EQ(Show(SumOf({x, Int(2), Rational(1, 3)})->Negate()), L"((-1 * x) + -2 + -1/3)");
}

TEST_F(NodeAlgebra, SumsAndProductsLayOutAsRows) {
    SymScalar sum = SumOf({x, y});
    SymScalar product = ProductOf({x, y});
    EXPECT_EQ(sum->BuildLayout(LayoutOptions{})->ToLinearText(), L"x+y");
    // The factors come in the reverse of the list order, separated by middle dots.
    EXPECT_EQ(product->BuildLayout(LayoutOptions{})->ToLinearText(), L"y\u00B7x");
}

TEST_F(NodeAlgebra, ListsKeepTheirOrder) {
    SymScalar list = ListOf({y, x, Int(2), Int(3)});
    // Simplifying must neither sort the elements nor combine the neighbouring numbers 2 and 3, as
    // a sum or product might.
    EXPECT_EQ(Show(list.MutableNode().SimplifyNode()), L"{y, x, 2, 3}");
    EXPECT_EQ(list->NumericValue().GetValue(), 0.0);
    EXPECT_EQ(AsNary(list.Node())->MathMLName(), L"list");
    EXPECT_EQ(Show(AsNary(list.Node())->IdentityElement()), L"0");
}

class Piecewise : public NodeAlgebra {
  protected:
    // (u1 if c1; u2 if c2; otherwise w) with c1 failing and c2 holding.
    SymScalar c1 = Condition(L"c1", -1.0);
    // A condition holds when its numeric value is above 0; the -1.0 above and the 0.0 used in a
    // later case both fail.
    SymScalar c2 = Condition(L"c2", 1.0);
    SymScalar u1 = Sym(L"u1", 10.0);
    SymScalar u2 = Sym(L"u2", 20.0);
    SymScalar w = Sym(L"w", 30.0);
    SymScalar Cases(std::vector<SymScalar> pieces) {
        return SymScalar(new PiecewiseRValue(std::move(pieces)));
    }
};

TEST_F(Piecewise, NumericValueIsTheFirstPieceThatHolds) {
    EXPECT_EQ(Cases({ListOf({u1, c1}), ListOf({u2, c2}), w})->NumericValue().GetValue(), 20.0);
    // A piece without a condition always applies, so it wins over a later pair even though that
    // pair's condition holds.
    EXPECT_EQ(Cases({ListOf({u1, c1}), w, ListOf({u2, c2})})->NumericValue().GetValue(), 30.0);
    // If no condition holds and there is no unconditional piece, the value is indeterminate, not
    // 0.
    EXPECT_TRUE(Cases({ListOf({u1, c1}), ListOf({u2, Condition(L"c3", 0.0)})})
                    ->NumericValue()
                    .IsIndeterminate());
    // A list of another length stands for its first element.
    EXPECT_EQ(Cases({ListOf({u1, c1}), ListOf({w, u1, u2})})->NumericValue().GetValue(), 30.0);
    SymScalar node = Cases({ListOf({u1, c1}), ListOf({u2, c2}), w});
    EXPECT_EQ(node->RefreshedValue().GetValue(), 20.0);
}

TEST_F(Piecewise, EvaluateWithSelectsWithTheGivenValue) {
    const SymScalar cases = Cases({ListOf({u1, c1}), w});
    // The given number replaces the symbol's own value for this evaluation, and that includes
    // conditions: c1 = 1 selects u1 = 10, c1 = -1 falls through to w = 30. Replacing u1 changes
    // nothing while its condition fails.
    EXPECT_EQ(cases->EvaluateWith(c1, 1.0).GetValue(), 10.0);
    EXPECT_EQ(cases->EvaluateWith(c1, -1.0).GetValue(), 30.0);
    EXPECT_EQ(cases->EvaluateWith(u1, 7.0).GetValue(), 30.0);
    EXPECT_EQ(cases->EvaluateWith(w, 7.0).GetValue(), 7.0);
}

TEST_F(Piecewise, DerivativeKeepsTheConditions) {
    // Only the values are differentiated. The condition c1 is carried over as it is, and y as the
    // remaining piece becomes 0.
    EXPECT_EQ(Show(Cases({ListOf({x, c1}), y})->Derivative(x)), L"piecewise({1, c1}, 0)");
}

TEST_F(Piecewise, SimplifyNodeTakesTheFirstPairKnownTrue) {
    // The last argument of Condition is its known truth, where 2 means true. The scan passes over
    // the unconditional w, although it stands earlier, and takes u2.
    SymScalar cases =
        Cases({ListOf({u1, Condition(L"c1", 0, 0)}), w, ListOf({u2, Condition(L"c2", 0, 2)})});
    EXPECT_EQ(Show(cases.MutableNode().SimplifyNode()), L"u2");
    SymScalar undecided = Cases({ListOf({u1, Condition(L"c1", 0, 1)}), w});
    // With truth 1 the condition is undecided, so the node itself is returned and does not
    // collapse to w.
    EXPECT_TRUE(undecided.MutableNode().SimplifyNode().SameNode(undecided));
}

TEST_F(Piecewise, ActivePieceAndTheConditionItIsChosenUnder) {
    SymScalar value(nullptr);
    SymScalar condition(nullptr);
    ASSERT_TRUE(Cases({ListOf({u1, c1}), ListOf({u2, c2}), w})
                    .As<PiecewiseRValue>()
                    ->ActivePiece(value, condition));
    EXPECT_EQ(Show(value), L"u2");
    EXPECT_EQ(Show(condition), L"c2");
    const SymScalar c3 = Condition(L"c3", -2.0);
    ASSERT_TRUE(Cases({ListOf({u1, c1}), ListOf({u2, c3}), w})
                    .As<PiecewiseRValue>()
                    ->ActivePiece(value, condition));
    EXPECT_EQ(Show(value), L"w");
    // The unconditional piece applies when every condition before it fails, so its condition is
    // the negated disjunction of those, with the later one written first.
    EXPECT_EQ(Show(condition), L"not (c3 or c1)");
    ASSERT_TRUE(Cases({w}).As<PiecewiseRValue>()->ActivePiece(value, condition));
    // With no earlier conditions the disjunction is empty and stands as 0, so its negation is
    // always true.
    EXPECT_EQ(Show(condition), L"not 0");
    value = u1;
    // The only condition fails and there is no unconditional piece, so the call reports false.
    EXPECT_FALSE(Cases({ListOf({u1, c1})}).As<PiecewiseRValue>()->ActivePiece(value, condition));
    EXPECT_EQ(Show(value), L"u1");
}

}  // namespace test_sum_product_algebra
}  // namespace qb
