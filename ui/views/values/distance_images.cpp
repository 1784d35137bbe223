/*
 * Draws a distance item as a value with a dimension mark, and supplies the targets for editing it.
 * DrawWithKind draws the value first, because the mark needs the value's device box to break its
 * line around it. DrawMarkInside then tries the layout with arrowheads between the extension
 * lines; when it reports too little room, DrawMarkOutside draws the heads from outside, pointing
 * in. Both layouts start from the same DimensionFrame, computed in world units and converted to
 * the device when drawn. The derived images change the text, the flags and the request a click
 * gets.
 */
#include "ui/views/values/distance_images.h"

#include <cmath>

#include <wx/brush.h>

#include "doc/items/attachment_behavior.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/values/distance.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/line_items.h"
#include "engine/numeric/curve_intersections.h"
#include "engine/numeric/s_line.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_style.h"
#include "ui/views/notation_label.h"
#include "ui/views/saved_pen_brush.h"
#include "ui/views/validators.h"

namespace qb {

namespace {

// The numbers also serve as parts: CreateEditRequest below refuses part 0, the mark.
constexpr int kDistanceMarkLayer = 0;
constexpr int kDistanceValueLayer = 1;
constexpr double kDistanceHeadHalfAngle = 30.0;
constexpr int kDistanceFilledHead = 1;

// The world geometry both layouts of the dimension mark start from.
struct DimensionFrame {
    s_point p[2];  // the measured points
    s_point q[2];  // the ends of the dimension line, through the label's projection
    s_vector offset;     // from the measured points to the dimension line
    HBReal ext;          // the extension lines' overhang (cw pixel diagonals)
    s_vector extension;  // ext along the normal towards the label
    s_vector deviceDirection;  // unit, on the device, from the first point to the second
};

// Builds the frame from the item's two end points and the label position. For points (0, 0) and
// (10, 0) with the label at (4, -3), the normal ends up as (0, -1) whichever side it started on,
// the height is 3, and the dimension line runs from (0, -3) to (10, -3).
DimensionFrame MakeDimensionFrame(const ktDistance& item, const ViewTransform& view,
                                  const s_point& position, int cw) {
    DimensionFrame frame;
    item.GetEndPoint(frame.p[0], 0);
    item.GetEndPoint(frame.p[1], 1);
    s_vector direction = frame.p[1] - frame.p[0];
    direction.Normalize();
    s_vector normal = direction.UnitNormal();
    normal.Normalize();
    s_vector toLabel = position - Midpoint(frame.p[0], frame.p[1]);
    toLabel.Normalize();
    // The mark lies on the label's side of the measured points.
    if (Dot(normal, toLabel) < HBReal(0)) normal = normal.Negated();
    const HBReal height = DistancePointToSegment(position, frame.p[0], frame.p[1]);
    frame.offset = height * normal;
    frame.q[0] = frame.p[0] + frame.offset;
    frame.q[1] = frame.p[1] + frame.offset;
    // The overhang is tied to pixels, so it keeps its size on screen at any zoom. With square
    // pixels and a character width of 8 it is about 11.3 pixels, 8 times the diagonal.
    frame.ext = HBReal(cw) * view.WorldSizeOfPixel().Length();
    frame.extension = frame.ext * normal;
    // Arrowheads and leaders are laid out on the device, so the direction is converted and then
    // made unit length again, as the view's scale would otherwise remain in it.
    frame.deviceDirection = view.WorldToDeviceVector(direction);
    frame.deviceDirection.Normalize();
    return frame;
}

// |magnitude| with the sign of the reference (a reference of 0 counts as positive).
HBReal WithSignOf(const HBReal& magnitude, const HBReal& reference) {
    const HBReal size = HBReal::Abs(magnitude);
    return reference >= HBReal(0) ? size : HBReal::Negate(size);
}

}  // namespace

// Answers the vector from the value's centre to the point where the dimension line may resume, on
// the side of d0; its opposite serves the other side. The box is widened by a margin with rounded
// corners, and the ray from its centre is followed to that outline. A zero vector means no gap.
s_vector ValueGap(const ktItem& item, const s_point& d0, const s_point& d1, const wxRect& box,
                  int cw) {
    const int lineWidth = item.GetDisplayProperties().GetLineWidth(item.GetDisplayKind());
    // The line width is part of the margin, so a thick line does not touch the text. A character
    // width of 8 and a line width of 1 give 5 pixels.
    const double margin = std::trunc(cw * 0.5 + lineWidth);
    const HBReal m(margin);
    const HBReal hx(box.width * 0.5);
    const HBReal hy(box.height * 0.5);
    s_vector u = d0 - d1;
    u.Normalize();
    const s_vector none(HBReal(0), HBReal(0));
    // Compares the ray's slope with the box's diagonal to choose the side it crosses. For a 40 by
    // 20 box and a horizontal ray the test fails, and the side branch below returns 20 + 5 = 25
    // pixels along x.
    if (HBReal::Abs(hx * u.y) > HBReal::Abs(hy * u.x)) {
        // The ray leaves the box through its top or bottom side.
        const HBReal s = hy + m;
        // The flat side only counts while the crossing stays within the box's own width; past that
        // the ray meets the rounded corner and falls through to the code below.
        if (HBReal::Abs(s * u.x) < HBReal::Abs(hx * u.y)) {
            if (IsNearlyZero(u.y)) return none;
            return s_vector(WithSignOf(u.x * s / u.y, u.x), WithSignOf(s, u.y));
        }
    } else {
        // Through its left or right side.
        const HBReal s = hx + m;
        if (HBReal::Abs(s * u.y) < HBReal::Abs(hy * u.x)) {
            if (IsNearlyZero(u.x)) return none;
            return s_vector(WithSignOf(s, u.x), WithSignOf(u.y * s / u.x, u.y));
        }
    }
    // Through the rounded corner in the ray's quadrant.
    const s_vector corner(WithSignOf(hx, u.x), WithSignOf(hy, u.y));
    // The corner is a circle of radius m around the box's corner, and c is the ray's distance from
    // its centre. With half sizes 20 and 10, m = 5 and u = (0.8, 0.6), c is 4 and the projection
    // 22, so the far crossing lies at 22 + 3 = 25 along the ray, or (20, 15). That is also where
    // the flat top ends, so the outline has no jump.
    const HBReal c = HBReal::Abs(Cross(corner, u));
    if (!(c < m)) return none;
    return (HBReal::Abs(Dot(corner, u)) + HBReal::Sqrt(m * m - c * c)) * u;
}

// --- The plain image -----------------------------------------------------------------

ktDistanceImage::ktDistanceImage(int size)
    : ktValueImage(ktValueRole::kSolverValue, kDistanceValueLayer, size) {}

ktDistanceImage::ktDistanceImage(ktValueRole role, int size)
    : ktValueImage(role, kDistanceValueLayer, size) {}

int ktDistanceImage::GetDisplayFlags() const { return 0; }

void ktDistanceImage::Draw(dvDC* dc, const ViewTransform* view,
                           const ktItemWeakRef& reference) const {
    const ktItemLock<ktItem> item(reference);
    // The kind goes in as a parameter and affects only the fill of the arrowheads; the pen in
    // DrawWithKind still follows the item's own display kind.
    if (item) DrawWithKind(dc, view, reference, GetMarkKind(*item));
}

void ktDistanceImage::DrawWithKind(dvDC* dc, const ViewTransform* view,
                                   const ktItemWeakRef& reference, int displayKind) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktDistance> item(reference);
    if (!item) return;
    DrawValueThenMark(
        *dc, view, *item,
        [&](dvMathStyle& style) { return DrawValue(dc, view, reference, style); },
        [&](const ktDisplayProperties& properties, const dvMathStyle& style, const wxRect& box) {
            // Read again after the value is drawn, because DrawValue here updates the clearance
            // and extent that the position depends on.
            const s_point position = item->GetAttachedPosition(false);
            if (style.GetFont().IsOk()) dc->SetFont(style.GetFont());
            dc->GetShapeSet().SetLayer(kDistanceMarkLayer);
            dc->SetPen(MakeScaledPen(properties, item->GetDisplayKind(), view));
            dc->SetBrush(wxBrush(ToWxColour(properties.GetLineColor(displayKind)),
                                 wxBRUSHSTYLE_SOLID));
            // A false answer comes before anything has been drawn, so the outside layout never
            // lands on top of half an inside one.
            if (!DrawMarkInside(dc, item.Get(), view, position, box)) {
                DrawMarkOutside(dc, item.Get(), view, position, box);
            }
        });
}

wxRect ktDistanceImage::DrawValue(dvDC* dc, const ViewTransform* view,
                                  const ktItemWeakRef& reference, dvMathStyle& style) const {
    if (dc == nullptr || view == nullptr) return wxRect();
    const ktItemLock<ktDistance> item(reference);
    if (!item) return wxRect();
    ktResult result;
    item->GetCurrentResult(result);
    return DrawPlacedResult(dc, view, result, style, GetDisplayFlags(), [&](const wxSize& size) {
        // The placement keeps the label half a character clear of the mark, and knows how
        // large the label is so that it never covers the measured points.
        const int cw = GetItemCharWidth(dc, view, item.Get());
        // The item may have another kind of attachment, or none; then just the extra clearance is
        // skipped. The half width is an integer division, so 7 gives 3 pixels.
        const auto placement =
            std::dynamic_pointer_cast<ktTwoPointAttachment>(item->GetBehavior());
        if (placement) placement->SetExtraClearance(view->PixelsToWorldLength(cw / 2));
        item->SetLabelExtent(LabelExtentOf(*view, size));
        dc->GetShapeSet().SetLayer(kDistanceValueLayer);
        // Asked for last, once the clearance and the extent are in place.
        return item->GetAttachedPosition(false);
    });
}

// Answers true when the mark is finished, including the cases where there is nothing to draw, and
// false only when the line is too short for this layout.
bool ktDistanceImage::DrawMarkInside(dvDC* dc, ktDistance* item, const ViewTransform* view,
                                     s_point position, wxRect box) const {
    if (dc == nullptr || item == nullptr || view == nullptr) return true;
    const int cw = GetItemCharWidth(dc, view, item);
    const DimensionFrame frame = MakeDimensionFrame(*item, *view, position, cw);
    // Room for a head, which is one character width long, and half a width of line behind it.
    const HBReal spare(std::trunc(1.5 * cw));
    const s_point d0 = view->WorldToDevice(frame.q[0]);
    const s_point d1 = view->WorldToDevice(frame.q[1]);
    // Both ends on the same device point leave no line to draw, and true keeps the outside layout
    // from being tried.
    if (d0.x.GetValue() == d1.x.GetValue() && d0.y.GetValue() == d1.y.GetValue()) return true;
    const s_vector gap = ValueGap(*item, d0, d1, box, cw);
    const s_point middle = (d0 + d1) * HBReal(0.5);
    s_vector u = d0 - d1;
    u.Normalize();
    const s_point label = view->WorldToDevice(position);
    // The label need not sit over the middle, so its offset is projected onto the line and the
    // break is centred there.
    const s_vector along = Dot(label - middle, u) * u;
    const s_point centre = middle + along;
    // The half of the line on the label's side is the tighter one, so it alone is tested. On a 100
    // pixel line with a gap of 25 and a spare of 12, a label 10 pixels off the middle needs 47 of
    // the 50 available and fits; at 14 pixels it needs 51 and does not.
    if (gap.Length() + along.Length() + spare > (d0 - d1).Length() * HBReal(0.5)) return false;
    // The dimension line, broken around the value.
    dc->DrawSegment(d0, centre + gap);
    dc->DrawSegment(d1, centre - gap);
    for (int i = 0; i < 2; ++i) {
        if (!DrawLineExtension(*dc, *item, *view, i, frame.q[i], frame.ext)) {
            // From ext off the measured point to ext beyond the dimension line.
            dc->DrawSegment(view->WorldToDevice(frame.p[i] + frame.extension),
                            view->WorldToDevice(frame.q[i] + frame.extension));
        }
    }
    // Inside, each head points away from the other end, towards its own extension line.
    dc->DrawArrowhead(d0, frame.deviceDirection.Negated(), kDistanceHeadHalfAngle, cw,
                      kDistanceFilledHead);
    dc->DrawArrowhead(d1, frame.deviceDirection, kDistanceHeadHalfAngle, cw, kDistanceFilledHead);
    return true;
}

// Reached after the inside layout has refused. The value's box is not needed, since the line
// between the points is left out and only the leaders outside them are drawn.
void ktDistanceImage::DrawMarkOutside(dvDC* dc, ktDistance* item, const ViewTransform* view,
                                      s_point position, wxRect) const {
    if (dc == nullptr || item == nullptr || view == nullptr) return;
    const int cw = GetItemCharWidth(dc, view, item);
    const DimensionFrame frame = MakeDimensionFrame(*item, *view, position, cw);
    // With the dimension line within two character widths of the measured points there is no room
    // to shift it inwards, so no mark is drawn at all.
    if (!(view->WorldToDeviceVector(frame.offset).Length() > HBReal(2 * cw))) return;
    // The dimension line moves two overhangs towards the measured points, so that the
    // leaders stay clear of the value.
    const s_vector inward = HBReal(2) * frame.extension;
    const s_point r[2] = {frame.q[0] - inward, frame.q[1] - inward};
    const s_point f0 = view->WorldToDevice(r[0]);
    const s_point f1 = view->WorldToDevice(r[1]);
    for (int i = 0; i < 2; ++i) {
        if (!DrawLineExtension(*dc, *item, *view, i, r[i], frame.ext)) {
            // Ends one overhang beyond the shifted line. With a height of 50 and an overhang of
            // 11, the dimension line sits at 28 and this segment runs from 11 to 39.
            dc->DrawSegment(view->WorldToDevice(frame.p[i] + frame.extension),
                            view->WorldToDevice(frame.q[i] - frame.extension));
        }
    }
    // The direction is a device unit vector, so the leader is two character widths in pixels. It
    // comes from outside each point, with its head pointing at the other one.
    const s_vector leader = HBReal(2 * cw) * frame.deviceDirection;
    dc->DrawSegment(f0 - leader, f0);
    dc->DrawArrowhead(f0, frame.deviceDirection, kDistanceHeadHalfAngle, cw, kDistanceFilledHead);
    dc->DrawSegment(f1, f1 + leader);
    dc->DrawArrowhead(f1, frame.deviceDirection.Negated(), kDistanceHeadHalfAngle, cw,
                      kDistanceFilledHead);
}

// Stands in for an extension line when the measured end belongs to a line item: that line is
// prolonged to ext past the target. False means there is no parent line and the caller must draw
// its own segment; true means the end is dealt with, even if nothing was drawn.
bool ktDistanceImage::DrawLineExtension(dvDC& dc, const ktDistance& item,
                                        const ViewTransform& view, int index,
                                        const s_point& target, const HBReal& ext) {
    const ktItemLock<ktLine> line = item.GetParentLine(index);
    if (!line) return false;
    s_point start;
    s_point end;
    const bool hasStart = line->GetStartPosition(start);
    const bool hasEnd = line->GetEndPosition(end);
    // A line with neither end already runs through the target, so there is nothing to prolong.
    if (!hasStart && !hasEnd) return true;
    const s_vector direction = line->GetDirection();
    // Continue the line from its end nearer the mark.
    s_point from = start;
    s_vector outward = direction.Negated();
    // Only ends that exist are compared or used, and a tie stays with the start. The outward
    // direction is switched together with the end, because the two must always match.
    if (!hasStart || (hasEnd && (target - start).Length() > (target - end).Length())) {
        from = end;
        outward = direction;
    }
    const s_point reach = target + ext * outward;
    // Draws only when the line stops short. For a line from (0, 0) to (10, 0) and an overhang of
    // 2, a target at x = 14 gives a segment from 10 to 16, while one at x = 6 gives a reach of 8,
    // already covered.
    if (Dot(reach - from, outward) > HBReal(0)) {
        dc.DrawSegment(view.WorldToDevice(from), view.WorldToDevice(reach));
    }
    return true;
}

// --- Annotations -------------------------------------------------------------------------

ktDistanceAnnotationImage::ktDistanceAnnotationImage(int size)
    : ktDistanceImage(ktValueRole::kAnnotation, size) {}

int ktDistanceAnnotationImage::GetDisplayFlags() const { return ktResultDisplay::kCentred; }

wxRect ktDistanceAnnotationImage::DrawValue(dvDC* dc, const ViewTransform* view,
                                            const ktItemWeakRef& reference,
                                            dvMathStyle&) const {
    if (dc == nullptr || view == nullptr) return wxRect();
    const ktItemLock<ktDistanceAnnotation> item(reference);
    if (!item) return wxRect();
    const MUIRef notation = item->GetLabel();
    if (!notation) return wxRect();
    dc->GetShapeSet().SetLayer(kDistanceValueLayer);
    // The text gets a style made from the item itself, and the caller's style is left untouched.
    dvMathStyle style = MakeItemMathStyle(item.Get(), view);
    const ktNotationLabel label;
    return label.DrawVisible(dc, notation, view->WorldToDevicePoint(item->GetAttachedPosition(false)),
                             style, GetDisplayFlags());
}

std::shared_ptr<ktItemTarget> ktDistanceAnnotationImage::CreateTarget(
    const ktItemWeakRef& item, const wxRect& partBounds, int part) const {
    const ktItemLock<ktDistanceAnnotation> annotation(item);
    if (!annotation) return nullptr;
    // The request is made together with the target and held by it, so later clicks on that target
    // share one object.
    auto request = std::make_shared<ktEditRequestAnnotation>(item, partBounds, wxString());
    return std::make_shared<ktDistanceAnnotationTarget>(item, part, std::move(request));
}

// --- Constraints -------------------------------------------------------------------------

ktDistanceConstraintImage::ktDistanceConstraintImage(int size)
    : ktDistanceImage(ktValueRole::kConstraint, size) {}

int ktDistanceConstraintImage::GetDisplayFlags() const { return ktResultDisplay::kCentred; }

std::shared_ptr<ktItemTarget> ktDistanceConstraintImage::CreateTarget(
    const ktItemWeakRef& item, const wxRect& partBounds, int part) const {
    // PrepareRequest is handed over as a callback, so the image can adjust the request while the
    // target is being made.
    return MakeConstraintTarget<ktDistanceConstraint, ktDistanceConstraintTarget>(
        item, partBounds, [this](ktEditRequest& request) { PrepareRequest(request); }, part);
}

int ktDistanceConstraintImage::ValidateEdit(ktDoc* document, const ktItemWeakRef&,
                                            const SymExpression& value, bool report) const {
    return ValidateLengthValue(document, value, report);
}

// --- Measures ----------------------------------------------------------------------------

ktDistanceMeasureImage::ktDistanceMeasureImage(int size)
    : ktDistanceImage(ktValueRole::kMeasure, size) {}

int ktDistanceMeasureImage::GetDisplayFlags() const { return ktResultDisplay::kNameAndValue; }

std::shared_ptr<ktItemTarget> ktDistanceMeasureImage::CreateTarget(const ktItemWeakRef& item,
                                                                   const wxRect& partBounds,
                                                                   int) const {
    // The part is ignored, so a click on the mark offers the output name just as one on the value
    // does.
    return std::make_shared<ktOutputNameTarget>(item, partBounds);
}

// --- Targets -----------------------------------------------------------------------------

std::shared_ptr<ktEditRequest> ktDistanceValueTarget::CreateEditRequest(ktDoc*) {
    // A click on the mark edits nothing; the value and the whole item (-1) both return the request
    // stored at construction.
    if (GetPart() == 0) return nullptr;
    return request_;
}

}  // namespace qb
