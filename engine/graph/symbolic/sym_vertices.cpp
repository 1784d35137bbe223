/*
 * Keeps two descriptions of each figure object side by side: the numeric one in the graph base
 * class and the exact one in the symbolic base, with updates such as copies and transforms applied
 * to both. Points, lines and circles get their exact value in the constructor, a segment stores
 * its ends' coordinates and builds its line on first read, and a vector leaves its value to its
 * construction step. Step choice goes through one of two family tables and then make_step, which
 * hands over the object's own solver. Image making looks for a SymGTransform, whose exact map
 * keeps the result exact, and otherwise falls back on the numeric base class.
 */
#include "engine/graph/symbolic/sym_vertices.h"

#include <utility>

#include "engine/construct/construction.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/node_tag.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_transform.h"
#include "engine/graph/basic_value_evaluation.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_construction_choice.h"
#include "engine/graph/symbolic/symbolic_measures.h"
#include "engine/graph/transforms.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace {

// The exact position of a point-like object: its symbolic part's point, or the numeric
// position as constants when the object has no exact value.
SymPoint exact_position(gobject* object) {
    // The result mixes freely with exact positions: an object without a symbolic part contributes
    // its current numbers as constants, so later changes to that object do not reach them. The
    // fallback accepts a null object and uses a default s_point.
    if (SymBasicGeomObj* part = SymBasicGeomObjOf(object)) return part->to_point();
    const s_point p = object ? object->as_point() : s_point();
    return SymPoint(SymScalar(p.x), SymScalar(p.y));
}

// The two coordinates of exact_position, without making the point.
std::pair<SymScalar, SymScalar> exact_coordinates(gobject* object) {
    if (SymBasicGeomObj* part = SymBasicGeomObjOf(object)) return {part->first(), part->second()};
    const s_point p = object ? object->as_point() : s_point();
    return {SymScalar(p.x), SymScalar(p.y)};
}

// The exact value of another object's symbolic part into this one (nothing when it has
// none).
void assign_from(SymBasicGeomObj& self, const gobject& other) {
    // The const_cast is there because symbolic_part() is not a const method; the part is only read
    // here. When the other object has none, this object keeps the exact value it had.
    if (const SymBasicGeomObj* part = const_cast<gobject&>(other).symbolic_part()) {
        self.assign_value(*part);
    }
}

bool make_step(const sym_step_choice& choice, const SymGeomObj& self,
               std::unique_ptr<construction>& out, bool create) {
    return ChooseSymStep(choice, self.solver(), out, create);
}

}  // namespace

void AcceptSymVertex(gobject& object, gobjectVisitor& visitor,
                     void (SymVertexVisitor::*operation)(gobject&)) {
    // The cast decides at run time, so an ordinary gobjectVisitor needs no knowledge of the
    // symbolic operations to walk these vertices.
    if (auto* own = dynamic_cast<SymVertexVisitor*>(&visitor)) {
        (own->*operation)(object);
    } else {
        visitor.visit(object);
    }
}

bool IsConstantExpression(const SymScalar& value) {
    // An empty scalar has no expression to search, and it counts as not constant, so callers such
    // as is_fixed treat a missing value as not fixed.
    if (value.IsEmpty()) return false;
    // Only the presence of a variable node counts, not the numbers: 3/2 passes, while x + 1 fails
    // even if x currently has a value.
    return !value.ContainsType(NodeTag::Variable) &&
           !value.ContainsType(NodeTag::IntermediateVariable);
}

void SymGCirc::transform_in_place(const SymTransform& t) { transform_value(t); }

// --- SymGPoint --------------------------------------------------------------------------

SymGPoint::SymGPoint(SymGeometricSolver* solver, const SymVector& position)
    : gpoint(position.ToNumericPoint()), SymGCirc(solver, kSymValuePoint) {
    // Already a point with its third scalar at 0: the coordinates are all there is to
    // write, and no copy of the position is made to write them.
    set_position(position);
}

bool SymGPoint::choose_construction(std::unique_ptr<construction>& out, bool create) {
    return make_step(ChooseSymCircleFamilyStep(*this, value_type()), *this, out, create);
}

// Both halves must receive the same map, or the drawn point and the exact point would drift apart.
// The numeric map is therefore derived from t rather than passed separately.
void SymGPoint::symbolic_transform(const SymTransform& t) {
    transform_value(t);
    apply_transform(t.ToNumeric());
}

void SymGPoint::copy_value_from(const gobject& other) {
    gpoint::copy_value_from(other);
    assign_from(*this, other);
}

void SymGPoint::move_by(const s_vector& offset) {
    gpoint::move_by(offset);
    // The cached numbers are shifted from their own old values, not read from the moved numeric
    // point: a cached x of 2 with an offset of 0.5 becomes 2.5. A difference that existed before
    // the move therefore remains; sync_symbolic_values is the method that removes it.
    set_cached_value(0, first().Value() + offset.x);
    set_cached_value(1, second().Value() + offset.y);
}

void SymGPoint::sync_symbolic_values() {
    // The numeric position wins here: whatever numbers were cached for x and y are replaced by it.
    const s_point p = as_point();
    set_cached_value(0, p.x);
    set_cached_value(1, p.y);
}

void SymGPoint::accept(gobjectVisitor& visitor) {
    AcceptSymVertex(*this, visitor, &SymVertexVisitor::visit_point);
}

HBGObject SymGPoint::image_point(const transform&) const {
    throw NotImplementedError("SymGPoint::image_point (exact map of the transform vertex)");
}

// This overload is not virtual and takes the transform vertex itself, since the exact map lives
// there. This point is left unchanged, and the caller receives the new point in a handle.
HBGObject SymGPoint::image_point(const SymGTransform& map) const {
    return HBGObject(
        new SymGPoint(solver(), SymTransform::ApplyToPoint(map.symbolic_transform(), to_point())));
}

HBGObject SymGPoint::transformed_copy_by(const gobject& transformVertex) const {
    if (const auto* map = dynamic_cast<const SymGTransform*>(&transformVertex)) {
        return image_point(*map);
    }
    return gpoint::transformed_copy_by(transformVertex);
}

HBGObject SymGPoint::new_instance() const {
    auto* copy = new SymGPoint(solver(), to_point());
    // The constructor writes only the coordinates and derives the numeric position from them.
    // assign_value then takes over the stored value, and SetLocation copies the numeric position
    // as it stands, which need not equal the one computed from the exact coordinates.
    copy->assign_value(*this);
    copy->SetLocation(as_point());
    return HBGObject(copy);
}

bool SymGPoint::is_fixed() const {
    // The pin alone is not enough: a pinned point at (u, 2) with u still a variable can move once
    // u is solved, so it is not reported as fixed.
    return has_pin(gpin::kFixed) && IsConstantExpression(first()) && IsConstantExpression(second());
}

SymPoint SymGPoint::point_at(const SymScalar&) const { return to_point(); }

// --- SymGLine ---------------------------------------------------------------------------

SymGLine::SymGLine(SymGeometricSolver* solver, const SymLine& line)
    : gline(line.ToNumeric()), SymGBasicLine(solver, kSymValueLine) {
    set_line(line);
}

bool SymGLine::choose_construction(std::unique_ptr<construction>& out, bool create) {
    return make_step(ChooseSymLineFamilyStep(*this), *this, out, create);
}

void SymGLine::symbolic_transform(const SymTransform& t) {
    transform_value(t);
    apply_transform(t.ToNumeric());
}

void SymGLine::copy_value_from(const gobject& other) {
    gline::copy_value_from(other);
    assign_from(*this, other);
}

void SymGLine::accept(gobjectVisitor& visitor) {
    AcceptSymVertex(*this, visitor, &SymVertexVisitor::visit_line);
}

gobject* SymGLine::make_image(GraphEngineServices& engine, gobject& transformObject,
                              HBObjectCreationHandler* handler) {
    // Looking for an existing image first keeps a repeated request from adding a second line for
    // the same pair of transform and source.
    if (gobject* existing = engine.FindImage(&transformObject, this)) return existing;
    const auto* map = dynamic_cast<const SymGTransform*>(&transformObject);
    if (!map) return gline::make_image(engine, transformObject, handler);
    const SymLine exact = SymTransform::ApplyToLine(map->symbolic_transform(), to_line());
    auto* line = new SymGLine(solver(), exact);
    // The handle holds the new line while it is being added, and is also what the handler receives
    // at the end.
    HBGObject image(line);
    line->copy_flags_from(*this);
    line->set_line(exact);
    // When the engine refuses the line, the method stops before any edges are made or the handler
    // is told, and the caller gets null.
    if (!engine.AddObject(line)) return nullptr;
    engine.AddImageEdges(&transformObject, this, line, 2);
    if (handler) handler->Created(HBGObject(this), image);
    return line;
}

HBGObject SymGLine::new_instance() const {
    auto* copy = new SymGLine(solver(), to_line());
    copy->assign_value(*this);
    return HBGObject(copy);
}

SymPoint SymGLine::point_at(const SymScalar& t) const {
    SymScalar x, y;
    to_line().ParametricForm(t, x, y);
    return SymPoint(x, y);
}

void SymGLine::set_numeric_line(const s_line& line) {
    set_line_value(line);
    // The three cached slots mean different things in each representation, so the numbers must
    // match the form the scalars are in. A normal of (3, 4) is cached as length 5 and an angle of
    // about 0.927 in polar form, but as 3 and 4 otherwise. Slot 2 holds the constant in both.
    if (representation() == kPolarVector) {
        set_cached_value(0, line.n.Length());
        set_cached_value(1, line.n.Angle());
    } else {
        set_cached_value(0, line.n.x);
        set_cached_value(1, line.n.y);
    }
    set_cached_value(2, line.c);
}

// --- SymGSegment and SymGVector ---------------------------------------------------------

SymGSegment::SymGSegment(SymGeometricSolver* solver, gobject* first, gobject* second)
    : gsegment(first, second), SymGBasicLine(solver, kSymValueLine) {
    // The solver is first used in build_pending_value, which may run much later, so a missing one
    // is reported here where the cause is still visible.
    if (!solver) throw std::logic_error("symbolic segment without a solver");
    const bool met = ends_met();
    const auto [firstX, firstY] = exact_coordinates(first);
    if (met) {
        // The line through met ends needs one point only, so the second pair of scalars is left
        // empty and must not be read while met is true.
        pendingEnds_.emplace(PendingEnds{firstX, firstY, SymScalar(nullptr), SymScalar(nullptr), true});
    } else {
        const auto [secondX, secondY] = exact_coordinates(second);
        pendingEnds_.emplace(PendingEnds{firstX, firstY, secondX, secondY, false});
    }
    // From here on the value counts as pending, and pendingEnds_ must stay filled until
    // build_pending_value uses it or drop_pending_value discards it.
    set_value_pending();
}

void SymGSegment::build_pending_value() {
    // Nothing is stored for a vector, or once the line has been built or dropped, so the call then
    // does nothing.
    if (!pendingEnds_) return;
    const PendingEnds& ends = *pendingEnds_;
    const SymPoint first(ends.firstX, ends.firstY);
    // The choice follows the met flag saved at construction, not the present position of the ends,
    // so that it agrees with the coordinates saved at the same moment.
    set_line(ends.met ? exact_met_ends_line(first)
                      : solver()->LineThroughPoints(first, SymPoint(ends.secondX, ends.secondY)));
    // The positions are no longer needed; their nodes are freed with them.
    pendingEnds_.reset();
}

SymLine SymGSegment::exact_met_ends_line(const SymPoint& through) {
    // A normal of (0, 1) gives a horizontal line: through (2, 5) it is y = 5.
    return SymLine(SymVector(SymScalar(0), SymScalar(1), true), through);
}

// The unnamed bool only selects this overload. Unlike the other constructor, this one reads no end
// coordinates and leaves pendingEnds_ empty.
SymGSegment::SymGSegment(SymGeometricSolver* solver, gobject* first, gobject* second, bool)
    : gsegment(first, second), SymGBasicLine(solver, kSymValueLine) {}

bool SymGSegment::choose_construction(std::unique_ptr<construction>& out, bool create) {
    return make_step(ChooseSymLineFamilyStep(*this), *this, out, create);
}

void SymGSegment::symbolic_transform(const SymTransform& t) {
    transform_value(t);
    apply_transform(t.ToNumeric());
}

void SymGSegment::copy_value_from(const gobject& other) {
    gsegment::copy_value_from(other);
    assign_from(*this, other);
}

void SymGSegment::accept(gobjectVisitor& visitor) {
    AcceptSymVertex(*this, visitor, &SymVertexVisitor::visit_segment);
}

void SymGSegment::link(GraphEngineServices& engine) {
    // The edges have to be stored before they are registered, because the calls below fetch them
    // back through the segment's accessors.
    set_implied_edges(HBGObject(new SymIncidence(first_endpoint(), this)),
                      HBGObject(new SymIncidence(second_endpoint(), this)));
    engine.RegisterEdge(static_cast<edge*>(first_incidence()));
    engine.RegisterEdge(static_cast<edge*>(second_incidence()));
}

void SymGSegment::clear_copy() {
    gsegment::clear_copy();
    // An endpoint's remembered copy would otherwise survive into the next copying pass. Either
    // endpoint may be null.
    if (first_endpoint()) first_endpoint()->clear_copy();
    if (second_endpoint()) second_endpoint()->clear_copy();
}

HBGObject SymGSegment::new_segment(gobject* first, gobject* second) const {
    return HBGObject(new SymGSegment(solver(), first, second));
}

SymPoint SymGSegment::point_at(const SymScalar& t) const {
    // The ends are read afresh on each call rather than taken from the stored line, which has no
    // start or length. With ends (0, 0) and (4, 2), t = 1/4 gives (1, 1/2); t is not clamped, so
    // values outside 0 to 1 lie beyond the ends.
    const SymPoint a = exact_position(first_endpoint());
    const SymPoint b = exact_position(second_endpoint());
    return SymPoint(a.X() + t * (b.X() - a.X()), a.Y() + t * (b.Y() - a.Y()));
}

SymGVector::SymGVector(SymGeometricSolver* solver, gobject* start, gobject* end)
    : SymGSegment(solver, start, end, true) {
    set_flag2(gflag2::kImageAttribute, true);
}

int32_t SymGVector::type_code() const { return gtype::kVector; }

void SymGVector::accept(gobjectVisitor& visitor) {
    AcceptSymVertex(*this, visitor, &SymVertexVisitor::visit_vector);
}

HBGObject SymGVector::new_segment(gobject* first, gobject* second) const {
    // Overriding the factory keeps the object a vector where the inherited one would produce a
    // plain segment.
    return HBGObject(new SymGVector(solver(), first, second));
}

gobject* SymGVector::make_image(GraphEngineServices& engine, gobject& transformObject,
                                HBObjectCreationHandler* handler) {
    gobject* image = SymGSegment::make_image(engine, transformObject, handler);
    // A failed image comes back as null and is passed on unnamed.
    if (image) image->set_name(name().Primed());
    return image;
}

// --- SymGCircle -------------------------------------------------------------------------

SymGCircle::SymGCircle(SymGeometricSolver* solver, gobject* centre, gobject* pointOnCircle)
    : gcircle(centre, pointOnCircle), SymGCirc(solver, kSymValueCircle) {
    const SymPoint c = exact_position(centre);
    // The radius is kept as an exact distance, not a rounded number: centre (0, 0) and point (1,
    // 1) give the square root of 2. Unlike a segment's line, it is computed at once.
    set_circle(SymCircle(c, Distance(c, exact_position(pointOnCircle))));
}

bool SymGCircle::choose_construction(std::unique_ptr<construction>& out, bool create) {
    return make_step(ChooseSymCircleFamilyStep(*this, value_type()), *this, out, create);
}

void SymGCircle::symbolic_transform(const SymTransform& t) {
    transform_value(t);
    apply_transform(t.ToNumeric());
}

void SymGCircle::copy_value_from(const gobject& other) {
    gcircle::copy_value_from(other);
    assign_from(*this, other);
}

void SymGCircle::accept(gobjectVisitor& visitor) {
    AcceptSymVertex(*this, visitor, &SymVertexVisitor::visit_circle);
}

void SymGCircle::link(GraphEngineServices& engine) {
    // As with a segment, the edges are stored first and then registered through the accessors.
    set_implied_edges(HBGObject(new SymIncidence(point_on_circle(), this)),
                      HBGObject(new gconcentric(centre_object(), this)));
    engine.RegisterEdge(static_cast<edge*>(incidence_edge()));
    engine.RegisterEdge(static_cast<edge*>(concentric_edge()));
}

void SymGCircle::clear_copy() {
    gcircle::clear_copy();
    if (centre_object()) centre_object()->clear_copy();
    if (point_on_circle()) point_on_circle()->clear_copy();
}

bool SymGCircle::radius_is_fixed() const {
    // The flag alone does not suffice: a radius that still contains a variable can change when
    // that variable is solved.
    return has_flag2(gflag2::kRadiusFixed) && IsConstantExpression(radius());
}

HBGObject SymGCircle::new_circle(gobject* centre, gobject* pointOnCircle) const {
    return HBGObject(new SymGCircle(solver(), centre, pointOnCircle));
}

SymPoint SymGCircle::point_at(const SymScalar& t) const {
    const SymPoint c = to_point();
    const SymScalar r = radius();
    // At t = 0 this is the point (cx + r, cy), not necessarily the point the circle was made
    // through.
    return SymPoint(c.X() + r * Cos(t, false), c.Y() + r * Sin(t, false));
}

SymScalar SymGCircle::angle_of_point(const SymVector& p) const {
    const SymPoint c = to_point();
    // The point need not lie on the circle, since only its direction from the centre matters:
    // centre (1, 1) and p = (1, 3) give the vector (0, 2), a quarter turn.
    return DirectionAngle(SymVector(p.X() - c.X(), p.Y() - c.Y(), false));
}

bool SymGCircle::evaluate_at(const VariableValues& at, s_point& centre, s_point& point) const {
    const SymBasicGeomObj* c = SymBasicGeomObjOf(centre_object());
    const SymBasicGeomObj* p = SymBasicGeomObjOf(point_on_circle());
    // Without a symbolic part there is no expression to evaluate, so the method fails and leaves
    // both output points untouched.
    if (!c || !p) return false;
    return EvaluateSegmentAt(*c, *p, at, centre, point);
}

SymLine SymGCircle::tangent_at(const SymPoint& p) const {
    const SymPoint c = to_point();
    // The point is not checked against the circle. For centre (0, 0) and p = (3, 4) the line is 3x
    // + 4y = 25, a true tangent only when the radius is 5.
    return SymLine(SymVector(p.X() - c.X(), p.Y() - c.Y(), false), SymVector(p));
}

void SymGCircle::parametric_equations(SymScalar& x, SymScalar& y) const {
    // Since T carries the value 1, the numeric values of x and y describe the point at that
    // parameter.
    to_circle().ParametricForm(SymScalar(L"T", HBReal(1.0)), x, y);
}

SymScalar SymGCircle::implicit_equation() const { return to_circle().EquationPolynomial(); }

}  // namespace qb
