/*
 * Implements a numeric point on top of the circle class: the position is written through current()
 * and read back with as_point(). Copies and images are new points built from that position alone,
 * so they start with the constructor's flags, and copy_into has to carry the name over itself.
 * make_image differs: the engine looks for an existing image before one is made.
 */
#include "engine/graph/gpoint.h"

#include "engine/graph/gob_list.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/transform.h"

namespace qb {

gpoint::gpoint() : gpoint(s_point()) {}

gpoint::gpoint(const s_point& position) {
    current().set_from_point(position);
    set_flag2(gflag2::kImageAttribute | gflag2::kPointAttribute, true);
    // The mask is 0x7000 without 0x1000, so 0x6000 is cleared and the point bit set just above
    // survives.
    set_flag2(gflag2::kCopiedAttributes & ~gflag2::kPointAttribute, false);
    set_pin(gpin::kFixed, false);
    set_pin(gpin::kPinned | gpin::kMayPin, true);
}

int32_t gpoint::type_code() const { return gtype::kPoint; }
int32_t gpoint::ce_type() const { return gcategory::kPoint; }
int32_t gpoint::planning_category() const { return gcategory::kCircle; }

void gpoint::move_by(const s_vector& offset) { SetLocation(as_point() + offset); }

gobject* gpoint::make_image(GraphEngineServices& engine, gobject& transformObject,
                            HBObjectCreationHandler* handler) {
    return engine.ImageOf(&transformObject, this, handler, true);
}

// Goes through the virtual image_point, so an override there changes this result too.
HBGObject gpoint::transformed_copy(const transform& t) const { return image_point(t); }

bool gpoint::bounding_box(s_region& out) const {
    out = s_region(as_point(), as_point());
    return true;
}

bool gpoint::intersects_region(const s_region& region) const {
    return exists() && has_flag2(gflag2::kRegionAndNotify) && region.Contains(as_point());
}

gobject* gpoint::copy_into(gob_list& target) {
    // Repeated calls return the earlier copy, so the target gains no duplicate.
    if (memoised_copy()) return memoised_copy();
    gobject* copy = adopt_copy(target, new_instance());
    copy->set_name(name());
    return copy;
}

s_point gpoint::point_at_parameter(HBReal) const { return as_point(); }

HBGObject gpoint::image_point(const transform& t) const {
    return HBGObject(new gpoint(transform::ApplyToPoint(t, as_point())));
}

HBGObject gpoint::new_instance() const { return HBGObject(new gpoint(as_point())); }

bool gpoint::is_fixed() const { return has_pin(gpin::kFixed); }

}  // namespace qb
