/*
 * Checks the base behaviour of graph objects and of the counted handle HBGObject that owns them.
 * Edges join one or two vertices, and attaching an edge puts it into the incident list of its
 * vertices; planning counts, open-edge walks and removal marks are then worked out from those
 * lists and from flag, status and pin words. Removal runs in stages: a request is marked, a
 * marking run turns marks into the removed status, and a purge takes the objects out of the list
 * and unlinks them. The handle tests cover counting, assignment, selection and the casts that go
 * by type code.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/graph/gob_list.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/tests/graph_test_objects.h"
#include "engine/graph/tests/recording_engine_services.h"

namespace qb {
namespace test_gobject {

using test_doubles::DestroyCounter;
using test_doubles::RecordingEngineServices;
using test_doubles::TestCompositeVertex;
using test_doubles::TestEdge;
using test_doubles::TestVertex;

// The words keep their fixed widths whatever the platform.
static_assert(std::is_same_v<decltype(std::declval<gobject>().flag_word()), uint16_t>);
static_assert(std::is_same_v<decltype(std::declval<gobject>().status_word()), uint16_t>);
static_assert(std::is_same_v<decltype(std::declval<gobject>().second_flag_word()), uint16_t>);
static_assert(std::is_same_v<decltype(std::declval<gobject>().pin_word()), uint16_t>);
// Twice as wide as the others because it packs two 16-bit words, the pin word in the upper half
// and the second flag word in the lower.
static_assert(std::is_same_v<decltype(std::declval<gobject>().saved_flag_words()), uint32_t>);
static_assert(std::is_same_v<decltype(std::declval<gobject>().constraint_count()), int32_t>);
static_assert(std::is_same_v<decltype(std::declval<gobject>().index()), int32_t>);
// The handle test further down takes 70000 references to one object, more than 16 bits can count.
static_assert(std::is_same_v<decltype(std::declval<gobject>().ref_count()), int32_t>);

// The returned handle owns the vertex, so a test has to keep it for as long as it uses raw
// pointers from get.
HBGObject Point(const char* label = "P") {
    return HBGObject(new TestVertex(gtype::kPoint, gcategory::kPoint, label));
}

// An edge held by a handle and attached to its vertices.
HBGObject Join(gobject* a, gobject* b, int32_t weight = 1,
               int32_t category = gcategory::kIncidenceTangencyDistance) {
    HBGObject e(new TestEdge(gtype::kDistance, category, a, b, weight));
    // Attaching adds a handle in the incident list of each vertex given, on top of the one
    // returned here. With b null, a's list alone takes the edge.
    static_cast<edge*>(e.get())->attach();
    return e;
}

TEST(GObject, FreshObjectWordsAndDefaults) {
    HBGObject object(new gobject());
    EXPECT_EQ(object->flag_word(), 0x0009);  // defined, freedom 2
    EXPECT_EQ(object->freedom(), 2);
    EXPECT_EQ(object->status(), gstatus::kNew);
    EXPECT_EQ(object->second_flag_word(), 0x8044);
    EXPECT_EQ(object->pin_word(), 0);
    EXPECT_EQ(object->index(), -1);
    EXPECT_EQ(object->constraint_count(), 0);
    EXPECT_EQ(object->partner(), nullptr);
    EXPECT_FALSE(object->is_temporary());
    // Null, not an empty list, so a caller must check before walking. A vertex whose last edge was
    // unlinked differs: it still has a list, with count 0.
    EXPECT_EQ(object->incident_edges(), nullptr);
    EXPECT_EQ(object->name_text(), L"");

    EXPECT_EQ(object->type_code(), 0);
    EXPECT_EQ(object->value_kind(), 0);
    EXPECT_EQ(object->ce_type(), 0);
    EXPECT_EQ(object->planning_category(), 0);
    EXPECT_TRUE(object->exists());
    EXPECT_TRUE(object->can_be_added());
    EXPECT_TRUE(object->holds(HBReal(0.0)));
    EXPECT_FALSE(object->is_determining());
    EXPECT_FALSE(object->is_marked_for_deletion());
    EXPECT_FALSE(object->radius_is_fixed());

    // A plain object still reads as usable geometry: the origin, the vector (1, 0), the line x = 0
    // and the unit circle. The direction, the normal and the radius are not zero.
    const s_point p = object->as_point();
    EXPECT_EQ(p.x.GetValue(), 0.0);
    EXPECT_EQ(p.y.GetValue(), 0.0);
    const s_vector v = object->as_vector();
    EXPECT_EQ(v.x.GetValue(), 1.0);
    EXPECT_EQ(v.y.GetValue(), 0.0);
    const s_line l = object->as_line();
    EXPECT_EQ(l.n.x.GetValue(), 1.0);
    EXPECT_EQ(l.n.y.GetValue(), 0.0);
    EXPECT_EQ(l.c.GetValue(), 0.0);
    const s_circle c = object->as_circle();
    EXPECT_EQ(c.center.x.GetValue(), 0.0);
    EXPECT_EQ(c.radius.GetValue(), 1.0);
    EXPECT_EQ(object->numeric_value().GetValue(), 1.0);
    EXPECT_EQ(object->result_value().GetValue(), 0.0);

    // An edge overrides the base answer: is_determining was false for the plain object above.
    HBGObject e(new edge());
    EXPECT_EQ(e->weight(), 1);
    EXPECT_TRUE(e->is_determining());
}

// The sign flips between 4 and 5, and a count of 0 gives 1, not 0.
TEST(GObject, CountSignTable) {
    HBGObject object(new gobject());
    const struct {
        int32_t count;
        int32_t sign;
    } cases[] = {{0, 1}, {1, 1}, {3, 1}, {4, 1}, {5, -1}, {100, -1}};
    for (const auto& c : cases) {
        object->set_constraint_count(c.count);
        EXPECT_EQ(object->count_sign(), c.sign) << c.count;
    }
}

// A reset recomputes the count from nothing: the weights of the live incident edges, plus 2 when
// the vertex is pinned or fixed. Here weights 2 and 1 give 3, and removing the second edge leaves
// 2.
TEST(GObject, PlanningResetCountsLiveEdgeWeightsAndPins) {
    HBGObject a = Point("A"), b = Point("B"), c = Point("C");
    a->reset_planning_state();
    EXPECT_EQ(a->constraint_count(), 0);
    a->set_pin(gpin::kPinned, true);
    a->reset_planning_state();
    EXPECT_EQ(a->constraint_count(), 2);
    // Pinned is cleared before fixed is set, so the next count shows that the fixed bit adds 2 by
    // itself.
    a->set_pin(gpin::kPinned, false);
    a->set_pin(gpin::kFixed, true);
    a->reset_planning_state();
    EXPECT_EQ(a->constraint_count(), 2);
    a->set_pin(gpin::kFixed | gpin::kPinned, true);
    a->reset_planning_state();
    EXPECT_EQ(a->constraint_count(), 2);  // either bit adds 2 once
    // Without this the pin's 2 would be added to the edge weights below, and 3 would read 5.
    a->set_pin_word(0);

    HBGObject ab = Join(a.get(), b.get(), 2);
    HBGObject ac = Join(a.get(), c.get(), 1);
    a->set_flag(gflag::kPlanned | gflag::kQueued | gflag::kProviderMark | gflag::kSolvedEdge, true);
    // These two flags are the counter-check: the reset must leave them standing while it clears
    // the four set on the line before.
    a->set_flag(gflag::kSymbolicValueKnown | gflag::kOptionalEdge, true);
    a->reset_planning_state();
    EXPECT_EQ(a->constraint_count(), 3);
    // Planned, queued, provider mark and solved cleared; everything else kept (0x6EFD).
    EXPECT_EQ(a->flag_word(), (0x0009 | 0x2000 | 0x4000));

    // The edge stays in A's list; its status alone takes it out of the count, with no unlinking
    // needed.
    ac->set_status(gstatus::kRemoved);  // a removed edge no longer counts
    a->reset_planning_state();
    EXPECT_EQ(a->constraint_count(), 2);
    // A planned edge still counts after a reset: the reset clears the planned bits.
    ab->set_flag(gflag::kPlanned, true);
    a->reset_planning_state();
    EXPECT_EQ(a->constraint_count(), 2);
}

// Incident lists run by ascending category, and a new edge goes before older ones of its own
// category. Categories 25, 31, 11, 25 attached in that order therefore read 11, 25 (second), 25
// (first), 31.
TEST(GObject, IncidentEdgesInCategoryOrderNewestFirst) {
    HBGObject v = Point("V"), w = Point("W");
    HBGObject d1 = Join(v.get(), w.get(), 1, 25);
    HBGObject r = Join(v.get(), nullptr, 1, 31);
    HBGObject i = Join(v.get(), w.get(), 1, 11);
    HBGObject d2 = Join(v.get(), w.get(), 1, 25);
    std::vector<gobject*> order;
    // next_edge takes no position, so the place in the walk is kept with the vertex and not in
    // this loop.
    for (edge* e = v->first_edge(); e; e = v->next_edge()) order.push_back(e);
    EXPECT_EQ(order, (std::vector<gobject*>{i.get(), d2.get(), d1.get(), r.get()}));
    // The edge on one vertex went into V's list only.
    EXPECT_EQ(w->incident_edges()->count(), 3);

    // Open edges skip planned and removed ones.
    d2->set_flag(gflag::kPlanned, true);
    // One edge is shut out by its planned flag and another by its status; both are still in V's
    // list, and the open walk steps over them.
    i->set_status(gstatus::kRemoved);
    auto* vv = static_cast<vertex*>(v.get());
    order.clear();
    for (edge* e = vv->first_open_edge(); e; e = vv->next_open_edge()) order.push_back(e);
    EXPECT_EQ(order, (std::vector<gobject*>{d1.get(), r.get()}));
    // Of the two open edges only d1 reaches W, since r has no second vertex. Once d1 is planned
    // too, the answer turns to false although r is still open.
    EXPECT_TRUE(vv->has_open_edge_to(*w));
    d1->set_flag(gflag::kPlanned, true);
    EXPECT_FALSE(vv->has_open_edge_to(*w));
}

TEST(GObject, EquationAndCoordinatesConstraintsMustExist) {
    HBGObject v = Point("V");
    auto* vv = static_cast<vertex*>(v.get());
    // Asked before an edge has been attached, so the query must cope with a vertex that has
    // nothing to search.
    EXPECT_FALSE(vv->has_equation_constraint());
    HBGObject equation(new TestEdge(gtype::kLineEquation, gcategory::kEquation, v.get(), nullptr));
    HBGObject coordinates(
        new TestEdge(gtype::kCoordinates, gcategory::kCoordinates, v.get(), nullptr));
    static_cast<edge*>(equation.get())->attach();
    static_cast<edge*>(coordinates.get())->attach();
    EXPECT_TRUE(vv->has_equation_constraint());
    EXPECT_TRUE(vv->has_coordinates_constraint());
    // The two constraints are switched off in different ways, one through its exists bit and one
    // through its status. Neither is unlinked, so the queries have to look at the state of the
    // edge and not just at its presence in the list.
    equation->set_flag2(gflag2::kExists, false);
    coordinates->set_status(gstatus::kRemoved);
    EXPECT_FALSE(vv->has_equation_constraint());
    EXPECT_FALSE(vv->has_coordinates_constraint());
}

TEST(GObject, EdgeOnOneVertexTouchesOnlyTheFirst) {
    HBGObject v = Point("V");
    HBGObject e = Join(v.get(), nullptr);
    auto* ed = static_cast<edge*>(e.get());
    EXPECT_EQ(v->incident_edges()->count(), 1);
    EXPECT_EQ(e->ref_count(), 2);  // the test's handle and V's list

    // With no second vertex to wait for, a removal request on the first is enough to imply the
    // edge's removal; an edge on two vertices needs both.
    v->set_flag2(gflag2::kRemovalRequested, true);
    e->spread_implied_removal();
    EXPECT_TRUE(e->has_flag2(gflag2::kImpliedRemoval));

    v->set_flag(gflag::kMarkedForDeletion, true);
    // The result says whether this call newly marked the edge, so a repeated call on an edge
    // already marked answers false.
    EXPECT_TRUE(e->spread_deletion_mark());
    EXPECT_FALSE(e->spread_deletion_mark());  // once per edge

    v->set_flag(gflag::kTentativeMark, true);
    e->clear_tentative_marks();  // the edge itself is marked: the mark stays
    EXPECT_TRUE(v->has_flag(gflag::kTentativeMark));
    // An edge that is not itself marked counts as a surviving user of its vertex, so it now lifts
    // the vertex's tentative mark, which it left alone while marked.
    e->set_flag(gflag::kMarkedForDeletion, false);
    e->clear_tentative_marks();
    EXPECT_FALSE(v->has_flag(gflag::kTentativeMark));

    // Unlinking drops the list's handle but not the edge's own reference to V, which the copy
    // below still follows. The test's handle keeps the edge alive.
    ed->unlink();
    EXPECT_EQ(v->incident_edges()->count(), 0);
    EXPECT_EQ(e->ref_count(), 1);

    // Copying passes a null second copy.
    gob_list target;
    // The copy refers to V's memoised copy and not to V itself, so the copied figure does not
    // point back into the original.
    gobject* copy = e->copy_into(target);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<edge*>(copy)->second(), nullptr);
    EXPECT_EQ(static_cast<edge*>(copy)->first(), v->memoised_copy());
}

// Each vertex has to be on its way out, but the reason may differ: A carries a direct request and
// B an implied one. A alone is not enough.
TEST(GObject, ImpliedRemovalNeedsBothVertices) {
    HBGObject a = Point("A"), b = Point("B");
    HBGObject e = Join(a.get(), b.get());
    a->set_flag2(gflag2::kRemovalRequested, true);
    e->spread_implied_removal();
    EXPECT_FALSE(e->has_flag2(gflag2::kImpliedRemoval));
    b->set_flag2(gflag2::kImpliedRemoval, true);
    e->spread_implied_removal();
    EXPECT_TRUE(e->has_flag2(gflag2::kImpliedRemoval));
}

TEST(GObject, SameCategoryAndFreeReadsOnlyTheReceiversPin) {
    HBGObject a = Point("A"), b = Point("B");
    HBGObject line(new TestVertex(gtype::kLine, gcategory::kLineLike));
    EXPECT_TRUE(a->same_category_and_free(*b));
    EXPECT_FALSE(a->same_category_and_free(*line));
    // Fixing the argument changes nothing, while fixing the receiver below turns the answer to
    // false. The query is therefore not symmetric: with B alone fixed, asking A about B gives
    // true.
    b->set_pin(gpin::kFixed, true);
    EXPECT_TRUE(a->same_category_and_free(*b));
    a->set_pin(gpin::kFixed, true);
    EXPECT_FALSE(a->same_category_and_free(*b));
}

// The mask is 0xF020: bits 12 to 15 make 0xF000 and bit 5 makes 0x0020.
TEST(GObject, CopyFlagsFromTakesBitsFiveAndTwelveToFifteen) {
    HBGObject source(new gobject()), target(new gobject());
    source->set_second_flag_word(0xFFFF);
    target->set_second_flag_word(0x0000);
    target->copy_flags_from(*source);
    EXPECT_EQ(target->second_flag_word(), 0xF020);
    source->set_second_flag_word(0x0000);
    // 0x0FDF sets the twelve low bits except bit 5, which are exactly the bits outside the mask,
    // so the target must come through unchanged.
    target->set_second_flag_word(0x0FDF);
    target->copy_flags_from(*source);
    EXPECT_EQ(target->second_flag_word(), 0x0FDF);
}

TEST(GObject, SavedFlagWordsSwapBothWays) {
    HBGObject v = Point();
    auto* vv = static_cast<vertex*>(v.get());
    v->set_second_flag_word(0x1234);
    v->set_pin_word(0x0005);
    // Packs the pin word 0x0005 above the second flag word 0x1234, giving 0x00051234.
    v->save_flag_words();
    EXPECT_EQ(v->saved_flag_words(), 0x00051234u);
    v->set_second_flag_word(0x8044);
    v->set_pin_word(0x0002);
    // An exchange, not a restore: the live words 0x0002 and 0x8044 move into the saved word as
    // 0x00028044, so a second swap would bring them back.
    vv->swap_saved_flags();
    EXPECT_EQ(v->second_flag_word(), 0x1234);
    EXPECT_EQ(v->pin_word(), 0x0005);
    EXPECT_EQ(v->saved_flag_words(), 0x00028044u);
}

// The engine's marking run on a hand-built figure: segment AB over points A and B, a
// distance edge from B to a point C. Deleting the segment marks A tentatively (nothing
// else uses it) and B, which the surviving distance edge keeps.
TEST(GObject, MarkingRoundsAndPurge) {
    RecordingEngineServices engine;
    // The purge reports names only while a deletion handler is set, and the test counts those
    // names at the end.
    engine.set_deletion_handler(true);
    HBGObject a = Point("A"), b = Point("B"), c = Point("C");
    a->set_name(HBName(L"A"));
    b->set_name(HBName(L"B"));
    HBGObject seg(new TestCompositeVertex(a.get(), b.get()));
    seg->set_name(HBName(L"s"));
    HBGObject sa(new TestEdge(gtype::kIncidence, 25, seg.get(), a.get()));
    HBGObject sb(new TestEdge(gtype::kIncidence, 25, seg.get(), b.get()));
    HBGObject bc(new TestEdge(gtype::kDistance, 25, b.get(), c.get()));
    // Points come first, then the segment, then the edges, so an object is added after the ones it
    // is built on. Linking follows once the engine has accepted the object.
    for (gobject* o : {a.get(), b.get(), c.get(), seg.get(), sa.get(), sb.get(), bc.get()}) {
        ASSERT_TRUE(engine.AddObject(o));
        o->link(engine);
    }
    // A second distance edge between B and C is a duplicate.
    HBGObject duplicate(new TestEdge(gtype::kDistance, 25, c.get(), b.get()));
    // The ends are given as C, B where the first edge had B, C: the order of the vertices does not
    // make a distance edge different.
    EXPECT_FALSE(engine.AddObject(duplicate.get()));

    engine.MarkForRemoval(seg.get());
    // The run settles statuses only; the removed objects stay in the engine's list until the purge
    // below. The incidences go with the segment, and since they no longer count as users, A has
    // nothing left to keep it.
    engine.run_marking();
    EXPECT_EQ(seg->status(), gstatus::kRemoved);
    EXPECT_EQ(sa->status(), gstatus::kRemoved);
    EXPECT_EQ(sb->status(), gstatus::kRemoved);
    EXPECT_EQ(a->status(), gstatus::kRemoved);
    EXPECT_EQ(b->status(), gstatus::kNew);  // still used by the distance edge
    EXPECT_EQ(bc->status(), gstatus::kNew);
    EXPECT_EQ(c->status(), gstatus::kNew);

    // Seven objects were added and four are removed, so B, C and their distance edge remain. A
    // second purge finds nothing to take out and answers false.
    EXPECT_TRUE(engine.objects().purge_removed(&engine));
    EXPECT_EQ(engine.objects().count(), 3);
    EXPECT_EQ(engine.removed_names().size(), 4u);  // A, s and the two incidences
    EXPECT_EQ(b->incident_edges()->count(), 1);    // the incidence was unlinked
    EXPECT_FALSE(engine.objects().purge_removed(&engine));
}

// Copying leaves a pointer to the copy in the source object. The edge's copy finds its ends
// through those pointers, so vertices shared by several edges are not copied again.
TEST(GObject, CopyIntoMemoisesVerticesAndCopiesWords) {
    HBGObject a = Point("A"), b = Point("B");
    HBGObject ab = Join(a.get(), b.get(), 2);
    ab->set_flag(gflag::kOptionalEdge, true);
    ab->set_status(gstatus::kCommitted);
    // Flag, status, pin and weight are given values other than a fresh edge's, so the comparisons
    // below cannot pass on defaults alone.
    ab->set_pin_word(0x0004);
    gob_list source, target;
    for (gobject* o : {a.get(), b.get(), ab.get()}) source.append(o);
    for (gobject* o : source) o->copy_into(target);
    ASSERT_EQ(target.count(), 3);
    auto* copy = static_cast<edge*>(ab->memoised_copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->first(), a->memoised_copy());
    EXPECT_EQ(copy->second(), b->memoised_copy());
    EXPECT_EQ(copy->flag_word(), ab->flag_word());
    EXPECT_EQ(copy->status_word(), ab->status_word());
    EXPECT_EQ(copy->second_flag_word(), ab->second_flag_word());
    EXPECT_EQ(copy->pin_word(), ab->pin_word());
    EXPECT_EQ(copy->weight(), 2);
    EXPECT_EQ(ab->copy_into(target), copy);  // memoised
    EXPECT_EQ(target.count(), 3);
    // The memo has to be cleared after a copying pass: while it stands, copy_into returns the
    // earlier copy and adds nothing to the target, as the two checks above show.
    for (gobject* o : source) o->clear_copy();
    EXPECT_EQ(ab->memoised_copy(), nullptr);
    // The copies are not attached: the engine links them when it registers them.
    EXPECT_EQ(copy->first()->incident_edges(), nullptr);
}

// Three conditions must hold together: the object exists, its region bit is set and a notification
// was requested. The test takes them away in turn and expects the call count to stand still.
TEST(GObject, NotifyIfChangedNeedsExistsRegionBitAndARequest) {
    struct Listener : GraphNotificationListener {
        int calls = 0;
        void object_notified(gobject&, bool) override { ++calls; }
    } listener;
    struct Notifying : gobject {
        // notify_if_changed decides whether to call; this override does the delivery, so counting
        // in the listener shows the decision.
        void notify(GraphNotificationListener& l, bool changed) override {
            l.object_notified(*this, changed);
        }
    };
    HBGObject object(new Notifying());
    object->notify_if_changed(listener);
    EXPECT_EQ(listener.calls, 0);  // no request
    object->set_flag2(gflag2::kNotifyRequest, true);
    object->notify_if_changed(listener);
    EXPECT_EQ(listener.calls, 1);
    object->set_flag2(gflag2::kRegionAndNotify, false);
    object->notify_if_changed(listener);
    EXPECT_EQ(listener.calls, 1);
    // The region bit is put back first, so that its absence cannot be what keeps the next call
    // silent.
    object->set_flag2(gflag2::kRegionAndNotify, true);
    object->set_flag2(gflag2::kExists, false);
    object->notify_if_changed(listener);
    EXPECT_EQ(listener.calls, 1);
}

TEST(GObject, LocatePointUsesAnAnimationEdgeParameter) {
    // The two routes give answers that cannot be confused: a parameter lands on the parabola (t, t
    // * t), whose y is not negative, while projection returns y = -1.
    struct Curve : TestVertex {
        Curve() : TestVertex(gtype::kParametricCurve, 0) {}
        s_point point_at_parameter(HBReal t) const override { return s_point(t, t * t); }
        void project_point(s_point& foot, const s_point& p, HBReal&) const override {
            foot = s_point(p.x, HBReal(-1.0));
        }
    };
    HBGObject curve(new Curve()), p = Point();
    static_cast<TestVertex*>(p.get())->set_position(s_point(HBReal(4.0), HBReal(5.0)));
    s_point out;
    // No animation edge yet, so the point (4, 5) is projected and comes out as (4, -1).
    curve->locate_point(out, *p, 0);
    EXPECT_EQ(out.x.GetValue(), 4.0);
    EXPECT_EQ(out.y.GetValue(), -1.0);
    HBGObject animation(
        new TestEdge(gtype::kAnimation, gcategory::kAnimation, p.get(), curve.get()));
    // The edge stores the parameter 3, which now takes precedence over the point's position: the
    // result is (3, 9), and the 4 and 5 play no part.
    static_cast<edge*>(animation.get())->store_value(HBReal(3.0));
    static_cast<edge*>(animation.get())->attach();
    curve->locate_point(out, *p, 0);
    EXPECT_EQ(out.x.GetValue(), 3.0);
    EXPECT_EQ(out.y.GetValue(), 9.0);
}

// A 16-bit count wraps after 65535 handles and frees the object while handles remain;
// the graph's count is 32 bits wide.
TEST(HBGObject, KeepsAnObjectAliveBeyondSixteenBitsOfHandles) {
    DestroyCounter counter;
    auto* v = new TestVertex(gtype::kPoint, gcategory::kPoint);
    v->set_counter(&counter);
    {
        // The temporary handle that fills the vector is gone by the end of this statement, so the
        // count is exactly 70000.
        std::vector<HBGObject> handles(70000, HBGObject(v));
        EXPECT_EQ(v->ref_count(), 70000);
        // Releases 69997 handles. A 16-bit count would have wrapped to 70000 - 65536 = 4464 and
        // reached zero long before the last of them.
        handles.resize(3);
        EXPECT_EQ(counter.destroyed, 0);
        EXPECT_EQ(v->ref_count(), 3);
    }
    EXPECT_EQ(counter.destroyed, 1);
}

TEST(HBGObject, HandlesShareAssignAndRelease) {
    DestroyCounter counter;
    auto* first = new TestVertex(gtype::kPoint, gcategory::kPoint);
    auto* second = new TestVertex(gtype::kLine, gcategory::kLineLike);
    first->set_counter(&counter);
    second->set_counter(&counter);
    HBGObject a(first);
    HBGObject b = a;
    EXPECT_EQ(first->ref_count(), 2);
    a = *&a;  // self-assignment keeps the object
    EXPECT_EQ(first->ref_count(), 2);
    // A self-move must not empty the handle, as moving into a different one does to its source.
    a = std::move(*&a);
    EXPECT_EQ(first->ref_count(), 2);
    HBGObject c(second);
    // The first object falls from two handles to one and lives on through a; the second rises from
    // one to two.
    b = c;  // takes the second, releases the first once
    EXPECT_EQ(first->ref_count(), 1);
    EXPECT_EQ(second->ref_count(), 2);
    a.reset();
    EXPECT_EQ(counter.destroyed, 1);
    // Both handles already hold the second object, so its count goes from 2 to 1: c ends up empty
    // and b keeps the object.
    b = std::move(c);  // same object: the moved count is dropped
    EXPECT_EQ(second->ref_count(), 1);
    EXPECT_FALSE(c);
    b.reset();
    EXPECT_EQ(counter.destroyed, 2);
}

TEST(HBGObject, SelectionValidityAndName) {
    // An empty handle answers these queries with false or an empty name, so callers need no null
    // check before asking.
    HBGObject empty;
    EXPECT_FALSE(empty.Holds());
    EXPECT_FALSE(empty.IsValid());
    EXPECT_FALSE(empty.IsSelected());
    EXPECT_EQ(empty.GetNameText(), L"");
    HBGObject p = Point();
    p->set_name(HBName(L"P"));
    EXPECT_TRUE(p.Holds());
    EXPECT_TRUE(p.IsValid());
    // Selecting sets the object's deletion mark, so it is not a display state alone: code that
    // selects an object also requests its removal.
    p.SetSelected(true);
    EXPECT_TRUE(p.IsSelected());
    EXPECT_TRUE(p->is_marked_for_deletion());  // one bit: the selection is the request
    // Validity needs the exists bit as well as an object in the handle; the name can still be read
    // without it.
    p->set_flag2(gflag2::kExists, false);
    EXPECT_FALSE(p.IsValid());
    EXPECT_EQ(p.GetNameText(), L"P");
}

// A row gives a type code and, in the order of the struct's fields, which casts accept it. Code 11
// passes as segment, as segment or vector and as line-like, and is refused by the other eight.
TEST(HBGObject, CastsByTypeCode) {
    const struct {
        int32_t code;
        bool point, segment, vector, segmentOrVector, centralConic, onCurve, locusLike, curve,
            circle, lineLike, locus;
    } cases[] = {
        {6, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  {5, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
        {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  {11, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0},
        {12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, {14, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0},
        {18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {19, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1},
        {22, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1}, {24, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1},
        {25, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1}, {26, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1},
        {27, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, {70, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The category is 0 throughout, so the differing results can come from the type code
        // alone.
        HBGObject h(new TestVertex(c.code, 0));
        gobject* o = h.get();
        // A cast returns the object itself or null, so comparing with o gives true exactly when
        // the cast accepts the code.
        EXPECT_EQ(h.AsPoint() == o, c.point) << c.code;
        EXPECT_EQ(h.AsSegment() == o, c.segment) << c.code;
        EXPECT_EQ(h.AsVector() == o, c.vector) << c.code;
        EXPECT_EQ(h.AsSegmentOrVector() == o, c.segmentOrVector) << c.code;
        EXPECT_EQ(h.AsCentralConic() == o, c.centralConic) << c.code;
        EXPECT_EQ(h.AsOnCurveEdge() == o, c.onCurve) << c.code;
        EXPECT_EQ(h.AsLocusLike() == o, c.locusLike) << c.code;
        EXPECT_EQ(h.AsCurve() == o, c.curve) << c.code;
        EXPECT_EQ(GObjectAsCircle(h) == o, c.circle) << c.code;
        EXPECT_EQ(GObjectAsLineLike(h) == o, c.lineLike) << c.code;
        EXPECT_EQ(GObjectAsLocus(h) == o, c.locus) << c.code;
    }
    const struct {
        int32_t code;
        // A pointer to member lets one loop run the casts that are methods of the handle; the
        // GObjectAs functions are free functions and do not fit this type.
        gobject* (HBGObject::*cast)() const noexcept;
    } single[] = {
        {19, &HBGObject::AsPolarFunction},  {28, &HBGObject::AsCurveApproximation},
        {32, &HBGObject::AsRotation},       {33, &HBGObject::AsDilatation},
        {43, &HBGObject::AsCongruence},     {44, &HBGObject::AsCongruence},
        {76, &HBGObject::AsNgon},           {82, &HBGObject::AsLineEquation},
        {83, &HBGObject::AsCircleEquation}, {84, &HBGObject::AsEllipseEquation},
    };
    for (const auto& c : single) {
        HBGObject match(new TestVertex(c.code, 0));
        // Adding 100 gives codes from 119 to 184, none of which is in this table, so the cast has
        // to refuse them.
        HBGObject other(new TestVertex(c.code + 100, 0));
        EXPECT_EQ((match.*c.cast)(), match.get()) << c.code;
        EXPECT_EQ((other.*c.cast)(), nullptr) << c.code;
    }
    // Casting an empty handle gives null, the same result as a wrong type, so one check covers
    // both.
    HBGObject empty;
    EXPECT_EQ(empty.AsPoint(), nullptr);
    EXPECT_EQ(GObjectAsLocus(empty), nullptr);
}

}  // namespace test_gobject
}  // namespace qb
