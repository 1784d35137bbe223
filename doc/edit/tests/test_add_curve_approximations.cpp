// Curve approximations through the document: the add action with the real engine, the
// samples it lays on the curve, the chain following its curve when the curve is dragged,
// the count edit and the reader's form that binds stored samples by number.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/circle.h"
#include "doc/items/curve_approximation.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/model/doc.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/curve_approximations.h"
#include "engine/numeric/math_constants.h"

namespace qb {
namespace test_add_curve_approximations {

class AddCurveApproximationTest : public ::testing::Test {
protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override {
        document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>());
        centre = Point(0, 0);
        rim = Point(2, 0);
        circle = document.AddCircle(centre, rim);
        ASSERT_FALSE(circle.expired());
    }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    template <class Kind>
    std::size_t CountOf() {
        std::size_t count = 0;
        for (const auto& item : document.GetItemSet()->DrawOrder().Items())
            if (dynamic_cast<Kind*>(item.get())) ++count;
        return count;
    }
    std::size_t Entries() { return document.GetCommandProcessor()->GetCount(); }
    wxString LastEntry() { return document.GetCommandProcessor()->GetNames().back(); }
    // Four pieces along the upper half of the circle, from angle 0 to pi.
    ktItemWeakRef HalfCircleChain(const ktItemWeakRef& start = {}, const ktItemWeakRef& end = {}) {
        return document.AddCurveApproximation(circle, HBReal(0.0), HBReal(kPi), SymScalar(4), start, end);
    }
    // The sample positions of the chain, by number (the end sample of an open chain last).
    static std::vector<s_point> Samples(const ktCurveApproximation& chain) {
        std::vector<s_point> samples;
        for (gobject* point : CurveApproximationPointObjects(chain.GetEngineObject()))
            samples.push_back(point != nullptr ? point->as_point() : s_point());
        return samples;
    }
    s_point CentreNow() { return centre.lock()->GetPositionOrOrigin(); }

    ktDoc document;
    ktItemWeakRef centre;
    ktItemWeakRef rim;
    ktItemWeakRef circle;
};

TEST_F(AddCurveApproximationTest, AChainWithoutEndPointsGetsThemAndItsSamplesOnTheCurveInOneStep) {
    const std::size_t before = Entries();
    const ktItemLock<ktCurveApproximation> chain(HalfCircleChain());
    ASSERT_TRUE(chain);
    document.Recompute(false);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Add Curve Approximation"));
    EXPECT_EQ(chain->GetKindName(), L"Curve Approximate");
    EXPECT_EQ(chain->GetCountText(), L"4");
    EXPECT_FALSE(chain->IsClosedShape());
    // The circle's two points, two new end points and three samples between them; four
    // pieces join them.
    EXPECT_EQ(CountOf<ktPoint>(), 7u);
    EXPECT_EQ(CountOf<ktLineSegment>(), 4u);
    EXPECT_EQ(chain->GetPoints().size(), 3u) << "the end points are the user's, not parts";
    EXPECT_EQ(chain->GetSegments().size(), 4u);
    EXPECT_TRUE(chain->GetCountObject());

    // Equal steps of the angle from 0 to pi on the circle of radius 2.
    const std::vector<s_point> samples = Samples(*chain);
    ASSERT_EQ(samples.size(), 5u);
    const double angles[] = {0, kPi / 4, kPi / 2, 3 * kPi / 4, kPi};
    for (std::size_t k = 0; k < samples.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(samples[k].x.GetValue(), 2 * std::cos(angles[k]), 1e-9);
        EXPECT_NEAR(samples[k].y.GetValue(), 2 * std::sin(angles[k]), 1e-9);
    }
    // The count label hangs beside the final piece, from sample 3 to the end sample.
    s_point first;
    s_point last;
    ASSERT_TRUE(chain->GetEndPoints(first, last));
    EXPECT_NEAR(first.x.GetValue(), samples[3].x.GetValue(), 1e-12);
    EXPECT_NEAR(last.x.GetValue(), -2.0, 1e-9);
    EXPECT_NEAR(last.y.GetValue(), 0.0, 1e-9);

    // Undo takes the whole chain back, end points included.
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(CountOf<ktCurveApproximation>(), 0u);
    EXPECT_EQ(CountOf<ktPoint>(), 2u);
}

TEST_F(AddCurveApproximationTest, TheSamplesFollowTheCurveWhenItIsDragged) {
    const ktItemLock<ktCurveApproximation> chain(HalfCircleChain());
    ASSERT_TRUE(chain);
    document.Recompute(false);
    document.DeselectAll();
    centre.lock()->SetSelected(true);
    document.MarkSelectionOutOfDate();
    const s_point from(HBReal(0.0), HBReal(0.0));
    const s_point to(HBReal(1.0), HBReal(3.0));
    document.DragSelection(from, to, s_point(HBReal(0.0), HBReal(0.0)), s_point(HBReal(10.0), HBReal(30.0)));
    document.Recompute(false);

    const s_point middle = CentreNow();
    ASSERT_NEAR(middle.x.GetValue(), 1.0, 1e-9);
    ASSERT_NEAR(middle.y.GetValue(), 3.0, 1e-9);
    const ktItemLock<ktCircle> moved(circle);
    ASSERT_TRUE(moved);
    const double radius = std::hypot(rim.lock()->GetPositionOrOrigin().x.GetValue() - middle.x.GetValue(),
                                     rim.lock()->GetPositionOrOrigin().y.GetValue() - middle.y.GetValue());
    const std::vector<s_point> samples = Samples(*chain);
    ASSERT_EQ(samples.size(), 5u);
    for (std::size_t k = 0; k < samples.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(std::hypot(samples[k].x.GetValue() - middle.x.GetValue(),
                               samples[k].y.GetValue() - middle.y.GetValue()),
                    radius, 1e-6);
    }
}

TEST_F(AddCurveApproximationTest, AChainFromAPointBackToItselfIsClosedAndItsFinalPieceReturnsToSampleZero) {
    const ktItemLock<ktCurveApproximation> chain(
        document.AddCurveApproximation(circle, HBReal(0.0), HBReal(2 * kPi), SymScalar(5), rim, rim));
    ASSERT_TRUE(chain);
    document.Recompute(false);
    EXPECT_TRUE(chain->IsClosedShape());
    // The rim point and four new samples; five pieces close the chain.
    EXPECT_EQ(CountOf<ktPoint>(), 6u);
    EXPECT_EQ(CountOf<ktLineSegment>(), 5u);
    const std::vector<s_point> samples = Samples(*chain);
    ASSERT_EQ(samples.size(), 5u);
    s_point first;
    s_point last;
    ASSERT_TRUE(chain->GetEndPoints(first, last));
    EXPECT_NEAR(first.x.GetValue(), samples[4].x.GetValue(), 1e-12);
    EXPECT_NEAR(first.y.GetValue(), samples[4].y.GetValue(), 1e-12);
    EXPECT_NEAR(last.x.GetValue(), 2.0, 1e-9);
    EXPECT_NEAR(last.y.GetValue(), 0.0, 1e-9);
}

TEST_F(AddCurveApproximationTest, NothingIsAddedWithoutACurveOrACount) {
    const std::size_t before = Entries();
    const std::size_t items = document.GetItemSet()->Size();
    EXPECT_TRUE(document.AddCurveApproximation({}, HBReal(0.0), HBReal(1.0), SymScalar(4), {}, {}).expired());
    EXPECT_TRUE(document.AddCurveApproximation(circle, HBReal(0.0), HBReal(1.0), SymScalar(nullptr), {}, {}).expired());
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(document.GetItemSet()->Size(), items);
}

TEST_F(AddCurveApproximationTest, ATypedCountRebuildsTheSamplesInOneStep) {
    const ktItemWeakRef reference = HalfCircleChain();
    const ktItemLock<ktCurveApproximation> chain(reference);
    ASSERT_TRUE(chain);
    document.Recompute(false);
    const std::size_t before = Entries();
    ASSERT_TRUE(document.SetItemValue(reference, ktValuePtr(L"6", 0), false));
    document.Recompute(false);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_EQ(LastEntry(), wxS("Set Curve Approximation Value"));
    EXPECT_EQ(chain->GetCountText(), L"6");
    EXPECT_EQ(Samples(*chain).size(), 7u);
    EXPECT_EQ(CountOf<ktLineSegment>(), 6u);
    EXPECT_EQ(chain->GetPoints().size(), 5u);

    // The same count again changes nothing and leaves no entry; a vector is no count.
    document.SetCurveApproximationValue(reference, SymExpression(SymScalar(6)), false);
    EXPECT_EQ(Entries(), before + 1);
    EXPECT_FALSE(document.SetItemValue(reference, ktValuePtr(L"(1,2)", 0), false));
    EXPECT_EQ(Entries(), before + 1);

}

TEST_F(AddCurveApproximationTest, AVariableCountStartsAtTheCountTheChainHas) {
    const ktItemWeakRef reference = HalfCircleChain();
    const ktItemLock<ktCurveApproximation> chain(reference);
    ASSERT_TRUE(chain);
    document.Recompute(false);
    ASSERT_TRUE(document.SetItemValue(reference, ktValuePtr(L"n", 0), false));
    document.Recompute(false);
    EXPECT_TRUE(chain->IsCountSymbolic());
    EXPECT_EQ(chain->GetCountText(), L"n");
    EXPECT_DOUBLE_EQ(chain->GetCountValue().GetValue(), 4.0);
    EXPECT_EQ(Samples(*chain).size(), 5u);
}

TEST_F(AddCurveApproximationTest, ReleasedPointsStayInTheFigureButAreNoLongerSamples) {
    const ktItemLock<ktCurveApproximation> chain(HalfCircleChain());
    ASSERT_TRUE(chain);
    document.Recompute(false);
    std::vector<gobject*> samples = CurveApproximationPointObjects(chain->GetEngineObject());
    ASSERT_EQ(samples.size(), 5u);
    const HBGObject released(samples[2]);
    const std::size_t points = CountOf<ktPoint>();
    chain->ReleasePoints(*document.GetEngine(), {released, HBGObject()});
    samples = CurveApproximationPointObjects(chain->GetEngineObject());
    ASSERT_EQ(samples.size(), 5u);
    EXPECT_EQ(samples[2], nullptr);
    EXPECT_NE(samples[1], nullptr);
    EXPECT_NE(samples[3], nullptr);
    EXPECT_EQ(CountOf<ktPoint>(), points);
}

TEST_F(AddCurveApproximationTest, StoredSamplesAreBoundByTheirPlaceInTheList) {
    // The samples of an open chain of four pieces as a file lists them: numbers 0 to 3,
    // then the end sample; number 2 has no point.
    std::vector<ktItemWeakRef> points{Point(2, 0), Point(std::sqrt(2.0), std::sqrt(2.0)), ktItemWeakRef(),
                                      Point(-std::sqrt(2.0), std::sqrt(2.0)), Point(-2, 0)};
    ktDoc::CurveApproximationCounters counters;
    counters.maxIndex = 3;
    counters.maxVertex = 3;
    const ktItemLock<ktCurveApproximation> chain(
        document.AddCurveApproximation(circle, SymScalar(4), points, counters));
    ASSERT_TRUE(chain);
    EXPECT_EQ(LastEntry(), wxS("Add Curve Approximation"));
    EXPECT_DOUBLE_EQ(chain->GetStartValue().GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(chain->GetEndValue().GetValue(), 1.0);
    const std::vector<gobject*> bound = CurveApproximationPointObjects(chain->GetEngineObject());
    ASSERT_EQ(bound.size(), 5u);
    // The points after the gap keep their numbers: the end point stays the end sample.
    for (std::size_t k : {0u, 1u, 3u, 4u}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(bound[k], points[k].lock()->GetEngineObject().get());
    }
}

}  // namespace test_add_curve_approximations
}  // namespace qb
