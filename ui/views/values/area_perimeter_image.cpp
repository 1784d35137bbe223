/*
 * Draws the value of an area or perimeter measure with a pentagon symbol to its left. Draw lays
 * the text out first, because the symbol's place comes from the left edge of the laid-out box, and
 * then draws the text from that same layout. Symbol and box are worked out in device coordinates,
 * with y growing downwards.
 */
#include "ui/views/values/area_perimeter_image.h"

#include <array>

#include <wx/brush.h>
#include <wx/pen.h>

#include "doc/items/values/area_measure.h"
#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "engine/numeric/math_constants.h"
#include "engine/numeric/transform.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/view_transform.h"
#include "ui/views/item_style.h"
#include "ui/views/item_target.h"
#include "ui/views/saved_pen_brush.h"

namespace qb {

namespace {

constexpr int kShapeMeasureLayer = 1;
constexpr double kPentagonInteriorDegrees = 108.0;

// The pentagon of side s whose base runs from its lower left corner v0 to the right
// (device coordinates, y downwards), in drawing order.
std::array<s_point, 5> MakeMeasurePentagon(const s_point& v0, const HBReal& s) {
    // With y downwards a negative turn leads up and to the left from the base. For v0 = (0,0) and
    // s = 10 the corners are about v1 (-3.1,-9.5), v2 (5,-15.4), v3 (13.1,-9.5) and v4 (10,0).
    // They must be returned in this order round the outline, or the sides would cross.
    const HBReal turn(kPentagonInteriorDegrees * kPi / 180.0);
    const s_point v1 = transform::ApplyToPoint(transform::RotationAbout(HBReal::Negate(turn), v0),
                                               v0 + s_vector(s, HBReal(0)));
    const s_point v2 = transform::ApplyToPoint(transform::RotationAbout(HBReal::Negate(turn), v1), v0);
    const s_point v4 = v0 + s_vector(s, HBReal(0));
    const s_point v3 = transform::ApplyToPoint(transform::RotationAbout(turn, v4), v0);
    return {v0, v1, v2, v3, v4};
}

}  // namespace

int ktAreaPerimeterMeasureImage::GetDisplayFlags() const {
    return ktResultDisplay::kNameAndValue;
}

std::shared_ptr<ktItemTarget> ktAreaPerimeterMeasureImage::CreateTarget(
    const ktItemWeakRef& item, const wxRect& partBounds, int) const {
    return std::make_shared<ktOutputNameTarget>(item, partBounds);
}

void ktAreaPerimeterMeasureImage::Draw(dvDC* dc, const ViewTransform* view,
                                       const ktItemWeakRef& reference) const {
    // The dc is dereferenced by the saved pen and brush below, so this test has to come first.
    if (dc == nullptr || view == nullptr) return;
    const ktItemLock<ktAreaPerimeterMeasure> item(reference);
    if (!item) return;
    // The symbol's black pen and its brush are the caller's again afterwards.
    const ktSavedPenBrush saved(*dc);
    ktResult result;
    item->GetDisplayResult(result, 0);
    dvMathStyle style = MakeItemMathStyle(item.Get(), view);
    style.SetMode(item->GetValueMode());
    dc->GetShapeSet().SetLayer(kShapeMeasureLayer);
    const s_point position = item->GetAttachedPosition(false);
    const wxPoint pt = view->WorldToDevicePoint(position);
    const s_point p = view->WorldToDevice(position);
    dc->SetPen(*wxBLACK_PEN);
    // The symbol scales with the text: its side is two character widths.
    const int cw = GetItemCharWidth(dc, view, item.Get());
    const HBReal s(2.0 * cw);
    const HBReal height = s * HBReal(kPentagonHeightRatio);
    const HBReal width = s * HBReal(kPentagonWidthRatio);
    const int flags = GetDisplayFlags();
    // Laid out once: placed and drawn from the one layout.
    const ktResultLayout layout = resultImage_.LayOut(dc, &result, style, flags);
    wxRect box = layout.MovedBy(pt).whole;
    DrawIconCentered(dc, item.Get(), box);
    // The base is half the height below the label, so the symbol is centred on it vertically. A
    // character width of 8 gives s = 16 and a width of about 25.9; for a box starting at x = 100,
    // v0.x is about 74.1 and the rightmost corner about 95.1, which leaves a gap of about 5
    // pixels.
    const s_point v0(HBReal(box.x) - width, p.y + height * HBReal(0.5));
    const std::array<s_point, 5> pentagon = MakeMeasurePentagon(v0, s);
    const wxColour colour =
        ToWxColour(item->GetDisplayProperties().GetLineColor(kCalculationDisplayKind));
    // The item's class alone decides the fill; the black outline is drawn for both.
    const bool area = dynamic_cast<const ktAreaMeasure*>(item.Get()) != nullptr;
    dc->SetBrush(wxBrush(colour, area ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT));
    dc->DrawClippedPolygon(static_cast<int>(pentagon.size()), pentagon.data(), 0, 0, true,
                           wxODDEVEN_RULE);
    resultImage_.DrawLaidOutAt(dc, &result, layout, p, style, flags);
}

}  // namespace qb
