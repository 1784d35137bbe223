#pragma once

// The numeric infinite line vertex: a line value with a unit normal and a reference point
// (the point the line measures distances and angles from).

#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class gline : public gbasic_geomobj {
  public:
    // The x axis: normal (0, 1), constant 0.
    gline();
    // The line with its normal made unit.
    explicit gline(const s_line& line);

    void set_reference_point(const s_point& p) noexcept { referencePoint_ = p; }

    int32_t type_code() const override;
    int32_t ce_type() const override;
    // Any line, segment or vector (category 11).
    bool same_type_as(const gobject& other) const override;
    bool is_straight() const override;
    // The line-family construction choice.
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    // Memoised: new_instance with this line's words, appended.
    gobject* copy_into(gob_list& target) override;
    // When the line's removal is requested: the implied-removal bit on the point of every
    // incidence at the line.
    void mark_implied_removals() override;
    bool intersects_region(const s_region& region) const override;
    // -c n + t (ny, -nx).
    s_point point_at_parameter(HBReal parameter) const override;
    // The foot of the perpendicular, and t = point . (ny, -nx).
    void project_point(s_point& foot, const s_point& point, HBReal& parameter) const override;
    // A new line on the image, with this line's display bits, added to the engine and
    // joined to this line by a pair of image edges. Null when the object is no transform.
    gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                        HBObjectCreationHandler* handler) override;

    // The reference point projected onto the line.
    virtual s_point reference_point() const;
    // as_line.
    virtual s_line carrier_line() const;
    // The unit vector (ny, -nx).
    virtual s_vector direction() const;
    // A new line on as_line.
    virtual HBGObject new_instance() const;

  private:
    s_point referencePoint_;
};

// The line vertex's part of an object, or null.
inline const gline* AsLineVertex(const gobject* object) {
    return dynamic_cast<const gline*>(object);
}

// The reference point and carrier line of a straight object: the line vertex's own, and
// for any other object the foot of the origin on as_line and as_line itself.
s_point ReferencePointOf(const gobject& straight);
s_line CarrierLineOf(const gobject& straight);
// The direction of a straight object: the line vertex's own, else (ny, -nx) of as_line.
s_vector DirectionOf(const gobject& straight);

}  // namespace qb
