#pragma once

// The numeric circle vertices: gbasic_circle, a circle known only by its value, and
// gcircle, the circle drawn from a centre point and a point on it, tied to both by a
// concentric and an incidence edge that link makes. Its radius is free.

#include <utility>

#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class gbasic_circle : public gcirc {
  public:
    // The unit circle about (0, 0).
    gbasic_circle();
    explicit gbasic_circle(const s_circle& circle);

    // The centre of as_circle.
    s_point centre() const { return as_circle().center; }

    // 11 when second flag bit 1 is set, otherwise 5.
    int32_t value_kind() const override;
    int32_t type_code() const override;
    // Another circle (type 4 or 5).
    bool same_type_as(const gobject& other) const override;
    int32_t ce_type() const override;
    // Second flag bit 6.
    bool radius_is_fixed() const override;
    // The radius.
    HBReal numeric_value() const override;
    // Memoised: a new gbasic_circle on as_circle with this circle's words, appended.
    gobject* copy_into(gob_list& target) override;
    // The mapped circle written into the target, which becomes defined and existing.
    // A conic target (type 2) takes the mapped circle as a conic (any map).
    void transform_into(gobject& target, const transform& t, bool useInverse,
                        int32_t orientation) const override;
    // A new gbasic_circle on the image when the map keeps circles, otherwise a new
    // gellipse on the mapped conic; added and joined to this circle by image edges, the
    // handler told (source, image). Null when the object is no transform.
    gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                        HBObjectCreationHandler* handler) override;
    // The square centre -/+ (r, r).
    bool bounding_box(s_region& out) const override;
    bool intersects_region(const s_region& region) const override;
    // centre + (r cos t, r sin t).
    s_point point_at_parameter(HBReal parameter) const override;
};

class gcircle : public gbasic_circle {
  public:
    // The circle about the centre through the point on it; defined and existing; radius
    // free (second flag bit 6 clear).
    gcircle(gobject* centre, gobject* pointOnCircle);

    gobject* centre_object() const noexcept { return centre_.get(); }
    gobject* point_on_circle() const noexcept { return pointOnCircle_.get(); }
    gobject* concentric_edge() const noexcept { return concentric_.get(); }
    gobject* incidence_edge() const noexcept { return incidence_.get(); }

    // The circle about the centre's position through the point on it; value_changed.
    void update_from_points();

    int32_t type_code() const override;
    // The point on the circle.
    bool is_defining_object(const gobject& other) const override;
    bool spread_deletion_mark() override;
    bool spread_deletion_to_parts() override;
    void clear_tentative_marks() override;
    void clear_part_marks() override;
    void mark_implied_removals() override;
    // Makes the incidence (point on circle, circle) and the concentric edge (centre,
    // circle) and hands them to the engine.
    void link(GraphEngineServices& engine) override;
    void unlink() override;
    // Memoised: copies the centre and the point, then new_circle on the copies with this
    // circle's words, appended.
    gobject* copy_into(gob_list& target) override;
    // The nearest point of the circle and its angle in [0, 2 pi] (a point at the centre
    // takes the direction (1, 0)).
    void project_point(s_point& foot, const s_point& point, HBReal& parameter) const override;
    // The engine's images of the centre and the point; when the map keeps circles a new
    // gcircle on them, added to the engine. Otherwise a new gellipse on the mapped conic,
    // added and joined to this circle by image edges, the handler told (source, image).
    // Null when the object is no transform.
    gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                        HBObjectCreationHandler* handler) override;

    virtual HBGObject new_circle(gobject* centre, gobject* pointOnCircle) const;

  protected:
    // The implied incidence and concentric edge (a symbolic circle makes its own kinds in
    // link).
    void set_implied_edges(HBGObject incidence, HBGObject concentric) noexcept {
        incidence_ = std::move(incidence);
        concentric_ = std::move(concentric);
    }

  private:
    HBGObject centre_;
    HBGObject pointOnCircle_;
    HBGObject concentric_;
    HBGObject incidence_;
};

}  // namespace qb
