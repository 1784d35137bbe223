// Curvilinear polygons built from picked objects: the chain of pieces and its closing,
// the pieces' orientation, removal marks through pieces and owners, and images.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/polygon_measures.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/relation_vertices.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/symbolic/sym_vertices.h"
#include "engine/graph/tests/free_variable_provider.h"
#include "engine/graph/tests/graph_test_support.h"
#include "engine/graph/tests/recording_engine_services.h"
#include "engine/graph/transforms.h"

namespace qb {
namespace test_curvilinear_polygons {

using test_doubles::FreeVariableProvider;
using test_doubles::Keep;
using test_doubles::RecordingEngineServices;

// Reduces a symbolic result to a double, so that areas and lengths can be compared with numbers.
double Number(const SymScalar& s) { return s.Value().GetValue(); }

class Polygons : public ::testing::Test {
  protected:
    SymGPoint* Point(double x, double y) {
        return keep(
            new SymGPoint(&solver, SymVector(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false)));
    }
    // Creating the segment is not enough: the incidences tie it to its ends in the graph, and
    // searches that start from a point, such as StraightJoining below, reach the line through
    // them.
    gsegment* Segment(gobject* a, gobject* b) {
        auto* s = keep(new gsegment(a, b));
        for (gobject* end : {a, b}) keep(new gincidence(end, s))->attach();
        return s;
    }
    // The object joins the picked ones.
    template <class T>
    T* Pick(T* object) {
        // Picking has two parts, the flag on the object and its place in the list. The order of
        // calls is kept in the list and influences where the boundary starts and which way it
        // runs.
        object->set_flag2(gflag2::kRemovalRequested, true);
        picked.append(object);
        return object;
    }
    // The ends of the pieces in boundary order.
    static std::vector<gobject*> Ends(const gcurvilinear_polygon& polygon) {
        // Two entries per piece, so in a connected boundary the second end of one piece is
        // repeated as the first end of the next. The cast is unchecked and needs pieces that are
        // all polygon segments.
        std::vector<gobject*> ends;
        for (gobject* object : polygon.pieces()) {
            auto* piece = static_cast<gpolygon_segment*>(object);
            ends.push_back(piece->first_end());
            ends.push_back(piece->second_end());
        }
        return ends;
    }

    Keep keep;
    // The solver is built on the provider and the engine on both, so these three must stay in this
    // order.
    FreeVariableProvider provider;
    SymGeometricSolver solver{provider};
    RecordingEngineServices engine{provider, solver};
    gob_list picked;
};

TEST_F(Polygons, SegmentsChainEndToEndWhateverTheirDirection) {
    SymGPoint* a = Point(0, 0);
    SymGPoint* b = Point(2, 0);
    SymGPoint* c = Point(2, 3);
    // Picked as AB, CA, CB: the chain runs B→A, A→C, C→B.
    Pick(Segment(a, b));
    Pick(Segment(c, a));
    Pick(Segment(c, b));
    SymGCurvilinearPolygon polygon(&solver);
    // This only asks whether the picked objects close up. The count of 0 that follows shows the
    // question leaves the polygon empty; GatherBoundary is what fills it.
    ASSERT_TRUE(polygon.HasClosedBoundary(picked));
    EXPECT_EQ(polygon.pieces().count(), 0);
    ASSERT_TRUE(polygon.GatherBoundary(picked, 0));
    // The first segment was picked as AB but runs B to A, because the next pick, CA, meets it at
    // A. B is thereby the start, and CB brings the chain back to it.
    EXPECT_EQ(Ends(polygon), (std::vector<gobject*>{b, a, a, c, c, b}));
    // A right triangle with legs 2 and 3. The chain B, A, C runs clockwise, where the shoelace sum
    // would be -3, so the area comes out positive whichever way the boundary runs.
    EXPECT_DOUBLE_EQ(Number(polygon_symbolic_area(polygon)), 3.0);
}

TEST_F(Polygons, AnOpenChainClosesOnlyWhenAllowed) {
    SymGPoint* a = Point(0, 0);
    SymGPoint* b = Point(2, 0);
    SymGPoint* c = Point(2, 3);
    SymGPoint* d = Point(0, 3);
    Pick(Segment(a, b));
    Pick(Segment(b, c));
    Pick(Segment(c, d));
    SymGCurvilinearPolygon refused(&solver);
    // With 0 the gap from d back to a is a reason to refuse, and the failed attempt must leave no
    // pieces behind.
    EXPECT_FALSE(refused.GatherBoundary(picked, 0));
    EXPECT_EQ(refused.pieces().count(), 0);
    SymGCurvilinearPolygon closed(&solver);
    // With 1 the missing side is supplied: a fourth piece from d to a appears although no such
    // segment was picked.
    ASSERT_TRUE(closed.GatherBoundary(picked, 1));
    EXPECT_EQ(Ends(closed), (std::vector<gobject*>{a, b, b, c, c, d, d, a}));
    EXPECT_DOUBLE_EQ(Number(polygon_symbolic_area(closed)), 6.0);
    // The added side counts as well: 2 + 3 + 2 + 3 = 10. Without it the sum would be 7.
    EXPECT_DOUBLE_EQ(Number(polygon_symbolic_length_sum(closed)), 10.0);
}

TEST_F(Polygons, TwoPiecesCloseOnlyOnTheSameEnds) {
    SymGPoint* a = Point(0, 0);
    SymGPoint* b = Point(2, 0);
    SymGPoint* c = Point(2, 3);
    Pick(Segment(a, b));
    Pick(Segment(b, c));
    SymGCurvilinearPolygon polygon(&solver);
    // Closing is allowed here, yet two pieces are refused when their outer ends differ: the chain
    // runs from a to c, and the third side is not added. The next test shows two pieces that do
    // share both ends.
    EXPECT_FALSE(polygon.GatherBoundary(picked, 1));
}

TEST_F(Polygons, AnExactArcAndItsChordSegmentMakeTwoPieces) {
    SymGPoint* centre = Point(0, 0);
    auto* circle = keep(new SymGCircle(&solver, centre, Point(1, 0)));
    auto* arc =
        keep(new SymGCurveApproximation(&solver, circle, SymScalar(2), false, true, 1, 1, 0));
    SymGPoint* p = Point(1, 0);
    SymGPoint* q = Point(0, 1);
    // These edges tell which points are the arc's ends and at which index, so they have to be
    // attached before the boundary is gathered.
    keep(new gcurve_approximation_point(p, arc, 0))->attach();
    keep(new gcurve_approximation_point(q, arc, 1))->attach();
    // The arguments are the starting angle and the step between neighbouring points: index 0 lies
    // at angle 0, which is p at (1, 0), and index 1 at a quarter turn, which is q at (0, 1).
    arc->set_parameters(SymScalar(0), SymScalar(HBReal(1.5707963267948966)));
    Pick(arc);
    Pick(Segment(q, p));
    SymGCurvilinearPolygon polygon(&solver);
    ASSERT_TRUE(polygon.GatherBoundary(picked, 0));
    // The arc and the segment share both p and q, so two pieces suffice even with closing not
    // allowed. The area below also proves that the arc counts as curved: taken as a chord it would
    // enclose nothing.
    ASSERT_EQ(polygon.pieces().count(), 2);
    // Quarter disc less the triangle: π/4 − 1/2.
    EXPECT_NEAR(Number(polygon_symbolic_area(polygon)), 0.7853981633974483 - 0.5, 1e-12);
}

TEST_F(Polygons, PiecesAndOwnersCarryRemovalMarks) {
    SymGPoint* a = Point(0, 0);
    SymGPoint* b = Point(2, 0);
    SymGPoint* c = Point(2, 3);
    SymGCurvilinearPolygon polygon(&solver);
    // The pieces are added by hand, since marks depend on the finished polygon and not on how it
    // was gathered.
    polygon.append_piece(polygon.new_straight_piece(a, b));
    polygon.append_piece(polygon.new_straight_piece(b, c));
    polygon.append_piece(polygon.new_straight_piece(c, a));
    EXPECT_FALSE(polygon.spread_deletion_mark());
    // Only a corner is marked. The mark has to travel from b through the pieces that end there to
    // the polygon.
    b->set_flag(gflag::kMarkedForDeletion, true);
    EXPECT_TRUE(polygon.spread_deletion_mark());
    EXPECT_TRUE(polygon.has_flag(gflag::kMarkedForDeletion));
    // The result says whether this call marked something new, not whether the polygon is marked,
    // so a sweep repeated until nothing changes can come to an end.
    EXPECT_FALSE(polygon.spread_deletion_mark()) << "marked once";
    // A marked polygon tentatively marks its pieces and their ends.
    EXPECT_TRUE(polygon.spread_deletion_to_parts());
    // a was never marked itself; it is reached as an end of a piece of the marked polygon. It gets
    // the tentative flag, which is separate from the mark for deletion.
    EXPECT_TRUE(a->has_flag(gflag::kTentativeMark));
    EXPECT_FALSE(polygon.spread_deletion_to_parts());

    // A piece along an approximation goes with the approximation.
    auto* circle = keep(new SymGCircle(&solver, Point(0, 0), Point(1, 0)));
    auto* chain =
        keep(new SymGCurveApproximation(&solver, circle, SymScalar(5), false, false, 4, 4, 0));
    SymGPoint* p = Point(1, 0);
    SymGPoint* q = Point(0, 1);
    keep(new gcurve_approximation_point(p, chain, 1))->attach();
    keep(new gcurve_approximation_point(q, chain, 2))->attach();
    SymGCurveApproximationPolygonSegment piece(&solver, p, q, chain);
    EXPECT_FALSE(piece.spread_deletion_mark());
    chain->set_flag(gflag::kMarkedForDeletion, true);
    // Neither p nor q is marked, so the mark can only have come from the approximation the piece
    // runs along.
    EXPECT_TRUE(piece.spread_deletion_mark());
    // The approximation goes with a marked point it uses, and with its curve.
    auto* other =
        keep(new SymGCurveApproximation(&solver, circle, SymScalar(5), false, false, 4, 4, 0));
    SymGPoint* r = Point(-1, 0);
    keep(new gcurve_approximation_point(r, other, 3))->attach();
    // The first approximation is already marked and uses the same circle, but that does not spread
    // sideways to this one.
    EXPECT_FALSE(other->spread_deletion_mark());
    r->set_flag(gflag::kMarkedForDeletion, true);
    EXPECT_TRUE(other->spread_deletion_mark());
}

TEST_F(Polygons, AnImageIsMadeOfTheImagesOfItsPieces) {
    SymGPoint* a = Point(0, 0);
    SymGPoint* b = Point(2, 0);
    SymGPoint* c = Point(2, 3);
    // An ordinary point stands in for the transform. It serves as the key under which the engine
    // looks up images, and its own position plays no part.
    SymGPoint* transformObject = Point(9, 9);
    // The images are those of a half turn about the origin, (x, y) to (-x, -y), so the area of 3
    // must be preserved.
    std::vector<SymGPoint*> images{Point(0, 0), Point(-2, 0), Point(-2, -3)};
    engine.set_image(transformObject, a, images[0]);
    engine.set_image(transformObject, b, images[1]);
    engine.set_image(transformObject, c, images[2]);
    auto* polygon = keep(new SymGCurvilinearPolygon(&solver));
    polygon->append_piece(polygon->new_straight_piece(a, b));
    polygon->append_piece(polygon->new_straight_piece(b, c));
    polygon->append_piece(polygon->new_straight_piece(c, a));
    gobject* image = polygon->make_image(engine, *transformObject, nullptr);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->type_code(), gtype::kCurvilinearPolygon);
    auto& shape = static_cast<gcurvilinear_polygon&>(*image);
    // The image's corners are the very points registered with the engine, not new points at the
    // same places, and they follow the order of the source's boundary.
    EXPECT_EQ(Ends(shape), (std::vector<gobject*>{images[0], images[1], images[1], images[2],
                                                  images[2], images[0]}));
    // The edges are added once for the polygon as a whole, not once for each of its three pieces.
    EXPECT_EQ(engine.count("AddImageEdges"), 1);
    EXPECT_DOUBLE_EQ(Number(polygon_symbolic_area(shape)), 3.0);
    EXPECT_EQ(arc_side_count(shape), 0);
}

TEST_F(Polygons, PickedPointsAreOrderedByWhatJoinsThem) {
    // Four points of a closed chain on the unit circle, picked as 0, 2, 1, 3: the boundary
    // runs 0, 1, 2, 3 and closes from 3 back to 0 along the chain.
    auto* circle = keep(new SymGCircle(&solver, Point(0, 0), Point(1, 0)));
    // The number of sides is a named symbol with the value 4, so the step 2π/n stays symbolic and
    // still works out to a quarter turn. Point k then lies at k quarter turns, which matches the
    // four points below.
    const SymScalar n(std::wstring(L"n"), HBReal(4.0));
    auto* chain = keep(new SymGCurveApproximation(&solver, circle, n, true, false, 3, 3, 0));
    chain->set_parameters(SymScalar(0), SymScalar(2) * PiConstant() / n);
    const std::vector<SymGPoint*> points{Point(1, 0), Point(0, 1), Point(-1, 0), Point(0, -1)};
    for (int32_t k = 0; k < 4; ++k) {
        // The index given here is what orders the points; the boundary follows it and not the
        // order of picking.
        keep(new gcurve_approximation_point(points[k], chain, k))->attach();
    }
    for (int k : {0, 2, 1, 3}) Pick(points[k]);
    SymGCurvilinearPolygon polygon(&solver);
    // Closing by an added side is not allowed, yet this succeeds, because the chain itself joins
    // index 3 to index 0.
    ASSERT_TRUE(polygon.GatherBoundary(picked, 0));
    EXPECT_EQ(Ends(polygon), (std::vector<gobject*>{points[0], points[1], points[1], points[2],
                                                    points[2], points[3], points[3], points[0]}));
    for (gobject* piece : polygon.pieces()) {
        EXPECT_EQ(piece->type_code(), gtype::kCurveApproximationPolygonSegment);
    }
    // The sides are chords: a square with diagonal 2 has area 2 and sides of √2, whereas arcs
    // would give π.
    EXPECT_NEAR(Number(polygon_symbolic_area(polygon)), 2.0, 1e-12);
    EXPECT_NEAR(Number(polygon_symbolic_length_sum(polygon)), 4 * std::sqrt(2.0), 1e-12);
    // Pieces along an approximation are counted here although they are straight in this case. The
    // image made of plain straight pieces above counts 0.
    EXPECT_EQ(arc_side_count(polygon), 4);
}

TEST_F(Polygons, WhatLiesOnAParabolaAndWhatIsAnImage) {
    SymGPoint* focus = Point(0, 1);
    SymGPoint* vertexPoint = Point(0, 0);
    auto* parabola = keep(new SymGCentralConic(&solver, focus, vertexPoint));
    // Vertex and focus are tied to the conic by the same kind of edge and differ only in the
    // index, 0 for the vertex and 1 for the focus. lies_on therefore has to look at the index, not
    // just at the presence of an edge.
    keep(new gconic_focus(parabola, vertexPoint, 0))->attach();
    keep(new gconic_focus(parabola, focus, 1))->attach();
    EXPECT_TRUE(lies_on(*parabola, *vertexPoint));
    EXPECT_FALSE(lies_on(*parabola, *focus));

    SymGPoint* source = Point(1, 1);
    SymGPoint* image = Point(-1, 1);
    SymGPoint* transformObject = Point(5, 5);
    // Source and image hang on the transform by the same kind of edge too. The third argument
    // tells them apart, 1 for the source and 0 for the image, so having such an edge does not by
    // itself make a point an image.
    keep(new gimage(transformObject, source, 1, 2))->attach();
    keep(new gimage(transformObject, image, 0, 2))->attach();
    EXPECT_TRUE(is_image(*image));
    EXPECT_FALSE(is_image(*source));
}

TEST_F(Polygons, ACopyKeepsItsNgonAndApproximationPieces) {
    SymGPoint* centre = Point(0, 0);
    SymGPoint* v0 = Point(1, 0);
    SymGPoint* v1 = Point(0, 1);
    auto* ngon = keep(new SymGNgon(&solver, centre, v0, SymScalar(4), 3, 3, 1));
    keep(new gngon_point(ngon, v0, 0))->attach();
    keep(new gngon_point(ngon, v1, 1))->attach();
    auto* circle = keep(new SymGCircle(&solver, centre, Point(1, 0)));
    auto* chain =
        keep(new SymGCurveApproximation(&solver, circle, SymScalar(5), false, false, 4, 4, 0));
    SymGPoint* p = Point(-1, 0);
    // v1 now belongs to two owners, with index 1 on the n-gon and index 2 on the approximation. A
    // piece must look up the index with its own owner, or the numbers checked at the end would be
    // mixed up.
    keep(new gcurve_approximation_point(v1, chain, 2))->attach();
    keep(new gcurve_approximation_point(p, chain, 3))->attach();
    SymGCurvilinearPolygon polygon(&solver);
    polygon.append_piece(polygon.new_ngon_piece(v0, v1, ngon));
    // This piece runs against the numbering, from p at index 3 to v1 at index 2, to check that a
    // copy does not sort its ends.
    polygon.append_piece(polygon.new_approximation_piece(p, v1, chain));
    polygon.append_piece(polygon.new_straight_piece(p, v0));

    gob_list copies;
    auto* copy = static_cast<gcurvilinear_polygon*>(polygon.copy_into(copies));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->pieces().count(), 3);
    std::vector<gobject*> pieces;
    for (gobject* piece : copy->pieces()) pieces.push_back(piece);
    // Fatal checks, because the static_casts below rely on these two types.
    ASSERT_EQ(pieces[0]->type_code(), gtype::kNgonPolygonSegment);
    ASSERT_EQ(pieces[1]->type_code(), gtype::kCurveApproximationPolygonSegment);
    EXPECT_EQ(pieces[2]->type_code(), gtype::kPolygonSegment);
    // The copies tie to the copied owner and keep the indices of the original ends, in the
    // order the piece runs.
    const auto& side = static_cast<const SymGNgonPolygonSegment&>(*pieces[0]);
    // Only the polygon was asked to copy itself, so the n-gon must have been copied along with it;
    // otherwise the copied piece would point back at the original.
    EXPECT_EQ(side.ngon(), ngon->memoised_copy());
    EXPECT_EQ(side.first_end(), v0->memoised_copy());
    EXPECT_EQ(side.first_index(), 0);
    EXPECT_EQ(side.second_index(), 1);
    const auto& run = static_cast<const SymGCurveApproximationPolygonSegment&>(*pieces[1]);
    EXPECT_EQ(run.approximation(), chain->memoised_copy());
    EXPECT_EQ(run.second_end(), v1->memoised_copy());
    // The indices belong to the ends in running order, so the larger one comes first here.
    EXPECT_EQ(run.first_index(), 3);
    EXPECT_EQ(run.second_index(), 2);
    EXPECT_EQ(polygon.copy_into(copies), copy) << "memoised";
}

TEST_F(Polygons, AMidpointJoinsPointsOnlyThroughItsEndpointsLine) {
    SymGPoint* a = Point(0, 0);
    SymGPoint* b = Point(2, 0);
    SymGPoint* m = Point(1, 0);
    SymGPoint* off = Point(5, 5);
    auto* relation = keep(new gmidpoint(a, b, m));
    // The relation is tied to all three points by the same kind of edge, so from the edges alone
    // the midpoint cannot be told from the endpoints.
    for (gobject* member : {a, b, m}) keep(new gdependency(relation, member))->attach();
    // Without a line through the endpoints the relation joins nothing.
    EXPECT_EQ(StraightJoining(m, a), nullptr);
    EXPECT_EQ(StraightJoining(a, m), nullptr);
    // The line is added only now, so the same two questions are answered before and after it
    // exists.
    gsegment* line = Segment(a, b);
    // The relation is reached from either point; it gives the endpoints' line whenever one
    // of the two is the midpoint, never the relation itself.
    EXPECT_EQ(StraightJoining(m, a), line);
    EXPECT_EQ(StraightJoining(a, m), line);
    // The second point has no link to the relation at all. It is enough that m is the midpoint, so
    // a result here does not prove that both points lie on the line.
    EXPECT_EQ(StraightJoining(m, off), line);
    // a takes part in the relation only as an endpoint, which does not count, and it shares no
    // line with the other point.
    EXPECT_EQ(StraightJoining(a, off), nullptr);
    EXPECT_EQ(StraightJoining(a, b), line) << "through the line's own incidences";
}

// Records every (source, image) pair it is told about.
class PairRecorder final : public HBObjectCreationHandler {
  public:
    void Notified(const HBGObject&) override {}
    // The pairs are kept in the order of the calls, so a test can check the sequence as well as
    // the contents. The raw pointers serve only to compare identity.
    void Created(const HBGObject& parent, const HBGObject& child) override {
        pairs.emplace_back(parent.get(), child.get());
    }
    std::vector<std::pair<gobject*, gobject*>> pairs;
};

TEST_F(Polygons, TheImagesOfPolygonAndPiecesAreRecordedForLookup) {
    SymGPoint* a = Point(0, 0);
    SymGPoint* b = Point(2, 0);
    SymGPoint* c = Point(2, 3);
    SymGPoint* transformObject = Point(9, 9);
    engine.set_image(transformObject, a, Point(0, 0));
    engine.set_image(transformObject, b, Point(-2, 0));
    engine.set_image(transformObject, c, Point(-2, -3));
    auto* ngon = keep(new SymGNgon(&solver, a, b, SymScalar(4), 3, 3, 1));
    auto* polygon = keep(new SymGCurvilinearPolygon(&solver));
    polygon->append_piece(polygon->new_straight_piece(a, b));
    // One side comes from an n-gon so that the loop below can show its image turning into a plain
    // straight piece.
    polygon->append_piece(polygon->new_ngon_piece(b, c, ngon));
    polygon->append_piece(polygon->new_straight_piece(c, a));
    std::vector<gobject*> pieces;
    // The source pieces are noted before the image is made, so that they can be matched with the
    // recorded parents.
    for (gobject* piece : polygon->pieces()) pieces.push_back(piece);

    PairRecorder recorder;
    gobject* image = polygon->make_image(engine, *transformObject, &recorder);
    ASSERT_NE(image, nullptr);
    std::vector<gobject*> imagePieces;
    for (gobject* piece : static_cast<gcurvilinear_polygon*>(image)->pieces()) {
        imagePieces.push_back(piece);
        // An image piece is a straight symbolic piece whatever its source was.
        EXPECT_EQ(piece->type_code(), gtype::kPolygonSegment);
        EXPECT_NE(dynamic_cast<SymGPolygonSegment*>(piece), nullptr);
    }
    ASSERT_EQ(imagePieces.size(), 3U);
    const std::vector<std::pair<gobject*, gobject*>> expected{{pieces[0], imagePieces[0]},
                                                              {pieces[1], imagePieces[1]},
                                                              {pieces[2], imagePieces[2]},
                                                              {polygon, image}};
    // Comparing whole vectors fixes the order too: the pieces are reported in boundary order and
    // the polygon last. It also rules out extra pairs, such as ones for the corner points.
    EXPECT_EQ(recorder.pairs, expected);
    // Without a record the images are still made.
    EXPECT_EQ(pieces[0]->make_image(engine, *transformObject, nullptr)->type_code(),
              gtype::kPolygonSegment);
}

}  // namespace test_curvilinear_polygons
}  // namespace qb
