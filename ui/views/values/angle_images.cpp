/*
 * Draws the angle between two parent lines as a value label and a mark of arms, arc, heads and
 * tics, and hands out the targets through which the parts are selected and edited. Draw leads to
 * DrawMark, where DrawLabel places the value before BuildMark computes the mark and DrawMarkShapes
 * paints it. Lengths start from the item's character width and the image size; BuildMark turns
 * them into device points, and the painting methods work in device coordinates. The item carries
 * state between these steps: the label's radius and extent and the flag for the outside form.
 * Layers double as part numbers, so a layer must be set before its shapes are drawn.
 */
#include "ui/views/values/angle_images.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <wx/brush.h>

#include "doc/items/values/angle.h"
#include "doc/items/values/angle_annotation.h"
#include "doc/items/angle_attachment.h"
#include "doc/items/values/angle_constraint.h"
#include "doc/items/angle_mode.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/line_items.h"
#include "engine/graph/gline.h"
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

// The three layer numbers are also the part numbers that the targets and GetHighlightStyle compare
// against, so renumbering a layer changes what a click on it selects or edits.
constexpr int kAngleExtraTurnLayer = 0;
constexpr int kAngleMarkLayer = 1;
constexpr int kAngleValueLayer = 2;
constexpr double kAngleHeadHalfAngle = 15.0;
constexpr int kAngleFilledHead = 1;
// The strokes of tic style 1 stand this many radians apart when the arc is wide enough.
constexpr double kAngleTicStrokeSpacing = 0.2;
// A drag sweep at least this large is an extra turn of the arc.
constexpr double kAngleExtraTurnMinimum = 1e-8;

// The unit vector at a world angle.
s_vector AngleUnit(const HBReal& angle) { return s_vector(HBReal::Cos(angle), HBReal::Sin(angle)); }

// Parent lines that do not meet put the vertex midway between their reference points.
s_point ParallelAngleVertex(const ktAngle& item) {
    // The casts fail for a parent that is missing or is not a gline; the answer is then a default
    // point rather than an error. Otherwise half the sum is the midpoint: (0, 0) and (0, 4) give
    // (0, 2).
    const gline* first = dynamic_cast<const gline*>(item.GetParentLineObject(0).get());
    const gline* second = dynamic_cast<const gline*>(item.GetParentLineObject(1).get());
    if (first == nullptr || second == nullptr) return s_point();
    return (first->reference_point() + second->reference_point()) * HBReal(0.5);
}

// The sign of the sweep is dropped, so a drag in either direction counts; sweeps below the minimum
// are treated as no drag at all.
bool HasExtraTurn(const ktAngle& item) {
    return HBReal::Abs(item.GetDragSweep()) >= HBReal(kAngleExtraTurnMinimum);
}

// The device point at a distance along the unit direction from p.
s_point MoveAlong(const s_point& p, const s_vector& unit, double pixels) {
    return p + HBReal(pixels) * unit;
}

// The counter-clockwise screen angle of a device vector (y grows downwards).
double ScreenAngle(const s_vector& v) { return std::atan2(-v.y.GetValue(), v.x.GetValue()); }

// Digits with at most one decimal point and an optional leading minus: "60", "-22.5".
bool IsPlainNumberText(const std::wstring& text) {
    // Skipping the minus here makes a later one fail the loop. "5." and ".5" pass, while "+5",
    // "1e3" and "1.2.3" do not.
    std::size_t at = !text.empty() && text[0] == L'-' ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; at < text.size(); ++at) {
        const wchar_t c = text[at];
        if (c >= L'0' && c <= L'9') {
            digit = true;
        } else if (c == L'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // A text without a digit is no number, which rules out the empty text, "-" and ".".
    return digit;
}

// An annotation whose text is a plain number names the angle by its value, which is read in
// the document's angle mode: it is shown with that mode's unit, as measured angles are.
// Any other text (a name, an expression, a number the user already gave a unit) is shown
// as typed.
MUIRef AnnotationWithAngleUnit(const MUIRef& notation, const std::wstring& text) {
    const std::wstring unit = AngleModeUnit(GetAngleMode());
    // A null notation comes back as null, so the caller still has to test the result before
    // measuring it.
    if (!notation || unit.empty() || !IsPlainNumberText(text)) return notation;
    return notation->Concatenate(MakeStringLayout(unit));
}

}  // namespace

// --- The mark --------------------------------------------------------------------------------

ktAngleImage::ktAngleImage(ktValueRole role, int size)
    : ktValueImage(role, kAngleValueLayer, size) {}

// An image that answers false here keeps its arc between the arms in BuildMark, drawn at 0.87 of
// the usual radius.
bool ktAngleImage::IsOutsideAllowed(const ktAngle&) const { return true; }

HBReal ktAngleImage::PixelLength(const ViewTransform* view) const {
    if (view == nullptr) return HBReal(0);
    return view->PixelsToWorldLength(GetSize());
}

// The image's own pixel size is not included; PlaceLabel adds it. With K = 8 the result is 40
// pixels without tics, 3 * 8 + 40 = 64 for three tic arcs, and 8 + 40 = 48 for any number of
// strokes, since strokes sit side by side along the arc and reach K beyond it.
HBReal ktAngleImage::ArcRadius(const ViewTransform* view, dvDC* dc, const ktAngle& item) const {
    if (view == nullptr) return HBReal(0);
    const int k = GetItemCharWidth(dc, view, &item);
    const ktDisplayProperties& properties = item.GetDisplayProperties();
    const int kind = item.GetDisplayKind();
    const int tics = properties.GetTicCount(kind);
    const int style = properties.GetAngleCongruenceStyle(kind);
    int pixels = static_cast<int>(std::trunc(5.0 * k));
    // The value keeps clear of the tics: a character width per tic arc, one for strokes.
    if (tics > 0 && style == 0) pixels = static_cast<int>(std::trunc(double(tics) * k + pixels));
    if (tics > 0 && style == 1) pixels = static_cast<int>(std::trunc(double(k) + pixels));
    return view->PixelsToWorldLength(pixels);
}

// Works in world units up to the final points, which are stored in device coordinates. All failing
// exits come before the first write to the mark. Although the method is const, it updates the
// item's view flag, so a second call in the same repaint starts from the flag the first one left.
bool ktAngleImage::BuildMark(dvDC* dc, ktAngle& item, const ViewTransform* view,
                             ktAngleMark& mark, int arcMode) const {
    if (view == nullptr) return false;
    s_vector u1;
    s_vector u2;
    s_point vertex;
    ktAngleArc arc;
    // ComputeArc supplies rays and centre for the requested arc mode. When it fails, the
    // attachment's rays are used instead and the mode plays no part.
    if (item.ComputeArc(arc, arcMode)) {
        u1 = arc.startRay;
        u2 = arc.endRay;
        vertex = arc.centre;
    } else {
        // Parallel lines: the quadrant's arms still have directions; the vertex moves
        // between the lines.
        const auto attachment = item.GetAngleAttachment();
        if (!attachment) return false;
        ktAngleGeometry geometry;
        attachment->GetAngleGeometry(item, geometry);
        if (!item.GetParentLine(0) || !item.GetParentLine(1)) return false;
        u1 = geometry.firstRay;
        u2 = geometry.secondRay;
        vertex = ParallelAngleVertex(item);
    }
    const int k = GetItemCharWidth(dc, view, &item);
    const HBReal base = view->PixelsToWorldLength(5 * k) + PixelLength(view);
    // A radius the user dragged the arc to counts, never below the automatic one.
    HBReal r = base;
    // A smaller dragged radius is ignored: with an automatic radius of 50 pixels, a drag to 30
    // still gives 50 and a drag to 70 gives 70.
    if (item.IsArcRadiusSet() && item.GetArcRadius() > base) r = item.GetArcRadius();
    const HBReal e = view->PixelsToWorldLength(4 * k);
    // The arms end 4 K beyond the arc and are fixed here, so the later reduction of r for images
    // without an outside form shortens the arc's radius but not the arms.
    const s_point q1 = vertex + (r + e) * u1;
    const s_point q2 = vertex + (r + e) * u2;
    const HBReal chord = Distance(q1, q2);
    mark.p0 = view->WorldToDevice(vertex);
    mark.p1 = view->WorldToDevice(q1);
    mark.p2 = view->WorldToDevice(q2);
    const HBReal a1 = view->DeviceToWorldVector(s_vector(mark.p1 - mark.p0)).Angle();
    const HBReal a2 = view->DeviceToWorldVector(s_vector(mark.p2 - mark.p0)).Angle();
    // The signed difference turns negative once the arc spans more than half a turn: a
    // counter-clockwise sweep of 270 degrees becomes -90. The head placement below relies on that
    // sign.
    const HBReal d = HBReal::NormalizeAngleSigned(a2 - a1);
    const HBReal side = view->PixelsToWorldLength(static_cast<int>(std::trunc(1.5 * k)));
    // The angle an arrowhead spans on the arc.
    const HBReal alpha = chord > HBReal(0) ? d * HBReal::Reciprocal(chord) * side : HBReal(0);
    const s_vector t1 = AngleUnit(a1);
    const s_vector t2 = AngleUnit(a2);

    // The outside form, with some hysteresis so that it does not flicker at the switch.
    bool outside = item.GetViewFlag();
    if (IsOutsideAllowed(item)) {
        // The outside form is considered for angles up to a right angle. With K = 8 the side is
        // 12, so a chord below 48 pixels puts the arc outside and one above 48 puts it inside; at
        // exactly 48 the stored flag stands.
        if (Dot(u1, u2) >= HBReal(0)) {
            if (!outside && HBReal(4) * side > chord) outside = true;
            if (outside && HBReal(4) * side < chord) outside = false;
        } else {
            outside = false;
        }
    } else {
        outside = false;
        r = HBReal(0.87) * r;
    }
    // Tics need the inside form: DrawMarkShapes skips them for an outside mark, and both tic
    // methods take p3 and p4 as the two ends of one arc.
    if (item.GetDisplayProperties().GetTicCount(item.GetDisplayKind()) >= 1) outside = false;
    item.SetViewFlag(outside);

    if (outside) {
        HBReal eps;
        if (r > HBReal(0)) {
            // Gives the angle each outer arc covers. With K = 8 and r at 50 pixels the ratio is 40
            // / 50 = 0.8 and its tangent about 1.03 radians. As r is at least 5 K plus the image
            // size, the ratio stays at or below 1 for a size that is not negative, clear of the
            // tangent's pole.
            eps = HBReal::Tan(view->PixelsToWorldLength(5 * k) * HBReal::Reciprocal(r));
        } else {
            r = HBReal(1.125) * r;
            eps = (HBReal(kHalfPi) - d) * HBReal(0.5);
        }
        // The first outer arc runs from p3 up to the first arm at p4, the second from the second
        // arm at p5 on to p6. The points p7 and p8 lie on these outer arcs, so the heads at p4 and
        // p5 point inwards at the arms.
        mark.p3 = view->WorldToDevice(vertex + r * AngleUnit(a1 - eps));
        mark.p4 = view->WorldToDevice(vertex + r * t1);
        mark.p5 = view->WorldToDevice(vertex + r * t2);
        mark.p6 = view->WorldToDevice(vertex + r * AngleUnit(a2 + eps));
        mark.p7 = view->WorldToDevice(vertex + r * AngleUnit(a1 - alpha));
        mark.p8 = view->WorldToDevice(vertex + r * AngleUnit(a2 + alpha));
        mark.outside = true;
    } else {
        mark.p3 = view->WorldToDevice(vertex + r * t1);
        mark.p4 = view->WorldToDevice(vertex + r * t2);
        // Alpha has the sign of d, so the reversed case flips it back and p7 and p8 stay on the
        // arc itself. For the 270 degree sweep alpha is negative, and a1 - alpha still moves from
        // the first arm into the arc.
        const bool reversed = d < HBReal(0);
        mark.p7 = view->WorldToDevice(vertex + r * AngleUnit(reversed ? a1 - alpha : a1 + alpha));
        mark.p8 = view->WorldToDevice(vertex + r * AngleUnit(reversed ? a2 + alpha : a2 - alpha));
        mark.outside = false;
    }
    return true;
}

void DrawAngleMarkHeads(dvDC& dc, const ktAngleMark& mark, int side) {
    // The arms are met at p4 and p5 when outside and at p3 and p4 when inside, so the tips must be
    // chosen by the form the mark was built in.
    const s_point& first = mark.outside ? mark.p4 : mark.p3;
    const s_point& second = mark.outside ? mark.p5 : mark.p4;
    dc.DrawArrowhead(first, (first - mark.p7).Unit(), kAngleHeadHalfAngle, side, kAngleFilledHead);
    dc.DrawArrowhead(second, (second - mark.p8).Unit(), kAngleHeadHalfAngle, side, kAngleFilledHead);
}

// Expects the pen and a transparent brush to be set by the caller, because the arcs are drawn
// before this method selects a brush. It leaves the line colour brush selected, so the caller
// resets the brush before drawing another mark.
void ktAngleImage::DrawMarkShapes(const ktAngleMark& mark, dvDC* dc, const ktAngle& item,
                                  int k) const {
    if (dc == nullptr) return;
    const ktDisplayProperties& properties = item.GetDisplayProperties();
    const int kind = item.GetDisplayKind();
    const bool heads = properties.GetArrowheadVisible(kind);
    const int side = static_cast<int>(std::trunc(1.5 * k));
    dc->DrawSegment(mark.p0, mark.p1);
    dc->DrawSegment(mark.p0, mark.p2);
    dc->DrawDeviceArc(mark.p3, mark.p4, mark.p0);
    if (mark.outside) dc->DrawDeviceArc(mark.p5, mark.p6, mark.p0);
    // The solid brush fills the heads and must not be set before the arcs above.
    dc->SetBrush(wxBrush(ToWxColour(properties.GetLineColor(kind)), wxBRUSHSTYLE_SOLID));
    if (heads) DrawAngleMarkHeads(*dc, mark, side);
    if (mark.outside) return;
    const int tics = properties.GetTicCount(kind);
    if (tics < 1) return;
    const int style = properties.GetAngleCongruenceStyle(kind);
    // The main arc counts as the first tic of style 0, so a count of 1 adds nothing there, while
    // style 1 draws one stroke for it. Other styles draw no tics.
    if (style == 0) DrawTicArcs(mark, dc, item, k, tics);
    if (style == 1) DrawTicMarks(mark, dc, k, tics);
}

void ktAngleImage::DrawTicArcs(const ktAngleMark& mark, dvDC* dc, const ktAngle& item, int k,
                               int count) const {
    if (dc == nullptr) return;
    const ktDisplayProperties& properties = item.GetDisplayProperties();
    const int kind = item.GetDisplayKind();
    const bool heads = properties.GetArrowheadVisible(kind);
    const int side = static_cast<int>(std::trunc(1.5 * k));
    const s_vector arm1 = (mark.p3 - mark.p0).Unit();
    const s_vector arm2 = (mark.p4 - mark.p0).Unit();
    // The head directions of the main arc are reused for each further arc, so heads along one arm
    // stay parallel.
    const s_vector head1 = (mark.p3 - mark.p7).Unit();
    const s_vector head2 = (mark.p4 - mark.p8).Unit();
    // With K = 8 and a count of 4, the three further arcs are shifted by +8, -8 and +16 pixels
    // along the arms. Both ends move equally, which keeps the arcs concentric about p0.
    for (int j = 1; j < count; ++j) {
        // K outside, K inside, 2 K outside, 2 K inside, ...
        const int m = (j + 1) / 2;
        const double offset = (j % 2 == 1 ? 1.0 : -1.0) * m * k;
        const s_point from = MoveAlong(mark.p3, arm1, offset);
        const s_point to = MoveAlong(mark.p4, arm2, offset);
        // The transparent brush is set again in each round because the heads of the previous round
        // left a solid one.
        dc->SetBrush(*wxTRANSPARENT_BRUSH);
        dc->DrawDeviceArc(from, to, mark.p0);
        if (heads) {
            dc->SetBrush(wxBrush(ToWxColour(properties.GetLineColor(kind)), wxBRUSHSTYLE_SOLID));
            dc->DrawArrowhead(from, head1, kAngleHeadHalfAngle, side, kAngleFilledHead);
            dc->DrawArrowhead(to, head2, kAngleHeadHalfAngle, side, kAngleFilledHead);
        }
    }
}

// Spreads the strokes over the arc from p3 counter-clockwise to p4. Each stroke is 2 K long and
// centred on the arc.
void ktAngleImage::DrawTicMarks(const ktAngleMark& mark, dvDC* dc, int k, int count) const {
    if (dc == nullptr || count < 1) return;
    const s_vector v3 = mark.p3 - mark.p0;
    const double radius = v3.Length().GetValue();
    const double start = ScreenAngle(v3);
    // The raw difference of two atan2 values may be negative when the arc crosses the left
    // half-axis; the loops bring it into the range from 0 up to, but excluding, a full turn.
    double sweep = ScreenAngle(mark.p4 - mark.p0) - start;
    while (sweep < 0) sweep += 2 * kPi;
    while (sweep >= 2 * kPi) sweep -= 2 * kPi;
    // Dividing by count + 1 leaves a gap at both arms, so no stroke falls on an arm of an open
    // arc.
    const double step = sweep / (count + 1);
    for (int i = 1; i <= count; ++i) {
        // Wide arcs keep the strokes bunched round the middle, narrow ones space them evenly.
        // Three strokes on a sweep of 1.2 have a step of 0.3 and stand at -0.2, 0 and +0.2 from
        // the middle; on a sweep of 0.6 the step is 0.15 and they stand at 0.15, 0.30 and 0.45
        // from the start.
        const double angle = step > kAngleTicStrokeSpacing
                                 ? start + sweep / 2 + (i - (count + 1) / 2.0) * kAngleTicStrokeSpacing
                                 : start + i * step;
        // The sine is negated because ScreenAngle measures counter-clockwise while device y grows
        // downwards.
        const s_vector out(HBReal(std::cos(angle)), HBReal(-std::sin(angle)));
        const s_point onArc = mark.p0 + HBReal(radius) * out;
        dc->DrawSegment(MoveAlong(onArc, out, -k), MoveAlong(onArc, out, k));
    }
}

void ktAngleImage::Draw(dvDC* dc, const ViewTransform* view,
                        const ktItemWeakRef& reference) const {
    // The lock is needed to ask for the pen's kind; for an item that is gone nothing is drawn.
    const ktItemLock<ktItem> item(reference);
    if (item) DrawMark(dc, view, reference, GetMarkKind(*item));
}

// The label and the mark are passed as two callbacks, the label's first. The mark's callback may
// draw two marks, one in each layer, when a drag has given the arc an extra turn.
void ktAngleImage::DrawMark(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& reference,
                            int displayKind) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktAngle> item(reference);
    if (!item) return;
    const int k = GetItemCharWidth(dc, view, item.Get());
    DrawValueThenMark(
        *dc, view, *item,
        [&](dvMathStyle& style) { return DrawLabel(dc, view, reference, style); },
        [&](const ktDisplayProperties& properties, const dvMathStyle&, const wxRect&) {
            const bool extraTurn = HasExtraTurn(*item);
            dc->GetShapeSet().SetLayer(kAngleMarkLayer);
            const wxPen pen = MakeScaledPen(properties, displayKind, view);
            ktAngleMark mark;
            // During an extra turn layer 1 shows the quadrant the drag would choose; otherwise it
            // shows the arc as the item stores it.
            if (BuildMark(dc, *item, view, mark,
                          extraTurn ? ktAngle::kArcInChosenQuadrant : ktAngle::kArcAsStored)) {
                dc->SetPen(pen);
                dc->SetBrush(*wxTRANSPARENT_BRUSH);
                DrawMarkShapes(mark, dc, *item, k);
            }
            if (!extraTurn) return;
            // The arc where the drag holds it, beside the quadrant it would end in.
            dc->GetShapeSet().SetLayer(kAngleExtraTurnLayer);
            ktAngleMark following;
            if (BuildMark(dc, *item, view, following, ktAngle::kArcFollowingDrag)) {
                // Pen and brush are set anew because DrawMarkShapes for the first mark left the
                // solid head brush in the DC.
                dc->SetPen(pen);
                dc->SetBrush(*wxTRANSPARENT_BRUSH);
                DrawMarkShapes(following, dc, *item, k);
            }
        });
}

// Must run before the value is drawn: it selects the value's layer and needs the measured size to
// find a position clear of the arc.
s_point ktAngleImage::PlaceLabel(dvDC& dc, const ViewTransform& view, ktAngle& item,
                                const wxSize& size) const {
    HBReal radius = ArcRadius(&view, &dc, item) + PixelLength(&view);
    // An arc the user dragged outwards pushes the value out with it.
    const int k = GetItemCharWidth(&dc, &view, &item);
    // This is the same automatic radius as in BuildMark, and the two must stay in step. With a
    // base of 50 pixels and an arc dragged to 70, the value moves 20 pixels further out.
    const HBReal base = view.PixelsToWorldLength(5 * k) + PixelLength(&view);
    if (item.IsArcRadiusSet() && item.GetArcRadius() > base) {
        radius = radius + (item.GetArcRadius() - base);
    }
    // The attachment keeps the value's box clear of the arc from these two.
    item.SetArcRadius(radius);
    // Radius and extent have to be stored before GetAttachedPosition is asked below, since the
    // position depends on them.
    item.SetLabelExtent(LabelExtentOf(view, size));
    dc.GetShapeSet().SetLayer(kAngleValueLayer);
    return item.ParentLinesIntersect() ? item.GetAttachedPosition(false) : ParallelAngleVertex(item);
}

wxRect ktAngleImage::DrawLabel(dvDC* dc, const ViewTransform* view,
                               const ktItemWeakRef& reference, dvMathStyle& style) const {
    if (dc == nullptr || view == nullptr) return wxRect();
    const ktItemLock<ktAngle> item(reference);
    if (!item) return wxRect();
    // The item's value: what a measure computes, a constraint's fixed value (a constraint
    // has no result of its own to display).
    ktResult result;
    item->GetValueResult(result);
    // The position comes from a callback because it depends on the size of the result, which is
    // known once the result has been laid out.
    return DrawPlacedResult(dc, view, result, style, GetLabelFlags(), [&](const wxSize& size) {
        return PlaceLabel(*dc, *view, *item, size);
    });
}

bool ktAngleImage::GetHighlightStyle(const ktItemWeakRef& reference, int part, int* width,
                                     wxColour* colour) const {
    const ktItemLock<ktAngle> item(reference);
    if (!item) return false;
    // Layer 0, the arc that follows a drag, matches neither test and is passed on as not selected.
    const bool selected = (part == kAngleMarkLayer && item->IsArcSelected()) ||
                          (part == kAngleValueLayer && item->IsLabelSelected());
    return GetPartHighlightPen(selected, item->GetHighlightKind(), width, colour);
}

// Replaces the plain target of the base class, so that arc and label can be selected separately;
// the bounds are not needed for that.
std::shared_ptr<ktItemTarget> ktAngleImage::CreatePartTarget(const ktItemWeakRef& item,
                                                             const wxRect&, int part) const {
    return std::make_shared<ktAngleItemTarget>(item, part);
}

// --- Measures ----------------------------------------------------------------------------

ktAngleMeasureImage::ktAngleMeasureImage(int size) : ktAngleImage(ktValueRole::kMeasure, size) {}

// A measure shows its output name with the value, unlike the annotation and the constraint.
int ktAngleMeasureImage::GetLabelFlags() const { return ktResultDisplay::kNameAndValue; }

// --- Annotations -------------------------------------------------------------------------

ktAngleAnnotationImage::ktAngleAnnotationImage(int size)
    : ktAngleImage(ktValueRole::kAnnotation, size) {}

int ktAngleAnnotationImage::GetLabelFlags() const { return ktResultDisplay::kValueOnly; }

wxRect ktAngleAnnotationImage::DrawLabel(dvDC* dc, const ViewTransform* view,
                                         const ktItemWeakRef& reference,
                                         dvMathStyle& style) const {
    if (dc == nullptr || view == nullptr) return wxRect();
    const ktItemLock<ktAngleAnnotation> item(reference);
    if (!item) return wxRect();
    // The unit is added to the typeset form for display; the item's own text stays as typed.
    const MUIRef notation = AnnotationWithAngleUnit(item->GetLabel(), item->GetLabelText());
    if (!notation) return wxRect();
    const ktNotationLabel label;
    // Size first, then position, then drawing: PlaceLabel needs the size and switches to the
    // value's layer, which DrawAt then draws into.
    const wxSize size = label.GetSize(dc, notation, style);
    const s_point position = PlaceLabel(*dc, *view, *item, size);
    return label.DrawAt(dc, notation, view->WorldToDevice(position), style, GetLabelFlags());
}

// Bypasses the base class's choice by part, so the mark's target also holds the edit request;
// CreateEditRequest of the target decides by part whether to hand it out.
std::shared_ptr<ktItemTarget> ktAngleAnnotationImage::CreateTarget(const ktItemWeakRef& item,
                                                                   const wxRect& partBounds,
                                                                   int part) const {
    return MakeAnnotationTarget<ktAngleAnnotation, ktAngleAnnotationTarget>(item, partBounds,
                                                                            part);
}

// --- Constraints -------------------------------------------------------------------------

ktAngleConstraintImage::ktAngleConstraintImage(int size)
    : ktAngleImage(ktValueRole::kConstraint, size) {}

int ktAngleConstraintImage::GetLabelFlags() const { return ktResultDisplay::kValueOnly; }

std::shared_ptr<ktItemTarget> ktAngleConstraintImage::CreateTarget(const ktItemWeakRef& item,
                                                                   const wxRect& partBounds,
                                                                   int part) const {
    // The callback marks the request as an angle value, which distinguishes it from requests for
    // plain numbers.
    return MakeConstraintTarget<ktAngleConstraint, ktAngleConstraintTarget>(
        item, partBounds, [](ktEditRequest& request) { request.SetAngleValueFlag(true); }, part);
}

// Passes the validator's code on unchanged; the item plays no part in the check, and the report
// flag is left to the validator.
int ktAngleConstraintImage::ValidateEdit(ktDoc* document, const ktItemWeakRef&,
                                         const SymExpression& value, bool report) const {
    return ValidateAngleValue(document, value, report);
}

// --- Targets -----------------------------------------------------------------------------

std::shared_ptr<ktEditRequest> ktAngleValueTarget::CreateEditRequest(ktDoc*) {
    // A request is refused once the item is gone, even though the target still holds it. Repeated
    // calls hand out the same shared request object, not a new one.
    if (GetItem().expired()) return nullptr;
    if (GetPart() != kAngleValueLayer && GetPart() != -1) return nullptr;
    return request_;
}

// For the whole item or layer 0, one selected half is enough for the answer to be true, whereas
// SelectItem sets both halves.
bool ktAngleItemTarget::IsItemSelected() const {
    const ktItemLock<ktAngle> item(GetItem());
    if (!item) return false;
    if (GetPart() == kAngleMarkLayer) return item->IsArcSelected();
    if (GetPart() == kAngleValueLayer) return item->IsLabelSelected();
    return item->IsArcSelected() || item->IsLabelSelected();
}

void ktAngleItemTarget::SelectItem(bool select) {
    const ktItemLock<ktAngle> item(GetItem());
    if (!item) return;
    // Each test excludes the other half's part: part 1 changes the arc alone, part 2 the label
    // alone, and any other part, such as -1 or 0, passes both tests and changes both.
    if (GetPart() != kAngleValueLayer) item->SetArcSelected(select);
    if (GetPart() != kAngleMarkLayer) item->SetLabelSelected(select);
}

}  // namespace qb
