/*
 * Keeps a proportion along a path as an expression and works out, from the engine objects of point
 * and path, the start, end and normals for a marker. These geometry queries branch on the path's
 * type code and cache nothing, so they follow the current figure; helpers at the top deal with
 * ranged curves and central conics. The attachment stores the label as an angle and a distance
 * from the point, whose position it asks of the item: ComputePosition turns the pair into a place
 * and MoveTo does the reverse.
 */
#include "doc/items/values/point_proportional.h"

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/item_visitor.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/gcurve.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"

#include <wx/intl.h>

#include <cmath>

namespace qb {

namespace {
// The value expression an animation or proportional-point edge holds; empty for any
// other object.
ktValuePtr ProportionValueOf(gobject& object) {
    auto* quantitative = dynamic_cast<QuantitativeSymEdge*>(&object);
    SymScalar* value = quantitative != nullptr ? quantitative->value_scalar() : nullptr;
    // An object of another class, an edge without a scalar and an empty scalar all end in the same
    // empty value, which callers recognise by HasExpression.
    if (value == nullptr || value->IsEmpty()) return ktValuePtr();
    return ktValuePtr(SymExpression(*value));
}

bool IsStraightPath(int32_t code) { return code == gtype::kLine || code == gtype::kSegment || code == gtype::kVector; }

// Polar functions, loci, envelopes and parametric curves: curves over a parameter range.
const SymGAbstractParametricCurve* RangedCurveOf(const HBGObject& path) {
    // The handle is dereferenced at once, so callers test pathObject_ for empty first. They must
    // also test the returned pointer, which is null for other codes and for a failed cast.
    switch (path->type_code()) {
    case gtype::kPolarFunction:
    case gtype::kLocus:
    case gtype::kEnvelope:
    case gtype::kCircleEnvelope:
    case gtype::kParametricCurve:
    case gtype::kDraggableParametricCurve:
        return dynamic_cast<const SymGAbstractParametricCurve*>(path.get());
    default:
        return nullptr;
    }
}

// The numeric conic of a central conic path; null for any other path.
const gellipse* CentralConicOf(const HBGObject& path) {
    return path->type_code() == gtype::kCentralConic ? dynamic_cast<const gellipse*>(path.get()) : nullptr;
}

// The point of the conic on the ray from its centre towards the target (the direction
// (1, 0) for the centre itself). The frame map carries rays through the standard conic's
// centre onto rays through this conic's centre, so the ray is followed in standard
// coordinates: the unit circle of an ellipse, x^2 - y^2 = 1 of a hyperbola (which a ray
// steeper than its asymptotes never meets: the centre then). A parabola's centre is its
// vertex, which lies on the curve itself.
s_point ConicRayPoint(const s_ellipse& conic, const s_point& toward) {
    const s_point centre = conic.Center();
    s_vector direction = toward - centre;
    // The centre gives no direction to follow. GetPathEnd passes the centre on purpose to get the
    // point in the direction (1, 0).
    if (direction.Length().GetValue() == 0.0) direction = s_vector(HBReal(1.0), HBReal(0.0));
    const transform frame = conic.FrameTransform();
    // A direction has no position, so it is mapped as a vector, while the points found below go
    // back through the frame as points.
    const s_vector standard = transform::ApplyToVector(frame.Inverse(), direction);
    const double x = standard.x.GetValue();
    const double y = standard.y.GetValue();
    switch (conic.kind) {
    case ConicKind::Ellipse: {
        // Dividing by the length puts the point on the unit circle: a standard direction (3, 4)
        // has length 5 and gives (0.6, 0.8).
        const double length = std::hypot(x, y);
        if (length == 0.0) return centre;
        return transform::ApplyToPoint(frame, s_point(HBReal(x / length), HBReal(y / length)));
    }
    case ConicKind::Hyperbola: {
        // For a standard direction (5, 3) this is 25 - 9 = 16, the scale is 1/4 and the point is
        // (1.25, 0.75), where x^2 - y^2 = 1. For (3, 5) it is -16, so the ray misses the curve.
        // The scale is positive, so a negative x stays on the left branch.
        const double squared = x * x - y * y;
        if (squared <= 0.0) return centre;
        const double scale = 1.0 / std::sqrt(squared);
        return transform::ApplyToPoint(frame, s_point(HBReal(x * scale), HBReal(y * scale)));
    }
    default:
        return centre;
    }
}

// The unit normal of the conic's tangent at the point.
s_vector ConicNormalAt(const gellipse& conic, const s_point& point) {
    return conic.tangent_line_at(point, HBReal(0.0)).n.Unit();
}

// The unit normal of the curve's tangent at the point of the parameter.
s_vector CurveNormalAt(const gobject& path, const s_point& point, HBReal parameter) {
    const auto* curve = dynamic_cast<const gcurve*>(&path);
    return curve != nullptr ? curve->tangent_line_at(point, parameter).n.Unit() : s_vector();
}
}  // namespace

ktPointProportional::ktPointProportional(const HBGObject& constraint, const ktItemWeakRef& path,
                                         const HBGObject& point, const HBGObject& pathObject,
                                         const ktValuePtr& initialValue)
    : pointObject_(point), pathObject_(pathObject) {
    SetParent(path, 0);
    ktPointProportional::AttachEngineObject(constraint);
    SetBehavior(std::make_shared<ktPointProportionalAttachment>());
    // Comes after the attachment, which sets value_ from the engine object; in the other order the
    // engine's value would replace the initial one.
    if (initialValue.HasExpression()) value_ = initialValue;
}

void ktPointProportional::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitPointProportional(*this, self);
}

int ktPointProportional::GetDisplayKind() const { return kConstrainDisplayKind; }

void ktPointProportional::GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const {
    ktAttachedItem::GetPropertyMask(added, allowed);
    added.Set(kHideSymbolFlag);
}

int ktPointProportional::GetCategory() const { return ktItemCategory::kConstraint; }

bool ktPointProportional::AttachEngineObject(const HBGObject& object) {
    if (!object) return true;
    const int32_t code = object->type_code();
    if (code == gtype::kAnimation || code == gtype::kProportionalPoint) {
        object_ = object;
        // The old value is replaced even when the new edge holds none, so value_ belongs to the
        // object attached last and does not linger from an earlier one.
        value_ = ProportionValueOf(*object);
    }
    return true;
}

bool ktPointProportional::GetPosition(s_point& position) const {
    // The type code is checked before as_point, so a missing object or one of another type falls
    // back to the origin. A caller cannot tell this from a point really placed there, since the
    // return value is the same.
    position = pointObject_ && pointObject_->type_code() == gtype::kPoint ? pointObject_->as_point() : s_point();
    return true;
}

std::wstring ktPointProportional::GetKindName() const {
    return wxGetTranslation(L"point proportional").ToStdWstring();
}

int ktPointProportional::GetConstraintKind() const { return ktConstraintKind::kValue; }

ktResult ktPointProportional::ComputeSymbolicResult() const { return ktResult(value_, ktResult::kStateComplete); }

std::wstring ktPointProportional::GetValueText() const {
    const ktResult result = ComputeSymbolicResult();
    // A value without an expression gives empty text and is not asked for its radian form.
    if (!result.value.HasExpression()) return std::wstring();
    return result.value.GetExpression(ktValueObject::kRadianForm).ToText(15);
}

bool ktPointProportional::IsBetween(const HBGObject& point, const HBGObject& path) const {
    return pointObject_ == point && pathObject_ == path;
}

s_point ktPointProportional::GetPathStart() const {
    if (!pathObject_) return s_point();
    const int32_t code = pathObject_->type_code();
    if (code == gtype::kCircle) {
        const s_circle circle = pathObject_->as_circle();
        // The circle's point at angle 0: centre (2, 1) with radius 3 gives (5, 1).
        return s_point(circle.center.x + circle.radius, circle.center.y);
    }
    if (code == gtype::kLine || code == gtype::kFunction || code == gtype::kCentralConic)
        return pathObject_->point_at_parameter(HBReal(0.0));
    if (code == gtype::kSegment || code == gtype::kVector) {
        // Segments and vectors are read through one handle, so both share this code; a missing
        // endpoint gives the origin.
        const auto* segment = static_cast<const gsegment*>(pathObject_.AsSegmentOrVector());
        return segment != nullptr && segment->first_endpoint() ? segment->first_endpoint()->as_point() : s_point();
    }
    // A curve's range need not begin at 0: over the range 1 to 5 the path starts at the point of
    // parameter 1.
    if (const SymGAbstractParametricCurve* curve = RangedCurveOf(pathObject_))
        return curve->point_at_parameter(curve->start());
    return s_point();
}

s_point ktPointProportional::GetPathEnd() const {
    if (!pathObject_) return s_point();
    const int32_t code = pathObject_->type_code();
    // A full turn closes on itself, so the end is the start.
    if (code == gtype::kCircle) return GetPathStart();
    if (code == gtype::kLine) {
        // The foot of the perpendicular from the origin: -c n / |n|^2.
        const s_line line = pathObject_->as_line();
        const HBReal squared = Dot(line.n, line.n);
        // Guards the division below. With n = (3, 4) and c = -10 the squared length is 25 and the
        // foot is 10/25 * (3, 4) = (1.2, 1.6).
        if (squared.GetValue() == 0.0) return s_point();
        return s_point(HBReal::Negate(line.c) / squared * line.n);
    }
    if (code == gtype::kSegment || code == gtype::kVector) {
        const auto* segment = static_cast<const gsegment*>(pathObject_.AsSegmentOrVector());
        return segment != nullptr && segment->second_endpoint() ? segment->second_endpoint()->as_point() : s_point();
    }
    if (const SymGAbstractParametricCurve* curve = RangedCurveOf(pathObject_))
        return curve->point_at_parameter(curve->end());
    if (const gellipse* conic = CentralConicOf(pathObject_))
        return ConicRayPoint(conic->value(), conic->value().Center());
    // Function graphs arrive here as well: they have a start at parameter 0 but no end.
    return s_point();
}

s_vector ktPointProportional::GetStartNormal() const {
    if (!pathObject_) return s_vector();
    const int32_t code = pathObject_->type_code();
    // The normal of the vertical line through the start.
    if (code == gtype::kCircle) return s_vector(HBReal(1.0), HBReal(0.0));
    if (IsStraightPath(code)) return pathObject_->as_line().n.Unit();
    if (code == gtype::kFunction)
        return CurveNormalAt(*pathObject_, pathObject_->point_at_parameter(HBReal(0.0)), HBReal(0.0));
    if (const SymGAbstractParametricCurve* curve = RangedCurveOf(pathObject_))
        return CurveNormalAt(*curve, curve->point_at_parameter(curve->start()), curve->start());
    if (const gellipse* conic = CentralConicOf(pathObject_)) {
        const s_ellipse& value = conic->value();
        // A parabola's Center() is its vertex, on the curve itself, so there is no radial
        // direction to use and the normal comes from the tangent. The other conics take the
        // direction from the centre to the start.
        if (value.kind == ConicKind::Parabola) return ConicNormalAt(*conic, value.point1);
        return (GetPathStart() - value.Center()).Unit();
    }
    return s_vector();
}

s_vector ktPointProportional::GetNormalAtPoint() const {
    if (!pathObject_) return s_vector();
    const int32_t code = pathObject_->type_code();
    if (code == gtype::kCircle) {
        s_point p;
        GetPosition(p);
        return (p - pathObject_->as_circle().center).Unit();
    }
    if (IsStraightPath(code)) return pathObject_->as_line().n.Unit();
    s_point p;
    GetPosition(p);
    // A function graph's parameter is the x of the point.
    if (code == gtype::kFunction) return CurveNormalAt(*pathObject_, p, p.x);
    if (RangedCurveOf(pathObject_) != nullptr) {
        // Without a point, p is only the fallback (0, 0), and projecting it would give a normal at
        // an unrelated place on the curve.
        if (!pointObject_ || pointObject_->type_code() != gtype::kPoint) return s_vector();
        s_point foot;
        // The projection is needed for the parameter alone; the foot is not used, and the normal
        // is taken with p itself.
        HBReal parameter(0.0);
        pathObject_->project_point(foot, p, parameter);
        return CurveNormalAt(*pathObject_, p, parameter);
    }
    if (const gellipse* conic = CentralConicOf(pathObject_)) {
        const s_ellipse& value = conic->value();
        s_vector normal = ConicNormalAt(*conic, p);
        if (value.kind != ConicKind::Parabola) {
            // Away from the centre; on a hyperbola, the same way on both branches as at
            // the start.
            const s_vector radial = p - value.Center();
            // A tangent's normal may face either way, so its sign is settled by the radial
            // direction first.
            if (Dot(normal, radial).GetValue() < 0.0) normal = normal.Negated();
            // Takes the start as the reference branch. On x^2 - y^2 = 1 with the start at (1, 0),
            // the point (-1, 0) has the outward normal (-1, 0); its radial opposes that of the
            // start, so the normal is turned to (1, 0).
            if (value.kind == ConicKind::Hyperbola && Dot(radial, GetPathStart() - value.Center()).GetValue() < 0.0)
                normal = normal.Negated();
        }
        return normal;
    }
    return s_vector();
}

// --- ktPointProportionalAttachment -------------------------------------------------------------

std::shared_ptr<ktAttachedItemBehavior> ktPointProportionalAttachment::Clone() const {
    // Copies the whole state, including flag_ and the markers, unlike CopyFrom.
    return std::make_shared<ktPointProportionalAttachment>(*this);
}

s_point ktPointProportionalAttachment::ComputePosition(const ktAttachedItem& item, bool /*ignoreClearance*/) {
    const auto* proportional = dynamic_cast<const ktPointProportional*>(&item);
    if (proportional == nullptr) return s_point();
    s_point p;
    proportional->GetPosition(p);
    // flag_ is cleared even if the default is still 0, so SetDefaultDistance has to be called
    // before the first ComputePosition to take effect. A stored distance other than 0 is left
    // alone.
    if (flag_ && second_.GetValue() == 0.0) {
        second_ = defaultDistance_;
        flag_ = false;
    }
    const double angle = first_.GetValue();
    // For p = (1, 1), an angle of pi/2 and a distance of 2, the label goes to (1, 3).
    return p + second_ * s_vector(HBReal(std::cos(angle)), HBReal(std::sin(angle)));
}

void ktPointProportionalAttachment::MoveTo(const ktAttachedItem& item, const s_point& target,
                                           bool /*ignoreClearance*/) {
    const auto* proportional = dynamic_cast<const ktPointProportional*>(&item);
    if (proportional == nullptr) return;
    s_point p;
    proportional->GetPosition(p);
    // With p = (1, 1) and the target (4, 5) the offset is (3, 4), stored as distance 5 and angle
    // about 0.927; ComputePosition then leads back to (4, 5).
    const s_vector offset = target - p;
    second_ = offset.Length();
    first_ = offset.Angle();
}

// The angle stays, because a uniform scaling does not turn directions.
void ktPointProportionalAttachment::Scale(HBReal factor) { second_ = second_ * factor; }

void ktPointProportionalAttachment::CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) {
    // A null pointer or another kind of behaviour fails the cast and changes nothing. The default
    // distance, flag_ and the marker data stay this object's own.
    if (const auto* proportional = dynamic_cast<const ktPointProportionalAttachment*>(other.get())) {
        first_ = proportional->first_;
        second_ = proportional->second_;
    }
}

// --- ktSystemVariablePointProportional ----------------------------------------------------------

int ktSystemVariablePointProportional::GetDisplayKind() const { return kSystemVariableDisplayKind; }

}  // namespace qb
