#pragma once

// The numeric segment and vector vertices: a line through two endpoint vertices, tied to
// them by two implied incidence edges that link makes. A vector is a segment from its
// start point to its end point.

#include <utility>

#include "engine/graph/gline.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class gsegment : public gline {
  public:
    // The value is the line through the two endpoints (line_through_ends).
    gsegment(gobject* first, gobject* second);

    // The line a segment or vector lies on while its ends have met (SegmentEndsMet: closer
    // than a file keeps two points apart): the x axis's direction, normal (0, 1). Met ends
    // give no direction, and a file or an undo step keeps only the ends, so the line may not
    // be the one the segment had before they met: it would come back another way after undo
    // or reopen, and with it the segment's slope, direction and angles. Only the constant
    // matters where it is used as a fallback.
    static s_line met_ends_line();
    // +1 when a line of the normal given faces the way met_ends_line does, else -1; a
    // normal along the x axis faces it when it points to the positive x.
    static int32_t met_ends_orientation(const s_vector& normal);
    // Whether the two ends lie too close together to give the segment a direction.
    bool ends_met() const;
    // The line through the ends, first to second (normal turned a quarter counter-clockwise
    // from the direction); met_ends_line's normal while the ends have met.
    s_line line_through_ends() const;

    gobject* first_endpoint() const noexcept { return first_.get(); }
    gobject* second_endpoint() const noexcept { return second_.get(); }
    gobject* first_incidence() const noexcept { return firstIncidence_.get(); }
    gobject* second_incidence() const noexcept { return secondIncidence_.get(); }
    // Exchanges the two endpoints and the two incidence handles.
    void swap_endpoints() noexcept;
    // The end order is part of the state: the line's normal follows the ends (the solve
    // swaps them to it), so a failed solve that puts the line back puts the order back
    // with it; else the file names the ends the other way and a reopened figure turns the
    // segment round.
    void save_state() override;
    int32_t swap_saved_state() override;

    int32_t type_code() const override;
    // Second flag bit 2 and the second endpoint exists (the first is not asked).
    bool exists() const override;
    // Second endpoint minus first.
    s_vector as_vector() const override;
    s_line carrier_line() const override;
    // Second endpoint minus first (not normalised).
    s_vector direction() const override;
    // The midpoint of the endpoints.
    s_point reference_point() const override;
    bool is_defining_object(const gobject& other) const override;
    bool is_independent_of(const gobject& other) const override;
    bool bounding_box(s_region& out) const override;
    bool intersects_region(const s_region& region) const override;
    bool spread_deletion_mark() override;
    bool spread_deletion_to_parts() override;
    void clear_tentative_marks() override;
    void clear_part_marks() override;
    void mark_implied_removals() override;
    // Makes the two incidences (first endpoint, segment) and (second endpoint, segment)
    // and hands them to the engine.
    void link(GraphEngineServices& engine) override;
    // Releases both incidence handles.
    void unlink() override;
    // Memoised: copies both endpoints, then new_segment on the copies with this
    // segment's words, appended.
    gobject* copy_into(gob_list& target) override;
    // first + t (second - first).
    s_point point_at_parameter(HBReal parameter) const override;
    // The foot on the carrier line and its parameter along first -> second (not clamped;
    // 0 when the endpoints coincide).
    void project_point(s_point& foot, const s_point& point, HBReal& parameter) const override;
    // A new segment on the engine's images of both endpoints, with this segment's
    // display bits, added to the engine.
    gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                        HBObjectCreationHandler* handler) override;

    // A new segment of this class on two endpoints.
    virtual HBGObject new_segment(gobject* first, gobject* second) const;

    // The class of segments tied by congruences (0: in no congruence); the engine
    // renumbers the classes whenever a congruence is added.
    int32_t congruence_class() const noexcept { return congruenceClass_; }
    void set_congruence_class(int32_t value) noexcept { congruenceClass_ = value; }

  protected:
    // The two implied incidences (a symbolic segment makes its own kind in link).
    void set_implied_edges(HBGObject firstIncidence, HBGObject secondIncidence) noexcept {
        firstIncidence_ = std::move(firstIncidence);
        secondIncidence_ = std::move(secondIncidence);
    }
    s_point first_point() const { return first_->as_point(); }
    s_point second_point() const { return second_->as_point(); }

  private:
    HBGObject first_;
    HBGObject second_;
    HBGObject firstIncidence_;
    HBGObject secondIncidence_;
    int32_t congruenceClass_ = 0;
    // Whether the ends stand the other way round from the saved state's.
    bool endsSwappedSinceSave_ = false;

    void exchange_ends() noexcept;
};

class gvector : public gsegment {
  public:
    // A segment from start to end with second flag bit 5 set.
    gvector(gobject* start, gobject* end);

    int32_t type_code() const override;
    HBGObject new_segment(gobject* first, gobject* second) const override;
    // The segment's image, named after this vector.
    gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                        HBObjectCreationHandler* handler) override;
};

}  // namespace qb
