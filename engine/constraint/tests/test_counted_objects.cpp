// N-gons follow their count edges: a count that grows adds vertices and sides (each
// announced), one that shrinks removes them (each notified), a new constant count keeps a
// closing side, and an unchanged count leaves the figure alone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/tests/creation_log.h"
#include "engine/expr/algebra_exception.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {
namespace test_counted_objects {

class CountedNgon : public ::testing::Test {
  protected:
    // A pentagon whose count is the variable n (5), vertices 0 to 4 and four sides.
    CountedNgon() {
        engine_.SetupNamespaces();
        SymGeometricSolver* solver = &engine_.SymbolicSolver();
        centre_ = HBGObject(new SymGPoint(solver, SymVector(SymScalar(0), SymScalar(0), false)));
        vertex0_ = HBGObject(new SymGPoint(solver, SymVector(SymScalar(1), SymScalar(0), false)));
        EXPECT_TRUE(engine_.AddObject(centre_.get()));
        EXPECT_TRUE(engine_.AddObject(vertex0_.get()));
        ngon_ = new SymGNgon(solver, centre_.get(), vertex0_.get(), n_);
        handle_ = HBGObject(ngon_);
        EXPECT_TRUE(engine_.AddObject(ngon_));
        engine_.AddNgonPoint(vertex0_, handle_, 0);
        engine_.SetObjectCreationHandler(std::make_unique<LoggingCreationHandler>(log_));
        engine_.AddNgonPoints(ngon_, 1, 4);
        count_ = new SymCount(ngon_, n_);
        countHandle_ = HBGObject(count_);
        EXPECT_TRUE(engine_.AddObject(count_));
        log_.clear();
    }

    int32_t Live(int32_t typeCode) const {
        int32_t n = 0;
        for (gobject* object : engine_.Objects().live()) n += object->type_code() == typeCode;
        return n;
    }

    static int32_t Count(const std::vector<std::wstring>& log, const std::wstring& entry) {
        int32_t n = 0;
        for (const std::wstring& e : log) n += e == entry;
        return n;
    }

    constraint_engine engine_;
    SymScalar n_{L"n", HBReal(5.0)};
    HBGObject centre_;
    HBGObject vertex0_;
    SymGNgon* ngon_ = nullptr;
    HBGObject handle_;
    SymCount* count_ = nullptr;
    HBGObject countHandle_;
    std::vector<std::wstring> log_;
};

TEST_F(CountedNgon, AnUnchangedCountLeavesTheFigureAlone) {
    const int32_t before = engine_.Objects().count();
    engine_.UpdateCountedObjects();
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(engine_.Objects().count(), before);
    EXPECT_EQ(ngon_->last_used_index(), 4);
}

TEST_F(CountedNgon, TheCountGrowsAndShrinksWithItsEdge) {
    ASSERT_EQ(Live(gtype::kPoint), 2 + 4);
    ASSERT_EQ(Live(gtype::kSegment), 4);

    // 5 -> 7: two vertices, each with the side from the one before, announced in order.
    count_->set_numeric_value(HBReal(7.4));
    engine_.UpdateCountedObjects();
    EXPECT_EQ(log_, (std::vector<std::wstring>{L"Created 6", L"Created 11", L"Created 6",
                                               L"Created 11"}));
    EXPECT_EQ(ngon_->sides(), 7);
    EXPECT_EQ(ngon_->last_used_index(), 6);
    EXPECT_EQ(ngon_->last_created_index(), 6);
    EXPECT_EQ(Live(gtype::kPoint), 2 + 6);
    EXPECT_EQ(Live(gtype::kSegment), 6);  // a variable count has no closing side
    EXPECT_DOUBLE_EQ(ngon_->exact_count().Value().GetValue(), 7.0);

    // 7 -> 5: the two vertices above index 4 and their sides are purged and notified.
    log_.clear();
    count_->set_numeric_value(HBReal(5));
    engine_.UpdateCountedObjects();
    EXPECT_EQ(Count(log_, L"Notified 6"), 2);
    EXPECT_EQ(Count(log_, L"Notified 11"), 2);
    EXPECT_EQ(Count(log_, L"Created 6"), 0);
    EXPECT_EQ(ngon_->last_used_index(), 4);
    EXPECT_EQ(ngon_->last_created_index(), 4);
    EXPECT_EQ(Live(gtype::kPoint), 2 + 4);
    EXPECT_EQ(Live(gtype::kSegment), 4);
}

TEST_F(CountedNgon, ANewConstantCountClosesThePolygonAndMovesTheClosingSide) {
    // The count edge's expression becomes the constant 6: one vertex more, closed.
    count_->set_symbolic_value(SymScalar(6));
    count_->set_numeric_value(HBReal(6));
    engine_.UpdateCountedObjects();
    EXPECT_TRUE(ngon_->exact_count().SameNode(count_->symbolic_value()));
    EXPECT_EQ(ngon_->flag(), 1);
    EXPECT_EQ(Live(gtype::kPoint), 2 + 5);
    EXPECT_EQ(Live(gtype::kSegment), 6);  // five sides plus the closing one
    EXPECT_EQ(log_.back(), L"Created 11");

    // The constant 4: the closing side from the old last vertex goes, a new one comes.
    log_.clear();
    count_->set_symbolic_value(SymScalar(4));
    count_->set_numeric_value(HBReal(4));
    engine_.UpdateCountedObjects();
    EXPECT_EQ(ngon_->flag(), 1);
    EXPECT_EQ(Live(gtype::kPoint), 2 + 3);
    EXPECT_EQ(Live(gtype::kSegment), 4);
    EXPECT_EQ(log_.back(), L"Created 11");
    const std::vector<gobject*> points = ngon_->points_by_index();
    ASSERT_EQ(points.size(), 4u);
    int32_t closing = 0;
    for (gobject* object : engine_.Objects().live()) {
        auto* side = dynamic_cast<gsegment*>(object);
        if (side && side->first_endpoint() == points[3] && side->second_endpoint() == points[0]) {
            ++closing;
        }
    }
    EXPECT_EQ(closing, 1);
}

TEST_F(CountedNgon, ResolvingBringsTheCountUpToDateFirst) {
    count_->set_numeric_value(HBReal(6));
    engine_.ResolveConstraints(false);
    EXPECT_EQ(ngon_->last_used_index(), 5);
    EXPECT_EQ(Live(gtype::kPoint), 2 + 5);
}

}  // namespace test_counted_objects
}  // namespace qb
