/*
 * Checks how a selection is reduced to a primary, secondary and tertiary code. Most checks bypass
 * real items: Make fills a Kinds by hand, CountsOf turns it into the overlapping counts that the
 * visits would produce, and ClassifySelection maps those counts to codes. The later tests go
 * through FindSelectionType with items from a small document, so the counting of the items is
 * covered as well. The two routes meet in the expected numbers: codes 1, 34 and 40 from real items
 * are the ones the table gives for nothing, one other and two others.
 */
#include "doc/model/selection_type.h"
#include "selection_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qb {
namespace test_selection_type {

// Counts as the visits make them: each kind adds to its own rows and to the total.
struct Kinds {
    // Each field holds one exclusive kind, so an item appears in exactly one of them. The
    // overlaps, such as a vector also being a segment, are added in CountsOf and must not be
    // entered here, or the item would be counted twice in the total.
    int points = 0, segments = 0, vectors = 0, lines = 0, axes = 0, circles = 0, conics = 0, loci = 0,
        graphs = 0, polygons = 0, arcs = 0, measures = 0, others = 0, labels = 0, expressions = 0,
        boxes = 0, envelopes = 0, tables = 0, plots = 0, curveApproximations = 0, ngons = 0;
};

ktSelectionCounts CountsOf(const Kinds& k) {
    ktSelectionCounts c;
    c.points = k.points;
    // A vector is also a segment, which is why the row for one vector can expect code 3, the same
    // primary code as for one segment.
    c.segments = k.segments + k.vectors;
    c.vectors = k.vectors;
    // Infinite lines, axes, segments and vectors are all lines.
    c.lines = k.lines + k.axes + k.segments + k.vectors;
    c.axes = k.axes;
    c.circles = k.circles;
    c.conics = k.conics;
    c.loci = k.loci;
    c.graphs = k.graphs;
    c.polygons = k.polygons;
    c.arcs = k.arcs;
    c.measures = k.measures;
    c.labels = k.labels;
    c.expressions = k.expressions;
    c.boxes = k.boxes;
    c.envelopes = k.envelopes;
    c.tables = k.tables;
    c.plots = k.plots;
    c.curveApproximations = k.curveApproximations;
    c.ngons = k.ngons;
    // The total is summed from the exclusive kinds and not from the rows of c, because a vector
    // sits in three of those rows and would count three times. The others kind has no row of its
    // own here: it shows up in the total alone, and that is how the rules can notice it.
    c.total = k.points + k.segments + k.vectors + k.lines + k.axes + k.circles + k.conics + k.loci + k.graphs +
              k.polygons + k.arcs + k.measures + k.others + k.labels + k.expressions + k.boxes + k.envelopes +
              k.tables + k.plots + k.curveApproximations + k.ngons;
    return c;
}

// One row of the table: the text names the row in a failure message, and the three numbers are the
// codes expected for its kinds. A zero is compared as strictly as any other code.
struct ClassificationCase {
    std::string what;
    Kinds kinds;
    int primary, secondary, tertiary;
};

// Takes pointers to members so that a row names just the kinds it needs; the rest stay at zero,
// and an empty list means an empty selection. Counts are assigned, not added, so naming the same
// kind twice keeps the last number.
Kinds Make(std::initializer_list<std::pair<int Kinds::*, int>> entries) {
    Kinds k;
    for (const auto& [member, count] : entries) k.*member = count;
    return k;
}

TEST(SelectionClassification, TheDecisionProcedureGivesTheCodesOfEveryRule) {
    const std::vector<ClassificationCase> cases = {
        {"nothing", Make({}), 1, 0, 0},
        {"one point", Make({{&Kinds::points, 1}}), 2, 0, 0},
        {"one infinite line", Make({{&Kinds::lines, 1}}), 3, 0, 0},
        {"one segment", Make({{&Kinds::segments, 1}}), 3, 11, 0},
        {"one vector", Make({{&Kinds::vectors, 1}}), 3, 7, 11},
        {"one circle", Make({{&Kinds::circles, 1}}), 4, 0, 0},
        {"one conic", Make({{&Kinds::conics, 1}}), 5, 0, 0},
        {"one locus", Make({{&Kinds::loci, 1}}), 6, 9, 0},
        {"one polygon", Make({{&Kinds::polygons, 1}}), 8, 0, 0},
        {"one graph", Make({{&Kinds::graphs, 1}}), 9, 0, 0},
        {"one arc", Make({{&Kinds::arcs, 1}}), 10, 0, 0},
        {"one axis", Make({{&Kinds::axes, 1}}), 38, 39, 0},
        {"one envelope", Make({{&Kinds::envelopes, 1}}), 35, 0, 0},
        {"one curve approximation", Make({{&Kinds::curveApproximations, 1}}), 32, 0, 0},
        {"one n-gon", Make({{&Kinds::ngons, 1}}), 33, 0, 0},
        {"one table", Make({{&Kinds::tables, 1}}), 31, 0, 0},
        {"one plot", Make({{&Kinds::plots, 1}}), 30, 0, 0},
        {"one distance measure", Make({{&Kinds::measures, 1}}), 34, 36, 0},
        {"one expression", Make({{&Kinds::expressions, 1}}), 34, 0, 0},
        {"one constraint or arc-distance measure", Make({{&Kinds::others, 1}}), 34, 0, 0},
        {"one label", Make({{&Kinds::labels, 1}}), 40, 0, 0},
        {"one picture", Make({{&Kinds::boxes, 1}}), 40, 0, 0},
        {"two points", Make({{&Kinds::points, 2}}), 11, 0, 0},
        {"two axes", Make({{&Kinds::axes, 2}}), 38, 39, 0},
        {"two segments", Make({{&Kinds::segments, 2}}), 13, 12, 0},
        {"two infinite lines", Make({{&Kinds::lines, 2}}), 12, 0, 0},
        {"a segment and an infinite line", Make({{&Kinds::segments, 1}, {&Kinds::lines, 1}}), 12, 28, 0},
        {"a line and an axis", Make({{&Kinds::lines, 1}, {&Kinds::axes, 1}}), 12, 39, 0},
        {"a segment and an axis", Make({{&Kinds::segments, 1}, {&Kinds::axes, 1}}), 12, 39, 0},
        {"two circles", Make({{&Kinds::circles, 2}}), 14, 0, 0},
        {"two conics", Make({{&Kinds::conics, 2}}), 15, 0, 0},
        {"a point and a line", Make({{&Kinds::points, 1}, {&Kinds::lines, 1}}), 19, 0, 0},
        {"a point and a segment", Make({{&Kinds::points, 1}, {&Kinds::segments, 1}}), 19, 16, 0},
        {"a point and an axis", Make({{&Kinds::points, 1}, {&Kinds::axes, 1}}), 19, 39, 0},
        {"a point and a circle", Make({{&Kinds::points, 1}, {&Kinds::circles, 1}}), 20, 21, 0},
        {"a point and a conic", Make({{&Kinds::points, 1}, {&Kinds::conics, 1}}), 20, 22, 0},
        {"a point and a locus", Make({{&Kinds::points, 1}, {&Kinds::loci, 1}}), 20, 0, 0},
        {"a point and a graph", Make({{&Kinds::points, 1}, {&Kinds::graphs, 1}}), 20, 0, 0},
        {"a point and a measure", Make({{&Kinds::points, 1}, {&Kinds::measures, 1}}), 29, 0, 0},
        {"a line and a circle", Make({{&Kinds::lines, 1}, {&Kinds::circles, 1}}), 23, 26, 0},
        {"a line and a conic", Make({{&Kinds::lines, 1}, {&Kinds::conics, 1}}), 23, 27, 0},
        {"a line and a graph", Make({{&Kinds::lines, 1}, {&Kinds::graphs, 1}}), 23, 0, 0},
        {"an axis and a circle", Make({{&Kinds::axes, 1}, {&Kinds::circles, 1}}), 23, 26, 39},
        {"an axis and an expression", Make({{&Kinds::axes, 1}, {&Kinds::expressions, 1}}), 39, 0, 39},
        {"a curve approximation and a segment",
         Make({{&Kinds::curveApproximations, 1}, {&Kinds::segments, 1}}), 24, 0, 0},
        {"an n-gon and a segment", Make({{&Kinds::ngons, 1}, {&Kinds::segments, 1}}), 25, 0, 0},
        {"two measures", Make({{&Kinds::measures, 2}}), 37, 0, 0},
        {"three measures", Make({{&Kinds::measures, 3}}), 37, 0, 0},
        {"two arc-distance measures", Make({{&Kinds::others, 2}}), 40, 0, 0},
        {"three points", Make({{&Kinds::points, 3}}), 16, 0, 0},
        {"three segments", Make({{&Kinds::segments, 3}}), 18, 17, 0},
        {"three lines", Make({{&Kinds::lines, 3}}), 17, 0, 0},
        {"two lines and an axis", Make({{&Kinds::lines, 2}, {&Kinds::axes, 1}}), 17, 39, 0},
        {"two points and a segment", Make({{&Kinds::points, 2}, {&Kinds::segments, 1}}), 16, 0, 0},
        {"two points and a line", Make({{&Kinds::points, 2}, {&Kinds::lines, 1}}), 28, 0, 0},
        {"two points and an axis", Make({{&Kinds::points, 2}, {&Kinds::axes, 1}}), 28, 39, 0},
        {"a point with two segments", Make({{&Kinds::points, 1}, {&Kinds::segments, 2}}), 29, 0, 0},
        {"a point, a circle and an axis", Make({{&Kinds::points, 1}, {&Kinds::circles, 1}, {&Kinds::axes, 1}}),
         39, 39, 0},
        {"four points", Make({{&Kinds::points, 4}}), 29, 0, 0},
        {"four points and a text", Make({{&Kinds::points, 4}, {&Kinds::boxes, 1}}), 40, 0, 0},
        {"four segments: the n-gon rule comes last", Make({{&Kinds::segments, 4}}), 25, 0, 0},
        {"two n-gons", Make({{&Kinds::ngons, 2}}), 25, 0, 0},
    };
    for (const ClassificationCase& c : cases) {
        // Each row is classified from fresh counts, so the order of the rows has no influence. The
        // checks below do not stop the test, so one run reports all the rows that differ.
        const ktSelectionType type = ClassifySelection(CountsOf(c.kinds));
        EXPECT_EQ(type.primary, c.primary) << c.what;
        EXPECT_EQ(type.secondary, c.secondary) << c.what;
        EXPECT_EQ(type.tertiary, c.tertiary) << c.what;
    }
}

TEST(SelectionClassification, TheArcAndNgonCountsAreCopiedWhateverTheCodes) {
    // The arcs are set after CountsOf so that the total stays 1. Passing them through Make would
    // raise the total to 3, and the selection would no longer be a single polygon.
    ktSelectionCounts counts = CountsOf(Make({{&Kinds::polygons, 1}}));
    // A curvilinear polygon with two curve-following sides counts them as arcs.
    counts.arcs = 2;
    const ktSelectionType polygon = ClassifySelection(counts);
    EXPECT_EQ(polygon.primary, 8);
    EXPECT_EQ(polygon.arcCount, 2);

    // Only the copied count matters here; the codes for three n-gons are deliberately not checked.
    const ktSelectionType ngons = ClassifySelection(CountsOf(Make({{&Kinds::ngons, 3}})));
    EXPECT_EQ(ngons.ngonCount, 3);
    const ktSelectionType empty = ClassifySelection(ktSelectionCounts());
    EXPECT_EQ(empty.arcCount, 0);
    EXPECT_EQ(empty.ngonCount, 0);
}

TEST(SelectionClassification, FigureCodesAreTwoToTwentyNineAndMembershipLooksAtAllThree) {
    // One object is reused and only its primary code changes, so the answer of IsFigure is tied to
    // that code. The values sit on both sides of each limit: 1 and 2 at the lower end, 29 and 30
    // at the upper.
    ktSelectionType type;
    for (const auto& [primary, figure] : std::vector<std::pair<int, bool>>{
             {1, false}, {2, true}, {19, true}, {29, true}, {30, false}, {40, false}}) {
        type.primary = primary;
        EXPECT_EQ(type.IsFigure(), figure) << primary;
    }
    // These are the codes of a single vector, with both copied counts at zero. Three different
    // numbers let each of the following checks hit a different position, while 12 matches none of
    // them.
    type = {3, 7, 11, 0, 0};
    EXPECT_TRUE(type.Contains(3));
    EXPECT_TRUE(type.Contains(7));
    EXPECT_TRUE(type.Contains(11));
    EXPECT_FALSE(type.Contains(0 + 12));
}

TEST(SelectionClassification, ItemsOfUnlistedKindsCountInTheTotalOnlyAndGoneItemsNowhere) {
    ktDoc document;
    auto a = selection_test::AddPointItem(document, 0, 0);
    auto b = selection_test::AddPointItem(document, 1, 0);
    // The test items visit through the generic visit, as constraints and annotations do.
    EXPECT_EQ(FindSelectionType(a).primary, 34);
    // The pair matches the table row for two others, which is 40. Passing the first item again as
    // a third argument leaves the code at 40.
    EXPECT_EQ(FindSelectionType(a, b).primary, 40);
    EXPECT_EQ(FindSelectionType(a, b, a).primary, 40);

    ktItemWeakRef gone;
    {
        // The block holds the only owner, so the item is destroyed at the closing brace and the
        // weak reference outlives it. Moving the owner out of the block would keep the item alive
        // and defeat the checks that follow.
        auto temporary = std::make_shared<selection_test::TestObjectItem>(1, HBGObject());
        gone = temporary;
    }
    const ktSelectionType none = FindSelectionType(gone);
    EXPECT_EQ(none.primary, 1);
    // The expired reference must not add to the total: with one live item the code is 34, as for
    // that item alone, and not the 40 of two items.
    EXPECT_EQ(FindSelectionType(gone, a).primary, 34);
    EXPECT_EQ(FindSelectionType(gone, gone, gone).primary, 1);
}

TEST(SelectionClassification, OnlyCurvilinearPolygonsHaveCurveFollowingSides) {
    ktDoc document;
    auto a = selection_test::AddPointItem(document, 0, 0);
    auto b = selection_test::AddPointItem(document, 1, 0);
    auto segment = selection_test::AddSegmentItem(document, a, b);
    // An empty object is a valid argument and has no sides to count.
    EXPECT_EQ(CountCurveFollowingSides(HBGObject()), 0);
    EXPECT_EQ(CountCurveFollowingSides(segment->GetEngineObject()), 0);
    // A polygon of straight sides follows no curve.
    HBGObject polygon = document.GetEngine()->AddCurvilinearPolygonEmpty();
    // Stops the test if no polygon was made. An empty object also counts zero sides, so the next
    // check would pass without having looked at a polygon.
    ASSERT_TRUE(polygon);
    EXPECT_EQ(CountCurveFollowingSides(polygon), 0);
}

}  // namespace test_selection_type
}  // namespace qb
