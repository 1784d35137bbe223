/*
 * Checks relation vertices, the graph objects that tie a derived object to two others, from
 * linking to copying. Most tests build a relation on raw pointers taken from handles, link it
 * against a recording service object, then set constraint counts and planned flags by hand to see
 * which construction step is chosen. Link has to come before the dependency edges are read or
 * flagged, while the copy, lookup and implied removal checks also run on relations that were never
 * linked. Other tests cover deletion marks, object replacement and the search for the line through
 * a midpoint's endpoints.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/construct/construction.h"
#include "engine/expr/algebra_exception.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gline.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/relation_vertices.h"
#include "engine/graph/tests/recording_engine_services.h"

namespace qb {
namespace test_relation_vertices {

using test_doubles::RecordingEngineServices;

s_point P(double x, double y) { return s_point(HBReal(x), HBReal(y)); }

// The handles keep the points alive while the relations refer to them by raw pointer. The
// coordinates make m the true midpoint of a and b: (0 + 4) / 2 = 2 and (0 + 2) / 2 = 1.
struct Objects {
    HBGObject a{new gpoint(P(0, 0))};
    HBGObject b{new gpoint(P(4, 2))};
    HBGObject m{new gpoint(P(2, 1))};
};

// The step chosen with the derived, the second or no dependency edge planned.
TEST(RelationVertices, MidpointAndProportionalPointChooseByThePlannedDependency) {
    Objects o;
    RecordingEngineServices engine;
    HBGObject mid(new gmidpoint(o.a.get(), o.b.get(), o.m.get()));
    auto& midpoint = static_cast<gmidpoint&>(*mid);
    midpoint.link(engine);
    // One registration for each of the three objects the relation depends on.
    EXPECT_EQ(engine.count("RegisterEdge"), 3);
    EXPECT_EQ(midpoint.dependency(0)->type_code(), gtype::kDependency);
    EXPECT_EQ(midpoint.dependency(0)->weight(), 2);
    EXPECT_EQ(midpoint.type_code(), gtype::kMidpoint);
    EXPECT_EQ(midpoint.planning_category(), gcategory::kRelation);

    std::unique_ptr<construction> step;
    // Each dependency weighs 2, so a count of 4 matches two edges, enough to compute the third
    // object; 3 is refused.
    midpoint.set_constraint_count(3);
    EXPECT_FALSE(midpoint.choose_construction(step, false));
    midpoint.set_constraint_count(4);
    EXPECT_TRUE(midpoint.choose_construction(step, false));

    struct Case {
        int planned;  // -1 none, 1 the second's, 2 the derived's
        gobject* expected[3];
    };
    const Case cases[] = {
        {-1, {o.m.get(), o.b.get(), o.a.get()}},  // none: the first endpoint is computed
        {1, {o.m.get(), o.a.get(), o.b.get()}},   // the second endpoint
        {2, {o.a.get(), o.b.get(), o.m.get()}},   // the midpoint
    };
    for (const Case& c : cases) {
        // The cases share one vertex, so the flags are cleared first and each case sees one
        // planned edge or none.
        for (int i = 0; i < 3; ++i) midpoint.dependency(i)->set_flag(gflag::kPlanned, false);
        if (c.planned >= 0) midpoint.dependency(c.planned)->set_flag(gflag::kPlanned, true);
        const relation_step s = midpoint.chosen_step();
        EXPECT_STREQ(s.name, "construct_mid_point");
        // The computed object comes last in the inputs. With nothing planned, a follows from m and
        // b: 2 * (2, 1) - (4, 2) = (0, 0).
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s.inputs[i], c.expected[i]) << c.planned;
    }
    // The chosen step is built on the computed object (the midpoint, last case above).
    ASSERT_TRUE(midpoint.choose_construction(step, true));
    ASSERT_TRUE(step);
    EXPECT_EQ(step->output_object().get(), o.m.get());

    HBGObject prop(new gproportionalpoint(o.a.get(), o.b.get(), o.m.get(), HBReal(0.25)));
    auto& proportional = static_cast<gproportionalpoint&>(*prop);
    proportional.link(engine);
    proportional.set_constraint_count(4);
    EXPECT_EQ(proportional.chosen_step().mode, 0);
    proportional.dependency(1)->set_flag(gflag::kPlanned, true);
    const relation_step second = proportional.chosen_step();
    EXPECT_EQ(second.mode, 1);
    EXPECT_EQ(second.inputs[0], o.m.get());
    // The second point's edge is still planned here, so this also shows that the derived object's
    // edge takes precedence over it.
    proportional.dependency(2)->set_flag(gflag::kPlanned, true);
    EXPECT_EQ(proportional.chosen_step().mode, 2);
    midpoint.unlink();
    proportional.unlink();
    // Unlinking drops the dependency edges, so a pointer obtained from dependency() earlier must
    // not be kept past this point.
    EXPECT_EQ(midpoint.dependency(0), nullptr);
}

TEST(RelationVertices, BisectorsMakeTheirLineAtLinkWhenTheyHaveNone) {
    Objects o;
    RecordingEngineServices engine;
    // The null third argument leaves the relation without a derived line, so link has to create
    // one and announce it through AddObject.
    HBGObject bisector(new gperpendicular_bisector(o.a.get(), o.b.get(), nullptr));
    auto& perpendicular = static_cast<gperpendicular_bisector&>(*bisector);
    perpendicular.link(engine);
    ASSERT_NE(perpendicular.derived_object(), nullptr);
    EXPECT_EQ(engine.count("AddObject"), 1);
    const s_line l = perpendicular.derived_object()->as_line();
    // The bisector passes through the midpoint (2, 1), and both endpoints lie sqrt(5) away from
    // it. They are on opposite sides, hence the absolute values in the next check.
    EXPECT_NEAR(SignedDistance(P(2, 1), l).GetValue(), 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(SignedDistance(P(0, 0), l).GetValue()),
                std::fabs(SignedDistance(P(4, 2), l).GetValue()), 1e-12);
    perpendicular.set_constraint_count(4);
    // No edge is planned, so the first point is the one to compute, as in the midpoint's default
    // case.
    const relation_step mirror = perpendicular.chosen_step();
    EXPECT_STREQ(mirror.name, "construct_reflection");
    EXPECT_EQ(mirror.inputs[0], o.b.get());  // the first point mirrored from the second
    EXPECT_EQ(mirror.inputs[2], o.a.get());
    perpendicular.unlink();

    // Given a line, it keeps it.
    HBGObject given(new gline(s_line(s_vector(HBReal(0), HBReal(1)), HBReal(0))));
    HBGObject kept(new gperpendicular_bisector(o.a.get(), o.b.get(), given.get()));
    static_cast<grelation&>(*kept).link(engine);
    EXPECT_EQ(static_cast<grelation&>(*kept).derived_object(), given.get());
    // The recorder is shared with the first bisector and its count is cumulative, so a second
    // created line would show up as 2.
    EXPECT_EQ(engine.count("AddObject"), 1);
    kept->unlink();

    // The angle bisector of the x and y axes through their selectors.
    HBGObject xAxis(new gline(s_line(s_vector(HBReal(0), HBReal(1)), HBReal(0))));
    HBGObject yAxis(new gline(s_line(s_vector(HBReal(1), HBReal(0)), HBReal(0))));
    HBGObject angle(new gangle_bisector(xAxis.get(), yAxis.get(), 1, -1, nullptr));
    auto& angleBisector = static_cast<gangle_bisector&>(*angle);
    angleBisector.link(engine);
    const s_line a = angleBisector.derived_object()->as_line();
    // The product is zero when the bisector passes through (3, 3) or (3, -3). Either diagonal is
    // accepted, so the check does not fix which one the selectors 1 and -1 pick.
    EXPECT_NEAR(std::fabs(SignedDistance(P(3, 3), a).GetValue()) *
                    std::fabs(SignedDistance(P(3, -3), a).GetValue()),
                0.0, 1e-12);
    angleBisector.set_constraint_count(4);
    angleBisector.dependency(2)->set_flag(gflag::kPlanned, true);
    EXPECT_STREQ(angleBisector.chosen_step().name, "construct_angle_bisector_mid_line");
    angleBisector.unlink();
}

// An intersection record answers lookups and never offers a step here, even with a count of 4. The
// lookup ignores the order of the two intersected objects, but asking with the intersection point
// itself finds nothing.
TEST(RelationVertices, IntersectionRecord) {
    Objects o;
    HBGObject record(new gintersection(o.a.get(), o.b.get(), o.m.get()));
    auto& intersection = static_cast<gintersection&>(*record);
    EXPECT_EQ(intersection.third_of(o.a.get(), o.b.get()), o.m.get());
    EXPECT_EQ(intersection.third_of(o.b.get(), o.a.get()), o.m.get());
    EXPECT_EQ(intersection.third_of(o.a.get(), o.m.get()), nullptr);
    EXPECT_EQ(intersection.planning_category(), gcategory::kIntersection);
    std::unique_ptr<construction> step;
    intersection.set_constraint_count(4);
    EXPECT_FALSE(intersection.choose_construction(step, true));

    HBGObject other(new gpoint(P(9, 9)));
    EXPECT_TRUE(intersection.replace_object(o.b.get(), other.get()));
    EXPECT_EQ(intersection.third_of(other.get(), o.a.get()), o.m.get());
    // The first replacement already took b out of the record, so there is nothing left to replace.
    EXPECT_FALSE(intersection.replace_object(o.b.get(), other.get()));
}

TEST(RelationVertices, DeletionSpreadsFromAnyObject) {
    Objects o;
    RecordingEngineServices engine;
    HBGObject line(new gline());
    // A plain point stands in the curve's place, which is enough because the checks below concern
    // flags and not geometry.
    HBGObject tangent(new gcurve_tangent(o.a.get(), o.b.get(), line.get()));
    auto& relation = static_cast<gcurve_tangent&>(*tangent);
    relation.link(engine);

    EXPECT_FALSE(relation.spread_deletion_mark());
    o.b->set_flag(gflag::kMarkedForDeletion, true);  // the point of tangency
    // True reports that marks were newly spread: from the second object to the relation, its three
    // edges and the derived line.
    EXPECT_TRUE(relation.spread_deletion_mark());
    EXPECT_TRUE(relation.has_flag(gflag::kMarkedForDeletion));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(relation.dependency(i)->has_flag(gflag::kMarkedForDeletion));
    }
    EXPECT_TRUE(line->has_flag(gflag::kMarkedForDeletion));
    EXPECT_FALSE(relation.spread_deletion_mark());  // already marked

    // The curve and the tangent requested: the relation and the point go with them.
    o.a->set_flag2(gflag2::kRemovalRequested, true);
    // The two ends carry different flags on purpose: a removal that was requested and one that was
    // implied count alike.
    line->set_flag2(gflag2::kImpliedRemoval, true);
    relation.spread_implied_removal();
    EXPECT_TRUE(relation.has_flag2(gflag2::kImpliedRemoval));
    EXPECT_TRUE(o.b->has_flag2(gflag2::kImpliedRemoval));
    relation.unlink();

    // A midpoint needs all three objects requested.
    Objects p;
    HBGObject mid(new gmidpoint(p.a.get(), p.b.get(), p.m.get()));
    p.a->set_flag2(gflag2::kRemovalRequested, true);
    p.b->set_flag2(gflag2::kRemovalRequested, true);
    // Two requested objects out of three are not enough for a midpoint, unlike the tangent above,
    // where the curve and the line sufficed.
    mid->spread_implied_removal();
    EXPECT_FALSE(mid->has_flag2(gflag2::kImpliedRemoval));
    p.m->set_flag2(gflag2::kImpliedRemoval, true);
    mid->spread_implied_removal();
    EXPECT_TRUE(mid->has_flag2(gflag2::kImpliedRemoval));
    mid->mark_tentative();
    EXPECT_TRUE(mid->has_flag(gflag::kMarkedForDeletion));
}

TEST(RelationVertices, CopiesRebuildTheRelationOnCopiedObjects) {
    Objects o;
    HBGObject prop(new gproportionalpoint(o.a.get(), o.b.get(), o.m.get(), HBReal(0.3)));
    // An arbitrary bit pattern, set so that the copy can be seen to carry the flag word over.
    prop->set_second_flag_word(0x1234);
    gob_list target;
    gobject* copy = prop->copy_into(target);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(prop->copy_into(target), copy);  // memoised
    auto& c = static_cast<gproportionalpoint&>(*copy);
    EXPECT_EQ(c.type_code(), gtype::kProportionalPoint);
    EXPECT_EQ(c.ratio().GetValue(), 0.3);
    EXPECT_EQ(c.second_flag_word(), 0x1234);
    // The points were not copied beforehand, so copying the relation must have copied them too.
    // Their memoised copies are what the new relation refers to, never the originals.
    EXPECT_EQ(c.first_object(), o.a->memoised_copy());
    EXPECT_NE(c.first_object(), o.a.get());
    EXPECT_EQ(c.derived_object(), o.m->memoised_copy());

    // Points replace the lines here because copying does not evaluate the geometry; only the two
    // selectors are of interest.
    HBGObject angle(new gangle_bisector(o.a.get(), o.b.get(), -1, 1, o.m.get()));
    auto* angleCopy = static_cast<gangle_bisector*>(angle->copy_into(target));
    EXPECT_EQ(angleCopy->selector1(), -1);
    EXPECT_EQ(angleCopy->selector2(), 1);
}

}  // namespace test_relation_vertices
}  // namespace qb

namespace qb {
namespace test_relation_vertices {

// Asked with the midpoint, the midpoint relation names the line that both endpoints lie
// on; asked without it, or when no line carries both endpoints, it names none.
TEST(RelationVertices, MidpointLineWithFindsTheEndpointsLine) {
    Objects o;
    HBGObject mid(new gmidpoint(o.a.get(), o.b.get(), o.m.get()));
    const auto& midpoint = static_cast<const gmidpoint&>(*mid);
    EXPECT_EQ(midpoint.line_with(o.m.get(), nullptr), nullptr);  // no line yet

    // The normal (-2, 4) is perpendicular to (4, 2), since -2 * 4 + 4 * 2 = 0, so this line
    // through the origin carries both a and b.
    HBGObject line(new gline(s_line(s_vector(-2, 4), P(0, 0))));
    HBGObject other(new gline(s_line(s_vector(1, 0), P(0, 0))));
    // Point a also lies on a second line that misses b, so returning just any line through a would
    // fail the checks below.
    HBGObject onA(new gincidence(o.a.get(), other.get()));
    HBGObject aOnLine(new gincidence(o.a.get(), line.get()));
    HBGObject bOnLine(new gincidence(o.b.get(), line.get()));
    // The incidences count for the search only once they are attached; before that the lookup
    // above found no line.
    for (const HBGObject& e : {onA, aOnLine, bOnLine}) static_cast<edge&>(*e).attach();

    EXPECT_EQ(midpoint.line_with(o.m.get(), o.a.get()), line.get());
    EXPECT_EQ(midpoint.line_with(o.b.get(), o.m.get()), line.get());
    EXPECT_EQ(midpoint.line_with(o.a.get(), o.b.get()), nullptr);
    for (const HBGObject& e : {onA, aOnLine, bOnLine}) static_cast<edge&>(*e).unlink();
}

}  // namespace test_relation_vertices
}  // namespace qb
