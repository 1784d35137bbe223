// The searches the add actions run go through the item set's relation index; these tests
// hold each indexed answer against the same search walked over every item, through the
// changes a document goes through (adds, deletions, undo and redo, new parents).

#include "doc/edit/equivalence_search.h"
#include "doc/edit/tests/main_road_test_support.h"
#include "doc/items/label.h"
#include "doc/items/values/perimeter_measure.h"
#include "doc/model/doc_item_remover.h"
#include "doc/model/results/tests/results_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace qb {
namespace test_equivalence_index {

using main_road_test::ItemName;
using main_road_test::MainRoadFormat;

// Runs the search over the document's items and reads the answer from the visitor, which holds it.
// Pass a newly built visitor for each walk, so that no earlier result remains in it.
template <class Search>
ktItemWeakRef WalkAll(ktDoc& document, Search& search) {
    document.VisitItems(search, false);
    return search.GetResult();
}

// Turns an item into its dynamic type and address, so equal texts mean the same object and a
// failure shows what was found. Two searches without a match both give "(none)" and compare equal.
// The text is good only for comparisons made while the item lives, because an address can be
// reused.
std::string Describe(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    if (!locked) return "(none)";
    const ktItem& it = *locked;
    return std::string(typeid(it).name()) + "@" + std::to_string(reinterpret_cast<std::uintptr_t>(locked.get()));
}

// Gives the tests adds that run in their own command scope, lookups by point name that survive
// undo, and the comparison of index and walk. Code that runs after an undo should use P and O, not
// handles kept from before it.
class EquivalenceIndex : public ::testing::Test {
protected:
    results_test_support::ResultsEnvironment environment;

    void SetUp() override { document.SetDocIO(std::make_shared<MainRoadFormat>()); }
    void TearDown() override { DestroyDefaultDisplayProperties(); }

    ktItemWeakRef Point(double x, double y) {
        ktDoc::CommandScope step(&document, wxS("Add Point"));
        const ktItemWeakRef point = document.AddPoint(s_point(HBReal(x), HBReal(y)), HBReal(0.0));
        // An add that gave no item has its step discarded. An add that returns an item already
        // there still counts as a success here.
        step.SetDiscard(point.expired());
        return point;
    }
    ktItemWeakRef Segment(const ktItemWeakRef& a, const ktItemWeakRef& b) {
        ktDoc::CommandScope step(&document, wxS("Add Line Segment"));
        const ktItemWeakRef segment = document.AddLineSegment(a, b);
        step.SetDiscard(segment.expired());
        return segment;
    }
    ktItemWeakRef Distance(const ktItemWeakRef& a, const ktItemWeakRef& b) {
        ktDoc::CommandScope step(&document, wxS("Add Distance Measure"));
        const ktItemWeakRef measure = document.AddDistanceMeasure(a, b, 1, nullptr, nullptr, false);
        step.SetDiscard(measure.expired());
        return measure;
    }
    void Remove(const ktItemWeakRef& item) {
        // The remover works on the selection, so the item has to be selected first. What depends
        // on the item can go with it, and one Undo brings the whole removal back.
        document.SelectItems({item}, true, true);
        document.GetItemRemover()->RemoveSelection();
    }
    // The point items by engine name (after an undo the items are new ones).
    std::map<std::string, ktItemWeakRef> Points() {
        std::map<std::string, ktItemWeakRef> points;
        for (const auto& item : document.GetItemSet()->DrawOrder().Items())
            if (dynamic_cast<const ktPoint*>(item.get()) != nullptr) points[ItemName(item)] = item;
        return points;
    }
    // Rebuilds the map on each call, so the handle belongs to the present items. An unknown name
    // gives a default-constructed handle, not an exception, because of operator[].
    ktItemWeakRef P(const std::string& name) { return Points()[name]; }
    HBGObject O(const std::string& name) { return document.GetEngineObject(P(name)); }

    // Every indexed search, for every pair of points, against its walk over all items.
    void ExpectIndexAnswersAsTheWalk(const std::string& when) {
        // Compares in both orders and also pairs a point with itself: four points give 16 segment
        // and 16 distance comparisons, besides 4 for labels and 4 for perimeters.
        const auto points = Points();
        for (const auto& [nameA, a] : points) {
            ktDoc::FindLabelForPointVisitor label(&document, a);
            EXPECT_EQ(Describe(document.FindLabelForPoint(a)), Describe(WalkAll(document, label)))
                << when << ": label of " << nameA;
            const HBGObject objectA = document.GetEngineObject(a);
            // The test that calls this adds no perimeter measure, so here the two searches have to
            // agree on points that were never measured.
            ktDoc::FindEquivalentPerimeterVisitor perimeter(&document, objectA);
            EXPECT_EQ(Describe(document.FindEquivalentPerimeter(objectA)), Describe(WalkAll(document, perimeter)))
                << when << ": perimeter of " << nameA;
            for (const auto& [nameB, b] : points) {
                const HBGObject objectB = document.GetEngineObject(b);
                ktDoc::FindEquivalentLineSegmentVisitor segment(&document, objectA, objectB);
                EXPECT_EQ(Describe(document.FindEquivalentLineSegment(objectA, objectB)),
                          Describe(WalkAll(document, segment)))
                    << when << ": segment " << nameA << nameB;
                ktDoc::FindEquivalentDistanceVisitor distance(&document, objectA, objectB);
                EXPECT_EQ(Describe(document.FindEquivalentDistance(objectA, objectB)),
                          Describe(WalkAll(document, distance)))
                    << when << ": distance " << nameA << nameB;
            }
        }
    }

    ktDoc document;
};

TEST_F(EquivalenceIndex, AnswersAsTheWalkThroughAddsDeletionsUndoAndRedo) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef c = Point(3, 4);
    const ktItemWeakRef d = Point(0, 4);
    // Three sides of a 3 by 4 rectangle get a segment, DA gets none, and the distances lie on the
    // diagonals AC and BD. The steps below rely on the points being named A to D in the order of
    // their adds.
    Segment(a, b);
    Segment(b, c);
    Segment(c, d);
    Distance(a, c);
    Distance(b, d);

    // Each step changes the document; after each the index and the walk must agree, and
    // the step's own expectation holds.
    struct Step {
        const char* name;
        std::function<void()> change;
        std::function<void()> expect;
    };
    // The steps share one document and build on each other, so their order matters: the undo and
    // redo steps count on the two removals just before them. The first two change nothing, as they
    // look at the adds above.
    const std::vector<Step> steps = {
        {"a segment is found with its points reversed", [] {},
         [&] {
             const ktItemWeakRef ab = document.FindEquivalentLineSegment(O("A"), O("B"));
             EXPECT_FALSE(ab.expired());
             EXPECT_TRUE(SameItem(document.FindEquivalentLineSegment(O("B"), O("A")), ab));
             // An unchanged size shows that the reversed add made no second segment.
             const std::size_t before = document.GetItemSet()->Size();
             EXPECT_TRUE(SameItem(Segment(P("B"), P("A")), ab)) << "the add returns the segment there is";
             EXPECT_EQ(document.GetItemSet()->Size(), before);
         }},
        {"a distance is found either way", [] {},
         [&] {
             const ktItemWeakRef ac = document.FindEquivalentDistance(O("A"), O("C"));
             EXPECT_FALSE(ac.expired());
             EXPECT_TRUE(SameItem(Distance(P("C"), P("A")), ac));
             // A and B are joined by a segment but have no distance, so the segment must not be
             // taken for one.
             EXPECT_TRUE(document.FindEquivalentDistance(O("A"), O("B")).expired());
         }},
        {"after the deletion of a segment", [&] { Remove(document.FindEquivalentLineSegment(O("B"), O("C"))); },
         [&] {
             // Asked as C, B although the removal looked it up as B, C. B itself stays, as an end
             // of AB, and keeps its label.
             EXPECT_TRUE(document.FindEquivalentLineSegment(O("C"), O("B")).expired());
             EXPECT_FALSE(document.FindLabelForPoint(P("B")).expired());
         }},
        {"after the deletion of a point", [&] { Remove(P("D")); },
         [&] {
             // C goes too, as the other end of the lone segment CD.
             EXPECT_EQ(Points().count("D"), 0u);
             EXPECT_FALSE(document.FindEquivalentLineSegment(O("A"), O("B")).expired());
         }},
        {"after the undo of the removal", [&] { ASSERT_TRUE(document.Undo()); },
         [&] {
             // A single undo has to restore the point together with its segment, distance and
             // label, and the index must find these rebuilt items.
             EXPECT_FALSE(document.FindEquivalentLineSegment(O("D"), O("C")).expired());
             EXPECT_FALSE(document.FindEquivalentDistance(O("D"), O("B")).expired());
             EXPECT_FALSE(document.FindLabelForPoint(P("D")).expired());
         }},
        {"after the redo of the removal", [&] { ASSERT_TRUE(document.Redo()); },
         [&] { EXPECT_EQ(Points().count("D"), 0u); }},
        {"after undoing the segment's deletion too",
         [&] {
             // The first undo takes back the redone removal of D, the second the earlier deletion
             // of BC.
             ASSERT_TRUE(document.Undo());
             ASSERT_TRUE(document.Undo());
         },
         [&] { EXPECT_FALSE(document.FindEquivalentLineSegment(O("B"), O("C")).expired()); }},
        {"a new segment between points that had none", [&] { Segment(P("C"), P("A")); },
         [&] { EXPECT_FALSE(document.FindEquivalentLineSegment(O("A"), O("C")).expired()); }},
        {"a label given another point",
         [&] {
             const ktItemLock<ktLabel> label(document.FindLabelForPoint(P("A")));
             ASSERT_TRUE(label);
             // The parent is changed directly on the label, with no add or removal to tell the
             // index. If C has a label of its own, as A and B do, two now refer to it and the
             // index must pick the one the walk picks.
             label->SetParent(P("C"), 0);
         },
         [&] { EXPECT_TRUE(document.FindLabelForPoint(P("A")).expired()); }},
        {"a label without parents",
         [&] {
             const ktItemLock<ktLabel> label(document.FindLabelForPoint(P("B")));
             ASSERT_TRUE(label);
             // The label is not removed from the document here, it just stops referring to B, so
             // an entry left under B would be a wrong answer.
             label->ClearParents();
         },
         [&] { EXPECT_TRUE(document.FindLabelForPoint(P("B")).expired()); }},
    };
    for (const Step& step : steps) {
        // A failed ASSERT inside a change leaves that lambda only, so the expectations and the
        // later steps still run. The comparison comes last because some expectations call the adds
        // themselves.
        step.change();
        step.expect();
        ExpectIndexAnswersAsTheWalk(step.name);
    }
}

TEST_F(EquivalenceIndex, AHiddenEquivalentFoundByTheIndexIsShownAgain) {
    const ktItemWeakRef a = Point(0, 0);
    const ktItemWeakRef b = Point(3, 0);
    const ktItemWeakRef ab = Segment(a, b);
    ASSERT_TRUE(document.SetItemHidden(ab, true));
    // The add is given the points in reverse and must return the hidden segment, not a new one.
    // Being found again is also what makes it visible, as checked below.
    EXPECT_TRUE(SameItem(Segment(b, a), ab));
    const ktItemPtr segment = ab.lock();
    EXPECT_TRUE(segment->GetDisplayProperties().GetVisible(segment->GetDisplayKind()));
}

TEST_F(EquivalenceIndex, APerimeterIsFoundByItsShapeAsTheWalkFindsIt) {
    std::list<HBGObject> corners;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {3.0, 0.0}, {3.0, 4.0}})
        corners.push_back(document.GetEngineObject(Point(x, y)));
    const ktItemWeakRef triangle = document.AddPolygon(corners, {});
    // A second polygon on the same corners, left without a measure. For it the test asks just that
    // index and walk agree, not for a particular answer.
    const ktItemWeakRef other = document.AddPolygon(corners, {});
    ASSERT_FALSE(triangle.expired());
    const ktItemWeakRef measure = document.AddPerimeterMeasure(triangle, 1, nullptr, nullptr, false);
    ASSERT_FALSE(measure.expired());
    const auto agree = [&](const ktItemWeakRef& shape, const char* when) {
        const HBGObject object = document.GetEngineObject(shape);
        // Built anew in each call, since the visitor keeps the result of its walk.
        ktDoc::FindEquivalentPerimeterVisitor walk(&document, object);
        EXPECT_EQ(Describe(document.FindEquivalentPerimeter(object)), Describe(WalkAll(document, walk))) << when;
    };
    EXPECT_TRUE(SameItem(document.FindEquivalentPerimeter(document.GetEngineObject(triangle)), measure));
    // The second argument differs from the first add, 0 instead of 1, and the existing measure
    // still comes back, so that value plays no part in the match.
    EXPECT_TRUE(SameItem(document.AddPerimeterMeasure(triangle, 0, nullptr, nullptr, false), measure));
    agree(triangle, "measured shape");
    agree(other, "another shape on the same corners");
    Remove(measure);
    // The triangle is still there after its measure is gone, so the search runs on a valid shape
    // and must find nothing.
    EXPECT_TRUE(document.FindEquivalentPerimeter(document.GetEngineObject(triangle)).expired());
    agree(triangle, "after the measure's deletion");
}

}  // namespace test_equivalence_index
}  // namespace qb
