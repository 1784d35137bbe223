/*
 * Gives the symbolic steps one way to read exact geometry, whichever kind of input they hold. The
 * readers ask for an object's symbolic part first and fall back on its drawn numbers, while an
 * output without a part is refused with an exception, as its result could not be stored.
 */
#include "engine/construct/sym_step_inputs.h"

#include <cmath>
#include <stdexcept>

#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {
namespace {

SymBasicGeomObj* PartOf(const gobject& object) {
    // The cast only satisfies the mutable parameter; the readers below do nothing but read through
    // the returned part.
    return SymBasicGeomObjOf(const_cast<gobject*>(&object));
}

}  // namespace

// The cast is unchecked, so the caller must pass a non-null object that really is an edge.
const edge& EdgeOf(const gobject* object) { return static_cast<const edge&>(*object); }

SymBasicGeomObj& OutputPart(gobject& output) {
    SymBasicGeomObj* part = output.symbolic_part();
    if (!part) throw std::logic_error("symbolic step on an object without an exact value");
    return *part;
}

SymPoint ExactCentre(const gobject& object) {
    if (const SymBasicGeomObj* part = PartOf(object)) return part->to_point();
    const s_point p = object.as_point();
    return SymPoint(SymScalar(p.x), SymScalar(p.y));
}

SymLine ExactLine(const gobject& object) {
    if (const SymBasicGeomObj* part = PartOf(object)) return part->to_line();
    const s_line l = object.as_line();
    return SymLine(SymScalar(l.n.x), SymScalar(l.n.y), SymScalar(l.c), false);
}

SymScalar ExactRadius(const gobject& object) {
    // The kind is tested before the part, so a point with a symbolic part still gives 0 and
    // radius() is asked only of circles.
    if (object.value_kind() != gtype::kCircle) return SymScalar(0);
    if (const SymBasicGeomObj* part = PartOf(object)) return part->radius();
    return SymScalar(object.numeric_value());
}

bool ExactCircleAgreesWithDrawn(const SymCircle& exact, const s_circle& drawn) {
    const s_point c = exact.Centre().ToNumericPoint();
    const HBReal r = exact.Radius().Value();
    // The tolerance grows with the circle: centre (3, -4) and radius 2 give scale 10, hence a
    // limit of 1e-8. The leading 1 keeps the limit above zero for a tiny circle at the origin.
    const double scale = 1.0 + std::abs(drawn.center.x.GetValue()) +
                         std::abs(drawn.center.y.GetValue()) + std::abs(drawn.radius.GetValue());
    const double error = std::abs((c.x - drawn.center.x).GetValue()) +
                         std::abs((c.y - drawn.center.y).GetValue()) +
                         std::abs((r - drawn.radius).GetValue());
    // If error and scale both came out infinite, the comparison alone would hold, so finiteness is
    // required as well.
    return std::isfinite(error) && error <= 1e-9 * scale;
}

}  // namespace qb
