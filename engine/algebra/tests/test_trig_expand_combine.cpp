// Trigonometric expansion of angle sums and multiples, and the combination of
// products and powers of sines, cosines and exponentials into sums and single
// functions. The expanders' raw results are pinned where their form matters (which
// formula, which grouping); the simplified results are compared with the expected
// expression simplified the same way, and every rewrite is checked numerically.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/algebra/trig_combine.h"
#include "engine/algebra/trig_expander.h"
#include "engine/algebra/trig_node_support.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/sym_scalar_comparison.h"

namespace qb {
namespace test_trig_expand_combine {

// --- Helpers ------------------------------------------------------------------------------

SymScalar Var(const wchar_t* name, double value) { return SymScalar(name, HBReal(value)); }
SymScalar I(int32_t n) { return SymScalar(n); }
SymScalar Q(int16_t p, int16_t q) { return SymScalar(RValueFactory::MakeRational(p, q)); }
// The second argument selects degrees; false means radians. Tests of degree mode call Sin and Cos
// directly with true.
SymScalar S(const SymScalar& x) { return Sin(x, false); }
SymScalar C(const SymScalar& x) { return Cos(x, false); }

// Gives the tests the form that Simplify leaves, for example (x * 2) with the number last.
// Expressions fresh from the operators may have another shape.
SymScalar SimplifiedCopy(const SymScalar& x) {
    SymScalar copy = x;
    return copy.MutableNode().Simplify();
}

// The stored structure: sums "(a + b)" and products "(a * b)" in stored order,
// powers "a^b", functions "sin(a)", a degree-mode sine "sind(a)".
std::wstring Show(const SymScalar& x) {
    // Numbers, variables and pi are answered first, because the code further down works on
    // operands they do not have.
    if (const auto* n = x.As<RVInteger>()) return n->Value().ToString();
    if (const auto* q = x.As<RVRational>()) {
        return q->Numerator().ToString() + L"/" + q->Denominator().ToString();
    }
    if (const auto* v = x.As<RVVariable>()) return v->Name().GetText();
    if (x.IsTag(NodeTag::Pi)) return L"pi";
    // Sums and products always get parentheses, even at the top, so the text shows the exact
    // nesting: (a + (b + c)) and (a + b + c) are different trees.
    if (const NaryRValue* nary = AsNary(x.Node())) {
        const wchar_t* separator = x.IsTag(NodeTag::Sum) ? L" + " : L" * ";
        std::wstring text = L"(";
        for (size_t i = 0; i < nary->Operands().size(); ++i) {
            if (i > 0) text += separator;
            text += Show(nary->Operands()[i]);
        }
        return text + L")";
    }
    // May be null for a kind without operands. It is dereferenced only in the cases that have one;
    // the default prints the tag number and does not touch it.
    const SymScalar* a = x->OperandAt(0);
    switch (x.Tag()) {
        case NodeTag::Power:
            return Show(*a) + L"^" + Show(*x->OperandAt(1));
        case NodeTag::Sin:
            return (TrigNodeInDegrees(x) ? L"sind(" : L"sin(") + Show(*a) + L")";
        case NodeTag::Cos:
            return (TrigNodeInDegrees(x) ? L"cosd(" : L"cos(") + Show(*a) + L")";
        case NodeTag::Tan:
            return L"tan(" + Show(*a) + L")";
        case NodeTag::Exp:
            return L"exp(" + Show(*a) + L")";
        default:
            return L"<tag " + std::to_wstring(ToInt(x.Tag())) + L">";
    }
}

std::string ShowUtf8(const SymScalar& x) {
    const std::wstring w = Show(x);
    // Each wide character is narrowed on its own, which is exact for the ASCII text that Show
    // makes from these tests' names.
    return std::string(w.begin(), w.end());
}

double ValueOf(const SymScalar& x) {
    AdvanceChangeCounter();
    return x->RefreshedValue().GetValue();
}

// a and b agree to 1e-9, relative to the larger magnitude (at least 1).
::testing::AssertionResult Agree(double a, double b) {
    // For values up to 1 the allowed difference is 1e-9; for values near 1000 it is 1e-6. Infinite
    // and NaN values never agree, not even with themselves, so a rewrite that divides by zero
    // fails.
    const double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
    if (std::isfinite(a) && std::isfinite(b) && std::fabs(a - b) <= 1e-9 * scale) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << a << " differs from " << b;
}

bool SameExpression(const SymScalar& a, const SymScalar& b) { return AreCanonicallyEqual(a, b); }

// Whether some node of x has the tag.
bool Contains(const SymScalar& x, NodeTag tag) {
    if (x.IsTag(tag)) return true;
    // An operand may be null or may be the node itself; following the latter would recurse without
    // end.
    for (int32_t i = 0; i < x->OperandCount(); ++i) {
        const SymScalar* op = x->OperandAt(i);
        if (op != nullptr && !op->SameNode(x) && Contains(*op, tag)) return true;
    }
    return false;
}

// Whether some sine or cosine of x has an argument of the given tag.
bool HasTrigOf(const SymScalar& x, NodeTag argumentTag) {
    // Only the top node of the argument counts: sin(x + y) has a Sum argument, while sin((x + y) *
    // 2) has a Product one.
    if ((x.IsTag(NodeTag::Sin) || x.IsTag(NodeTag::Cos)) && x->OperandAt(0)->IsTag(argumentTag)) {
        return true;
    }
    for (int32_t i = 0; i < x->OperandCount(); ++i) {
        const SymScalar* op = x->OperandAt(i);
        if (op != nullptr && !op->SameNode(x) && HasTrigOf(*op, argumentTag)) return true;
    }
    return false;
}

// Whether some product of x has two or more sine or cosine factors.
bool HasTrigProduct(const SymScalar& x) {
    // The walk follows sums and products only. It does not look inside functions or powers, so the
    // product in exp(sin(x) * cos(y)) is not reported, and sin(x)^2 does not count as two sine
    // factors. Tests that care about powers check for the Power tag separately.
    if (const NaryRValue* nary = AsNary(x.Node())) {
        if (x.IsTag(NodeTag::Product)) {
            const auto n = std::count_if(
                nary->Operands().begin(), nary->Operands().end(),
                [](const SymScalar& f) { return f.IsTag(NodeTag::Sin) || f.IsTag(NodeTag::Cos); });
            if (n >= 2) return true;
        }
        for (const SymScalar& op : nary->Operands()) {
            if (HasTrigProduct(op)) return true;
        }
    }
    return false;
}

// An unsimplified sum of the angles in [first, last), built left to right.
SymScalar SumOf(std::vector<SymScalar>::const_iterator first,
                std::vector<SymScalar>::const_iterator last) {
    // Starting from 0 makes an empty range give 0.
    SymScalar sum(0);
    for (; first != last; ++first) sum = sum + *first;
    return sum;
}

SymScalar ExpandSin(const SymScalar& argument) {
    // Decompose is called on the angle, not on a sine. The angle's node picks the matching
    // operation of the expander, and the answer is the sine of that angle in expanded form.
    SinTrigExpander expander;
    return argument->Decompose(expander);
}

SymScalar ExpandCos(const SymScalar& argument) {
    // Works like ExpandSin, with the cosine's formulas.
    CosTrigExpander expander;
    return argument->Decompose(expander);
}

class TrigTest : public ::testing::Test {
  protected:
    // The variables below are members, so they exist before SetUp runs and are part of the
    // starting count. Locals of the test body are gone before TearDown, so the two counts must be
    // equal; a node kept in a static inside a test would be reported as a leak.
    void SetUp() override { liveAtStart_ = RValue::LiveNodeCount(); }
    void TearDown() override { EXPECT_EQ(RValue::LiveNodeCount(), liveAtStart_) << "node leak"; }

    // The expected values in the tests repeat these numbers as literals, such as std::sin(0.7 -
    // 1.3 + 2.1), so a change here has to be made there too.
    SymScalar x = Var(L"x", 0.7);
    SymScalar y = Var(L"y", -1.3);
    SymScalar z = Var(L"z", 2.1);
    SymScalar a = Var(L"a", 0.4);
    SymScalar b = Var(L"b", 1.9);

  private:
    int64_t liveAtStart_ = 0;
};

// --- Expanders ----------------------------------------------------------------------------

TEST_F(TrigTest, AngleSumsExpandBySumFormulas) {
    EXPECT_EQ(Show(ExpandSin(a + b)), L"((sin(a) * cos(b)) + (cos(a) * sin(b)))");
    const SymScalar cosSum = ExpandCos(a + b);
    // The negated product is printed by Show instead of being written out, so the test pins the
    // order of the two terms but not how a negation is stored.
    EXPECT_EQ(Show(cosSum), L"((cos(a) * cos(b)) + " + Show(-(S(a) * S(b))) + L")");
    EXPECT_TRUE(Agree(ValueOf(cosSum), std::cos(0.4 + 1.9)));
}

TEST_F(TrigTest, ThreeTermSumSplitsOffTheLastTermAndExpandsTheRestAgain) {
    const SymScalar angle = SimplifiedCopy(x + y + z);
    const SymScalar expanded = ExpandSin(angle);
    // No sine or cosine may keep a sum as its argument; splitting off z alone would leave sin(x +
    // y) and fail here.
    EXPECT_FALSE(HasTrigOf(expanded, NodeTag::Sum)) << ShowUtf8(expanded);
    EXPECT_TRUE(Agree(ValueOf(expanded), std::sin(0.7 - 1.3 + 2.1)));
    // Multiplied out: sin x cos y cos z + cos x sin y cos z + cos x cos y sin z
    // - sin x sin y sin z.
    const SymScalar flat = SymScalar(expanded).Expand();
    ASSERT_TRUE(flat.IsTag(NodeTag::Sum)) << ShowUtf8(flat);
    // Three angles give 2^(3-1) = 4 products once everything is multiplied out.
    EXPECT_EQ(flat->OperandCount(), 4);
}

TEST_F(TrigTest, MultipleAnglesFollowTheTables) {
    const SymScalar twoX = SimplifiedCopy(x * I(2));
    // The texts expected below depend on the number standing last, so this shape is settled before
    // the expansion.
    ASSERT_EQ(Show(twoX), L"(x * 2)");
    // cos 2x is 2 cos^2 x - 1, never cos^2 x - sin^2 x.
    EXPECT_EQ(Show(ExpandCos(twoX)), L"((2 * cos(x)^2) + -1)");
    // (2 * s) * c: the builder splices the inner product in at the end.
    EXPECT_EQ(Show(ExpandSin(twoX)), L"(cos(x) * 2 * sin(x))");

    // Every table entry against the functions of n x.
    for (int32_t n = 1; n <= 9; ++n) {
        const SymScalar angle = SimplifiedCopy(x * I(n));
        const SymScalar s = ExpandSin(angle);
        const SymScalar c = ExpandCos(angle);
        SCOPED_TRACE(n);
        EXPECT_TRUE(Agree(ValueOf(s), std::sin(n * 0.7)));
        EXPECT_TRUE(Agree(ValueOf(c), std::cos(n * 0.7)));
        // Up to 6 only sin x and cos x remain; from 7 on the node stays.
        EXPECT_EQ(HasTrigOf(s, NodeTag::Product), n >= 7) << ShowUtf8(s);
        EXPECT_EQ(HasTrigOf(c, NodeTag::Product), n >= 7) << ShowUtf8(c);
    }
    // Beyond the last table entry the plain function comes back with its argument intact.
    EXPECT_EQ(Show(ExpandSin(SimplifiedCopy(x * I(7)))), L"sin((x * 7))");
    // cos 3x = 4 cos^3 x - 3 cos x: only cosines.
    EXPECT_FALSE(Contains(ExpandCos(SimplifiedCopy(x * I(3))), NodeTag::Sin));
}

TEST_F(TrigTest, NegativeMultipleNegatesTheRest) {
    // The angle -3x is handled as 3 times (-x), so the formula for 3 serves both signs and the
    // minus moves into the argument.
    const SymScalar angle = SimplifiedCopy(x * I(-3));
    const SymScalar expanded = ExpandSin(angle);
    // 3 sin(-x) - 4 sin(-x)^3 before simplification.
    ASSERT_TRUE(expanded.IsTag(NodeTag::Sum)) << ShowUtf8(expanded);
    EXPECT_EQ(Show(*expanded->OperandAt(0)), L"(3 * sin(" + Show(-x) + L"))");
    EXPECT_TRUE(Agree(ValueOf(expanded), std::sin(-3 * 0.7)));
}

TEST_F(TrigTest, PartsOfAMultipleAngleAreNotExpandedInTheSameStep) {
    // The doubled angle is 2(a + b). The double-angle formula treats a + b as one unit, giving 2
    // sin(a + b) cos(a + b), and this step leaves the inner sums alone.
    const SymScalar sum = SimplifiedCopy(a + b);
    const SymScalar angle = SimplifiedCopy(sum * I(2));
    EXPECT_EQ(Show(ExpandSin(angle)), L"(cos(" + Show(sum) + L") * 2 * sin(" + Show(sum) + L"))");
}

TEST_F(TrigTest, OtherArgumentsGiveThePlainFunction) {
    EXPECT_EQ(Show(ExpandSin(x)), L"sin(x)");
    EXPECT_EQ(Show(ExpandCos(SimplifiedCopy(x * y))), L"cos(" + Show(SimplifiedCopy(x * y)) + L")");
    // A product whose number is not an integer.
    const SymScalar half = SimplifiedCopy(x * Q(1, 2));
    EXPECT_EQ(Show(ExpandCos(half)), L"cos(" + Show(half) + L")");
}

TEST_F(TrigTest, ZeroAndNegativeCountsAreSound) {
    // Multiple is called directly here, so that counts such as 0 reach it without simplification
    // removing them first. A count of 0 must give the constants sin 0 = 0 and cos 0 = 1, and a
    // negative count must keep the sine odd and the cosine even.
    SinTrigExpander sinExpander;
    CosTrigExpander cosExpander;
    EXPECT_EQ(Show(sinExpander.Multiple(x, 0)), L"0");
    EXPECT_EQ(Show(cosExpander.Multiple(x, 0)), L"1");
    EXPECT_TRUE(Agree(ValueOf(sinExpander.Multiple(x, -2)), std::sin(-2 * 0.7)));
    EXPECT_TRUE(Agree(ValueOf(cosExpander.Multiple(x, -5)), std::cos(-5 * 0.7)));
}

TEST_F(TrigTest, AngleSumsAboveTheLimitThrowInsteadOfGrowingWithoutBound) {
    // A sum of n angles expands into 2^(n-1) products.
    std::vector<SymScalar> angles;
    double total = 0;
    // One angle more than the limit is built, so that the same list serves both sides of it:
    // without its last entry it is the largest sum allowed, and in full it is the smallest one
    // refused.
    for (int32_t i = 0; i < TrigExpander::kMaxAngleSumTerms + 1; ++i) {
        const double value = 0.1 * (i + 1);
        angles.push_back(Var((L"t" + std::to_wstring(i)).c_str(), value));
        total += value;
    }
    const SymScalar largest = SimplifiedCopy(SumOf(angles.begin(), angles.end() - 1));
    // The last angle has the value 0.1 * angles.size(), since the values run from 0.1 in steps of
    // 0.1; subtracting it from the total gives the sum of the angles that were kept.
    EXPECT_TRUE(Agree(ValueOf(ExpandCos(largest)), std::cos(total - 0.1 * angles.size())));
    const SymScalar tooLarge = SimplifiedCopy(SumOf(angles.begin(), angles.end()));
    EXPECT_THROW(ExpandSin(tooLarge), AlgebraException);
    // The exception also has to pass through TrigExpand and must not be turned into an unexpanded
    // result.
    EXPECT_THROW(C(tooLarge).TrigExpand(), AlgebraException);
    // Nested sums count all their terms.
    const SymScalar nested =
        SumOf(angles.begin(), angles.begin() + 8) + SumOf(angles.begin() + 8, angles.end());
    // The split at 8 needs a limit of at least 7 for the iterators to be valid, and of at least 8
    // for the first part to be allowed by itself. Both parts together hold one term too many.
    EXPECT_THROW(ExpandSin(nested), AlgebraException);
}

TEST_F(TrigTest, FunctionalExpandsNestedSinesAndCosinesAndLeavesTangents) {
    // The expression mixes a sum of angles, a multiple angle and a tangent of a sum, so one call
    // shows what is expanded and what is left.
    const SymScalar e = SimplifiedCopy(S(x + y) * C(SimplifiedCopy(z * I(2))) + Tan(a + b, false));
    const double before = ValueOf(e);
    const std::wstring text = Show(e);
    const SymScalar expanded = SymScalar(e).TrigExpand();
    // The expansion works on another handle to the same expression; the text recorded before shows
    // that it did not write into shared nodes.
    EXPECT_EQ(Show(e), text) << "the input changed";
    EXPECT_TRUE(Agree(ValueOf(expanded), before));
    // The helper looks at sines and cosines only, so the tangent of a + b, which stays, does not
    // count.
    EXPECT_FALSE(HasTrigOf(expanded, NodeTag::Sum)) << ShowUtf8(expanded);
    EXPECT_TRUE(Contains(expanded, NodeTag::Tan));
    // A sine inside the argument of another is expanded first.
    const SymScalar nested = SimplifiedCopy(S(x + S(y + z)));
    // Only the value is compared, because expanding the outer sine produces a sine and a cosine of
    // sin(y + z), whose exact form is not the point here.
    EXPECT_TRUE(Agree(ValueOf(SymScalar(nested).TrigExpand()), ValueOf(nested)));
}

TEST_F(TrigTest, DegreeModeExpansionKeepsTheUnit) {
    const SymScalar e = Sin(a + b, true);
    const SymScalar expanded = SymScalar(e).TrigExpand();
    // If the rebuilt functions fell back to radians, the value would be sin(2.3) instead of the
    // sine of 2.3 degrees.
    EXPECT_TRUE(Agree(ValueOf(expanded), std::sin((0.4 + 1.9) * M_PI / 180)));
    const SymScalar multiple = Cos(SimplifiedCopy(x * I(3)), true).TrigExpand();
    EXPECT_TRUE(Agree(ValueOf(multiple), std::cos(3 * 0.7 * M_PI / 180)));
}

// --- Combination --------------------------------------------------------------------------

TEST_F(TrigTest, SineTimesCosineOfTheSameAngleIsHalfTheDoubleSine) {
    // The identity gives (sin(x + x) + sin(x - x)) / 2. The second sine is sin 0 and vanishes,
    // leaving sin(2x) / 2.
    const SymScalar product = SimplifiedCopy(S(x) * C(x));
    const SymScalar combined = ProductTrigCombine(product);
    EXPECT_TRUE(SameExpression(combined, SimplifiedCopy(S(SimplifiedCopy(x * I(2))) * Q(1, 2))))
        << ShowUtf8(combined);
}

TEST_F(TrigTest, ProductToSumIdentities) {
    // A and B repeat the values of the variables a and b, so the expected column is computed
    // without the symbolic code.
    const double A = 0.4;
    const double B = 1.9;
    struct Case {
        SymScalar d, c;
        double expected;
    };
    const std::vector<Case> cases = {
        {S(a), S(b), (std::cos(A - B) - std::cos(A + B)) / 2},
        {S(a), C(b), (std::sin(A + B) + std::sin(A - B)) / 2},
        {C(a), S(b), (std::sin(B + A) + std::sin(B - A)) / 2},
        {C(a), C(b), (std::cos(A - B) + std::cos(A + B)) / 2},
    };
    // In the cosine-times-sine case the difference is B - A, the sine's angle minus the cosine's.
    // Using A - B would flip the sign of that term, which the value check would notice.
    for (const Case& k : cases) {
        const SymScalar r = ProductToSum(k.d, k.c);
        EXPECT_TRUE(Agree(ValueOf(r), k.expected)) << ShowUtf8(r);
        EXPECT_FALSE(HasTrigProduct(r)) << ShowUtf8(r);
    }
    // Anything else is no pair to combine: the product stands.
    const SymScalar other = ProductToSum(S(a), Exp(b));
    EXPECT_TRUE(Agree(ValueOf(other), std::sin(A) * std::exp(B)));
}

TEST_F(TrigTest, CoefficientIsKeptAndTheResultExpanded) {
    // The result is 3/2 cos(x - y) - 3/2 cos(x + y): the coefficient 3 has to be distributed over
    // both terms and not left in front of a sum.
    const SymScalar product = SimplifiedCopy(I(3) * S(x) * S(y));
    const SymScalar combined = ProductTrigCombine(product);
    const SymScalar expected =
        SimplifiedCopy((I(3) * (C(SimplifiedCopy(x - y)) / I(2) - C(SimplifiedCopy(x + y)) / I(2))).Expand());
    EXPECT_TRUE(SameExpression(combined, expected))
        << ShowUtf8(combined) << " vs " << ShowUtf8(expected);
    EXPECT_TRUE(Agree(ValueOf(combined), 3 * std::sin(0.7) * std::sin(-1.3)));
}

TEST_F(TrigTest, ProductWithOneTrigonometricFactorIsReturnedAsItIs) {
    // The other factor holds a combinable product, which stays.
    const SymScalar product = SimplifiedCopy(S(x) * Exp(SimplifiedCopy(S(y) * C(z))));
    // SameNode asks for the very same node, so an equal copy would fail. The product has only one
    // sine at its own level; the pair in the exponent does not belong to it.
    EXPECT_TRUE(ProductTrigCombine(product).SameNode(product));
    const SymScalar exps = SimplifiedCopy(Exp(x) * y);
    // One exponential has nothing to combine with, so this product also comes back untouched.
    EXPECT_TRUE(ProductExpCombine(exps).SameNode(exps));
}

TEST_F(TrigTest, ThreeFactorsCombineCompletely) {
    // Combining one pair gives a sum multiplied by the third function. The result is complete only
    // after that is multiplied out and the new pairs are combined as well.
    const SymScalar product = SimplifiedCopy(S(x) * C(y) * S(z));
    const SymScalar combined = ProductTrigCombine(product);
    EXPECT_FALSE(HasTrigProduct(combined)) << ShowUtf8(combined);
    EXPECT_TRUE(Agree(ValueOf(combined), std::sin(0.7) * std::cos(-1.3) * std::sin(2.1)));
}

TEST_F(TrigTest, PowersOfSinesAndCosinesAreReduced) {
    // sin^2 x = 1/2 - cos(2x)/2.
    const SymScalar sin2 = PowerTrigCombine(Pow(S(x), I(2)));
    // The cosine of 2x is built by hand and simplified so that the comparison rests on the form
    // and not only on the value.
    const SymScalar cos2x = C(SimplifiedCopy(x * I(2)));
    EXPECT_TRUE(SameExpression(sin2, SimplifiedCopy(Q(1, 2) - cos2x * Q(1, 2)))) << ShowUtf8(sin2);
    // cos^3 x = 3 cos(x)/4 + cos(3x)/4.
    const SymScalar cos3 = PowerTrigCombine(Pow(C(x), I(3)));
    const SymScalar cos3x = C(SimplifiedCopy(x * I(3)));
    EXPECT_TRUE(SameExpression(cos3, SimplifiedCopy(C(x) * Q(3, 4) + cos3x * Q(1, 4))))
        << ShowUtf8(cos3);
    // sin^-2 x: the reciprocal of the reduced square.
    const SymScalar inverse = PowerTrigCombine(Pow(S(x), I(-2)));
    EXPECT_TRUE(Agree(ValueOf(inverse), 1 / (std::sin(0.7) * std::sin(0.7))));
    // The reduced square is 1/2 - cos(2x)/2, so its reciprocal contains cosines but no sine.
    EXPECT_FALSE(Contains(inverse, NodeTag::Sin)) << ShowUtf8(inverse);

    // These are the positive exponents that are reduced; 10, the first one above them, is covered
    // by the next test.
    for (int32_t n = 2; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const SymScalar s = PowerTrigCombine(Pow(S(y), I(n)));
        const SymScalar c = PowerTrigCombine(Pow(C(y), I(n)));
        EXPECT_TRUE(Agree(ValueOf(s), std::pow(std::sin(-1.3), n)));
        EXPECT_TRUE(Agree(ValueOf(c), std::pow(std::cos(-1.3), n)));
        // A correct value alone would also hold for an unchanged power, so the Power node itself
        // must be gone.
        EXPECT_FALSE(Contains(s, NodeTag::Power)) << ShowUtf8(s);
        EXPECT_FALSE(Contains(c, NodeTag::Power)) << ShowUtf8(c);
    }
}

TEST_F(TrigTest, PowersOutsideTheReducedRangeStay) {
    // The list covers each way out of the reduction: an exponent of 10 or -10, a tangent as base,
    // a fractional exponent, a symbolic exponent, and a base that is not a function at all.
    const std::vector<SymScalar> powers = {
        Pow(S(x), I(10)),   Pow(C(x), I(-10)), Pow(Tan(x, false), I(2)),
        Pow(S(x), Q(1, 2)), Pow(S(x), y),      Pow(x, I(2)),
    };
    for (const SymScalar& p : powers) EXPECT_TRUE(PowerTrigCombine(p).SameNode(p)) << ShowUtf8(p);
}

TEST_F(TrigTest, ExponentialsCombine) {
    // exp(x) exp(y) z = z exp(x + y).
    const SymScalar product = SimplifiedCopy(Exp(x) * Exp(y) * z);
    const SymScalar combined = ProductExpCombine(product);
    EXPECT_TRUE(SameExpression(combined, SimplifiedCopy(z * Exp(SimplifiedCopy(x + y)))))
        << ShowUtf8(combined);
    // exp(x)^3 = exp(3x).
    const SymScalar cube = PowerExpCombine(Pow(Exp(x), I(3)));
    EXPECT_TRUE(SameExpression(cube, SimplifiedCopy(Exp(SimplifiedCopy(x * I(3)))))) << ShowUtf8(cube);
    // exp(x)^y = exp(x y); x^y stays.
    EXPECT_TRUE(Agree(ValueOf(PowerExpCombine(Pow(Exp(x), y))), std::exp(0.7 * -1.3)));
    // The base x is a plain variable, so there is no exponent to multiply and the same node comes
    // back.
    const SymScalar plain = Pow(x, y);
    EXPECT_TRUE(PowerExpCombine(plain).SameNode(plain));
    // CombineTwoExps of anything else is the product.
    EXPECT_TRUE(Agree(ValueOf(CombineTwoExps(Exp(x), y)), std::exp(0.7) * -1.3));
}

TEST_F(TrigTest, SumCombinationLeavesTheSumItselfUnchanged) {
    // The sum holds work for both combiners: a sine times a cosine and a squared sine for one, and
    // two exponentials for the other.
    const SymScalar sum = SimplifiedCopy(S(x) * C(y) + Pow(S(z), I(2)) + Exp(x) * Exp(y));
    const std::wstring before = Show(sum);
    const double value = ValueOf(sum);

    const SymScalar trig = SumTrigCombine(sum);
    EXPECT_EQ(Show(sum), before);
    EXPECT_FALSE(HasTrigProduct(trig)) << ShowUtf8(trig);
    EXPECT_TRUE(Agree(ValueOf(trig), value));

    // The same sum is used a second time, which is sound only because the first combination left
    // it as it was.
    const SymScalar exps = SumExpCombine(sum);
    EXPECT_EQ(Show(sum), before);
    EXPECT_TRUE(Agree(ValueOf(exps), value));
}

TEST_F(TrigTest, NodeOperationsOfSumsAndProductsAnswerTheSame) {
    const SymScalar product = SimplifiedCopy(S(x) * C(y) * z);
    // The node's own operation and the free function are two ways to the same result; the
    // comparison keeps them from drifting apart.
    EXPECT_TRUE(SameExpression(product.MutableNode().TrigCombine(), ProductTrigCombine(product)));
    const SymScalar exps = SimplifiedCopy(Exp(x) * Exp(y));
    EXPECT_TRUE(SameExpression(exps.MutableNode().ExpCombine(), ProductExpCombine(exps)));
    // The sum reuses both products, so each combination finds one term to rewrite and one to pass
    // through.
    const SymScalar sum = SimplifiedCopy(product + exps);
    EXPECT_TRUE(SameExpression(sum.MutableNode().TrigCombine(), SumTrigCombine(sum)));
    EXPECT_TRUE(SameExpression(sum.MutableNode().ExpCombine(), SumExpCombine(sum)));
    // Other kinds answer themselves.
    const SymScalar sine = S(x);
    // A single sine has no partner, and the node itself is returned instead of a copy.
    EXPECT_TRUE(sine.MutableNode().TrigCombine().SameNode(sine));
}

TEST_F(TrigTest, FunctionalsCombineInsideProductsAndPowers) {
    // sin(x)^2 cos(x): the power is reduced first, then the products are combined.
    const SymScalar e = SimplifiedCopy(Pow(S(x), I(2)) * C(x) * y + I(1));
    const SymScalar combined = TrigCombinedCopy(e);
    EXPECT_FALSE(HasTrigProduct(combined)) << ShowUtf8(combined);
    EXPECT_FALSE(Contains(combined, NodeTag::Power)) << ShowUtf8(combined);
    EXPECT_TRUE(Agree(ValueOf(combined), ValueOf(e)));

    // The polynomial traversal stays out of function arguments; the recursive one
    // enters them.
    const SymScalar inside = Exp(SimplifiedCopy(S(x) * C(y)));
    // The exponent is taken out before the check because the helper does not enter functions by
    // itself. The product in it must still be there.
    EXPECT_TRUE(HasTrigProduct(*TrigCombinedCopy(inside)->OperandAt(0)));
    SymScalar copy = inside;
    // The handle shares its nodes with the original expression, and Apply rewrites its argument in
    // place. The structure is copied first so that the original keeps its value for the comparison
    // below.
    copy.CopyStructure();
    RecursiveTrigCombineFunctional recursive;
    recursive.Apply(copy);
    EXPECT_FALSE(HasTrigProduct(copy)) << ShowUtf8(copy);
    EXPECT_TRUE(Agree(ValueOf(copy), ValueOf(inside)));
}

TEST_F(TrigTest, DegreeModeAnglesAreConvertedBeforeCombining) {
    // Both factors are in degrees, so the combined angles x + y and x - y must carry the factor
    // pi/180 to give the expected value.
    const SymScalar product = SimplifiedCopy(Sin(x, true) * Cos(y, true));
    const SymScalar combined = ProductTrigCombine(product);
    EXPECT_TRUE(Agree(ValueOf(combined), std::sin(0.7 * M_PI / 180) * std::cos(-1.3 * M_PI / 180)));
    // The power reduction takes its own path, so the conversion is checked there as well.
    const SymScalar power = PowerTrigCombine(Pow(Sin(z, true), I(3)));
    EXPECT_TRUE(Agree(ValueOf(power), std::pow(std::sin(2.1 * M_PI / 180), 3)));
}

// --- Round trips at random points ----------------------------------------------------------

// Random expressions over three variables: sums of terms, each a coefficient times
// sines and cosines of sums and small multiples, their small powers and exponentials.
class RandomTrigExpressions {
  public:
    // All draws come from this one generator: a seed fixes the whole sequence of expressions, and
    // an added or removed draw changes every later one.
    explicit RandomTrigExpressions(uint32_t seed) : rng_(seed) {}

    // Fresh variables at a random point, and an expression over them.
    SymScalar Next() {
        std::uniform_real_distribution<double> value(-1.5, 1.5);
        // The variables have to be set before any term is built, because the helpers below pick
        // from this list. Elements in braces are evaluated from left to right, so u, v and w take
        // their values in that order.
        vars_ = {Var(L"u", value(rng_)), Var(L"v", value(rng_)), Var(L"w", value(rng_))};
        const int32_t terms = Pick(1, 3);
        SymScalar e(0);
        for (int32_t i = 0; i < terms; ++i) e = e + Term();
        return SimplifiedCopy(e);
    }

  private:
    int32_t Pick(int32_t lo, int32_t hi) {
        // Both bounds can be drawn: Pick(0, 2) gives 0, 1 or 2, which matches the three variables.
        return std::uniform_int_distribution<int32_t>(lo, hi)(rng_);
    }
    SymScalar AnyVar() { return vars_[static_cast<size_t>(Pick(0, 2))]; }
    SymScalar Multiple() {
        int32_t k = Pick(-4, 4);
        // A zero multiple would make the angle vanish. Replacing it with 7 instead brings in a
        // multiple above the tables, which the expansion leaves as it is.
        if (k == 0) k = 7;
        return AnyVar() * I(k);
    }
    SymScalar Angle() {
        switch (Pick(0, 4)) {
            case 0:
                return AnyVar();
            case 1:
                return SimplifiedCopy(Multiple());
            case 2:
                // The same variable may be drawn twice, in which case simplification turns the sum
                // into a double angle.
                return SimplifiedCopy(AnyVar() + AnyVar());
            case 3:
                return SimplifiedCopy(Multiple() + AnyVar());
            default:
                // This form uses all three variables; when the middle factor is 0, simplification
                // leaves a sum of two.
                return SimplifiedCopy(vars_[0] + vars_[1] * I(Pick(-2, 2)) + vars_[2]);
        }
    }
    SymScalar Factor() {
        // Sines and cosines take two of the seven values each, while a power, an exponential and a
        // plain variable take one each, so products with several trigonometric factors are common.
        switch (Pick(0, 6)) {
            case 0:
            case 1:
                return S(Angle());
            case 2:
            case 3:
                return C(Angle());
            case 4: {
                // The exponent is drawn before the base, as the seed's cases were.
                const SymScalar exponent = I(Pick(2, 3));
                return Pow(Pick(0, 1) ? S(Angle()) : C(Angle()), exponent);
            }
            case 5:
                return Exp(Angle());
            default:
                return AnyVar();
        }
    }
    SymScalar Term() {
        // Setting the lowest bit makes the numerator odd: -2 becomes -1, 0 becomes 1 and 2 becomes
        // 3. The coefficient is therefore never zero and is always a true half, such as -3/2 or
        // 1/2.
        SymScalar t = Pick(0, 1) ? I(Pick(1, 3)) : Q(static_cast<int16_t>(Pick(-3, 3) | 1), 2);
        const int32_t factors = Pick(1, 3);
        for (int32_t i = 0; i < factors; ++i) t = t * Factor();
        return t;
    }

    std::mt19937 rng_;
    // Replaced on each call of Next, so every expression has variables and values of its own.
    std::vector<SymScalar> vars_;
};

TEST(TrigRoundTrip, ExpandAndCombineKeepTheValueAtRandomPoints) {
    RandomTrigExpressions random(20240611);
    for (int32_t i = 0; i < 300; ++i) {
        const SymScalar e = random.Next();
        // The trace prints the expression with any failure below, so a failing case can be rebuilt
        // without replaying the random sequence.
        SCOPED_TRACE(ShowUtf8(e));
        const double value = ValueOf(e);
        const SymScalar expanded = SymScalar(e).TrigExpand();
        EXPECT_TRUE(Agree(ValueOf(expanded), value)) << "expanded: " << ShowUtf8(expanded);
        // Combining starts from the expanded form here, which holds many more products than the
        // original. The direct combination further down covers the original form.
        const SymScalar back = TrigCombinedCopy(expanded);
        EXPECT_TRUE(Agree(ValueOf(back), value)) << "combined back: " << ShowUtf8(back);
        // Angles that the expansion split up must be merged completely; even one leftover product
        // of two sines or cosines fails.
        EXPECT_FALSE(HasTrigProduct(back)) << ShowUtf8(back);
        const SymScalar combined = TrigCombinedCopy(e);
        EXPECT_TRUE(Agree(ValueOf(combined), value)) << "combined: " << ShowUtf8(combined);
        const SymScalar exps = ExpCombinedCopy(e);
        EXPECT_TRUE(Agree(ValueOf(exps), value)) << "exponentials: " << ShowUtf8(exps);
        // The input is evaluated once more after all the rewrites, so a change made by any of them
        // to shared nodes shows up here.
        EXPECT_TRUE(Agree(ValueOf(e), value)) << "the input changed";
    }
}

}  // namespace test_trig_expand_combine
}  // namespace qb
