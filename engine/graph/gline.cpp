/*
 * Stores an infinite line as a unit normal n and a constant c and answers geometric questions from
 * that value. Points on the line are measured by a parameter along (ny, -nx), starting at the foot
 * of the origin, and projection and evaluation share this convention. Copies and images are new
 * gline objects built from the current line value. The free functions at the end ask a gline
 * through its virtual methods and compute the same answers from as_line for other straight
 * objects.
 */
#include "engine/graph/gline.h"

#include "engine/graph/construction_choice.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/transform_source.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/transform.h"

namespace qb {

gline::gline() : gline(s_line(HBReal(0.0), HBReal(1.0), HBReal(0.0))) {}

gline::gline(const s_line& line) {
    s_line unit = line;
    unit.Normalize();
    current().set_from_line(unit);
}

int32_t gline::type_code() const { return gtype::kLine; }
int32_t gline::ce_type() const { return gcategory::kLineLike; }

// Compares the category, not the type code, so pattern matching in gob_list may pair a line with a
// segment or a vector.
bool gline::same_type_as(const gobject& other) const {
    return other.ce_type() == gcategory::kLineLike;
}

bool gline::is_straight() const { return true; }

bool gline::choose_construction(std::unique_ptr<construction>& out, bool create) {
    return ChooseStep(ChooseLineFamilyStep(*this), out, create);
}

gobject* gline::copy_into(gob_list& target) {
    if (memoised_copy()) return memoised_copy();
    return adopt_copy(target, new_instance());
}

void gline::mark_implied_removals() {
    // The edge list may be null, which simply means there is no point to mark.
    if (!has_flag2(gflag2::kRemovalRequested) || !incident_edges()) return;
    for (gobject* object : incident_edges()->live()) {
        if (object->type_code() != gtype::kIncidence) continue;
        gobject* point = static_cast<edge*>(object)->first();
        if (point) point->set_flag2(gflag2::kImpliedRemoval, true);
    }
}

bool gline::intersects_region(const s_region& region) const {
    return exists() && has_flag2(gflag2::kRegionAndNotify) && region.IntersectsLine(as_line());
}

s_point gline::point_at_parameter(HBReal parameter) const {
    const s_line line = as_line();
    // -c n is the foot of the origin only because n has unit length. For n = (0, 1), c = -2 and
    // parameter 3, the foot is (0, 2), the direction (1, 0) and the result (3, 2).
    return s_point(HBReal::Negate(line.c) * line.n + parameter * s_vector(line.n.y, -line.n.x));
}

void gline::project_point(s_point& foot, const s_point& point, HBReal& parameter) const {
    const s_line line = as_line();
    foot = ProjectPointOnLine(point, line);
    // Uses the direction of point_at_parameter, so feeding the parameter back there gives the
    // foot: on the line y = 2, point (3, 5) gives foot (3, 2) and parameter 3.
    parameter = Dot(point, s_vector(line.n.y, -line.n.x));
}

gobject* gline::make_image(GraphEngineServices& engine, gobject& transformObject,
                           HBObjectCreationHandler*) {
    const transform* t = NumericTransformOf(transformObject);
    if (!t) return nullptr;
    // The constructor makes the normal unit again, so a mapping that scales it does no harm.
    HBGObject image(new gline(transform::ApplyToLine(*t, as_line())));
    image->copy_flags_from(*this);
    engine.AddObject(image.get());
    engine.AddImageEdges(&transformObject, this, image.get(), 2);
    return image.get();
}

// Projected at each call, so the answer stays on the line after the line has moved; the stored
// point is not changed.
s_point gline::reference_point() const { return ProjectPointOnLine(referencePoint_, as_line()); }

s_line gline::carrier_line() const { return as_line(); }

s_vector gline::direction() const {
    const s_line line = as_line();
    return s_vector(line.n.y, -line.n.x);
}

HBGObject gline::new_instance() const { return HBGObject(new gline(as_line())); }

s_point ReferencePointOf(const gobject& straight) {
    if (const gline* line = AsLineVertex(&straight)) return line->reference_point();
    return ProjectPointOnLine(s_point(), straight.as_line());
}

s_line CarrierLineOf(const gobject& straight) {
    if (const gline* line = AsLineVertex(&straight)) return line->carrier_line();
    return straight.as_line();
}

s_vector DirectionOf(const gobject& straight) {
    if (const gline* line = AsLineVertex(&straight)) return line->direction();
    const s_line carrier = straight.as_line();
    return s_vector(carrier.n.y, -carrier.n.x);
}

}  // namespace qb
