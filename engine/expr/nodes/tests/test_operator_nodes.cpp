// Operator, relation and logic nodes: numeric values over the extended reals, the
// node factory and the fields Rebuild carries, derivatives (their pinned forms and
// central differences at seeded points), truth values of relations and their
// logical combinations, relation codes, the cross-multiplied forms of relations,
// and the choice nodes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/algebra/analysis_functionals.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/binary_operators.h"
#include "engine/expr/change_counter.h"
#include "engine/expr/nodes/difference_rvalue.h"
#include "engine/expr/nodes/divide_rvalue.h"
#include "engine/expr/nodes/either_or_rvalue.h"
#include "engine/expr/nodes/evaluate_at_rvalue.h"
#include "engine/expr/nodes/if_zero_rvalue.h"
#include "engine/expr/layout_options.h"
#include "engine/expr/nodes/logic_rvalue.h"
#include "engine/expr/nodes/power_rvalue.h"
#include "engine/expr/nodes/product_rvalue.h"
#include "engine/expr/nodes/relation_rvalue.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/expr/nodes/sum_rvalue.h"
#include "engine/expr/tests/operator_test_support.h"
#include "engine/expr/nodes/uminus_rvalue.h"
#include "engine/notation/layout/mui_object.h"

namespace qb {
namespace test_operator_nodes {

using namespace operator_test;

// The tables compare results against these with HBReal's own ==, and rows such as 0 / 0 expect
// that comparison to succeed for kUndef. Two indeterminate values therefore count as equal here,
// unlike two NaNs of type double.
const HBReal kInf(HBReal::Kind::PlusInfinity);
const HBReal kMinusInf(HBReal::Kind::MinusInfinity);
const HBReal kUndef(HBReal::Kind::Indeterminate);

// Turns a value into text for failure messages. GetValue is read in the default branch alone,
// after the three kinds without a finite number have been handled. std::to_string prints six
// decimals, so a tiny result such as 1e-300 shows as 0.000000.
std::string Describe(const HBReal& v) {
    switch (v.GetKind()) {
        case HBReal::Kind::PlusInfinity:
            return "+inf";
        case HBReal::Kind::MinusInfinity:
            return "-inf";
        case HBReal::Kind::Indeterminate:
            return "undef";
        default:
            return std::to_string(v.GetValue());
    }
}

// The code is passed on as it is, so tests can also build inequalities with codes outside 0 to 3,
// such as 7 and 9.
SymScalar Ineq(const SymScalar& a, const SymScalar& b, int32_t code) {
    return Node(new InequalityRValue(a, b, code));
}

class OperatorNodesTest : public ::testing::Test {
  protected:
    // Declared first, so it is constructed before the variables below and destroyed after them. By
    // the time its destructor runs, the fixture's own handles have let go of their nodes.
    NodeLeakCheck leaks_;
    // The starting values are part of several expected results: 1.5 cubed is the 3.375 of the
    // power test, and 1.5 / (1.7 + 1) is the 1.5 / 2.7 of the refresh test. Changing one here
    // means changing those numbers too.
    SymScalar x_ = Var(L"x", 1.5);
    SymScalar y_ = Var(L"y", 1.7);
    SymScalar z_ = Var(L"z", 0.3);
    SymScalar w_ = Var(L"w", 0.9);
};

// --- Numeric values ------------------------------------------------------------------------

struct ValueCase {
    const char* name;
    // Builds the node under test from operand handles and returns it as a raw pointer; the loop
    // hands that pointer to Node at once.
    std::function<RValue*(const std::vector<SymScalar>&)> make;
    std::vector<HBReal> operands;
    HBReal expected;
};

// Makes a builder for any node type whose constructor takes two operands. It reads o[0] and o[1]
// without a size check, so a table row that uses it must list at least two operands.
template <class T>
std::function<RValue*(const std::vector<SymScalar>&)> Binary() {
    return [](const std::vector<SymScalar>& o) { return new T(o[0], o[1]); };
}

// The code is captured by value because the returned function is stored in the table and runs long
// after this call has ended.
std::function<RValue*(const std::vector<SymScalar>&)> Inequality(int32_t code) {
    return
        [code](const std::vector<SymScalar>& o) { return new InequalityRValue(o[0], o[1], code); };
}

TEST_F(OperatorNodesTest, NumericValuesOverTheExtendedReals) {
    const auto uminus = [](const std::vector<SymScalar>& o) { return new UMinusRValue(o[0]); };
    const auto logicalNot = [](const std::vector<SymScalar>& o) {
        return new LogicalNotRValue(o[0]);
    };
    const auto ifZero = [](const std::vector<SymScalar>& o) {
        return new IfZeroRValue(o[0], o[1], o[2]);
    };
    // Points the rows pin down: a nonzero number over 0 is an infinity with the numerator's sign,
    // while 0 / 0 is undefined. Logic nodes want exact truth values, so 0.9999999 and 1 gives 0,
    // and not 1e-300 gives 0. The if-zero test has a tolerance instead: 5e-9 counts as zero and
    // picks 1, -2e-8 does not and picks 2. A comparison with an undefined side is 0, even undef >=
    // undef, though -inf >= -inf is 1.
    const std::vector<ValueCase> cases = {
        {"2 + 3", Binary<BinarySumRValue>(), {2, 3}, 5},
        {"inf + 1", Binary<BinarySumRValue>(), {kInf, 1}, kInf},
        {"inf + -inf", Binary<BinarySumRValue>(), {kInf, kMinusInf}, kUndef},
        {"2 * 3", Binary<BinaryProductRValue>(), {2, 3}, 6},
        {"0 * inf", Binary<BinaryProductRValue>(), {0, kInf}, kUndef},
        {"-2 * inf", Binary<BinaryProductRValue>(), {-2, kInf}, kMinusInf},
        {"5 - 3", Binary<DifferenceRValue>(), {5, 3}, 2},
        {"inf - inf", Binary<DifferenceRValue>(), {kInf, kInf}, kUndef},
        {"1 - -inf", Binary<DifferenceRValue>(), {1, kMinusInf}, kInf},
        {"6 / 3", Binary<DivideRValue>(), {6, 3}, 2},
        {"1 / 0", Binary<DivideRValue>(), {1, 0}, kInf},
        {"-1 / 0", Binary<DivideRValue>(), {-1, 0}, kMinusInf},
        {"1 / inf", Binary<DivideRValue>(), {1, kInf}, 0},
        {"0 / 0", Binary<DivideRValue>(), {0, 0}, kUndef},
        {"2 ^ 10", Binary<PowerRValue>(), {2, 10}, 1024},
        {"4 ^ 0.5", Binary<PowerRValue>(), {4, 0.5}, 2},
        {"inf ^ 2", Binary<PowerRValue>(), {kInf, 2}, kInf},
        {"2 ^ -inf", Binary<PowerRValue>(), {2, kMinusInf}, 0},
        {"-(3)", uminus, {3}, -3},
        {"-(inf)", uminus, {kInf}, kMinusInf},
        {"2 = 3", Binary<EqualRValue>(), {2, 3}, 0},
        {"2 < 3", Inequality(0), {2, 3}, 1},
        {"3 < 3", Inequality(0), {3, 3}, 0},
        {"3 <= 3", Inequality(1), {3, 3}, 1},
        {"inf >= 5", Inequality(2), {kInf, 5}, 1},
        {"inf > 5", Inequality(3), {kInf, 5}, 1},
        {"2 > inf", Inequality(3), {2, kInf}, 0},
        {"0.5 >= inf", Inequality(2), {0.5, kInf}, 0},
        {"-inf < -1e300", Inequality(0), {kMinusInf, -1e300}, 1},
        {"-inf >= -inf", Inequality(2), {kMinusInf, kMinusInf}, 1},
        {"undef <= 0", Inequality(1), {kUndef, 0}, 0},
        {"undef >= undef", Inequality(2), {kUndef, kUndef}, 0},
        {"code 7", Inequality(7), {1, 2}, 0},
        {"1 and 1", Binary<LogicalAndRValue>(), {1, 1}, 1},
        {"0.9999999 and 1", Binary<LogicalAndRValue>(), {0.9999999, 1}, 0},
        {"inf and 1", Binary<LogicalAndRValue>(), {kInf, 1}, 0},
        {"0 or 1", Binary<LogicalOrRValue>(), {0, 1}, 1},
        {"0 or 0", Binary<LogicalOrRValue>(), {0, 0}, 0},
        {"inf or 0", Binary<LogicalOrRValue>(), {kInf, 0}, 0},
        {"not 0", logicalNot, {0}, 1},
        {"not 1e-300", logicalNot, {1e-300}, 0},
        {"not undef", logicalNot, {kUndef}, 0},
        {"either 2 or 3", Binary<EitherOrRValue>(), {2, 3}, 2},
        {"2 at 3", Binary<EvaluateAtRValue>(), {2, 3}, 2},
        {"if 5e-9 is zero", ifZero, {5e-9, 1, 2}, 1},
        {"if -2e-8 is zero", ifZero, {-2e-8, 1, 2}, 2},
        {"if undef is zero", ifZero, {kUndef, 1, 2}, 2},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SymScalar> operands;
        for (const HBReal& v : c.operands) operands.push_back(Real(v));
        const SymScalar node = Node(c.make(operands));
        // From the handles' cached values, after a refresh, and with a variable set.
        EXPECT_TRUE(node.Value() == c.expected) << Describe(node.Value());
        // Moving the counter on before asking for a refreshed value makes the second check
        // exercise the refresh path rather than repeat the first one.
        AdvanceChangeCounter();
        EXPECT_TRUE(node->RefreshedValue() == c.expected) << Describe(node->RefreshedValue());
        // The operands are number leaves, so x_ does not occur in the node and setting it to 7
        // must leave the result unchanged.
        const HBReal with = node->EvaluateWith(x_, HBReal(7));
        EXPECT_TRUE(with == c.expected) << Describe(with);
    }
}

TEST_F(OperatorNodesTest, RefreshFollowsChangedVariables) {
    // This is x / (y + 1), with the sum nested one level down, so a change of y has to travel
    // through an inner node to reach the quotient.
    const SymScalar q = Node(new DivideRValue(x_, Node(new BinarySumRValue(y_, Int(1)))));
    AdvanceChangeCounter();
    EXPECT_DOUBLE_EQ(q->RefreshedValue().GetValue(), 1.5 / 2.7);
    // With y = -1 the denominator becomes exactly 0, and 1.5 / 0 is plus infinity. The counter is
    // advanced after the change and before the value is read again.
    y_.SetValue(HBReal(-1));
    AdvanceChangeCounter();
    EXPECT_TRUE(q->RefreshedValue() == kInf);
}

// --- Factory and fields --------------------------------------------------------------------

TEST_F(OperatorNodesTest, FactoryMakesEveryKindWithItsDefaults) {
    const NodeTag tags[] = {NodeTag::Difference, NodeTag::Power,         NodeTag::Divide,
                            NodeTag::BinarySum,  NodeTag::BinaryProduct, NodeTag::Equal,
                            NodeTag::Inequality, NodeTag::EvaluateAt,    NodeTag::UMinus,
                            NodeTag::EitherOr,   NodeTag::IfZero,        NodeTag::LogicalAnd,
                            NodeTag::LogicalOr,  NodeTag::LogicalNot};
    for (NodeTag tag : tags) {
        SCOPED_TRACE(NodeClassName(tag));
        // Create hands back a raw pointer that no handle holds yet, so the unique_ptr deletes the
        // node at the end of each pass.
        std::unique_ptr<RValue> node(RValueFactory::Create(ToInt(tag)));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->TypeTag(), tag);
        // The arity comes from the tag table and the operand count from the node itself, so the
        // two definitions are held to the same number for every kind listed.
        EXPECT_EQ(node->OperandCount(), ArityOfTag(tag));
    }
    std::unique_ptr<RValue> equal(RValueFactory::Create(ToInt(NodeTag::Equal)));
    // These defaults matter to the tests that follow: a field lost during a rebuild would show up
    // as the value a factory-made node starts with.
    EXPECT_FALSE(equal->As<EqualRValue>()->FirstFlag());
    EXPECT_TRUE(equal->As<EqualRValue>()->CrossMultiplies());
    std::unique_ptr<RValue> inequality(RValueFactory::Create(ToInt(NodeTag::Inequality)));
    // A new inequality starts as code 0, the "<" relation.
    EXPECT_EQ(inequality->As<InequalityRValue>()->RelationCode(), 0);

    // The SymScalar power builder goes through the factory.
    const SymScalar p = Pow(x_, Int(3));
    ASSERT_TRUE(p.IsTag(NodeTag::Power));
    EXPECT_DOUBLE_EQ(p.Value().GetValue(), 3.375);
    // The builder stores the handle it is given, so the power's base is the very node of x_ and
    // not an equal copy.
    EXPECT_TRUE(x_.SameNode(p.As<PowerRValue>()->Base()));
}

TEST_F(OperatorNodesTest, RebuildAndCopiesKeepTheKindsFields) {
    // Both flags are set to the opposite of the factory defaults (false, true). A rebuild that
    // dropped them would come back as (false, true) and fail both checks below.
    const SymScalar eq = Node(new EqualRValue(x_, y_, true, false));
    for (const SymScalar& copy :
         {eq->Substitute(x_, z_, false), eq->CopyStructure(), eq->SimplifyOperands()}) {
        const EqualRValue* e = copy.As<EqualRValue>();
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->FirstFlag());
        EXPECT_FALSE(e->CrossMultiplies());
    }
    // Code 2 is chosen for the same reason: a lost code would come back as the default 0.
    const SymScalar ineq = Ineq(x_, y_, InequalityRValue::kGreaterOrEqual);
    for (const SymScalar& copy : {ineq->Substitute(x_, z_, false), ineq->CopyStructure()}) {
        ASSERT_TRUE(copy.IsTag(NodeTag::Inequality));
        EXPECT_EQ(copy.As<InequalityRValue>()->RelationCode(), 2);
    }
}

TEST_F(OperatorNodesTest, ByteImagesKeepTheKindsFields) {
    // A deep copy goes through the expression byte image. Leaves are numbers and pi.
    const SymScalar a = Int(3);
    const SymScalar b = Pow(PiConstant(), 2);
    const SymScalar eq = Node(new EqualRValue(a, b, true, false));
    SymScalar eqCopy = eq;
    // The assignment above lets both handles share one node. DeepCopy then gives eqCopy a node of
    // its own and leaves eq alone, which the SameNode check confirms before the fields are
    // compared.
    eqCopy.DeepCopy();
    ASSERT_FALSE(eqCopy.SameNode(eq));
    const EqualRValue* e = eqCopy.As<EqualRValue>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->FirstFlag());
    EXPECT_FALSE(e->CrossMultiplies());
    EXPECT_TRUE(Same(e->Right(), b));

    // Code 9 names no relation but must still come back as 9: the byte image carries the number as
    // stored and does not force it into 0 to 3.
    for (int32_t code : {0, 1, 2, 3, 9}) {
        SymScalar copy = Ineq(a, b, code);
        copy.DeepCopy();
        ASSERT_TRUE(copy.IsTag(NodeTag::Inequality));
        EXPECT_EQ(copy.As<InequalityRValue>()->RelationCode(), code);
    }

    // The other kinds write their operands only; values and structure come back.
    const SymScalar mixed = Node(new IfZeroRValue(
        a - b, Node(new DivideRValue(Node(new UMinusRValue(a)), Pow(b, Q(1, 2)))),
        Node(new LogicalOrRValue(
            Node(new LogicalNotRValue(Ineq(a, b, 2))),
            Node(new EitherOrRValue(
                a, Node(new EvaluateAtRValue(b, Node(new EqualRValue(b, Int(1)))))))))));
    SymScalar mixedCopy = mixed;
    mixedCopy.DeepCopy();
    // Structure and value are checked separately, because two different trees can share a value.
    // Equal values alone would not show that each nested kind was restored.
    EXPECT_TRUE(Same(mixedCopy, mixed));
    EXPECT_TRUE(mixedCopy->NumericValue() == mixed->NumericValue());
}

// --- Derivatives: pinned forms -------------------------------------------------------------

TEST_F(OperatorNodesTest, DerivativesOfTheArithmeticKinds) {
    const SymScalar x = x_;
    const SymScalar y = y_;
    // Derivatives are compared after simplification, so the product and quotient rules may leave
    // terms such as a factor 1 without failing the test. The shape of the raw result is not pinned
    // here.
    EXPECT_TRUE(SameAfterSimplify(D(Node(new BinarySumRValue(Pow(x, 2), Int(3) * x)), x),
                                  Int(2) * x + Int(3)));
    EXPECT_TRUE(
        SameAfterSimplify(D(Node(new DifferenceRValue(Pow(x, 2), y * x)), x), Int(2) * x - y));
    EXPECT_TRUE(
        SameAfterSimplify(D(Node(new BinaryProductRValue(Pow(x, 2), y)), x), Int(2) * x * y));
    // By the quotient rule this is ((x + 1) - x) / (x + 1)^2. The numerator collapses to 1, which
    // leaves (x + 1)^-2.
    EXPECT_TRUE(
        SameAfterSimplify(D(Node(new DivideRValue(x, x + Int(1))), x), Pow(x + Int(1), Int(-2))));
    EXPECT_TRUE(SameAfterSimplify(D(Node(new UMinusRValue(Pow(x, 2))), x), Int(-2) * x));

    // Products, quotients and powers known not to depend on x answer integer 0.
    for (const SymScalar& f :
         {Node(new BinaryProductRValue(y, x - x)), Node(new DivideRValue(y, Int(2))),
          Node(new PowerRValue(y, Int(2)))}) {
        SCOPED_TRACE(ShowUtf8(f));
        const SymScalar d = D(f, x);
        if (f.IsTag(NodeTag::BinaryProduct)) {
            // x - x depends on x: the product rule runs, and its value is 0.
            EXPECT_FALSE(d.IsTag(NodeTag::Integer));
            EXPECT_TRUE(Simplified(d).IsZero());
            continue;
        }
        // The tag is tested as well as the value, so an unsimplified expression that merely equals
        // 0 would fail. For y / 2 and y^2 the answer must be the integer node itself.
        EXPECT_TRUE(d.IsTag(NodeTag::Integer) && d.IsZero()) << ShowUtf8(d);
    }
}

TEST_F(OperatorNodesTest, DerivativesOfRelationsAndChoicesKeepTheirParts) {
    const SymScalar x = x_;
    // The flags again differ from the defaults, so the checks below show that differentiation
    // copies them. Each side is differentiated on its own: x^3 = y becomes 3x^2 = 0, since y does
    // not depend on x.
    const SymScalar eq = Node(new EqualRValue(Pow(x, 3), y_, true, false));
    const SymScalar deq = D(eq, x);
    ASSERT_TRUE(deq.IsTag(NodeTag::Equal));
    EXPECT_TRUE(deq.As<EqualRValue>()->FirstFlag());
    EXPECT_FALSE(deq.As<EqualRValue>()->CrossMultiplies());
    EXPECT_TRUE(SameAfterSimplify(deq.As<EqualRValue>()->Left(), Int(3) * Pow(x, 2)));
    EXPECT_TRUE(deq.As<EqualRValue>()->Right().IsZero());

    // The relation is carried over unchanged while both sides are differentiated; no sign is
    // examined and the result remains an inequality.
    const SymScalar dineq = D(Ineq(Pow(x, 2), x, InequalityRValue::kGreater), x);
    ASSERT_TRUE(dineq.IsTag(NodeTag::Inequality));
    EXPECT_EQ(dineq.As<InequalityRValue>()->RelationCode(), InequalityRValue::kGreater);

    // The condition of an evaluate-at node is not differentiated: the same node.
    const SymScalar condition = Node(new EqualRValue(x, Int(2)));
    const SymScalar dat = D(Node(new EvaluateAtRValue(Pow(x, 2), condition)), x);
    ASSERT_TRUE(dat.IsTag(NodeTag::EvaluateAt));
    EXPECT_TRUE(dat.As<EvaluateAtRValue>()->Condition().SameNode(condition));
    EXPECT_TRUE(SameAfterSimplify(dat.As<EvaluateAtRValue>()->Expression(), Int(2) * x));

    // The test of an if-zero node stays; both values are differentiated.
    const SymScalar test = x - y_;
    const SymScalar dif = D(Node(new IfZeroRValue(test, Pow(x, 2), Pow(x, 3))), x);
    ASSERT_TRUE(dif.IsTag(NodeTag::IfZero));
    EXPECT_TRUE(dif.As<IfZeroRValue>()->Test().SameNode(test));
    EXPECT_TRUE(SameAfterSimplify(dif.As<IfZeroRValue>()->Otherwise(), Int(3) * Pow(x, 2)));

    // The two forms are different trees for the same function. Both are differentiated, so the
    // result is again a choice, with 2x on either side.
    const SymScalar deither = D(Node(new EitherOrRValue(Pow(x, 2), x * x)), x);
    ASSERT_TRUE(deither.IsTag(NodeTag::EitherOr));
    EXPECT_TRUE(SameAfterSimplify(deither->Operand1(), Int(2) * x));
    EXPECT_TRUE(SameAfterSimplify(deither->Operand2(), Int(2) * x));

    // The logic kinds pass differentiation on to their operands and keep their own kind, so the
    // derivative of a negated inequality is still a negated inequality.
    const SymScalar dnot = D(Node(new LogicalNotRValue(Ineq(x, y_, 0))), x);
    ASSERT_TRUE(dnot.IsTag(NodeTag::LogicalNot));
    EXPECT_TRUE(dnot->Operand1().IsTag(NodeTag::Inequality));
    const SymScalar dand = D(Node(new LogicalAndRValue(Ineq(x, y_, 0), Ineq(y_, x, 1))), x);
    EXPECT_TRUE(dand.IsTag(NodeTag::LogicalAnd));
    const SymScalar dor = D(Node(new LogicalOrRValue(Ineq(x, y_, 0), Ineq(y_, x, 1))), x);
    EXPECT_TRUE(dor.IsTag(NodeTag::LogicalOr));
}

// The forms below are one rule with vanishing terms left out. For x^x, u = v = x and u' = v' = 1,
// which gives (x + x ln x) x^(x - 1). For x^3, v' = 0 removes the logarithm and leaves 3x^2.
TEST_F(OperatorNodesTest, PowerDerivativeForms) {
    const SymScalar x = x_;
    // v u' u^(v - 1) for a constant exponent.
    EXPECT_TRUE(SameAfterSimplify(D(Pow(x, Int(3)), x), Int(3) * Pow(x, Int(2))));
    // u v' ln(u) u^(v - 1) for a constant base: 2 ln 2 2^(x - 1).
    EXPECT_TRUE(
        SameAfterSimplify(D(Pow(Int(2), x), x), Int(2) * Log(Int(2)) * Pow(Int(2), x - Int(1))));
    // (u' v + u v' ln u) u^(v - 1) otherwise.
    EXPECT_TRUE(SameAfterSimplify(D(Pow(x, x), x), (x + x * Log(x)) * Pow(x, x - Int(1))));
    // Without dependency marks the general rule still gives the derivative, and no
    // logarithm is built for a constant exponent.
    SymScalar unmarked = Pow(x, Int(4));
    // The functional works on the handle in place. The next line then calls Derivative on the node
    // directly instead of using D as the checks above do, so it sees the expression with its marks
    // cleared.
    ClearDependenciesFunctional().Apply(unmarked);
    EXPECT_TRUE(SameAfterSimplify(unmarked->Derivative(x), Int(4) * Pow(x, Int(3))));
}

TEST_F(OperatorNodesTest, NegatingAUnaryMinusGivesTheOperandBack) {
    const SymScalar m = Node(new UMinusRValue(x_));
    // Negation unwraps the node instead of adding a second minus, so repeated negation does not
    // grow the tree. Identity is checked, not just the value.
    EXPECT_TRUE((-m).SameNode(x_));
    EXPECT_DOUBLE_EQ((-m).Value().GetValue(), 1.5);
}

// --- Derivatives: central differences --------------------------------------------------------

struct DerivativeCase {
    const char* name;
    std::function<SymScalar(const SymScalar& x, const SymScalar& y)> make;
};

TEST_F(OperatorNodesTest, DerivativesMatchCentralDifferences) {
    // In the names, (+), (-), (*) and (/) stand for the two-operand node kinds built explicitly
    // with new, and plain signs for the operators of SymScalar.
    const std::vector<DerivativeCase> cases = {
        {"x^2 (+) 3x",
         [](auto& x, auto&) { return Node(new BinarySumRValue(Pow(x, 2), Int(3) * x)); }},
        {"x^3 (*) (x + y)",
         [](auto& x, auto& y) { return Node(new BinaryProductRValue(Pow(x, 3), x + y)); }},
        {"x^2 (-) 1/x",
         [](auto& x, auto&) { return Node(new DifferenceRValue(Pow(x, 2), Int(1) / x)); }},
        {"x (/) (x + 1)", [](auto& x, auto&) { return Node(new DivideRValue(x, x + Int(1))); }},
        {"(x^2 + y) (/) (x^3 + 2)",
         [](auto& x, auto& y) {
             return Node(new DivideRValue(Pow(x, 2) + y, Pow(x, 3) + Int(2)));
         }},
        {"x^3", [](auto& x, auto&) { return Node(new PowerRValue(x, Int(3))); }},
        {"x^-2", [](auto& x, auto&) { return Node(new PowerRValue(x, Int(-2))); }},
        {"2^x", [](auto& x, auto&) { return Node(new PowerRValue(Int(2), x)); }},
        {"x^x", [](auto& x, auto&) { return Node(new PowerRValue(x, x)); }},
        {"(x^2 + 1)^(1/2)",
         [](auto& x, auto&) { return Node(new PowerRValue(Pow(x, 2) + Int(1), Q(1, 2))); }},
        {"y^x", [](auto& x, auto& y) { return Node(new PowerRValue(y, x)); }},
        {"x^y", [](auto& x, auto& y) { return Node(new PowerRValue(x, y)); }},
        {"x^(2.5 real)", [](auto& x, auto&) { return Node(new PowerRValue(x, Real(2.5))); }},
        {"(x^2)^(x (-) 1)",
         [](auto& x, auto&) {
             return Node(new PowerRValue(Pow(x, 2), Node(new DifferenceRValue(x, Int(1)))));
         }},
        {"-(x^3)", [](auto& x, auto&) { return Node(new UMinusRValue(Pow(x, 3))); }},
        {"x^2 y at y = 2",
         [](auto& x, auto& y) {
             // The value of an evaluate-at node is that of its first operand, as the row "2 at 3"
             // above shows. With y still at 1.7 this is 1.7 x^2, not 2 x^2, for the function and
             // its derivative alike.
             return Node(new EvaluateAtRValue(Pow(x, 2) * y, Node(new EqualRValue(y, Int(2)))));
         }},
        {"either x^2 or x x",
         [](auto& x, auto&) { return Node(new EitherOrRValue(Pow(x, 2), x * x)); }},
        {"if x - 100 is zero: x^2, else x^3",
         [](auto& x, auto&) { return Node(new IfZeroRValue(x - Int(100), Pow(x, 2), Pow(x, 3))); }},
        {"x^2.5 (/) (x (*) (x + 1))",
         [](auto& x, auto&) {
             return Node(
                 new DivideRValue(Pow(x, Real(2.5)), Node(new BinaryProductRValue(x, x + Int(1)))));
         }},
    };
    // The seed is fixed so that a failure can be repeated. One generator serves the whole table,
    // so inserting a case shifts the points of those after it.
    std::mt19937 random(20240611);
    // The range keeps x positive, and x - h as well, so x^x, x^2.5 and 1/x stay finite and real.
    // It is also far from 100, so the if-zero case remains on its x^3 branch throughout.
    std::uniform_real_distribution<double> point(0.5, 3.0);
    for (const DerivativeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SymScalar f = c.make(x_, y_);
        const SymScalar df = D(f, x_);
        for (int i = 0; i < 12; ++i) {
            const double x0 = point(random);
            // The error of a central difference shrinks with h squared: for x^3 it gives 3x^2 +
            // h^2, off by 1e-10. A much smaller h would lose more to rounding in fp - fm than it
            // gains.
            const double h = 1e-5;
            const double fp = f->EvaluateWith(x_, HBReal(x0 + h)).GetValue();
            const double fm = f->EvaluateWith(x_, HBReal(x0 - h)).GetValue();
            const double numeric = (fp - fm) / (2 * h);
            const double symbolic = df->EvaluateWith(x_, HBReal(x0)).GetValue();
            // The bound is absolute for small slopes and relative for large ones: 1e-6 near slope
            // 0, but 2.8e-5 at slope 27.
            EXPECT_NEAR(symbolic, numeric, 1e-6 * (1 + std::fabs(numeric))) << "at x = " << x0;
        }
    }
}

// --- Truth values --------------------------------------------------------------------------

struct TruthCase {
    const char* name;
    // The sides are functions, so a row's operands are made when the loop reaches it.
    std::function<SymScalar()> left;
    std::function<SymScalar()> right;
    int32_t code;
    int32_t expected;
};

TEST_F(OperatorNodesTest, TruthValuesOfInequalities) {
    const SymScalar x = x_;
    const SymScalar y = y_;
    // The third argument is a sign mark, which the rows for p and n rely on. Values do not decide
    // variables: x > y stays undecided although x holds 1.5 and y holds 1.7.
    const SymScalar p = Var(L"p", 2, RValue::kSignNonNegative);
    const SymScalar n = Var(L"n", -2, RValue::kSignNegative);
    // Wraps an existing handle as a row's operand function. The handle is captured by value, so
    // the function does not refer to the parameter after the call.
    const auto c = [](const SymScalar& s) { return [s] { return s; }; };
    const auto xSquaredPlusOne = [x] { return Pow(x, 2) + Int(1); };
    const auto pi = [] { return PiConstant(); };
    constexpr int32_t U = kTruthUndecided, F = kTruthFalse, T = kTruthTrue;
    // Truth has three outcomes, and some rows differ from the numeric table. x < x is undecided,
    // not false, and code 7 is undecided where its numeric value is 0. Constants need a clear gap:
    // 1 against 1 + 5e-9 is undecided in both directions, while a gap of 1e-6 decides. Infinity
    // against itself satisfies >= but leaves > undecided.
    const std::vector<TruthCase> cases = {
        {"x <= x", c(x), c(x), 1, T},
        {"x >= x", c(x), c(x), 2, T},
        {"x < x", c(x), c(x), 0, U},
        {"x > x", c(x), c(x), 3, U},
        {"0 < 0", [] { return Int(0); }, [] { return Int(0); }, 0, F},
        {"0 <= 0", [] { return Int(0); }, [] { return Int(0); }, 1, T},
        {"0 >= 0", [] { return Int(0); }, [] { return Int(0); }, 2, T},
        {"0 > 0", [] { return Int(0); }, [] { return Int(0); }, 3, F},
        {"2 < 3", [] { return Int(2); }, [] { return Int(3); }, 0, T},
        {"2 <= 3", [] { return Int(2); }, [] { return Int(3); }, 1, T},
        {"2 >= 3", [] { return Int(2); }, [] { return Int(3); }, 2, F},
        {"2 > 3", [] { return Int(2); }, [] { return Int(3); }, 3, F},
        {"1 < 1 + 5e-9", [] { return Real(1.0); }, [] { return Real(1.0 + 5e-9); }, 0, U},
        {"1 > 1 + 5e-9", [] { return Real(1.0); }, [] { return Real(1.0 + 5e-9); }, 3, U},
        {"1 < 1 + 1e-6", [] { return Real(1.0); }, [] { return Real(1.0 + 1e-6); }, 0, T},
        {"pi > 3", pi, [] { return Int(3); }, 3, T},
        {"pi <= 3", pi, [] { return Int(3); }, 1, F},
        {"x^2 + 1 > 0", xSquaredPlusOne, [] { return Int(0); }, 3, T},
        {"x^2 + 1 <= 0", xSquaredPlusOne, [] { return Int(0); }, 1, F},
        {"0 < x^2 + 1", [] { return Int(0); }, xSquaredPlusOne, 0, T},
        {"0 >= x^2 + 1", [] { return Int(0); }, xSquaredPlusOne, 2, F},
        {"p > 0 (p marked non-negative)", c(p), [] { return Int(0); }, 3, T},
        {"n < 0 (n marked negative)", c(n), [] { return Int(0); }, 0, T},
        {"n >= 0", c(n), [] { return Int(0); }, 2, F},
        {"x > y", c(x), c(y), 3, U},
        {"inf > 5", [] { return Real(kInf); }, [] { return Int(5); }, 3, T},
        {"inf >= inf", [] { return Real(kInf); }, [] { return Real(kInf); }, 2, T},
        {"inf > inf", [] { return Real(kInf); }, [] { return Real(kInf); }, 3, U},
        {"code 7", [] { return Int(2); }, [] { return Int(3); }, 7, U},
    };
    for (const TruthCase& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(Ineq(t.left(), t.right(), t.code)->TruthValue(), t.expected);
    }
}

TEST_F(OperatorNodesTest, LogicalCombinationsOfTruthValues) {
    // Builds a fresh inequality with the wanted truth value: 2 < 3 is true, 3 < 2 is false, and x
    // < y between unmarked variables is undecided.
    const auto truth = [&](int32_t v) {
        switch (v) {
            case kTruthTrue:
                return Ineq(Int(2), Int(3), 0);
            case kTruthFalse:
                return Ineq(Int(3), Int(2), 0);
            default:
                return Ineq(x_, y_, 0);
        }
    };
    constexpr int32_t U = kTruthUndecided, F = kTruthFalse, T = kTruthTrue;
    struct Row {
        int32_t l, r, andValue, orValue;
    };
    // The rows cover all nine pairs. One false side settles "and", and one true side settles "or",
    // even when the other is undecided; otherwise an undecided side makes the result undecided.
    const Row rows[] = {
        {U, U, U, U}, {U, F, F, U}, {U, T, U, T}, {F, U, F, U}, {F, F, F, F},
        {F, T, F, T}, {T, U, U, T}, {T, F, F, T}, {T, T, T, T},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.l) + " with " + std::to_string(row.r));
        // Checks the helper first, so that a wrong operand stops the test here and is not mistaken
        // for a fault in the logic nodes.
        ASSERT_EQ(truth(row.l)->TruthValue(), row.l);
        EXPECT_EQ(Node(new LogicalAndRValue(truth(row.l), truth(row.r)))->TruthValue(),
                  row.andValue);
        EXPECT_EQ(Node(new LogicalOrRValue(truth(row.l), truth(row.r)))->TruthValue(), row.orValue);
    }
    EXPECT_EQ(Node(new LogicalNotRValue(truth(T)))->TruthValue(), F);
    EXPECT_EQ(Node(new LogicalNotRValue(truth(F)))->TruthValue(), T);
    EXPECT_EQ(Node(new LogicalNotRValue(truth(U)))->TruthValue(), U);
    // Undecided and false is false, so its negation is true: an undecided part deep in a condition
    // need not leave the whole undecided.
    EXPECT_EQ(
        Node(new LogicalNotRValue(Node(new LogicalAndRValue(truth(U), truth(F)))))->TruthValue(),
        T);

    // Conditions and non-conditions.
    EXPECT_TRUE(truth(T)->IsCondition());
    EXPECT_TRUE(Node(new LogicalNotRValue(truth(T)))->IsCondition());
    EXPECT_TRUE(Node(new LogicalOrRValue(truth(T), truth(F)))->IsCondition());
    const SymScalar equation = Node(new EqualRValue(x_, y_));
    // An equation does not count as a condition, and its truth value stays undecided, as does that
    // of a plain expression such as x^2.
    EXPECT_FALSE(equation->IsCondition());
    EXPECT_EQ(equation->TruthValue(), U);
    EXPECT_EQ(Pow(x_, 2)->TruthValue(), U);
}

TEST_F(OperatorNodesTest, RelationTextsBothWays) {
    EXPECT_EQ(InequalityRValue::RelationText(0), L"<");
    EXPECT_EQ(InequalityRValue::RelationText(1), L"\u2264");
    EXPECT_EQ(InequalityRValue::RelationText(2), L"\u2265");
    EXPECT_EQ(InequalityRValue::RelationText(3), L">");
    // Codes just outside either end of 0 to 3 give empty text.
    EXPECT_EQ(InequalityRValue::RelationText(4), L"");
    EXPECT_EQ(InequalityRValue::RelationText(-1), L"");
    // Matching is exact, and text that is not recognised falls back to 0: "=>" and "< " with a
    // trailing space both do. A result of 0 therefore does not prove that the text was "<". ASCII
    // and Unicode spellings share a code.
    const std::pair<const wchar_t*, int32_t> texts[] = {
        {L"<", 0},      {L">", 3}, {L"<=", 1}, {L"\u2264", 1}, {L">=", 2},
        {L"\u2265", 2}, {L"=", 0}, {L"", 0},   {L"=>", 0},     {L"< ", 0},
    };
    for (const auto& [text, code] : texts)
        EXPECT_EQ(InequalityRValue::RelationFromText(text), code);
    // The round trip holds for the four real relations. Code 4 would not survive it, as its empty
    // text reads back as 0.
    for (int32_t code = 0; code < 4; ++code) {
        EXPECT_EQ(InequalityRValue::RelationFromText(InequalityRValue::RelationText(code)), code);
    }
}

TEST_F(OperatorNodesTest, InequalitiesOfDifferentRelationsAreDifferentConditions) {
    // With the same operands in the same order, the relation code alone must tell x < y from x >
    // y.
    EXPECT_FALSE(AreCanonicallyEqual(Ineq(x_, y_, 0), Ineq(x_, y_, 3)));
    EXPECT_TRUE(AreCanonicallyEqual(Ineq(x_, y_, 1), Ineq(x_, y_, 1)));
    EXPECT_FALSE(AreCanonicallyEqual(Ineq(x_, y_, 1), Ineq(x_, z_, 1)));
}

// --- Cross-multiplied relations --------------------------------------------------------------

TEST_F(OperatorNodesTest, EquationCrossMultipliesFractions) {
    const SymScalar a = x_, b = y_, c = z_, d = w_;
    // Each side is multiplied by the other's denominator, so x/y = z/w becomes x w = z y. Both
    // flags are true, and the result must carry them on.
    const SymScalar eq = Node(new EqualRValue(a / b, c / d, true, true));
    const SymScalar normal = eq->NormalizeFraction();
    const EqualRValue* e = normal.As<EqualRValue>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->FirstFlag());
    EXPECT_TRUE(e->CrossMultiplies());
    EXPECT_TRUE(SameAfterSimplify(e->Left(), a * d));
    EXPECT_TRUE(SameAfterSimplify(e->Right(), c * b));

    const SymScalar kept = Node(new EqualRValue(a / b, c / d, false, false));
    // With cross-multiplication switched off the very same node comes back, not a rebuilt equal
    // one.
    EXPECT_TRUE(kept->NormalizeFraction().SameNode(kept));
}

TEST_F(OperatorNodesTest, InequalityCrossMultipliesWithTheDenominatorsSigns) {
    const SymScalar positive = Var(L"p", 2, RValue::kSignNonNegative);
    const SymScalar negative = Var(L"n", -2, RValue::kSignNegative);

    // x/2 < y/3 becomes 3x < 2y.
    const SymScalar plain =
        Ineq(x_ / Int(2), y_ / Int(3), InequalityRValue::kLess)->NormalizeFraction();
    ASSERT_TRUE(plain.IsTag(NodeTag::Inequality));
    EXPECT_EQ(plain.As<InequalityRValue>()->RelationCode(), InequalityRValue::kLess);
    // Both sides are multiplied by 2 * 3 = 6, which is positive, so the relation stands: 6 * x/2 =
    // 3x and 6 * y/3 = 2y.
    EXPECT_TRUE(SameAfterSimplify(plain->Operand1(), Int(3) * x_));
    EXPECT_TRUE(SameAfterSimplify(plain->Operand2(), Int(2) * y_));

    // x/p < 1 with p > 0 keeps the relation: x < p.
    const SymScalar kept =
        Ineq(x_ / positive, Int(1), InequalityRValue::kLess)->NormalizeFraction();
    ASSERT_TRUE(kept.IsTag(NodeTag::Inequality));
    EXPECT_EQ(kept.As<InequalityRValue>()->RelationCode(), InequalityRValue::kLess);
    EXPECT_TRUE(SameAfterSimplify(kept->Operand1(), x_));
    EXPECT_TRUE(SameAfterSimplify(kept->Operand2(), positive));

    // x/n <= 1 with n < 0 turns round: x >= n. At x = 3, n = -2 both hold.
    const SymScalar original = Ineq(x_ / negative, Int(1), InequalityRValue::kLessOrEqual);
    const SymScalar turned = original->NormalizeFraction();
    ASSERT_TRUE(turned.IsTag(NodeTag::Inequality));
    EXPECT_EQ(turned.As<InequalityRValue>()->RelationCode(), InequalityRValue::kGreaterOrEqual);
    EXPECT_TRUE(SameAfterSimplify(turned->Operand1(), x_));
    EXPECT_TRUE(SameAfterSimplify(turned->Operand2(), negative));
    // With n = -2 both forms mean x >= -2, and the points lie on both sides of that bound: -3
    // gives 0 on each side (1.5 <= 1 fails), while 3, -1 and 10 give 1.
    for (double x0 : {3.0, -3.0, -1.0, 10.0}) {
        EXPECT_EQ(original->EvaluateWith(x_, HBReal(x0)).GetValue(),
                  turned->EvaluateWith(x_, HBReal(x0)).GetValue())
            << "at x = " << x0;
    }

    // With both denominators negative the relation stays.
    const SymScalar both =
        Ineq(x_ / negative, y_ / negative, InequalityRValue::kGreater)->NormalizeFraction();
    ASSERT_TRUE(both.IsTag(NodeTag::Inequality));
    // Each negative denominator turns the relation once, and two turns cancel, so ">" is still
    // ">".
    EXPECT_EQ(both.As<InequalityRValue>()->RelationCode(), InequalityRValue::kGreater);

    // A denominator of unknown sign: the inequality is left as it is.
    const SymScalar unknown = Ineq(x_ / z_, Int(1), InequalityRValue::kLess);
    // z holds 0.3, but a current value does not settle a sign; the variable has no sign mark, so
    // turning or keeping the relation could be wrong for another value.
    EXPECT_TRUE(unknown->NormalizeFraction().SameNode(unknown));
}

// --- Choice nodes ----------------------------------------------------------------------------

TEST_F(OperatorNodesTest, IfZeroSimplifiesOnlyOnAnExactZeroTest) {
    const SymScalar zeroTest = Node(
        new IfZeroRValue(Int(0), Node(new ProductRValue(NaryRValue::OperandList{x_, Int(1)})), y_));
    // The test is the integer 0, so the choice collapses to its second operand, and the product x
    // * 1 is reduced to x as well.
    const SymScalar chosen = Simplified(zeroTest);
    EXPECT_TRUE(Same(chosen, x_));

    const SymScalar nonZero = Node(new IfZeroRValue(Int(3), x_, y_));
    // A constant test that is plainly not zero does not trigger the opposite choice: the node is
    // kept instead of becoming y.
    EXPECT_TRUE(SimplifyTop(nonZero).IsTag(NodeTag::IfZero));

    // A test whose value is 5e-9 evaluates to the when-zero value but is kept.
    const SymScalar small = Var(L"s", 5e-9);
    const SymScalar nearZero = Node(new IfZeroRValue(small, x_, y_));
    EXPECT_DOUBLE_EQ(nearZero.Value().GetValue(), 1.5);
    // The variable can be given another value later, so choosing a branch from its present one
    // would fix an answer that may stop being true.
    const SymScalar kept = nearZero.MutableNode().SimplifyNode();
    EXPECT_TRUE(kept.SameNode(nearZero));
}

TEST_F(OperatorNodesTest, EitherOrPrefersTheSmallerForm) {
    const SymScalar four = Node(new ProductRValue(NaryRValue::OperandList{x_, y_, z_}));
    const SymScalar five = Node(new SumRValue(NaryRValue::OperandList{x_, y_, z_, w_}));
    const SymScalar fiveToo = Node(new ProductRValue(NaryRValue::OperandList{x_, y_, z_, w_}));
    // A variable counts itself and the integer 0 it carries (SymScalar::NodeCount).
    EXPECT_EQ(four.NodeCount(), 7);
    EXPECT_EQ(five.NodeCount(), 9);
    // The forms count 1 + 3 * 2 = 7 and 1 + 4 * 2 = 9 nodes. The smaller one wins from either
    // position, which is why the check is repeated with the operands swapped.
    EXPECT_TRUE(Node(new EitherOrRValue(four, five))
                    .As<EitherOrRValue>()
                    ->PreferredBranch()
                    .SameNode(four));
    EXPECT_TRUE(Node(new EitherOrRValue(five, four))
                    .As<EitherOrRValue>()
                    ->PreferredBranch()
                    .SameNode(four));
    // Both forms count 9 nodes, and the tie goes to the second operand.
    EXPECT_TRUE(Node(new EitherOrRValue(five, fiveToo))
                    .As<EitherOrRValue>()
                    ->PreferredBranch()
                    .SameNode(fiveToo));
    // A nested choice counts as its smaller form.
    EXPECT_EQ(Node(new EitherOrRValue(five, x_)).NodeCount(), 2);
    // The minus adds one node to the 7 of the smaller branch. The choice node itself and its
    // larger branch add nothing.
    EXPECT_EQ(Node(new UMinusRValue(Node(new EitherOrRValue(four, five)))).NodeCount(), 8);
    // Variables weigh two nodes: x y (5) against 1 + 2 + 3 + 4 (5) is a tie, which
    // picks the second form.
    const SymScalar numbers =
        Node(new SumRValue(NaryRValue::OperandList{Int(1), Int(2), Int(3), Int(4)}));
    const SymScalar product = Node(new ProductRValue(NaryRValue::OperandList{x_, y_}));
    EXPECT_TRUE(Node(new EitherOrRValue(product, numbers))
                    .As<EitherOrRValue>()
                    ->PreferredBranch()
                    .SameNode(numbers));
}

TEST_F(OperatorNodesTest, ChoiceNodesLayOutTheShownForm) {
    const LayoutOptions options;
    const MUIRef shown = Node(new IfZeroRValue(x_, y_, z_))->BuildLayout(options);
    // The layout shows the third operand alone, the value for a nonzero test; neither the test nor
    // the when-zero value appears.
    EXPECT_EQ(shown->ToLinearText(), z_->BuildLayout(options)->ToLinearText());
    const MUIRef preferred =
        Node(new EitherOrRValue(Node(new SumRValue(NaryRValue::OperandList{x_, y_})), w_))
            ->BuildLayout(options);
    // w counts 2 nodes against 5 for x + y, so the layout follows PreferredBranch and shows w by
    // itself.
    EXPECT_EQ(preferred->ToLinearText(), w_->BuildLayout(options)->ToLinearText());
    // Relations are rows, quotients fractions.
    EXPECT_EQ(Node(new EqualRValue(x_, y_))->BuildLayout(options)->ToLinearText(), L"x=y");
    const MUIRef quotient = Node(new DivideRValue(x_, y_))->BuildLayout(options);
    EXPECT_EQ(quotient->Kind(), kMUIKindDivide);
    // The linear text puts each part of a fraction in parentheses, even a single variable, so the
    // two parts stay distinct when written on one line.
    EXPECT_EQ(quotient->ToLinearText(), L"(x)/(y)");
}

}  // namespace test_operator_nodes
}  // namespace qb
