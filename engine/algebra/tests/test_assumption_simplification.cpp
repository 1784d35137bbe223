// Simplification under assumptions: absolute values, signums, arctangents of tangents,
// powers of zero and piecewise expressions resolved by the current values, with the
// conditions recorded.

#include <gtest/gtest.h>

#include <string>

#include "engine/algebra/assumption_simplification.h"
#include "engine/algebra/morpher.h"
#include "engine/expr/assumption_rvalue.h"
#include "engine/expr/piecewise_rvalue.h"
#include "engine/expr/power_rvalue.h"
#include "engine/expr/relation_rvalue.h"
#include "engine/expr/rv_special_numbers.h"
#include "engine/expr/tests/services_test_support.h"

namespace qb {
namespace {

using namespace services_test;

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
        {2.0, L"x if x>0", L"1 if (x+(-1))>0"},
        {-2.0, L"(x*(-1)) if x<0", L"(-1) if (x+(-1))<0"},
        {0.0, L"x if x>0", L"(-1) if (x+(-1))<0"},
    };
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
        {2.0, true, L"((\x3C0*(-1))+t) if (\x3C0+(t*(-2)))<0 ((\x3C0*(-3))+(t*2))<0",
         true},  // beyond a quarter turn: t - pi
        {5.0, true, L"arctan(((cos(t))^((-1))*sin(t)))",
         false},  // beyond three quarter turns: left
        {1.0, false, L"t if (\x3C0+(t*2))>0 ((\x3C0*(-1))+(t*2))<0", true},  // the central branch
        {-2.0, false, L"(\x3C0+t) if ((\x3C0*3)+(t*2))>0 (\x3C0+(t*2))<0",
         true},  // below a negative quarter turn: t + pi
        {0.5, true, L"((\x3C0*1/2)+(t*(-1))) if ((\x3C0*(2)^((-1)))+(\x3C0*1/2)+(t*(-1)))>0 t>0",
         true},  // cos/sin: the tangent of pi/2 - t
    };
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
    const SymScalar t = Var(L"t", 1.5707963267948966);
    bool attached = false;
    const SymScalar result = SimplifyUnderAssumptions(ATan(Tan(t, false)), attached);
    EXPECT_TRUE(attached);
    EXPECT_EQ(result.As<RVExpressionWithAssumptions>()->Expression().ToText(), L"t");
}

TEST(AssumptionSimplificationTest, PowersOfZeroAndPiecewise) {
    const SymScalar a = Var(L"a", 2.0);
    EXPECT_EQ(Simplify(Pow(Int(0), a) + Int(5)).text, L"5 if a>0");
    const SymScalar b = Var(L"b", -1.0);
    const Outcome left = Simplify(SymScalar(new PowerRValue(Int(0), b)));
    EXPECT_EQ(left.text, L"(0)^(b)");
    EXPECT_FALSE(left.attached);

    const SymScalar x = Var(L"x", -0.5);
    const SymScalar positive(new InequalityRValue(x, Int(0), InequalityRValue::kGreater));
    const SymScalar cases(new PiecewiseRValue(
        std::vector<SymScalar>{Nary(NodeTag::List, {x * Int(2), positive}), -x}));
    EXPECT_EQ(Simplify(cases).text, L"(x*(-1)) if  not (x>0)");
}

TEST(AssumptionSimplificationTest, AssumptionsWithoutVariablesAndEarlierOnes) {
    // An assumption about pi alone is dropped; with nothing left no node is attached.
    const Outcome constant = Simplify(Abs(Pi() - Int(4)));
    EXPECT_EQ(constant.text, L"(4+(\x3C0*(-1)))");
    EXPECT_FALSE(constant.attached);
    // Earlier assumptions come back, without duplicates.
    const SymScalar x = Var(L"x", 3.0);
    bool attached = false;
    const SymScalar once = SimplifyUnderAssumptions(Abs(x) * Abs(x - Int(1)), attached);
    ASSERT_TRUE(attached);
    const SymScalar twice = SimplifyUnderAssumptions(once * Abs(x), attached);
    EXPECT_TRUE(attached);
    EXPECT_EQ(Describe(once), L"(((-1)+x)*x) if x>0 (x+(-1))>0");
    EXPECT_EQ(Describe(twice), L"(((-1)+x)*(x)^(2)) if x>0 (x+(-1))>0");
    // Nothing to resolve: the expression, simplified, without assumptions.
    const Outcome plain = Simplify(x + x);
    EXPECT_EQ(plain.text, L"(x*2)");
    EXPECT_FALSE(plain.attached);
}

}  // namespace
}  // namespace qb
