#include "doc/items/tangency.h"

#include <wx/intl.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/item_visitor.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/relation_vertices.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_ellipse.h"

namespace qb {

namespace {

int TangencyTypeOf(const gobject* object) { return object != nullptr ? object->type_code() : gtype::kNone; }

bool IsTangencyCircle(const HBGObject& object) { return TangencyTypeOf(object.get()) == gtype::kCircle; }

bool IsTangencyLineLike(const HBGObject& object) {
    const int code = TangencyTypeOf(object.get());
    return code == gtype::kLine || code == gtype::kSegment || code == gtype::kVector;
}

// The curves a tangent touches through a curve-tangent relation: function graphs, polar
// curves, loci, envelopes and parametric curves.
bool IsTangencyCurve(const HBGObject& object) {
    const int code = TangencyTypeOf(object.get());
    return code == gtype::kFunction || code == gtype::kPolarFunction ||
           (code >= gtype::kLocus && code <= gtype::kDraggableParametricCurve);
}

bool IsTangencyConic(const HBGObject& object) { return TangencyTypeOf(object.get()) == gtype::kCentralConic; }

// The engine's tangency edges relate their two objects directly.
const edge* TangencyEdge(const HBGObject& object) {
    const int code = TangencyTypeOf(object.get());
    if (code != gtype::kTangency && code != gtype::kEllipseTangency) return nullptr;
    return dynamic_cast<const edge*>(object.get());
}

// The curve-tangent relation holds the curve, the point of tangency and the tangent line.
const grelation* CurveTangentRelation(const HBGObject& object) {
    if (TangencyTypeOf(object.get()) != gtype::kCurveTangent) return nullptr;
    return dynamic_cast<const grelation*>(object.get());
}

// The line through p perpendicular to the tangent: its normal is the tangent's normal
// turned a quarter turn counter-clockwise.
s_line TangencyNormalLine(const s_line& tangent, const s_point& p) { return s_line(tangent.n.UnitNormal(), p); }

// A copy with a unit normal, so that feet of perpendiculars and mirror images are exact.
s_line UnitTangencyLine(s_line line) {
    line.Normalize();
    return line;
}

}  // namespace

ktTangency::ktTangency(const HBGObject& object, const ktItemWeakRef& extraItem)
    : object_(object), extraItem_(extraItem) {
    GetDisplayProperties().SetLineStyle(line_style::kLongDash);
    GetDisplayProperties().SetLineWidth(1);
}

void ktTangency::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) { visitor.VisitTangency(*this, self); }

int ktTangency::GetDisplayKind() const { return kConstrainDisplayKind; }

int ktTangency::GetCategory() const { return ktItemCategory::kConstraint; }

void ktTangency::GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const {
    parents.clear();
    for (const HBGObject& object : {GetFirstObject(), GetSecondObject()})
        parents.push_back(object ? lookup.FindItem(object) : ktItemWeakRef());
}

std::wstring ktTangency::GetKindName() const { return wxGetTranslation(L"tangency").ToStdWstring(); }

int ktTangency::GetConstraintKind() const { return ktConstraintKind::kRelation; }

HBGObject ktTangency::GetTangencyObject() const {
    const int code = TangencyTypeOf(object_.get());
    if (code == gtype::kTangency || code == gtype::kCurveTangent || code == gtype::kEllipseTangency) return object_;
    return HBGObject();
}

HBGObject ktTangency::GetFirstObject() const {
    if (const edge* tangency = TangencyEdge(object_)) return HBGObject(tangency->first());
    if (const grelation* relation = CurveTangentRelation(object_)) return HBGObject(relation->first_object());
    return HBGObject();
}

HBGObject ktTangency::GetSecondObject() const {
    if (const edge* tangency = TangencyEdge(object_)) return HBGObject(tangency->second());
    if (const grelation* relation = CurveTangentRelation(object_)) return HBGObject(relation->derived_object());
    return HBGObject();
}

HBGObject ktTangency::GetTangentPointObject() const {
    if (const grelation* relation = CurveTangentRelation(object_)) return HBGObject(relation->second_object());
    return HBGObject();
}

bool ktTangency::IsBetween(const HBGObject& a, const HBGObject& b) const {
    if (!GetTangencyObject()) return false;
    const HBGObject first = GetFirstObject();
    const HBGObject second = GetSecondObject();
    if (!first || !second) return false;
    return (first == a && second == b) || (first == b && second == a);
}

// Two circles touch on the line of their centres, at the larger radius from the larger
// circle's centre; a circle and a line touch at the foot of the perpendicular from the
// centre. A curve-tangent relation knows its point and tangent; for a conic the point
// follows from the reflection property of its foci. In the last two cases the first
// reference point is put at distance 1 along the normal.
bool ktTangency::ComputeMark(MarkRecord& mark) const {
    if (!GetTangencyObject()) return false;
    const HBGObject a = GetFirstObject();
    const HBGObject b = GetSecondObject();

    if (IsTangencyCircle(a) && IsTangencyCircle(b)) {
        const s_circle firstCircle = a->as_circle();
        const s_circle secondCircle = b->as_circle();
        // On equal radii the second circle counts as the larger.
        const bool secondLarger = !(firstCircle.radius > secondCircle.radius);
        const s_circle& larger = secondLarger ? secondCircle : firstCircle;
        const s_circle& smaller = secondLarger ? firstCircle : secondCircle;
        mark.first = larger.center;
        mark.second = smaller.center;
        s_vector u = (mark.second - mark.first).Unit();
        mark.point = s_point(mark.first + u * larger.radius);
        // Both centres on one side of the point: one circle lies inside the other.
        if (Dot(mark.first - mark.point, mark.second - mark.point) > HBReal(0.0)) mark.second = mark.point;
        if (secondLarger) u = u.Negated();
        mark.tangent = s_line(u, mark.point);
        mark.normal = s_line(u.UnitNormal(), mark.point);
        return true;
    }

    const bool circleFirst = IsTangencyCircle(a) && IsTangencyLineLike(b);
    if (circleFirst || (IsTangencyLineLike(a) && IsTangencyCircle(b))) {
        const HBGObject& circle = circleFirst ? a : b;
        const HBGObject& line = circleFirst ? b : a;
        mark.tangent = line->as_line();
        mark.first = circle->as_circle().center;
        mark.point = ProjectPointOnLine(mark.first, UnitTangencyLine(mark.tangent));
        mark.second = mark.point;
        mark.normal = TangencyNormalLine(mark.tangent, mark.point);
        return true;
    }

    if (const grelation* relation = CurveTangentRelation(object_);
        relation != nullptr && (IsTangencyCurve(a) || IsTangencyCurve(b))) {
        mark.tangent = relation->derived_object()->as_line();
        mark.point = relation->second_object()->as_point();
    } else if (IsTangencyConic(a) || IsTangencyConic(b)) {
        const HBGObject& conic = IsTangencyConic(a) ? a : b;
        mark.tangent = (IsTangencyLineLike(a) ? a : b)->as_line();
        const s_line tangent = UnitTangencyLine(mark.tangent);
        s_ellipse numeric;
        if (conic->numeric_conic(numeric)) {
            s_vector one;
            s_vector two;
            numeric.Foci(one, two);
            const s_point firstPoint(one);
            const s_point secondPoint(two);
            int status = 0;
            if (numeric.kind == ConicKind::Ellipse || numeric.kind == ConicKind::Hyperbola) {
                // The line from the second focus to the first focus's mirror image meets
                // the tangent at the point of contact.
                const s_point mirrored = ReflectPointInLine(firstPoint, tangent);
                const s_line through((mirrored - secondPoint).UnitNormal(), secondPoint);
                mark.point = IntersectLines(tangent, through, status, mark.point);
            } else if (numeric.kind == ConicKind::Parabola) {
                // The focus's mirror image lies on the directrix; the point of contact is
                // where the parallel to the axis through it meets the tangent.
                const s_point mirrored = ReflectPointInLine(secondPoint, tangent);
                const s_line through((secondPoint - firstPoint).UnitNormal(), mirrored);
                mark.point = IntersectLines(tangent, through, status, mark.point);
            }
        }
    }

    // The common finish: the normal through the point, the first reference point at
    // distance 1 along it on the side of the foot of the old first point.
    mark.normal = TangencyNormalLine(mark.tangent, mark.point);
    const s_point foot = ProjectPointOnLine(mark.first, UnitTangencyLine(mark.normal));
    mark.first = s_point(mark.point + (foot - mark.point).Unit());
    mark.second = mark.point;
    return false;
}

}  // namespace qb
