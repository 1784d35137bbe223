// The power node's algebra: the simplification rules in their order, exponent
// queries, signs, polynomial derivative and degree, expansion, numerator and
// denominator, and the cancellation of common factors.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/expr/change_counter.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/tests/operator_test_support.h"

namespace qb {
namespace test_power_algebra {

using namespace operator_test;

// Builds the power directly from base and exponent, applying no rule here, so a test can hold
// forms such as x^1, 0^0 or (x^2)^3 as a power node and call the method under test on it.
SymScalar PowerNode(const SymScalar& base, const SymScalar& exponent) {
    return Node(new PowerRValue(base, exponent));
}

// The factors stay in the order given, which SimplifyWorksOnPrivateCopies relies on when it later
// looks up 3, x and y by position.
SymScalar ProductNode(NaryRValue::OperandList factors) {
    return Node(new ProductRValue(std::move(factors)));
}

// Gives each test its own variables. The sign rules go by the declared sign and not by the value
// held: x and y hold positive numbers but are declared without a sign, so (x y)^(1/2) must stay
// whole, while p is declared non-negative and may be split off a root.
class PowerAlgebraTest : public ::testing::Test {
  protected:
    // Must stay the first member: members are destroyed in reverse order, so this check is
    // destroyed only after the variables below have given up their nodes.
    NodeLeakCheck leaks_;
    // The values 1.3 for x and 0.7 for y are repeated as literals in the expected results of
    // NormalizeFractionCancels and TrigAndExpCombinationOfPowers, so they have to be changed
    // together.
    SymScalar x_ = Var(L"x", 1.3);
    SymScalar y_ = Var(L"y", 0.7);
    SymScalar a_ = Var(L"a", 2.1);
    SymScalar b_ = Var(L"b", -0.6);
    SymScalar p_ = Var(L"p", 2.5, RValue::kSignNonNegative);
};

// --- SimplifyNode ----------------------------------------------------------------------------

struct RuleCase {
    const char* name;
    // A function rather than a stored node: the loop calls it once for each row and gets a newly
    // built power to simplify.
    std::function<SymScalar()> power;
    std::function<SymScalar()> expected;  // compared after simplification; null: unchanged
};

// Calls the power's own SimplifyNode on each row, then checks form and value separately. Exponents
// multiply where that is valid for the base: (p^(1/3))^(3/2) gives p^(1/2) because 1/3 * 3/2 = 1/2
// and p is non-negative, whereas (x^(1/3))^(1/2) with x of unknown sign stays as it is.
TEST_F(PowerAlgebraTest, SimplificationRules) {
    // Local copies of the handles, because the lambdas below capture by name and a data member
    // cannot be captured that way.
    const SymScalar x = x_, y = y_, p = p_;
    const auto pi = [] { return PiConstant(); };
    const std::vector<RuleCase> cases = {
        {"0^2", [] { return PowerNode(Int(0), Int(2)); }, [] { return Int(0); }},
        {"0^0", [] { return PowerNode(Int(0), Int(0)); }, [] { return Int(0); }},
        {"0^(1/2)", [] { return PowerNode(Int(0), Q(1, 2)); }, [] { return Int(0); }},
        {"0^x, x of unknown sign", [x] { return PowerNode(Int(0), x); }, nullptr},
        {"1^x", [x] { return PowerNode(Int(1), x); }, [] { return Int(1); }},
        {"x^0", [x] { return PowerNode(x, Int(0)); }, [] { return Int(1); }},
        {"x^1", [x] { return PowerNode(x, Int(1)); }, [x] { return x; }},
        {"2^3", [] { return PowerNode(Int(2), Int(3)); }, [] { return Int(8); }},
        {"2^-2", [] { return PowerNode(Int(2), Int(-2)); }, [] { return Q(1, 4); }},
        {"4^(1/2)", [] { return PowerNode(Int(4), Q(1, 2)); }, [] { return Int(2); }},
        {"(2/3)^2", [] { return PowerNode(Q(2, 3), Int(2)); }, [] { return Q(4, 9); }},
        {"(x y)^3", [x, y] { return PowerNode(x * y, Int(3)); },
         [x, y] { return Pow(x, 3) * Pow(y, 3); }},
        {"(2 x)^2", [x] { return PowerNode(Int(2) * x, Int(2)); },
         [x] { return Int(4) * Pow(x, 2); }},
        {"(x y)^-1", [x, y] { return PowerNode(x * y, Int(-1)); },
         [x, y] { return Pow(x, -1) * Pow(y, -1); }},
        {"(2 x)^(1/2)", [x] { return PowerNode(Int(2) * x, Q(1, 2)); },
         [x] { return PowerNode(Int(2), Q(1, 2)) * PowerNode(x, Q(1, 2)); }},
        {"(-2 pi)^(1/2)", [pi] { return PowerNode(Int(-2) * pi(), Q(1, 2)); }, nullptr},
        {"(4 p)^(1/2), p >= 0", [p] { return PowerNode(Int(4) * p, Q(1, 2)); },
         [p] { return Int(2) * PowerNode(p, Q(1, 2)); }},
        {"(p x)^(1/2), p >= 0", [p, x] { return PowerNode(p * x, Q(1, 2)); },
         [p, x] { return PowerNode(p, Q(1, 2)) * PowerNode(x, Q(1, 2)); }},
        {"(x y)^(1/2)", [x, y] { return PowerNode(x * y, Q(1, 2)); }, nullptr},
        {"(x^2)^3", [x] { return PowerNode(Pow(x, 2), Int(3)); }, [x] { return Pow(x, 6); }},
        {"(x^(1/2))^2", [x] { return PowerNode(PowerNode(x, Q(1, 2)), Int(2)); },
         [x] { return x; }},
        {"(x^2)^(1/2)", [x] { return PowerNode(Pow(x, 2), Q(1, 2)); }, [x] { return Abs(x); }},
        {"(x^-2)^(1/2)", [x] { return PowerNode(Pow(x, -2), Q(1, 2)); },
         [x] { return Pow(Abs(x), -1); }},
        {"(x^-1)^(1/2)", [x] { return PowerNode(Pow(x, -1), Q(1, 2)); },
         [x] { return PowerNode(x, Q(-1, 2)); }},
        {"(p^(1/3))^(3/2), p >= 0", [p] { return PowerNode(PowerNode(p, Q(1, 3)), Q(3, 2)); },
         [p] { return PowerNode(p, Q(1, 2)); }},
        {"(x^(1/3))^(1/2)", [x] { return PowerNode(PowerNode(x, Q(1, 3)), Q(1, 2)); }, nullptr},
        {"|x|^2", [x] { return PowerNode(Abs(x), Int(2)); }, [x] { return Pow(x, 2); }},
        {"|x|^3", [x] { return PowerNode(Abs(x), Int(3)); }, nullptr},
        {"x^y", [x, y] { return PowerNode(x, y); }, nullptr},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SymScalar power = c.power();
        const SymScalar simplified = power.MutableNode().SimplifyNode();
        // An empty function marks a row where no rule applies. The test then asks for the very
        // same node back, not just an equal one, so a rule that rebuilds an identical power would
        // fail here.
        if (!c.expected) {
            EXPECT_TRUE(simplified.SameNode(power)) << ShowUtf8(simplified);
            continue;
        }
        // SimplifyNode need not leave a fully simplified tree, so the result and the expected form
        // are compared after simplification.
        EXPECT_TRUE(SameAfterSimplify(simplified, c.expected()));
        // The rules keep the value, except that 0^0 is taken as 0 where the numeric
        // power gives 1.
        if (std::string(c.name) == "0^0") continue;
        // Evaluates both forms at the fixture's values, for example (x^2)^3 and x^6 at x = 1.3,
        // both about 4.826809. This cannot tell |x| from x, since x is positive here; for
        // (x^2)^(1/2) only the comparison of forms above does that.
        EXPECT_NEAR(simplified->NumericValue().GetValue(), power->NumericValue().GetValue(), 1e-12);
    }
}

TEST_F(PowerAlgebraTest, ZeroToANegativePowerIsPlusInfinity) {
    // The last exponent, -3 p, is not a number: its sign has to come from the coefficient and from
    // p being declared non-negative. With an exponent of unknown sign, as in the 0^x row above,
    // the power stays unchanged instead.
    for (const SymScalar& e : {Int(-1), Q(-1, 2), Int(-3) * p_}) {
        SCOPED_TRACE(ShowUtf8(e));
        const SymScalar r = PowerNode(Int(0), e).MutableNode().SimplifyNode();
        // Fatal on failure, because the next line uses the node as an infinite number without
        // testing the cast.
        ASSERT_TRUE(r.IsTag(NodeTag::InfiniteNumber));
        EXPECT_TRUE(r.As<RVInfiniteNumber>()->IsPlus());
    }
}

TEST_F(PowerAlgebraTest, SimplifyWorksOnPrivateCopies) {
    // The product base is shared with another tree; its factor order must not change.
    const SymScalar base = ProductNode({Int(3), x_, y_});
    // A second handle to the same product, held across the call so that any reordering or squaring
    // done in place would show up in it.
    const SymScalar other = base;
    const SymScalar r = PowerNode(base, Int(2)).MutableNode().SimplifyNode();
    EXPECT_TRUE(SameAfterSimplify(r, Int(9) * Pow(x_, 2) * Pow(y_, 2)));
    // The count is asserted first because the checks below index operands 0 to 2. They expect the
    // untouched order 3, x, y even though the result itself is 9 x^2 y^2.
    ASSERT_EQ(other->OperandCount(), 3);
    EXPECT_TRUE(other->OperandAt(0)->IsTag(NodeTag::Integer));
    EXPECT_TRUE(other->OperandAt(1)->SameNode(x_));
    EXPECT_TRUE(other->OperandAt(2)->SameNode(y_));
}

// --- Queries and signs -----------------------------------------------------------------------

TEST_F(PowerAlgebraTest, ExponentQueries) {
    const SymScalar cube = PowerNode(x_, Int(3));
    const SymScalar root = PowerNode(x_, Q(1, 2));
    const SymScalar cubeRoot = PowerNode(x_, Q(1, 3));
    const SymScalar inverse = PowerNode(x_, Int(-1));
    const SymScalar symbolic = PowerNode(x_, y_);
    // 70000 does not fit in 16 bits, which makes this the case for exponents that are integers but
    // not small ones.
    const SymScalar big = PowerNode(x_, SymScalar(70000));

    EXPECT_TRUE(cube->IsPolynomialForm());
    EXPECT_FALSE(inverse->IsPolynomialForm());
    EXPECT_TRUE(inverse->HasIntegerExponent());
    EXPECT_FALSE(root->HasIntegerExponent());
    EXPECT_TRUE(cube->IsPowerOf(x_));
    EXPECT_FALSE(cube->IsPowerOf(y_));
    // Having x as the base is not enough for IsPowerOf: x^3 counts as a power of x, but x^-1,
    // which is not of polynomial form, does not.
    EXPECT_FALSE(inverse->IsPowerOf(x_));
    EXPECT_TRUE(root->IsEvenRoot());
    EXPECT_FALSE(cubeRoot->IsEvenRoot());
    // The denominator decides, not the numerator: 3/4 is an even root like 1/2, while 1/3 is not.
    EXPECT_TRUE(PowerNode(x_, Q(3, 4))->IsEvenRoot());

    SymScalar base(nullptr);
    // SplitExponent returns the numeric exponent and writes the matching base to its argument, so
    // that base^exponent is again the whole power. For x^(1/2) that is x and 1/2. For x^y there is
    // no numeric exponent, so the base becomes the entire node x^y and the exponent 1.
    EXPECT_TRUE(Same(root->SplitExponent(base), Q(1, 2)));
    EXPECT_TRUE(base.SameNode(x_));
    EXPECT_TRUE(symbolic->SplitExponent(base).IsOne());
    EXPECT_TRUE(base.SameNode(symbolic));
    EXPECT_TRUE(Same(cube->NumericExponent(), Int(3)));
    EXPECT_TRUE(symbolic->NumericExponent().IsOne());

    EXPECT_EQ(cube.As<PowerRValue>()->SmallExponent(), 3);
    // SmallExponent yields only the low 16 bits here, 70000 - 65536 = 4464, with no sign of the
    // loss. Its result means the exponent only after HasSmallIntegerExponent has returned true,
    // which it does not for this power.
    EXPECT_EQ(big.As<PowerRValue>()->SmallExponent(), 70000 - 65536);
    EXPECT_FALSE(big.As<PowerRValue>()->HasSmallIntegerExponent());

    // Expansion is due for small non-negative integer powers of sums and products.
    EXPECT_TRUE(PowerNode(x_ + y_, Int(2))->NeedsExpansion());
    EXPECT_TRUE(PowerNode(x_ * y_, Int(2))->NeedsExpansion());
    EXPECT_FALSE(PowerNode(x_ + y_, Int(-1))->NeedsExpansion());
    EXPECT_FALSE(PowerNode(x_ + y_, Q(1, 2))->NeedsExpansion());
    // An integer exponent and a sum as base, yet no expansion is due, since 70000 is outside the
    // small range. For x^3 below the exponent is small but the base has nothing to multiply out.
    EXPECT_FALSE(PowerNode(x_ + y_, SymScalar(70000))->NeedsExpansion());
    EXPECT_FALSE(cube->NeedsExpansion());
    EXPECT_TRUE(cube->IsExpanded());
    EXPECT_FALSE(PowerNode(x_ + y_, Int(2))->IsExpanded());
}

TEST_F(PowerAlgebraTest, SignCodes) {
    // The two variables carry declared signs that the fixture lacks: strictly negative, and an
    // angle between 0 and pi.
    const SymScalar negative = Var(L"n", -1, RValue::kSignNegative);
    const SymScalar angle = Var(L"t", 1, RValue::kSignAngleZeroToPi);
    struct Row {
        const char* name;
        SymScalar power;
        int32_t sign;
    };
    // The code follows from the exponent and the base's code. Odd integer powers, including -1,
    // keep a negative sign; even powers are non-negative whatever the base, so n^2 gets the
    // non-negative code even though n is never zero. An even root is non-negative even for x of
    // unknown sign, but a cube root needs a non-negative base for that.
    const Row rows[] = {
        {"x^2", PowerNode(x_, Int(2)), RValue::kSignNonNegative},
        {"x^3", PowerNode(x_, Int(3)), RValue::kSignUnknown},
        {"n^3", PowerNode(negative, Int(3)), RValue::kSignNegative},
        {"n^-1", PowerNode(negative, Int(-1)), RValue::kSignNegative},
        {"n^2", PowerNode(negative, Int(2)), RValue::kSignNonNegative},
        {"0^3", PowerNode(Int(0), Int(3)), RValue::kSignNonNegative},
        {"x^(1/2)", PowerNode(x_, Q(1, 2)), RValue::kSignNonNegative},
        {"x^(1/3)", PowerNode(x_, Q(1, 3)), RValue::kSignUnknown},
        {"p^(1/3)", PowerNode(p_, Q(1, 3)), RValue::kSignNonNegative},
        {"p^y", PowerNode(p_, y_), RValue::kSignNonNegative},
        {"x^y", PowerNode(x_, y_), RValue::kSignUnknown},
        // An angle in [0, pi] cubed is non-negative, but no longer such an angle.
        {"t^3", PowerNode(angle, Int(3)), RValue::kSignNonNegative},
    };
    for (const Row& row : rows) EXPECT_EQ(row.power->SignCode(), row.sign) << row.name;
}

TEST_F(PowerAlgebraTest, PolynomialDerivativeAndDegree) {
    const SymScalar x = x_, y = y_;
    EXPECT_TRUE(
        SameAfterSimplify(PowerNode(x, Int(3))->PolynomialDerivative(x), Int(3) * Pow(x, 2)));
    // The chain rule with a base that is itself a polynomial: 2 (x + 1)^1 times the derivative of
    // x + 1, which is 1.
    EXPECT_TRUE(SameAfterSimplify(PowerNode(x + Int(1), Int(2))->PolynomialDerivative(x),
                                  Int(2) * (x + Int(1))));
    EXPECT_TRUE(SameAfterSimplify(PowerNode(y, Int(3))->PolynomialDerivative(x), Int(0)));
    // Not of polynomial form: an atom, unequal to x.
    EXPECT_TRUE(PowerNode(x, Q(1, 2))->PolynomialDerivative(x).IsZero());
    // This differs from the ordinary derivative, -x^-2: a power that is not of polynomial form
    // counts as a constant with respect to x. PolynomialDegree treats x^(1/2) the same way below
    // and gives 0.
    EXPECT_TRUE(PowerNode(x, Int(-1))->PolynomialDerivative(x).IsZero());

    EXPECT_EQ(PowerNode(x, Int(3))->PolynomialDegree(x), 3);
    // The degree of the base is multiplied by the exponent: x^2 y has degree 2 in x and 1 in y, so
    // its cube has 6 and 3.
    EXPECT_EQ(PowerNode(Pow(x, 2) * y, Int(3))->PolynomialDegree(x), 6);
    EXPECT_EQ(PowerNode(Pow(x, 2) * y, Int(3))->PolynomialDegree(y), 3);
    EXPECT_EQ(PowerNode(y, Int(3))->PolynomialDegree(x), 0);
    EXPECT_EQ(PowerNode(x, Q(1, 2))->PolynomialDegree(x), 0);
}

// --- Expansion -------------------------------------------------------------------------------

TEST_F(PowerAlgebraTest, Expansion) {
    const SymScalar a = a_, b = b_, x = x_, y = y_;
    EXPECT_TRUE(SameAfterSimplify(PowerNode(a + b, Int(2))->Expand(),
                                  Pow(a, 2) + Int(2) * a * b + Pow(b, 2)));
    EXPECT_TRUE(
        SameAfterSimplify(PowerNode(a + b, Int(3))->Expand(),
                          Pow(a, 3) + Int(3) * Pow(a, 2) * b + Int(3) * a * Pow(b, 2) + Pow(b, 3)));
    EXPECT_TRUE(SameAfterSimplify(PowerNode(x * y, Int(3))->Expand(), Pow(x, 3) * Pow(y, 3)));
    EXPECT_TRUE(SameAfterSimplify(PowerNode(a + b, Int(1))->Expand(), a + b));
    // A sum to the power 0 is 1 (only a rebuilt or stored power holds one).
    EXPECT_TRUE(PowerNode(a + b, Int(0))->Expand().IsOne());
    // A negative exponent, a fractional exponent and a base without a sum or product each leave
    // nothing to expand, and Expand must then return the node itself rather than a copy.
    for (const SymScalar& kept :
         {PowerNode(a + b, Int(-1)), PowerNode(a + b, Q(1, 2)), PowerNode(x, Int(5))}) {
        EXPECT_TRUE(kept->Expand().SameNode(kept)) << ShowUtf8(kept);
    }
    // Values agree at seeded points.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> point(-2.0, 2.0);
    const SymScalar power = PowerNode(a + Int(2) * b - Int(1), Int(4));
    // Expanded once, before the loop; every round below re-evaluates this same tree at other
    // values of a and b.
    const SymScalar expanded = power->Expand();
    for (int i = 0; i < 10; ++i) {
        const double a0 = point(random);
        const double b0 = point(random);
        a_.SetValue(HBReal(a0));
        b_.SetValue(HBReal(b0));
        // Has to come after both SetValue calls and before RefreshedValue, so that the tree built
        // earlier is evaluated with the new a and b.
        AdvanceChangeCounter();
        // The base a + 2b - 1 can reach 7 in size at the ends of the range, so values go up to 7^4
        // = 2401 and the sum of many terms rounds more. Hence the tolerance of 1e-9 instead of the
        // 1e-12 used elsewhere.
        EXPECT_NEAR(expanded->RefreshedValue().GetValue(), std::pow(a0 + 2 * b0 - 1, 4), 1e-9);
    }
}

TEST_F(PowerAlgebraTest, ExpandNumeratorAndDenominatorSeparately) {
    const SymScalar a = a_, b = b_, x = x_;
    // ((a + b) / x)^2 -> (a^2 + 2ab + b^2) / x^2.
    const SymScalar r = PowerNode((a + b) / x, Int(2))->ExpandNumDen();
    EXPECT_TRUE(SameAfterSimplify(r, (Pow(a, 2) + Int(2) * a * b + Pow(b, 2)) * Pow(x, -2)));
}

// --- Fractions and common factors ---------------------------------------------------------------

TEST_F(PowerAlgebraTest, NumeratorAndDenominator) {
    const SymScalar x = x_, y = y_;
    // Both are output arguments and are reused for all the calls below, so each call must write
    // both of them, even when one part is just 1.
    SymScalar n(nullptr);
    SymScalar d(nullptr);
    PowerNode(x / y, Int(2))->SplitNumeratorDenominator(n, d, false);
    EXPECT_TRUE(SameAfterSimplify(n, Pow(x, 2)));
    EXPECT_TRUE(SameAfterSimplify(d, Pow(y, 2)));
    // A negative exponent exchanges them.
    PowerNode(x / y, Int(-2))->SplitNumeratorDenominator(n, d, false);
    EXPECT_TRUE(SameAfterSimplify(n, Pow(y, 2)));
    EXPECT_TRUE(SameAfterSimplify(d, Pow(x, 2)));
    // With no quotient in the base, the negative exponent alone moves the power below the line:
    // the numerator becomes 1 and the denominator x^3, with the exponent's sign turned.
    PowerNode(x, Int(-3))->SplitNumeratorDenominator(n, d, false);
    EXPECT_TRUE(n.IsOne());
    EXPECT_TRUE(SameAfterSimplify(d, Pow(x, 3)));
    PowerNode(x, Q(1, 2))->SplitNumeratorDenominator(n, d, true);
    EXPECT_TRUE(SameAfterSimplify(n, PowerNode(x, Q(1, 2))));
    EXPECT_TRUE(d.IsOne());
}

// A root of a quotient is the quotient of the roots only where both parts are known not to
// be negative: with x = 1 and y = -1, (x/y)^(1/2) is i but x^(1/2)/y^(1/2) is -i. Otherwise
// the base stays whole, above the line or, for a negative exponent, below it.
TEST_F(PowerAlgebraTest, ARootOfAQuotientIsSplitOnlyOverNonNegativeParts) {
    const SymScalar x = x_, y = y_, p = p_;
    // Declared non-negative like p, so that p/q is the one base in the table whose root may be
    // split.
    const SymScalar q = Var(L"q", 1.5, RValue::kSignNonNegative);
    // The exponent 0.5 is a real number rather than a fraction and has to follow the same rule as
    // 1/2. The cube splits although the signs of x and y are unknown, because an integer power of
    // a quotient is the quotient of the powers for any signs.
    const struct {
        const char* what;
        SymScalar power;
        SymScalar numerator;
        SymScalar denominator;
    } cases[] = {
        {"(x/y)^(1/2)", PowerNode(x / y, Q(1, 2)), PowerNode(x / y, Q(1, 2)), Int(1)},
        {"(x/y)^(-1/2)", PowerNode(x / y, Q(-1, 2)), Int(1), PowerNode(x / y, Q(1, 2))},
        {"(x/y)^0.5", PowerNode(x / y, Real(HBReal(0.5))), PowerNode(x / y, Real(HBReal(0.5))), Int(1)},
        {"(p/q)^(1/2)", PowerNode(p / q, Q(1, 2)), PowerNode(p, Q(1, 2)), PowerNode(q, Q(1, 2))},
        {"(x/y)^3", PowerNode(x / y, Int(3)), Pow(x, 3), Pow(y, 3)},
    };
    for (const auto& c : cases) {
        SymScalar n(nullptr);
        SymScalar d(nullptr);
        c.power->SplitNumeratorDenominator(n, d, false);
        EXPECT_TRUE(SameAfterSimplify(n, c.numerator)) << c.what << ": " << Show(n);
        EXPECT_TRUE(SameAfterSimplify(d, c.denominator)) << c.what << ": " << Show(d);
    }
}

TEST_F(PowerAlgebraTest, NormalizeFractionCancels) {
    const SymScalar x = x_, y = y_;
    // (x^3 (x y)^-1)^2 = x^4 y^-2.
    const SymScalar base = ProductNode({Pow(x, 3), PowerNode(x * y, Int(-1))});
    const SymScalar r = PowerNode(base, Int(2))->NormalizeFraction();
    EXPECT_TRUE(SameAfterSimplify(r, Pow(x, 4) * Pow(y, -2)));
    // An independent check at x = 1.3 and y = 0.7: 2.8561 / 0.49, about 5.829.
    EXPECT_NEAR(r->NumericValue().GetValue(), std::pow(1.3, 4) / std::pow(0.7, 2), 1e-12);
}

// In each row a equals quotient * factor and b equals otherQuotient * factor. For (6x)^(1/2) and
// (4y)^(1/2) the factor is 2^(1/2), which leaves (3x)^(1/2) and (2y)^(1/2). A factor of 1 means
// nothing was cancelled, as for x^(1/2) and x^(1/3), whose differing fractional exponents are left
// alone.
struct CancelCase {
    const char* name;
    std::function<SymScalar()> a;
    std::function<SymScalar()> b;
    std::function<SymScalar()> quotient;
    std::function<SymScalar()> otherQuotient;
    std::function<SymScalar()> factor;
};

TEST_F(PowerAlgebraTest, CommonFactors) {
    const SymScalar x = x_, y = y_;
    const std::vector<CancelCase> cases = {
        {"x^3 / x^2", [x] { return PowerNode(x, Int(3)); }, [x] { return PowerNode(x, Int(2)); },
         [x] { return x; }, [] { return Int(1); }, [x] { return Pow(x, 2); }},
        {"x^2 / x^5", [x] { return PowerNode(x, Int(2)); }, [x] { return PowerNode(x, Int(5)); },
         [] { return Int(1); }, [x] { return Pow(x, 3); }, [x] { return Pow(x, 2); }},
        {"x^2 / x", [x] { return PowerNode(x, Int(2)); }, [x] { return x; }, [x] { return x; },
         [] { return Int(1); }, [x] { return x; }},
        {"x^2 / y", [x] { return PowerNode(x, Int(2)); }, [y] { return y; },
         [x] { return Pow(x, 2); }, [y] { return y; }, [] { return Int(1); }},
        {"x^2 / (x^2 y)", [x] { return PowerNode(x, Int(2)); }, [x, y] { return Pow(x, 2) * y; },
         [] { return Int(1); }, [y] { return y; }, [x] { return Pow(x, 2); }},
        {"x^(1/2) / x^(1/2)", [x] { return PowerNode(x, Q(1, 2)); },
         [x] { return PowerNode(x, Q(1, 2)); }, [] { return Int(1); }, [] { return Int(1); },
         [x] { return PowerNode(x, Q(1, 2)); }},
        {"(6x)^(1/2) / (4y)^(1/2)", [x] { return PowerNode(Int(6) * x, Q(1, 2)); },
         [y] { return PowerNode(Int(4) * y, Q(1, 2)); },
         [x] { return PowerNode(Int(3) * x, Q(1, 2)); },
         [y] { return PowerNode(Int(2) * y, Q(1, 2)); }, [] { return PowerNode(Int(2), Q(1, 2)); }},
        {"x^(1/2) / x^(1/3)", [x] { return PowerNode(x, Q(1, 2)); },
         [x] { return PowerNode(x, Q(1, 3)); }, [x] { return PowerNode(x, Q(1, 2)); },
         [x] { return PowerNode(x, Q(1, 3)); }, [] { return Int(1); }},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.name);
        SymScalar a = c.a();
        SymScalar other = c.b();
        SymScalar factor(nullptr);
        // One call gives three results: the reduced first operand is returned, the second operand
        // is overwritten with its reduced form, and the common factor is written to the last
        // handle. For x^2 and x^5 these are 1, x^3 and x^2.
        const SymScalar quotient = a.MutableNode().CancelCommonFactor(other, factor, false);
        EXPECT_TRUE(SameAfterSimplify(quotient, c.quotient()));
        EXPECT_TRUE(SameAfterSimplify(other, c.otherQuotient()));
        EXPECT_TRUE(SameAfterSimplify(factor, c.factor()));
    }
}

TEST_F(PowerAlgebraTest, CancellationOfHugeExponentsEnds) {
    // Exponents beyond one 16-bit digit are compared whole; two polynomial powers
    // handing the work to each other must not recurse for ever.
    SymScalar a = PowerNode(x_, SymScalar(70000));
    SymScalar other = PowerNode(x_, SymScalar(70000));
    SymScalar factor(nullptr);
    SymScalar q = a.MutableNode().CancelCommonFactor(other, factor, false);
    EXPECT_TRUE(q.IsOne());
    EXPECT_TRUE(other.IsOne());
    // Equal powers cancel as a whole, so the factor is the first operand's own node and not a
    // rebuilt x^70000.
    EXPECT_TRUE(factor.SameNode(a));

    // Both operands are set again because the call above replaced the second one with 1. The
    // factor still holds x^70000, so this call must overwrite it even though it finds nothing to
    // cancel.
    a = PowerNode(x_, Int(2));
    other = PowerNode(x_, SymScalar(70000));
    q = a.MutableNode().CancelCommonFactor(other, factor, false);
    // No common factor is taken out when just one exponent is small, although x^2 divides x^70000;
    // both operands must come back with their full exponents.
    EXPECT_TRUE(factor.IsOne());
    EXPECT_TRUE(SameAfterSimplify(q, Pow(x_, 2)));
    EXPECT_TRUE(SameAfterSimplify(other, Pow(x_, SymScalar(70000))));
}

// --- Combination ---------------------------------------------------------------------------------

TEST_F(PowerAlgebraTest, TrigAndExpCombinationOfPowers) {
    const SymScalar x = x_;
    // sin(x)^2 = 1/2 - cos(2x)/2, exp(x)^3 = exp(3x); other powers stay.
    const SymScalar sin2 = PowerNode(Sin(x, false), Int(2));
    const SymScalar reduced = sin2.MutableNode().TrigCombine();
    // Only the node type and the value at x = 1.3 are checked, which leaves the exact arrangement
    // of the reduced sum open.
    EXPECT_FALSE(reduced.IsTag(NodeTag::Power));
    EXPECT_NEAR(reduced->NumericValue().GetValue(), std::pow(std::sin(1.3), 2), 1e-12);
    const SymScalar exp3 = PowerNode(Exp(x), Int(3));
    EXPECT_TRUE(SameAfterSimplify(exp3.MutableNode().ExpCombine(), Exp(Int(3) * x)));
    const SymScalar plain = PowerNode(x, Int(2));
    // Where neither combination applies, the original node itself comes back, so callers can
    // detect "no change" by comparing nodes.
    EXPECT_TRUE(plain.MutableNode().TrigCombine().SameNode(plain));
    EXPECT_TRUE(plain.MutableNode().ExpCombine().SameNode(plain));
}

// --- Values ------------------------------------------------------------------------------------

bool SameReal(const HBReal& a, const HBReal& b) {
    if (a.IsFinite() && b.IsFinite() && std::isnan(a.GetValue())) return std::isnan(b.GetValue());
    return a == b;
}

TEST_F(PowerAlgebraTest, BuilderValueMatchesTheNode) {
    const HBReal inf(HBReal::Kind::PlusInfinity);
    // Besides ordinary values, the pairs cover a negative base with an integer and with a
    // fractional exponent, the latter having no real result, and infinity as base and as exponent.
    const std::pair<HBReal, HBReal> pairs[] = {
        {2, 10}, {2, -1}, {0.25, 0.5}, {-8, 3}, {-8, 0.5}, {inf, -1}, {inf, 2}, {0.5, inf},
    };
    for (const auto& [base, exponent] : pairs) {
        const SymScalar built = Pow(Real(base), Real(exponent));
        // Ensures that the builder kept a power of two numbers as a power node; otherwise the
        // checks below would not test the node's evaluation at all.
        ASSERT_TRUE(built.IsTag(NodeTag::Power));
        const HBReal expected = HBReal::Pow(base, exponent);
        // The same expected number is asked for in three ways: from the handle, from the node,
        // and, after the counter has moved on, from the node's refreshed value.
        EXPECT_TRUE(SameReal(built.Value(), expected));
        EXPECT_TRUE(SameReal(built->NumericValue(), expected));
        AdvanceChangeCounter();
        EXPECT_TRUE(SameReal(built->RefreshedValue(), expected));
    }
}

}  // namespace test_power_algebra
}  // namespace qb
