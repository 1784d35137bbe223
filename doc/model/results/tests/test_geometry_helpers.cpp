/*
 * Checks small geometry helpers: the distance from a point to a segment, and the building,
 * recognising and splitting of two-component expressions. The distance test is a plain table that
 * needs no environment, while the expression tests use a fixture that holds one for the parser and
 * the symbolic types. Building and splitting are tested as inverses, with typed text as a second
 * source of pairs.
 */
#include "doc/model/results/geometry_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "doc/model/results/value_object.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/expr/nodes/rv_variable.h"

namespace qb {
namespace test_geometry_helpers {

// A point whose foot lies within the segment gets the perpendicular distance, otherwise the
// distance to the nearer end counts. For (5, 1) and the segment (0, 0) to (4, 0) the nearer end is
// (4, 0), which gives sqrt(1 + 1). The end-point branch turns very small distances into 0: 5e-7
// before a is reported as 0, while 1e-9 above the middle is returned unchanged.
TEST(GeometryHelpersDistance, DistanceToSegmentTable) {
    struct Case {
        s_point p;
        s_point a;
        s_point b;
        double expected;
    };
    const s_point origin(0, 0);
    const s_point four(4, 0);
    const Case cases[] = {
        {s_point(3, 4), origin, origin, 5},             // a = b: distance to a
        {s_point(2, 3), origin, four, 3},               // above the segment
        {s_point(2, -3), origin, four, 3},              // the side does not matter
        {s_point(5, 1), origin, four, std::sqrt(2.0)},  // beyond b
        {s_point(-3, -4), origin, four, 5},             // before a
        {s_point(2, 0), origin, four, 0},
        {origin, origin, four, 0},
        {s_point(4, 2), origin, four, 2},               // foot exactly at b
        {s_point(0, 2), origin, four, 2},               // foot exactly at a
        {s_point(-5e-7, 0), origin, four, 0},           // end-point distance under the floor
        {s_point(2, 1e-9), origin, four, 1e-9},         // perpendicular distance has none
    };
    for (const Case& c : cases) {
        const HBReal distance = DistanceToSegment(c.p, c.a, c.b);
        // The tolerance is far below the 1e-9 of the last row, so a floor wrongly applied to the
        // perpendicular distance would fail here.
        EXPECT_NEAR(distance.GetValue(), c.expected, 1e-15)
            << c.p.x.GetValue() << ", " << c.p.y.GetValue();
        EXPECT_GE(distance.GetValue(), 0.0);
    }
}

class GeometryHelpersExpressionTest : public ::testing::Test {
protected:
    results_test_support::ResultsEnvironment environment_;
};

TEST_F(GeometryHelpersExpressionTest, TwoComponentBodiesAreVectorsAndPoints) {
    struct Case {
        const wchar_t* text;
        bool twoComponents;
    };
    const Case cases[] = {{L"x+1", false}, {L"(1, x)", true}};
    for (const Case& c : cases) {
        const SymExpression value = ktValuePtr(std::wstring(c.text)).GetExpression();
        // The next line dereferences the object, so an expression that failed to parse has to stop
        // the test first.
        ASSERT_FALSE(value.IsEmpty()) << c.text;
        EXPECT_EQ(ObjectKindIs2Or5(*value.Object()), c.twoComponents) << c.text;
    }
    // This point is built directly, without the parser, and must be recognised just like the typed
    // pair above.
    const SymExpression point = SymExpression::PointOf(SymExpression(SymScalar(1)),
                                                       SymExpression(SymScalar(2)));
    ASSERT_EQ(point.Kind(), kSymExpressionPoint);
    EXPECT_TRUE(ObjectKindIs2Or5(*point.Object()));
}

TEST_F(GeometryHelpersExpressionTest, VariableNameIsACopyOfTheNodesName) {
    const SymScalar variable(std::wstring(L"w[2]"), HBReal(1.0));
    const auto* node = variable.As<RVVariable>();
    // The cast gives null if the scalar is not held as a variable node, and the node is
    // dereferenced below.
    ASSERT_NE(node, nullptr);
    {
        // The copy is overwritten and then destroyed at the end of this block, before the node is
        // read again. A name that shared its storage with the node would show the change or the
        // release there.
        HBName name = VariableNodeName(*node);
        EXPECT_EQ(name.GetText(), L"w[2]");
        name = HBName(L"other");
    }
    EXPECT_EQ(node->Name().GetText(), L"w[2]");
}

// A point built from two coordinates comes apart into the same two; a vector does too;
// scalars and empty expressions do not, and leave the outputs as they were.
TEST_F(GeometryHelpersExpressionTest, PointExpressionsAreBuiltAndTakenApart) {
    const SymScalar a(std::wstring(L"a"), HBReal(1.0));
    // One symbolic and one numeric coordinate, so swapped components would be noticed when the
    // point is split.
    const SymExpression point = MakePointExpression(a, SymScalar(2));
    EXPECT_EQ(point.Kind(), kSymExpressionPoint);
    const struct {
        const wchar_t* name;
        SymExpression expression;
        bool splits;
        const wchar_t* x;
        const wchar_t* y;
    } cases[] = {
        {L"made point", point, true, L"a", L"2"},
        {L"typed vector", ktValuePtr(std::wstring(L"(1, x)")).GetExpression(), true, L"1", L"x"},
        {L"scalar", ktValuePtr(std::wstring(L"x+1")).GetExpression(), false, L"", L""},
        {L"empty", SymExpression(), false, L"", L""},
    };
    for (const auto& c : cases) {
        // Both outputs start with a recognisable name. If a split fails they must still print it,
        // which shows that the helper writes nothing before it knows that the expression has two
        // components.
        SymScalar x(std::wstring(L"untouched"), HBReal(0.0));
        SymScalar y(std::wstring(L"untouched"), HBReal(0.0));
        EXPECT_EQ(SplitPointExpression(c.expression, x, y), c.splits) << c.name;
        EXPECT_EQ(x.ToText(15), c.splits ? std::wstring(c.x) : L"untouched") << c.name;
        EXPECT_EQ(y.ToText(15), c.splits ? std::wstring(c.y) : L"untouched") << c.name;
    }
}

}  // namespace test_geometry_helpers
}  // namespace qb
