/*
 * Draws what a polyline collection shows as a whole, fills n-gons, and turns hits on those pieces
 * into selection and editing. The layer set on the DC before a piece is drawn is the number by
 * which the highlight and the targets know it as a part, so the kPolyLine constants tie drawing
 * and picking together. An item arrives as a weak reference and is locked for one call; if it is
 * gone, nothing is drawn and no highlight or target is given. Selection state lives in the
 * collection: targets write it, the highlight reads it.
 */
#include "ui/views/ngon_images.h"

#include <cmath>
#include <vector>

#include <wx/brush.h>
#include <wx/pen.h>

#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "doc/items/ngon.h"
#include "doc/model/results/result.h"
#include "engine/graph/gobject.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/edit_request.h"
#include "ui/views/item_style.h"
#include "ui/views/saved_pen_brush.h"
#include "ui/views/validators.h"

namespace qb {

namespace {

// Equal to kPolyLinePart, so the filled region counts as the figure itself and not as the label or
// the handle.
constexpr int kNgonFillLayer = 1;
// The long-dash style of the handle's end ticks.
constexpr int kHandleTickLineStyle = 101;
// Where the handle's three dots sit along the marked side.
constexpr double kHandleDotFractions[] = {0.35, 0.5, 0.65};

wxPoint CollectionDevicePoint(const ViewTransform& view, const s_point& world) {
    return view.WorldToDevicePoint(world);
}

}  // namespace

// Keep in step with SelectItem below, which writes the states read here. The default branch serves
// the whole item (part 0): the label or the handle is enough, and the figure's own selection is
// not asked.
bool IsPolyLineCollectionPartSelected(const ktPolyLineCollection& collection, int part) {
    switch (part) {
    case kPolyLinePart: return collection.IsPolylineSelected();
    case kPolyLineLabelPart: return collection.IsCountSelected();
    case kPolyLineHandlePart: return collection.GetHandleFlag();
    default: return collection.IsCountSelected() || collection.GetHandleFlag();
    }
}

// --- The collection ---------------------------------------------------------------------------

void ktPolyLineCollectionImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktPolyLineCollection> collection(item);
    if (!collection) return;
    DrawCollection(*dc, *view, *collection);
}

// Both Draw methods end here with the item already locked. The collection is not const because
// placing the label stores its size and margin in it.
void ktPolyLineCollectionImage::DrawCollection(dvDC& dc, const ViewTransform& view,
                                               ktPolyLineCollection& collection) const {
    if (!(collection.GetCountValue() > HBReal(1.0))) return;
    // Must come before the label and the handle, which set pens and brushes without restoring
    // them.
    const ktSavedPenBrush saved(dc);
    DrawCountLabel(dc, view, collection);
    DrawHandle(dc, view, collection);
}

// The order matters: the layout gives the pixel size, the size and the margin go into the
// collection in world units, and only then is the collection asked for the position.
void ktPolyLineCollectionImage::DrawCountLabel(dvDC& dc, const ViewTransform& view,
                                               ktPolyLineCollection& collection) const {
    dc.GetShapeSet().SetLayer(kPolyLineLabelPart);
    const ktResult result = collection.ComputeSymbolicResult();
    dvMathStyle style = MakeItemMathStyle(&collection, &view);
    // Has to be set before the layout, which is computed from this style.
    style.SetMode(collection.GetValueMode());
    // Virtual, so a derived image can change how the value is shown; the layout and the drawing
    // must get the same flags.
    const int flags = GetDisplayFlags();
    // The attachment keeps the label's box clear of the side, at a margin of four
    // characters.
    // Laid out once: measured, placed and drawn from the one layout.
    const ktResultLayout layout = resultImage_.LayOut(&dc, &result, style, flags);
    const wxSize size = layout.whole.GetSize();
    const s_vector extent = view.DeviceToWorldVector(size);
    // Absolute values, because a size must not carry the sign that a change of axis direction
    // gives to a converted vector.
    collection.SetLabelSize(s_vector(HBReal(std::fabs(extent.x.GetValue())), HBReal(std::fabs(extent.y.GetValue()))));
    const int charWidth = GetItemCharWidth(&dc, &view, &collection);
    // With characters 8 pixels wide the margin is 32 pixels, converted because the collection
    // places its label in world units.
    collection.SetTwoPointPlacement(view.PixelsToWorldLength(4 * charWidth));
    const s_point position = view.WorldToDevice(collection.GetAttachedPosition(false));
    resultImage_.DrawLaidOutAt(&dc, &result, layout, position, style, flags);
}

// Ticks are built in world coordinates and so scale with the view, while the dots take their
// radius from the character width. Without end points there is no handle.
void ktPolyLineCollectionImage::DrawHandle(dvDC& dc, const ViewTransform& view,
                                           const ktPolyLineCollection& collection) {
    s_point a;
    s_point b;
    if (!collection.GetEndPoints(a, b)) return;
    dc.GetShapeSet().SetLayer(kPolyLineHandlePart);
    const ktDisplayProperties& properties = collection.GetDisplayProperties();
    const int kind = collection.GetDisplayKind();
    const s_vector d = b - a;
    s_vector u = d;
    // Coinciding ends leave u at zero, as there is no direction to normalise; both ticks then
    // shrink to points.
    if (u.Length() > HBReal(0.0)) u.Normalize();
    // The direction turned by a quarter. For a side from (0, 0) to (4, 0), u is (1, 0) and n is
    // (0, 1), so the tick at a runs from (0, -0.5) to (0, 0.5).
    const s_vector n(HBReal::Negate(u.y), u.x);
    const s_vector halfTick = HBReal(0.5) * n;

    // Two dashed ticks, one world unit long, across the side's ends.
    wxPen tickPen = MakeScaledPen(properties, kind, &view);
    SetPenLineStyle(tickPen, kHandleTickLineStyle);
    dc.SetPen(tickPen);
    for (const s_point& end : {a, b}) {
        dc.DrawLine(CollectionDevicePoint(view, s_point(end - halfTick)),
                    CollectionDevicePoint(view, s_point(end + halfTick)));
    }

    // Three dots of half a character's radius about the side's middle.
    const wxPen dotPen = MakeScaledPen(properties, kind, &view);
    // A fresh pen, since tickPen carries the dash style, which the dots' outlines should not have.
    dc.SetPen(dotPen);
    dc.SetBrush(wxBrush(dotPen.GetColour(), wxBRUSHSTYLE_SOLID));
    const HBReal radius(static_cast<double>(GetItemCharWidth(&dc, &view, &collection) / 2));
    // The fractions apply to the full vector d, not to u, so the dots spread with the side: from
    // (0, 0) to (4, 0) they fall at x = 1.4, 2 and 2.6.
    for (const double fraction : kHandleDotFractions)
        dc.DrawCircle(view.WorldToDevice(s_point(a + HBReal(fraction) * d)), radius);
    // A fourth dot marks the stored point, but only while the handle flag is set and the
    // collection works from stored end points.
    if (collection.GetHandleFlag() && collection.GetUseStoredEndPoints())
        dc.DrawCircle(view.WorldToDevice(collection.GetStoredPoint()), radius);
}

bool ktPolyLineCollectionImage::GetHighlightStyle(const ktItemWeakRef& item, int part, int* width,
                                                  wxColour* colour) const {
    const ktItemLock<ktPolyLineCollection> collection(item);
    if (!collection) return false;
    return GetPartHighlightPen(IsPolyLineCollectionPartSelected(*collection, part), collection->GetHighlightKind(),
                               width, colour);
}

// The request takes the count's text as it stands now. Whether this part may offer it is decided
// later, in the target's CreateEditRequest.
std::shared_ptr<ktItemTarget> ktPolyLineCollectionImage::CreateTarget(const ktItemWeakRef& item,
                                                                      const wxRect& partBounds, int part) const {
    const ktItemLock<ktPolyLineCollection> collection(item);
    if (!collection) return nullptr;
    auto request = std::make_shared<ktEditRequestSymbolic>(item, partBounds, wxString(collection->GetCountText()));
    return std::make_shared<ktPolyLineCollectionItemTarget>(item, part, std::move(request));
}

// --- The n-gon --------------------------------------------------------------------------------

void ktNgonImage::Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktNgon> ngon(item);
    if (!ngon) return;
    // Painted first so that the label and the handle lie over it. It also runs before the count
    // test in DrawCollection and does not depend on it.
    DrawFill(dc, view, item);
    DrawCollection(*dc, *view, *ngon);
}

// Checks and locks for itself because it is public and static, and so can be called without Draw.
void ktNgonImage::DrawFill(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) {
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktNgon> ngon(item);
    if (!ngon) return;
    std::vector<s_point> corners;
    // The remaining corners keep their order, and a gap joins its neighbours directly: a pentagon
    // with one null vertex is filled as the quadrilateral of the other four.
    for (gobject* vertex : NgonVertexObjects(ngon->GetEngineObject()))
        if (vertex != nullptr) corners.push_back(view->WorldToDevice(vertex->as_point()));
    if (corners.size() < 3) return;
    const ktSavedPenBrush saved(*dc);
    dc->GetShapeSet().SetLayer(kNgonFillLayer);
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->SetBrush(MakeBrush(ngon->GetDisplayProperties(), ngon->GetDisplayKind()));
    dc->DrawClippedPolygon(static_cast<int>(corners.size()), corners.data(), 0, 0, true, wxODDEVEN_RULE);
}

// The value alone decides; the document and the item are not consulted.
int ktNgonImage::ValidateEdit(ktDoc*, const ktItemWeakRef&, const SymExpression& value, bool report) const {
    return ValidateCountValue(value, report);
}

// --- Targets ------------------------------------------------------------------------------------

void ktPolyLineCollectionItemTarget::Click(ktDoc*) {}

bool ktPolyLineCollectionItemTarget::IsItemSelected() const {
    const ktItemLock<ktPolyLineCollection> collection(GetItem());
    return collection && IsPolyLineCollectionPartSelected(*collection, GetPart());
}

// For the whole item the same value goes to all three states, so deselecting it leaves no part
// selected.
void ktPolyLineCollectionItemTarget::SelectItem(bool select) {
    const ktItemLock<ktPolyLineCollection> collection(GetItem());
    if (!collection) return;
    switch (GetPart()) {
    case kPolyLinePart: collection->SelectPolyline(select); break;
    case kPolyLineLabelPart: collection->SetCountSelected(select); break;
    case kPolyLineHandlePart: collection->SetHandleFlag(select); break;
    default:
        collection->SetHandleFlag(select);
        collection->SetCountSelected(select);
        collection->SelectPolyline(select);
        break;
    }
}

// Hands out the request made with the target, the same object on repeated calls. Parts other than
// the label and the whole item get null, as does an item that has expired.
std::shared_ptr<ktEditRequest> ktPolyLineCollectionItemTarget::CreateEditRequest(ktDoc*) {
    if (GetItem().expired()) return nullptr;
    return GetPart() == 0 || GetPart() == kPolyLineLabelPart ? request_ : nullptr;
}

}  // namespace qb
