/*
 * Keeps a segment or vector as two endpoint vertices and works out its geometry from their current
 * points at each call, so a moved end shows at once in the direction, midpoint and carrier line.
 * The constructor also stores a line value in the base, which carrier_line does not read. The
 * incidence handles are filled by link and emptied by unlink, and change places whenever the ends
 * do. Copying and imaging deal with both ends first and then call the virtual new_segment, through
 * which a vector yields a vector.
 */
#include "engine/graph/gsegment.h"

#include <utility>

#include "engine/graph/constraint_edges.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/numeric/curve_intersections.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/line_through_points.h"
#include "engine/numeric/s_region.h"

namespace qb {

// Both ends must be non-null and able to give a point already, since the line is computed from
// them here.
gsegment::gsegment(gobject* first, gobject* second) : first_(first), second_(second) {
    set_line_value(line_through_ends());
}

s_line gsegment::met_ends_line() { return s_line(HBReal(0.0), HBReal(1.0), HBReal(0.0)); }

int32_t gsegment::met_ends_orientation(const s_vector& normal) {
    constexpr double kAlongTheAxis = 1e-9;
    const HBReal along = Dot(normal, met_ends_line().n);
    // The tolerance scales with the normal, so its length does not matter. A normal (3, -4) gives
    // along = -4 and the answer -1; (-1, 0) gives along = 0 and is decided by x, also -1. A zero
    // normal fails both strict tests and gives -1.
    if (HBReal::Abs(along) > HBReal(kAlongTheAxis) * normal.MaxNorm()) return along > HBReal(0.0) ? 1 : -1;
    return normal.x > HBReal(0.0) ? 1 : -1;
}

bool gsegment::ends_met() const { return SegmentEndsMet(first_point(), second_point()); }

s_line gsegment::line_through_ends() const {
    if (ends_met()) return s_line(met_ends_line().n, first_point());
    return LineThroughPoints(first_point(), second_point(), met_ends_line());
}

// Does not touch the stored line value, though carrier_line turns round at once. The flag is
// toggled, not set, because a second swap since the save restores the saved order.
void gsegment::swap_endpoints() noexcept {
    exchange_ends();
    endsSwappedSinceSave_ = !endsSwappedSinceSave_;
}

void gsegment::exchange_ends() noexcept {
    std::swap(first_, second_);
    std::swap(firstIncidence_, secondIncidence_);
}

void gsegment::save_state() {
    gline::save_state();
    endsSwappedSinceSave_ = false;
}

// The flag stays set so that a second call undoes the first: saved A, B and now B, A becomes A, B,
// then B, A again.
int32_t gsegment::swap_saved_state() {
    // The two orders still differ after the exchange, the saved one now being current.
    if (endsSwappedSinceSave_) exchange_ends();
    return gline::swap_saved_state();
}

int32_t gsegment::type_code() const { return gtype::kSegment; }

bool gsegment::exists() const { return has_flag2(gflag2::kExists) && second_ && second_->exists(); }

s_vector gsegment::as_vector() const { return second_point() - first_point(); }

s_line gsegment::carrier_line() const { return line_through_ends(); }

s_vector gsegment::direction() const { return second_point() - first_point(); }

s_point gsegment::reference_point() const { return Midpoint(first_point(), second_point()); }

bool gsegment::is_defining_object(const gobject& other) const {
    return &other == first_.get() || &other == second_.get();
}

bool gsegment::is_independent_of(const gobject& other) const { return !is_defining_object(other); }

bool gsegment::bounding_box(s_region& out) const {
    out = s_region(first_point(), second_point());
    return true;
}

bool gsegment::intersects_region(const s_region& region) const {
    // The existence test comes first because second_point dereferences the second end.
    return exists() && has_flag2(gflag2::kRegionAndNotify) &&
           region.IntersectsSegment(first_point(), second_point());
}

bool gsegment::spread_deletion_mark() { return spread_mark_from_parts(*first_, *second_); }

bool gsegment::spread_deletion_to_parts() { return spread_mark_to_parts(*first_, *second_); }

void gsegment::clear_tentative_marks() { clear_parts_tentative_marks(*first_, *second_); }

// Works on the incidences, not the ends; both pointers passed are null before link and after
// unlink.
void gsegment::clear_part_marks() {
    clear_edges_tentative_marks(firstIncidence_.get(), secondIncidence_.get());
}

void gsegment::mark_implied_removals() { mark_parts_implied_removal(*first_, *second_); }

// Both handles are filled before the first edge is registered, so each incidence has an owner by
// then.
void gsegment::link(GraphEngineServices& engine) {
    firstIncidence_ = HBGObject(new gincidence(first_.get(), this));
    secondIncidence_ = HBGObject(new gincidence(second_.get(), this));
    engine.RegisterEdge(static_cast<edge*>(firstIncidence_.get()));
    engine.RegisterEdge(static_cast<edge*>(secondIncidence_.get()));
}

void gsegment::unlink() {
    firstIncidence_.reset();
    secondIncidence_.reset();
}

// The memo keeps a segment reached by several paths from being copied twice. The ends go first
// because the new segment's constructor reads their points.
gobject* gsegment::copy_into(gob_list& target) {
    if (memoised_copy()) return memoised_copy();
    gobject* firstCopy = first_->copy_into(target);
    gobject* secondCopy = second_->copy_into(target);
    if (!firstCopy || !secondCopy) return nullptr;
    return adopt_copy(target, new_segment(firstCopy, secondCopy));
}

s_point gsegment::point_at_parameter(HBReal parameter) const {
    const s_point a = first_point();
    return s_point(a + parameter * (second_point() - a));
}

void gsegment::project_point(s_point& foot, const s_point& point, HBReal& parameter) const {
    const s_point a = first_point();
    const s_vector along = second_point() - a;
    foot = ProjectPointOnLine(point, carrier_line());
    // The squared length, so the 1e-8 limit means a length below 1e-4. For ends (0, 0) and (4, 0)
    // and the point (6, 3), the foot is (6, 0) and the parameter 24 / 16 = 1.5, beyond the second
    // end.
    const HBReal denominator = Dot(along, along);
    parameter = HBReal::Abs(denominator) < HBReal(1e-8)
                    ? HBReal(0.0)
                    : Dot(foot - a, along) * HBReal::Reciprocal(denominator);
}

gobject* gsegment::make_image(GraphEngineServices& engine, gobject& transformObject,
                              HBObjectCreationHandler* handler) {
    gobject* firstImage = engine.ImageOf(&transformObject, first_.get(), handler, true);
    gobject* secondImage = engine.ImageOf(&transformObject, second_.get(), handler, true);
    if (!firstImage || !secondImage) return nullptr;
    // The local handle keeps the new segment alive until the engine has been given it; the raw
    // pointer returned does not own it.
    HBGObject image = new_segment(firstImage, secondImage);
    image->copy_flags_from(*this);
    engine.AddObject(image.get());
    return image.get();
}

HBGObject gsegment::new_segment(gobject* first, gobject* second) const {
    return HBGObject(new gsegment(first, second));
}

gvector::gvector(gobject* start, gobject* end) : gsegment(start, end) {
    set_flag2(gflag2::kImageAttribute, true);
}

int32_t gvector::type_code() const { return gtype::kVector; }

HBGObject gvector::new_segment(gobject* first, gobject* second) const {
    return HBGObject(new gvector(first, second));
}

gobject* gvector::make_image(GraphEngineServices& engine, gobject& transformObject,
                             HBObjectCreationHandler* handler) {
    gobject* image = gsegment::make_image(engine, transformObject, handler);
    // The base call has already added the image to the engine, so it receives its name only
    // afterwards.
    if (image) image->set_name(name().Primed());
    return image;
}

}  // namespace qb
