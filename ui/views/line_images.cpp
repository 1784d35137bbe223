/*
 * Draws segments, infinite lines and axes, and tells when a pick lies near a segment's midpoint.
 * The Draw methods take the item's current geometry, while the DrawDragged methods evaluate its
 * symbolic objects with one variable set to a trial value; both then share one drawing helper per
 * shape, DrawBetween or DrawClipped. The shape layer is set before anything is drawn, because the
 * layer hit is the part that a target later reports. A missing DC, view, item or position ends the
 * drawing quietly.
 */
#include "ui/views/line_images.h"

#include <cmath>

#include <wx/brush.h>

#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/line_items.h"
#include "engine/graph/basic_value_evaluation.h"
#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/s_segment.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_style.h"
#include "ui/views/saved_pen_brush.h"
#include "ui/views/view_services.h"

namespace qb {

namespace {

constexpr int kLineLayer = 1;
constexpr int kAxisLayer = 0;
constexpr int kFilledArrow = 1;
// Head length and half-width in character widths; the head's size follows the text, not
// the segment, so that it reads the same on short and long segments.
constexpr double kSegmentHeadLength = 3.2;
// Half the width on each side of the shaft: with a character width of 10 the head is 32 long and 8
// to either side.
constexpr double kSegmentHeadHalfWidth = 0.8;

// The one variable at the trial value, as the engine's evaluations take it.
struct TrialValue {
    // Both arrays have one element, and the value at index 0 belongs to the variable at index 0.
    // Callers keep the object in a named local, so the arrays outlast the evaluation that reads
    // them through At.
    TrialValue(const SymScalar& variable, const HBReal& value)
        : variables{variable}, values{value} {}
    VariableValues At() const { return VariableValues{variables, values}; }
    SymScalar variables[1];
    HBReal values[1];
};

// Works in device coordinates, with d the unit vector from p2 towards p1. For p1 (100,0), p2 (0,0)
// and k 10 the length is 32: the start head runs from (68,0) to its tip (100,0), the end head from
// (32,0) to its tip (0,0). A placement that matches none of the constants draws no head.
void DrawSegmentHeads(dvDC& dc, int placement, const s_point& p1, const s_point& p2, int k) {
    s_vector d = p1 - p2;
    d.Normalize();
    const HBReal length(kSegmentHeadLength * k);
    // The head's pixel sizes are truncated while the shaft keeps its fraction: k 7 gives a shaft
    // of 22.4, a head length of 22 and a half-width of 5.
    const int headLength = static_cast<int>(std::trunc(kSegmentHeadLength * k));
    const int halfWidth = static_cast<int>(std::trunc(kSegmentHeadHalfWidth * k));
    if (placement == ktSegmentArrowheads::kStartPoint ||
        placement == ktSegmentArrowheads::kStartAndEndPoints) {
        dc.DrawArrow(p1 - length * d, p1, kFilledArrow, halfWidth, headLength);
    }
    if (placement == ktSegmentArrowheads::kEndPoint ||
        placement == ktSegmentArrowheads::kStartAndEndPoints) {
        dc.DrawArrow(p2 + length * d, p2, kFilledArrow, halfWidth, headLength);
    }
    if (placement == ktSegmentArrowheads::kMidPoint) {
        // The head straddles the midpoint and points towards the second end.
        const s_point middle = (p1 + p2) * HBReal(0.5);
        // Half a length past the midpoint towards p2: in the example above the middle is (50,0),
        // the tip (34,0) and the tail (66,0).
        const s_point tip = middle - (length * HBReal(0.5)) * d;
        dc.DrawArrow(tip + length * d, tip, kFilledArrow, halfWidth, headLength);
    }
}

}  // namespace

// --- Segments ---------------------------------------------------------------------------

void ktLineSegmentImage::DrawBetween(dvDC& dc, const ViewTransform& view, const ktItem& item,
                                     const s_point& start, const s_point& end) {
    const ktSavedPenBrush saved(dc);
    const s_point p1 = view.WorldToDevice(start);
    const s_point p2 = view.WorldToDevice(end);
    const ktDisplayProperties& properties = item.GetDisplayProperties();
    const int kind = item.GetDisplayKind();
    dc.SetPen(MakeScaledPen(properties, kind, &view));
    dc.DrawSegment(p1, p2);
    // Measured with the view's transform, so the heads grow with the zoomed text.
    const int k = GetItemCharWidth(&dc, &view, &item);
    // The heads are filled in the line's own colour, so the brush must be set before they are
    // drawn.
    dc.SetBrush(wxBrush(ToWxColour(properties.GetLineColor(kind)), wxBRUSHSTYLE_SOLID));
    // The property passed here is compared with the ktSegmentArrowheads constants and so chooses
    // where heads go; their size comes from k alone.
    DrawSegmentHeads(dc, properties.GetArrowheadSize(kind), p1, p2, k);
}

void ktLineSegmentImage::Draw(dvDC* dc, const ViewTransform* view,
                              const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktLineSegment> segment(reference);
    if (!segment) return;
    dc->GetShapeSet().SetLayer(kLineLayer);
    s_point start;
    s_point end;
    // Both ends are needed: if either has no position, nothing is drawn.
    if (!segment->GetStartPosition(start) || !segment->GetEndPosition(end)) return;
    DrawBetween(*dc, *view, *segment, start, end);
}

// Shows the segment as it would lie with the variable at trialValue. The ends come from evaluating
// the two end point objects, not from GetStartPosition and GetEndPosition, which give the current
// place.
void ktLineSegmentImage::DrawDragged(dvDC* dc, const ViewTransform* view,
                                     const ktItemWeakRef& reference, const ktItem::ItemLookup*,
                                     const SymScalar& variable,
                                     const HBReal& trialValue) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktLineSegment> segment(reference);
    if (!segment || segment->GetEngineObject().AsSegment() == nullptr) return;
    const SymBasicGeomObj* first = SymBasicGeomObjOf(segment->GetStartPointObject());
    const SymBasicGeomObj* second = SymBasicGeomObjOf(segment->GetEndPointObject());
    if (first == nullptr || second == nullptr) return;
    const TrialValue trial(variable, trialValue);
    s_point start;
    s_point end;
    if (!EvaluateSegmentAt(*first, *second, trial.At(), start, end)) return;
    dc->GetShapeSet().SetLayer(kLineLayer);
    DrawBetween(*dc, *view, *segment, start, end);
}

// Compares the segment's midpoint with the centre of the pick box, both in device pixels. Ends
// (10,20) and (31,20) give the midpoint (20,20); a 5 by 5 box at (18,18) has its centre there too,
// so the result is kSegmentMidpointCategory. Without a view, or for an item that is not a segment,
// the item's own category stands.
int ktLineSegmentImage::GetCategory(const ktItem* item, const ViewTransform* view,
                                    const wxRect& pickBox) const {
    if (item == nullptr) return ktItemCategory::kNone;
    const int category = item->GetCategory();
    const auto* segment = dynamic_cast<const ktLineSegment*>(item);
    if (segment == nullptr || view == nullptr) return category;
    s_point start;
    s_point end;
    if (!segment->GetStartPosition(start) || !segment->GetEndPosition(end)) return category;
    const wxPoint a = view->WorldToDevicePoint(start);
    const wxPoint b = view->WorldToDevicePoint(end);
    // Integer halves truncating toward zero, for the midpoint and the box's centre alike.
    const long long midX = (static_cast<long long>(a.x) + b.x) / 2;
    const long long midY = (static_cast<long long>(a.y) + b.y) / 2;
    // The box covers the pixels x to x + width - 1, hence the -1. The sums are made in long long
    // so that large device coordinates cannot overflow an int.
    const long long centreX = (2LL * pickBox.x + pickBox.width - 1) / 2;
    const long long centreY = (2LL * pickBox.y + pickBox.height - 1) / 2;
    const double distance =
        std::hypot(static_cast<double>(midX - centreX), static_cast<double>(midY - centreY));
    // The reach is the integer half of the box width plus 3 pixels: a width of 5 reaches 5 pixels.
    // The height plays no part in it.
    return distance <= pickBox.width / 2 + 3 ? kSegmentMidpointCategory : category;
}

// --- Infinite lines ---------------------------------------------------------------------

bool ktLineInfiniteImage::DrawClipped(dvDC& dc, const ViewTransform& view, const ktItem& item,
                                      const s_line& line, const wxRect& deviceRect,
                                      s_point& first, s_point& second) {
    // Clipping is done in world coordinates, so the device rectangle is taken there and the
    // clipped piece is brought back. When the line misses the rectangle, first and second are left
    // untouched, so a caller may read them only after true. The pen is changed without being saved
    // here, so callers make the ktSavedPenBrush first.
    const s_region region = view.DeviceToWorldRect(deviceRect);
    bool visible = false;
    const s_segment piece = region.ClipLine(line, visible);
    if (!visible) return false;
    first = view.WorldToDevice(piece.First());
    second = view.WorldToDevice(piece.Second());
    dc.SetPen(MakeScaledPen(item.GetDisplayProperties(), item.GetDisplayKind(), &view));
    dc.DrawSegment(first, second);
    return true;
}

void ktLineInfiniteImage::Draw(dvDC* dc, const ViewTransform* view,
                               const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktLineInfinite> line(reference);
    if (!line) return;
    const s_line numeric = line->GetNumericLine();
    dc->GetShapeSet().SetLayer(kLineLayer);
    const ktSavedPenBrush saved(*dc);
    s_point first;
    s_point second;
    // Clipped to the DC's own view rectangle; the end points and the result are not needed here.
    DrawClipped(*dc, *view, *line, numeric, dc->GetViewRect(), first, second);
}

void ktLineInfiniteImage::DrawDragged(dvDC* dc, const ViewTransform* view,
                                      const ktItemWeakRef& reference,
                                      const ktItem::ItemLookup*, const SymScalar& variable,
                                      const HBReal& trialValue) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktLineInfinite> line(reference);
    if (!line) return;
    const SymBasicGeomObj* symbolic =
        SymBasicGeomObjOf(GObjectAsLineLike(line->GetEngineObject()));
    // The trial position can be evaluated only from a symbolic line, so without one nothing is
    // drawn.
    if (symbolic == nullptr) return;
    const TrialValue trial(variable, trialValue);
    s_line numeric;
    if (!EvaluateLineAt(*symbolic, trial.At(), numeric)) return;
    dc->GetShapeSet().SetLayer(kLineLayer);
    const ktSavedPenBrush saved(*dc);
    s_point first;
    s_point second;
    DrawClipped(*dc, *view, *line, numeric, dc->GetViewRect(), first, second);
}

// --- Axes -------------------------------------------------------------------------------

void ktLineAxisImage::Draw(dvDC* dc, const ViewTransform* view,
                           const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktLineAxis> axis(reference);
    if (!axis) return;
    dc->GetShapeSet().SetLayer(kAxisLayer);
    const ktSavedPenBrush saved(*dc);
    s_point q1;
    s_point q2;
    // The axis runs across the whole canvas even where the DC draws only a part of it.
    if (!DrawClipped(*dc, *view, *axis, axis->GetNumericLine(), view->GetVisibleDeviceRect(),
                     q1, q2)) {
        return;
    }
    // The comparison is exact, on the clipped ends in device coordinates: (0,300) to (800,300)
    // gives 1 for horizontal, equal x gives 2 for vertical. A slanted axis, such as (0,300) to
    // (800,310), keeps 0 and is drawn without ticks.
    int orientation = 0;
    if (q1.y == q2.y) {
        orientation = 1;
    } else if (q1.x == q2.x) {
        orientation = 2;
    }
    if (orientation != 0) {
        GetViewServices().DrawAxisTicks(*dc, *view, axis->GetDisplayProperties(), orientation);
    }
}

}  // namespace qb
