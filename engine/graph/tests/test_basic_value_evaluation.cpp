#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/basic_value_evaluation.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {
namespace test_basic_value_evaluation {

SymGeometricSolver* const kSolver = nullptr;  // only carried

// A point (a + 1, 2b) and a line with normal (1, 0) and constant -a, evaluated at slider
// values: the numbers follow the given values, the variables keep their own.
TEST(BasicValueEvaluation, PointLineAndSegmentAtGivenValues) {
    const SymScalar a(L"a", HBReal(1));
    const SymScalar b(L"b", HBReal(2));
    SymBasicGeomObj point(kSolver, kSymValuePoint);
    point.set_point(SymPoint(a + SymScalar(1), SymScalar(2) * b));
    SymBasicGeomObj origin(kSolver, kSymValuePoint);
    origin.set_point(SymPoint(SymScalar(0), SymScalar(0)));
    SymBasicGeomObj line(kSolver, kSymValueLine);
    line.set_line(SymLine(SymScalar(1), SymScalar(0), -a, true));

    const std::array<SymScalar, 2> variables{a, b};
    const std::array<HBReal, 2> values{HBReal(5), HBReal(-1)};
    const VariableValues at{variables, values};

    s_point p;
    ASSERT_TRUE(EvaluatePointAt(point, at, p));
    EXPECT_EQ(p.x.GetValue(), 6.0);
    EXPECT_EQ(p.y.GetValue(), -2.0);
    EXPECT_EQ(a.Value().GetValue(), 1.0);  // the variable keeps its value

    s_line l;
    ASSERT_TRUE(EvaluateLineAt(line, at, l));
    EXPECT_EQ(l.n.x.GetValue(), 1.0);
    EXPECT_EQ(l.c.GetValue(), -5.0);

    s_point first, second;
    ASSERT_TRUE(EvaluateSegmentAt(origin, point, at, first, second));
    EXPECT_EQ(second.x.GetValue(), 6.0);

    // A value that makes a coordinate non-finite answers false.
    SymBasicGeomObj quotient(kSolver, kSymValuePoint);
    quotient.set_point(SymPoint(SymScalar(1) / a, b));
    const std::array<HBReal, 2> zero{HBReal(0), HBReal(1)};
    EXPECT_FALSE(EvaluatePointAt(quotient, VariableValues{variables, zero}, p));
    EXPECT_FALSE(
        EvaluateSegmentAt(origin, quotient, VariableValues{variables, zero}, first, second));
    EXPECT_TRUE(EvaluatePointAt(quotient, at, p));
}

}  // namespace test_basic_value_evaluation
}  // namespace qb
