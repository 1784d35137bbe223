/*
 * Builds points, lines, segments, vectors and circles by hand and checks how they hold values,
 * move, copy, map under transforms and take part in planning and deletion. A vertex carries a
 * current and a previous value record, flag words and pins, and the edges attached to it feed the
 * constraint count that decides whether a construction step is offered. Tests that need linking,
 * deletion or images go through LinkingEngineServices, which also records the calls made to it by
 * name. Order matters there: endpoints are added before the objects drawn on them, images are
 * registered before make_image asks for them, and reset_planning_state comes before a constraint
 * count is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/construct/construction.h"
#include "engine/expr/algebra_exception.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/gline.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/tests/graph_test_support.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace test_basic_vertices {

using test_doubles::FixedTransformVertex;
using test_doubles::Keep;
using test_doubles::LinkingEngineServices;

constexpr double kPi = std::numbers::pi;

// Coordinates are HBReal, so they are unwrapped here to let the checks compare plain doubles.
double X(const s_point& p) { return p.x.GetValue(); }
double Y(const s_point& p) { return p.y.GetValue(); }

TEST(GPoint, NewPointIsPinnedAndCarriesThePointBits) {
    Keep keep;
    gpoint* p = keep(new gpoint(s_point(1, 2)));
    EXPECT_EQ(p->type_code(), gtype::kPoint);
    EXPECT_EQ(p->ce_type(), 14);
    EXPECT_EQ(p->planning_category(), 12);
    EXPECT_EQ(p->value_kind(), 6);
    // Being pinned and being fixed are separate states: a new point carries both pin bits, yet
    // is_fixed still answers false.
    EXPECT_TRUE(p->has_pin(gpin::kPinned));
    EXPECT_TRUE(p->has_pin(gpin::kMayPin));
    EXPECT_FALSE(p->is_fixed());
    EXPECT_TRUE(p->has_flag2(gflag2::kImageAttribute));
    EXPECT_TRUE(p->has_flag2(gflag2::kPointAttribute));
    EXPECT_FALSE(p->has_flag2(0x6000));
    EXPECT_TRUE(p->has_flag2(gflag2::kRadiusFixed));  // points keep a fixed radius
    EXPECT_EQ(p->numeric_value().GetValue(), 0.0);

    // A lone pinned point counts 2 and gets the free step; with one incidence it counts
    // 3, which the circle family refuses until the planner unpins it.
    p->reset_planning_state();
    EXPECT_EQ(p->constraint_count(), 2);
    std::unique_ptr<construction> step;
    // Passing true leaves the chosen step in the pointer, and the step's output is the very point
    // that was asked. The call at the end passes false and looks at the answer alone.
    EXPECT_TRUE(p->choose_construction(step, true));
    ASSERT_TRUE(step);
    EXPECT_EQ(step->output_object().get(), p);

    gline* line = keep(new gline());
    keep(new gincidence(p, line))->attach();
    // The count is read after a fresh reset so that it takes in the incidence just attached: 2 for
    // the lone point, 3 with the edge.
    p->reset_planning_state();
    EXPECT_EQ(p->constraint_count(), 3);
    EXPECT_FALSE(p->choose_construction(step, false));
}

TEST(GPoint, MovesTransformsAndCopies) {
    Keep keep;
    gpoint* p = keep(new gpoint(s_point(1, 2)));
    p->move_by(s_vector(1, 1));
    EXPECT_EQ(X(p->as_point()), 2.0);

    // The image is taken from the moved point: x is 1 + 1 = 2 after move_by, then 2 + 10 = 12. The
    // point itself stays at (2, 3), which the region checks below rely on.
    HBGObject image = p->transformed_copy(transform::Translation(s_vector(10, 0)));
    EXPECT_EQ(X(image->as_point()), 12.0);

    s_region box;
    EXPECT_TRUE(p->bounding_box(box));
    EXPECT_TRUE(p->intersects_region(s_region(HBReal(0), HBReal(0), HBReal(5), HBReal(5))));
    // The same region, 0 to 5 both ways, still contains (2, 3). Only the flag changes between the
    // two calls, so the hit test has to consult it and not just the geometry.
    p->set_flag2(gflag2::kRegionAndNotify, false);
    EXPECT_FALSE(p->intersects_region(s_region(HBReal(0), HBReal(0), HBReal(5), HBReal(5))));

    p->set_name(HBName(L"A"));
    // The list both receives the copies and remembers which originals they stand for, so the same
    // list must be passed throughout one copy operation.
    gob_list copies;
    gobject* copy = p->copy_into(copies);
    EXPECT_EQ(p->copy_into(copies), copy);  // memoised
    EXPECT_EQ(copies.count(), 1);
    EXPECT_EQ(copy->name().GetText(), L"A");
    // The original no longer has the flags it was created with, since kRegionAndNotify was cleared
    // above. A copy left with the constructor's flags would therefore fail here.
    EXPECT_EQ(copy->second_flag_word(), p->second_flag_word());
    EXPECT_TRUE(copy->same_value_as(*p));
}

TEST(GBasicGeomObj, SettersRecordsAndSavedState) {
    Keep keep;
    gpoint* p = keep(new gpoint(s_point(1, 2)));
    // Both flags are cleared first, so the two checks after set_point_value can pass only if that
    // call sets them again.
    p->set_flag(gflag::kDefined, false);
    p->set_flag2(gflag2::kExists, false);
    p->set_point_value(s_point(3, 4));
    EXPECT_TRUE(p->has_flag(gflag::kDefined));
    EXPECT_TRUE(p->exists());
    // set_point_value moves the value it replaces into the previous record, which gives x = 1 from
    // (1, 2). If store_point did the same, the check after it would read 3 instead of 1.
    EXPECT_EQ(X(p->previous_value().to_point()), 1.0);
    p->store_point(s_point(5, 6));  // the previous record stays
    EXPECT_EQ(X(p->previous_value().to_point()), 1.0);

    // On a circle the stored point is the centre: the record stays a circle with its
    // radius, so it still maps (radius scaled) and compares as a circle.
    gbasic_circle* circle = keep(new gbasic_circle(s_circle(0, 0, 2)));
    circle->store_point(s_point(3, 1));
    EXPECT_EQ(circle->current_value().kind, kGeomCircle);
    EXPECT_EQ(circle->numeric_value().GetValue(), 2.0);
    EXPECT_TRUE(circle->same_value_as(*keep(new gbasic_circle(s_circle(3, 1, 2)))));
    // Scaling by 3 about the origin takes the centre (3, 1) to (9, 3) and the radius 2 to 6. Had
    // store_point turned the record into a point, there would be no radius left to scale.
    circle->apply_transform(transform::ScalingAbout(HBReal(3), s_vector(0, 0)));
    EXPECT_EQ(X(circle->centre()), 9.0);
    EXPECT_EQ(circle->numeric_value().GetValue(), 6.0);
    EXPECT_EQ(p->current_value().kind, kGeomPoint);

    // The saved state is exchanged, not merely restored. The save holds (5, 6) without the fixed
    // pin; the first swap brings that back and puts (7, 8) with the pin into the save, so the
    // second swap returns to it. Pins are part of the state along with the position.
    p->save_state();
    p->SetLocation(s_point(7, 8));
    p->set_pin(gpin::kFixed, true);
    p->swap_saved_state();
    EXPECT_EQ(X(p->as_point()), 5.0);
    EXPECT_FALSE(p->has_pin(gpin::kFixed));
    p->swap_saved_state();
    EXPECT_EQ(X(p->as_point()), 7.0);
    EXPECT_TRUE(p->has_pin(gpin::kFixed));
}

TEST(GBasicGeomObj, SameValueByKind) {
    Keep keep;
    gline* a = keep(new gline(s_line(0, 1, -2)));
    gline* b = keep(new gline(s_line(0, 2, -4)));  // normalised: the same line
    gline* c = keep(new gline(s_line(0, 1, -3)));
    // The point and the circle's centre use the same pair (0, 1) as the normal of the lines, so a
    // comparison that looked only at the leading numbers would take them for equal. The kind has
    // to be compared as well.
    gpoint* p = keep(new gpoint(s_point(0, 1)));
    gbasic_circle* circle = keep(new gbasic_circle(s_circle(0, 1, 5)));
    EXPECT_TRUE(a->same_value_as(*b));
    EXPECT_FALSE(a->same_value_as(*c));  // r2 differs
    EXPECT_FALSE(a->same_value_as(*p));  // kinds differ
    EXPECT_FALSE(p->same_value_as(*circle));
    // The numeric value of a line is its constant term. For b the given -4 is divided by the
    // normal's length 2, which also yields -2 and makes it equal to a.
    EXPECT_EQ(a->numeric_value().GetValue(), -2.0);

    // Copying a value carries its kind along: the object is still a gpoint, but its current record
    // now describes a line, while the replaced record remains a point. Code that needs the shape
    // of the value must ask value_kind and not rely on the class.
    p->copy_value_from(*c);
    EXPECT_EQ(p->value_kind(), gtype::kLine);
    EXPECT_EQ(p->previous_value().kind, gtype::kPoint);
}

TEST(GBasicGeomObj, TransformIntoWithReversedOrientation) {
    Keep keep;
    gline* source = keep(new gline(s_line(0, 1, -1)));  // y = 1
    gline* target = keep(new gline());
    const transform shift = transform::Translation(s_vector(0, 2));
    // The line y = 1 is stored as normal (0, 1) with constant -1. Shifted up by 2 it becomes y =
    // 3, hence the constant -3.
    source->transform_into(*target, shift, false, 0);
    EXPECT_NEAR(target->as_line().c.GetValue(), -3.0, 1e-12);
    // The target began as the default line y = 0. Its constant 0 is what moves into the r2 field
    // of the previous record.
    EXPECT_EQ(target->previous_value().r2.GetValue(), 0.0);
    // The third argument selects the inverse map and the last one the orientation. Shifting y = 1
    // down by 2 gives y = -1, that is normal (0, 1) and constant 1; the orientation -1 then
    // negates all of it to normal (0, -1) and constant -1, the same line facing the other way.
    source->transform_into(*target, shift, true, -1);  // y = -1, reversed
    EXPECT_NEAR(target->as_line().n.y.GetValue(), -1.0, 1e-12);
    EXPECT_NEAR(target->as_line().c.GetValue(), -1.0, 1e-12);
    EXPECT_TRUE(target->exists());

    // The in-place form also keeps the replaced value: the constant goes from -1 to -3 and the
    // previous record retains -1.
    source->apply_transform(shift);
    EXPECT_NEAR(source->as_line().c.GetValue(), -3.0, 1e-12);
    EXPECT_NEAR(source->previous_value().r2.GetValue(), -1.0, 1e-12);
}

TEST(GLine, ParametersProjectionAndChoice) {
    Keep keep;
    // A default line is the x axis with its parameter equal to x, so the parameters and feet below
    // can be read directly as coordinates.
    gline* axis = keep(new gline());
    EXPECT_TRUE(axis->is_straight());
    const s_point at2 = axis->point_at_parameter(HBReal(2));
    EXPECT_EQ(X(at2), 2.0);
    EXPECT_EQ(Y(at2), 0.0);
    EXPECT_EQ(axis->direction().x.GetValue(), 1.0);

    s_point foot;
    HBReal t;
    axis->project_point(foot, s_point(3, 4), t);
    EXPECT_EQ(X(foot), 3.0);
    EXPECT_EQ(Y(foot), 0.0);
    EXPECT_EQ(t.GetValue(), 3.0);

    // The given point need not lie on the line. What comes back is its foot, so (5, 5) becomes (5,
    // 0) on the axis.
    axis->set_reference_point(s_point(5, 5));
    EXPECT_EQ(X(axis->reference_point()), 5.0);
    EXPECT_EQ(Y(axis->reference_point()), 0.0);

    gpoint* a = keep(new gpoint(s_point(0, 0)));
    gpoint* b = keep(new gpoint(s_point(1, 0)));
    gsegment* segment = keep(new gsegment(a, b));
    // A segment counts as the same type as a line although its type code is its own.
    EXPECT_TRUE(axis->same_type_as(*segment));
    EXPECT_FALSE(axis->same_type_as(*a));
}

TEST(GLine, ImplicitRemovalMarksIncidentPoints) {
    Keep keep;
    gline* line = keep(new gline());
    gpoint* p = keep(new gpoint());
    keep(new gincidence(p, line))->attach();
    // The first call runs without kRemovalRequested on the line and must leave the point alone;
    // being incident to a line is not enough to lose a point.
    line->mark_implied_removals();
    EXPECT_FALSE(p->has_flag2(gflag2::kImpliedRemoval));
    line->set_flag2(gflag2::kRemovalRequested, true);
    line->mark_implied_removals();
    EXPECT_TRUE(p->has_flag2(gflag2::kImpliedRemoval));
}

// A failed solve puts every object back as it was (swap_saved_state), and the line of a
// segment with it; the ends the solve swapped to its line's way came back too late to
// follow, and the file then named them the other way round from the line.
TEST(GSegment, PuttingTheSavedStateBackPutsTheEndOrderBack) {
    Keep keep;
    gpoint* a = keep(new gpoint(s_point(1, 1)));
    gpoint* b = keep(new gpoint(s_point(3, 1)));
    // The cases cover even and odd numbers of swaps on either side of the save. Two swaps
    // afterwards already bring the order back, so swapping the ends unconditionally on restore
    // would break it; one swap before the save makes b the saved first end, so going back to the
    // constructor's order would be wrong too.
    const struct {
        const char* name;
        int swapsBeforeTheSave;
        int swapsAfterIt;
    } cases[] = {{"no swap", 0, 0}, {"one swap after the save", 0, 1}, {"two swaps after it", 0, 2},
                 {"one before, one after", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gsegment* s = keep(new gsegment(a, b));
        for (int i = 0; i < c.swapsBeforeTheSave; ++i) s->swap_endpoints();
        s->save_state();
        const gobject* savedFirst = s->first_endpoint();
        const gobject* savedFirstIncidence = s->first_incidence();
        for (int i = 0; i < c.swapsAfterIt; ++i) s->swap_endpoints();
        // The order reached by the run is noted before the first swap_saved_state, because that
        // call replaces it.
        const gobject* runFirst = s->first_endpoint();
        s->swap_saved_state();
        EXPECT_EQ(s->first_endpoint(), savedFirst);
        EXPECT_EQ(s->first_incidence(), savedFirstIncidence);
        // And back to the run's order, as the state swapped back is.
        s->swap_saved_state();
        EXPECT_EQ(s->first_endpoint(), runFirst);
    }
}

TEST(GSegment, ValueExistenceAndProjection) {
    Keep keep;
    gpoint* a = keep(new gpoint(s_point(1, 1)));
    gpoint* b = keep(new gpoint(s_point(3, 1)));
    gsegment* s = keep(new gsegment(a, b));
    EXPECT_EQ(s->type_code(), gtype::kSegment);
    // The segment lies on y = 1, but the sign of its line's normal is left open. The product is -1
    // either way: a normal (0, 1) comes with constant -1, and (0, -1) with constant 1.
    EXPECT_NEAR(s->as_line().c.GetValue() * s->as_line().n.y.GetValue(), -1.0, 1e-12);
    EXPECT_EQ(s->as_vector().x.GetValue(), 2.0);
    EXPECT_EQ(X(s->reference_point()), 2.0);
    // The parameter runs from 0 at the first endpoint to 1 at the second, so 0.5 gives x = 1 + 0.5
    // * 2 = 2, the midpoint.
    EXPECT_EQ(X(s->point_at_parameter(HBReal(0.5))), 2.0);
    EXPECT_TRUE(s->is_defining_object(*a));
    EXPECT_FALSE(s->is_independent_of(*b));

    // Feet beyond the ends give parameters outside [0, 1].
    struct Case {
        s_point point;
        double parameter;
    } cases[] = {{s_point(2, 5), 0.5}, {s_point(5, -1), 2.0}, {s_point(0, 0), -0.5}};
    for (const Case& c : cases) {
        s_point foot;
        HBReal t;
        // The parameter is not clamped to the segment: it is (x - 1) / 2 here, so x = 5 gives 2
        // and x = 0 gives -0.5. The foot lies on the carrying line in each case.
        s->project_point(foot, c.point, t);
        EXPECT_NEAR(t.GetValue(), c.parameter, 1e-12);
        EXPECT_NEAR(Y(foot), 1.0, 1e-12);
    }
    // Coincident endpoints: parameter 0.
    gsegment* degenerate = keep(new gsegment(a, a));
    s_point foot;
    // Starting from 7 shows that project_point really writes the 0. With both ends at one place
    // the length is zero and no parameter can be found by dividing by it.
    HBReal t(7.0);
    degenerate->project_point(foot, s_point(9, 9), t);
    EXPECT_EQ(t.GetValue(), 0.0);

    // Only the second endpoint is asked about existence.
    a->set_flag2(gflag2::kExists, false);
    EXPECT_TRUE(s->exists());
    b->set_flag2(gflag2::kExists, false);
    EXPECT_FALSE(s->exists());
}

TEST(GSegment, LinkMakesIncidencesAndDeletionSpreads) {
    Keep keep;
    LinkingEngineServices engine;
    gpoint* a = keep(new gpoint(s_point(0, 0)));
    gpoint* b = keep(new gpoint(s_point(1, 0)));
    gpoint* other = keep(new gpoint(s_point(5, 5)));
    engine.Add(a);
    engine.Add(b);
    engine.Add(other);
    // Adding the segment is what creates its incidences, one for each endpoint. The points were
    // added before it and registered no edges, so the count of 2 belongs to the segment alone.
    gsegment* s = engine.Add(keep(new gsegment(a, b)));
    ASSERT_TRUE(s->first_incidence());
    EXPECT_EQ(s->first_incidence()->type_code(), gtype::kIncidence);
    // An incidence holds the point as its first object, so following the second incidence leads to
    // b.
    EXPECT_EQ(static_cast<edge*>(s->second_incidence())->first(), b);
    EXPECT_EQ(engine.count("RegisterEdge"), 2);
    EXPECT_EQ(s->incident_edges()->count(), 2);

    // A second segment keeps b alive when the first is deleted.
    gsegment* kept = engine.Add(keep(new gsegment(b, other)));
    (void)kept;
    // Deletion reaches an endpoint only if no other object needs it: a is used by s alone and goes
    // with it, while b is still an end of the second segment.
    engine.DeleteObject(s);
    EXPECT_TRUE(s->is_removed());
    EXPECT_TRUE(a->is_removed());
    EXPECT_FALSE(b->is_removed());
    EXPECT_FALSE(other->is_removed());

    s->unlink();
    EXPECT_FALSE(s->first_incidence());
}

TEST(GSegment, DeletingAnEndpointMarksTheSegment) {
    Keep keep;
    gpoint* a = keep(new gpoint());
    gpoint* b = keep(new gpoint(s_point(1, 0)));
    gsegment* s = keep(new gsegment(a, b));
    // The answer tells whether this call marked something new: false while nothing is marked, true
    // once an endpoint is, false again when the segment already carries the mark. A caller
    // repeating passes over the graph can stop when the answers are all false.
    EXPECT_FALSE(s->spread_deletion_mark());
    a->set_flag(gflag::kMarkedForDeletion, true);
    EXPECT_TRUE(s->spread_deletion_mark());
    EXPECT_FALSE(s->spread_deletion_mark());  // once
    // This goes the opposite way, from the marked segment down to its endpoints. They get only the
    // tentative mark, and the answer again turns false when nothing is left to mark.
    EXPECT_TRUE(s->spread_deletion_to_parts());
    EXPECT_TRUE(b->has_flag(gflag::kTentativeMark));
    EXPECT_FALSE(s->spread_deletion_to_parts());

    s->set_flag2(gflag2::kRemovalRequested, true);
    s->mark_implied_removals();
    EXPECT_TRUE(a->has_flag2(gflag2::kImpliedRemoval));
    EXPECT_TRUE(b->has_flag2(gflag2::kImpliedRemoval));
}

TEST(GSegment, CopiesEndpointsOnce) {
    Keep keep;
    gpoint* a = keep(new gpoint(s_point(0, 0)));
    gpoint* b = keep(new gpoint(s_point(1, 0)));
    gpoint* c = keep(new gpoint(s_point(0, 1)));
    gsegment* ab = keep(new gsegment(a, b));
    gvector* bc = keep(new gvector(b, c));
    gob_list copies;
    gobject* abCopy = ab->copy_into(copies);
    gobject* bcCopy = bc->copy_into(copies);
    EXPECT_EQ(copies.count(), 5);  // a, b, ab, c, bc: b copied once
    EXPECT_EQ(bcCopy->type_code(), gtype::kVector);
    // The two copies must share one point object where the originals meet. Two separate points at
    // the same place would let the copied figures come apart when one of them is moved.
    EXPECT_EQ(static_cast<gsegment*>(abCopy)->second_endpoint(),
              static_cast<gsegment*>(bcCopy)->first_endpoint());
    EXPECT_TRUE(bcCopy->has_flag2(gflag2::kImageAttribute));
}

TEST(GSegment, ImagesAreBuiltOnTheEndpointImages) {
    Keep keep;
    LinkingEngineServices engine;
    const transform shift = transform::Translation(s_vector(0, 3));
    auto* t = keep(new FixedTransformVertex(shift));
    gpoint* a = keep(new gpoint(s_point(0, 0)));
    gpoint* b = keep(new gpoint(s_point(2, 0)));
    gpoint* a2 = keep(new gpoint(s_point(0, 3)));
    gpoint* b2 = keep(new gpoint(s_point(2, 3)));
    // The endpoint images are registered beforehand, and the vector's image must be built on these
    // very objects, which is why its first endpoint is compared by pointer and not by position.
    engine.set_image(t, a, a2);
    engine.set_image(t, b, b2);
    gvector* v = keep(new gvector(a, b));
    v->set_name(HBName(L"v"));
    gobject* image = v->make_image(engine, *t, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->type_code(), gtype::kVector);
    EXPECT_EQ(static_cast<gsegment*>(image)->first_endpoint(), a2);
    EXPECT_EQ(image->name().GetText(), HBName(L"v").Primed().GetText());
    EXPECT_EQ(engine.count("AddObject"), 1);

    // A line maps through the transform vertex's map; a vertex that is no transform
    // images nothing.
    gline* line = keep(new gline(s_line(0, 1, 0)));
    gobject* lineImage = line->make_image(engine, *t, nullptr);
    ASSERT_TRUE(lineImage);
    keep(lineImage);
    // The line y = 0 moved up by 3 is y = 3, with constant -3. It has no endpoints to take images
    // of, so its own value is mapped and the result is tied to the source through AddImageEdges.
    EXPECT_NEAR(lineImage->as_line().c.GetValue(), -3.0, 1e-12);
    EXPECT_EQ(engine.count("AddImageEdges"), 1);
    EXPECT_EQ(line->make_image(engine, *a, nullptr), nullptr);
}

TEST(GBasicCircle, DefaultsKindsAndParameters) {
    Keep keep;
    gbasic_circle* unit = keep(new gbasic_circle());
    EXPECT_EQ(unit->numeric_value().GetValue(), 1.0);
    EXPECT_EQ(unit->type_code(), 4);
    EXPECT_EQ(unit->value_kind(), 5);
    // This flag alone switches the reported value kind from 5 to 11; the stored circle is not
    // touched.
    unit->set_flag2(gflag2::kCircleValueKind, true);
    EXPECT_EQ(unit->value_kind(), 11);
    EXPECT_TRUE(unit->radius_is_fixed());

    gpoint* c = keep(new gpoint(s_point(1, 1)));
    gpoint* on = keep(new gpoint(s_point(3, 1)));
    gcircle* circle = keep(new gcircle(c, on));
    EXPECT_TRUE(unit->same_type_as(*circle));
    EXPECT_TRUE(circle->same_type_as(*unit));
    EXPECT_FALSE(circle->same_type_as(*c));
    // A circle drawn through a point takes its radius from the distance to that point, here 3 - 1
    // = 2, so the radius is free. The basic circle has no such point and holds its radius fixed.
    EXPECT_FALSE(circle->radius_is_fixed());
    EXPECT_EQ(circle->numeric_value().GetValue(), 2.0);
    const s_point p0 = circle->point_at_parameter(HBReal(0));
    EXPECT_EQ(X(p0), 3.0);
    EXPECT_EQ(Y(p0), 1.0);
    EXPECT_TRUE(circle->is_defining_object(*on));
    // Only the point on the circle is reported as defining it; the centre is not, even though the
    // circle is built from both.
    EXPECT_FALSE(circle->is_defining_object(*c));

    s_region box;
    EXPECT_TRUE(circle->bounding_box(box));
    // The box is the centre plus or minus the radius: left is 1 - 2 = -1 and top is 1 + 2 = 3, so
    // top is the larger y.
    EXPECT_EQ(box.left.GetValue(), -1.0);
    EXPECT_EQ(box.top.GetValue(), 3.0);
}

TEST(GCircle, ProjectionAngleIsInRange) {
    Keep keep;
    gpoint* c = keep(new gpoint(s_point(0, 0)));
    gpoint* on = keep(new gpoint(s_point(1, 0)));
    gcircle* circle = keep(new gcircle(c, on));
    struct Case {
        s_point point;
        double x, y, angle;
    } cases[] = {
        {s_point(0, -1), 0, -1, 3 * kPi / 2},
        {s_point(0, -5), 0, -1, 3 * kPi / 2},
        {s_point(2, 0), 1, 0, 0},
        {s_point(0, 0), 1, 0, 0},  // the centre takes the direction (1, 0)
    };
    for (const Case& k : cases) {
        s_point foot;
        HBReal t;
        // The angle is counted upwards from 0, so a point straight below the centre yields 3 * pi
        // / 2 and not -pi / 2. Comparing (0, -1) with (0, -5) shows that the distance from the
        // centre has no influence on the foot or the angle.
        circle->project_point(foot, k.point, t);
        EXPECT_NEAR(X(foot), k.x, 1e-12);
        EXPECT_NEAR(Y(foot), k.y, 1e-12);
        EXPECT_NEAR(t.GetValue(), k.angle, 1e-12);
    }
}

TEST(GCircle, PointsDriveTheCircle) {
    Keep keep;
    LinkingEngineServices engine;
    gpoint* c = engine.Add(keep(new gpoint(s_point(0, 0))));
    gpoint* on = engine.Add(keep(new gpoint(s_point(1, 0))));
    gpoint* spare = engine.Add(keep(new gpoint(s_point(4, 4))));
    gcircle* circle = engine.Add(keep(new gcircle(c, on)));
    // Adding the circle links it to its points by two edges, a concentric one for the centre and
    // an incidence for the point on it. The constraint count further down rests on them.
    ASSERT_TRUE(circle->concentric_edge());
    EXPECT_EQ(circle->concentric_edge()->type_code(), gtype::kConcentric);
    EXPECT_EQ(circle->incidence_edge()->type_code(), gtype::kIncidence);

    c->SetLocation(s_point(1, 1));
    on->SetLocation(s_point(1, 4));
    // Both points are moved before the circle is refreshed, so it is computed from the final pair:
    // centre (1, 1) and radius 4 - 1 = 3.
    circle->update_from_points();
    EXPECT_EQ(X(circle->centre()), 1.0);
    EXPECT_EQ(circle->numeric_value().GetValue(), 3.0);

    // The implied edges make a circle with free radius count 3; the circle family offers
    // no three-edge step for a concentric edge followed by an incidence at the same point.
    circle->reset_planning_state();
    EXPECT_EQ(circle->constraint_count(), 3);

    // Deleting the centre marks the circle; the point on it survives because a segment
    // that stays still uses it.
    engine.Add(keep(new gsegment(on, spare)));
    engine.DeleteObject(c);
    EXPECT_TRUE(circle->is_removed());
    EXPECT_TRUE(c->is_removed());
    EXPECT_FALSE(on->is_removed());
    EXPECT_FALSE(spare->is_removed());
}

TEST(GCircle, ImagesUnderSimilaritiesAndOtherMaps) {
    Keep keep;
    LinkingEngineServices engine;
    gpoint* c = keep(new gpoint(s_point(0, 0)));
    gpoint* on = keep(new gpoint(s_point(1, 0)));
    gcircle* circle = keep(new gcircle(c, on));
    auto* rotation =
        keep(new FixedTransformVertex(transform::RotationAbout(HBReal(1.0), s_vector(2, 0))));
    // These images are deliberately not where the rotation would send the points. A rotation would
    // keep the radius 1, whereas (5, 5) and (5, 7) are 2 apart, so the radius 2 below proves that
    // the image is built on the engine's points and not on mapped numbers.
    engine.set_image(rotation, c, keep(new gpoint(s_point(5, 5))));
    engine.set_image(rotation, on, keep(new gpoint(s_point(5, 7))));
    gobject* image = circle->make_image(engine, *rotation, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->type_code(), gtype::kCircle);
    EXPECT_EQ(image->numeric_value().GetValue(), 2.0);

    gbasic_circle* basic = keep(new gbasic_circle(s_circle(1, 0, 1)));
    gobject* basicImage = basic->make_image(engine, *rotation, nullptr);
    ASSERT_TRUE(basicImage);
    keep(basicImage);
    // A basic circle has no points to look up, so its value is mapped directly and the rotation
    // leaves the radius at 1.
    EXPECT_NEAR(basicImage->numeric_value().GetValue(), 1.0, 1e-12);

    // A map that does not keep circles makes the mapped conic: x^2/4 + y^2 = 1 for the
    // stretched unit circle about (1, 0) is the ellipse about (2, 0) with semi-axes 2, 1.
    const transform stretchMap = transform::Scaling(HBReal(2), HBReal(1));
    auto* stretch = keep(new FixedTransformVertex(stretchMap));
    // The unequal factors 2 and 1 make the result a different class, hence the cast, which yields
    // null if a circle came back.
    auto* conic = dynamic_cast<gellipse*>(basic->make_image(engine, *stretch, nullptr));
    ASSERT_NE(conic, nullptr);
    keep(conic);
    EXPECT_TRUE(conic->value().IsNear(TransformConic(stretchMap, CircleAsConic(s_circle(1, 0, 1))),
                                      HBReal(1e-12)));
    EXPECT_EQ(conic->value().kind, ConicKind::Ellipse);
    // A point lies on the conic where its quadratic form is zero. The points tried are the ends of
    // the semi-axes, 2 + 2 = 4 along x and 0 + 1 = 1 along y.
    EXPECT_NEAR(conic->value().QuadraticForm().Evaluate(s_point(4, 0)).GetValue(), 0.0, 1e-12);
    EXPECT_NEAR(conic->value().QuadraticForm().Evaluate(s_point(2, 1)).GetValue(), 0.0, 1e-12);
    EXPECT_EQ(engine.calls().back().operation, "AddImageEdges");
    EXPECT_EQ(engine.calls().back().number, 2);

    // The drawn circle maps its centre and point through the engine first, then becomes
    // a free conic tied to it by image edges.
    engine.set_image(stretch, c, keep(new gpoint(s_point(0, 0))));
    engine.set_image(stretch, on, keep(new gpoint(s_point(2, 0))));
    // Earlier make_image calls have already used ImageOf, so only the increase is checked: one
    // lookup for the centre and one for the point on the circle.
    const int imageLookups = engine.count("ImageOf");
    auto* drawnImage = dynamic_cast<gellipse*>(circle->make_image(engine, *stretch, nullptr));
    ASSERT_NE(drawnImage, nullptr);
    keep(drawnImage);
    EXPECT_EQ(engine.count("ImageOf"), imageLookups + 2);
    // The registered images (0, 0) and (2, 0) would define a circle of radius 2. The result must
    // instead be the mapped circle, x^2/4 + y^2 = 1, so the looked-up points do not determine its
    // shape.
    EXPECT_TRUE(drawnImage->value().IsNear(
        TransformConic(stretchMap, CircleAsConic(circle->as_circle())), HBReal(1e-12)));
    EXPECT_EQ(engine.calls().back().operation, "AddImageEdges");
}

TEST(GBasicCircle, TransformIntoCirclesAndPoints) {
    Keep keep;
    LinkingEngineServices engine;
    gbasic_circle* source = keep(new gbasic_circle(s_circle(1, 0, 2)));
    gbasic_circle* target = keep(new gbasic_circle());
    target->set_flag(gflag::kDefined, false);
    const transform twice = transform::ScalingAbout(HBReal(2), s_vector(0, 0));
    // Doubling about the origin takes the centre (1, 0) to (2, 0) and the radius 2 to 4. The
    // defined flag was cleared above to show that writing the value sets it.
    source->transform_into(*target, twice, false, 0);
    EXPECT_EQ(X(target->centre()), 2.0);
    EXPECT_EQ(target->numeric_value().GetValue(), 4.0);
    EXPECT_TRUE(target->has_flag(gflag::kDefined));
    source->transform_into(*target, twice, true, 0);  // through the inverse
    // The result starts from the source again, 2 / 2 = 1; halving the target's own radius 4 would
    // have given 2.
    EXPECT_EQ(target->numeric_value().GetValue(), 1.0);

    // A conic target takes the mapped circle as a conic, through the inverse when asked,
    // and becomes defined.
    gellipse* conic = keep(new gellipse());
    conic->set_flag(gflag::kDefined, false);
    // x -> x + y, whose inverse is x -> x - y.
    const transform shear(s_vector(1, 1), s_vector(0, 1), s_vector(0, 0), s_vector(1, -1),
                          s_vector(0, 1), s_vector(0, 0));
    source->transform_into(*conic, shear, false, 0);
    EXPECT_TRUE(conic->has_flag(gflag::kDefined));
    EXPECT_TRUE(conic->value().IsNear(TransformConic(shear, CircleAsConic(source->as_circle())),
                                      HBReal(1e-12)));
    source->transform_into(*conic, twice, true, 0);
    EXPECT_TRUE(conic->value().IsNear(
        TransformConic(twice.Inverse(), CircleAsConic(source->as_circle())), HBReal(1e-12)));
    // The circle about (0.5, 0) of radius 1 (its equation up to a factor).
    for (const s_point& on : {s_point(1.5, 0), s_point(0.5, 1), s_point(-0.5, 0)}) {
        EXPECT_NEAR(conic->value().QuadraticForm().Evaluate(on).GetValue(), 0.0, 1e-12);
    }
    // An equation whose coefficients were all zero would pass the three checks above. The point
    // (1, 0) lies inside the circle and not on it, so a non-zero value there rules that out.
    EXPECT_NE(conic->value().QuadraticForm().Evaluate(s_point(1, 0)).GetValue(), 0.0);

    // A point's image is the engine's.
    gpoint* p = keep(new gpoint(s_point(1, 1)));
    gpoint* image = keep(new gpoint(s_point(2, 2)));
    auto* t = keep(new FixedTransformVertex(twice));
    engine.set_image(t, p, image);
    EXPECT_EQ(p->make_image(engine, *t, nullptr), image);
    EXPECT_EQ(engine.count("ImageOf"), 1);
    EXPECT_EQ(engine.calls().back().number, 1);  // with image edges
}

// A map keeps circles when it scales all directions by the same non-zero, finite factor. Neither a
// reflection nor the negative factor -2.5 changes that, since only lengths count; factors 2 and 1
// give an ellipse, factor 0 collapses the circle to a point, and an infinite factor leaves no
// finite figure.
TEST(MapsCirclesToCircles, Table) {
    struct Case {
        transform t;
        bool keeps;
    } cases[] = {
        {transform(), true},
        {transform::RotationAbout(HBReal(0.7), s_vector(3, 1)), true},
        {transform::ScalingAbout(HBReal(-2.5), s_vector(1, 1)), true},
        {transform::Reflection(s_line(1, 1, 3)), true},
        {transform::Translation(s_vector(4, 4)), true},
        {transform::Scaling(HBReal(2), HBReal(1)), false},
        {transform::ScalingAbout(HBReal(0), s_vector(0, 0)), false},
        {transform::Scaling(HBReal(HBReal::Kind::PlusInfinity), HBReal(1)), false},
    };
    for (const Case& c : cases) EXPECT_EQ(MapsCirclesToCircles(c.t), c.keeps);
}

}  // namespace test_basic_vertices
}  // namespace qb
