/*
 * Checks conics as numeric curves and as vertices of the constraint graph. The first tests build
 * ellipses, hyperbolas and parabolas, many from seeded random points, and hold foci, parameters,
 * tangents, curvature circles, bounding boxes and visible ranges against closed forms or a second
 * way of computing them. The later tests put a conic among its defining points and edges and
 * follow linking, deletion marks, copying, images, dragging and the choice of a construction step.
 * A conic built from points does not follow them by itself: a moved point shows only after
 * refresh_from_definers, and a step is chosen only after reset_planning_state. Fixed seeds make
 * the random figures the same on each run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/construct/conic_constructions.h"
#include "engine/construct/construction.h"
#include "engine/construct/point_construction_steps.h"
#include "engine/expr/algebra_exception.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/coordinate_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/tests/conic_test_support.h"
#include "engine/graph/tests/graph_test_objects.h"
#include "engine/graph/tests/graph_test_support.h"
#include "engine/graph/transforms.h"
#include "engine/numeric/central_conic_constructions.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace test_conic_vertices {

using test_doubles::DistanceFromConic;
using test_doubles::FigureRandom;
using test_doubles::FixedTransformVertex;
using test_doubles::Focus;
using test_doubles::Keep;
using test_doubles::LinkingEngineServices;
using test_doubles::PointGap;
using test_doubles::ScaledTolerance;
using test_doubles::Value;

constexpr double kPi = std::numbers::pi;

// Takes the focus first and the vertex second, the same order as the two-point gcentral_conic
// constructor; swapping them gives a different parabola, not an error.
s_ellipse Parabola(const s_point& focus, const s_point& vertex) {
    s_ellipse p;
    return s_ellipse::Construct(p, focus, vertex);
}

// --- Construction and the curve operations on seeded figures ------------------------------

TEST(CentralConic, SeededFiguresPassThroughTheirPointsAndHaveTheirFoci) {
    FigureRandom random(7);
    Keep keep;
    int built = 0;
    for (int i = 0; i < 3000; ++i) {
        // Kinds rotate by index: 0 is an ellipse, 1 a hyperbola, 2 a parabola. Three points are
        // drawn whatever the kind, although a parabola ignores the third, so a figure's points
        // depend only on the seed and its index.
        const int32_t kind = i % 3;
        gpoint* a = keep(new gpoint(random.point()));
        gpoint* b = keep(new gpoint(random.point()));
        gpoint* p = keep(new gpoint(random.point()));
        const s_point pa = a->as_point();
        const s_point pb = b->as_point();
        const s_point pp = p->as_point();
        const double tol = ScaledTolerance({pa, pb, pp});
        // Two definers this close give no reliable direction for the axis, so the figure is
        // skipped rather than judged against the tolerance.
        if (PointGap(pa, pb) < 1e-3) continue;
        if (kind == 2) {
            // Parabola with focus a and vertex b.
            gcentral_conic* conic = keep(new gcentral_conic(a, b));
            // The constructor takes focus then vertex, but the definers come back the other way
            // round: the vertex is first, and the focus fills both the second and the third place.
            // Code that walks all three definers therefore meets the focus twice.
            EXPECT_EQ(conic->conic_kind(), 2);
            EXPECT_EQ(conic->first_definer(), b);
            EXPECT_EQ(conic->second_definer(), a);
            EXPECT_EQ(conic->third_definer(), a);
            // For a parabola index 1 is the true focus and index 0 holds the vertex, matching the
            // order of the definers.
            EXPECT_LT(PointGap(Focus(conic->value(), 1), pa), tol);
            EXPECT_LT(PointGap(Focus(conic->value(), 0), pb), tol);
            ++built;
            continue;
        }
        // A hyperbola needs |d1 - d2| > 0 and the point off the focal line.
        const double d1 = PointGap(pp, pa);
        const double d2 = PointGap(pp, pb);
        // The difference of the distances is the hyperbola's 2a. A point equally far from both
        // foci gives 2a = 0, which is no hyperbola, so near ties are left out.
        if (kind == 1 && std::fabs(d1 - d2) < 1e-3) continue;
        gcentral_conic* conic = keep(new gcentral_conic(a, b, p, kind));
        // Stops the test at once, since the distances checked below mean nothing on an unusable
        // conic.
        ASSERT_TRUE(IsUsableConic(conic->value())) << i;
        EXPECT_EQ(conic->type_code(), 27);
        EXPECT_EQ(conic->ce_type(), 13);
        EXPECT_TRUE(conic->exists());
        EXPECT_TRUE(conic->has_flag(gflag::kDefined));
        EXPECT_LT(DistanceFromConic(conic->value(), pp), tol) << i;
        EXPECT_LT(PointGap(Focus(conic->value(), 0), pa), tol) << i;
        EXPECT_LT(PointGap(Focus(conic->value(), 1), pb), tol) << i;
        ++built;
    }
    // Keeps the loop from passing by skipping: of 3000 figures at most 99 may fall to the two
    // distance filters.
    EXPECT_GT(built, 2900);
}

// A round trip: a parameter gives a point, the point is projected back to a foot and a parameter,
// and both must match what went in. The recovered parameter then feeds the tangent, so an error in
// the projection would show there too.
TEST(Gellipse, ParametersRoundTripAndTangentsTouchOnSeededConics) {
    FigureRandom random(11);
    int checked = 0;
    for (int i = 0; i < 2000; ++i) {
        const s_point f1 = random.point();
        const s_point f2 = random.point();
        const s_point p = random.point();
        const int kind = i % 3;
        // Kinds 0 and 1 are cast straight to ConicKind, so the loop relies on the enum giving the
        // ellipse 0 and the hyperbola 1. For kind 2 the first point is the focus, the second the
        // vertex, and the third is drawn but not used for the curve.
        const s_ellipse value =
            kind == 2 ? Parabola(f1, f2)
                      : CentralConicFromFociAndPoint(f1, f2, p, static_cast<ConicKind>(kind));
        if (!IsUsableConic(value)) continue;
        gellipse conic(value);
        // Parameters away from the hyperbola's poles.
        const double t = kind == 1 ? random.uniform(-1.2, 1.2) : random.uniform(0.0, 2 * kPi);
        const s_point on = conic.point_at_parameter(HBReal(t));
        // The point on the curve joins the scale because a hyperbola or parabola can reach much
        // farther out than its defining points, and rounding grows with the coordinates.
        const double tol = ScaledTolerance({f1, f2, p, on});
        ASSERT_LT(DistanceFromConic(value, on), 1e3 * tol) << i;

        s_point foot;
        HBReal back(0.0);
        conic.project_point(foot, on, back);
        EXPECT_LT(PointGap(foot, on), 1e3 * tol) << i;
        // An ellipse's parameter is an angle read back in [0, 2 pi), so the expected value is
        // wrapped the same way; a draw at the very top of the range would come back as 0. The
        // other two kinds are not periodic and must return t itself, negative values included.
        const double expected = kind == 0 ? std::fmod(t + 2 * kPi, 2 * kPi) : t;
        EXPECT_NEAR(Value(back), expected, 1e-6) << "kind " << kind << " figure " << i;

        // The tangent passes through the point and runs along the curve's direction.
        const s_line tangent = conic.tangent_line_at(on, back);
        // A central difference: the steps on both sides cancel the first-order error, so the chord
        // over 2e-4 in t lies along the tangent closely enough for the 1e-6 bound below.
        const s_point ahead = conic.point_at_parameter(HBReal(t + 1e-4));
        const s_point behind = conic.point_at_parameter(HBReal(t - 1e-4));
        const s_vector direction = (ahead - behind).Unit();
        EXPECT_LT(std::fabs(Value(SignedDistance(on, tangent))), 1e3 * tol);
        EXPECT_LT(std::fabs(Value(Dot(direction, tangent.Normal()))), 1e-6) << i;
        // With a normal of length 1 the signed distance above is a true distance, and the dot
        // product is the sine of the angle between chord and tangent.
        EXPECT_NEAR(Value(tangent.Normal().Length()), 1.0, 1e-12);
        ++checked;
    }
    // More than 1800 of the 2000 figures must be usable, or the test has checked too little.
    EXPECT_GT(checked, 1800);
}

// The figures are turned and moved off the axes, so a formula that holds only in standard position
// would fail. A rotation and a translation keep lengths, so the radii of the unmoved curves still
// apply.
TEST(Gellipse, CurvatureCirclesMatchTheClosedForms) {
    // Ellipse x^2/9 + y^2/4 = 1 rotated and moved: radius (a^2 s^2 + b^2 c^2)^(3/2)/(ab).
    const transform place = transform::Compose(transform::Translation(s_vector(2, -1)),
                                               transform::Rotation(HBReal(0.7)));
    auto at = [&](double x, double y) { return transform::ApplyToPoint(place, s_point(x, y)); };
    gellipse ellipse(s_ellipse(at(0, 0), at(3, 0), at(0, 2), ConicKind::Ellipse));
    for (double t : {0.0, 0.4, 1.3, kPi / 2, 2.5, 4.0}) {
        const s_point on = ellipse.point_at_parameter(HBReal(t));
        bool failed = true;
        const s_circle circle = ellipse.curvature_circle_at(on, failed);
        ASSERT_FALSE(failed);
        const double s = std::sin(t), c = std::cos(t);
        // With a = 3 and b = 2 the divisor ab is 6. At t = 0 this gives 4^1.5 / 6 = 4/3, which is
        // b^2/a at the end of the long axis; at t = pi/2 it gives 27/6 = 4.5, which is a^2/b at
        // the end of the short one.
        const double radius = std::pow(9 * s * s + 4 * c * c, 1.5) / 6;
        EXPECT_NEAR(Value(circle.radius), radius, 1e-9) << t;
        // The circle passes through the point where it was asked for, so its centre lies one
        // radius away.
        EXPECT_NEAR(PointGap(circle.center, on), radius, 1e-9) << t;
    }
    // Hyperbola a = 2, b = 1 at its vertex: b^2/a; parabola at its vertex: twice the
    // focal distance.
    gellipse hyperbola(s_ellipse(at(0, 0), at(2, 0), at(0, 1), ConicKind::Hyperbola));
    // Starts as true so that a call which forgot to clear the flag on success would be caught.
    bool failed = true;
    // The point given lies off the curve, 0.3 inside the vertex (2, 0), and the circle is the one
    // at the vertex: radius 1/2 and centre at 2 + 0.5 = 2.5. Callers may thus pass a point near
    // the curve.
    s_circle circle = hyperbola.curvature_circle_at(at(2.3, 0), failed);
    ASSERT_FALSE(failed);
    EXPECT_NEAR(Value(circle.radius), 0.5, 1e-9);
    EXPECT_LT(PointGap(circle.center, at(2.5, 0)), 1e-9);
    gellipse parabola(Parabola(at(0, 0.75), at(0, 0)));
    // Again off the curve: (0, -0.3) is nearest to the vertex (0, 0). The focal distance is 0.75,
    // so the radius is 1.5 and the centre lies 1.5 up the axis.
    circle = parabola.curvature_circle_at(at(0, -0.3), failed);
    ASSERT_FALSE(failed);
    EXPECT_NEAR(Value(circle.radius), 1.5, 1e-6);
    EXPECT_LT(PointGap(circle.center, at(0, 1.5)), 1e-6);

    // No circle for a conic that is no curve: failed, the default circle.
    s_ellipse degenerate;
    degenerate.kind = ConicKind::Unclassified;
    // The flag comes in false from the parabola above, so the call itself has to set it.
    circle = gellipse(degenerate).curvature_circle_at(at(1, 1), failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(Value(circle.radius), 1.0);
}

TEST(Gellipse, BoundingBoxesOnlyForEllipses) {
    FigureRandom random(3);
    for (int i = 0; i < 500; ++i) {
        // Drawn from the last argument to the first, as the seeds' figures were.
        const s_point through = random.point();
        const s_point focus2 = random.point();
        const s_point focus1 = random.point();
        const s_ellipse value =
            CentralConicFromFociAndPoint(focus1, focus2, through, ConicKind::Ellipse);
        if (!IsUsableConic(value)) continue;
        s_region box;
        ASSERT_TRUE(gellipse(value).bounding_box(box)) << i;
        const s_region expected = value.BoundingRegion();
        // The tolerance grows with the size of the right edge, since the rounding in a box far
        // from the origin grows with its coordinates.
        const double tol = 1e-7 * (1 + std::fabs(Value(expected.right)));
        EXPECT_NEAR(Value(box.left), Value(expected.left), tol) << i;
        EXPECT_NEAR(Value(box.right), Value(expected.right), tol) << i;
        EXPECT_NEAR(Value(box.bottom), Value(expected.bottom), tol) << i;
        EXPECT_NEAR(Value(box.top), Value(expected.top), tol) << i;
    }
    // A hyperbola whose asymptotes both rise has vertical and horizontal tangents, yet it
    // is unbounded; so is a parabola.
    const transform turn = transform::Rotation(HBReal(1.2));
    // The half axes 2 and 0.3 put the asymptotes about 0.149 radians either side of the axis.
    // Turned by 1.2 they stand near 1.05 and 1.35, both below pi/2, so both rise. Looking for
    // axis-parallel tangents alone would wrongly find a finite box here.
    s_ellipse hyperbola(s_point(0, 0), transform::ApplyToPoint(turn, s_point(2, 0)),
                        transform::ApplyToPoint(turn, s_point(0, 0.3)), ConicKind::Hyperbola);
    // Filled with known numbers beforehand, so the check below can tell that a refusal leaves the
    // caller's box alone.
    s_region box(s_point(1, 2), s_point(3, 4));
    EXPECT_FALSE(gellipse(hyperbola).bounding_box(box));
    EXPECT_EQ(Value(box.left), 1.0);  // untouched
    EXPECT_FALSE(gellipse(Parabola(s_point(0, 1), s_point(0, 0))).bounding_box(box));
}

// The ranges are those of the standard curve, with the view box brought into its frame. They cover
// only the half with t >= 0: the first box reaches down to y = -5, yet its range starts at 0.
TEST(Gellipse, VisibleParameterRanges) {
    HBReal t0, t1;
    const transform identity;
    ASSERT_TRUE(
        HyperbolaParameterRange(s_region(s_point(-5, -5), s_point(5, 5)), identity, t0, t1));
    EXPECT_EQ(Value(t0), 0.0);
    // On the unit hyperbola x = cosh t and y = sinh t. In this box x <= 5 stops t at acosh 5,
    // about 2.292, just before y <= 5 would at asinh 5, about 2.312, and the smaller bound wins.
    EXPECT_NEAR(Value(t1), std::acosh(5.0), 1e-12);
    ASSERT_TRUE(HyperbolaParameterRange(s_region(s_point(2, 1), s_point(3, 2)), identity, t0, t1));
    // The larger lower bound and the smaller upper bound win: x >= 2 gives 1.317 against 0.881
    // from y >= 1, and y <= 2 gives 1.444 against 1.763 from x <= 3.
    EXPECT_NEAR(Value(t0), std::acosh(2.0), 1e-12);
    EXPECT_NEAR(Value(t1), std::asinh(2.0), 1e-12);
    // The branch starts at x = 1, so a box that ends at x = 0.5 holds none of it.
    EXPECT_FALSE(
        HyperbolaParameterRange(s_region(s_point(-5, -5), s_point(0.5, 5)), identity, t0, t1));
    // The box crosses the lower half of the branch, but its y stays below 0, where no t >= 0 can
    // reach.
    EXPECT_FALSE(
        HyperbolaParameterRange(s_region(s_point(2, -5), s_point(5, -1)), identity, t0, t1));
    // The view is mapped back by the inverse: a conic moved by (10, 0).
    const transform moved = transform::Translation(s_vector(10, 0));
    // Moved back by 10, the box spans x from -1 to 2. The parameter is x itself, cut off below at
    // 0, which gives 0 to 2.
    ASSERT_TRUE(ParabolaParameterRange(s_region(s_point(9, -1), s_point(12, 9)), moved, t0, t1));
    EXPECT_NEAR(Value(t0), 0.0, 1e-12);
    EXPECT_NEAR(Value(t1), 2.0, 1e-12);
    ASSERT_TRUE(ParabolaParameterRange(s_region(s_point(1, 0), s_point(2, 9)), identity, t0, t1));
    EXPECT_NEAR(Value(t0), 1.0, 1e-12);
    EXPECT_NEAR(Value(t1), 2.0, 1e-12);
    EXPECT_FALSE(
        ParabolaParameterRange(s_region(s_point(-3, 0), s_point(-1, 9)), identity, t0, t1));
    // An empty interval is returned as it is.
    ASSERT_TRUE(ParabolaParameterRange(s_region(s_point(3, 0), s_point(4, 1)), identity, t0, t1));
    EXPECT_GT(Value(t0), Value(t1));
}

// --- Graph behaviour ----------------------------------------------------------------------

TEST(CentralConic, LinkMakesTheDefiningEdges) {
    Keep keep;
    LinkingEngineServices engine;
    gpoint* f1 = keep(new gpoint(s_point(-2, 0)));
    gpoint* f2 = keep(new gpoint(s_point(2, 0)));
    gpoint* p = keep(new gpoint(s_point(0, 3)));
    gcentral_conic* ellipse = keep(new gcentral_conic(f1, f2, p, 0));
    ellipse->link(engine);
    EXPECT_EQ(engine.count("RegisterEdge"), 3);
    // The focus edges carry the index of the focus they hold, 0 and 1, and the point on the curve
    // gets an edge of another class. A failed cast gives null, which the assertion below catches
    // before the pointers are used.
    auto* e1 = dynamic_cast<gconic_focus*>(ellipse->first_focus_edge());
    auto* e2 = dynamic_cast<gconic_focus*>(ellipse->second_focus_edge());
    auto* onCurve = dynamic_cast<gon_curve*>(ellipse->on_curve_edge());
    ASSERT_TRUE(e1 && e2 && onCurve);
    EXPECT_EQ(e1->focus_index(), 0);
    EXPECT_EQ(e1->other_end(ellipse), f1);
    EXPECT_EQ(e2->focus_index(), 1);
    EXPECT_EQ(e2->other_end(ellipse), f2);
    EXPECT_EQ(onCurve->mode(), 99);
    EXPECT_EQ(onCurve->other_end(ellipse), p);
    // Only the point on the curve counts as a defining object here; the foci do not, although the
    // conic is built from them.
    EXPECT_TRUE(ellipse->is_defining_object(*p));
    EXPECT_FALSE(ellipse->is_defining_object(*f1));

    // A fresh engine starts its call count at zero, so the parabola's two edges are not added to
    // the ellipse's three.
    LinkingEngineServices engine2;
    gcentral_conic* parabola = keep(new gcentral_conic(f2, f1));
    parabola->link(engine2);
    EXPECT_EQ(engine2.count("RegisterEdge"), 2);
    EXPECT_EQ(parabola->on_curve_edge(), nullptr);
    EXPECT_FALSE(parabola->is_defining_object(*f2));
    // Unlinking also clears the conic's own edge pointers, so nothing can be reached through them
    // afterwards.
    ellipse->unlink();
    EXPECT_EQ(ellipse->first_focus_edge(), nullptr);
    EXPECT_EQ(ellipse->on_curve_edge(), nullptr);
}

// Each spreading call returns true only when it marks something new. That lets a caller repeat the
// calls until none reports a change, and the second calls here check that they do settle.
TEST(CentralConic, DeletionMarksTravelBetweenConicAndDefiners) {
    Keep keep;
    LinkingEngineServices engine;
    gpoint* f1 = keep(new gpoint(s_point(-2, 0)));
    gpoint* f2 = keep(new gpoint(s_point(2, 0)));
    gpoint* p = keep(new gpoint(s_point(0, 3)));
    gcentral_conic* conic = keep(new gcentral_conic(f1, f2, p, 0));
    conic->link(engine);
    EXPECT_FALSE(conic->spread_deletion_mark());
    f2->set_flag(gflag::kMarkedForDeletion, true);
    // One marked definer is enough: the conic cannot stand without its second focus.
    EXPECT_TRUE(conic->spread_deletion_mark());
    EXPECT_FALSE(conic->spread_deletion_mark());  // already marked
    EXPECT_TRUE(conic->spread_deletion_to_parts());
    // The second focus is left out of the list because it already carries the deletion mark that
    // started the spread. The conic's edges and its other definers get the weaker tentative mark.
    for (gobject* part :
         {conic->first_focus_edge(), conic->second_focus_edge(), conic->on_curve_edge(),
          static_cast<gobject*>(f1), static_cast<gobject*>(p)}) {
        EXPECT_TRUE(part->has_flag(gflag::kTentativeMark));
    }
    EXPECT_FALSE(conic->spread_deletion_to_parts());  // nothing new
    conic->clear_part_marks();
    EXPECT_FALSE(conic->on_curve_edge()->has_flag(gflag::kTentativeMark));
    // The conic's own deletion mark comes off first, so the marks on its definers are cleared for
    // a conic that is to stay.
    conic->set_flag(gflag::kMarkedForDeletion, false);
    conic->clear_tentative_marks();
    EXPECT_FALSE(f1->has_flag(gflag::kTentativeMark));
    EXPECT_FALSE(p->has_flag(gflag::kTentativeMark));

    // Removal requests live in the second flag word and travel separately from the deletion marks:
    // a request on the conic implies the removal of its definers.
    conic->set_flag2(gflag2::kRemovalRequested, true);
    conic->mark_implied_removals();
    EXPECT_TRUE(f1->has_flag2(gflag2::kImpliedRemoval));
    EXPECT_TRUE(p->has_flag2(gflag2::kImpliedRemoval));
}

TEST(CentralConic, CopiesRebuildThroughCopiedDefiners) {
    Keep keep;
    gpoint* f1 = keep(new gpoint(s_point(-2, 0)));
    gpoint* f2 = keep(new gpoint(s_point(2, 0)));
    gpoint* p = keep(new gpoint(s_point(0, 3)));
    gcentral_conic* conic = keep(new gcentral_conic(f1, f2, p, 1));
    gob_list target;
    gobject* copy = conic->copy_into(target);
    ASSERT_NE(copy, nullptr);
    // The copy is remembered on the original, so a second request returns the same object instead
    // of adding another to the list.
    EXPECT_EQ(conic->copy_into(target), copy);  // memoised
    auto* copied = dynamic_cast<gcentral_conic*>(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->kind(), 1);
    // The copy hangs on the copied points, not on the originals; otherwise dragging a point in one
    // figure would change the other.
    EXPECT_EQ(copied->first_definer(), f1->memoised_copy());
    EXPECT_EQ(copied->third_definer(), p->memoised_copy());
    EXPECT_TRUE(copied->value().IsNear(conic->value(), HBReal(1e-12)));
    // The conic and its three points: copying the conic brings its definers along, each once.
    EXPECT_EQ(target.count(), 4);
    // Clearing reaches the definers too. A leftover memo on a point would make a later copy into
    // another list refer to this one.
    conic->clear_copy();
    EXPECT_EQ(conic->memoised_copy(), nullptr);
    EXPECT_EQ(f1->memoised_copy(), nullptr);

    // A plain conic copies its value.
    gellipse* plain = keep(new gellipse(conic->value()));
    gob_list other;
    auto* plainCopy = dynamic_cast<gellipse*>(plain->copy_into(other));
    ASSERT_NE(plainCopy, nullptr);
    // The copy of a plain conic keeps the plain type code, unlike the 27 of a conic tied to its
    // definers.
    EXPECT_EQ(plainCopy->type_code(), 2);
}

// There are two ways to make an image: a plain conic has its value mapped, while a conic with
// definers is rebuilt on the images of its points. The number recorded with AddImageEdges tells
// them apart, 2 for the first and 0 for the second.
TEST(Gellipse, ImagesUnderTransforms) {
    Keep keep;
    LinkingEngineServices engine;
    const transform t = transform::Compose(transform::Translation(s_vector(1, 2)),
                                           transform::Scaling(HBReal(2), HBReal(1)));
    FixedTransformVertex* map = keep(new FixedTransformVertex(t));
    const s_ellipse value(s_point(0, 0), s_point(2, 0), s_point(0, 1), ConicKind::Ellipse);
    gellipse* conic = keep(new gellipse(value));
    auto* image = dynamic_cast<gellipse*>(conic->make_image(engine, *map, nullptr));
    ASSERT_NE(image, nullptr);
    keep(image);
    EXPECT_TRUE(image->value().IsNear(TransformConic(t, value), HBReal(1e-12)));
    ASSERT_EQ(engine.count("AddImageEdges"), 1);
    EXPECT_EQ(engine.calls().back().number, 2);

    // A central conic maps its definers and rebuilds: image edges of weight 0.
    gpoint* f1 = keep(new gpoint(s_point(-2, 0)));
    gpoint* f2 = keep(new gpoint(s_point(2, 0)));
    gpoint* p = keep(new gpoint(s_point(0, 3)));
    gcentral_conic* central = keep(new gcentral_conic(f1, f2, p, 0));
    gpoint* g1 = keep(new gpoint(transform::ApplyToPoint(t, f1->as_point())));
    gpoint* g2 = keep(new gpoint(transform::ApplyToPoint(t, f2->as_point())));
    gpoint* q = keep(new gpoint(transform::ApplyToPoint(t, p->as_point())));
    // The images of the points are registered before the call, because the conic's image is built
    // on them; the checks below find exactly these objects as its definers.
    engine.set_image(map, f1, g1);
    engine.set_image(map, f2, g2);
    engine.set_image(map, p, q);
    auto* centralImage = dynamic_cast<gcentral_conic*>(central->make_image(engine, *map, nullptr));
    ASSERT_NE(centralImage, nullptr);
    keep(centralImage);
    EXPECT_EQ(centralImage->first_definer(), g1);
    EXPECT_EQ(centralImage->third_definer(), q);
    EXPECT_EQ(engine.calls().back().operation, "AddImageEdges");
    EXPECT_EQ(engine.calls().back().number, 0);

    // A map that flattens the plane leaves no conic: kind 4.
    gellipse flat(value);
    flat.apply_transform(transform::Scaling(HBReal(1), HBReal(0)));
    EXPECT_FALSE(flat.is_proper_curve());
}

// An equation describes the same curve after multiplication by any nonzero factor, so the
// comparison cannot simply match coefficients one by one. It also has to work between a conic and
// a circle object.
TEST(Gellipse, SameValueComparesCurvesNotEquationScales) {
    Keep keep;
    // The circle of radius 3 about (1, 2) as a conic from points and as a circle object.
    const s_ellipse asConic(s_point(1, 2), s_point(4, 2), s_point(1, 5), ConicKind::Ellipse);
    gellipse* conic = keep(new gellipse(asConic));
    gbasic_circle* circle = keep(new gbasic_circle(s_circle(s_point(1, 2), HBReal(3))));
    EXPECT_TRUE(conic->same_value_as(*circle));
    gbasic_circle* other = keep(new gbasic_circle(s_circle(s_point(1, 2), HBReal(3.1))));
    EXPECT_FALSE(conic->same_value_as(*other));
    gpoint* point = keep(new gpoint(s_point(1, 2)));
    EXPECT_FALSE(conic->same_value_as(*point));
    // Circles and conics fall in one category, so one can take the value of the other, as
    // copy_value_from does below; a point does not belong to it.
    EXPECT_TRUE(conic->same_category_and_free(*circle));
    EXPECT_FALSE(conic->same_category_and_free(*point));
    conic->copy_value_from(*other);
    EXPECT_TRUE(conic->same_value_as(*other));
}

// Foci at distance 3 from the centre and the point (0, 4) give half axes 5 and 4, since 5 + 5 =
// 2a. The point (0, 5) is then 1 outside the curve.
TEST(Gellipse, SignedOffsetIsZeroOnTheCurveAndOppositeForCentralConics) {
    Keep keep;
    gpoint* f1 = keep(new gpoint(s_point(-3, 0)));
    gpoint* f2 = keep(new gpoint(s_point(3, 0)));
    gpoint* p = keep(new gpoint(s_point(0, 4)));
    gcentral_conic* central = keep(new gcentral_conic(f1, f2, p, 0));
    gellipse* plain = keep(new gellipse(central->value()));
    HBReal t(0.0);
    EXPECT_NEAR(Value(central->signed_offset(s_point(0, 4), t)), 0.0, 1e-12);
    // Outside along the minor axis: distance 1 from the curve.
    const double a = Value(central->signed_offset(s_point(0, 5), t));
    const double b = Value(plain->signed_offset(s_point(0, 5), t));
    EXPECT_NEAR(std::fabs(a), 1.0, 1e-9);
    // The two objects hold the same value and differ only in class, so code that uses the side of
    // the curve must expect opposite signs from them.
    EXPECT_NEAR(a, -b, 1e-12);
}

TEST(CentralConic, FollowsItsDefinersWhenDragged) {
    Keep keep;
    gpoint* f1 = keep(new gpoint(s_point(-3, 0)));
    gpoint* f2 = keep(new gpoint(s_point(3, 0)));
    gpoint* p = keep(new gpoint(s_point(0, 4)));
    gcentral_conic* conic = keep(new gcentral_conic(f1, f2, p, 0));
    f1->SetLocation(s_point(-4, 1));
    p->SetLocation(s_point(1, 5));
    // Moving the points leaves the stored curve as it was until this call. The second focus was
    // not moved, and the checks confirm that it stays at (3, 0).
    conic->refresh_from_definers();
    EXPECT_LT(PointGap(Focus(conic->value(), 0), s_point(-4, 1)), 1e-12);
    EXPECT_LT(PointGap(Focus(conic->value(), 1), s_point(3, 0)), 1e-12);
    EXPECT_LT(DistanceFromConic(conic->value(), s_point(1, 5)), 1e-12);

    // A parabola keeps its equation's scale and sign.
    gpoint* vertex = keep(new gpoint(s_point(0, 0)));
    gpoint* focus = keep(new gpoint(s_point(0, 1)));
    gcentral_conic* parabola = keep(new gcentral_conic(focus, vertex));
    // Multiplying an equation by -1 keeps the curve but swaps the sides of its signed values, so
    // the sign is recorded before the drag and compared after it.
    const HBReal before = parabola->value().LeadingCoefficient();
    focus->SetLocation(s_point(0.1, 1.1));
    parabola->refresh_from_definers();
    EXPECT_LT(PointGap(Focus(parabola->value(), 1), s_point(0.1, 1.1)), 1e-12);
    EXPECT_EQ(parabola->value().LeadingCoefficient().IsNegative(), before.IsNegative());
}

// Walks through the cases in which a conic is free, over-determined, an image or dependent. The
// planning state is reset before each choice so that the count reflects the current pins and
// edges. The step is read only after calls with true; calls with false are checked for their
// answer alone.
TEST(Gellipse, StepChoiceOfTheNumericTable) {
    Keep keep;
    gellipse* conic = keep(new gellipse());
    std::unique_ptr<construction> step;
    conic->reset_planning_state();
    ASSERT_TRUE(conic->choose_construction(step, true));
    EXPECT_NE(dynamic_cast<null_construction*>(step.get()), nullptr);

    // Fixed: count 2, the free step; with one more open edge (count 3) none.
    conic->set_pin(gpin::kFixed, true);
    conic->reset_planning_state();
    EXPECT_EQ(conic->constraint_count(), 2);
    ASSERT_TRUE(conic->choose_construction(step, true));
    EXPECT_NE(dynamic_cast<null_construction*>(step.get()), nullptr);
    gpoint* point = keep(new gpoint(s_point(1, 0)));
    // The edge counts only once it is attached to both its ends.
    keep(new gon_curve(point, conic, 0))->attach();
    conic->reset_planning_state();
    EXPECT_EQ(conic->constraint_count(), 3);
    EXPECT_FALSE(conic->choose_construction(step, false));

    // Not fixed, one on-curve edge: no numeric row takes it.
    conic->set_pin(gpin::kFixed, false);
    conic->reset_planning_state();
    EXPECT_FALSE(conic->choose_construction(step, false));

    // An image edge alone: the transformation-image step of the conic's source under the
    // transform at the pair's other half.
    auto* rotation = keep(new grotation(s_point(0, 0), HBReal(1.0)));
    gellipse* image = keep(new gellipse());
    // The two halves share one rotation: the half with 1 sits at the source and the half with 0 at
    // the image. They must be paired before planning, because the image finds its source through
    // the other half.
    auto* toSource = keep(new gimage(rotation, conic, 1, 2));
    auto* toImage = keep(new gimage(rotation, image, 0, 2));
    gimage::Pair(*toSource, *toImage);
    toSource->attach();
    toImage->attach();
    image->reset_planning_state();
    EXPECT_TRUE(image->choose_construction(step, false));
    ASSERT_TRUE(image->choose_construction(step, true));
    auto* imageStep = dynamic_cast<construct_transformation_image*>(step.get());
    ASSERT_NE(imageStep, nullptr);
    // The image is planned from its source, so the rotation is applied forwards.
    EXPECT_FALSE(imageStep->use_inverse());
    EXPECT_EQ(imageStep->output_object().get(), image);
    // Both halves are taken off again, so the source conic and the rotation carry no image edge
    // into the next cases.
    toSource->unlink();
    toImage->unlink();

    // An image half without its pair is refused by name.
    gellipse* orphan = keep(new gellipse());
    auto* unpaired = keep(new gimage(rotation, orphan, 0, 2));
    unpaired->attach();
    orphan->reset_planning_state();
    // A missing pair is reported by an exception, not by false, which is the ordinary answer when
    // no step fits.
    EXPECT_THROW(orphan->choose_construction(step, true), std::invalid_argument);
    unpaired->unlink();

    // The dependent end of a dependency edge is free.
    gellipse* dependent = keep(new gellipse());
    // The first argument is the dependent end. The edge does not tie that end down, so the conic
    // still gets the free step.
    keep(new gdependency(dependent, point))->attach();
    dependent->reset_planning_state();
    ASSERT_TRUE(dependent->choose_construction(step, true));
    EXPECT_NE(dynamic_cast<null_construction*>(step.get()), nullptr);
}

}  // namespace test_conic_vertices
}  // namespace qb

namespace qb {
namespace test_conic_vertices {

// The ellipse equation edge reads its end's present conic (what the exact equation measure
// compares against), and nothing from an end that holds no conic.
TEST(GEllipseEquation, ReadsTheEndsPresentConic) {
    const s_ellipse value(s_point(1, 2), s_point(4, 2), s_point(1, 4), ConicKind::Ellipse);
    gellipse conic(value);
    // The edge is given a default conic of its own, which differs from the one at its end; the
    // reading must match the end, not this stored value.
    gellipse_equation equation(&conic, s_ellipse());
    s_ellipse read;
    ASSERT_TRUE(equation.current_ellipse(read));
    EXPECT_TRUE(conic.same_value_as(gellipse(read)));

    gpoint point(s_point(0, 0));
    // Here the edge holds a proper conic but its end is a point. The refusal shows that the stored
    // value is not used as a substitute.
    gellipse_equation onPoint(&point, value);
    EXPECT_FALSE(onPoint.current_ellipse(read));
}

}  // namespace test_conic_vertices
}  // namespace qb
