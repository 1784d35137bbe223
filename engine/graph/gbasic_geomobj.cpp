/*
 * Keeps a vertex's numeric value in three records and moves it between them: setters other than
 * store_point first shift current into previous, then overwrite current, while saved changes only
 * in save_state and swap_saved_state. Setters meant for construction steps also mark the object
 * defined and existing; apply_transform and copy_value_from leave the flags alone. Derived
 * vertices share helpers that finish a copy and pass deletion marks between an object and its two
 * parts.
 */
#include "engine/graph/gbasic_geomobj.h"

#include <utility>

#include "engine/graph/construction_choice.h"
#include "engine/graph/gob_list.h"
#include "engine/numeric/transform.h"

namespace qb {

void gbasic_geomobj::mark_defined_and_existing() noexcept {
    set_flag(gflag::kDefined, true);
    set_flag2(gflag2::kExists, true);
}

gobject* gbasic_geomobj::adopt_copy(gob_list& target, const HBGObject& copy) {
    // The copy's own constructor may have set flags, so all four words are overwritten here,
    // before the copy enters the list and becomes the memoised one.
    copy->set_flag_word(flag_word());
    copy->set_status_word(status_word());
    copy->set_second_flag_word(second_flag_word());
    copy->set_pin_word(pin_word());
    target.append(copy.get());
    set_memoised_copy(copy.get());
    return copy.get();
}

// The result reports a change, not the state: an object already marked answers false, so repeated
// calls settle.
bool gbasic_geomobj::spread_mark_from_parts(const gobject& a, const gobject& b) {
    if (has_flag(gflag::kMarkedForDeletion)) return false;
    if (!a.has_flag(gflag::kMarkedForDeletion) && !b.has_flag(gflag::kMarkedForDeletion)) {
        return false;
    }
    set_flag(gflag::kMarkedForDeletion, true);
    return true;
}

bool gbasic_geomobj::spread_mark_to_parts(gobject& a, gobject& b) const {
    if (!has_flag(gflag::kMarkedForDeletion)) return false;
    // One part with the mark is not enough to stop; both are then set and the call reports a
    // change.
    if (a.has_flag(gflag::kTentativeMark) && b.has_flag(gflag::kTentativeMark)) return false;
    a.set_flag(gflag::kTentativeMark, true);
    b.set_flag(gflag::kTentativeMark, true);
    return true;
}

void gbasic_geomobj::clear_parts_tentative_marks(gobject& a, gobject& b) const {
    if (has_flag(gflag::kMarkedForDeletion)) return;
    a.set_flag(gflag::kTentativeMark, false);
    b.set_flag(gflag::kTentativeMark, false);
}

void gbasic_geomobj::mark_parts_implied_removal(gobject& a, gobject& b) const {
    if (!has_flag2(gflag2::kRemovalRequested)) return;
    a.set_flag2(gflag2::kImpliedRemoval, true);
    b.set_flag2(gflag2::kImpliedRemoval, true);
}

void gbasic_geomobj::clear_edges_tentative_marks(gobject* e1, gobject* e2) {
    if (e1) e1->set_flag(gflag::kTentativeMark, false);
    if (e2) e2->set_flag(gflag::kTentativeMark, false);
}

void gbasic_geomobj::set_point_value(const s_point& p) {
    // The old value must be saved before r0 and r1 are overwritten. A circle written this way
    // remains a circle with its old radius, since kind and r2 are not touched.
    previous_ = current_;
    current_.r0 = p.x;
    current_.r1 = p.y;
    mark_defined_and_existing();
}

void gbasic_geomobj::set_line_value(const s_line& line) {
    previous_ = current_;
    current_.set_from_line(line);
    mark_defined_and_existing();
}

void gbasic_geomobj::set_value_record(const geom_value& value) {
    previous_ = current_;
    current_ = value;
    mark_defined_and_existing();
}

void gbasic_geomobj::set_circle_value(const s_circle& circle) {
    previous_ = current_;
    current_.set_from_circle(circle);
    mark_defined_and_existing();
}

void gbasic_geomobj::store_point(const s_point& p) {
    // A circle's steps store its centre this way: the record stays a circle (radius
    // kept), so that it still compares, maps and scales as one.
    const bool circle = current_.kind == kGeomCircle;
    // The radius is read first because set_from_point replaces the record. A circle of radius 3
    // about (0, 0) that stores (2, 1) ends as a circle of radius 3 about (2, 1).
    const HBReal radius = current_.r2;
    current_.set_from_point(p);
    if (circle) {
        current_.kind = kGeomCircle;
        current_.r2 = radius;
    }
    mark_defined_and_existing();
}

int32_t gbasic_geomobj::value_kind() const { return current_.kind; }

void gbasic_geomobj::save_state() {
    saved_ = current_;
    save_flag_words();
}

int32_t gbasic_geomobj::swap_saved_state() {
    // An exchange rather than a restore: a second call brings back the state before the first.
    std::swap(current_, saved_);
    swap_saved_flags();
    return 0;
}

HBReal gbasic_geomobj::numeric_value() const { return current_.r2; }
s_vector gbasic_geomobj::as_vector() const { return current_.to_vector(); }
s_point gbasic_geomobj::as_point() const { return current_.to_point(); }
s_line gbasic_geomobj::as_line() const { return current_.to_line(); }
s_circle gbasic_geomobj::as_circle() const { return current_.to_circle(); }

void gbasic_geomobj::apply_transform(const transform& t) {
    previous_ = current_;
    current_.transform_by(t);
    value_changed();
}

void gbasic_geomobj::transform_into(gobject& target, const transform& t, bool useInverse,
                                    int32_t orientation) const {
    gbasic_geomobj* basic = AsBasicGeomObj(&target);
    if (!basic) return;
    // The image is worked out in a local record, so this object's value is untouched unless it is
    // itself the target.
    geom_value image = current_;
    image.transform_by(useInverse ? t.Inverse() : t);
    if (orientation == -1) {
        // Unlike the path below, this one goes through set_line_value and so also marks the target
        // defined and existing.
        basic->set_line_value(image.to_line().Reversed());
        return;
    }
    basic->previous_ = basic->current_;
    basic->current_ = image;
}

bool gbasic_geomobj::same_value_as(const gobject& other) const {
    const gbasic_geomobj* basic = AsBasicGeomObj(&other);
    // Only current values count; differing previous or saved records do not matter.
    return basic && current_.equals(basic->current_);
}

void gbasic_geomobj::copy_value_from(const gobject& other) {
    const gbasic_geomobj* basic = AsBasicGeomObj(&other);
    if (!basic) return;
    previous_ = current_;
    current_ = basic->current_;
}

void gbasic_geomobj::value_changed() {}

bool gcirc::choose_construction(std::unique_ptr<construction>& out, bool create) {
    return ChooseStep(ChooseCircleFamilyStep(*this), out, create);
}

}  // namespace qb
