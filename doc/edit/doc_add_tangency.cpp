// ktDoc: tangencies, tangents to curves and proportional points. "Add Tangency" ties two
// existing elements (a line and a curve, or two circles) with the engine's tangency;
// "Add Tangent to Curve" builds a new line through a point and ties it to the curve, as
// one undoable step; "Add Point Proportionality" holds a point at a proportion along a
// line or curve. The tangency and the tangent hold back symbolic work while they make
// their several items, so that nothing is evaluated half-way.

#include "doc/edit/equivalence_search.h"
#include "doc/edit/item_add_steps.h"
#include "doc/edit/selection_type_combos.h"
#include "doc/items/circle.h"
#include "doc/items/conic.h"
#include "doc/items/point.h"
#include "doc/items/values/point_proportional.h"
#include "doc/items/tangency.h"
#include "doc/model/selection_type.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/expr/sym_expression.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_ellipse.h"

#include <wx/intl.h>

#include <cmath>

namespace qb {

namespace {

// Sets the document's symbolic hold for the life of the scope and gives back the value it
// had, on every way out.
class TangencySymbolicHold {
  public:
    explicit TangencySymbolicHold(ktDoc& document) : document_(document), saved_(document.GetSymbolicHold()) {
        document_.SetSymbolicHold(true);
    }
    ~TangencySymbolicHold() { document_.SetSymbolicHold(saved_); }
    TangencySymbolicHold(const TangencySymbolicHold&) = delete;
    TangencySymbolicHold& operator=(const TangencySymbolicHold&) = delete;

  private:
    ktDoc& document_;
    bool saved_;
};

HBGObject TangencyItemObject(const ktItemWeakRef& item) {
    const ktItemPtr locked = item.lock();
    return locked ? locked->GetEngineObject() : HBGObject();
}

// A point that lies inside a conic has no tangent through it: its conic value has the
// sign of a focus's (strictly; a point on the curve has the value 0).
bool IsPointInsideConic(const s_ellipse& conic, const s_point& p) {
    s_vector one;
    s_vector two;
    conic.Foci(one, two);
    // The focus of a parabola is its second defining point; the others' foci lie inside.
    const s_point focus = conic.kind == ConicKind::Parabola ? s_point(two) : s_point(one);
    const auto value = [&conic](const s_point& q) {
        const double x = q.x.GetValue();
        const double y = q.y.GetValue();
        const auto& c = conic.coef;
        return c[0].GetValue() * x * x + c[1].GetValue() * y * y + 2.0 * c[2].GetValue() * x * y +
               2.0 * c[3].GetValue() * x + 2.0 * c[4].GetValue() * y + c[5].GetValue();
    };
    const double atPoint = value(p);
    const double atFocus = value(focus);
    const double tolerance = 1e-9 * (1.0 + std::fabs(atFocus));
    return std::fabs(atPoint) > tolerance && (atPoint > 0.0) == (atFocus > 0.0);
}


}  // namespace

ktItemWeakRef ktDoc::AddTangency(const ktItemWeakRef& first, const ktItemWeakRef& second,
                                 const ktItemWeakRef& point) {
    TangencySymbolicHold symbolicHold(*this);
    const ktItemPtr firstItem = first.lock();
    const ktItemPtr secondItem = second.lock();
    const HBGObject a = firstItem ? firstItem->GetEngineObject() : HBGObject();
    const HBGObject b = secondItem ? secondItem->GetEngineObject() : HBGObject();
    if (!a || !b || itemSet_ == nullptr) return {};
    if (!IsTangencySelection(FindSelectionType(first, second))) return {};

    FindEquivalentTangencyVisitor search(this, a, b);
    const ktItemWeakRef existing = FindAndShowEquivalent(search);
    if (!existing.expired()) return existing;

    ConstraintScope scope(this, wxS("Add Tangency"));
    constraint_engine* engine = GetEngine();
    HBGObject object;
    const bool firstIsCurve = GObjectAsLocus(a) != nullptr;
    if (firstIsCurve || GObjectAsLocus(b) != nullptr) {
        // A curve's tangent touches it at a point of tangency; without one given, a new
        // point where the user picked the curve.
        const ktItemPtr& curveItem = firstIsCurve ? firstItem : secondItem;
        HBGObject pointObject = TangencyItemObject(point);
        if (!pointObject) pointObject = TangencyItemObject(AddPoint(curveItem->GetAnchor(), HBReal(0.0)));
        if (!pointObject) return {};
        object = firstIsCurve ? engine->AddCurveTangent(a, pointObject, b) : engine->AddCurveTangent(b, pointObject, a);
    } else {
        // The engine takes a central conic as the second object.
        const bool conicFirst = a->type_code() == gtype::kCentralConic;
        object = conicFirst ? engine->AddTangencyHandle(b, a) : engine->AddTangencyHandle(a, b);
    }
    if (!object) return {};
    auto tangency = std::make_shared<ktTangency>(object, point);
    return EnterScopedItem(*this, scope, tangency);
}

wxString ktDoc::GetTangentRefusal(const ktItemWeakRef& curve, const ktItemWeakRef& point) const {
    const ktItemPtr curveItem = curve.lock();
    const HBGObject curveObject = curveItem ? curveItem->GetEngineObject() : HBGObject();
    if (!curveObject) return _("The curve has no place in the figure.");
    const int32_t code = curveObject->type_code();
    const bool circle = code == gtype::kCircle;
    const bool conic = code == gtype::kCentralConic;
    if (!circle && !conic && GObjectAsLocus(curveObject) == nullptr)
        return _("Tangents can be drawn to circles, conics and curves only.");
    // Without a point the tangent touches the curve where the user picked it.
    const ktItemLock<ktPoint> pointItem(point);
    if (!pointItem) return wxString();
    const s_point p = pointItem->GetPositionOrOrigin();
    if (circle) {
        const s_circle numeric = curveObject->as_circle();
        const double radius = std::fabs(numeric.radius.GetValue());
        const double distance = Distance(numeric.center, p).GetValue();
        if (distance < radius - 1e-9 * std::max(1.0, radius))
            return _("The point lies inside the circle: no tangent passes through it.");
    } else if (conic) {
        s_ellipse numeric;
        if (curveObject->numeric_conic(numeric) && IsPointInsideConic(numeric, p))
            return _("The point lies inside the conic: no tangent passes through it.");
    }
    return wxString();
}

ktItemWeakRef ktDoc::AddTangentToCurve(const ktItemWeakRef& curve, const ktItemWeakRef& point) {
    // A tangent that cannot exist makes nothing, not even a step.
    if (!GetTangentRefusal(curve, point).IsEmpty() || itemSet_ == nullptr) return {};
    TangencySymbolicHold symbolicHold(*this);
    const ktItemPtr curveItem = curve.lock();
    const ktItemPtr given = point.lock();
    CommandScope step(this, wxGetTranslation(wxS("Add Tangent to Curve")));
    UpdateLock hold(this);

    // Without a point, one on the curve where the user picked it.
    ktItemWeakRef pointRef = point;
    if (!ktItemLock<ktPoint>(pointRef)) {
        pointRef = AddPoint(curveItem->GetAnchor(), HBReal(0.0));
        AddIncidence(pointRef, curve);
    }
    const ktItemLock<ktPoint> pointItem(pointRef);
    if (!pointItem) return {};
    const s_point p = pointItem->GetPositionOrOrigin();
    const HBGObject curveObject = curveItem->GetEngineObject();
    const HBGObject pointObject = pointItem->GetEngineObject();

    // A first guess the solver then turns into the tangent: for a circle or conic the
    // line through the point across the radius from the centre, for other curves an axis
    // line through the point.
    s_line guess;
    bool throughPoint = false;
    const int32_t code = curveObject->type_code();
    if (code == gtype::kCircle || code == gtype::kCentralConic) {
        const s_point centre = code == gtype::kCircle ? ktItemLock<ktCircle>(curve)->GetCenterPosition()
                                                      : ktItemLock<ktConic>(curve)->GetCenterPosition();
        guess = s_line(p - centre, p);
        throughPoint = true;
    } else if (GObjectAsLocus(curveObject) != nullptr) {
        FindEquivalentIncidenceVisitor search(this, pointObject, curveObject);
        if (FindAndShowEquivalent(search).expired()) AddIncidence(pointRef, curve);
        guess = s_line(s_vector(HBReal(0.0), HBReal(1.0)), p);
    } else {
        return {};
    }

    const ktItemWeakRef line = AddLineInfinite(guess, {});
    if (line.expired()) return {};
    // The curve-tangent relation of a general curve ties the line to the point itself.
    if (throughPoint) AddIncidence(pointRef, line);
    AddTangency(curve, line, pointRef);
    step.SetDiscard(false);
    return line;
}

}  // namespace qb
