#pragma once

// The numeric point vertex. A new point is pinned for planning (so a lone point gets the
// free step) and may be pinned; it carries the point attribute bits that its images copy.

#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class gpoint : public gcirc {
  public:
    // At (0, 0).
    gpoint();
    explicit gpoint(const s_point& position);

    // Stores the position; no flag changes.
    void SetLocation(const s_point& position) { current().set_from_point(position); }

    int32_t type_code() const override;
    int32_t ce_type() const override;
    // The circle category: points are planned like circles of fixed radius.
    int32_t planning_category() const override;
    // Moves the point by the offset (SetLocation).
    void move_by(const s_vector& offset) override;
    // The engine's image of this point under the transform vertex, with image edges.
    gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                        HBObjectCreationHandler* handler) override;
    // A new point at the image.
    HBGObject transformed_copy(const transform& t) const override;
    // The degenerate region at the point.
    bool bounding_box(s_region& out) const override;
    bool intersects_region(const s_region& region) const override;
    // Memoised: a new point here with this point's words and name, appended.
    gobject* copy_into(gob_list& target) override;
    s_point point_at_parameter(HBReal parameter) const override;

    // A new point at the image of this one.
    virtual HBGObject image_point(const transform& t) const;
    // A new point at this one.
    virtual HBGObject new_instance() const;
    // Pin word bit 0.
    virtual bool is_fixed() const;
};

}  // namespace qb
