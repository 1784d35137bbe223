/*
 * Draws a circle's radius value with its mark, and supplies the edit targets of the measure,
 * annotation and constraint variants. Draw picks the kind for the mark's pen and hands over to
 * DrawWithKind, which draws the value first because the value's device box decides where the mark
 * must break. The mark is then tried as a radius turned towards the label and, when that declines,
 * drawn as a leader from the circle. The derived classes change the role, the flags, the value's
 * drawing or the editing, and share the mark's geometry.
 */
#include "ui/views/values/radius_images.h"

#include <cmath>

#include <wx/brush.h>

#include "doc/items/circle.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"
#include "engine/numeric/transform.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_style.h"
#include "ui/views/item_target.h"
#include "ui/views/notation_label.h"
#include "ui/views/saved_pen_brush.h"
#include "ui/views/validators.h"
#include "ui/views/values/distance_images.h"

namespace qb {

namespace {

constexpr int kRadiusMarkLayer = 0;
// Also handed to ktValueImage as the value part, so the layer the value is drawn in and the part
// GetEditKind answers for annotations and constraints stay one number.
constexpr int kRadiusValueLayer = 1;
constexpr double kRadiusHeadHalfAngle = 15.0;
constexpr int kRadiusFilledHead = 1;

// The arrowhead's side: two and a half character widths.
int RadiusHeadSide(int cw) { return static_cast<int>(std::trunc(2.5 * cw)); }

}  // namespace

ktCircleRadiusImage::ktCircleRadiusImage(int size)
    : ktValueImage(ktValueRole::kSolverValue, kRadiusValueLayer, size) {}

// For the derived images, which bring their own role; the role settles the mark's pen kind and
// whether GetEditKind offers the value part.
ktCircleRadiusImage::ktCircleRadiusImage(ktValueRole role, int size)
    : ktValueImage(role, kRadiusValueLayer, size) {}

// DrawValue takes its flags from here, not from GetResultFlags of the base, so a variant changes
// its value's layout by overriding this method.
int ktCircleRadiusImage::GetDisplayFlags() const { return 0; }

// The lock as a plain ktItem serves to read the mark's kind; DrawWithKind locks again as
// ktCircleRadius, so an item of another class draws nothing.
void ktCircleRadiusImage::Draw(dvDC* dc, const ViewTransform* view,
                               const ktItemWeakRef& reference) const {
    const ktItemLock<ktItem> item(reference);
    if (item) DrawWithKind(dc, view, reference, GetMarkKind(*item));
}

void ktCircleRadiusImage::DrawWithKind(dvDC* dc, const ViewTransform* view,
                                       const ktItemWeakRef& reference, int displayKind) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktCircleRadius> item(reference);
    if (!item) return;
    // Where the label sat before this drawing placed it: the mark starts there.
    const s_point position = item->GetAttachedPosition(false);
    DrawValueThenMark(
        *dc, view, *item,
        [&](dvMathStyle& style) { return DrawValue(dc, view, reference, style); },
        [&](const ktDisplayProperties& properties, const dvMathStyle&, const wxRect& box) {
            // DrawValue leaves the value layer selected, so the mark has to select its own before
            // any segment is drawn.
            dc->GetShapeSet().SetLayer(kRadiusMarkLayer);
            // Unlike the distance marks: the pen follows the kind passed in, the head's fill
            // the item's own kind.
            dc->SetPen(MakeScaledPen(properties, displayKind, view));
            dc->SetBrush(wxBrush(ToWxColour(properties.GetLineColor(item->GetDisplayKind())),
                                 wxBRUSHSTYLE_SOLID));
            // A false answer means nothing has been drawn yet, so the leader never lands on top of
            // half a radius.
            if (!DrawMarkInside(dc, view, *item, position, box)) {
                DrawMarkOutside(dc, view, *item, position, box);
            }
        });
}

wxRect ktCircleRadiusImage::DrawValue(dvDC* dc, const ViewTransform* view,
                                      const ktItemWeakRef& reference, dvMathStyle& style) const {
    if (dc == nullptr || view == nullptr) return wxRect();
    const ktItemLock<ktCircleRadius> item(reference);
    if (!item) return wxRect();
    ktResult result;
    item->GetCurrentResult(result);
    // The order inside the callback matters: the extent is set first because it can move the
    // label, and only then is the position read at which the laid-out value is drawn.
    return DrawPlacedResult(dc, view, result, style, GetDisplayFlags(), [&](const wxSize& size) {
        // The attachment keeps the label clear of the circle's middle by this size.
        item->SetLabelExtent(LabelExtentOf(*view, size));
        dc->GetShapeSet().SetLayer(kRadiusValueLayer);
        return item->GetAttachedPosition(false);
    });
}

// Works out the radius in world coordinates, then tests the fit and draws in device coordinates,
// where the value's box and the character width are measured.
bool ktCircleRadiusImage::DrawMarkInside(dvDC* dc, const ViewTransform* view,
                                         ktCircleRadius& item, s_point position,
                                         wxRect box) const {
    if (dc == nullptr || view == nullptr) return false;
    const int cw = GetItemCharWidth(dc, view, &item);
    const HBReal spare(std::trunc(1.5 * cw));
    s_point centre;
    s_point through;
    item.GetRadiusEndPoint(centre, 0);
    item.GetRadiusEndPoint(through, 1);
    s_vector u = through - centre;
    // Both vectors run towards the centre, so their difference equals the angle between the
    // outward directions. With centre (0,0), through (5,0) and the label at (0,3), the turn is a
    // quarter circle and onCircle becomes (0,5).
    u.Normalize();
    // The radius turned about the centre so that it points at the label.
    const HBReal turn = s_vector(centre - position).Angle() - s_vector(centre - through).Angle();
    const transform rotation = transform::RotationAbout(turn, centre);
    const s_point onCircle = transform::ApplyToPoint(rotation, through);
    const s_vector towardsLabel = transform::ApplyToVector(rotation, u);
    const s_point d0 = view->WorldToDevice(centre);
    const s_point d1 = view->WorldToDevice(onCircle);
    // Coinciding ends would leave d0 - d1 without a direction to normalise for the projection
    // below.
    if (d0.x.GetValue() == d1.x.GetValue() && d0.y.GetValue() == d1.y.GetValue()) return false;
    const s_vector gap = ValueGap(item, d0, d1, box, cw);
    const s_point middle = (d0 + d1) * HBReal(0.5);
    s_vector v = d0 - d1;
    v.Normalize();
    const s_point label = view->WorldToDevice(position);
    // Foot of the perpendicular from the label to the radius line. The sign of v does not matter,
    // since v enters the product twice.
    const s_point projection = middle + Dot(label - middle, v) * v;
    // The stretch from the centre to the label, half the break and the spare must fit in the
    // radius. With a radius of 100, a character width of 8 (spare 12) and a gap of 20, a label at
    // 60 needs 92 and fits; at 70 it needs 102 and the leader is used.
    if ((d0 - d1).Length() < (projection - d0).Length() + spare + gap.Length()) return false;
    // The break relies on the gap pointing from the circle towards the centre: each segment then
    // stops on its own side of the value instead of crossing it.
    dc->DrawSegment(d0, projection + gap);
    dc->DrawSegment(d1, projection - gap);
    s_vector outwards = view->WorldToDeviceVector(towardsLabel);
    outwards.Normalize();
    dc->DrawArrowhead(d1, outwards, kRadiusHeadHalfAngle, RadiusHeadSide(cw), kRadiusFilledHead);
    return true;
}

// With radius 5 about (0,0) and the label at (8,0), the nearest point is (5,0): the leader runs
// from there towards the label and the arrowhead points along (-1,0).
void ktCircleRadiusImage::DrawMarkOutside(dvDC* dc, const ViewTransform* view,
                                          ktCircleRadius& item, s_point position,
                                          wxRect box) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktItem> circle(item.GetParent(0));
    if (!circle) return;
    const gobject* object = GObjectAsCircle(circle->GetEngineObject());
    if (object == nullptr) return;
    s_point nearest;
    HBReal angle;
    object->project_point(nearest, position, angle);
    const int cw = GetItemCharWidth(dc, view, &item);
    const s_point label = view->WorldToDevice(position);
    const s_point onCircle = view->WorldToDevice(nearest);
    // The label is passed first here, so the gap points from the circle to the label and
    // subtracting it ends the leader short of the value.
    const s_vector gap = ValueGap(item, label, onCircle, box, cw);
    dc->DrawSegment(onCircle, label - gap);
    s_point centre;
    item.GetRadiusEndPoint(centre, 0);
    // Taken from the centre rather than from the leader, so the arrowhead points inwards even when
    // the label lies inside the circle.
    s_vector inwards = centre - nearest;
    inwards.Normalize();
    s_vector direction = view->WorldToDeviceVector(inwards);
    direction.Normalize();
    dc->DrawArrowheadAtPixel(view->WorldToDevicePoint(nearest), direction, kRadiusHeadHalfAngle,
                             RadiusHeadSide(cw), kRadiusFilledHead);
}

// --- Measures ----------------------------------------------------------------------------

ktCircleRadiusMeasureImage::ktCircleRadiusMeasureImage(int size)
    : ktCircleRadiusImage(ktValueRole::kMeasure, size) {}

int ktCircleRadiusMeasureImage::GetDisplayFlags() const { return ktResultDisplay::kNameAndValue; }

// Skips the part test of ktValueImage::CreateTarget, so picking the mark offers the output name as
// well.
std::shared_ptr<ktItemTarget> ktCircleRadiusMeasureImage::CreateTarget(const ktItemWeakRef& item,
                                                                       const wxRect& partBounds,
                                                                       int) const {
    return std::make_shared<ktOutputNameTarget>(item, partBounds);
}

// --- Annotations -------------------------------------------------------------------------

ktCircleRadiusAnnotationImage::ktCircleRadiusAnnotationImage(int size)
    : ktCircleRadiusImage(ktValueRole::kAnnotation, size) {}

int ktCircleRadiusAnnotationImage::GetDisplayFlags() const { return ktResultDisplay::kCentred; }

// Without a text the box comes back empty, yet DrawWithKind still goes on to the mark with that
// empty box.
wxRect ktCircleRadiusAnnotationImage::DrawValue(dvDC* dc, const ViewTransform* view,
                                                const ktItemWeakRef& reference,
                                                dvMathStyle& style) const {
    return DrawPlacedNotation<ktCircleRadiusAnnotation>(dc, view, reference, style,
                                                        kRadiusValueLayer, GetDisplayFlags());
}

// Builds the target from the annotation's label text directly; the GetValueText and
// MakeValueTarget hooks of ktValueImage are not consulted.
std::shared_ptr<ktItemTarget> ktCircleRadiusAnnotationImage::CreateTarget(
    const ktItemWeakRef& item, const wxRect& partBounds, int) const {
    return MakeAnnotationTarget<ktCircleRadiusAnnotation, ktCircleRadiusAnnotationTarget>(
        item, partBounds);
}

// --- Constraints -------------------------------------------------------------------------

ktCircleRadiusConstraintImage::ktCircleRadiusConstraintImage(int size)
    : ktCircleRadiusImage(ktValueRole::kConstraint, size) {}

int ktCircleRadiusConstraintImage::GetDisplayFlags() const { return ktResultDisplay::kCentred; }

// The empty callback leaves the request's flags as constructed: a radius sets none of its own.
std::shared_ptr<ktItemTarget> ktCircleRadiusConstraintImage::CreateTarget(
    const ktItemWeakRef& item, const wxRect& partBounds, int) const {
    return MakeConstraintTarget<ktCircleRadiusConstraint, ktCircleRadiusConstraintTarget>(
        item, partBounds, [](ktEditRequest&) {});
}

// The verdict depends on the document and the value alone; the item is not looked at.
int ktCircleRadiusConstraintImage::ValidateEdit(ktDoc* document, const ktItemWeakRef&,
                                                const SymExpression& value, bool report) const {
    return ValidateLengthValue(document, value, report);
}

}  // namespace qb
