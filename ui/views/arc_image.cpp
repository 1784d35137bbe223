/*
 * Draws arcs, whole, in part or at a trial value of a variable. Each draw first asks whether the
 * arc's curve is a circle in the engine; if not, the call goes on to the polyline drawing of the
 * base class. For a circle the start, the end and the centre are worked out in world coordinates,
 * mapped to device points and passed to DrawArcOnDevice, where both ways of drawing meet. Items
 * arrive as weak references and are locked for the time of one call; a reference that no longer
 * locks draws nothing here.
 */
#include "ui/views/arc_image.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include "doc/items/arc.h"
#include "doc/items/circle.h"
#include "engine/graph/basic_value_evaluation.h"
#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_style.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {

constexpr int kArcLayer = 1;

// The engine circle under the arc; null when the arc, its curve item or the circle is gone
// or the curve is no circle.
gobject* SupportingCircle(const ktArc& arc) {
    // The lock ends with this function; callers use the returned pointer within the same draw and
    // do not store it.
    const ktItemLock<ktItem> curve(arc.GetCurve());
    if (!curve) return nullptr;
    return GObjectAsCircle(curve->GetEngineObject());
}

// For centre (1, 2) and radius 3, angle 0 gives (4, 2), the point to the right of the centre.
s_point PointOnCircleAt(const s_circle& circle, const HBReal& angle) {
    return s_point(circle.center.x + circle.radius * HBReal::Cos(angle),
                   circle.center.y + circle.radius * HBReal::Sin(angle));
}

// Counter-clockwise on the screen from start to end about the centre (device points), with
// the arc's scaled pen and no fill.
void DrawArcOnDevice(dvDC& dc, const ViewTransform& view, const ktArc& arc, const s_point& start,
                     const s_point& end, const s_point& centre) {
    const ktSavedPenBrush saved(dc);
    dc.GetShapeSet().SetLayer(kArcLayer);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(MakeScaledPen(arc.GetDisplayProperties(), arc.GetDisplayKind(), &view));
    dc.DrawDeviceArc(start, end, centre);
}

}  // namespace

bool ktArcImage::HasCircleSupport(const ktItemWeakRef& item) {
    const ktItemLock<ktArc> arc(item);
    return arc && SupportingCircle(*arc) != nullptr;
}

void ktArcImage::DrawRange(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item, const HBReal& from,
                           const HBReal& to) const {
    // Decided before the null check, so the base class receives dc and view just as they came.
    if (!HasCircleSupport(item)) {
        ktLineCacheItemImage::DrawRange(dc, view, item, from, to);
        return;
    }
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktArc> arc(item);
    if (!arc) return;
    const gobject* circleObject = SupportingCircle(*arc);
    if (circleObject == nullptr) return;
    const s_circle circle = circleObject->as_circle();
    s_point start;
    s_point end;
    // Equal angles mean the whole arc, whose ends come from the arc itself. Otherwise both ends
    // are computed on the circle.
    if (from == to) {
        arc->GetPoint1Position(start);
        arc->GetPoint2Position(end);
    } else {
        start = PointOnCircleAt(circle, from);
        end = PointOnCircleAt(circle, to);
    }
    DrawArcOnDevice(*dc, *view, *arc, view->WorldToDevice(start), view->WorldToDevice(end),
                    view->WorldToDevice(circle.center));
}

// Works in two steps: take the angles of the ends on the present circle, then put them on the
// circle evaluated at the trial value. With centre (0, 0) and a radius growing from 2 to 3, ends
// at (2, 0) and (0, 2) are drawn at (3, 0) and (0, 3). The items themselves are not changed.
void ktArcImage::DrawDragged(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                             const ktItem::ItemLookup* lookup, const SymScalar& variable,
                             const HBReal& trialValue) const {
    if (!HasCircleSupport(item)) {
        ktLineCacheItemImage::DrawDragged(dc, view, item, lookup, variable, trialValue);
        return;
    }
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktArc> arc(item);
    if (!arc) return;
    // The trial circle is built from the circle item's centre and radius point, so the curve has
    // to lock as a ktCircle too.
    const ktItemLock<ktCircle> circleItem(arc->GetCurve());
    const gobject* circleObject = SupportingCircle(*arc);
    if (!circleItem || circleObject == nullptr) return;

    // The angles of the ends on the circle as it is now.
    s_point a;
    s_point b;
    arc->GetPoint1Position(a);
    arc->GetPoint2Position(b);
    s_point foot;
    HBReal angleA(0.0);
    HBReal angleB(0.0);
    // Only the angles are wanted; foot merely takes the projected point and is overwritten by the
    // second call.
    circleObject->project_point(foot, a, angleA);
    circleObject->project_point(foot, b, angleB);

    // The circle its centre and through-point make at the trial value.
    const SymBasicGeomObj* centreObject = SymBasicGeomObjOf(circleItem->GetCenterObject());
    const SymBasicGeomObj* pointObject = SymBasicGeomObjOf(circleItem->GetRadiusPointObject());
    if (centreObject == nullptr || pointObject == nullptr) return;
    const SymScalar variables[] = {variable};
    const HBReal values[] = {trialValue};
    const VariableValues at{variables, values};
    s_point centre;
    s_point through;
    // If either point has no value at the trial value, nothing is drawn for it.
    if (!EvaluatePointAt(*centreObject, at, centre) || !EvaluatePointAt(*pointObject, at, through)) return;
    // The radius is the distance of the two points: centre (1, 1) and through-point (4, 5) give 5.
    const s_circle trial(centre, (through - centre).Length());
    DrawArcOnDevice(*dc, *view, *arc, view->WorldToDevice(PointOnCircleAt(trial, angleA)),
                    view->WorldToDevice(PointOnCircleAt(trial, angleB)), view->WorldToDevice(centre));
}

}  // namespace qb
