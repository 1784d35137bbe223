/*
 * Sizes the arc of an angle item to suit its text. Place checks the view and the item, measures a
 * character of the item's font at the current zoom, and passes that width on to be turned into a
 * radius, which is stored on the item's attachment.
 */
#include "ui/drawview/generators/angle_generator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "doc/items/values/angle.h"
#include "doc/items/angle_attachment.h"
#include "doc/items/gui/display_toolkit.h"
#include "ui/drawview/canvas.h"

namespace qb {

int ktDrawView::AngleGenerator::GetItemTextCharWidth(wxDC& dc, double zoom, const ktItem& item) {
    wxFont font = MakeFont(item.GetDisplayProperties().GetTextFont(item.GetDisplayKind()));
    if (!font.IsOk()) font = *wxNORMAL_FONT;
    const double scaled = font.GetPointSize() * zoom;
    // Cut down, not rounded: 12 points at zoom 1.3 is 15.6 and gives 15. Results below 1, huge or
    // not a number give 1, which keeps the cast in range.
    font.SetPointSize(scaled >= 1.0 && scaled < 1e6 ? static_cast<int>(std::trunc(scaled)) : 1);
    const wxFont previous = dc.GetFont();
    dc.SetFont(font);
    const int width = dc.GetCharWidth();
    // The caller's font is put back, so measuring leaves the DC as it was.
    if (previous.IsOk()) dc.SetFont(previous);
    return width;
}

bool ktDrawView::AngleGenerator::SetArcRadiusForCharWidth(const ktItemWeakRef& item, int charWidth,
                                                          const ViewTransform& transform) {
    const ktItemLock<ktAngle> angle(item);
    if (!angle) return false;
    const auto attachment = std::dynamic_pointer_cast<ktLineLineAngleAttachment>(angle->GetBehavior());
    if (!attachment) return false;
    ktAngleGeometry geometry;
    if (!attachment->GetAngleGeometry(*angle, geometry)) return false;
    const HBReal theta = geometry.firstRay.AngleTo(geometry.secondRay);
    // For a right angle and a width of 8, 1.5708 * 5 * 8 is 62.83, so the radius is 63 pixels
    // before it is converted to world units.
    const double pixels = std::round(theta.GetValue() * 5.0 * charWidth);
    if (!std::isfinite(pixels)) return false;
    attachment->SetArcRadius(transform.PixelsToWorldLength(static_cast<int>(pixels)));
    return true;
}

void ktDrawView::AngleGenerator::Place(ktDrawView* view, const ktItemWeakRef& item) {
    const ViewTransform* transform = view ? view->GetTransform() : nullptr;
    if (!view || !view->GetDoc() || !transform || !view->GetCanvas()) return;
    const ktItemPtr locked = item.lock();
    if (!locked) return;
    // Text is measured on a bitmap of the screen's kind: on this toolkit a window's own
    // device context serves painting only.
    wxBitmap bitmap(1, 1);
    wxMemoryDC dc(bitmap);
    if (!dc.IsOk()) return;
    const int width = std::max(GetItemTextCharWidth(dc, view->GetZoom(), *locked), 0);
    SetArcRadiusForCharWidth(item, width, *transform);
}

}  // namespace qb
