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
namespace {

bool has_tentative_mark(const gobject* object) {
    return object && object->has_flag(gflag::kTentativeMark);
}

// Gives both parts the tentative mark unless both have it; true when it set something.
bool mark_parts_tentatively(gobject* a, gobject* b) {
    if (has_tentative_mark(a) && has_tentative_mark(b)) return false;
    if (a) a->set_flag(gflag::kTentativeMark, true);
    if (b) b->set_flag(gflag::kTentativeMark, true);
    return true;
}

}  // namespace

gsegment::gsegment(gobject* first, gobject* second) : first_(first), second_(second) {
    set_line_value(LineThroughPoints(first_point(), second_point(), as_line()));
}

void gsegment::swap_endpoints() noexcept {
    std::swap(first_, second_);
    std::swap(firstIncidence_, secondIncidence_);
}

int32_t gsegment::type_code() const { return gtype::kSegment; }

bool gsegment::exists() const { return has_flag2(gflag2::kExists) && second_ && second_->exists(); }

s_vector gsegment::as_vector() const { return second_point() - first_point(); }

s_line gsegment::carrier_line() const {
    return LineThroughPoints(first_point(), second_point(), as_line());
}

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
    return exists() && has_flag2(gflag2::kRegionAndNotify) &&
           region.IntersectsSegment(first_point(), second_point());
}

bool gsegment::spread_deletion_mark() {
    if (has_flag(gflag::kMarkedForDeletion)) return false;
    const bool endpointMarked =
        first_->has_flag(gflag::kMarkedForDeletion) || second_->has_flag(gflag::kMarkedForDeletion);
    if (!endpointMarked) return false;
    set_flag(gflag::kMarkedForDeletion, true);
    return true;
}

bool gsegment::spread_deletion_to_parts() {
    if (!has_flag(gflag::kMarkedForDeletion)) return false;
    return mark_parts_tentatively(first_.get(), second_.get());
}

void gsegment::clear_tentative_marks() {
    if (has_flag(gflag::kMarkedForDeletion)) return;
    first_->set_flag(gflag::kTentativeMark, false);
    second_->set_flag(gflag::kTentativeMark, false);
}

void gsegment::clear_part_marks() {
    if (firstIncidence_) firstIncidence_->set_flag(gflag::kTentativeMark, false);
    if (secondIncidence_) secondIncidence_->set_flag(gflag::kTentativeMark, false);
}

void gsegment::mark_implied_removals() {
    if (!has_flag2(gflag2::kRemovalRequested)) return;
    first_->set_flag2(gflag2::kImpliedRemoval, true);
    second_->set_flag2(gflag2::kImpliedRemoval, true);
}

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

gobject* gsegment::copy_into(gob_list& target) {
    if (memoised_copy()) return memoised_copy();
    gobject* firstCopy = first_->copy_into(target);
    gobject* secondCopy = second_->copy_into(target);
    if (!firstCopy || !secondCopy) return nullptr;
    HBGObject copy = new_segment(firstCopy, secondCopy);
    copy_words_to(*copy);
    target.append(copy.get());
    set_memoised_copy(copy.get());
    return copy.get();
}

s_point gsegment::point_at_parameter(HBReal parameter) const {
    const s_point a = first_point();
    return s_point(a + parameter * (second_point() - a));
}

void gsegment::project_point(s_point& foot, const s_point& point, HBReal& parameter) const {
    const s_point a = first_point();
    const s_vector along = second_point() - a;
    foot = ProjectPointOnLine(point, carrier_line());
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
    if (image) image->set_name(name().Primed());
    return image;
}

}  // namespace qb
