// Exact values of the inverse trigonometric functions: every row of the three lookup
// tables (by form and by value, directly and through the node simplification), the
// rules of the arc sine, arc cosine and arc tangent nodes, and the rewriting of the
// two-argument arc tangent by the signs of its operands.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "engine/algebra/hbreal_reevaluate_functional.h"
#include "engine/algebra/inverse_trig_lookup.h"
#include "engine/algebra/tests/function_test_support.h"
#include "engine/expr/nodes/atan2_rvalue.h"
#include "engine/expr/nodes/inverse_trig_rvalue.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/nodes/trig_rvalue.h"

namespace qb {
namespace test_inverse_trig_lookup {

using namespace function_test;

constexpr double kPi = std::numbers::pi;

SymScalar R(int32_t n) { return Sqrt(I(n)); }

// (p/q) pi in canonical form.
SymScalar PiTimes(int32_t p, int32_t q) {
    return Simplified(SymScalar(new RVRational(BigInteger(p), BigInteger(q))) * PiConstant());
}

// Whether s is (p/q) pi in canonical form (as the simplifier writes it).
::testing::AssertionResult IsPiTimes(const SymScalar& s, int32_t p, int32_t q) {
    if (AreCanonicallyEqual(s, PiTimes(p, q))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << DescribeNarrow(s) << " is not " << p << "/" << q << " pi";
}

struct LookupRow {
    const char* name;
    SymScalar argument;
    int32_t p, q;  // the angle (p/q) pi
};

enum class Table { kASin, kACos, kATan };

std::vector<LookupRow> Rows(Table table) {
    switch (table) {
        case Table::kACos:
            return {{"1/sqrt(2)", I(1) / R(2), 1, 4}, {"sqrt(3)/2", R(3) / I(2), 1, 6}};
        case Table::kASin:
            return {{"1/sqrt(2)", I(1) / R(2), 1, 4}, {"sqrt(3)/2", R(3) / I(2), 1, 3}};
        case Table::kATan:
            return {{"1/sqrt(3)", I(1) / R(3), 1, 6},
                    {"sqrt(3)", R(3), 1, 3},
                    {"2 - sqrt(3)", I(2) - R(3), 1, 12},
                    {"2 + sqrt(3)", I(2) + R(3), 5, 12}};
    }
    return {};
}

bool FindIn(Table table, const SymScalar& x, SymScalar& angle) {
    switch (table) {
        case Table::kASin:
            return ASinTable().Find(x, angle);
        case Table::kACos:
            return ACosTable().Find(x, angle);
        case Table::kATan:
            return ATanTable().Find(x, angle);
    }
    return false;
}

SymScalar Function(Table table, const SymScalar& x) {
    switch (table) {
        case Table::kASin:
            return ASin(x);
        case Table::kACos:
            return ACos(x);
        case Table::kATan:
            return ATan(x);
    }
    return x;
}

void CheckTable(Table table, const char* name) {
    for (const LookupRow& row : Rows(table)) {
        const std::string what = std::string(name) + "(" + row.name + ")";
        const double expected = row.p * kPi / row.q;
        // The node simplification simplifies the argument first, so the table is
        // asked with simplified arguments: the simplified and the expanded forms are
        // found.
        for (const SymScalar& form : {Simplified(row.argument), SymScalar(row.argument).Expand()}) {
            SymScalar angle = I(99);
            ASSERT_TRUE(FindIn(table, form, angle)) << what << " as " << DescribeNarrow(form);
            EXPECT_TRUE(AreCanonicallyEqual(angle, PiTimes(row.p, row.q)))
                << what << ": " << DescribeNarrow(angle);
            EXPECT_NEAR(expected, EvaluateDouble(angle), 1e-15) << what;
        }
        // Through the node, from the argument as built.
        const SymScalar simplified = Simplified(Function(table, row.argument));
        EXPECT_TRUE(AreCanonicallyEqual(simplified, PiTimes(row.p, row.q)))
            << what << ": " << DescribeNarrow(simplified);
        EXPECT_NEAR(expected, EvaluateDouble(simplified), 1e-15) << what;
    }
}

TEST(InverseTrigLookup, EveryArcCosineRow) { CheckTable(Table::kACos, "arccos"); }

TEST(InverseTrigLookup, EveryArcSineRow) { CheckTable(Table::kASin, "arcsin"); }

TEST(InverseTrigLookup, EveryArcTangentRow) { CheckTable(Table::kATan, "arctan"); }

TEST(InverseTrigLookup, OtherArgumentsAreNotFound) {
    const SymScalar x = Var(L"x", 0.5);
    for (const SymScalar& probe :
         {R(2), I(2) * R(3), Simplified(R(3) / I(3) + I(1)), x, Rational(1, 3)}) {
        SymScalar angle = I(99);
        EXPECT_FALSE(ATanSymScalarLookup().Find(probe, angle)) << DescribeNarrow(probe);
        EXPECT_FALSE(ASinSymScalarLookup().Find(probe, angle)) << DescribeNarrow(probe);
        EXPECT_EQ(99, angle.Value().GetValue());
    }
    // arctan(sqrt(2)) has no row and stays.
    const SymScalar kept = Simplified(ATan(R(2)));
    ASSERT_TRUE(kept.IsTag(NodeTag::ATan)) << DescribeNarrow(kept);
    EXPECT_NEAR(std::atan(std::sqrt(2.0)), EvaluateDouble(kept), 1e-15);
    // The arc cosine's 1/sqrt(2) row does not answer for sqrt(3)/2 and the other way
    // round: the first matching row wins and rows never match the same argument.
    SymScalar angle;
    ASSERT_TRUE(ACosSymScalarLookup().Find(Simplified(R(3) / I(2)), angle));
    EXPECT_TRUE(IsPiTimes(angle, 1, 6));
}

TEST(InverseTrigLookup, ATableIsBuiltFromExpandedNegations) {
    // A lookup with one row set by hand: the key is -argument expanded, so probes are
    // compared after adding them to it.
    SymScalarLookup lookup(1);
    EXPECT_EQ(1, lookup.Count());
    SymScalar value;
    // An unset row holds 0: only a probe of 0 matches it.
    EXPECT_TRUE(lookup.Find(I(0), value));
    EXPECT_TRUE(value.IsZero());
    const SymScalar x = Var(L"x", 0.5);
    lookup.Set(0, (x + I(1)) * (x - I(1)), I(7));
    EXPECT_TRUE(lookup.Find((Pow(x, I(2)) - I(1)).Expand(), value));
    EXPECT_EQ(7, value.Value().GetValue());
    EXPECT_FALSE(lookup.Find(x, value));
}

// --- Rules of the nodes ----------------------------------------------------------------------

TEST(InverseTrigRules, ArcSine) {
    const SymScalar zero = Simplified(ASin(I(0)));
    EXPECT_TRUE(zero.IsTag(NodeTag::Integer) && zero.IsZero());
    EXPECT_TRUE(IsPiTimes(Simplified(ASin(I(1))), 1, 2));
    EXPECT_TRUE(IsPiTimes(Simplified(ASin(Rational(1, 2))), 1, 6));
    // Odd: arcsin(-1/2) = -pi/6, arcsin(-1) = -pi/2, arcsin(-sqrt(3)/2) = -pi/3.
    EXPECT_TRUE(IsPiTimes(Simplified(ASin(Rational(-1, 2))), -1, 6));
    EXPECT_TRUE(IsPiTimes(Simplified(ASin(I(-1))), -1, 2));
    EXPECT_TRUE(IsPiTimes(Simplified(ASin(-(R(3) / I(2)))), -1, 3));
    // A real number is evaluated.
    const SymScalar r = Simplified(ASin(Real(0.25)));
    ASSERT_TRUE(r.IsTag(NodeTag::Real));
    EXPECT_DOUBLE_EQ(std::asin(0.25), r->NumericValue().GetValue());
    // Other arguments stay.
    const SymScalar x = Var(L"x", 0.3);
    EXPECT_TRUE(Simplified(ASin(x)).IsTag(NodeTag::ASin));
    EXPECT_TRUE(Simplified(ASin(Rational(1, 3))).IsTag(NodeTag::ASin));
}

TEST(InverseTrigRules, ArcCosine) {
    EXPECT_TRUE(IsPiTimes(Simplified(ACos(I(0))), 1, 2));
    const SymScalar zero = Simplified(ACos(I(1)));
    EXPECT_TRUE(zero.IsTag(NodeTag::Integer) && zero.IsZero());
    EXPECT_TRUE(IsPiTimes(Simplified(ACos(I(-1))), 1, 1));
    EXPECT_TRUE(IsPiTimes(Simplified(ACos(Rational(1, 2))), 1, 3));
    // arccos(-1/2) = pi - pi/3.
    const SymScalar m = Simplified(ACos(Rational(-1, 2)));
    EXPECT_TRUE(IsPiTimes(m, 2, 3));
    EXPECT_NEAR(2 * kPi / 3, EvaluateDouble(m), 1e-15);
    EXPECT_TRUE(IsPiTimes(Simplified(ACos(-(R(3) / I(2)))), 5, 6));
    EXPECT_TRUE(IsPiTimes(Simplified(ACos(-(I(1) / R(2)))), 3, 4));
    const SymScalar r = Simplified(ACos(Real(-0.25)));
    ASSERT_TRUE(r.IsTag(NodeTag::Real));
    EXPECT_DOUBLE_EQ(std::acos(-0.25), r->NumericValue().GetValue());
    EXPECT_TRUE(Simplified(ACos(Var(L"x", 0.2))).IsTag(NodeTag::ACos));
}

TEST(InverseTrigRules, ArcTangent) {
    const SymScalar zero = Simplified(ATan(I(0)));
    EXPECT_TRUE(zero.IsTag(NodeTag::Integer) && zero.IsZero());
    EXPECT_TRUE(IsPiTimes(Simplified(ATan(I(1))), 1, 4));
    EXPECT_TRUE(IsPiTimes(Simplified(ATan(I(-1))), -1, 4));
    EXPECT_TRUE(IsPiTimes(Simplified(ATan(-R(3))), -1, 3));
    EXPECT_TRUE(IsPiTimes(Simplified(ATan(R(3) - I(2))), -1, 12));
    // The infinities.
    const SymScalar plus(new RVInfiniteNumber(1));
    const SymScalar minus(new RVInfiniteNumber(-1));
    EXPECT_TRUE(IsPiTimes(Simplified(ATan(plus)), 1, 2));
    EXPECT_TRUE(IsPiTimes(Simplified(ATan(minus)), -1, 2));
    EXPECT_NEAR(-kPi / 2, EvaluateDouble(Simplified(ATan(minus))), 1e-15);
    // The indeterminate value has no arc tangent.
    const SymScalar indeterminate(new RVIndeterminate);
    const SymScalar i = Simplified(ATan(indeterminate));
    EXPECT_TRUE(i.IsTag(NodeTag::Indeterminate)) << DescribeNarrow(i);
    EXPECT_TRUE(i->NumericValue().IsIndeterminate());
    // A leading minus sign: arctan(-x) = -arctan(x).
    const SymScalar x = Var(L"x", 0.4);
    const SymScalar n = Simplified(ATan(-x));
    EXPECT_TRUE(AreCanonicallyEqual(n, Simplified(-ATan(x)))) << DescribeNarrow(n);
    EXPECT_NEAR(-std::atan(0.4), EvaluateDouble(n), 1e-15);
    const SymScalar r = Simplified(ATan(Real(3.0)));
    ASSERT_TRUE(r.IsTag(NodeTag::Real));
    EXPECT_DOUBLE_EQ(std::atan(3.0), r->NumericValue().GetValue());
}

TEST(InverseTrigRules, ResultsKeepTheValueOfTheNode) {
    const std::vector<SymScalar> arguments = {
        I(0),        I(1),         I(-1),       Rational(1, 2), Rational(-1, 2),
        R(3) / I(2), -R(3) / I(2), I(1) / R(2), -(I(1) / R(2)), R(3),
        I(2) - R(3), R(3) - I(2),  I(2) + R(3), Rational(1, 3), Rational(-2, 3),
        I(1) / R(3), R(2),         Real(0.75),  I(3),           -R(2) / I(5),
    };
    for (const SymScalar& a : arguments) {
        for (const SymScalar& node : {ASin(a), ACos(a), ATan(a)}) {
            const double before = EvaluateDouble(node);
            if (std::isnan(before) || !Evaluate(node).IsFinite()) continue;
            const SymScalar s = Simplified(node);
            EXPECT_NEAR(before, EvaluateDouble(s), 1e-14)
                << DescribeNarrow(node) << " -> " << DescribeNarrow(s);
        }
    }
}

// --- Two-argument arc tangent ----------------------------------------------------------------

TEST(ATan2Rules, RealOperandsAreEvaluated) {
    const SymScalar s = Simplified(ATan2(Real(-1.0), Real(-2.0)));
    ASSERT_TRUE(s.IsTag(NodeTag::Real));
    EXPECT_DOUBLE_EQ(std::atan2(-1.0, -2.0), s->NumericValue().GetValue());
}

TEST(ATan2Rules, AxisAndQuadrants) {
    const SymScalar y = Var(L"y", 1);
    // x exactly 0: +-pi/2 by the sign of y.
    EXPECT_TRUE(IsPiTimes(Simplified(ATan2(I(-3), I(0))), -1, 2));
    EXPECT_TRUE(IsPiTimes(Simplified(ATan2(I(3), I(0))), 1, 2));
    // Exact operands in every quadrant: the arc tangent of the quotient, plus or minus
    // pi on the left.
    struct Case {
        int32_t y, x;
        int32_t p, q;
    };
    for (const Case c : {Case{1, 1, 1, 4}, Case{1, -1, 3, 4}, Case{-1, -1, -3, 4},
                         Case{-1, 1, -1, 4}, Case{0, -2, 1, 1}}) {
        const SymScalar s = Simplified(ATan2(I(c.y), I(c.x)));
        EXPECT_TRUE(IsPiTimes(s, c.p, c.q)) << c.y << ", " << c.x;
        EXPECT_NEAR(std::atan2(c.y, c.x), EvaluateDouble(s), 1e-15);
    }
    // Symbolic operands: decided by their current values.
    for (const double yv : {0.7, -0.7}) {
        for (const double xv : {2.0, -2.0}) {
            SymScalar yy = Var(L"y", yv);
            SymScalar xx = Var(L"x", xv);
            const SymScalar node = ATan2(yy, xx);
            const SymScalar s = Simplified(node);
            EXPECT_FALSE(ContainsTag(s, NodeTag::ATan2)) << DescribeNarrow(s);
            EXPECT_NEAR(std::atan2(yv, xv), EvaluateDouble(s), 1e-15) << yv << ", " << xv;
        }
    }
    (void)y;
}

TEST(ATan2Rules, NearTheVerticalAxisTheAngleIsMeasuredFromIt) {
    const SymScalar x = Var(L"x", 1e-9);
    for (const double yv : {1.0, -1.0}) {
        const SymScalar y = Var(L"y", yv);
        const SymScalar s = Simplified(ATan2(y, x));
        // pi/2 - arctan(x/y), less pi below the axis.
        SymScalar expected = PiConstant() / I(2) - ATan(x / y);
        if (yv < 0) expected = expected - PiConstant();
        EXPECT_TRUE(AreCanonicallyEqual(s, Simplified(expected))) << DescribeNarrow(s);
        EXPECT_NEAR(std::atan2(yv, 1e-9), EvaluateDouble(s), 1e-15);
    }
}

TEST(ATan2Rules, SignsComeFromFreshValues) {
    // The handles inside the node still cache the old value of x; the simplification
    // recomputes them before it decides.
    SymScalar x = Var(L"x", 2);
    const SymScalar y = Var(L"y", 1);
    const SymScalar node = ATan2(y, x * I(3));
    x.SetValue(HBReal(-2.0));
    const SymScalar s = Simplified(node);
    EXPECT_NEAR(std::atan2(1.0, -6.0), EvaluateDouble(s), 1e-15);
}

// The thread's tables are built once and kept; each thread has its own, since nodes
// count their references without atomics. Answers given from a kept table leave it as
// it was: the next thread's fresh table and this one answer alike.
TEST(InverseTrigLookup, EachThreadKeepsOneTableOfEachKind) {
    const SymScalarLookup* const first = &ATanTable();
    for (int round = 0; round < 3; ++round) CheckTable(Table::kATan, "arctan");
    EXPECT_EQ(first, &ATanTable());
    const int64_t before = RValue::LiveNodeCount();
    for (int i = 0; i < 100; ++i) {
        SymScalar angle;
        ASSERT_TRUE(ATanTable().Find(Simplified(I(2) - R(3)), angle));
    }
    EXPECT_EQ(before, RValue::LiveNodeCount());
    const SymScalarLookup* other = nullptr;
    std::thread([&other] {
        other = &ATanTable();
        CheckTable(Table::kATan, "arctan");
    }).join();
    EXPECT_NE(first, other);
}

TEST(InverseTrigLookup, TablesAndSimplificationsLeaveNoNodesBehind) {
    // The thread's tables live as long as it does.
    ACosTable();
    ASinTable();
    ATanTable();
    const int64_t before = RValue::LiveNodeCount();
    {
        const SymScalar x = Var(L"x", 0.2);
        for (const SymScalar& node :
             {ATan(I(2) + R(3)), ACos(Rational(-1, 2)), ASin(-(R(3) / I(2))), ATan(R(2)),
              ATan(R(3) - I(2)), ATan2(x, I(-2)), Sin(PiConstant() / I(12), false),
              Cos(x + PiConstant(), false), Sin(I(-45), true), Sin(ACos(x), false)}) {
            const SymScalar s = Simplified(node);
            EXPECT_FALSE(s.IsEmpty());
        }
    }
    EXPECT_EQ(before, RValue::LiveNodeCount());
}

TEST(HBRealReevaluate, CachedValuesFollowTheLeaves) {
    SymScalar x = Var(L"x", 1);
    SymScalar e = Exp(x) + Sin(x * I(2), false);
    x.SetValue(HBReal(0.5));
    EXPECT_NEAR(std::exp(1.0) + std::sin(2.0), e.Value().GetValue(), 1e-14);
    HBRealReevaluateFunctional reevaluate;
    reevaluate.Apply(e);
    EXPECT_NEAR(std::exp(0.5) + std::sin(1.0), e.Value().GetValue(), 1e-14);
    EXPECT_NEAR(std::exp(0.5) + std::sin(1.0), e->NumericValue().GetValue(), 1e-14);
}

}  // namespace test_inverse_trig_lookup
}  // namespace qb
