// The whole-expression services of SymScalar: lists, queries, rewrites with their
// pinned forms, the expansion limit, evaluation at given values, differentiation
// against central differences, angle units and MathML with definitions.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/algebra/functional.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/angle_quantity.h"
#include "engine/expr/nodes/assumption_rvalue.h"
#include "engine/expr/nodes/either_or_rvalue.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/sym_scalar_comparison.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/expr/tests/services_test_support.h"

namespace qb {
namespace test_sym_scalar_services {

using namespace services_test;

// Checks what operations on whole expressions return and what they leave untouched. Tests build
// trees over the fixture's x = 2, y = 3 and z = 5, call a service, and compare the printed form,
// the numeric value or both. Handles share nodes, so several tests keep a second handle and look
// at it after the first was rewritten. Numeric checks depend on the change counter: a new variable
// value reaches cached results only after a raise or a reevaluation. ListText joins the printed
// elements in iteration order, which makes order and duplicates visible in one string.
std::wstring ListText(const SymScalarList& list) {
    std::wstring text;
    SymScalarListIterator it(list);
    for (const SymScalar* x = it.Next(); x != nullptr; x = it.Next()) {
        if (!text.empty()) text += L",";
        text += Show(*x);
    }
    return L"{" + text + L"}";
}

class SymScalarServicesTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so a value set on x_ in one test cannot reach
    // another.
    SymScalar x_ = Var(L"x", 2);
    SymScalar y_ = Var(L"y", 3);
    SymScalar z_ = Var(L"z", 5);
};

// --- Lists and queries ------------------------------------------------------------------------

TEST_F(SymScalarServicesTest, VariableListsKeepCanonicalOrderWithoutDuplicates) {
    const SymScalar a = IV(L"a", x_ + z_);
    struct Case {
        SymScalar expression;
        std::wstring vars;
        std::wstring polyVars;
    };
    // The two lists differ where a subtree is an atom of the polynomial: a sum to the power 3 is
    // entered and gives x and y, while the same sum to the power 1/2 is listed whole.
    const std::vector<Case> cases = {
        {x_ * y_ + x_, L"{x,y}", L"{x,y}"},
        {y_ * x_ + Int(2), L"{x,y}", L"{x,y}"},
        {Sin(x_, false) * y_ + Int(2), L"{x,y}", L"{y,sin(x)}"},
        {Pow(x_ + y_, Int(3)), L"{x,y}", L"{x,y}"},
        {Pow(x_ + y_, Q(1, 2)), L"{x,y}", L"{(x+y)^1/2}"},
        {Int(7), L"{}", L"{}"},
        // An intermediate variable is a variable; its definition is not entered.
        {a * y_, L"{y,[a]}", L"{y,[a]}"},
    };
    for (const Case& c : cases) {
        OrderedSymScalarSet vars;
        OrderedSymScalarSet polyVars;
        c.expression.VarList(vars);
        c.expression.PolyVarList(polyVars);
        EXPECT_EQ(ListText(vars), c.vars) << Show(c.expression);
        EXPECT_EQ(ListText(polyVars), c.polyVars) << Show(c.expression);
    }

    // x occurs twice in the sum and both occurrences must be left out.
    OrderedSymScalarSet except;
    (x_ + y_ + x_).VarListExcept(except, x_);
    EXPECT_EQ(ListText(except), L"{y}");

    // Both atoms of the product contain x, one directly and one inside the sine; y does not and is
    // dropped.
    OrderedSymScalarSet containing;
    (x_ * Sin(x_, false) + y_).PolyVarListContaining(containing, x_);
    EXPECT_EQ(ListText(containing), L"{x,sin(x)}");
}

TEST_F(SymScalarServicesTest, DeepListsEnterDefinitionsAndListEachIntermediateVariableOnce) {
    const SymScalar b = IV(L"b", x_ + Int(1));
    const SymScalar a = IV(L"a", b * z_);
    // b is reachable directly and through both uses of a, so a walk that did not remember what it
    // had met would list x three times.
    const SymScalar e = a + b * y_ + a;

    SymScalarList plain;
    e.DeepVarList(plain, false);
    // The ordered set gives a fixed order for the text; the count is checked on the plain list,
    // where a duplicate would still show.
    OrderedSymScalarSet plainSorted;
    plainSorted.InsertAll(plain);
    EXPECT_EQ(plain.Count(), 3);
    EXPECT_EQ(ListText(plainSorted), L"{x,y,z}");

    SymScalarList all;
    e.DeepVarList(all, true);
    // The three variables plus a and b themselves, each once.
    EXPECT_EQ(all.Count(), 5);

    SymScalarList ivs;
    e.IntermediateVarsNoDups(ivs);
    // The nested variable comes first: it is met inside a's definition.
    EXPECT_EQ(ListText(ivs), L"{[b],[a]}");
}

TEST_F(SymScalarServicesTest, ContainmentSearchesAsAsked) {
    const SymScalar a = IV(L"a", x_ * Int(2));
    const SymScalar e = a + y_;
    // x occurs only in the definition of a, so the flag alone decides whether it is found.
    EXPECT_FALSE(e.Contains(x_, false));
    EXPECT_TRUE(e.Contains(x_, true));
    EXPECT_TRUE(e.Contains(y_));
    EXPECT_TRUE(e.Contains(Var(L"y", 99)));  // equal by name, not by node

    const SymScalar s = Sin(x_, false) + Int(1);
    EXPECT_TRUE(s.ContainsType(NodeTag::Sin));
    EXPECT_TRUE(s.ContainsPolyType(NodeTag::Sin));
    // The square root turns the whole sum into one polynomial atom, so the sine inside it no
    // longer belongs to the skeleton, though a search of the full tree still finds it.
    EXPECT_FALSE(Sqrt(s).ContainsPolyType(NodeTag::Sin));
    EXPECT_TRUE(Sqrt(s).ContainsType(NodeTag::Sin));
    EXPECT_TRUE(s.Contains(x_));
    // x sits only inside the sine, and the sine, not x, is the atom here.
    EXPECT_FALSE(s.PolyContains(x_));
    EXPECT_TRUE((x_ * y_ + Int(1)).PolyContains(y_));
}

TEST_F(SymScalarServicesTest, CountsAndComplexity) {
    // A variable counts itself and the integer 0 it carries.
    EXPECT_EQ(x_.NodeCount(), 2);
    // Sum 1, product 1, and three variable occurrences of 2 each make 8; the shared x is counted
    // at each place it occurs.
    EXPECT_EQ((x_ * y_ + x_).NodeCount(), 8);
    // A product ending in -1 is a negation: one node less in the complexity.
    const SymScalar negation = Nary(NodeTag::Product, {x_, Int(-1)});
    EXPECT_EQ(negation.NodeCount(), 4);
    EXPECT_EQ(negation.ComputeComplexity(), 3);
    // With -1 in front the product is not taken for a negation, so all four nodes count.
    const SymScalar leading = Nary(NodeTag::Product, {Int(-1), x_});
    EXPECT_EQ(leading.ComputeComplexity(), 4);
    // An either-or counts as its lighter branch, added to the rest of the tree.
    const SymScalar choice(new EitherOrRValue(y_ * z_ * x_, y_));
    // The branch y*z*x would count 1 + 3 * 2 = 7 and y counts 2, so the result is 2, with nothing
    // added for the either-or node itself.
    EXPECT_EQ(choice.NodeCount(), 2);
    EXPECT_EQ((x_ + choice).NodeCount(), 1 + 2 + 2);
}

TEST_F(SymScalarServicesTest, LinearityAndDegree) {
    EXPECT_TRUE((Int(3) * x_ + y_).IsLinearIn(x_));
    EXPECT_FALSE((x_ * Sin(x_, false)).IsLinearIn(x_));  // two atoms contain x
    EXPECT_FALSE((x_ * x_).IsLinearIn(x_));
    // An expression free of x does not count as linear in it, so true also means that x really
    // occurs.
    EXPECT_FALSE(y_.IsLinearIn(x_));
    EXPECT_TRUE(Pow(x_, Int(3)).HasDegreeIn(x_, 3));
    // The degree must match exactly: x^3 is refused for 2, while x^2*y + x below has degree 2 by
    // its highest term.
    EXPECT_FALSE(Pow(x_, Int(3)).HasDegreeIn(x_, 2));
    EXPECT_TRUE((Pow(x_, Int(2)) * y_ + x_).HasDegreeIn(x_, 2));
}

TEST_F(SymScalarServicesTest, CommonPolynomialVariable) {
    // Having no variable in common is reported by an error node, not by an exception, so callers
    // must look at the tag.
    EXPECT_TRUE((x_ + Int(1)).CommonPolyVar(y_ + Int(1)).IsTag(NodeTag::Error));
    // Both x and y occur in both expressions; one variable is returned, and it is x.
    const SymScalar common = (x_ * y_ + Int(1)).CommonPolyVar(y_ + z_ * x_);
    EXPECT_EQ(Show(common), L"x");
}

// --- Rewrites -----------------------------------------------------------------------------

TEST_F(SymScalarServicesTest, ExpansionGivesPinnedForms) {
    struct Case {
        SymScalar expression;
        std::wstring expanded;
    };
    // In (x+1)*(x-1) the two x terms cancel, leaving no zero term behind. The sine's argument is
    // reordered to 1+x although it is not expanded.
    const std::vector<Case> cases = {
        {Pow(x_ + Int(1), Int(2)), L"(1+(x*2)+x^2)"},
        {(x_ + y_) * (x_ - y_), L"(x^2+(y^2*-1))"},
        {Int(2) * (x_ + Int(3)), L"(6+(x*2))"},
        {(x_ + Int(1)) * (x_ + Int(-1)), L"(-1+x^2)"},
        // Only the polynomial skeleton is expanded: the sine's argument stays a power.
        {Sin(Pow(x_ + Int(1), Int(2)), false) + Pow(x_ + y_, Int(2)),
         L"(x^2+(y*x*2)+y^2+sin((1+x)^2))"},
        {Sqrt(Pow(x_ + Int(1), Int(2))), L"abs((1+x))"},
    };
    for (const Case& c : cases) {
        // Expand rewrites the handle it is called on, so it gets a copy and the case stays
        // available for the comparison of values.
        SymScalar handle = c.expression;
        const SymScalar expanded = handle.Expand();
        EXPECT_EQ(Show(expanded), c.expanded) << Show(c.expression);
        EXPECT_NEAR(Evaluate(expanded), Evaluate(c.expression), 1e-9) << Show(c.expression);
    }
}

TEST_F(SymScalarServicesTest, ExpansionRewritesTheHandleButNoSharedNode) {
    const SymScalar square = Pow(x_ + Int(1), Int(2));
    const SymScalar product = square * y_;
    const SymScalar other = product + z_;
    // The new handle shares its node with product, and other holds that node as an operand, so an
    // expansion made in place would show up in both.
    SymScalar handle = product;
    handle.Expand();
    // The handle holds the expansion (not simplified), the other holders what they had.
    EXPECT_FALSE(handle.Contains(square));
    EXPECT_TRUE(other.Contains(square));
    EXPECT_EQ(Show(product), L"((x+1)^2*y)");
}

// A sum of n distinct variables.
SymScalar SumOfVariables(int32_t n) {
    NaryRValue::OperandList terms;
    terms.reserve(static_cast<size_t>(n));
    // Distinct names keep the terms from being collected, so the operand count stays at n.
    for (int32_t i = 0; i < n; ++i) terms.push_back(Var(L"v" + std::to_wstring(i), 1));
    return SymScalar(new SumRValue(std::move(terms)));
}

TEST_F(SymScalarServicesTest, ExpansionLimitIsOnTheOperandsAtTheTop) {
    // A sum of exactly the maximum size is still accepted; the limit is passed only by more
    // operands than that.
    SymScalar exactly = SumOfVariables(SymScalar::kMaxExpandedOperands);
    EXPECT_EQ(exactly.Expand()->OperandCount(), SymScalar::kMaxExpandedOperands);

    // 19999 variables and a square that expands in place: 20001 operands refused,
    // the handle keeps what was expanded.
    SymScalar over = SumOfVariables(SymScalar::kMaxExpandedOperands);
    auto* terms = over.AsMutable<SumRValue>();
    // The last variable gives way to the square and y is added after it, which makes the sum one
    // operand longer than the limit even before the square is opened.
    terms->MutableOperands().back() = Pow(x_ + Int(1), Int(2));
    terms->MutableOperands().push_back(y_);
    EXPECT_THROW(over.Expand(), AlgebraException);
    // A caller that catches the exception holds a partly expanded sum: the square is gone and x^2
    // is already there. Whoever needs the old form must keep a copy beforehand.
    EXPECT_FALSE(over.Contains(Pow(x_ + Int(1), Int(2))));
    EXPECT_TRUE(over.Contains(Pow(x_, Int(2))));
}

TEST_F(SymScalarServicesTest, ExpandNumeratorAndDenominatorSeparately) {
    SymScalar handle = Pow(x_ + Int(1), Int(2)) / Pow(x_ - Int(1), Int(2));
    // A second handle keeps the quotient as it was built, to give the reference value 9 / 1 = 9 at
    // x = 2.
    const SymScalar original = handle;
    const SymScalar result = handle.ExpandNumDen();
    // The denominator is multiplied out under its power of -1, and the quotient is not divided
    // through.
    EXPECT_EQ(Show(result), L"((1+(x*2)+x^2)*(1+(x*-2)+x^2)^-1)");
    EXPECT_NEAR(Evaluate(result), Evaluate(original), 1e-9);
}

TEST_F(SymScalarServicesTest, TrigonometricRewrites) {
    SymScalar sum = Sin(x_ + y_, false);
    EXPECT_EQ(Show(sum.TrigExpand()), L"((cos(x)*sin(y))+(cos(y)*sin(x)))");

    // Half-angle tangents, only for arguments containing the angle.
    const std::vector<SymScalar> cases = {Sin(x_, false), Cos(Int(2) * x_, false), Sinh(x_ + y_),
                                          Cosh(x_), Sin(x_, true)};
    for (const SymScalar& c : cases) {
        SymScalar handle = c;
        const SymScalar substituted = handle.TanHalfAngleSubstitution(x_);
        // Circular functions turn into tangents and hyperbolic ones into hyperbolic tangents, so
        // either tag is accepted.
        EXPECT_TRUE(substituted.ContainsType(NodeTag::Tan) ||
                    substituted.ContainsType(NodeTag::Tanh))
            << Show(c);
        // Half-angle tangents have poles: cos(2*x) is rewritten in tan(x), which has none near
        // these points, the closest being at pi/2, about 1.57.
        for (double v : {0.3, 1.1, -0.7}) {
            EXPECT_NEAR(At(substituted, x_, v), At(c, x_, v), 1e-9) << Show(c) << " at " << v;
        }
    }
    // The sine does not contain x, and a tangent is left alone even though its argument is x, so
    // the text must not change at all.
    SymScalar other = Sin(y_, false) + Tan(x_, false);
    EXPECT_EQ(Show(other.TanHalfAngleSubstitution(x_)), Show(Sin(y_, false) + Tan(x_, false)));
}

TEST_F(SymScalarServicesTest, DegreeRadianConversionsRoundTrip) {
    struct Case {
        SymScalar expression;
        // Sines, cosines and tangents keep their value in degree mode; the inverse
        // functions are rescaled between the units.
        bool sameValueInDegrees;
    };
    // A false flag only skips the comparison of the value in degrees; the round trip is still
    // checked for that case.
    const std::vector<Case> cases = {
        {Sin(x_, false), true},
        {Cos(Int(2) * x_ + y_, false), true},
        {Tan(x_ - y_, false), true},
        {ASin(x_ / Int(4)), false},
        {ATan(x_ * y_), false},
        {ATan2(y_, x_), false},
        {Sin(x_, false) * Cos(ACos(x_ / Int(5)), false), false},
    };
    // Points where x keeps the sign of its current value: the simplification of the
    // two-argument arc tangent may depend on it.
    for (const Case& c : cases) {
        // The way back returns a simplified tree, so it is compared with the simplified original
        // and not with the expression as it was written.
        const SymScalar degrees = c.expression.ConvertRadianTrigsToDegree();
        const SymScalar back = degrees.ConvertDegreeTrigsToRadian();
        EXPECT_TRUE(AreCanonicallyEqual(back, c.expression.MutableNode().Simplify()))
            << Show(c.expression) << " came back as " << Show(back);
        // These points also keep x/4 and x/5 within [-1, 1], where the arc sine and arc cosine are
        // real: at 2.2 they are 0.55 and 0.44.
        for (double v : {0.4, 1.3, 2.2}) {
            EXPECT_NEAR(At(back, x_, v), At(c.expression, x_, v), 1e-9) << Show(c.expression);
            if (c.sameValueInDegrees) {
                EXPECT_NEAR(At(degrees, x_, v), At(c.expression, x_, v), 1e-9)
                    << Show(c.expression);
            }
        }
    }
    // The conversions work on copies.
    const SymScalar s = Sin(x_, false);
    s.ConvertRadianTrigsToDegree();
    EXPECT_EQ(Show(s), L"sin(x)");
}

TEST_F(SymScalarServicesTest, AngleUnits) {
    EXPECT_NEAR(Evaluate(DegreesToRadians(Int(90))), std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(Evaluate(RadiansToDegrees(PiConstant())), 180, 1e-12);

    SymScalarList assumptions;
    assumptions.Append(SymScalar(new RVAssumption(x_, RVAssumption::kPositive)));
    const SymScalar assumed(new RVExpressionWithAssumptions(x_, assumptions));
    // The conversion is applied inside the wrapper, so the result still carries its assumption and
    // operand 0 becomes 180*x/pi. The opposite conversion, checked below, gives a product at the
    // top instead.
    const SymScalar inDegrees = RadiansToDegrees(assumed);
    ASSERT_TRUE(inDegrees.IsTag(NodeTag::ExpressionWithAssumptions));
    EXPECT_EQ(Show(*inDegrees->OperandAt(0)), L"((180*x)*pi^-1)");
    EXPECT_EQ(inDegrees.As<RVExpressionWithAssumptions>()->Assumptions().Count(), 1);
    EXPECT_TRUE(DegreesToRadians(assumed).IsTag(NodeTag::Product));

    const SymScalar thirty = Int(30);
    // Without flags the number is taken as radians and comes back unchanged.
    EXPECT_NEAR(Evaluate(AngleQuantity(thirty, 0).Value()), 30, 1e-12);
    EXPECT_NEAR(Evaluate(AngleQuantity(thirty, AngleQuantity::kDegrees).Value()),
                std::numbers::pi / 6, 1e-12);
    // The supplement is taken in the unit of the input and the result is in radians: 180 - 30 =
    // 150 degrees is 5*pi/6. Without the degree flag, 1 becomes pi - 1.
    EXPECT_NEAR(
        Evaluate(
            AngleQuantity(thirty, AngleQuantity::kDegrees | AngleQuantity::kSupplement).Value()),
        5 * std::numbers::pi / 6, 1e-12);
    EXPECT_NEAR(Evaluate(AngleQuantity(Int(1), AngleQuantity::kSupplement).Value()),
                std::numbers::pi - 1, 1e-12);
}

TEST_F(SymScalarServicesTest, InertWrappersHideAtomsOfThePolynomialSkeleton) {
    const SymScalar original =
        Sqrt(x_) * y_ + Abs(z_) + SymScalar(HBReal(0.5)) + Sin(Sqrt(x_), false) + Pow(x_, Int(2));
    SymScalar e = original;
    // The returned marker names the wrappers of this pass; it has to be kept, because RemoveInert
    // takes off only the wrappers with the marker it is given.
    const int32_t first = e.MakeInert();
    EXPECT_EQ(Show(e), L"(x^2+sin(x^1/2)+inert(r0.5)+(inert(x^1/2)*y)+inert(abs(z)))");
    // The original's nodes are not touched.
    EXPECT_FALSE(original.ContainsType(NodeTag::Inert));
    // A wrapper passes the value of its operand through, so the expression can still be evaluated
    // while parts of it are inert.
    EXPECT_NEAR(Evaluate(e), Evaluate(original), 1e-12);

    // A second pass takes the next marker and never enters the first pass's wrappers.
    SymScalar twice = e + Sqrt(y_);
    const int32_t second = twice.MakeInert();
    EXPECT_EQ(second, first + 1);
    // Removing the first pass uncovers x^1/2, 0.5 and abs(z) but leaves y^1/2 wrapped, since that
    // one carries the second marker.
    twice.RemoveInert(first);
    EXPECT_EQ(Show(twice), L"(inert(y^1/2)+x^2+sin(x^1/2)+r0.5+(x^1/2*y)+abs(z))");
    twice.RemoveInert(second);
    EXPECT_TRUE(AreCanonicallyEqual(twice, original + Sqrt(y_)));

    e.RemoveInert(first);
    EXPECT_TRUE(AreCanonicallyEqual(e, original));
}

TEST_F(SymScalarServicesTest, StripAssumptionsMergesThemIntoTheList) {
    SymScalarList assumptions;
    assumptions.Append(SymScalar(new RVAssumption(x_, RVAssumption::kPositive)));
    const SymScalar assumed(new RVExpressionWithAssumptions(x_ + y_, assumptions));
    // The list already holds an assumption on y, so a count of 2 afterwards shows that the one on
    // x was added and nothing was replaced.
    OrderedSymScalarSet list;
    list.InsertOrdered(SymScalar(new RVAssumption(y_, RVAssumption::kNegative)));
    const SymScalar stripped = assumed.StripAssumptions(list);
    EXPECT_EQ(Show(stripped), L"(x+y)");
    EXPECT_EQ(list.Count(), 2);
    const SymScalar plain = x_ * y_;
    // With nothing to strip, the same node comes back and the list is not touched.
    EXPECT_TRUE(plain.StripAssumptions(list).SameNode(plain));
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(SymScalarServicesTest, UseVariableInstanceSharesOneNode) {
    // A different node with the same name and another value: matching goes by name, and afterwards
    // a value set on x_ counts at all these places.
    const SymScalar other = Var(L"x", 7);
    const SymScalar a = IV(L"a", other * y_);
    SymScalar e = Nary(NodeTag::Sum, {other, Sin(other, false), a});
    e.UseVariableInstance(x_);
    EXPECT_TRUE(e->OperandAt(0)->SameNode(x_));
    EXPECT_TRUE((*e->OperandAt(1))->OperandAt(0)->SameNode(x_));
    // Definitions of intermediate variables are reached too (in the shared node).
    EXPECT_TRUE(AsIV(a).Definition()->OperandAt(0)->SameNode(x_));
    EXPECT_TRUE(AsIV(a).Definition()->OperandAt(1)->SameNode(y_));

    // When the whole expression is the variable, the handle itself must be switched to the given
    // node.
    SymScalar same = Var(L"x", 9);
    same.UseVariableInstance(x_);
    EXPECT_TRUE(same.SameNode(x_));
}

// --- Evaluation -----------------------------------------------------------------------------

TEST_F(SymScalarServicesTest, EvaluateAtInjectsAValueWithoutKeepingIt) {
    const SymScalar e = Pow(x_, Int(2)) + y_;
    // 3^2 + 3 = 12, while the stored value and the cached one checked below both stay at 2.
    EXPECT_DOUBLE_EQ(At(e, x_, 3), 12);
    EXPECT_DOUBLE_EQ(x_.As<RVVariable>()->StoredValue().GetValue(), 2);
    EXPECT_DOUBLE_EQ(x_.Value().GetValue(), 2);
    EXPECT_TRUE(x_.As<RVVariable>()->HasValue());
    // The next counter raise gives the variable its own value back.
    EXPECT_DOUBLE_EQ(Evaluate(e), 7);

    // Not a plain variable: finite 0, nothing changed.
    const int32_t counter = ChangeCounter();
    EXPECT_DOUBLE_EQ(At(e, Int(3), 5), 0);
    EXPECT_DOUBLE_EQ(At(e, x_ + y_, 5), 0);
    EXPECT_EQ(ChangeCounter(), counter);

    // Several at once, with one raise of the counter.
    const SymScalar vars[] = {x_, y_};
    const HBReal values[] = {HBReal(4.0), HBReal(10.0)};
    // 4^2 + 10 = 26; raising the counter once per variable would fail the next check.
    EXPECT_DOUBLE_EQ(e.EvaluateAtMany(vars, values).GetValue(), 26);
    EXPECT_EQ(ChangeCounter(), counter + 1);
    EXPECT_DOUBLE_EQ(Evaluate(e), 7);
}

TEST_F(SymScalarServicesTest, SetVariableValueKeepsTheValue) {
    const SymScalar e = Pow(x_, Int(2)) + y_;
    const SymScalar other = x_ * z_;
    const int32_t counter = ChangeCounter();
    // 4^2 + 3 = 19. Unlike EvaluateAt, this call writes the stored value, so the product x*z built
    // earlier gives 4 * 5 = 20.
    EXPECT_DOUBLE_EQ(e.SetVariableValue(x_, HBReal(4.0)).GetValue(), 19);
    EXPECT_EQ(ChangeCounter(), counter + 1);
    // The variable keeps it, for every expression that shares it.
    EXPECT_DOUBLE_EQ(x_.As<RVVariable>()->StoredValue().GetValue(), 4);
    EXPECT_DOUBLE_EQ(Evaluate(other), 20);

    // Not a plain variable: finite 0, nothing changed.
    const int32_t later = ChangeCounter();
    EXPECT_DOUBLE_EQ(e.SetVariableValue(x_ + y_, HBReal(1.0)).GetValue(), 0);
    // A null handle is turned down in the same way as a sum, without being dereferenced.
    EXPECT_DOUBLE_EQ(e.SetVariableValue(SymScalar(nullptr), HBReal(1.0)).GetValue(), 0);
    EXPECT_EQ(ChangeCounter(), later);
    EXPECT_DOUBLE_EQ(x_.As<RVVariable>()->StoredValue().GetValue(), 4);
}

TEST_F(SymScalarServicesTest, AChangeOfAVariableReachesEveryExpressionAfterATraversal) {
    const SymScalar e = Pow(x_, Int(2)) + z_;
    EXPECT_DOUBLE_EQ(Evaluate(e), 9);
    // Setting the value alone is not enough: the counter must be raised after it, or the nodes
    // above x would still pass as current.
    x_.SetValue(HBReal(5.0));
    AdvanceChangeCounter();
    // A pass over e stamps its nodes; their cached values are from before the change.
    EXPECT_TRUE(e.Contains(z_, true));
    // 5^2 + 5 = 30. If the stamp left by the search were taken as proof of a fresh value, this
    // would still be 9.
    EXPECT_DOUBLE_EQ(e->RefreshedValue().GetValue(), 30);
}

TEST_F(SymScalarServicesTest, ReevaluateRefreshesTheHandleCaches) {
    const SymScalar a = IV(L"a", x_ * y_);
    SymScalar e = a + x_;
    // No raise of the counter follows, so the cached 2 * 3 + 2 = 8 stays until Reevaluate computes
    // 10 * 3 + 10 = 40.
    x_.SetValue(HBReal(10.0));
    EXPECT_DOUBLE_EQ(e.Value().GetValue(), 8);
    e.Reevaluate();
    EXPECT_DOUBLE_EQ(e.Value().GetValue(), 40);
}

TEST_F(SymScalarServicesTest, EvaluatingIntermediateVariablesSimplifiesSharedDefinitions) {
    const SymScalar a = IV(L"a", x_ + x_ + Int(0));
    const SymScalar elsewhere = a * y_;
    // The result keeps a as a reference and only folds 1 + 2. The definition is simplified in the
    // node that a shares with elsewhere, so that expression sees x*2 too, without being passed in.
    const SymScalar result = (a + Int(1) + Int(2)).EvaluateIntermediateVariables();
    EXPECT_EQ(Show(result), L"(3+[a])");
    EXPECT_EQ(Show(AsIV(a).Definition()), L"(x*2)");
    EXPECT_EQ(Show(AsIV(*elsewhere->OperandAt(0)).Definition()), L"(x*2)");
}

TEST_F(SymScalarServicesTest, SubstituteIntermediateVariablesContainingAPattern) {
    const SymScalar a = IV(L"a", x_ + Int(1));
    const SymScalar b = IV(L"b", y_ + Int(1));
    SymScalar e = a * b + a;
    // Only the definition of a contains x, so a is replaced by x+1 at both places and b stays a
    // reference. The value remains 3 * 4 + 3 = 15.
    const SymScalar result = e.SubstituteIVContaining(x_);
    EXPECT_FALSE(result.Contains(a));
    EXPECT_TRUE(result.Contains(b));
    EXPECT_NEAR(Evaluate(result), Evaluate(a * b + a), 1e-12);
}

TEST_F(SymScalarServicesTest, NormalizeAndSimplifyKeepsTheValue) {
    const SymScalar e = x_ / y_ + Int(1);
    const SymScalar normalized = e.NormalizeAndSimplify();
    // The two terms are brought over the common denominator y; at x = 2 and y = 3 both forms give
    // 5/3.
    EXPECT_EQ(Show(normalized), L"((x+y)*y^-1)");
    EXPECT_NEAR(Evaluate(normalized), Evaluate(e), 1e-12);
}

// --- Differentiation --------------------------------------------------------------------------

// Random expressions in x and y over the implemented kinds, each defined on the whole
// real line for moderate arguments.
class RandomExpressions {
  public:
    // The seed repeats the same expressions from run to run, but the standard leaves the algorithm
    // of uniform_int_distribution open, so another library may produce others.
    RandomExpressions(uint32_t seed, SymScalar x, SymScalar y)
        : random_(seed), x_(std::move(x)), y_(std::move(y)) {}

    // Recursion ends at depth 0, or earlier with a chance of one in four, which mixes shallow and
    // deep trees. The first operand is drawn before the switch, so the order of the random draws
    // is fixed.
    SymScalar Make(int depth) {
        if (depth == 0 || Pick(4) == 0) return Leaf();
        const SymScalar a = Make(depth - 1);
        switch (Pick(19)) {
            case 0:
                return a + Make(depth - 1);
            case 1:
                return a * Make(depth - 1);
            case 2:
                return a - Make(depth - 1);
            case 3:
                // The square plus 1 keeps the denominator at 1 or more, so there is no pole; the
                // roots, the logarithm and the negative power below are guarded in the same
                // manner.
                return a / (Pow(Make(depth - 1), Int(2)) + Int(1));
            case 4:
                return Pow(a, Int(2 + Pick(2)));
            case 5:
                return Sqrt(Pow(a, Int(2)) + Int(1));
            case 6:
                return Pow(Pow(a, Int(2)) + Int(2), Q(-3, 2));
            case 7:
                return -a;
            case 8:
                return Sin(a, Pick(2) == 0);
            case 9:
                return Cos(a, Pick(2) == 0);
            case 10:
                // The inner sine keeps the exponent within [-1, 1], so nested exponentials cannot
                // overflow; the hyperbolic sine and cosine below are bounded likewise.
                return Exp(Sin(a, false));
            case 11:
                return Log(Pow(a, Int(2)) + Int(1));
            case 12:
                return Sinh(Sin(a, false));
            case 13:
                return Cosh(Cos(a, false));
            case 14:
                return Tanh(a);
            case 15:
                return ATan(a);
            case 16:
                return ASinh(a);
            case 17:
                // Half a sine stays within [-1/2, 1/2], away from the ends at 1 and -1, where the
                // derivative of the arc sine is infinite.
                return ASin(Sin(a, false) / Int(2));
            default:
                return Intermediate(a);
        }
    }

  private:
    // The distribution includes both ends, hence n - 1: Pick(19) gives 0 to 18, and 18 reaches the
    // default branch. n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    SymScalar Leaf() {
        switch (Pick(5)) {
            case 0:
                return x_;
            case 1:
                return y_;
            case 2:
                // Gives -3 to 3, so zero and negative constants occur; the next case gives the
                // thirds from 1/3 to 5/3.
                return Int(Pick(7) - 3);
            case 3:
                return Q(static_cast<int16_t>(Pick(5) + 1), 3);
            default:
                return x_ * Int(Pick(3) + 1);
        }
    }

    SymScalar Intermediate(const SymScalar& definition) {
        // The counter gives each intermediate variable a name of its own, t0, t1 and so on, so two
        // different definitions never share one name.
        return IV(L"t" + std::to_wstring(next_++), definition);
    }

    std::mt19937 random_;
    SymScalar x_;
    SymScalar y_;
    int next_ = 0;
};

TEST_F(SymScalarServicesTest, DerivativesAgreeWithCentralDifferences) {
    RandomExpressions generate(20240517, x_, y_);
    // The points have their own generator, so a change to the expression kinds does not shift
    // where the functions are sampled.
    std::mt19937 points(7);
    std::uniform_real_distribution<double> where(-2.0, 2.0);
    int checked = 0;
    for (int i = 0; i < 300; ++i) {
        const SymScalar f = generate.Make(4);
        const SymScalar df = f.Differentiate(x_);
        for (int k = 0; k < 3; ++k) {
            const double v = where(points);
            // The error of a central difference falls with h squared, about 1e-10 here, while
            // rounding grows as 1/h; this step keeps both far below the tolerance for moderate
            // functions.
            const double h = 1e-5;
            const double fd = (At(f, x_, v + h) - At(f, x_, v - h)) / (2 * h);
            const double exact = At(df, x_, v);
            if (!std::isfinite(fd) || std::abs(fd) > 1e4) continue;  // near a steep point
            ++checked;
            // The tolerance is absolute for slopes up to 1 and relative above: a slope of 50 may
            // differ by 0.005.
            EXPECT_NEAR(exact, fd, 1e-4 * std::max(1.0, std::abs(fd)))
                << "f = " << Show(f) << "\nf' = " << Show(df) << "\nx = " << v;
        }
    }
    // There are 300 * 3 = 900 samples, so at most 99 may be skipped; without this check the test
    // could pass after skipping nearly everything.
    EXPECT_GT(checked, 800);
}

TEST_F(SymScalarServicesTest, DerivativeThroughIntermediateVariables) {
    const SymScalar a = IV(L"a", x_ * x_);
    const SymScalar e = a * y_ + Sin(a, false);
    const SymScalar d = e.Differentiate(x_);
    for (double v : {0.5, -1.5}) {
        // By the chain rule with a = v^2 and y = 3, the product gives 2*v*3 and the sine gives
        // cos(v^2)*2*v.
        EXPECT_NEAR(At(d, x_, v), 2 * v * 3 + std::cos(v * v) * 2 * v, 1e-9);
    }
    // z occurs neither in the expression nor in the definition of a, so the derivative is zero.
    EXPECT_DOUBLE_EQ(Evaluate(e.Differentiate(z_)), 0);
    // Differentiating by y after x: no memo of x is left over.
    EXPECT_NEAR(At(e.Differentiate(y_), x_, 1.5), 2.25, 1e-12);
}

// --- Output -----------------------------------------------------------------------------------

TEST_F(SymScalarServicesTest, MathMLWithDefinitionsListsEachIntermediateVariable) {
    const std::wstring content = L"<ci>e</ci>";
    // Without intermediate variables the content comes back as it is, with no list put around it.
    EXPECT_EQ((x_ + y_).ToMathMLWithDefinitions(content, 15), content);

    const SymScalar b = IV(L"b", x_ + Int(1));
    const SymScalar a = IV(L"a", b * Int(2));
    const std::wstring text = (a + b + a).ToMathMLWithDefinitions(content, 15);
    const std::wstring eq = L"<apply><eq/>";
    // A reverse search limited to position 0 is a test for a prefix: the content must come first,
    // followed directly by the first equation.
    ASSERT_EQ(text.rfind(L"<list>" + content + eq, 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 7), L"</list>");
    size_t count = 0;
    for (size_t at = text.find(eq); at != std::wstring::npos; at = text.find(eq, at + 1)) ++count;
    // One equation each for a and b, although a is used twice and b occurs both directly and
    // inside a's definition.
    EXPECT_EQ(count, 2u);
}

}  // namespace test_sym_scalar_services
}  // namespace qb
