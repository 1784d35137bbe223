/*
 * Lets the document treat an engine edge between a point and a curve as an item of its own.
 * JoiningEdge decides whether the handle holds a usable edge; the point, curve, position and
 * tangent queries build on it, so an unusable handle ends in empty handles or false.
 * GetTangentLine then picks its method by the curve's type code, and the preview item replaces
 * that answer for curves where the point's parameter means nothing. The visitor at the end gathers
 * the same relation from incidences, segments, circles, vectors and proportional points, passing
 * each pair through Report.
 */
#include "doc/items/incidence.h"

#include <wx/intl.h>

#include <utility>

#include "doc/items/circle.h"
#include "doc/items/line_items.h"
#include "doc/items/values/point_proportional.h"
#include "doc/items/vector.h"
#include "engine/geometry/sym_line.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gcurve.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/symbolic/sym_gcurve.h"

namespace qb {

namespace {

// A circle's tangent at a point that lies closer than this to the centre is undefined.
constexpr double kIncidenceCentreTolerance = 1e-8;

bool IsPointObject(const gobject* object) {
    return object != nullptr && object->type_code() == gtype::kPoint;
}

}  // namespace

ktIncidence::ktIncidence(HBGObject incidence) : incidence_(std::move(incidence)) {}

void ktIncidence::Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) {
    visitor.VisitIncidence(*this, self);
}

int ktIncidence::GetDisplayKind() const { return 3; /* "Constrain (Input)" */ }

int ktIncidence::GetCategory() const { return ktItemCategory::kConstraint; }

void ktIncidence::GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const {
    parents.clear();
    for (const HBGObject& object : {GetPointObject(), GetCurveObject()}) {
        // The empty entry matters: ktItem::IsShown hides an item when one of its parents cannot be
        // locked, so an incidence whose point or curve has no item is not drawn.
        parents.push_back(object ? lookup.FindItem(object) : ktItemWeakRef());
    }
}

// This answer makes ktItem::IsShown apply its extra test, which draws the mark only near the
// selection or during a conflict highlight.
bool ktIncidence::IsIncidence() const { return true; }

HBGObject ktIncidence::GetEngineObject() const { return incidence_; }

int ktIncidence::GetConstraintKind() const { return ktConstraintKind::kRelation; }

std::wstring ktIncidence::GetKindName() const {
    return wxGetTranslation(L"incidence").ToStdWstring();
}

const edge* ktIncidence::JoiningEdge() const {
    if (!incidence_) return nullptr;
    const int32_t code = incidence_->type_code();
    // An edge with another type code is refused even if the cast below would succeed.
    if (code != gtype::kIncidence && code != gtype::kOnCurve) return nullptr;
    const auto* joining = dynamic_cast<const edge*>(incidence_.get());
    // Requiring both ends keeps Connects from matching a missing end against an empty handle.
    if (!joining || !joining->first() || !joining->second()) return nullptr;
    return joining;
}

// The ends may be stored in either order. For (curve, point) this gives the second end and
// GetCurveObject the first; for (point, point) it gives the first and GetCurveObject gives
// nothing.
HBGObject ktIncidence::GetPointObject() const {
    const edge* joining = JoiningEdge();
    if (!joining) return HBGObject();
    if (IsPointObject(joining->first())) return HBGObject(joining->first());
    if (IsPointObject(joining->second())) return HBGObject(joining->second());
    return HBGObject();
}

HBGObject ktIncidence::GetCurveObject() const {
    const edge* joining = JoiningEdge();
    if (!joining) return HBGObject();
    // With no point at either end the first object still comes back as the curve, while
    // GetPointObject is empty.
    if (!IsPointObject(joining->first())) return HBGObject(joining->first());
    if (IsPointObject(joining->second())) return HBGObject();
    return HBGObject(joining->second());
}

bool ktIncidence::Connects(const HBGObject& a, const HBGObject& b) const {
    const edge* joining = JoiningEdge();
    // A point-on-curve edge passes JoiningEdge but is turned down here; the ends are then compared
    // by address.
    if (!joining || incidence_->type_code() != gtype::kIncidence) return false;
    return (joining->first() == a.get() && joining->second() == b.get()) ||
           (joining->first() == b.get() && joining->second() == a.get());
}

// Both outputs are written only on success, so a caller's values survive a false answer.
bool ktIncidence::GetPointPosition(s_point& position, HBReal& parameter) const {
    const HBGObject point = GetPointObject();
    if (!point) return false;
    position = point->as_point();
    parameter = GetPointCurveParameter(point);
    return true;
}

// Lines are their own tangents (kept as they are, orientation included); circles turn the
// radius a quarter; loci, envelopes and conics answer numerically; function graphs and
// parametric curves differentiate their exact form at the point's parameter.
bool ktIncidence::GetTangentLine(s_line& tangent) const {
    s_point position;
    HBReal parameter;
    if (!GetPointPosition(position, parameter)) return false;
    const HBGObject curve = GetCurveObject();
    if (!curve) return false;

    // Cases that break leave their line here to be normalized at the end; cases that return early
    // hand over theirs unnormalized. On false, `tangent` is left untouched.
    s_line answer;
    switch (curve->type_code()) {
        case gtype::kLine:
        case gtype::kSegment:
        case gtype::kLineLikeReserved:
        case gtype::kVector:
            tangent = curve->as_line();
            return true;
        case gtype::kCircle: {
            const auto* circle = dynamic_cast<const gcircle*>(curve.get());
            if (!circle || !circle->centre_object()) return false;
            const s_vector radius = position - circle->centre_object()->as_point();
            // A radius of almost no length has no direction to turn. The bound is inclusive, so a
            // length of exactly 1e-8 is refused too.
            if (HBReal::Abs(radius.Length()) <= HBReal(kIncidenceCentreTolerance)) return false;
            // The radius acts as the line's normal: with centre (0, 0) and point (3, 4) the
            // tangent is 3x + 4y = 25.
            answer = s_line(radius, position);
            break;
        }
        case gtype::kLocus:
        case gtype::kEnvelope:
        case gtype::kCircleEnvelope: {
            const auto* numeric = dynamic_cast<const gcurve*>(curve.get());
            if (!numeric) return false;
            tangent = numeric->tangent_line_at(position, parameter);
            return true;
        }
        case gtype::kFunction:
        case gtype::kPolarFunction:
        case gtype::kParametricCurve:
        case gtype::kDraggableParametricCurve: {
            const auto* exact = dynamic_cast<const SymGCurve*>(curve.get());
            if (!exact) return false;
            // Only the parameter enters here, not the position, so the answer is as good as the
            // parameter stored with the point.
            answer = exact->tangent_at(SymScalar(parameter)).ToNumeric();
            break;
        }
        case gtype::kCentralConic: {
            const auto* conic = dynamic_cast<const gcurve*>(curve.get());
            if (!conic) return false;
            // The same numeric call as for a locus, but this result goes on to be normalized.
            answer = conic->tangent_line_at(position, parameter);
            break;
        }
        default:
            return false;
    }
    answer.Normalize();
    tangent = answer;
    return true;
}

// --- ktTempIncidence ----------------------------------------------------------------------

ktTempIncidence::ktTempIncidence(HBGObject incidence, HBGObject first, HBGObject second, const s_line& line)
    : ktIncidence(std::move(incidence)), first_(std::move(first)), second_(std::move(second)), line_(line) {}

// The preview point is a free engine point whose curve parameter says nothing about where
// it stands on these curves (a function graph would answer with its tangent at x = 0), so
// along them the line the draw view found under the pointer is shown.
bool ktTempIncidence::GetTangentLine(s_line& tangent) const {
    const HBGObject curve = GetCurveObject();
    const int32_t code = curve ? curve->type_code() : 0;
    // The range test relies on the numeric order of the type codes: any code numbered between
    // these two also gets the given line.
    if (code == gtype::kFunction || code == gtype::kPolarFunction ||
        (code >= gtype::kLocus && code <= gtype::kDraggableParametricCurve)) {
        tangent = line_;
        return true;
    }
    return ktIncidence::GetTangentLine(tangent);
}

// The parameter is the third component of the object's current value. A result of 0 may be a real
// parameter or mean that there was no basic geometric object, and callers cannot tell which.
HBReal GetPointCurveParameter(const HBGObject& point) {
    const gbasic_geomobj* basic = AsBasicGeomObj(point.AsPoint());
    return basic ? basic->current_value().r3 : HBReal(0.0);
}

// --- ktItemAllIncidenceVisitor ------------------------------------------------------------------

void ktItemAllIncidenceVisitor::Report(const HBGObject& point, const HBGObject& curve) {
    // The visits pass handles on unchecked and rely on this test, so OnIncidence may count on both
    // being present.
    if (point && curve) OnIncidence(point, curve);
}

// An edge between two points has no curve object and is therefore not reported.
void ktItemAllIncidenceVisitor::VisitIncidence(ktIncidence& item, const ktItemWeakRef& /*self*/) {
    Report(item.GetPointObject(), item.GetCurveObject());
}

void ktItemAllIncidenceVisitor::VisitLineSegment(ktLineSegment& item,
                                                 const ktItemWeakRef& /*self*/) {
    // One handle serves both reports, start point first; a missing end point drops its own pair
    // and leaves the other.
    const HBGObject segment = item.GetEngineObject();
    Report(HBGObject(item.GetStartPointObject()), segment);
    Report(HBGObject(item.GetEndPointObject()), segment);
}

void ktItemAllIncidenceVisitor::VisitCircle(ktCircle& item, const ktItemWeakRef& /*self*/) {
    // A circle without a radius point yields an empty handle here and reports nothing.
    Report(HBGObject(item.GetRadiusPointObject()), item.GetEngineObject());
}

void ktItemAllIncidenceVisitor::VisitVector(ktVector& item, const ktItemWeakRef& /*self*/) {
    const HBGObject vector = item.GetEngineObject();
    Report(HBGObject(item.GetStartPointObject()), vector);
    Report(HBGObject(item.GetEndPointObject()), vector);
}

void ktItemAllIncidenceVisitor::VisitPointProportional(ktPointProportional& item, const ktItemWeakRef& /*self*/) {
    // The curve is the path the point was placed on, not the item's own engine object.
    Report(item.GetPointObject(), item.GetPathObject());
}

}  // namespace qb
