// Curve approximations added through the engine: the main form lays its samples along
// the curve between the placed end points (each sample and segment announced), the
// restoring and arc forms make no points, and a count edge grows and shrinks the chain.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/tests/creation_log.h"
#include "engine/constraint/tests/simpson.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/polygon_measures.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/symbolic/symbolic_measures.h"

namespace qb {
namespace test_curve_approximation_adds {

double X(const s_point& p) { return p.x.GetValue(); }
double Y(const s_point& p) { return p.y.GetValue(); }

// A circle of radius 2 about the origin with two points on it, at angles 0.3 and 1.5.
class ApproximationAdds : public ::testing::Test {
  protected:
    ApproximationAdds() {
        engine_.SetupNamespaces();
        centre_ = engine_.AddPoint(SymScalar(0), SymScalar(0), false);
        through_ = engine_.AddPoint(SymScalar(2), SymScalar(0), false);
        circle_ =
            HBGObject(new SymGCircle(&engine_.SymbolicSolver(), centre_.get(), through_.get()));
        EXPECT_TRUE(engine_.AddObject(circle_.get()));
        start_ = OnCircle(0.3);
        end_ = OnCircle(1.5);
        engine_.SetObjectCreationHandler(std::make_unique<LoggingCreationHandler>(log_));
    }

    HBGObject OnCircle(double t) {
        return engine_.AddPoint(SymScalar(HBReal(2 * std::cos(t))),
                                SymScalar(HBReal(2 * std::sin(t))), false);
    }

    int32_t Live(int32_t typeCode) const {
        int32_t n = 0;
        for (gobject* object : engine_.Objects().live()) n += object->type_code() == typeCode;
        return n;
    }

    // The live segment joining the approximation's points a and b, if any.
    gobject* Side(const SymGCurveApproximation& a, int32_t i, int32_t j) const {
        return SegmentBetween(curve_approximation_point(a, i), curve_approximation_point(a, j));
    }

    static int32_t Count(const std::vector<std::wstring>& log, const std::wstring& entry) {
        int32_t n = 0;
        for (const std::wstring& e : log) n += e == entry;
        return n;
    }

    constraint_engine engine_;
    HBGObject centre_;
    HBGObject through_;
    HBGObject circle_;
    HBGObject start_;
    HBGObject end_;
    std::vector<std::wstring> log_;
};

TEST_F(ApproximationAdds, AnOpenChainLaysItsSamplesBetweenItsEnds) {
    bool accepted = false;
    const SymScalar count(HBReal(2.7));
    const HBGObject handle = engine_.AddCurveApproximation(circle_, count, start_, end_, accepted);
    ASSERT_TRUE(accepted);
    auto& a = static_cast<SymGCurveApproximation&>(*handle);
    EXPECT_EQ(a.type_code(), gtype::kCurveApproximation);
    EXPECT_EQ(a.flag(), 0);
    // 2.7 is floored and raised to 3 before the samples are placed: samples 0 (start), 1, 2 and the
    // end point as sample -1.
    EXPECT_EQ(a.point_count(), 3);
    EXPECT_DOUBLE_EQ(a.exact_count().Value().GetValue(), 3.0);
    EXPECT_EQ(a.last_used_index(), 2);
    EXPECT_EQ(a.last_created_index(), 2);
    EXPECT_EQ(curve_approximation_point(a, 0), start_.get());
    EXPECT_EQ(curve_approximation_point(a, -1), end_.get());
    for (int32_t k = 1; k <= 2; ++k) {
        auto* sample = dynamic_cast<gpoint*>(curve_approximation_point(a, k));
        ASSERT_NE(sample, nullptr) << k;
        const double t = 0.3 + k * 0.4;
        EXPECT_NEAR(X(sample->as_point()), 2 * std::cos(t), 1e-9) << k;
        EXPECT_NEAR(Y(sample->as_point()), 2 * std::sin(t), 1e-9) << k;
        EXPECT_TRUE(lies_on(*circle_, *sample)) << k;
        EXPECT_FALSE(sample->name().GetText().empty()) << k;
    }
    // The segments 0-1, 1-2 and, the count being a number, 2-end.
    EXPECT_NE(Side(a, 0, 1), nullptr);
    EXPECT_NE(Side(a, 1, 2), nullptr);
    EXPECT_NE(Side(a, 2, -1), nullptr);
    EXPECT_EQ(log_, (std::vector<std::wstring>{L"Created 6", L"Created 11", L"Created 6",
                                               L"Created 11", L"Created 11"}));
}

TEST_F(ApproximationAdds, AClosedChainEndsAtItsStart) {
    bool accepted = false;
    const HBGObject handle =
        engine_.AddCurveApproximation(circle_, SymScalar(4), start_, start_, accepted);
    ASSERT_TRUE(accepted);
    auto& a = static_cast<SymGCurveApproximation&>(*handle);
    EXPECT_TRUE(a.closed());
    EXPECT_EQ(a.last_used_index(), 3);
    // Four samples a quarter turn apart, the last segment back to sample 0.
    auto* third = dynamic_cast<gpoint*>(curve_approximation_point(a, 2));
    ASSERT_NE(third, nullptr);
    EXPECT_NEAR(X(third->as_point()), 2 * std::cos(0.3 + std::numbers::pi), 1e-9);
    EXPECT_NE(Side(a, 3, 0), nullptr);
    EXPECT_EQ(Live(gtype::kSegment), 4);
}

TEST_F(ApproximationAdds, AVariableCountLeavesTheChainOpen) {
    bool accepted = false;
    const HBGObject handle = engine_.AddCurveApproximation(circle_, SymScalar(L"n", HBReal(4.0)),
                                                           start_, end_, accepted);
    auto& a = static_cast<SymGCurveApproximation&>(*handle);
    EXPECT_EQ(a.last_used_index(), 3);
    EXPECT_EQ(Side(a, 3, -1), nullptr);
    EXPECT_EQ(Live(gtype::kSegment), 3);
}

TEST_F(ApproximationAdds, RestoringAndArcFormsMakeNoPoints) {
    const int32_t points = Live(gtype::kPoint);
    bool accepted = false;
    const HBGObject restored =
        engine_.AddCurveApproximation(circle_, SymScalar(5), true, 4, 3, uint8_t{1}, accepted);
    EXPECT_TRUE(accepted);
    auto& r = static_cast<SymGCurveApproximation&>(*restored);
    EXPECT_TRUE(r.closed());
    EXPECT_FALSE(r.exact());
    EXPECT_EQ(r.last_created_index(), 4);
    EXPECT_EQ(r.last_used_index(), 3);
    EXPECT_EQ(r.flag(), 1);

    accepted = false;
    const HBGObject arc = engine_.AddCurveApproximation(circle_, accepted);
    EXPECT_TRUE(accepted);
    auto& c = static_cast<SymGCurveApproximation&>(*arc);
    EXPECT_TRUE(c.exact());
    EXPECT_FALSE(c.closed());
    EXPECT_EQ(c.flag(), 0);
    EXPECT_DOUBLE_EQ(c.exact_count().Value().GetValue(), 2.0);

    // Each is tied to its curve by a dependency edge; no sample points were made.
    for (const HBGObject& h : {restored, arc}) {
        int32_t dependencies = 0;
        for (gobject* object : engine_.Objects().live()) {
            auto* e = dynamic_cast<gdependency*>(object);
            dependencies += e && e->first() == h.get() && e->second() == circle_.get();
        }
        EXPECT_EQ(dependencies, 1);
    }
    EXPECT_EQ(Live(gtype::kPoint), points);
    EXPECT_TRUE(log_.empty());
}

// --- Counts -----------------------------------------------------------------------------------

// An open chain of five samples on the circle whose count is the variable n, with its
// count edge.
class CountedApproximation : public ApproximationAdds {
  protected:
    CountedApproximation() {
        bool accepted = false;
        handle_ = engine_.AddCurveApproximation(circle_, n_, start_, end_, accepted);
        chain_ = static_cast<SymGCurveApproximation*>(handle_.get());
        countHandle_ = engine_.AddCount(handle_, n_, accepted);
        count_ = dynamic_cast<SymCount*>(countHandle_.get());
        log_.clear();
    }

    SymScalar n_{L"n", HBReal(5.0)};
    HBGObject handle_;
    SymGCurveApproximation* chain_ = nullptr;
    HBGObject countHandle_;
    SymCount* count_ = nullptr;
};

TEST_F(CountedApproximation, AVariableCountGrowsTheChainAndKeepsItsPointsWhenItShrinks) {
    ASSERT_NE(count_, nullptr);
    ASSERT_EQ(chain_->last_used_index(), 4);
    engine_.UpdateCountedObjects();
    EXPECT_TRUE(log_.empty());

    // 5 -> 7: samples 5 and 6, each with the segment from the one before, then the
    // segment from sample 6 to the end point.
    count_->set_numeric_value(HBReal(7.4));
    engine_.UpdateCountedObjects();
    EXPECT_EQ(log_, (std::vector<std::wstring>{L"Created 6", L"Created 11", L"Created 6",
                                               L"Created 11", L"Created 11"}));
    EXPECT_EQ(chain_->point_count(), 7);
    EXPECT_EQ(chain_->last_used_index(), 6);
    EXPECT_EQ(chain_->last_created_index(), 6);
    EXPECT_NE(Side(*chain_, 6, -1), nullptr);

    // 7 -> 5: the segment from sample 6 to the end goes and one from sample 4 comes; the
    // points above 4 are kept for the count to grow into again.
    log_.clear();
    const int32_t points = Live(gtype::kPoint);
    count_->set_numeric_value(HBReal(5));
    engine_.UpdateCountedObjects();
    EXPECT_EQ(Count(log_, L"Notified 11"), 1);
    EXPECT_EQ(Count(log_, L"Notified 6"), 0);
    EXPECT_EQ(log_.back(), L"Created 11");
    EXPECT_EQ(chain_->last_used_index(), 4);
    EXPECT_EQ(chain_->last_created_index(), 6);
    EXPECT_EQ(Live(gtype::kPoint), points);
    EXPECT_EQ(Side(*chain_, 6, -1), nullptr);
    EXPECT_NE(Side(*chain_, 4, -1), nullptr);
}

TEST_F(CountedApproximation, AConstantCountDropsThePointsAboveIt) {
    ASSERT_NE(count_, nullptr);
    const int32_t points = Live(gtype::kPoint);
    const int32_t segments = Live(gtype::kSegment);
    // The count edge's expression becomes the constant 7, then 5: two samples come and
    // go, with their segments and the final segment, each announced and notified.
    count_->set_symbolic_value(SymScalar(7));
    count_->set_numeric_value(HBReal(7));
    engine_.UpdateCountedObjects();
    EXPECT_EQ(Count(log_, L"Created 6"), 2);
    EXPECT_EQ(Live(gtype::kPoint), points + 2);
    EXPECT_EQ(Live(gtype::kSegment), segments + 3);
    EXPECT_NE(Side(*chain_, 6, -1), nullptr);

    log_.clear();
    count_->set_symbolic_value(SymScalar(5));
    count_->set_numeric_value(HBReal(5));
    engine_.UpdateCountedObjects();
    EXPECT_EQ(Count(log_, L"Notified 6"), 2);
    EXPECT_EQ(Count(log_, L"Notified 11"), 3);
    EXPECT_EQ(chain_->last_used_index(), 4);
    EXPECT_EQ(chain_->last_created_index(), 4);
    EXPECT_EQ(Live(gtype::kPoint), points);
    EXPECT_EQ(Live(gtype::kSegment), segments + 1);
    EXPECT_NE(Side(*chain_, 4, -1), nullptr);
}

TEST_F(CountedApproximation, AChainKeepsOneFinalSegmentWhenItsCountBecomesANumber) {
    ASSERT_NE(count_, nullptr);
    count_->set_numeric_value(HBReal(7));
    engine_.UpdateCountedObjects();
    ASSERT_NE(Side(*chain_, 6, -1), nullptr);
    // The same seven as a plain number: nothing moves, and the rebuild's request for the
    // final segment finds the one there.
    log_.clear();
    count_->set_symbolic_value(SymScalar(7));
    engine_.UpdateCountedObjects();
    gobject* last = curve_approximation_point(*chain_, 6);
    gobject* end = curve_approximation_point(*chain_, -1);
    int32_t joining = 0;
    for (gobject* object : engine_.Objects().live()) {
        auto* side = dynamic_cast<gsegment*>(object);
        joining += side && ((side->first_endpoint() == last && side->second_endpoint() == end) ||
                            (side->first_endpoint() == end && side->second_endpoint() == last));
    }
    EXPECT_EQ(joining, 1);
    EXPECT_EQ(Count(log_, L"Created 11"), 0);
}

TEST_F(CountedApproximation, ResolvingBringsTheChainUpToItsCount) {
    ASSERT_NE(count_, nullptr);
    // The figure is up to date; then the count edge's number changes.
    engine_.Recompute(false);
    count_->set_numeric_value(HBReal(6));
    EXPECT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    EXPECT_EQ(chain_->last_used_index(), 5);
    // The new sample lies on the circle where the chain's step puts it.
    auto* sample = dynamic_cast<gpoint*>(curve_approximation_point(*chain_, 5));
    ASSERT_NE(sample, nullptr);
    EXPECT_NEAR(std::hypot(X(sample->as_point()), Y(sample->as_point())), 2.0, 1e-9);
}

// --- Measures through the engine -------------------------------------------------------------

TEST_F(ApproximationAdds, AnArcAndItsChordAreMeasuredLikeTheirIntegratedBoundary) {
    // The document's arc: the two-point form, its end points tied as points 0 and 1; the
    // planner finds t0 and the step from them.
    bool accepted = false;
    const HBGObject arc = engine_.AddCurveApproximation(circle_, accepted);
    engine_.AddCurveApproximationPoint(start_, arc, 0);
    engine_.AddCurveApproximationPoint(end_, arc, 1);
    ASSERT_EQ(engine_.ResolveConstraints(false), kGraphSolved);
    engine_.MarkForRemoval(arc.get());
    const HBGObject polygon = engine_.AddCurvilinearPolygon(accepted, 0);
    ASSERT_TRUE(accepted);
    ASSERT_EQ(polygon->type_code(), gtype::kCurvilinearPolygon);

    // The boundary: along the circle from 0.3 to 1.5, back along the chord.
    const auto along = [](double t) { return std::pair{2 * std::cos(t), 2 * std::sin(t)}; };
    const auto [px, py] = along(0.3);
    const auto [qx, qy] = along(1.5);
    const double arcArea =
        Simpson([](double t) { return 2 * std::sin(t) * -2 * std::sin(t); }, 0.3, 1.5);
    const double chordArea = 0.5 * (qy + py) * (px - qx);
    const double arcLength = Simpson([](double) { return 2.0; }, 0.3, 1.5);
    const double chordLength = std::hypot(qx - px, qy - py);

    EXPECT_NEAR(engine_.MeasureAreaValue(polygon).GetValue(), std::fabs(arcArea + chordArea), 1e-9);
    EXPECT_NEAR(engine_.MeasurePerimeterValue(polygon).GetValue(), arcLength + chordLength, 1e-9);
    EXPECT_NEAR(engine_.MeasureArcLengthValue(arc).GetValue(), arcLength, 1e-9);
    EXPECT_NEAR(engine_.MeasureArea(polygon).Value().GetValue(), 2.0 * (1.2 - std::sin(1.2)), 1e-9);
}

TEST_F(ApproximationAdds, AChainOfSegmentsHasNoArcLength) {
    bool accepted = false;
    const HBGObject chain =
        engine_.AddCurveApproximation(circle_, SymScalar(4), start_, end_, accepted);
    EXPECT_EQ(engine_.MeasureArcLengthValue(chain).GetValue(), 0.0);
    EXPECT_EQ(engine_.MeasureArcLengthValue(circle_).GetValue(), 0.0);
}

TEST_F(ApproximationAdds, APolygonOfPointsIsPositiveEitherWayRound) {
    // The triangle (0,0), (2,0), (0,3) counter-clockwise and clockwise.
    const HBGObject a = engine_.AddPoint(SymScalar(0), SymScalar(0), false);
    const HBGObject b = engine_.AddPoint(SymScalar(2), SymScalar(0), false);
    const HBGObject c = engine_.AddPoint(SymScalar(0), SymScalar(3), false);
    for (const auto& order : {std::vector<HBGObject>{a, b, c}, std::vector<HBGObject>{a, c, b}}) {
        gob_list picked;
        for (const HBGObject& p : order) picked.append(p.get());
        bool accepted = false;
        const HBGObject polygon = engine_.AddPolygon(picked, accepted);
        ASSERT_TRUE(accepted);
        EXPECT_NEAR(engine_.MeasureAreaValue(polygon).GetValue(), 3.0, 1e-12);
        EXPECT_NEAR(engine_.MeasurePerimeterValue(polygon).GetValue(), 5.0 + std::sqrt(13.0),
                    1e-12);
    }
}

// --- Curves from expressions ------------------------------------------------------------------

TEST(CurveParameters, ADraggableCurveStartsOnlyItsZeroParametersAtOne) {
    // x = a·t, y = b·t with a at 0 and b at 5: a starts at 1, b keeps 5; t is the curve's
    // own parameter and is left alone.
    constraint_engine engine;
    engine.SetupNamespaces();
    const SymScalar a(L"a", HBReal(0.0));
    const SymScalar b(L"b", HBReal(5.0));
    const SymScalar t(L"t", HBReal(0.0));
    const HBGObject curve =
        engine.AddDraggableParametricCurve(a * t, b * t, t, HBReal(0.0), HBReal(1.0));
    ASSERT_TRUE(curve);
    EXPECT_EQ(curve->type_code(), gtype::kDraggableParametricCurve);
    for (const auto& [variable, expected] :
         {std::pair{a, 1.0}, std::pair{b, 5.0}, std::pair{t, 0.0}}) {
        SymScalar now = variable;
        now.Reevaluate();
        EXPECT_EQ(now.Value().GetValue(), expected);
    }
}

}  // namespace test_curve_approximation_adds
}  // namespace qb
