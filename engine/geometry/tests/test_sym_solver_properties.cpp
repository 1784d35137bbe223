// Seeded property tests: every line and point primitive of the symbolic solver, on a
// few thousand random figures, evaluates to what the numeric constructions give for
// the same figure. Each figure is checked twice: at the values its variables were
// created with (the cached values built alongside the expressions) and after every
// variable has moved to new values (the expression trees evaluated afresh), so a
// wrong formula cannot hide behind a right cache.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/geometry/tests/random_figure.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/line_through_points.h"

namespace qb {
namespace test_sym_solver_properties {

using test_doubles::Close;
using test_doubles::RandomFigure;
using test_doubles::RecordingVariableProvider;
using test_doubles::SameLine;
using test_doubles::SamePoint;
using test_doubles::WellCrossing;

constexpr int kFigures = 3000;
class SolverProperties : public ::testing::Test {
  protected:
    std::mt19937_64 rng{20261213};
    RecordingVariableProvider provider;
    SymGeometricSolver solver{provider};
};

TEST_F(SolverProperties, LinesThroughPointsAndBisectors) {
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto a = f.NewPoint(), b = f.NewPoint();
        const SymLine through = solver.LineThroughPoints(a.symbolic, b.symbolic);
        const SymLine bisector = solver.PerpendicularBisector(a.symbolic, b.symbolic);
        for (int state : {0, 1}) {
            const s_point pa = a.numeric(state), pb = b.numeric(state);
            if (Distance(pa, pb).GetValue() < 1e-3) continue;
            SCOPED_TRACE(::testing::Message() << "figure " << i << " state " << state);
            ASSERT_TRUE(SameLine(f, through, LineThroughPoints(pa, pb, s_line()), state));
            ASSERT_TRUE(SameLine(f, bisector, PerpendicularBisector(pa, pb, s_line()), state));
        }
    }
}

TEST_F(SolverProperties, FeetAndOffsetsAlongNormals) {
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto p = f.NewPoint();
        const auto line = f.NewLine();
        const auto d = f.NewScalar(L"d", -5, 5);
        const SymPoint foot = solver.FootOfPerpendicular(p.symbolic, line.symbolic);
        const SymPoint offset = solver.OffsetAlongNormal(p.symbolic, line.symbolic, d.symbolic);
        // With the signed distance of P as d, the offset point is the foot.
        const SymVector n = line.symbolic.Normal();
        const SymScalar distance = (Dot(n, p.symbolic) + line.symbolic.Constant()) / n.Length();
        const SymPoint footByOffset = solver.OffsetAlongNormal(p.symbolic, line.symbolic, distance);
        for (int state : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "figure " << i << " state " << state);
            const s_line unit = line.numeric(state);
            const s_point pn = p.numeric(state);
            const s_point projected = ProjectPointOnLine(pn, unit);
            ASSERT_TRUE(SamePoint(f, foot, projected, state));
            ASSERT_TRUE(SamePoint(f, footByOffset, projected, state));
            // P moved by -d along the unit normal: its signed distance drops by d.
            const s_point moved(pn - d.numeric(state) * unit.n);
            ASSERT_TRUE(SamePoint(f, offset, moved, state));
        }
    }
}

TEST_F(SolverProperties, IntersectionsAndPointsAtDistances) {
    int checked = 0;
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto l1 = f.NewLine(), l2 = f.NewLine();
        const auto s1 = f.NewScalar(L"s", -5, 5), s2 = f.NewScalar(L"s", -5, 5);
        const SymPoint crossing = solver.IntersectLines(l1.symbolic, l2.symbolic);
        const SymPoint centre =
            solver.PointAtDistancesFromLines(l1.symbolic, s1.symbolic, l2.symbolic, s2.symbolic);
        for (int state : {0, 1}) {
            const s_line m1 = l1.numeric(state), m2 = l2.numeric(state);
            if (!WellCrossing(m1, m2)) continue;
            SCOPED_TRACE(::testing::Message() << "figure " << i << " state " << state);
            int status = -1;
            const s_point numeric = IntersectLines(m1, m2, status, s_point());
            ASSERT_EQ(status, 0);
            ASSERT_TRUE(SamePoint(f, crossing, numeric, state));
            const s_point numericCentre =
                IntersectLines(OffsetLine(m1, HBReal(s1.numeric(state))),
                               OffsetLine(m2, HBReal(s2.numeric(state))), status, s_point());
            ASSERT_EQ(status, 0);
            ASSERT_TRUE(SamePoint(f, centre, numericCentre, state));
            ++checked;
        }
    }
    EXPECT_GT(checked, kFigures);  // most figures cross well in both states
}

TEST_F(SolverProperties, ParallelsAndLinesAtAngles) {
    for (int i = 0; i < kFigures; ++i) {
        RandomFigure f(rng);
        const auto line = f.NewLine();
        const auto p = f.NewPoint();
        const auto s = f.NewScalar(L"s", -5, 5);
        const auto t = f.NewScalar(L"t", -4, 4);
        const SymLine parallel = solver.ParallelAtDistance(line.symbolic, s.symbolic);
        const SymLine turned = solver.LineAtAngle(line.symbolic, t.symbolic, p.symbolic);
        for (int state : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "figure " << i << " state " << state);
            const s_line unit = line.numeric(state);
            ASSERT_TRUE(SameLine(f, parallel, OffsetLine(unit, HBReal(s.numeric(state))), state));
            ASSERT_TRUE(SameLine(
                f, turned,
                LineAtAngleThroughPoint(unit, HBReal(t.numeric(state)), p.numeric(state)), state));
        }
    }
}

// One φ per intersection, numbered in call order, whatever the figure.
TEST_F(SolverProperties, OneNamePerDeterminantInOrder) {
    std::vector<std::wstring> expected;
    for (int i = 0; i < 200; ++i) {
        RandomFigure f(rng);
        const auto l1 = f.NewLine(), l2 = f.NewLine();
        solver.IntersectLines(l1.symbolic, l2.symbolic);
        solver.PointAtDistancesFromLines(l1.symbolic, SymScalar(1), l2.symbolic, SymScalar(2));
        expected.push_back(L"\u03c6[" + std::to_wstring(2 * i) + L"]");
        expected.push_back(L"\u03c6[" + std::to_wstring(2 * i + 1) + L"]");
    }
    EXPECT_EQ(provider.Names(), expected);
}

}  // namespace test_sym_solver_properties
}  // namespace qb
