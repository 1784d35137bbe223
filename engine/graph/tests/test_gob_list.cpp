#include <gtest/gtest.h>

#include <vector>

#include "engine/graph/gob_list.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/tests/graph_test_objects.h"
#include "engine/graph/tests/recording_engine_services.h"

namespace qb {
namespace test_gob_list {

using test_doubles::DestroyCounter;
using test_doubles::RecordingEngineServices;
using test_doubles::TestEdge;
using test_doubles::TestVertex;

HBGObject Vertex(int32_t category = gcategory::kPoint, int32_t type = gtype::kPoint) {
    return HBGObject(new TestVertex(type, category));
}

std::vector<gobject*> Elements(const gob_list& list) {
    std::vector<gobject*> out;
    for (gobject* o : list) out.push_back(o);
    return out;
}

// A list of fresh vertices A, B, C ... held by the fixture's handles.
class GobListTest : public ::testing::Test {
  protected:
    gobject* Add(gob_list& list, int32_t category = gcategory::kPoint) {
        objects_.push_back(Vertex(category));
        list.append(objects_.back().get());
        return objects_.back().get();
    }
    std::vector<HBGObject> objects_;
};

TEST_F(GobListTest, SortedInsertionPutsTheNewestFirstAmongEqualCategories) {
    sorted_by_ce_type_gob_list list;
    gobject* first25 = Add(list, 25);
    gobject* c12 = Add(list, 12);
    gobject* second25 = Add(list, 25);
    gobject* c0 = Add(list, 0);
    list.append(nullptr);
    EXPECT_EQ(Elements(list), (std::vector<gobject*>{c0, c12, second25, first25}));
    gobject* c40 = Add(list, 40);
    EXPECT_EQ(list.count(), 5);
    EXPECT_EQ(Elements(list).back(), c40);
}

TEST_F(GobListTest, AppendPrependAndHandleCounts) {
    gob_list list;
    gobject* a = Add(list);
    gobject* b = Vertex().get();  // held only by the temporary: freed again
    (void)b;
    objects_.push_back(Vertex());
    gobject* c = objects_.back().get();
    list.prepend(c);
    EXPECT_EQ(Elements(list), (std::vector<gobject*>{c, a}));
    EXPECT_EQ(a->ref_count(), 2);  // the fixture's handle and the list's
    list.remove(a);
    EXPECT_EQ(a->ref_count(), 1);
    list.remove(a);  // absent: nothing
    EXPECT_EQ(list.count(), 1);
    EXPECT_TRUE(list.contains(c));
    EXPECT_FALSE(list.contains(a));
}

TEST_F(GobListTest, ListOwnsItsHandles) {
    DestroyCounter counter;
    {
        gob_list list;
        auto* v = new TestVertex(gtype::kPoint, gcategory::kPoint);
        v->set_counter(&counter);
        list.append(v);
        list.append(v);
        EXPECT_EQ(v->ref_count(), 2);
        list.remove(v);
        EXPECT_EQ(counter.destroyed, 0);
    }
    EXPECT_EQ(counter.destroyed, 1);
}

TEST_F(GobListTest, LiveAndUnconstructedWalks) {
    gob_list list;
    gobject* a = Add(list);
    gobject* b = Add(list);
    gobject* c = Add(list);
    a->set_status(gstatus::kRemoved);
    b->set_flag(gflag::kPlanned, true);
    EXPECT_EQ(list.first_live(), b);
    EXPECT_EQ(list.next_live(), c);
    EXPECT_EQ(list.next_live(), nullptr);
    EXPECT_EQ(list.next_live(), nullptr);
    EXPECT_EQ(list.first_unconstructed(), c);
    EXPECT_EQ(list.next_unconstructed(), nullptr);
    c->set_flag(gflag::kPlanned, true);
    EXPECT_EQ(list.first_unconstructed(), nullptr);  // all planned or removed
    EXPECT_EQ(list.index_of(c), 1);                  // the removed A does not count
    EXPECT_EQ(list.index_of(a), -1);
    gob_list empty;
    EXPECT_EQ(empty.first(), nullptr);
    EXPECT_EQ(empty.next(), nullptr);
    EXPECT_EQ(empty.first_unconstructed(), nullptr);
}

// The list's own cursor is shared: a nested first restarts the outer walk. Range loops
// and external cursors each keep their own position.
TEST_F(GobListTest, NestedWalksKeepTheirOwnPositions) {
    gob_list list;
    for (int i = 0; i < 3; ++i) Add(list);

    int outer = 0;
    for (gobject* o = list.first(); o && outer < 10; o = list.next()) {
        ++outer;
        for (gobject* inner = list.first(); inner; inner = list.next()) {
        }
    }
    EXPECT_EQ(outer, 1);  // the shared cursor ended with the inner walk

    int pairs = 0;
    for (gobject* o : list) {
        (void)o;
        for (gobject* inner : list) {
            (void)inner;
            ++pairs;
        }
    }
    EXPECT_EQ(pairs, 9);

    gob_list_cursor x = list.cursor();
    pairs = 0;
    while (x.next()) {
        gob_list_cursor y = list.cursor();
        while (y.next_live()) ++pairs;
    }
    EXPECT_EQ(pairs, 9);

    // An own-cursor walk is not disturbed by range walks inside it.
    pairs = 0;
    for (gobject* o = list.first(); o; o = list.next()) {
        for (gobject* inner : list.live()) {
            (void)inner;
            ++pairs;
        }
    }
    EXPECT_EQ(pairs, 9);
}

TEST_F(GobListTest, RemovingUnderTheOwnCursorContinuesTheWalk) {
    gob_list list;
    gobject* a = Add(list);
    gobject* b = Add(list);
    gobject* c = Add(list);
    std::vector<gobject*> seen;
    for (gobject* o = list.first(); o; o = list.next()) {
        seen.push_back(o);
        if (o == a || o == b) list.remove(o);
    }
    EXPECT_EQ(seen, (std::vector<gobject*>{a, b, c}));
    EXPECT_EQ(Elements(list), (std::vector<gobject*>{c}));
}

TEST_F(GobListTest, PopFrontTakesTheHeadEvenWhenRemoved) {
    gob_list list;
    gobject* a = Add(list);
    gobject* b = Add(list);
    a->set_status(gstatus::kRemoved);
    HBGObject out;
    ASSERT_TRUE(list.pop_front(out));
    EXPECT_EQ(out.get(), a);
    EXPECT_EQ(a->ref_count(), 2);  // the fixture and out; the list's handle is gone
    ASSERT_TRUE(list.pop_front(out));
    EXPECT_EQ(out.get(), b);
    EXPECT_FALSE(list.pop_front(out));
    EXPECT_EQ(out.get(), b);
}

TEST_F(GobListTest, CopyToAndCommitAllIncludeRemovedObjects) {
    gob_list list, other;
    gobject* a = Add(list);
    gobject* b = Add(list);
    Add(other);
    a->set_status(gstatus::kRemoved);
    list.copy_to(other);
    EXPECT_EQ(Elements(other), (std::vector<gobject*>{a, b}));
    list.commit_all();
    EXPECT_EQ(a->status(), gstatus::kCommitted);
    EXPECT_EQ(b->status(), gstatus::kCommitted);
}

// Copying into a list, or assigning handles to it, reuses its nodes: whatever the
// lengths, the result is the source in order, removed elements included, and an object
// that only the overwritten list held is released.
TEST_F(GobListTest, CopyAndAssignGiveTheSourceWhateverTheTargetHeld) {
    gob_list source;
    gobject* a = Add(source);
    gobject* b = Add(source);
    gobject* c = Add(source);
    b->set_status(gstatus::kRemoved);
    const std::vector<gobject*> expected = {a, b, c};
    for (int held = 0; held <= 5; ++held) {
        SCOPED_TRACE(held);
        gob_list copy;
        gob_list assigned;
        DestroyCounter counter;
        for (int k = 0; k < held; ++k) {
            // The first is also in the source; the others only these two lists hold.
            gobject* element = c;
            if (k > 0) {
                auto* only = new TestVertex(gtype::kPoint, gcategory::kPoint);
                only->set_counter(&counter);
                element = only;
            }
            copy.append(element);
            assigned.append(element);
        }
        source.copy_to(copy);
        EXPECT_EQ(Elements(copy), expected);
        EXPECT_EQ(copy.count(), 3);
        EXPECT_EQ(counter.destroyed, 0);  // the assigned list still holds them
        const std::vector<HBGObject> handles = {HBGObject(c), HBGObject(a), HBGObject(b)};
        assigned.assign(handles);
        EXPECT_EQ(Elements(assigned), (std::vector<gobject*>{c, a, b}));
        EXPECT_EQ(assigned.count(), 3);
        EXPECT_EQ(counter.destroyed, held > 0 ? held - 1 : 0);
        // The list's own walk starts again from the new first element.
        EXPECT_EQ(assigned.first(), c);
    }
}

TEST_F(GobListTest, MoveToPosition) {
    gob_list list;
    gobject* a = Add(list);
    gobject* b = Add(list);
    gobject* c = Add(list);
    list.move_to_position(c, 0);
    EXPECT_EQ(Elements(list), (std::vector<gobject*>{c, a, b}));
    list.move_to_position(c, 1);
    EXPECT_EQ(Elements(list), (std::vector<gobject*>{a, c, b}));
    list.move_to_position(a, 7);
    EXPECT_EQ(Elements(list), (std::vector<gobject*>{c, b, a}));
    EXPECT_EQ(a->ref_count(), 2);
}

TEST_F(GobListTest, PurgeWithoutEngineStillUnlinksAndRemoves) {
    gob_list list;
    gobject* a = Add(list);
    gobject* b = Add(list);
    HBGObject ab(new TestEdge(gtype::kDistance, 25, a, b));
    static_cast<edge*>(ab.get())->attach();
    list.append(ab.get());
    ab->set_status(gstatus::kRemoved);
    EXPECT_TRUE(list.purge_removed(nullptr));
    EXPECT_EQ(Elements(list), (std::vector<gobject*>{a, b}));
    EXPECT_EQ(a->incident_edges()->count(), 0);
    EXPECT_EQ(ab->ref_count(), 1);
    EXPECT_FALSE(list.purge_removed(nullptr));
}

TEST_F(GobListTest, PurgeTellsTheDeletionHandlerOnlyWhenThereIsOne) {
    RecordingEngineServices engine;
    gob_list list;
    for (int i = 0; i < 4; ++i) {
        gobject* o = Add(list);
        o->set_name(HBName(std::wstring(1, static_cast<wchar_t>(L'A' + i))));
        if (i != 1) o->set_status(gstatus::kRemoved);
    }
    gob_list copy;
    list.copy_to(copy);
    EXPECT_TRUE(list.purge_removed(&engine));
    EXPECT_TRUE(engine.removed_names().empty());
    engine.set_deletion_handler(true);
    EXPECT_TRUE(copy.purge_removed(&engine));
    EXPECT_EQ(engine.removed_names(), (std::vector<std::wstring>{L"A", L"C", L"D"}));
    EXPECT_EQ(copy.count(), 1);
}

TEST_F(GobListTest, SetPlannedMarksMovesWeights) {
    HBGObject v = Vertex(), w = Vertex();
    HBGObject e1(new TestEdge(gtype::kDistance, 25, v.get(), w.get(), 2));
    HBGObject e2(new TestEdge(gtype::kDistance, 25, v.get(), w.get(), 1));
    static_cast<edge*>(e1.get())->attach();
    static_cast<edge*>(e2.get())->attach();
    v->reset_planning_state();
    EXPECT_EQ(v->constraint_count(), 3);
    gob_list edges;
    edges.append(e1.get());
    edges.append(e2.get());
    edges.set_planned_marks(*v, true);
    EXPECT_EQ(v->constraint_count(), 0);
    EXPECT_TRUE(e1->has_flag(gflag::kPlanned));
    edges.set_planned_marks(*v, false);
    EXPECT_EQ(v->constraint_count(), 3);
    EXPECT_FALSE(e2->has_flag(gflag::kPlanned));
}

TEST_F(GobListTest, ListWideMarkingOperationsSkipRemovedObjects) {
    gob_list list;
    gobject* a = Add(list);
    gobject* b = Add(list);
    gobject* gone = Add(list);
    gone->set_status(gstatus::kRemoved);
    list.set_removal_request_bits(true);
    EXPECT_TRUE(a->is_marked_for_deletion());
    EXPECT_FALSE(gone->is_marked_for_deletion());
    list.set_implied_removal_bits(true);
    EXPECT_TRUE(b->has_flag2(gflag2::kImpliedRemoval));
    a->set_flag(gflag::kTentativeMark, true);
    list.commit_deletion_marks();
    EXPECT_EQ(a->status(), gstatus::kRemoved);
    EXPECT_EQ(b->status(), gstatus::kNew);
    list.clear_deletion_marks();
    EXPECT_TRUE(a->has_flag(gflag::kMarkedForDeletion));  // a is removed now: skipped
    b->set_flag(gflag::kMarkedForDeletion | gflag::kTentativeMark, true);
    list.clear_deletion_marks();
    EXPECT_FALSE(b->has_flag(gflag::kMarkedForDeletion | gflag::kTentativeMark));
}

// Pattern matching: the pattern is a path P-Q-R of two distance edges; the graph has a
// point X with a dead-end distance edge to Y that is tried first and a path X-Z-W. The
// first candidate pairing leads to a pattern edge with no candidate, so the match backs
// up and takes the other branch.
TEST(GobListMatch, MatchesAPatternWithOneBacktrack) {
    std::vector<HBGObject> keep;
    auto point = [&]() {
        keep.push_back(Vertex());
        return keep.back().get();
    };
    auto join = [&](gob_list& list, gobject* a, gobject* b, int32_t type) {
        keep.emplace_back(new TestEdge(type, 25, a, b));
        static_cast<edge*>(keep.back().get())->attach();
        list.append(keep.back().get());
        return static_cast<edge*>(keep.back().get());
    };
    gobject* p = point();
    gobject* q = point();
    gobject* r = point();
    gob_list pattern;
    edge* pq = join(pattern, p, q, gtype::kDistance);
    edge* qr = join(pattern, q, r, gtype::kIncidence);

    gobject* x = point();
    gobject* y = point();
    gobject* z = point();
    gobject* w = point();
    gob_list graph;
    edge* zw = join(graph, z, w, gtype::kIncidence);
    edge* xy = join(graph, x, y, gtype::kDistance);  // before X-Z in the list: tried first
    edge* xz = join(graph, x, z, gtype::kDistance);

    EXPECT_EQ(pattern.strongest_open_edge(), pq);  // a tie: the first one
    ASSERT_TRUE(graph.match_edges(pattern));
    EXPECT_EQ(pq->partner(), xz);
    EXPECT_EQ(qr->partner(), zw);
    EXPECT_EQ(q->partner(), z);
    EXPECT_EQ(z->partner(), q);
    EXPECT_EQ(p->partner(), x);
    EXPECT_EQ(r->partner(), w);
    EXPECT_EQ(xy->partner(), nullptr);  // the failed pairing was undone
    EXPECT_EQ(y->partner(), nullptr);

    graph.clear_partners();
    pattern.clear_partners();
    for (gobject* v : {p, q, r, x, y, z, w}) v->set_partner(nullptr);
    // Without the incidence Z-W the match fails and leaves no partner behind.
    zw->set_status(gstatus::kRemoved);
    graph.remove(zw);
    z->remove_edge(zw);
    w->remove_edge(zw);
    EXPECT_FALSE(graph.match_edges(pattern));
    for (gobject* v : {p, q, r, x, y, z, w}) EXPECT_EQ(v->partner(), nullptr);
    for (gobject* e : {static_cast<gobject*>(pq), static_cast<gobject*>(qr),
                       static_cast<gobject*>(xz), static_cast<gobject*>(xy)}) {
        EXPECT_EQ(e->partner(), nullptr);
    }
}

TEST(GobListMatch, AnEmptyPatternMatchesAndAPlannedPatternEdgeDoesNot) {
    gob_list graph, pattern;
    EXPECT_TRUE(graph.match_edges(pattern));
    HBGObject a = Vertex(), b = Vertex();
    HBGObject e(new TestEdge(gtype::kDistance, 25, a.get(), b.get()));
    pattern.append(e.get());
    e->set_flag(gflag::kPlanned, true);
    graph.append(e.get());
    EXPECT_FALSE(graph.match_edges(pattern));
}

}  // namespace test_gob_list
}  // namespace qb
