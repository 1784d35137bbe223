// What a selection allows, in a real document over the real engine: for each figure and
// selection the operations mask must hold exactly the expected action bits (besides the
// bits every non-empty selection carries). Equivalent items that exist already take
// their actions away; the mask follows every refresh and is computed only on request.

#include "doc/edit/tests/main_road_test_support.h"
#include "doc/model/results/tests/results_test_support.h"
#include "engine/expr/sym_scalar.h"

#include <wx/app.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qb {
namespace test_selection_capabilities {

// The bits every non-empty selection carries, whatever it holds.
const std::set<int> kAlwaysBits = {2, 6, 25, 30, 31, 33, 35, 42, 44, 51, 53};
// Transforms of the selection: dilation, reflection, rotation, translation.
const std::set<int> kTransformBits = {15, 47, 48, 52};

// Fixture for the operations mask. A test builds a figure in the document, selects part of it with
// Select, which also refreshes, and reads the mask back as a set of bit numbers. Comparing whole
// sets makes an action that is wrongly offered fail just as surely as one that is missing.
class SelectionCapabilities : public ::testing::Test {
  protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>()); }
    // Measures may have started evaluations whose results arrive as application events. They are
    // waited for and handled here, while the document still exists, because the members are
    // destroyed only after TearDown.
    void TearDown() override {
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
        DestroyDefaultDisplayProperties();
    }

    ktItemWeakRef Point(double x, double y) { return document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0)); }
    // The line a*x + b*y + c = 0. So (0, 1, 0) is the x axis, (1, 0, 0) the y axis and (1, -1, 0)
    // the diagonal y = x.
    ktItemWeakRef Line(double a, double b, double c) {
        return document.AddLineInfinite(s_line(HBReal(a), HBReal(b), HBReal(c)), {});
    }
    // The refresh is part of selecting: the mask is kept between refreshes, so a test that skipped
    // it could read the answer for the selection or document state before.
    void Select(const ktItemWeakList& items) {
        document.SelectItems(items, true, true);
        document.RefreshViews();
    }
    // Turns the 64-bit mask into bit numbers from 0 to 63, so that a failed comparison lists the
    // bits that differ. The mask is copied first, so all bits come from the same computation.
    std::set<int> MaskBits() {
        const ktOperationsMask mask = document.GetSelectionCapabilities();
        std::set<int> bits;
        for (int bit = 0; bit < 64; ++bit)
            if (mask.Allows(bit)) bits.insert(bit);
        return bits;
    }
    // Takes the set by value and extends the copy, so that the expected sets in the tests list
    // only what is particular to a selection.
    static std::set<int> WithAlways(std::set<int> bits) {
        bits.insert(kAlwaysBits.begin(), kAlwaysBits.end());
        return bits;
    }
    static std::set<int> Join(std::set<int> a, const std::set<int>& b) {
        a.insert(b.begin(), b.end());
        return a;
    }

    // Declared after the environment, so it is destroyed first, while the environment is still in
    // place.
    ktDoc document;
};

TEST_F(SelectionCapabilities, NothingSelectedAllowsNothing) {
    Point(0, 0);
    Select({});
    // Even the bits that every non-empty selection carries are absent here, although the document
    // does contain a point.
    EXPECT_EQ(document.GetSelectionCapabilities().mask, 0u);
    // An empty selection counts as computed too: the flag is cleared although the resulting mask
    // is zero.
    EXPECT_FALSE(document.GetSelectionCapabilities().outOfDate);
    // A bit number outside the mask never tests true.
    ktOperationsMask all;
    // With all 64 bits set, a false answer can come only from the range check. That check is
    // needed because shifting a 64-bit value by -1 or 64 is undefined in C++; 63 is the highest
    // number that may answer true.
    all.mask = ~std::uint64_t{0};
    EXPECT_FALSE(all.Allows(-1));
    EXPECT_FALSE(all.Allows(64));
    EXPECT_TRUE(all.Allows(63));
}

// Each case is a function that builds a figure in the document it is given and returns the
// selection with its expected bits, leaving out the ones every selection has. Many cases come in
// pairs, with the same figure once bare and once with an equivalent item already there, so the
// difference between the two sets is what that item takes away.
TEST_F(SelectionCapabilities, EachSelectionAllowsExactlyItsActions) {
    const std::vector<std::pair<const char*, std::function<std::pair<ktItemWeakList, std::set<int>>(ktDoc&)>>>
        cases = {
            {"one free point: coordinates, locus, envelope, transforms",
             [](ktDoc& doc) {
                 const ktItemWeakRef p = doc.AddPoint(s_point(HBReal(1.0), HBReal(2.0)), HBReal(0.0));
                 return std::make_pair(ktItemWeakList{p}, Join(kTransformBits, {12, 13, 14, 22, 32}));
             }},
            {"a point whose coordinates are measured keeps no coordinate action",
             [](ktDoc& doc) {
                 const ktItemWeakRef p = doc.AddPoint(s_point(HBReal(1.0), HBReal(2.0)), HBReal(0.0));
                 // The existing measure takes away 12, 13 and 14 together; 22, 32 and the
                 // transforms do not depend on it.
                 doc.AddCoordinateMeasure(p, 1, nullptr, nullptr, false);
                 return std::make_pair(ktItemWeakList{p}, Join(kTransformBits, {22, 32}));
             }},
            {"two points: distance, midpoint, perpendicular bisector",
             [](ktDoc& doc) {
                 const ktItemWeakRef a = doc.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
                 const ktItemWeakRef b = doc.AddPoint(s_point(HBReal(3.0), HBReal(4.0)), HBReal(0.0));
                 return std::make_pair(ktItemWeakList{a, b}, Join(kTransformBits, {19, 20, 21, 22, 34, 41}));
             }},
            {"two points with a distance measure: no distance action",
             [](ktDoc& doc) {
                 const ktItemWeakRef a = doc.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0));
                 const ktItemWeakRef b = doc.AddPoint(s_point(HBReal(3.0), HBReal(4.0)), HBReal(0.0));
                 // One measure in one mode is enough to remove all three of 19, 20 and 21, while
                 // 34 and 41 stay because neither a midpoint nor a bisector exists yet.
                 doc.AddDistanceMeasure(a, b, 1, nullptr, nullptr, false);
                 return std::make_pair(ktItemWeakList{a, b}, Join(kTransformBits, {22, 34, 41}));
             }},
            {"a circle: area, perimeter, radius, equations, locus, tangent",
             [](ktDoc& doc) {
                 const ktItemWeakRef c = doc.AddCircle(doc.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0)),
                                                       doc.AddPoint(s_point(HBReal(2.0), HBReal(0.0)), HBReal(0.0)));
                 doc.DeselectAll();
                 return std::make_pair(ktItemWeakList{c},
                                       Join(kTransformBits, {5, 7, 8, 9, 22, 23, 24, 32, 39, 50}));
             }},
            {"a circle whose radius is measured: no radius action, area still",
             [](ktDoc& doc) {
                 const ktItemWeakRef c = doc.AddCircle(doc.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0)),
                                                       doc.AddPoint(s_point(HBReal(2.0), HBReal(0.0)), HBReal(0.0)));
                 // Compared with the bare circle, 7, 8 and 9 are gone. Bits 5 and 39 remain, since
                 // a measured radius does not stand in for a measured area or perimeter.
                 doc.AddCircleRadiusMeasure(c, 1, nullptr, nullptr, false);
                 return std::make_pair(ktItemWeakList{c}, Join(kTransformBits, {5, 22, 23, 24, 32, 39, 50}));
             }},
            {"a point and a line: incidence, distance, parallel, perpendicular, proportional point",
             [](ktDoc& doc) {
                 const ktItemWeakRef p = doc.AddPoint(s_point(HBReal(0.0), HBReal(3.0)), HBReal(0.0));
                 const ktItemWeakRef l = doc.AddLineInfinite(s_line(HBReal(0.0), HBReal(1.0), HBReal(0.0)), {});
                 return std::make_pair(ktItemWeakList{p, l},
                                       Join(kTransformBits, {19, 20, 21, 22, 27, 36, 43, 45}));
             }},
            {"a point already on the line: no incidence, no distance",
             [](ktDoc& doc) {
                 const ktItemWeakRef p = doc.AddPoint(s_point(HBReal(2.0), HBReal(0.0)), HBReal(0.0));
                 const ktItemWeakRef l = doc.AddLineInfinite(s_line(HBReal(0.0), HBReal(1.0), HBReal(0.0)), {});
                 // Against the case before, the incidence removes 20 and 27 and nothing else; 19
                 // and 21 are still offered.
                 doc.AddIncidence(p, l);
                 return std::make_pair(ktItemWeakList{p, l}, Join(kTransformBits, {19, 21, 22, 36, 43, 45}));
             }},
            {"an n-gon: area and perimeter, but no transform and no envelope (no figure code)",
             [](ktDoc& doc) {
                 const ktItemWeakRef n = doc.AddNGon(doc.AddPoint(s_point(HBReal(0.0), HBReal(0.0)), HBReal(0.0)),
                                                     doc.AddPoint(s_point(HBReal(2.0), HBReal(0.0)), HBReal(0.0)),
                                                     SymScalar(5), {});
                 doc.DeselectAll();
                 // The only case that does not start from the transform bits: beyond the bits of
                 // every selection just 5 and 39 are expected, and 22, which all the other cases
                 // have, is missing too.
                 return std::make_pair(ktItemWeakList{n}, std::set<int>{5, 39});
             }},
        };
    for (const auto& [name, build] : cases) {
        // Puts the description of the case into each failure message, as all cases share the same
        // assertion.
        SCOPED_TRACE(name);
        // A new document for each case, because items left over from an earlier one could count as
        // equivalent and take actions away. SetUp prepares only the fixture's document, so the
        // format has to be set here again.
        ktDoc doc;
        doc.SetDocIO(std::make_shared<main_road_test::MainRoadFormat>());
        const auto [selection, expected] = build(doc);
        doc.SelectItems(selection, true, true);
        doc.RefreshViews();
        const ktOperationsMask mask = doc.GetSelectionCapabilities();
        std::set<int> bits;
        for (int bit = 0; bit < 64; ++bit)
            if (mask.Allows(bit)) bits.insert(bit);
        EXPECT_EQ(bits, WithAlways(expected));
        // Done inside the loop because this document ends with the iteration; its evaluations and
        // their events must be finished before that.
        EXPECT_TRUE(results_test_support::WaitForNoRunningEvaluations());
        while (wxAppConsole::GetInstance()->HasPendingEvents()) wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
}

TEST_F(SelectionCapabilities, CurvesThatMeetAsOftenAsTheyCanOfferNoIntersectionAndNoIncidence) {
    constexpr int kIntersection = 28;
    constexpr int kIncidence = 27;
    const ktItemWeakRef across = Line(0, 1, 0);  // y = 0
    const ktItemWeakRef up = Line(1, 0, 0);      // x = 0
    Select({across, up});
    EXPECT_TRUE(document.GetSelectionCapabilities().Allows(kIntersection));
    // A point on the first line may still go onto the second: they do not meet yet.
    const ktItemWeakRef onAcross = Point(2, 0);
    // The point now lies on y = 0. Putting it on x = 0 as well would place it at the origin, which
    // is still possible because no point there belongs to both lines yet.
    document.AddIncidence(onAcross, across);
    Select({onAcross, up});
    EXPECT_TRUE(document.GetSelectionCapabilities().Allows(kIncidence));

    // Once the lines meet, they can meet nowhere else.
    ASSERT_FALSE(document.AddIntersection(across, up).expired());
    Select({across, up});
    EXPECT_FALSE(document.GetSelectionCapabilities().Allows(kIntersection));
    Select({onAcross, up});
    // The crossing is now a point of its own, and two different lines share only one. Moving
    // another point of the first line onto the second could only duplicate it, so incidence is
    // refused although this point itself has not changed.
    EXPECT_FALSE(document.GetSelectionCapabilities().Allows(kIncidence));

    // Two circles with both their crossings marked.
    const ktItemWeakRef first = document.AddCircle(Point(0, 5), Point(2, 5));
    // Both circles have radius 2 and their centres are 2 apart, so they cross twice, at x = 1 and
    // y = 5 plus or minus the square root of 3.
    const ktItemWeakRef second = document.AddCircle(Point(2, 5), Point(0, 5));
    Select({first, second});
    EXPECT_TRUE(document.GetSelectionCapabilities().Allows(kIntersection));
    // One call is enough to use up both crossings: the next refresh no longer offers an
    // intersection.
    ASSERT_FALSE(document.AddIntersection(first, second).expired());
    Select({first, second});
    EXPECT_FALSE(document.GetSelectionCapabilities().Allows(kIntersection));
}

TEST_F(SelectionCapabilities, FourAngleItemsBetweenTwoLinesLeaveOnlyTheBisector) {
    const ktItemWeakRef horizontal = Line(0, 1, 0);
    const ktItemWeakRef slanted = Line(1, -1, 0);
    Select({horizontal, slanted});
    // The mask before any measure serves as the baseline, so the final comparison also shows that
    // no unrelated bit changes.
    const std::set<int> free = MaskBits();
    for (const int bit : {0, 1, 3, 4, 40}) EXPECT_EQ(free.count(bit), 1u) << "bit " << bit;

    // Two lines form four angles, told apart by two flags. All four combinations are measured,
    // since a quadrant left over would still be something to offer.
    for (const auto& [first, second] : {std::pair{false, false}, {false, true}, {true, false}, {true, true}})
        document.AddAngleMeasure(dvAngleQuadrant(first, second), horizontal, slanted, 1, nullptr, nullptr, false);
    Select({horizontal, slanted});
    std::set<int> expected = free;
    // Of the five bits checked above, 0, 3 and 4 go, while 1 and 40 must survive the four
    // measures.
    for (const int bit : {0, 3, 4}) expected.erase(bit);
    EXPECT_EQ(MaskBits(), expected);
}

TEST_F(SelectionCapabilities, AnAnnotatedSegmentTakesTheCongruenceAnnotationAwayButNotTheConstraint) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(2, 0);
    const ktItemWeakRef c = Point(0, 3);
    const ktItemWeakRef d = Point(4, 3);
    // The segments are 2 and 4 long, so they are not congruent by their position alone. Bit 10 is
    // the annotation and bit 11 the constraint.
    const ktItemWeakRef first = document.AddLineSegment(a, b);
    const ktItemWeakRef second = document.AddLineSegment(c, d);
    Select({first, second});
    EXPECT_EQ(MaskBits().count(10), 1u);
    EXPECT_EQ(MaskBits().count(11), 1u);
    document.AddCongruenceAnnotation(second);
    Select({first, second});
    // One annotated segment in the selection is enough to withdraw bit 10, although the other one
    // has no annotation.
    EXPECT_EQ(MaskBits().count(10), 0u);
    EXPECT_EQ(MaskBits().count(11), 1u);
    // Three segments, the annotated one last: still refused.
    const ktItemWeakRef third = document.AddLineSegment(b, d);
    // The two segments in front carry no annotation, so the answer is right only if the search
    // goes on to the last item.
    Select({first, third, second});
    EXPECT_EQ(MaskBits().count(10), 0u);
    EXPECT_EQ(MaskBits().count(11), 1u);
}

TEST_F(SelectionCapabilities, TheMaskFollowsTheDocumentAfterARefresh) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(1, 1);
    Select({a, b});
    // Sets the starting point, with bit 21 offered, so that its absence further down can be put
    // down to the new measure.
    ASSERT_EQ(MaskBits().count(21), 1u);
    // Computed on request and kept until the next refresh.
    EXPECT_FALSE(document.GetSelectionCapabilities().outOfDate);
    document.AddDistanceMeasure(a, b, 1, nullptr, nullptr, false);
    // The selection is the same as before; it is repeated for the refresh, after which the mask is
    // computed again and takes the new measure into account.
    Select({a, b});
    EXPECT_EQ(MaskBits().count(21), 0u);
    // Reading the mask changes nothing: no step, no item shown or added.
    const std::size_t steps = document.GetCommandProcessor()->GetCount();
    // Forces a computation instead of reading the kept mask. Whatever it tries out to find the
    // allowed actions must not end up among the recorded commands, so their count has to stay the
    // same.
    document.UpdateSelectionCapabilities();
    EXPECT_EQ(document.GetCommandProcessor()->GetCount(), steps);
}

}  // namespace test_selection_capabilities
}  // namespace qb
