/*
 * Draws the value of a point that divides a path in proportion, plus two matching marks, one at
 * the path start and one at the point, each a tick with an arrow leaving its middle. Draw first
 * has ComputeMarks work out the geometry in world coordinates, then paints the value and the marks
 * on separate layers. The layer matters again on picking: CreateTarget wraps a part in a target
 * holding an edit request, and the target declines editing for the mark layer.
 */
#include "ui/views/values/proportional_point_image.h"

#include <cmath>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/values/point_proportional.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/hb_gobject.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_style.h"
#include "ui/views/saved_pen_brush.h"
#include "ui/views/validators.h"

namespace qb {

namespace {

constexpr int kFilledArrowHead = 1;

int PathTypeOf(const ktPointProportional& item) {
    const HBGObject& path = item.GetPathObject();
    // An empty path object gives kNone, which falls to the default arrow side and skips the tick
    // flip in ComputeMarks.
    return path ? path->type_code() : gtype::kNone;
}

s_vector UnitNormalOf(const s_vector& v) {
    // A quarter turn counterclockwise: (0, 1) becomes (-1, 0), so turning a path's normal gives a
    // direction along the path. A zero vector is returned as it is, since it has no length to
    // divide by.
    s_vector n(HBReal::Negate(v.y), v.x);
    if (n.Length() > HBReal(0.0)) n.Normalize();
    return n;
}

s_point Middle(const s_point& a, const s_point& b) {
    return s_point((a.x + b.x) / HBReal(2.0), (a.y + b.y) / HBReal(2.0));
}

void DrawProportionalMark(dvDC& dc, const ViewTransform& view, const ktPointProportionalImage::MarkPoints& mark,
                          int headHalfWidth, int headLength) {
    dc.DrawSegment(view.WorldToDevice(mark.base), view.WorldToDevice(mark.tickEnd));
    const s_point tail = view.WorldToDevice(mark.tickMiddle);
    const s_point tip = view.WorldToDevice(mark.arrowTip);
    dc.DrawSegment(tail, tip);
    dc.DrawArrow(tail, tip, kFilledArrowHead, headHalfWidth, headLength);
}

}  // namespace

// True sends the start arrow along +n1 and the point arrow along -n2; false swaps both signs. Only
// base and tickEnd are read, so they must be filled in before the call.
bool ktPointProportionalImage::ChooseArrowSide(const ktPointProportional& item, const MarkPoints& start,
                                               const MarkPoints& point) {
    switch (PathTypeOf(item)) {
        case gtype::kCircle:
        case gtype::kCentralConic:
            return true;
        case gtype::kLine:
        case gtype::kFunction: {
            // Runs from the tick end back to the path, so y is negative when the tick rises. With
            // the start at (0, 0), the point at (4, 0) and normal (0, 1), y is below zero and the
            // result is false: the start arrow follows -n1 = (1, 0) and the point arrow (-1, 0),
            // facing each other. A y of zero gives false on either branch.
            const s_vector v = start.base - start.tickEnd;
            const double y = v.y.GetValue();
            if (start.base.x >= point.base.x) return y < 0.0;
            return y > 0.0;
        }
        default:
            return false;
    }
}

// Leaves both marks untouched when an argument is null. It also changes the item, by setting the
// label's default distance, so Draw calls it before asking for the label position.
void ktPointProportionalImage::ComputeMarks(dvDC* dc, const ViewTransform* view, ktPointProportional* item,
                                            MarkPoints& start, MarkPoints& point) {
    if (dc == nullptr || view == nullptr || item == nullptr) return;
    // Sizes start from a character width in pixels and are converted to world length, so the marks
    // follow the text size and not the zoom.
    const HBReal u = view->PixelsToWorldLength(GetItemCharWidth(dc, view, item));
    const HBReal l3 = HBReal(3.0) * u;
    const HBReal l2 = HBReal(2.0) * u;
    // The value's label keeps five character widths from the point.
    if (auto placement = std::dynamic_pointer_cast<ktPointProportionalAttachment>(item->GetBehavior()))
        placement->SetDefaultDistance(HBReal(5.0) * u);

    const s_vector d1 = item->GetStartNormal();
    const s_point s = item->GetPathStart();
    const s_vector d2 = item->GetNormalAtPoint();
    const s_point p = item->GetPositionOrOrigin();
    // Taken from the unflipped normals, so moving the ticks to the other side below does not by
    // itself reverse n1 or n2.
    const s_vector n1 = UnitNormalOf(d1);
    const s_vector n2 = UnitNormalOf(d2);
    s_point q1 = s_point(s + d1 * l3);
    s_point q2 = s_point(p + d2 * l3);
    const int type = PathTypeOf(*item);
    if (type == gtype::kLine || type == gtype::kSegment || type == gtype::kVector) {
        // A straight path running right to left has its ticks on the other side.
        if (s.x > item->GetPathEnd().x) {
            q1 = s_point(s - d1 * l3);
            q2 = s_point(p - d2 * l3);
        }
    }
    // The tips stay at their default until ChooseArrowSide, which needs these bases and tick ends,
    // has picked the signs.
    start = {s, q1, Middle(s, q1), s_point()};
    point = {p, q2, Middle(p, q2), s_point()};
    if (ChooseArrowSide(*item, start, point)) {
        start.arrowTip = s_point(start.tickMiddle + n1 * l2);
        point.arrowTip = s_point(point.tickMiddle - n2 * l2);
    } else {
        start.arrowTip = s_point(start.tickMiddle - n1 * l2);
        point.arrowTip = s_point(point.tickMiddle + n2 * l2);
    }
}

void ktPointProportionalImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& reference) const {
    if (dc == nullptr || view == nullptr || !dc->HasDC()) return;
    const ktItemLock<ktPointProportional> item(reference);
    if (!item) return;
    MarkPoints start;
    MarkPoints point;
    ComputeMarks(dc, view, item.Get(), start, point);
    // Taken before the pen and brush change and held until Draw returns, including the early
    // return for a hidden symbol.
    const ktSavedPenBrush saved(*dc);

    // The value is the constraint's own: complete at once, nothing evaluates in the background.
    const ktResult result = item->ComputeSymbolicResult();
    dvMathStyle style = MakeItemMathStyle(item.Get(), view);
    style.SetMode(item->GetValueMode());
    dc->GetShapeSet().SetLayer(kValueLayer);
    resultImage_.DrawAt(dc, &result, view->WorldToDevice(item->GetAttachedPosition(false)), style, GetDisplayFlags());

    dc->GetShapeSet().SetLayer(kMarkLayer);
    const ktDisplayProperties& properties = item->GetDisplayProperties();
    const int kind = item->GetDisplayKind();
    // Hiding the symbol drops only the ticks and arrows; the value has been drawn by now.
    if (properties.GetHideSymbol(kind)) return;
    dc->SetPen(MakeScaledPen(properties, kind, view));
    const int c = GetItemCharWidth(dc, view, item.Get());
    // Half the head's length, cut to whole pixels: a character width of 7 gives 3.
    const int halfWidth = static_cast<int>(std::trunc(c * 0.5));
    // The heads are filled in the constraint colour, whatever kind draws the ticks.
    dc->SetBrush(wxBrush(ToWxColour(properties.GetLineColor(kConstrainDisplayKind)), wxBRUSHSTYLE_SOLID));
    DrawProportionalMark(*dc, *view, point, halfWidth, c);
    DrawProportionalMark(*dc, *view, start, halfWidth, c);
}

// Yields null if the item can no longer be locked. Otherwise the request starts from the current
// value text and is handed over to the target.
std::shared_ptr<ktItemTarget> ktPointProportionalImage::CreateTarget(const ktItemWeakRef& item,
                                                                     const wxRect& partBounds, int part) const {
    const ktItemLock<ktPointProportional> proportional(item);
    if (!proportional) return nullptr;
    auto request = std::make_shared<ktEditRequestSymbolic>(item, partBounds, wxString(proportional->GetValueText()));
    return std::make_shared<ktPointProportionalTarget>(item, part, std::move(request));
}

int ktPointProportionalImage::ValidateEdit(ktDoc* document, const ktItemWeakRef&, const SymExpression& value,
                                           bool report) const {
    return ValidateScalarValue(document, value, report);
}

std::shared_ptr<ktEditRequest> ktPointProportionalTarget::CreateEditRequest(ktDoc* document) {
    // Ticks and arrows carry no editable text, so only other parts reach the stored request.
    if (GetPart() == ktPointProportionalImage::kMarkLayer) return nullptr;
    return ktRequestTarget::CreateEditRequest(document);
}

}  // namespace qb
