/*
 * Solves a regular polygon from the points or side tied to it, and solves single vertices back
 * from a known polygon. The steps share one convention: vertex k is vertex 0 turned by -2*pi*k/n
 * about the centre, so vertex 0 is recovered from vertex k by the opposite, positive turn. The
 * prepare methods follow the stored edges to their far ends and read the vertex indices;
 * inputs_known and evaluate depend on those fields, so prepare has to run before them. The
 * symbolic forms run the numeric evaluate first and then repeat the construction in exact
 * arithmetic on the same objects.
 */
#include "engine/construct/regular_polygon_steps.h"

#include <algorithm>
#include <numbers>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/construct/step_objects.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/rvalue_factory.h"
#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_transform.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/math_constants.h"
#include "engine/numeric/transform.h"

namespace qb {

namespace {


// The position of a point object. Only point objects take part in n-gons; the n-gon's
// own centre and vertex-0 objects are always points.
void SetPosition(gobject* point, const s_point& p) {
    // A null object or one of another kind is skipped silently, so the caller gets no sign that
    // nothing was written.
    if (point && point->type_code() == gtype::kPoint) static_cast<gpoint*>(point)->SetLocation(p);
}

s_point Turned(const s_point& centre, HBReal angle, const s_point& p) {
    return transform::ApplyToPoint(transform::RotationAbout(angle, centre), p);
}

// The product is formed before the division, which keeps the arithmetic in floating point: k = 1,
// n = 6 gives 2*pi/6, where k / n on its own would be an integer 0.
HBReal TurnOf(int32_t k, int32_t n) { return HBReal(kTwoPi * k / n); }


// The cast is unchecked, so the handle must hold a gngon_point edge. The index is passed on raw;
// callers bring a negative one into range where it matters.
int32_t PointIndex(const HBGObject& e) {
    return static_cast<gngon_point*>(e.get())->vertex_index();
}

// --- Exact helpers ----------------------------------------------------------------------

SymScalar ExactTwoPi() { return SymScalar(2) * PiConstant(); }

SymPoint ExactTurned(const SymPoint& centre, const SymScalar& angle, const SymPoint& p) {
    return SymTransform::ApplyToPoint(SymTransform::RotationAbout(angle, centre), p);
}

// An object without a symbolic part is left alone, and only its numeric position then stands.
void SetExactPoint(gobject* object, const SymPoint& p) {
    if (SymBasicGeomObj* part = SymBasicGeomObjOf(object)) part->set_point(p);
}

// An unchecked downcast: the symbolic steps must be built on an n-gon that really is a SymGNgon,
// although their constructors accept a plain gngon.
SymGNgon& SymbolicNgon(gngon& n) { return static_cast<SymGNgon&>(n); }

}  // namespace

// --- ngon_step ------------------------------------------------------------------------------

bool ngon_step::takes_precedence() const { return false; }

void ngon_step::mark_undefined() {
    construction::mark_undefined();
    clear_output();
}

bool ngon_step::has_solution() const { return true; }

void ngon_step::set_output_freedom() {
    // The mask clears bits 2 to 5 and keeps the rest of the low sixteen, so 0x3F becomes 0x03.
    // This agrees with output_freedom returning 0.
    if (output()) output()->set_flag_word(output()->flag_word() & 0xFFC3);
}

int32_t ngon_step::output_freedom() const { return 0; }
HBGObject ngon_step::output_object() const { return output_; }
// The handle is stored as a plain gobject, but each n-gon step's constructor passes a gngon, which
// is what makes this cast valid. A new subclass must do the same.
gngon& ngon_step::ngon() const { return *static_cast<gngon*>(output_.get()); }

// --- construct_ngon_center ------------------------------------------------------------------

construct_ngon_center::construct_ngon_center(gngon* ngon, edge* centreEdge)
    : ngon_step(ngon), centreEdge_(centreEdge) {}

bool construct_ngon_center::inputs_known() const { return IsDefined(point_); }

void construct_ngon_center::prepare() {
    // The edge joins the n-gon and the given point, so asking for the end opposite the output
    // yields the point. It is looked up here and not in the constructor, so it reflects the edge
    // at the time of prepare.
    point_ = HBGObject(static_cast<edge*>(centreEdge_.get())->other_end(output()));
}

void construct_ngon_center::evaluate() {
    // Only the centre moves. One centre point fixes neither size nor rotation, so vertex 0 stays
    // where it was.
    SetPosition(ngon().centre(), point_->as_point());
    record_success();
}

// --- construct_ngon_p -----------------------------------------------------------------------

construct_ngon_p::construct_ngon_p(gngon* ngon, edge* pointEdge)
    : ngon_step(ngon), pointEdge_(pointEdge) {}

bool construct_ngon_p::inputs_known() const { return IsDefined(point_); }

void construct_ngon_p::prepare() {
    point_ = HBGObject(static_cast<edge*>(pointEdge_.get())->other_end(output()));
    k_ = PointIndex(pointEdge_);
}

void construct_ngon_p::evaluate() {
    const s_point p = point_->as_point();
    gngon& n = ngon();
    // The test compares object identity, not position: another point that merely lies at the same
    // place takes the second branch.
    if (point_.get() == n.first_vertex()) {
        // The vertex-0 object itself is the constraint: turn it as its index says, and
        // the centre stays.
        SetPosition(n.first_vertex(), Turned(n.centre()->as_point(), TurnOf(k_, n.sides()), p));
    } else {
        SetPosition(n.centre(), p);
    }
    record_success();
}

// --- construct_ngon_p_p ---------------------------------------------------------------------

construct_ngon_p_p::construct_ngon_p_p(gngon* ngon, edge* pointEdge1, edge* pointEdge2)
    : ngon_step(ngon), pointEdge1_(pointEdge1), pointEdge2_(pointEdge2) {}

bool construct_ngon_p_p::inputs_known() const { return IsDefined(point1_) && IsDefined(point2_); }

void construct_ngon_p_p::prepare() {
    point1_ = HBGObject(static_cast<edge*>(pointEdge1_.get())->other_end(output()));
    point2_ = HBGObject(static_cast<edge*>(pointEdge2_.get())->other_end(output()));
    k1_ = PointIndex(pointEdge1_);
    k2_ = PointIndex(pointEdge2_);
}

// Finds the centre as the apex of an isosceles triangle over the chord P1 P2, then turns P2 back
// to vertex 0. For a square with indices 0 and 1 and the points 2 apart, theta is pi/2, beta is
// pi/4 and half the chord is 1, so t = 1 and the centre lies 1 away from the chord's midpoint,
// giving the expected radius sqrt(2).
void construct_ngon_p_p::evaluate() {
    gngon& n = ngon();
    const int32_t sides = n.sides();
    const s_point p1 = point1_->as_point();
    const s_point p2 = point2_->as_point();
    // The number of steps from P1 to P2, counted in index order around the polygon. With n = 6, k1
    // = 5 and k2 = 0 the difference -5 becomes 1. Adding n once is enough only while the indices
    // differ by less than n.
    int32_t d = k2_ - k1_;
    if (d < 0) d += sides;
    const HBReal theta = TurnOf(d, sides);
    // The base angle of the isosceles triangle centre, P1, P2.
    const HBReal beta = (HBReal(kPi) - theta) * HBReal(0.5);
    const s_vector h = (p2 - p1) * HBReal(0.5);
    const HBReal halfChord = h.Length();
    const s_vector normal = h.UnitNormal();
    HBReal t(0.0);
    // The tangent has a pole at a base angle of pi/2, reached when both indices are equal (d = 0).
    // There t stays 0 and the centre falls on the midpoint of the two points.
    if (HBReal::Abs(beta - HBReal(kPi / 2)) >= HBReal(1e-8) &&
        HBReal::Abs(beta + HBReal(kPi / 2)) >= HBReal(1e-8)) {
        t = halfChord * HBReal::Tan(beta);
    }
    // The sign of t picks the side of the chord. Once P2 is more than half a turn on from P1, beta
    // is negative and the centre crosses over: n = 6, d = 4 gives theta = 240 degrees and beta =
    // -30 degrees.
    const s_point c = (p1 + h) - normal * t;
    SetPosition(n.centre(), c);
    // Uses the raw k2, which may be negative, because a turn of -1 steps and one of n - 1 steps
    // end at the same place.
    SetPosition(n.first_vertex(), Turned(c, TurnOf(k2_, sides), p2));
    record_success();
}

// --- construct_ngon_center_p ----------------------------------------------------------------

construct_ngon_center_p::construct_ngon_center_p(gngon* ngon, edge* centreEdge, edge* pointEdge)
    : ngon_step(ngon), centreEdge_(centreEdge), pointEdge_(pointEdge) {}

bool construct_ngon_center_p::inputs_known() const {
    return IsDefined(centrePoint_) && IsDefined(point_);
}

void construct_ngon_center_p::prepare() {
    centrePoint_ = HBGObject(static_cast<edge*>(centreEdge_.get())->other_end(output()));
    point_ = HBGObject(static_cast<edge*>(pointEdge_.get())->other_end(output()));
    k_ = PointIndex(pointEdge_);
}

void construct_ngon_center_p::evaluate() {
    gngon& n = ngon();
    const s_point c = centrePoint_->as_point();
    const s_point p = point_->as_point();
    // Brings an index such as -1 into range: in a hexagon it becomes 5, a turn of 300 degrees.
    // Index 0 then takes the point as it is, without rounding from a rotation.
    const int32_t k = k_ < 0 ? k_ + n.sides() : k_;
    SetPosition(n.first_vertex(), k == 0 ? p : Turned(c, TurnOf(k, n.sides()), p));
    SetPosition(n.centre(), c);
    record_success();
}

// --- construct_ngon_center_side -------------------------------------------------------------

construct_ngon_center_side::construct_ngon_center_side(gngon* ngon, edge* centreEdge,
                                                       edge* sideEdge)
    : ngon_step(ngon), centreEdge_(centreEdge), sideEdge_(sideEdge) {}

bool construct_ngon_center_side::inputs_known() const {
    return IsDefined(centrePoint_) && IsDefined(side_);
}

void construct_ngon_center_side::prepare() {
    centrePoint_ = HBGObject(static_cast<edge*>(centreEdge_.get())->other_end(output()));
    side_ = HBGObject(static_cast<edge*>(sideEdge_.get())->other_end(output()));
    const auto* sideEdge = static_cast<gngon_side*>(sideEdge_.get());
    k1_ = sideEdge->first_index();
    k2_ = sideEdge->second_index();
}

void construct_ngon_center_side::evaluate() {
    gngon& n = ngon();
    const int32_t sides = n.sides();
    const s_point c = centrePoint_->as_point();
    const s_line side = side_->as_line();
    // The lower index has to name the end that the turned perpendicular reaches. Written as -1 and
    // 0, the closing side gives e = -1, which is raised to n - 1 only after the intersection.
    int32_t e = std::min(k1_, k2_);
    // The perpendicular from the centre to the side, turned by pi/n about the centre,
    // meets the side at vertex e.
    const s_line perpendicular = LineAtAngleThroughPoint(side, HBReal(kPi / 2), c);
    // Half a side spans pi/n as seen from the centre, so this turn leads from the side's midpoint
    // to its end. For a square with the side 1 away, the 45 degree turn meets the side 1 from its
    // midpoint. For n = 3 the turned line still makes 30 degrees with the side, so they do meet.
    const s_line turned =
        transform::ApplyToLine(transform::RotationAbout(HBReal(kPi / sides), c), perpendicular);
    int status = 0;
    const s_point v = IntersectLines(turned, side, status, c);
    if (e < 0) e += sides;
    SetPosition(n.first_vertex(), e == 0 ? v : Turned(c, TurnOf(e, sides), v));
    SetPosition(n.centre(), c);
    record_success();
}

// --- construct_c_ngon_special_point ---------------------------------------------------------

construct_c_ngon_special_point::construct_c_ngon_special_point(gobject* point, edge* pointEdge,
                                                               bool skip)
    : skip_(skip), pointEdge_(pointEdge), point_(point) {}

bool construct_c_ngon_special_point::takes_precedence() const { return false; }
bool construct_c_ngon_special_point::inputs_known() const { return IsDefined(ngon_); }

void construct_c_ngon_special_point::mark_undefined() {
    construction::mark_undefined();
    clear_output();
}

bool construct_c_ngon_special_point::has_solution() const { return true; }

void construct_c_ngon_special_point::set_output_freedom() {
    point_->set_flag_word(point_->flag_word() & 0xFFC3);
}

int32_t construct_c_ngon_special_point::output_freedom() const { return 0; }
HBGObject construct_c_ngon_special_point::output_object() const { return point_; }

void construct_c_ngon_special_point::prepare() {
    auto* e = static_cast<edge*>(pointEdge_.get());
    ngon_ = HBGObject(e->other_end(point_.get()));
    k_ = static_cast<gngon_point*>(e)->vertex_index();
    // Hands the n-gon this edge once it has been found; an edge without an n-gon at its far end
    // passes over the call.
    if (ngon_) ngon_->congruence_hook(*e);
}

void construct_c_ngon_special_point::evaluate() {
    // A skipped step leaves the point untouched and records no success.
    if (skip_) return;
    const auto& n = *static_cast<gngon*>(ngon_.get());
    // The negative turn is the inverse of the one the n-gon steps use to get vertex 0. In a
    // square, vertex 1 is vertex 0 turned by -90 degrees, and turning it by +90 degrees leads
    // back.
    const s_point q =
        Turned(n.centre()->as_point(), -TurnOf(k_, n.sides()), n.first_vertex()->as_point());
    // The cast is unchecked, so the output must be a gbasic_geomobj. The defined and exists flags
    // are set by hand along with the stored position.
    static_cast<gbasic_geomobj*>(point_.get())->store_point(q);
    point_->set_flag(gflag::kDefined, true);
    point_->set_flag2(gflag2::kExists, true);
    record_success();
}

// --- Symbolic forms -------------------------------------------------------------------------

SymConstructNgonCenter::SymConstructNgonCenter(SymGeometricSolver* solver, gngon* ngon,
                                               edge* centreEdge)
    : construct_ngon_center(ngon, centreEdge), SymConstruction(solver) {}

void SymConstructNgonCenter::evaluate() {
    construct_ngon_center::evaluate();
    gngon& n = ngon();
    // The centre alone leaves vertex 0 undetermined, so the provider is asked to place it, while
    // the centre takes over the exact position of the given point.
    provider().PlaceFreePoint(HBGObject(n.first_vertex()));
    SetExactPoint(n.centre(), SymbolicPositionOf(point_.get()));
}

SymConstructNgonP::SymConstructNgonP(SymGeometricSolver* solver, gngon* ngon, edge* pointEdge)
    : construct_ngon_p(ngon, pointEdge), SymConstruction(solver) {}

void SymConstructNgonP::evaluate() {
    construct_ngon_p::evaluate();
    gngon& n = ngon();
    SymGNgon& sn = SymbolicNgon(n);
    const SymPoint p = SymbolicPositionOf(point_.get());
    if (point_.get() == n.first_vertex()) {
        // The centre is not determined by the input, so it is placed first; its exact position is
        // read on the next line and serves as the pivot of the turn.
        provider().PlaceFreePoint(HBGObject(n.centre()));
        const SymPoint c = SymbolicPositionOf(n.centre());
        const SymScalar angle = ExactTwoPi() * sn.normalised_index(k_) / sn.exact_count();
        SetExactPoint(n.first_vertex(), ExactTurned(c, angle, p));
    } else {
        provider().PlaceFreePoint(HBGObject(n.first_vertex()));
        SetExactPoint(n.centre(), p);
    }
}

SymConstructNgonPP::SymConstructNgonPP(SymGeometricSolver* solver, gngon* ngon, edge* pointEdge1,
                                       edge* pointEdge2)
    : construct_ngon_p_p(ngon, pointEdge1, pointEdge2), SymConstruction(solver) {}

void SymConstructNgonPP::evaluate() {
    construct_ngon_p_p::evaluate();
    gngon& n = ngon();
    SymGNgon& sn = SymbolicNgon(n);
    const SymPoint p1 = SymbolicPositionOf(point1_.get());
    const SymPoint p2 = SymbolicPositionOf(point2_.get());
    const SymScalar& count = sn.exact_count();
    SymScalar d = sn.normalised_index(k2_) - sn.normalised_index(k1_);
    // The sign is decided on the numeric value, while the correction adds the exact count, so d
    // stays an exact expression.
    if (d.Value() < HBReal(0.0)) d = d + count;
    const SymScalar pi = PiConstant();
    // The same base angle as in the numeric form, (pi - theta) / 2 with theta = 2*pi*d/n, written
    // out exactly: d = 1 in a square gives pi/2 - pi/4 = pi/4.
    const SymScalar beta = pi / SymScalar(2) - pi * d / count;
    const SymVector h = (p2 - p1) * SymScalar(RValueFactory::MakeRational(1, 2));
    const SymScalar halfChord = h.Length();
    const SymVector normal = h.UnitNormal();
    const SymScalar t = halfChord * Sin(beta, false) / Cos(beta, false);
    const SymPoint c((p1 + h) - normal * t);
    SetExactPoint(n.centre(), c);
    SetExactPoint(n.first_vertex(),
                  ExactTurned(c, ExactTwoPi() * sn.normalised_index(k2_) / count, p2));
    // Comes last, when the centre and vertex 0 both have exact positions derived from the inputs.
    // The two forms with a single input, where one of the two is placed freely, do not make this
    // call.
    sn.register_side_lengths();
}

SymConstructNgonCenterP::SymConstructNgonCenterP(SymGeometricSolver* solver, gngon* ngon,
                                                 edge* centreEdge, edge* pointEdge)
    : construct_ngon_center_p(ngon, centreEdge, pointEdge), SymConstruction(solver) {}

void SymConstructNgonCenterP::evaluate() {
    construct_ngon_center_p::evaluate();
    gngon& n = ngon();
    SymGNgon& sn = SymbolicNgon(n);
    const SymPoint c = SymbolicPositionOf(centrePoint_.get());
    const SymPoint p = SymbolicPositionOf(point_.get());
    SetExactPoint(
        n.first_vertex(),
        k_ == 0 ? p : ExactTurned(c, ExactTwoPi() * sn.normalised_index(k_) / sn.exact_count(), p));
    SetExactPoint(n.centre(), c);
    sn.register_side_lengths();
}

SymConstructNgonCenterSide::SymConstructNgonCenterSide(SymGeometricSolver* solver, gngon* ngon,
                                                       edge* centreEdge, edge* sideEdge)
    : construct_ngon_center_side(ngon, centreEdge, sideEdge), SymConstruction(solver) {}

void SymConstructNgonCenterSide::evaluate() {
    construct_ngon_center_side::evaluate();
    gngon& n = ngon();
    SymGNgon& sn = SymbolicNgon(n);
    const SymScalar& count = sn.exact_count();
    const SymPoint c = SymbolicPositionOf(centrePoint_.get());
    SymBasicGeomObj* sidePart = SymBasicGeomObjOf(side_.get());
    const SymLine side = sidePart ? sidePart->to_line() : SymLine();
    const int32_t e = std::min(k1_, k2_);
    const SymScalar pi = PiConstant();
    const SymLine perpendicular = solver()->LineAtAngle(side, pi / SymScalar(2), c);
    const SymLine turned =
        SymTransform::ApplyToLine(SymTransform::RotationAbout(pi / count, c), perpendicular);
    const SymPoint v = solver()->IntersectLines(side, turned);
    const int32_t sides = n.sides();
    // Reduces e to 0..n-1 even when it is negative, since % keeps the sign of the dividend: -1 in
    // a hexagon gives (-1 + 6) % 6 = 5. The test on sides comes first to avoid a remainder by
    // zero.
    const bool atZero = sides != 0 && ((e % sides) + sides) % sides == 0;
    SetExactPoint(n.first_vertex(),
                  atZero ? v : ExactTurned(c, ExactTwoPi() * sn.normalised_index(e) / count, v));
    SetExactPoint(n.centre(), c);
    // The circumradius from the apothem, handed to the solver as a known distance.
    const SymScalar apothem = SignedDistance(c, side);
    // The distance is signed by the side of the line the centre lies on, hence the absolute value.
    // In a hexagon with apothem sqrt(3), dividing by cos(30 degrees) gives a radius of 2.
    const SymScalar r = Abs(apothem / Cos(pi / count, false));
    provider().AddAuxiliaryDistance(n.first_vertex(), centrePoint_.get(), r);
    sn.register_side_lengths();
}

SymConstructCNgonSpecialPoint::SymConstructCNgonSpecialPoint(SymGeometricSolver* solver,
                                                             gobject* point, edge* pointEdge,
                                                             bool skip)
    : construct_c_ngon_special_point(point, pointEdge, skip), SymConstruction(solver) {}

void SymConstructCNgonSpecialPoint::evaluate() {
    // The test is needed here as well as in the numeric form: returning from that one would not
    // stop the exact part below from writing the point.
    if (skip_) return;
    auto& n = *static_cast<gngon*>(ngon_.get());
    // Checked before the numeric form runs, so a point on an index not in use ends up undefined
    // instead of receiving a position and a success.
    if (!n.index_in_use(k_)) {
        mark_undefined();
        return;
    }
    construct_c_ngon_special_point::evaluate();
    SymGNgon& sn = SymbolicNgon(n);
    const SymPoint c = SymbolicPositionOf(n.centre());
    const SymPoint v0 = SymbolicPositionOf(n.first_vertex());
    const SymScalar angle = -(ExactTwoPi() * sn.normalised_index(k_) / sn.exact_count());
    SetExactPoint(point_.get(), ExactTurned(c, angle, v0));
}

}  // namespace qb
