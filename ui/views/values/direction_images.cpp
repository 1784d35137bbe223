/*
 * Draws the slope and direction items of a line and hands out the targets that select and edit
 * them. DrawDirection runs DrawValue first, which tells the item how large the mark and the label
 * are, and then ComputeMark turns the item's vertex frame into device points that DrawMark
 * strokes. The derived images vary the text, its alignment and the edit request while sharing this
 * drawing path. Layer numbers double as part numbers, so highlighting and the targets can tell the
 * mark from the value.
 */
#include "ui/views/values/direction_images.h"

#include <cmath>

#include <wx/brush.h>

#include "doc/items/values/direction.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "engine/numeric/math_constants.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_style.h"
#include "ui/views/notation_label.h"
#include "ui/views/saved_pen_brush.h"
#include "ui/views/validators.h"

namespace qb {

namespace {

// These numbers are also compared with the part passed to GetHighlightStyle and held by the
// targets, so changing a layer here changes which clicks select what.
constexpr int kDirectionMarkLayer = 1;
constexpr int kDirectionValueLayer = 2;
constexpr int kDirectionOpenArrow = 0;

s_vector DirectionUnitAt(const HBReal& angle) {
    return s_vector(HBReal::Cos(angle), HBReal::Sin(angle));
}

}  // namespace

ktDirectionImage::ktDirectionImage(int size)
    : ktValueImage(ktValueRole::kMeasure, kDirectionValueLayer, size) {}

ktDirectionImage::ktDirectionImage(ktValueRole role, int size)
    : ktValueImage(role, kDirectionValueLayer, size) {}

int ktDirectionImage::GetDisplayFlags() const { return 0; }

void ktDirectionImage::Draw(dvDC* dc, const ViewTransform* view,
                            const ktItemWeakRef& item) const {
    DrawDirection(dc, view, item);
}

// Both PlaceLabel and ComputeMark take the radius from here, so the clearance the label is given
// matches the mark that is drawn. With a character width of 8 and an image size of 10 it is the
// world length of 40 + 10 = 50 pixels.
HBReal ktDirectionImage::BaseRadius(dvDC* dc, const ViewTransform& view,
                                    const ktDirection& item) const {
    const int k = GetItemCharWidth(dc, &view, &item);
    return view.PixelsToWorldLength(5 * k) + view.PixelsToWorldLength(GetSize());
}

// The item is locked here and again inside DrawValue, which takes the weak reference so that
// derived images can lock it as their own class.
void ktDirectionImage::DrawDirection(dvDC* dc, const ViewTransform* view,
                                     const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktDirection> item(reference);
    if (!item) return;
    DrawValueThenMark(
        *dc, view, *item,
        [&](dvMathStyle& style) { return DrawValue(dc, view, reference, style); },
        [&](const ktDisplayProperties& properties, const dvMathStyle&, const wxRect&) {
            // The value has already switched the shape set to its own layer, so the mark has to
            // switch it again before it draws anything.
            dc->GetShapeSet().SetLayer(kDirectionMarkLayer);
            ktDirectionMark mark;
            ComputeMark(*item, dc, *view, mark);
            dc->SetPen(MakeScaledPen(properties, item->GetDisplayKind(), view));
            dc->SetBrush(*wxTRANSPARENT_BRUSH);
            DrawMark(mark, dc, *item, GetItemCharWidth(dc, view, item.Get()));
        });
}

// Called once the text has been measured and before it is drawn. The radius and the extent must
// both be set before the position is asked for, since the attachment works from them.
s_point ktDirectionImage::PlaceLabel(dvDC& dc, const ViewTransform& view, ktDirection& item,
                                     const wxSize& size) const {
    // The attachment keeps the value clear of the mark from these two.
    item.SetArcRadius(BaseRadius(&dc, view, item));
    item.SetLabelExtent(LabelExtentOf(view, size));
    dc.GetShapeSet().SetLayer(kDirectionValueLayer);
    return item.GetAttachedPosition(false);
}

wxRect ktDirectionImage::DrawValue(dvDC* dc, const ViewTransform* view,
                                   const ktItemWeakRef& reference, dvMathStyle& style) const {
    if (dc == nullptr || view == nullptr) return wxRect();
    const ktItemLock<ktDirection> item(reference);
    if (!item) return wxRect();
    ktResult result;
    item->GetCurrentResult(result);
    // The callback receives the measured size, places the label and selects the value's layer, so
    // the text that follows lands in that layer. GetDisplayFlags is virtual, which lets a derived
    // image change the format without repeating this method.
    return DrawPlacedResult(dc, view, result, style, GetDisplayFlags(), [&](const wxSize& size) {
        return PlaceLabel(*dc, *view, *item, size);
    });
}

// Works out the points without drawing, but it does change the item: the outside flag is stored
// there so that the next drawing starts from it. Types other than slope and direction get p0
// alone, and DrawMark draws nothing for them.
void ktDirectionImage::ComputeMark(ktDirection& item, dvDC* dc, const ViewTransform& view,
                                   ktDirectionMark& mark) const {
    // A frame the item cannot give leaves the mark at the origin's image.
    ktDirectionVertexGeometry frame;
    item.GetVertexGeometry(frame);
    const s_point anchor(frame.vertex.x, frame.vertex.y);
    const HBReal base = BaseRadius(dc, view, item);
    mark.p0 = view.WorldToDevice(anchor);
    if (item.GetDirectionType() == ktDirection::kSlopeType) {
        // The hypotenuse, on the line, is one and a half radii long.
        const s_vector v = (base * HBReal(1.5)) * frame.secondRay;
        // The corner takes the horizontal part of v and p2 the whole of it. With a base of 40 and
        // a ray of (0.6, 0.8), v is (36, 48), so the run ends 36 to the right of the vertex and
        // the rise 48 above that, under a hypotenuse of 60.
        mark.p1 = view.WorldToDevice(anchor + s_vector(v.x, HBReal(0)));
        mark.p2 = view.WorldToDevice(anchor + v);
        return;
    }
    if (item.GetDirectionType() != ktDirection::kDirectionType) return;
    const int k = GetItemCharWidth(dc, &view, &item);
    HBReal r = base;
    // The rays reach four character widths past the arc, so the arc meets them before their ends.
    const HBReal e = view.PixelsToWorldLength(4 * k);
    const s_point q1 = anchor + (r + e) * frame.firstRay;
    const s_point q2 = anchor + (r + e) * frame.secondRay;
    const HBReal chord = Distance(q1, q2);
    mark.p1 = view.WorldToDevice(q1);
    mark.p2 = view.WorldToDevice(q2);
    // The angles are read back from the device points through the view, so the arc and heads
    // follow the rays as they are drawn.
    const HBReal a1 = view.DeviceToWorldVector(s_vector(mark.p1 - mark.p0)).Angle();
    const HBReal a2 = view.DeviceToWorldVector(s_vector(mark.p2 - mark.p0)).Angle();
    // The signed form keeps the short way round when the angles wrap: a raw difference of -340
    // degrees becomes +20.
    const HBReal d = HBReal::NormalizeAngleSigned(a2 - a1);
    const HBReal side = view.PixelsToWorldLength(static_cast<int>(std::trunc(1.5 * k)));
    // The angle an arrowhead spans on the arc.
    const HBReal alpha = chord > HBReal(0) ? d * HBReal::Reciprocal(chord) * side : HBReal(0);

    // The heads move outside as the rays close in, and back only once there is room again.
    bool outside = item.GetViewMark();
    if (outside && HBReal(4) * side < chord) outside = false;
    else if (!outside && HBReal(4) * side > chord) outside = true;
    item.SetViewMark(outside);

    const s_vector u1 = DirectionUnitAt(a1);
    const s_vector u2 = DirectionUnitAt(a2);
    if (outside) {
        HBReal eps;
        if (r > HBReal(0)) {
            // Five character widths divided by the radius is the angle of a tail about that long,
            // and the tangent stretches it somewhat. For 40 pixels on a radius of 50 that is
            // tan(0.8), about 1.03 radians. As the radius is those five widths plus the image
            // size, a positive size keeps the ratio below 1, short of the tangent's pole.
            eps = HBReal::Tan(view.PixelsToWorldLength(5 * k) * HBReal::Reciprocal(r));
        } else {
            r = HBReal(1.125) * r;
            eps = (HBReal(kHalfPi) - d) * HBReal(0.5);
        }
        mark.p3 = view.WorldToDevice(anchor + r * DirectionUnitAt(a1 - eps));
        mark.p4 = view.WorldToDevice(anchor + r * u1);
        mark.p5 = view.WorldToDevice(anchor + r * u2);
        mark.p6 = view.WorldToDevice(anchor + r * DirectionUnitAt(a2 + eps));
        // The heads' far ends lie on the arcs beyond the rays. Alpha carries the sign of d, so
        // these two expressions point away from the other ray whichever way the angle turns.
        mark.p7 = view.WorldToDevice(anchor + r * DirectionUnitAt(a1 - alpha));
        mark.p8 = view.WorldToDevice(anchor + r * DirectionUnitAt(a2 + alpha));
        mark.outside = true;
        return;
    }
    mark.p3 = view.WorldToDevice(anchor + r * u1);
    mark.p4 = view.WorldToDevice(anchor + r * u2);
    const bool reversed = d < HBReal(0);
    mark.p7 = view.WorldToDevice(anchor + r * DirectionUnitAt(reversed ? a1 - alpha : a1 + alpha));
    mark.p8 = view.WorldToDevice(anchor + r * DirectionUnitAt(reversed ? a2 + alpha : a2 - alpha));
    mark.outside = false;
}

// Expects points from ComputeMark for the same item, because the form is chosen again here from
// the item's type.
void ktDirectionImage::DrawMark(const ktDirectionMark& mark, dvDC* dc, const ktDirection& item,
                                int k) const {
    if (dc == nullptr) return;
    if (item.GetDirectionType() == ktDirection::kSlopeType) {
        // The run and the rise; an arrow shorter than its head is left out.
        dc->DrawFontArrow(mark.p0, mark.p1, kDirectionOpenArrow);
        dc->DrawFontArrow(mark.p1, mark.p2, kDirectionOpenArrow);
        return;
    }
    if (item.GetDirectionType() != ktDirection::kDirectionType) return;
    dc->DrawSegment(mark.p0, mark.p1);
    dc->DrawSegment(mark.p0, mark.p2);
    dc->DrawDeviceArc(mark.p3, mark.p4, mark.p0);
    // With the heads outside, p3 to p4 is just the tail before the first ray, and this second arc
    // is the tail after the other one. Otherwise the first arc spans the whole angle and p5 and p6
    // are unset.
    if (mark.outside) dc->DrawDeviceArc(mark.p5, mark.p6, mark.p0);
    const ktDisplayProperties& properties = item.GetDisplayProperties();
    // The brush turns solid only now: the arcs above were drawn with the transparent one, and the
    // heads need filling.
    dc->SetBrush(wxBrush(ToWxColour(properties.GetLineColor(item.GetDisplayKind())),
                         wxBRUSHSTYLE_SOLID));
    // This length must stay equal to the side used in ComputeMark, from which p7 and p8 were
    // derived.
    DrawAngleMarkHeads(*dc, mark, static_cast<int>(std::trunc(1.5 * k)));
}

bool ktDirectionImage::GetHighlightStyle(const ktItemWeakRef& reference, int part, int* width,
                                         wxColour* colour) const {
    const ktItemLock<ktDirection> item(reference);
    if (!item) return false;
    // A part other than these two is never reported as selected here, even when the whole item is.
    const bool selected = (part == kDirectionMarkLayer && item->IsVertexSelected()) ||
                          (part == kDirectionValueLayer && item->IsLabelSelected());
    return GetPartHighlightPen(selected, item->GetHighlightKind(), width, colour);
}

std::shared_ptr<ktItemTarget> ktDirectionImage::CreatePartTarget(const ktItemWeakRef& item,
                                                                 const wxRect&, int part) const {
    return std::make_shared<ktDirectionItemTarget>(item, part);
}

// --- Annotations -------------------------------------------------------------------------

ktDirectionAnnotationImage::ktDirectionAnnotationImage(int size)
    : ktDirectionImage(ktValueRole::kAnnotation, size) {}

int ktDirectionAnnotationImage::GetDisplayFlags() const { return ktResultDisplay::kCentred; }

// Typeset text takes the place of the solver result, but it still goes through PlaceLabel, so the
// attachment learns the radius and extent in the same way. Measuring and drawing share one style,
// which keeps the reserved extent true to the text.
wxRect ktDirectionAnnotationImage::DrawValue(dvDC* dc, const ViewTransform* view,
                                             const ktItemWeakRef& reference,
                                             dvMathStyle& style) const {
    if (dc == nullptr || view == nullptr) return wxRect();
    const ktItemLock<ktDirectionAnnotation> item(reference);
    if (!item) return wxRect();
    const MUIRef notation = item->GetLabel();
    if (!notation) return wxRect();
    const ktNotationLabel label;
    const s_point position = PlaceLabel(*dc, *view, *item, label.GetSize(dc, notation, style));
    return label.DrawAt(dc, notation, view->WorldToDevice(position), style, GetDisplayFlags());
}

std::shared_ptr<ktItemTarget> ktDirectionAnnotationImage::CreateTarget(const ktItemWeakRef& item,
                                                                       const wxRect& partBounds,
                                                                       int part) const {
    return MakeAnnotationTarget<ktDirectionAnnotation, ktDirectionAnnotationTarget>(
        item, partBounds, part);
}

// --- Constraints -------------------------------------------------------------------------

ktDirectionConstraintImage::ktDirectionConstraintImage(int size)
    : ktDirectionImage(ktValueRole::kConstraint, size) {}

int ktDirectionConstraintImage::GetDisplayFlags() const { return ktResultDisplay::kValueOnly; }

std::shared_ptr<ktItemTarget> ktDirectionConstraintImage::CreateTarget(const ktItemWeakRef& item,
                                                                       const wxRect& partBounds,
                                                                       int part) const {
    // The angle flag is set while the target is being made, so the request already carries it when
    // a click hands it out.
    return MakeConstraintTarget<ktDirectionConstraint, ktDirectionConstraintTarget>(
        item, partBounds, [](ktEditRequest& request) { request.SetAngleValueFlag(true); }, part);
}

int ktDirectionConstraintImage::ValidateEdit(ktDoc* document, const ktItemWeakRef&,
                                             const SymExpression& value, bool report) const {
    return ValidateScalarValue(document, value, report);
}

// --- Measures ----------------------------------------------------------------------------

ktDirectionMeasureImage::ktDirectionMeasureImage(int size)
    : ktDirectionImage(ktValueRole::kMeasure, size) {}

int ktDirectionMeasureImage::GetDisplayFlags() const { return ktResultDisplay::kNameAndValue; }

// --- Targets -----------------------------------------------------------------------------

bool ktDirectionItemTarget::IsItemSelected() const {
    const ktItemLock<ktDirection> item(GetItem());
    if (!item) return false;
    if (GetPart() == kDirectionMarkLayer) return item->IsVertexSelected();
    if (GetPart() == kDirectionValueLayer) return item->IsLabelSelected();
    // For the whole item one selected half is enough, whereas SelectItem sets or clears both
    // halves.
    return item->IsVertexSelected() || item->IsLabelSelected();
}

void ktDirectionItemTarget::SelectItem(bool select) {
    const ktItemLock<ktDirection> item(GetItem());
    if (!item) return;
    // The tests exclude the other part instead of naming their own, so a whole-item target (-1)
    // passes both while part 1 or 2 changes a single flag.
    if (GetPart() != kDirectionValueLayer) item->SetVertexSelected(select);
    if (GetPart() != kDirectionMarkLayer) item->SetLabelSelected(select);
}

// Repeated calls return the same request object, not a fresh one. An expired item yields none, so
// editing cannot start on something that has been deleted.
std::shared_ptr<ktEditRequest> ktDirectionValueTarget::CreateEditRequest(ktDoc*) {
    if (GetItem().expired()) return nullptr;
    if (GetPart() != kDirectionValueLayer && GetPart() != -1) return nullptr;
    return request_;
}

}  // namespace qb
