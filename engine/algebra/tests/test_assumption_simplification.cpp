// Simplification under assumptions: absolute values, signums, arctangents of tangents,
// powers of zero and piecewise expressions resolved by the current values, with the
// conditions recorded.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/algebra/assumption_simplification.h"
#include "engine/algebra/morpher.h"
#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/nodes/piecewise_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/tests/services_test_support.h"

namespace qb {
namespace test_assumption_simplification {

using namespace services_test;

// Checks expressions whose branch is picked by the present values of their variables, so a test
// sets the values before it builds the expression. Simplify runs the simplification, checks that
// its flag agrees with the kind of node returned, and uses Describe to make one text of expression
// and assumptions for comparison with the expected strings. The last test compares numbers
// instead, evaluating input and result at points where the recorded assumptions hold. The
// conversion below cuts each wide character to a char, so pi comes out garbled; it serves failure
// messages.
std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

struct Outcome {
    std::wstring text;
    bool attached;
};

// The expression's text, then " if " and the list of its assumptions when it carries
// them.
std::wstring Describe(const SymScalar& result) {
    if (const auto* carrier = result.As<RVExpressionWithAssumptions>()) {
        std::wstring text = carrier->Expression().ToText() + L" if";
        SymScalarListIterator it(carrier->Assumptions());
        for (const SymScalar* a = it.Next(); a != nullptr; a = it.Next()) {
            // Conditions of another kind, such as the negated relation of a piecewise expression,
            // are not RVAssumption nodes and print their own text.
            const auto* assumption = a->As<RVAssumption>();
            text += L" " + (assumption == nullptr ? a->ToText()
                                                  : assumption->Argument().ToText() +
                                                        (assumption->Kind() == 0 ? L">0" : L"<0"));
        }
        return text;
    }
    return result.ToText();
}

Outcome Simplify(const SymScalar& e) {
    // Starts as true so that a call which attaches nothing has to clear it; otherwise the check
    // below would fail.
    bool attached = true;
    const SymScalar result = SimplifyUnderAssumptions(e, attached);
    EXPECT_EQ(attached, result.IsTag(NodeTag::ExpressionWithAssumptions));
    return {Describe(result), attached};
}

SymScalar Pi() { return SymScalar(new RVPi); }

TEST(AssumptionSimplificationTest, AbsoluteValuesAndSignums) {
    const struct {
        double x;
        std::wstring abs;
        std::wstring signum;
    } cases[] = {
        {2.0, L"x if x>0", L"1 if ((-1)+x)>0"},
        {-2.0, L"(x*(-1)) if x<0", L"(-1) if ((-1)+x)<0"},
        {0.0, L"x if x>0", L"(-1) if ((-1)+x)<0"},
    };
    // At x = 0 the absolute value takes the positive branch, the same as at 2, while the argument
    // of the signum is -1 there and goes negative.
    for (const auto& c : cases) {
        const SymScalar x = Var(L"x", c.x);
        const Outcome abs = Simplify(Abs(x));
        EXPECT_TRUE(abs.attached);
        EXPECT_EQ(abs.text, c.abs) << c.x;
        const Outcome signum = Simplify(Signum(x - Int(1)));
        EXPECT_EQ(signum.text, c.signum) << c.x;
    }
}

TEST(AssumptionSimplificationTest, ArcTangentsOfTangents) {
    const struct {
        double t;
        bool quotient;
        std::wstring text;
        bool attached;
    } cases[] = {
        {2.0, true, L"((\x3C0*(-1))+t) if ((\x3C0*(-1/2))+t)>0 ((\x3C0*3/2)+(t*(-1)))>0",
         true},  // beyond a quarter turn: t - pi
        {5.0, true, L"arctan(((cos(t))^((-1))*sin(t)))",
         false},  // beyond three quarter turns: left
        {1.0, false, L"t if ((\x3C0*1/2)+t)>0 ((\x3C0*1/2)+(t*(-1)))>0",
         true},  // the central branch
        {-2.0, false, L"(\x3C0+t) if ((\x3C0*3/2)+t)>0 (\x3C0+(t*2))<0",
         true},  // below a negative quarter turn: t + pi
        {0.5, true, L"((\x3C0*1/2)+(t*(-1))) if (\x3C0+(t*(-1)))>0 t>0",
         true},  // cos/sin: the tangent of pi/2 - t
    };
    // For t = 2, between pi/2 = 1.571 and 3*pi/2 = 4.712, the result is t - pi = -1.142, back
    // inside the range of arctan, and both bounds are recorded. t = 5 is past 4.712 and is not
    // shifted. For t = -2 the shift is upwards, to 1.142. For 0.5 the quotient is cos/sin, the
    // tangent of pi/2 - t, giving 1.071 under 0 < t < pi.
    for (const auto& c : cases) {
        const SymScalar t = Var(L"t", c.t);
        const SymScalar argument = c.quotient ? (c.t == 0.5 ? Cos(t, false) / Sin(t, false)
                                                            : Sin(t, false) / Cos(t, false))
                                              : Tan(t, false);
        const Outcome o = Simplify(ATan(Simplified(argument)));
        EXPECT_EQ(o.text, c.text) << c.t;
        EXPECT_EQ(o.attached, c.attached) << c.t;
    }
}

TEST(AssumptionSimplificationTest, ArcTangentAtExactlyAQuarterTurnTakesTheCentralBranch) {
    // This literal is the double nearest to pi/2, so the value sits on the border where the shift
    // to t - pi would begin.
    const SymScalar t = Var(L"t", 1.5707963267948966);
    bool attached = false;
    const SymScalar result = SimplifyUnderAssumptions(ATan(Tan(t, false)), attached);
    EXPECT_TRUE(attached);
    EXPECT_EQ(result.As<RVExpressionWithAssumptions>()->Expression().ToText(), L"t");
}

TEST(AssumptionSimplificationTest, PowersOfZeroAndPiecewise) {
    const SymScalar a = Var(L"a", 2.0);
    // With a = 2 the power is 0 and drops out of the sum, leaving 5; that holds only while a is
    // positive, hence the assumption.
    EXPECT_EQ(Simplify(Pow(Int(0), a) + Int(5)).text, L"5 if a>0");
    const SymScalar b = Var(L"b", -1.0);
    // 0 to the power -1 has no finite value, so the power stays and nothing is recorded.
    const Outcome left = Simplify(SymScalar(new PowerRValue(Int(0), b)));
    EXPECT_EQ(left.text, L"(0)^(b)");
    EXPECT_FALSE(left.attached);

    const SymScalar x = Var(L"x", -0.5);
    const SymScalar positive(new InequalityRValue(x, Int(0), InequalityRValue::kGreater));
    // The list pairs the value 2*x with its condition x>0, and the lone -x is the value for the
    // remaining cases. At -0.5 the condition fails, so -x is chosen and the negated condition is
    // recorded.
    const SymScalar cases(new PiecewiseRValue(
        std::vector<SymScalar>{Nary(NodeTag::List, {x * Int(2), positive}), -x}));
    EXPECT_EQ(Simplify(cases).text, L"(x*(-1)) if  not (x>0)");
}

TEST(AssumptionSimplificationTest, AssumptionsWithoutVariablesAndEarlierOnes) {
    // An assumption about pi alone is dropped; with nothing left no node is attached.
    const Outcome constant = Simplify(Abs(Pi() - Int(4)));
    // pi - 4 is about -0.858, hence the flipped sign.
    EXPECT_EQ(constant.text, L"(4+(\x3C0*(-1)))");
    EXPECT_FALSE(constant.attached);
    // Earlier assumptions come back, without duplicates.
    const SymScalar x = Var(L"x", 3.0);
    bool attached = false;
    const SymScalar once = SimplifyUnderAssumptions(Abs(x) * Abs(x - Int(1)), attached);
    ASSERT_TRUE(attached);
    // The input now contains a node that carries assumptions. Its expression is multiplied by the
    // resolved x, and the x>0 from the new absolute value merges with the earlier one.
    const SymScalar twice = SimplifyUnderAssumptions(once * Abs(x), attached);
    EXPECT_TRUE(attached);
    EXPECT_EQ(Describe(once), L"(((-1)+x)*x) if x>0 ((-1)+x)>0");
    EXPECT_EQ(Describe(twice), L"(((-1)+x)*(x)^(2)) if x>0 ((-1)+x)>0");
    // Nothing to resolve: the expression, simplified, without assumptions.
    const Outcome plain = Simplify(x + x);
    EXPECT_EQ(plain.text, L"(x*2)");
    EXPECT_FALSE(plain.attached);
}

// Seeded random expressions with absolute values, signums and arctangents of tangents:
// the result agrees with the original at the current values, and at random points where
// every recorded assumption holds.
TEST(AssumptionSimplificationTest, AgreesWhereverItsAssumptionsHold) {
    // The seed fixes the engine's numbers, but the standard leaves open how the distributions use
    // them and which operand's make call runs first, so the trees can differ between toolchains.
    std::mt19937 random(777);
    const auto uniform = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::vector<SymScalar> variables = {Var(L"x", uniform(-2, 2)), Var(L"y", uniform(-2, 2))};
    // A std::function can call itself by name, which a lambda held in auto cannot. At depth 0 the
    // choice is limited to the first three cases, which are leaves, so the recursion ends.
    const std::function<SymScalar(int)> make = [&](int depth) -> SymScalar {
        switch (depth <= 0 ? pick(3) : pick(9)) {
            case 0:
                return variables[pick(2)];
            case 1:
                return variables[pick(2)] + Int(pick(5) - 2);
            case 2:
                return Int(pick(7) - 3);
            case 3:
                return make(depth - 1) + make(depth - 1);
            case 4:
                return make(depth - 1) * make(depth - 1);
            case 5:
                return Abs(make(depth - 1));
            case 6:
                return Signum(make(depth - 1)) * make(depth - 1);
            case 7:
                return ATan(Tan(make(depth - 1), false));
            default:
                return Abs(make(depth - 1)) * Abs(make(depth - 1));
        }
    };
    int32_t compared = 0;
    int32_t withAssumptions = 0;
    for (int n = 0; n < 300; ++n) {
        // The tree is built after the values are set, so its cached values are current.
        for (SymScalar& v : variables) v.SetValue(HBReal(uniform(-2, 2)));
        const SymScalar input = make(3);
        bool attached = false;
        const SymScalar result = SimplifyUnderAssumptions(input, attached);
        const auto* carrier = result.As<RVExpressionWithAssumptions>();
        const SymScalar value = carrier != nullptr ? carrier->Expression() : result;
        withAssumptions += attached ? 1 : 0;
        const std::vector<HBReal> current = {variables[0]->NumericValue(),
                                             variables[1]->NumericValue()};
        // Point 0 is the one the branches were chosen at; the other five are random and test
        // whether the assumptions are enough.
        for (int k = 0; k < 6; ++k) {
            const std::vector<HBReal> point =
                k == 0 ? current
                       : std::vector<HBReal>{HBReal(uniform(-2, 2)), HBReal(uniform(-2, 2))};
            bool holds = true;
            if (carrier != nullptr) {
                SymScalarListIterator it(carrier->Assumptions());
                for (const SymScalar* a = it.Next(); a != nullptr && holds; a = it.Next()) {
                    const auto* assumption = a->As<RVAssumption>();
                    ASSERT_NE(assumption, nullptr);
                    const HBReal at = assumption->Argument().EvaluateAtMany(variables, point);
                    // The margin of 1e-9 leaves out points so near a border that rounding could
                    // put them on the other side; a value that is not finite counts as failing.
                    holds = at.IsFinite() &&
                            (assumption->Kind() == RVAssumption::kPositive ? at.GetValue() > 1e-9
                                                                           : at.GetValue() < -1e-9);
                }
            }
            if (!holds) continue;
            const HBReal expected = input.EvaluateAtMany(variables, point);
            const HBReal actual = value.EvaluateAtMany(variables, point);
            if (!expected.IsFinite() || !actual.IsFinite()) continue;
            ++compared;
            const double scale =
                std::max({1.0, std::fabs(expected.GetValue()), std::fabs(actual.GetValue())});
            EXPECT_LE(std::fabs(expected.GetValue() - actual.GetValue()), 1e-9 * scale)
                << Narrow(input.ToText()) << " -> " << Narrow(Describe(result));
        }
    }
    // 300 trees at 6 points give at most 1800 comparisons; requiring more than 600 keeps the test
    // from passing with nearly all points skipped.
    EXPECT_GT(compared, 600);
    EXPECT_GT(withAssumptions, 100);
}

}  // namespace test_assumption_simplification
}  // namespace qb
