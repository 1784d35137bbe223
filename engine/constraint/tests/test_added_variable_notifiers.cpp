// The storing and the filtering added-variable notifiers.

#include <gtest/gtest.h>

#include "engine/constraint/added_variable_notifiers.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_vertices.h"

namespace qb {
namespace test_added_variable_notifiers {

// Watches u0 and v0.
class WatchingNotifier final : public AddedVariableInExpressionNotifier {
  public:
    WatchingNotifier() {
        // These are built separately from the fixture's u0 and v0, with the same names and values,
        // so the filter test does not hand the notifier the very objects it was told to watch.
        Watch(SymScalar(L"u[0]", HBReal(1)));
        Watch(SymScalar(L"v[0]", HBReal(2)));
    }
};

class Notifiers : public ::testing::Test {
  protected:
    // The point keeps the address of the fixture's solver, so handles made here should stay local
    // to a test body, which ends before the fixture is destroyed.
    HBGObject NewPoint(double x, double y) {
        return HBGObject(
            new SymGPoint(&solver, SymVector(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false)));
    }

    // Must stay declared before the solver: members are initialised in declaration order, and the
    // solver is constructed from this provider.
    test_doubles::RecordingVariableProvider names;
    SymGeometricSolver solver{names};
    SymScalar u0{L"u[0]", HBReal(1)};
    SymScalar v0{L"v[0]", HBReal(2)};
    SymScalar d0{L"d[0]", HBReal(3)};
};

TEST_F(Notifiers, TheFilterAcceptsValuesThatAreOrContainAWatchedVariable) {
    WatchingNotifier watching;
    EXPECT_TRUE(watching.Accepts(u0));
    EXPECT_FALSE(watching.Accepts(d0));
    // The watched variable sits inside 2*u[0] + 1, so acceptance has to look into the expression;
    // the same shape over d[0] is refused below.
    EXPECT_TRUE(watching.Accepts(SymScalar(2) * u0 + SymScalar(1)));
    EXPECT_FALSE(watching.Accepts(SymScalar(2) * d0 + SymScalar(1)));
}

TEST_F(Notifiers, ReplayCopiesEveryRelationAndFiltersOnTheWay) {
    HBGObject a = NewPoint(1, 2), b = NewPoint(4, 6);
    StoreAddedVariablesNotifier log;
    log.NotifyCoordinates(a, SymVector(u0, v0, false));
    log.AddDirectionBetweenPoints(a, b, SymScalar(L"\u03b8[0]", HBReal(0.9)));
    log.AddDistance(a, b, d0);
    log.AddLineEquation(a, d0);  // not a line: nothing stored
    ASSERT_EQ(log.Relations().size(), 3u);

    StoreAddedVariablesNotifier copy;
    log.ReplayTo(copy);
    // Fatal on a mismatch, because the checks below index the relations 0 to 2.
    ASSERT_EQ(copy.Relations().size(), 3u);
    EXPECT_EQ(copy.Relations()[0].typeCode, gtype::kCoordinates);
    EXPECT_EQ(copy.Relations()[1].typeCode, gtype::kDirectionBetweenPoints);
    EXPECT_EQ(copy.Relations()[2].typeCode, gtype::kDistance);
    // The replayed distance must refer to the same point object, not just carry the right type
    // code.
    EXPECT_EQ(copy.Relations()[2].second.get(), b.get());

    // A filter that stores what it accepts: only the coordinates (3, v0) pass, through y.
    class Keeping final : public AddedVariableInExpressionNotifier {
      public:
        Keeping() { Watch(SymScalar(L"v[0]", HBReal(2))); }
        void AddCoordinates(const HBGObject&, const SymVector&) override { ++coordinates; }
        void AddDistance(const HBGObject&, const HBGObject&, const SymScalar&) override {
            ++distances;
        }
        int coordinates = 0;
        int distances = 0;
    } keeping;
    // Of the three relations, (3, v[0]) passes, (3, 4) contains no variable and d[0] is not
    // watched, giving counts of 1 and 0.
    StoreAddedVariablesNotifier mixed;
    mixed.NotifyCoordinates(a, SymVector(SymScalar(3), v0, false));
    mixed.NotifyCoordinates(b, SymVector(SymScalar(3), SymScalar(4), false));
    mixed.AddDistance(a, b, d0);
    mixed.ReplayTo(keeping);
    EXPECT_EQ(keeping.coordinates, 1);
    EXPECT_EQ(keeping.distances, 0);

    // The log held three relations until here, so an empty replay shows that clearing dropped
    // them.
    log.Clear();
    StoreAddedVariablesNotifier none;
    log.ReplayTo(none);
    EXPECT_TRUE(none.Relations().empty());
}

}  // namespace test_added_variable_notifiers
}  // namespace qb
