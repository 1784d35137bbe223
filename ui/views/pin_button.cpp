#include "ui/views/pin_button.h"

#include "doc/items/display/display_properties.h"
#include "doc/items/item.h"
#include "doc/model/doc.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/plane_geometry.h"
#include "ui/views/item_icons.h"

namespace qb {

namespace {

// Corner placement keeps this many pixels between the button and the box.
constexpr int kPinCornerGap = 3;

wxBitmap LoadPinBitmap(const wchar_t* name) {
    const wxImage image = LoadViewResourceImage(name);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

}  // namespace

void ktPinButton::Load() const {
    if (loaded_) return;
    loaded_ = true;
    bitmaps_[0] = LoadPinBitmap(kUnpinnedButtonName);
    bitmaps_[1] = LoadPinBitmap(kPinnedButtonName);
}

const wxBitmap& ktPinButton::GetBitmap(bool pinned) const {
    Load();
    return bitmaps_[pinned ? 1 : 0];
}

wxSize ktPinButton::GetSize(bool pinned) const {
    const wxBitmap& bitmap = GetBitmap(pinned);
    return bitmap.IsOk() ? bitmap.GetSize() : wxSize(0, 0);
}

void ktPinButton::Draw(dvDC& dc, const wxPoint& topLeft, bool pinned, int layer) const {
    dc.GetShapeSet().SetLayer(layer);
    dc.DrawBitmap(GetBitmap(pinned), topLeft, true);
}

void ktPinButton::DrawBesideCorner(dvDC& dc, const wxPoint& corner, bool pinned, int layer) const {
    Draw(dc, BesideCornerPosition(corner, GetSize(pinned)), pinned, layer);
}

wxPoint ktPinButton::BesideCornerPosition(const wxPoint& corner, const wxSize& button) {
    return wxPoint(corner.x - button.x - kPinCornerGap, corner.y - button.y - kPinCornerGap);
}

void ktPinButton::DrawLeftOf(dvDC& dc, const wxRect& display, bool pinned, int layer) const {
    Draw(dc, LeftOfPosition(display, GetSize(pinned)), pinned, layer);
}

wxPoint ktPinButton::LeftOfPosition(const wxRect& display, const wxSize& button) {
    // The centre of the drawing layer's rectangles, so that the button lines up with what
    // else is centred on the display (an even height centres on the upper middle row).
    const wxPoint centre = GetRectCentre(display);
    return wxPoint(display.x - button.x / 2 - button.x, centre.y - button.y / 2);
}

bool IsItemPinned(const ktItem& item) { return item.GetDisplayProperties().GetPinned(item.GetDisplayKind()); }

void ktPinTarget::Click(ktDoc* document) {
    if (document == nullptr || GetItem().expired()) return;
    document->ToggleItemPinned(GetItem());
}

}  // namespace qb
