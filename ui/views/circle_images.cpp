/*
 * Draws a circle item as it stands, as an outline at a trial value of a variable, or as an arc
 * between two angles. The first two end in DrawCircleShape and differ in where the two defining
 * points come from: the item's stored positions or an evaluation of its engine objects. Either way
 * the distance between the points is the radius, which MakeCircleDeviceBox turns into a device
 * box. The three drawing entries return before touching the DC when the DC, the view or the item
 * is missing.
 */
#include "ui/views/circle_images.h"

#include <cmath>

#include <wx/pen.h>

#include "doc/items/circle.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "engine/graph/basic_value_evaluation.h"
#include "engine/graph/gobject.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_style.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {

constexpr int kCircleLayer = 1;

// The device centre and the device half-width and half-height of the circle's box.
struct CircleDeviceBox {
    s_point centre;
    s_vector half;
};

// The radius is a world length, sent through the view as the vector (r, r). A view that flips y
// returns a negative half-height, so both parts are made absolute: r = 2 at 50 pixels per unit
// gives (100, -100), then (100, 100). The callers subtract the half from the centre to find the
// top-left corner, which needs both parts non-negative.
CircleDeviceBox MakeCircleDeviceBox(const ViewTransform& view, const s_point& centre,
                                    const s_point& point) {
    const HBReal r = (point - centre).Length();
    const s_vector half = view.WorldToDeviceVector(s_vector(r, r));
    return {view.WorldToDevice(centre), s_vector(HBReal::Abs(half.x), HBReal::Abs(half.y))};
}

}  // namespace

void ktCircleImage::DrawCircleShape(dvDC& dc, const ViewTransform& view, const ktCircle& circle,
                                    s_point centre, s_point point, const wxBrush* brush) {
    const ktSavedPenBrush saved(dc);
    dc.GetShapeSet().SetLayer(kCircleLayer);
    const CircleDeviceBox box = MakeCircleDeviceBox(view, centre, point);
    const ktDisplayProperties& properties = circle.GetDisplayProperties();
    const int kind = circle.GetDisplayKind();
    dc.SetBrush(brush != nullptr ? *brush : MakeBrush(properties, kind));
    dc.SetPen(MakeScaledPen(properties, kind, &view));
    // The real corner and size: rounding is left to the clipping, which needs the exact
    // circle when the box is far larger than the view.
    dc.DrawClippedCircle(box.centre - box.half, HBReal(2) * box.half);
    dc.SetBrush(wxNullBrush);
}

void ktCircleImage::Draw(dvDC* dc, const ViewTransform* view,
                         const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktCircle> circle(reference);
    if (!circle) return;
    DrawCircleShape(*dc, *view, *circle, circle->GetCenterPosition(),
                    circle->GetRadiusPointPosition(), nullptr);
}

void ktCircleImage::DrawDragged(dvDC* dc, const ViewTransform* view,
                                const ktItemWeakRef& reference, const ktItem::ItemLookup*,
                                const SymScalar& variable, const HBReal& trialValue) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktCircle> circle(reference);
    if (!circle) return;
    const SymBasicGeomObj* centreObject = SymBasicGeomObjOf(circle->GetCenterObject());
    const SymBasicGeomObj* pointObject = SymBasicGeomObjOf(circle->GetRadiusPointObject());
    // The trial positions are evaluated from these objects, so without both of them nothing is
    // drawn.
    if (centreObject == nullptr || pointObject == nullptr) return;
    const SymScalar variables[] = {variable};
    const HBReal values[] = {trialValue};
    const VariableValues at{variables, values};
    s_point centre;
    s_point point;
    if (!EvaluatePointAt(*centreObject, at, centre) || !EvaluatePointAt(*pointObject, at, point)) {
        return;
    }
    // A real brush has to be passed, since null would make DrawCircleShape take the item's own
    // fill.
    const wxBrush outlineOnly(*wxTRANSPARENT_BRUSH);
    DrawCircleShape(*dc, *view, *circle, centre, point, &outlineOnly);
}

void ktCircleImage::DrawArcBetweenAngles(dvDC* dc, const ViewTransform* view,
                                         const ktItemWeakRef& reference, double startDegrees,
                                         double endDegrees) {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktCircle> circle(reference);
    if (!circle) return;
    const ktSavedPenBrush saved(*dc);
    dc->GetShapeSet().SetLayer(kCircleLayer);
    const CircleDeviceBox box = MakeCircleDeviceBox(*view, circle->GetCenterPosition(),
                                                    circle->GetRadiusPointPosition());
    const wxPoint corner(RoundHalfAway(box.centre.x - box.half.x),
                         RoundHalfAway(box.centre.y - box.half.y));
    // The corner is rounded but the size truncated: a centre at 200 with a half of 50.4 gives a
    // corner at 150 and a width of 100.
    const double width = std::trunc(2.0 * box.half.x.GetValue());
    // Converting a double beyond the int range is undefined, so a width that is not finite or
    // reaches 2e9 becomes a side of 0. The x half alone sets the side.
    const int side = std::isfinite(width) && std::fabs(width) < 2e9 ? static_cast<int>(width) : 0;
    dc->SetBrush(*wxTRANSPARENT_BRUSH);
    dc->SetPen(MakeScaledPen(circle->GetDisplayProperties(), circle->GetDisplayKind(), view));
    dc->DrawEllipticArc(corner, wxSize(side, side), startDegrees, endDegrees, true);
    dc->SetBrush(wxNullBrush);
}

}  // namespace qb
