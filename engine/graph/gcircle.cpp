/*
 * Implements circles in two forms: one holds just its value, the other derives centre and radius
 * from a centre object and a point object. The derived form reads both positions on construction,
 * gets its two edges later from link, and rereads the positions in update_from_points. Copies and
 * images of it are built from copies and images of the two parts, through new_circle so that a
 * derived class can supply its own kind. Under a map that does not keep circles, either form
 * yields a free conic joined to its source by image edges.
 */
#include "engine/graph/gcircle.h"

#include <numbers>

#include "engine/graph/constraint_edges.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/transform_source.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace {

// The value kind of a circle that reads its second flag bit 1.
constexpr int32_t kFlaggedCircleValueKind = 11;

// The conic vertex on the image of the circle under a map that does not keep circles
// (a shear or an unequal scaling makes it an ellipse).
HBGObject ConicImageOf(const transform& t, const s_circle& circle) {
    // The circle is rewritten as a conic first because a centre and one radius cannot describe the
    // result: stretching the unit circle by 2 along x gives half-axes 2 and 1.
    return HBGObject(new gellipse(TransformConic(t, CircleAsConic(circle))));
}

}  // namespace

gbasic_circle::gbasic_circle() : gbasic_circle(s_circle(HBReal(0.0), HBReal(0.0), HBReal(1.0))) {}

// Fills the current record only and marks nothing defined or existing; copy_into and make_image
// bring the flags over from the source circle afterwards.
gbasic_circle::gbasic_circle(const s_circle& circle) { current().set_from_circle(circle); }

int32_t gbasic_circle::value_kind() const {
    // The answer comes from the flag, not from the record, whose own kind stays that of a circle.
    // Code that tests the record, such as store_point, therefore still sees a circle when this
    // returns 11.
    return has_flag2(gflag2::kCircleValueKind) ? kFlaggedCircleValueKind : gtype::kCircle;
}

int32_t gbasic_circle::type_code() const { return gtype::kBasicCircle; }

bool gbasic_circle::same_type_as(const gobject& other) const {
    return other.type_code() == gtype::kBasicCircle || other.type_code() == gtype::kCircle;
}

int32_t gbasic_circle::ce_type() const { return gcategory::kCircle; }

bool gbasic_circle::radius_is_fixed() const { return has_flag2(gflag2::kRadiusFixed); }

HBReal gbasic_circle::numeric_value() const { return as_circle().radius; }

gobject* gbasic_circle::copy_into(gob_list& target) {
    // Asking again for the copy returns the same object, so nothing is appended twice.
    if (memoised_copy()) return memoised_copy();
    return adopt_copy(target, HBGObject(new gbasic_circle(as_circle())));
}

void gbasic_circle::transform_into(gobject& target, const transform& t, bool useInverse,
                                   int32_t) const {
    const transform map = useInverse ? t.Inverse() : t;
    // Conic targets are handled before the circle path because they can hold the image under any
    // map. The orientation argument is ignored in both cases.
    if (gellipse* conic = target.type_code() == gtype::kEllipse ? AsConic(&target) : nullptr) {
        conic->set_conic_value(TransformConic(map, CircleAsConic(as_circle())));
        return;
    }
    gbasic_geomobj* basic = AsBasicGeomObj(&target);
    if (!basic) return;
    basic->set_circle_value(TransformCircle(map, as_circle()));
}

gobject* gbasic_circle::make_image(GraphEngineServices& engine, gobject& transformObject,
                                   HBObjectCreationHandler* handler) {
    const transform* t = NumericTransformOf(transformObject);
    // Leaves before anything is created, so a null result means the engine is unchanged.
    if (!t) return nullptr;
    HBGObject image = MapsCirclesToCircles(*t)
                          ? HBGObject(new gbasic_circle(TransformCircle(*t, as_circle())))
                          : ConicImageOf(*t, as_circle());
    image->copy_flags_from(*this);
    engine.AddObject(image.get());
    engine.AddImageEdges(&transformObject, this, image.get(), 2);
    // The handler is optional and is told last, once the image has its flags, is in the engine and
    // has its edges.
    if (handler) handler->Created(HBGObject(this), image);
    return image.get();
}

bool gbasic_circle::bounding_box(s_region& out) const {
    const s_circle circle = as_circle();
    const s_vector corner(circle.radius, circle.radius);
    // Centre (3, 1) with radius 2 gives the corners (1, -1) and (5, 3).
    out = s_region(s_point(circle.center - corner), s_point(circle.center + corner));
    return true;
}

bool gbasic_circle::intersects_region(const s_region& region) const {
    return region.IntersectsCircle(as_circle());
}

s_point gbasic_circle::point_at_parameter(HBReal parameter) const {
    const s_circle circle = as_circle();
    // The parameter is an angle in radians from the positive x direction: centre (1, 2), radius 3
    // and pi/2 give (1, 5). The parameter written by gcircle's project_point can be passed back
    // here to reach the same foot.
    return s_point(circle.center +
                   circle.radius * s_vector(HBReal::Cos(parameter), HBReal::Sin(parameter)));
}

// Both objects are read at once, so neither may be null. The two edges stay empty until link runs.
gcircle::gcircle(gobject* centre, gobject* pointOnCircle)
    : centre_(centre), pointOnCircle_(pointOnCircle) {
    const s_point c = centre_->as_point();
    current().set_from_circle(s_circle(c, Distance(c, pointOnCircle_->as_point())));
    mark_defined_and_existing();
    set_flag2(gflag2::kRadiusFixed, false);
}

void gcircle::update_from_points() {
    // Only the centre coordinates are written; the record keeps its circle kind until the new
    // radius goes into r2 below.
    set_point_value(centre_->as_point());
    previous() = current_value();
    current().r2 = Distance(pointOnCircle_->as_point(), centre_->as_point());
    value_changed();
}

int32_t gcircle::type_code() const { return gtype::kCircle; }

bool gcircle::is_defining_object(const gobject& other) const {
    // Compares identity, not position: another point at the same place does not count, nor does
    // the centre.
    return &other == pointOnCircle_.get();
}

bool gcircle::spread_deletion_mark() { return spread_mark_from_parts(*centre_, *pointOnCircle_); }

bool gcircle::spread_deletion_to_parts() { return spread_mark_to_parts(*centre_, *pointOnCircle_); }

void gcircle::clear_tentative_marks() { clear_parts_tentative_marks(*centre_, *pointOnCircle_); }

void gcircle::clear_part_marks() {
    // Before link or after unlink the edges are null, which the helper accepts.
    clear_edges_tentative_marks(concentric_.get(), incidence_.get());
}

void gcircle::mark_implied_removals() { mark_parts_implied_removal(*centre_, *pointOnCircle_); }

void gcircle::link(GraphEngineServices& engine) {
    incidence_ = HBGObject(new gincidence(pointOnCircle_.get(), this));
    concentric_ = HBGObject(new gconcentric(centre_.get(), this));
    // The casts are unchecked; they hold because both objects were created just above as edge
    // classes.
    engine.RegisterEdge(static_cast<edge*>(incidence_.get()));
    engine.RegisterEdge(static_cast<edge*>(concentric_.get()));
}

void gcircle::unlink() {
    // Drops only the handles kept here; this call does not tell the engine.
    concentric_.reset();
    incidence_.reset();
}

gobject* gcircle::copy_into(gob_list& target) {
    if (memoised_copy()) return memoised_copy();
    gobject* centreCopy = centre_->copy_into(target);
    gobject* pointCopy = pointOnCircle_->copy_into(target);
    if (!centreCopy || !pointCopy) return nullptr;
    // The parts are copied first because the constructor reads their positions. adopt_copy then
    // replaces the flags it set, so this circle's radius-fixed bit carries over. The copy has no
    // edges until its own link.
    return adopt_copy(target, new_circle(centreCopy, pointCopy));
}

void gcircle::project_point(s_point& foot, const s_point& point, HBReal& parameter) const {
    const s_circle circle = as_circle();
    // The offset is taken before foot is written, so both may be the same variable. About (0, 0)
    // with radius 2, the point (0, 5) gives foot (0, 2) and parameter pi/2. The incoming parameter
    // value is not used.
    const s_vector offset = point - circle.center;
    foot = s_point(circle.center + circle.radius * offset.Unit());
    parameter = HBReal::NormalizeAngle(offset.Angle());
}

gobject* gcircle::make_image(GraphEngineServices& engine, gobject& transformObject,
                             HBObjectCreationHandler* handler) {
    const transform* t = NumericTransformOf(transformObject);
    if (!t) return nullptr;
    // The images of both parts are requested before the map is tested, so they are also asked for
    // when the result is a conic.
    gobject* centreImage = engine.ImageOf(&transformObject, centre_.get(), handler, true);
    gobject* pointImage = engine.ImageOf(&transformObject, pointOnCircle_.get(), handler, true);
    if (!centreImage || !pointImage) return nullptr;
    if (MapsCirclesToCircles(*t)) {
        // This circle gets its value from the two image points, so it takes no image edges of its
        // own, and its flags are the constructor's.
        HBGObject image = new_circle(centreImage, pointImage);
        engine.AddObject(image.get());
        return image.get();
    }
    // The image is no circle: a free conic, tied to this circle by the image edges only
    // (the images of the centre and the point are no longer its centre and a point on it
    // that the conic could be built from).
    HBGObject image = ConicImageOf(*t, as_circle());
    image->copy_flags_from(*this);
    engine.AddObject(image.get());
    engine.AddImageEdges(&transformObject, this, image.get(), 2);
    if (handler) handler->Created(HBGObject(this), image);
    return image.get();
}

HBGObject gcircle::new_circle(gobject* centre, gobject* pointOnCircle) const {
    return HBGObject(new gcircle(centre, pointOnCircle));
}

}  // namespace qb
