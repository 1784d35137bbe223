#include "ui/views/tangency_images.h"

#include "doc/items/values/angle_quadrant.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/display/display_property_keys.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/tangency.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_style.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {
constexpr int kTangencyMarkLayer = 0;
}  // namespace

ktTangencyImage::MarkGeometry ktTangencyImage::ComputeGeometry(const ktTangency& tangency, HBReal s) {
    // A fresh record each time: the item fills what it can compute.
    ktTangency::MarkRecord mark;
    tangency.ComputeMark(mark);
    MarkGeometry geometry;
    const s_point& a = mark.first;
    const s_point& b = mark.second;
    geometry.corner = mark.point;
    geometry.joinFrom = a;
    geometry.joinTo = b;
    const HBReal half = (b - a).Length() * HBReal(0.5);
    const s_vector w = mark.tangent.n.UnitNormal() * half;
    geometry.tangentFrom = s_point(mark.point - w);
    geometry.tangentTo = s_point(mark.point + w);
    // The first quadrant (in the order 0 to 3) whose first arm points from B towards A.
    for (int i = 0; i < 4; ++i) {
        const dvAngleQuadrant quadrant((i & 1) != 0, ((i >> 1) & 1) != 0);
        quadrant.GetArmDirections(mark.normal, mark.tangent, geometry.firstArm, geometry.secondArm);
        if (Dot(geometry.firstArm, a - b) > HBReal(0.0)) break;
    }
    // A square on the two arms.
    const s_vector& u = geometry.firstArm;
    s_vector n = u.UnitNormal();
    if (Dot(n, geometry.secondArm) < HBReal(0.0)) n = n.Negated();
    const s_point& c = geometry.corner;
    geometry.box[0] = s_point(c + u * s);
    geometry.box[1] = s_point(c + u * s + n * s);
    geometry.box[2] = s_point(c + n * s);
    return geometry;
}

void ktTangencyImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktTangency> tangency(reference);
    if (!tangency) return;
    // The box side is twice the item's character width.
    const HBReal side = view->PixelsToWorldLength(2 * GetItemCharWidth(dc, view, tangency.Get()));
    const MarkGeometry geometry = ComputeGeometry(*tangency, side);

    dc->GetShapeSet().SetLayer(kTangencyMarkLayer);
    const ktSavedPenBrush saved(*dc);
    const ktDisplayProperties& properties = tangency->GetDisplayProperties();
    const int kind = tangency->GetDisplayKind();
    dc->SetPen(MakeScaledPen(properties, kind, view));
    dc->DrawSegment(view->WorldToDevice(geometry.box[0]), view->WorldToDevice(geometry.box[1]));
    dc->DrawSegment(view->WorldToDevice(geometry.box[1]), view->WorldToDevice(geometry.box[2]));
    // The helper lines are dashed unless the item has a line style of its own.
    wxPen dashed = MakeScaledPen(properties, kind, view);
    if (!properties.HasAnyOf(ktPropertyMask::Of({kLineStyleFlag}))) SetPenLineStyle(dashed, line_style::kLongDash);
    dc->SetPen(dashed);
    dc->DrawSegment(view->WorldToDevice(geometry.joinFrom), view->WorldToDevice(geometry.joinTo));
    dc->DrawSegment(view->WorldToDevice(geometry.tangentFrom), view->WorldToDevice(geometry.tangentTo));
    dc->SetPen(*wxTRANSPARENT_PEN);
    DrawIcon(dc, tangency.Get(), view->WorldToDevicePoint(geometry.box[1]));
}

}  // namespace qb
