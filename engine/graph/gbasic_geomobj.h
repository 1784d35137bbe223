#pragma once

// The numeric basic vertices' common base: three value records (current, previous,
// saved) and the setters through which the construction steps write their results.
//
// Class tree: gbasic_geomobj : vertex; gline : gbasic_geomobj; gsegment : gline;
// gvector : gsegment; gcirc : gbasic_geomobj; gpoint : gcirc; gbasic_circle : gcirc;
// gcircle : gbasic_circle. Points and circles share the circle-family construction
// choice (a point is planned like a circle whose radius is fixed), which gcirc gives.

#include <cstdint>
#include <memory>

#include "engine/graph/geom_value.h"
#include "engine/graph/gobject.h"

namespace qb {

class gbasic_geomobj : public vertex {
  public:
    const geom_value& current_value() const noexcept { return current_; }
    const geom_value& previous_value() const noexcept { return previous_; }
    const geom_value& saved_value() const noexcept { return saved_; }

    // --- Setters of the construction steps ------------------------------------------------
    // previous := current; x, y into r0, r1 (kind, r2 and r3 stay); exists and defined set.
    void set_point_value(const s_point& p);
    // previous := current; current := the line; exists and defined set.
    void set_line_value(const s_line& line);
    // previous := current; current := the circle; exists and defined set.
    void set_circle_value(const s_circle& circle);
    // previous := current; current := the record; exists and defined set (a value given
    // directly by a definition).
    void set_value_record(const geom_value& value);
    // current := the point (kind 6; a circle's record keeps kind 5 and its radius, the
    // point becoming its centre); exists and defined set; previous stays.
    void store_point(const s_point& p);
    // The curve parameter a point-on-curve step writes after the position (r3).
    void set_curve_parameter(HBReal t) noexcept { current_.r3 = t; }
    // previous := current (a point-on-curve step keeps its new place as the previous one).
    void keep_current_as_previous() noexcept { previous_ = current_; }
    // Both records as they were before a step wrote them (a value read that already met
    // the step's constraints is kept instead of the step's own answer).
    void put_back_values(const geom_value& current, const geom_value& previous) noexcept {
        current_ = current;
        previous_ = previous;
    }

    // --- gobject overrides ------------------------------------------------------------------
    // The kind of the current record.
    const gbasic_geomobj* as_basic_geomobj() const override { return this; }
    int32_t value_kind() const override;
    // saved := current; the saved flag words := second flag word and pin word.
    void save_state() override;
    // Exchanges current and saved values and flag words.
    int32_t swap_saved_state() override;
    // r2 of the current record: a circle's radius, a line's constant, 0 for a point.
    HBReal numeric_value() const override;
    s_vector as_vector() const override;
    s_point as_point() const override;
    s_line as_line() const override;
    s_circle as_circle() const override;
    // previous := current; current := its image; then value_changed.
    void apply_transform(const transform& t) override;
    // The current record mapped through t (or its inverse) into a basic vertex target:
    // orientation -1 writes the image read as a line, reversed, with set_line_value;
    // otherwise the target's previous record takes its current one and its current
    // record becomes the image (no flag changes). Other targets are left alone.
    void transform_into(gobject& target, const transform& t, bool useInverse,
                        int32_t orientation) const override;
    // The current records are equal (geom_value::equals); false for other objects.
    bool same_value_as(const gobject& other) const override;
    // previous := current; current := the other's current record (basic vertices only).
    void copy_value_from(const gobject& other) override;

    // Told after a transform changed the value. Nothing in the basic vertices.
    virtual void value_changed();

  protected:
    gbasic_geomobj() = default;

    geom_value& current() noexcept { return current_; }
    geom_value& previous() noexcept { return previous_; }
    // Defined (flag bit 0) and exists (second flag bit 2).
    void mark_defined_and_existing() noexcept;
    // The copy made by copy_into: it takes this object's four words, joins the target
    // list and becomes the memoised copy.
    gobject* adopt_copy(gob_list& target, const HBGObject& copy);

    // The deletion marks of a vertex defined by two part objects (a segment's endpoints,
    // a circle's centre and its point):
    // - marked when a part is marked (true when this call marked it);
    bool spread_mark_from_parts(const gobject& a, const gobject& b);
    // - when marked, the tentative mark on both parts unless both have it (true when set);
    bool spread_mark_to_parts(gobject& a, gobject& b) const;
    // - when not marked, the parts' tentative marks taken back;
    void clear_parts_tentative_marks(gobject& a, gobject& b) const;
    // - when its removal is requested, the parts' implied-removal bit.
    void mark_parts_implied_removal(gobject& a, gobject& b) const;
    // The tentative mark of the implied edges taken off (absent ones skipped).
    static void clear_edges_tentative_marks(gobject* e1, gobject* e2);

  private:
    geom_value current_;
    geom_value previous_;
    geom_value saved_;
};

// The basic vertex's part of another object, or null when it is none.
inline const gbasic_geomobj* AsBasicGeomObj(const gobject* object) {
    return object ? object->as_basic_geomobj() : nullptr;
}
inline gbasic_geomobj* AsBasicGeomObj(gobject* object) {
    return const_cast<gbasic_geomobj*>(AsBasicGeomObj(static_cast<const gobject*>(object)));
}

// Points and circles: the circle-family construction choice.
class gcirc : public gbasic_geomobj {
  public:
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;

  protected:
    gcirc() = default;
};

}  // namespace qb
