// Rewriting functionals: expansion of the polynomial skeleton, unit conversions, the
// tangent half-angle substitution, distribution and powers at the root, removal of
// choice nodes.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/algebra/rewriting_functionals.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/either_or_rvalue.h"
#include "engine/expr/nodes/if_zero_rvalue.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/tests/services_test_support.h"

namespace qb {
namespace test_rewriting_functionals {

using namespace services_test;

class RewritingFunctionalsTest : public ::testing::Test {
  protected:
    // A private copy of x rewritten by the functional.
    template <class Functional>
    static SymScalar Rewritten(const SymScalar& x, Functional&& functional) {
        // The functionals rewrite their argument in place. Copying the structure first keeps the
        // original intact, so the tests can compare the result with it.
        SymScalar copy = x;
        copy.CopyStructure();
        functional.Apply(copy);
        return copy;
    }

    // Fixed nonzero values that let an original and its rewritten form be compared numerically.
    SymScalar x_ = Var(L"x", 0.7);
    SymScalar y_ = Var(L"y", -1.3);
};

TEST_F(RewritingFunctionalsTest, ExpansionWorksBottomUpOnTheSkeletonOnly) {
    // The same square occurs twice, once as a factor and once inside a sine, to show where the
    // expansion stops.
    const SymScalar e = Pow(x_ + Int(1), Int(2)) * y_ + Sin(Pow(x_ + Int(1), Int(2)), false);
    const SymScalar expanded = Rewritten(e, ExpandFunctional());
    // The square under the product is multiplied out; the one under the sine is not.
    EXPECT_EQ(Show(expanded), L"((y+(y*x*2)+(y*x^2))+sin((x+1)^2))");
    EXPECT_NEAR(Evaluate(expanded), Evaluate(e), 1e-12);

    const SymScalar fraction = Pow(x_ + Int(1), Int(2)) / Pow(x_ + Int(-1), Int(2));
    const SymScalar both = Rewritten(fraction, ExpandNumDenFunctional());
    // Numerator and denominator are expanded separately and the quotient stays a quotient: (x-1)^2
    // becomes 1 - 2x + x^2 under the power -1.
    EXPECT_EQ(Show(both), L"((1+(x*2)+x^2)*(1+(x*-2)+x^2)^-1)");
}

TEST_F(RewritingFunctionalsTest, UnitConversionsRoundTrip) {
    std::mt19937 random(11);
    // For x in this range the inverse functions below stay defined: sin(x)/2 lies within 1/2 of
    // zero and x + 2 is at least 0.5.
    std::uniform_real_distribution<double> where(-1.5, 1.5);
    // Sines, cosines and tangents keep their values in degree mode; the inverse
    // functions are rescaled between the units, and the way back restores them.
    const SymScalar trig = Cos(Int(3) * x_, false) * Tan(y_, false) + Sin(x_ + y_, false);
    const std::vector<SymScalar> arcs = {
        ATan(x_ * y_), ASin(Sin(x_, false) / Int(2)) + ACos(y_ / Int(3)), ATan2(y_, x_ + Int(2))};
    const SymScalar trigInDegrees = Rewritten(trig, RadianTrigsToDegreeTrigsFunctional());
    for (int k = 0; k < 5; ++k) {
        const double v = where(random);
        EXPECT_NEAR(At(trigInDegrees, x_, v), At(trig, x_, v), 1e-9);
    }
    for (const SymScalar& e : arcs) {
        const SymScalar degrees = Rewritten(e, RadianTrigsToDegreeTrigsFunctional());
        const SymScalar back = Rewritten(degrees, DegreeTrigsToRadianTrigsFunctional());
        // Without this check, conversions that did nothing would pass the round trip as well.
        EXPECT_FALSE(AreCanonicallyEqual(degrees, e)) << Show(e);
        for (int k = 0; k < 3; ++k) {
            const double v = where(random);
            EXPECT_NEAR(At(back, x_, v), At(e, x_, v), 1e-9) << Show(e);
        }
    }
    // Every sine, cosine and tangent changes unit, bottom-up.
    const SymScalar product = Cos(Int(3) * x_, false) * Tan(y_, false);
    // The angle is multiplied by 180/pi before the function changes to degrees: for x = pi/6 the
    // argument 3x is pi/2 and becomes 90 degrees.
    EXPECT_EQ(Show(Rewritten(product, RadianTrigsToDegreeTrigsFunctional())),
              L"(cos\u00b0(((180*3*x)*pi^-1))*tan\u00b0(((180*y)*pi^-1)))");
}

TEST_F(RewritingFunctionalsTest, TangentHalfAngleSubstitution) {
    struct Case {
        SymScalar expression;
        // States whether the substitution is expected to rewrite the expression. The last three
        // cases must come back unchanged: a sine without x, a tangent and an exponential.
        bool changes;
    };
    const std::vector<Case> cases = {
        {Sin(x_, false), true},  {Cos(x_ + y_, false), true}, {Sinh(Int(2) * x_), true},
        {Cosh(x_), true},        {Sin(x_, true), true},  // half angle in degrees too
        {Sin(y_, false), false}, {Tan(x_, false), false},     {Exp(x_), false},
    };
    for (const Case& c : cases) {
        const SymScalar r =
            Rewritten(c.expression, SpecificAngleTanHalfAngleSubstitutionFunctional(x_));
        EXPECT_EQ(!AreCanonicallyEqual(r, c.expression), c.changes) << Show(c.expression);
        // The value must be kept whether or not the form changes. These points keep the circular
        // angles away from pi, where the tangent of the half angle has a pole.
        for (double v : {0.2, 1.4, -0.9}) {
            EXPECT_NEAR(At(r, x_, v), At(c.expression, x_, v), 1e-9) << Show(c.expression);
        }
    }
    const SymScalar sine =
        Rewritten(Sin(x_, false), SpecificAngleTanHalfAngleSubstitutionFunctional(x_));
    // This is sin x = 2t / (1 + t^2) with t = tan(x/2), the quotient being written as a power of
    // -1.
    EXPECT_EQ(Show(sine), L"(tan((x*1/2))*(1+tan((x*1/2))^2)^-1*2)");
}

TEST_F(RewritingFunctionalsTest, DistributeAndPowerActAtTheRootOnly) {
    SymScalar sum = x_ + y_;
    DistributeFunctional distribute(Int(3));
    // The root is a sum, so the factor 3 goes into each term.
    distribute.Apply(sum);
    EXPECT_EQ(Show(sum), L"((x*3)+(y*3))");

    SymScalar nested = Sin(x_ + y_, false);
    DistributeFunctional noDescent(Int(3));
    noDescent.Apply(nested);
    // Here the root is a sine. The factor is attached outside, and the sum in the argument is not
    // touched.
    EXPECT_EQ(Show(nested), L"(sin((x+y))*3)");

    const SymScalar shared = y_ + x_;
    // Holds a second reference to the same sum, through which a change to the shared node would
    // become visible.
    const SymScalar holder = shared * Int(2);
    SymScalar base = shared;
    PowerFunctional square(Int(2));
    square.Apply(base);
    EXPECT_EQ(Show(base), L"(y+x)^2");
    SymScalar same = shared;
    PowerFunctional one(Int(1));
    one.Apply(same);
    // The power 1 leaves no power node, but the sum comes back reordered, from y + x to x + y.
    EXPECT_EQ(Show(same), L"(x+y)");
    // The node simplification worked on a private node: the shared sum is unchanged.
    EXPECT_EQ(Show(holder), L"((y+x)*2)");
}

TEST_F(RewritingFunctionalsTest, ChoiceNodesAreRemoved) {
    // Both alternatives consist of three nodes, an operation with two numbers, so size cannot
    // decide between them.
    const SymScalar threeNodes = Int(1) + Int(2);
    const SymScalar alsoThree = Nary(NodeTag::Product, {Int(4), Int(5)});
    SymScalar tie = Sin(SymScalar(new EitherOrRValue(threeNodes, alsoThree)), false);
    RemoveEitherOrFunctional removeChoice;
    removeChoice.Apply(tie);
    // On equal size the second alternative is taken.
    EXPECT_EQ(Show(tie), L"sin((4*5))");

    // The first alternative is a single node against a product of two, and the smaller one is
    // kept.
    SymScalar lighter(new EitherOrRValue(x_, x_ * y_));
    removeChoice.Apply(lighter);
    EXPECT_EQ(Show(lighter), L"x");

    // The condition x has the value 0.7, which is not zero, so the last operand y is taken. The
    // result is fixed from then on and would not follow x if it became 0.
    SymScalar ifZero = SymScalar(new IfZeroRValue(x_, Int(1), y_)) + Int(1);
    RemoveIfZeroFunctional removeIfZero;
    removeIfZero.Apply(ifZero);
    EXPECT_EQ(Show(ifZero), L"(y+1)");
}

TEST_F(RewritingFunctionalsTest, VariablesButOneBecomeTheirValues) {
    const SymScalar a = IV(L"a", y_ * Int(2));
    SymScalar e = Nary(NodeTag::Sum, {x_ * y_, Sin(y_, false), a});
    // The variable to keep is given as a newly built x, not as the fixture's node, and x_ is still
    // recognised.
    HBReplaceVariablesExceptFunctional replace(Var(L"x"));
    replace.Apply(e);
    EXPECT_EQ(Show(e), L"((x*r-1.3)+sin(r-1.3)+[a])");
    // The named variable stays in the sum as [a], while its definition is rewritten inside. The
    // change shows through the original handle, and the product is left as -1.3 * 2 instead of
    // being computed.
    EXPECT_EQ(Show(AsIV(a).Definition()), L"(r-1.3*2)");
}

TEST_F(RewritingFunctionalsTest, ZeroIndexesReachesEveryNode) {
    const SymScalar a = IV(L"a", y_ * Int(2));
    SymScalar e = x_ + a;
    // Lists the root, a plain variable, the named variable and also its definition and symbol,
    // which are reached only through the named variable.
    for (const RValue* node : {e.NodePtr(), x_.NodePtr(), a.NodePtr(),
                               AsIV(a).Definition().NodePtr(), AsIV(a).Symbol().NodePtr()}) {
        // Any nonzero number would do: a node that ZeroIndexes missed would still show it.
        node->SetSequenceNumber(7);
    }
    e.ZeroIndexes();
    for (const RValue* node : {e.NodePtr(), x_.NodePtr(), a.NodePtr(),
                               AsIV(a).Definition().NodePtr(), AsIV(a).Symbol().NodePtr()}) {
        EXPECT_EQ(node->SequenceNumber(), 0);
    }
}

}  // namespace test_rewriting_functionals
}  // namespace qb
