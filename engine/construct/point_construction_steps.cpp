/*
 * Computes points, lines and circles from objects that are already solved, one step per output,
 * and builds those steps from a relation or a step choice. evaluate reads its inputs without
 * testing them, so inputs_known has to hold first; it ends either in record_success or in
 * mark_undefined. A line has two opposite normals, so the reflection, transformation and angle
 * bisector steps compare their result with the line the output already holds and keep the sign in
 * orientation_. The first two do this in prepare, which must therefore run before evaluate
 * overwrites that line; the bisector does it on construction.
 */
#include "engine/construct/point_construction_steps.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/construct/animation_steps.h"
#include "engine/construct/step_objects.h"
#include "engine/construct/transform_construction_steps.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/construction_choice.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/gcurve.h"
#include "engine/graph/relation_vertices.h"
#include "engine/graph/transform_source.h"
#include "engine/graph/transforms.h"
#include "engine/numeric/curve_intersections.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace {

// +1 when the line's normal points the way of the reference line's normal, else -1.
int32_t AgreeingSign(const s_line& line, const s_line& reference) {
    // Perpendicular normals give a dot product of zero and count as not agreeing, so the answer is
    // -1.
    return Dot(line.n, reference.n) > HBReal(0.0) ? 1 : -1;
}

// Both directions describe the same set of points, but signed distances to the line change sign
// with its normal, so objects that depend on it would change sides if the direction flipped.
s_line Oriented(const s_line& line, int32_t sign) { return sign < 0 ? line.Reversed() : line; }

// The curve parameter a point keeps in r3 of its value record (0 for other objects).
HBReal CurveParameterOf(const gobject& point) {
    const gbasic_geomobj* basic = AsBasicGeomObj(&point);
    return basic ? basic->current_value().r3 : HBReal(0.0);
}

}  // namespace

// --- point_step ------------------------------------------------------------------------------

void point_step::store_point_value(const s_point& p) {
    basic_output().store_point(p);
    record_success();
}

void point_step::store_line_value(const s_line& line) {
    basic_output().set_line_value(line);
    record_success();
}

// --- construct_mid_point and construct_proportional_point ------------------------------------

construct_mid_point::construct_mid_point(gobject* a, gobject* b, gobject* output,
                                         int32_t midpointFlag)
    : point_step(output), a_(a), b_(b), midpoint_(midpointFlag) {}

bool construct_mid_point::inputs_known() const { return IsDefined(a_) && IsDefined(b_); }

// With the flag at 1 the output is the middle of a and b. Otherwise a is the known middle and b
// one end, and the output is the other end: a = (3, 0) and b = (1, 0) give (5, 0).
void construct_mid_point::evaluate() {
    const s_point a = a_->as_point();
    const s_point b = b_->as_point();
    if (midpoint_ == 1) return store_point_value(Midpoint(a, b));
    store_point_value(a * HBReal(2.0) - b);
}

// Here role 2 means that the output is the dividing point itself; roles 1 and the rest solve for
// one of the two ends, with a as the dividing point.
construct_proportional_point::construct_proportional_point(gobject* a, gobject* b, gobject* output,
                                                           gobject* relation, int32_t role)
    : construct_mid_point(a, b, output, role == 2 ? 1 : 0), relation_(relation), role_(role) {}

// An object that is not a gproportionalpoint counts as ratio 0, which role 1 rejects and the other
// roles answer with a's position.
HBReal construct_proportional_point::ratio() const {
    const auto* relation = dynamic_cast<const gproportionalpoint*>(relation_.get());
    return relation ? relation->ratio() : HBReal(0.0);
}

// All three roles solve one equation, divider = (1 - t) * first + t * second, for a different
// unknown. The ratio is read afresh on each call, so a changed ratio takes effect without
// rebuilding the step.
void construct_proportional_point::evaluate() {
    const HBReal t = ratio();
    if (!t.IsFinite()) return mark_undefined();
    const HBReal one(1.0);
    const s_point pa = a()->as_point();
    const s_point pb = b()->as_point();
    switch (role_) {
        case 2:
            return store_point_value(pa * (one - t) + pb * t);
        case 1: {
            // At t = 0 the divider sits on the first end whatever the second one is, so the second
            // end cannot be recovered.
            if (IsNearlyZero(t)) return mark_undefined();
            // The output is the second end and b the first. With t = 0.25, a at 1 and b at 0 along
            // an axis, k is 4 and the output lands at 4 * 1 - 0 = 4.
            const HBReal k = one / t;
            return store_point_value(pa * k - pb * ((one - t) * k));
        }
        default: {
            // The mirror case of role 1: at t = 1 the divider coincides with the second end and
            // says nothing about the first.
            if (IsNearlyZero(one - t)) return mark_undefined();
            const HBReal k = one / (one - t);
            // The output is the first end and b the second. With t = 0.25, a at 1 and b at 4, k is
            // 4/3 and the output lands at 4/3 - 4/3 = 0.
            return store_point_value(pa * k - pb * (t * k));
        }
    }
}

// --- construct_perpendicular_bisector --------------------------------------------------------

construct_perpendicular_bisector::construct_perpendicular_bisector(gobject* a, gobject* b,
                                                                   gobject* output)
    : point_step(output), a_(a), b_(b) {}

bool construct_perpendicular_bisector::inputs_known() const {
    return IsDefined(a_) && IsDefined(b_);
}

void construct_perpendicular_bisector::evaluate() {
    // The output's present line is read as the third argument before store_line_value replaces it,
    // so the result may draw on the last solution.
    store_line_value(PerpendicularBisector(a_->as_point(), b_->as_point(), output()->as_line()));
}

// --- construct_reflection --------------------------------------------------------------------

construct_reflection::construct_reflection(gobject* source, gobject* mirror, gobject* output)
    : point_step(output), mirror_(mirror), source_(source) {}

bool construct_reflection::inputs_known() const { return IsDefined(source_) && IsDefined(mirror_); }

s_line construct_reflection::reflected_line() const {
    return transform::ApplyToLine(transform::Reflection(mirror_->as_line()), source_->as_line());
}

// Fixes the direction once, from the line the output holds now. If the mirrored normal is (-1, 0)
// and the output's is (1, 0), the sign is -1 and evaluate reverses each later result, so the
// direction follows the source and mirror continuously instead of being chosen again on every
// call.
void construct_reflection::prepare() {
    if (IsStraightObject(*source_)) {
        orientation_ = AgreeingSign(reflected_line(), output()->as_line());
    }
    set_attention(false);
}

void construct_reflection::evaluate() {
    const s_line mirror = mirror_->as_line();
    switch (source_->value_kind()) {
        case gtype::kPoint:
            return store_point_value(ReflectPointInLine(source_->as_point(), mirror));
        case gtype::kLine:
        case gtype::kSegment:
            return store_line_value(Oriented(reflected_line(), orientation_));
        case gtype::kCircle: {
            // A circle's mirror image: the mirrored centre, the same radius.
            const s_circle circle = source_->as_circle();
            // A circle has no line direction to preserve, so orientation_ plays no part here.
            basic_output().set_circle_value(
                s_circle(ReflectPointInLine(circle.center, mirror), circle.radius));
            return record_success();
        }
        default:
            // Nothing of this kind can be mirrored here: the output is not computed, so it
            // must not count as solved.
            return mark_undefined();
    }
}

// --- construct_angle_bisector_mid_line -------------------------------------------------------

construct_angle_bisector_mid_line::construct_angle_bisector_mid_line(gobject* line1, gobject* line2,
                                                                     int32_t side1, int32_t side2,
                                                                     gobject* output)
    : point_step(output), line1_(line1), line2_(line2), side1_(side1), side2_(side2) {
    // Both input lines and the output must already hold usable values when the step is built,
    // because the sign is taken here and not in a prepare.
    const s_line bisector = AngleBisector(line1_->as_line(), side1_, line2_->as_line(), side2_);
    orientation_ = AgreeingSign(bisector, output->as_line());
}

bool construct_angle_bisector_mid_line::inputs_known() const {
    return IsDefined(line1_) && IsDefined(line2_);
}

void construct_angle_bisector_mid_line::evaluate() {
    const s_line l1 = line1_->as_line();
    const s_line l2 = line2_->as_line();
    const HBReal c = Dot(l1.n, l2.n);
    const HBReal one(1.0);
    // With unit normals, c is the cosine of the angle between them, so this catches parallel lines
    // of equal or opposite direction. An angle of 1e-4 gives 1 - c = 5e-9 and is refused; 2e-4
    // gives 2e-8 and passes.
    if (HBReal::Abs(one + c) < HBReal(1e-8) || HBReal::Abs(one - c) < HBReal(1e-8)) {
        return mark_undefined();
    }
    store_line_value(Oriented(AngleBisector(l1, side1_, l2, side2_), orientation_));
}

// --- construct_curve_tangent -----------------------------------------------------------------

construct_curve_tangent::construct_curve_tangent(gobject* curve, gobject* point, gobject* output)
    : point_step(output), curve_(curve), point_(point) {}

bool construct_curve_tangent::inputs_known() const {
    return IsDefined(curve_) && IsDefined(point_);
}

// The gcurve test comes first because such a curve also needs the point's stored parameter to say
// where on it the tangent is taken; the circle and straight cases work from position alone.
void construct_curve_tangent::evaluate() {
    const s_point p = point_->as_point();
    if (const auto* curve = dynamic_cast<const gcurve*>(curve_.get())) {
        return store_line_value(curve->tangent_line_at(p, CurveParameterOf(*point_)));
    }
    if (curve_->value_kind() == gtype::kCircle) {
        // A circle's tangent at p: through p, normal along the radius.
        const s_vector radius = p - curve_->as_circle().center;
        // At the centre the radius has no direction, and Unit would have nothing to normalize.
        if (radius.Length() < HBReal(1e-12)) return mark_undefined();
        // For centre (0, 0) and p = (3, 4) the normal is (0.6, 0.8). The line passes through p
        // even when p is slightly off the circle.
        return store_line_value(s_line(radius.Unit(), p));
    }
    // A straight object is its own tangent, so the point does not matter.
    if (IsStraightObject(*curve_)) return store_line_value(curve_->as_line());
    mark_undefined();
}

// --- construct_transformation_image ----------------------------------------------------------

construct_transformation_image::construct_transformation_image(gobject* transformObject,
                                                               gobject* known, gobject* output,
                                                               int32_t useInverse)
    : point_step(output), transform_(transformObject), known_(known), useInverse_(useInverse) {}

bool construct_transformation_image::inputs_known() const {
    return IsDefined(known_) && IsDefined(transform_);
}

// The sign is reset to 1 first, so that a value from an earlier prepare does not survive when the
// transform has no numeric form or the known object is not straight.
void construct_transformation_image::prepare() {
    orientation_ = 1;
    const transform* t = NumericTransformOf(*transform_);
    if (t && IsStraightObject(*known_)) {
        // The comparison must use the same direction of mapping as evaluate, which hands over the
        // forward transform together with the inverse flag.
        const transform map = useInverse_ ? t->Inverse() : *t;
        orientation_ =
            AgreeingSign(transform::ApplyToLine(map, known_->as_line()), output()->as_line());
    }
    set_attention(false);
}

void construct_transformation_image::evaluate() {
    const transform* t = NumericTransformOf(*transform_);
    if (!t) return mark_undefined();
    known_->transform_into(*output(), *t, useInverse_ != 0, orientation_);
    // The result is written straight into the output rather than through the store helpers, and an
    // earlier mark_undefined may have cleared both bits, so they are set here before success is
    // recorded.
    output()->set_flag(gflag::kDefined, true);
    output()->set_flag2(gflag2::kExists, true);
    record_success();
}

// --- construct_p_on_curve --------------------------------------------------------------------

construct_p_on_curve::construct_p_on_curve(gobject* output, gobject* onCurveEdge)
    : point_step(output), edge_(onCurveEdge) {
    // inputs_known tests curve_, which only prepare fills in, so the curve is looked up already on
    // construction.
    prepare();
}

bool construct_p_on_curve::inputs_known() const { return IsDefined(edge_) && IsDefined(curve_); }

void construct_p_on_curve::set_output_freedom() { output()->set_freedom(output_freedom()); }
// The point can still slide along its curve, which leaves it one degree of freedom.
int32_t construct_p_on_curve::output_freedom() const { return 1; }

void construct_p_on_curve::prepare() {
    curve_ = HBGObject(static_cast<edge*>(edge_.get())->other_end(output()));
    set_attention(false);
}

// Moves the point from where it stands onto the curve, so the result depends on its current
// position and parameter. The edge's mode picks the projection; the variants 100 to 103 exist only
// on gcurve, and other objects fall back to project_point.
void construct_p_on_curve::evaluate() {
    s_point p = output()->as_point();
    HBReal t = CurveParameterOf(*output());
    const auto* onCurve = dynamic_cast<const gon_curve*>(edge_.get());
    const int32_t mode = onCurve ? onCurve->mode() : 0;
    const auto* curve = dynamic_cast<const gcurve*>(curve_.get());
    // A separate copy of the starting position, because p is also the variable that receives the
    // projected point.
    const s_point from = p;
    switch (mode) {
        case 99:
            curve_->project_point(p, from, t);
            break;
        case 100:
            curve ? curve->project_point_a(p, from, t) : curve_->project_point(p, from, t);
            break;
        case 101:
            curve ? curve->project_point_b(p, from, t) : curve_->project_point(p, from, t);
            break;
        case 102:
            curve ? curve->project_point_c(p, from, t) : curve_->project_point(p, from, t);
            break;
        case 103:
            if (curve) {
                curve->project_point_from_start(p, from, t);
            } else {
                // Only this fallback drops the old parameter; the other modes hand the stored t to
                // the projection.
                t = HBReal(0.0);
                curve_->project_point(p, from, t);
            }
            break;
        default:
            // With an unlisted mode, or an edge that is not a gon_curve (mode 0), position and
            // parameter stay as they were and the step still succeeds.
            break;
    }
    gbasic_geomobj& point = basic_output();
    point.store_point(p);
    point.keep_current_as_previous();
    // This is the parameter that the next evaluation and a tangent at this point start from.
    point.set_curve_parameter(t);
    record_success();
}

// --- construct_p_vector_difference -----------------------------------------------------------

construct_p_vector_difference::construct_p_vector_difference(gobject* output,
                                                             gobject* differenceEdge)
    : point_step(output), edge_(differenceEdge) {
    const auto* e = static_cast<const edge*>(differenceEdge);
    other_ = HBGObject(e->other_end(output));
    // The edge's vector runs from its first end to its second, so the step must remember which end
    // it computes.
    outputIsFirst_ = e->second() != output ? 1 : 0;
}

bool construct_p_vector_difference::inputs_known() const { return IsDefined(other_); }

void construct_p_vector_difference::evaluate() {
    s_vector v = edge_->as_vector();
    if (!v.x.IsFinite() || !v.y.IsFinite()) return mark_undefined();
    // With v = (2, 1) and the other end at (5, 5), a second end comes out at (7, 6) and a first
    // end at (3, 4).
    if (outputIsFirst_) v = v.Negated();
    store_point_value(other_->as_point() + v);
}

// --- Factories -------------------------------------------------------------------------------

std::unique_ptr<construction> MakeRelationStep(const grelation& relation,
                                               const relation_step& step) {
    gobject* a = step.inputs[0];
    gobject* b = step.inputs[1];
    gobject* c = step.inputs[2];
    const auto named = [&](const char* name) { return std::strcmp(step.name, name) == 0; };
    if (named("construct_mid_point")) {
        // The output is the middle only when it is the relation's derived object; otherwise the
        // step extends from the middle, which must then come first in the inputs.
        return std::make_unique<construct_mid_point>(a, b, c, c == relation.derived_object());
    }
    if (named("construct_proportional_point")) {
        // The step keeps a non-const handle to the relation but uses it only to read the ratio.
        return std::make_unique<construct_proportional_point>(
            a, b, c, const_cast<grelation*>(&relation), step.mode);
    }
    if (named("construct_perpendicular_bisector")) {
        return std::make_unique<construct_perpendicular_bisector>(a, b, c);
    }
    if (named("construct_reflection")) return std::make_unique<construct_reflection>(a, b, c);
    if (named("construct_angle_bisector_mid_line")) {
        // The cast is unchecked and relies on this step name being used by gangle_bisector
        // relations alone.
        const auto& bisector = static_cast<const gangle_bisector&>(relation);
        return std::make_unique<construct_angle_bisector_mid_line>(a, b, bisector.selector1(),
                                                                   bisector.selector2(), c);
    }
    if (named("construct_curve_tangent")) {
        return std::make_unique<construct_curve_tangent>(a, b, c);
    }
    return nullptr;
}

// An image relation is a pair of edges: this one joins the transform to the output, its partner
// leads to the known object. If the output is on the source side, the known object is the image
// and the transform has to be run backwards. A null edge also ends in the exception, since the
// cast then yields null.
image_step_inputs ImageStepInputs(gobject* imageEdge, const char* stepName) {
    const auto* half = dynamic_cast<const gimage*>(imageEdge);
    if (!half || !half->image_partner()) {
        throw std::invalid_argument(std::string(stepName) + ": image edge without its pair");
    }
    return {half->first(), half->image_partner()->second(), half->is_source_side() ? 1 : 0};
}

std::unique_ptr<construction> MakePointStep(const step_choice& choice) {
    switch (choice.kind) {
        case step_kind::construct_transformation_image: {
            const image_step_inputs in =
                ImageStepInputs(choice.inputs[0], "construct_transformation_image");
            return std::make_unique<construct_transformation_image>(in.transformObject, in.known,
                                                                    choice.output, in.useInverse);
        }
        case step_kind::construct_p_on_curve:
            return std::make_unique<construct_p_on_curve>(choice.output, choice.inputs[0]);
        case step_kind::construct_p_vector_difference:
            return std::make_unique<construct_p_vector_difference>(choice.output, choice.inputs[0]);
        case step_kind::construct_p_animation:
            return std::make_unique<construct_p_animation>(choice.output, choice.inputs[0]);
        case step_kind::construct_p_central_transform:
            // The choice names the transform as its output and the centre point as input.
            return std::make_unique<construct_p_central_transform>(choice.output, choice.inputs[0]);
        // Kinds that are not built here yield nullptr, not an exception.
        default:
            return nullptr;
    }
}

}  // namespace qb
