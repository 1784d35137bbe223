/*
 * Gives the behaviour that an item image has unless it overrides it: plain drawing without the
 * lookup, highlight pens taken from display kinds, a simple hit target and acceptance of every
 * edit. A highlight runs in two steps, GetHighlightStyle choosing the pen and DrawHighlight
 * redrawing the recorded shapes of one part with it. The icon helpers do nothing unless the global
 * markup switch is on.
 */
#include "ui/views/item_image.h"

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/items/gui/display_toolkit.h"
#include "ui/draw/dv_dc.h"
#include "ui/draw/dv_shape_set.h"
#include "ui/views/item_icons.h"
#include "ui/views/item_target.h"

namespace qb {

void ktItemImage::DrawWithLookup(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item,
                                 const ktItem::ItemLookup*) const {
    Draw(dc, view, item);
}

void ktItemImage::DrawDragged(dvDC*, const ViewTransform*, const ktItemWeakRef&,
                              const ktItem::ItemLookup*, const SymScalar&, const HBReal&) const {}

bool ktItemImage::GetHighlightStyle(const ktItemWeakRef& reference, int, int* width,
                                    wxColour* colour) const {
    const ktItemLock<ktItem> item(reference);
    if (!item) return false;
    return GetPartHighlightPen(item->IsSelected(), item->GetHighlightKind(), width, colour);
}

// Selection wins over the highlight kind, so a selected part gets a pen even when highlightKind is
// -1. On false the outputs keep their old values, and callers must not read them.
bool ktItemImage::GetPartHighlightPen(bool selected, int highlightKind, int* width, wxColour* colour) {
    const int kind = selected ? kSelectionDisplayKind : highlightKind;
    if (kind == -1) return false;
    GetKindHighlightPen(kind, width, colour);
    return true;
}

void ktItemImage::DrawHighlight(dvDC* dc, const ktItemWeakRef&, const dvShapeSet& shapes, int part,
                                const wxColour& colour, int width) const {
    if (dc == nullptr) return;
    for (const dvShapeSet::ShapePtr& shape : shapes.GetLayerShapes(part)) shape->Draw(dc, colour, width);
}

void ktItemImage::GetKindHighlightPen(int kind, int* width, wxColour* colour) {
    // The kind's defaults decide, not the item's own block; without defaults the getters
    // give the built-in values.
    const ktDisplayProperties* defaults = GetDefaultDisplayProperties(kind);
    // Built even when defaults exist, so that the reference below has an object to bind to that
    // lives until the end of the method.
    const ktDisplayProperties builtIn;
    const ktDisplayProperties& properties = defaults != nullptr ? *defaults : builtIn;
    if (width != nullptr) *width = properties.GetLineWidth(kind);
    if (colour != nullptr) {
        const wxColour line = ToWxColour(properties.GetLineColor(kind));
        *colour = wxColour(line.Red(), line.Green(), line.Blue(),
                           TransparencyToAlpha(properties.GetTransparency(kind)));
    }
}

std::shared_ptr<ktItemTarget> ktItemImage::CreateTarget(const ktItemWeakRef& item, const wxRect&,
                                                        int part) const {
    return std::make_shared<ktItemTarget>(item, part);
}

int ktItemImage::GetEditKind() const { return -1; }

int ktItemImage::ValidateEdit(ktDoc*, const ktItemWeakRef&, const SymExpression&, bool) const {
    return kAcceptEdit;
}

int ktItemImage::GetCategory(const ktItem* item, const ViewTransform*, const wxRect&) const {
    return item != nullptr ? item->GetCategory() : ktItemCategory::kNone;
}

void ktItemImage::DrawIcon(dvDC* dc, const ktItem* item, const wxPoint& topLeft) const {
    if (dc == nullptr || !IsIconMarkupOn()) return;
    const wxBitmap icon = GetItemIcon(item);
    if (icon.IsOk()) dc->DrawBitmap(icon, topLeft, false);
}

// The rectangle is both input and output, so a caller can go on laying out to the right of the
// icon. For a rectangle at (10, 20) of 40 by 16 and a 12 by 12 icon, the icon goes to (51, 22) and
// the width becomes 54.
void ktItemImage::DrawIconCentered(dvDC* dc, const ktItem* item, wxRect& rect) const {
    if (dc == nullptr || !IsIconMarkupOn()) return;
    const wxBitmap icon = GetItemIcon(item);
    const int iconWidth = icon.IsOk() ? icon.GetWidth() : 0;
    const int iconHeight = icon.IsOk() ? icon.GetHeight() : 0;
    wxPoint topLeft(rect.x + rect.width + 1, rect.y);
    if (iconHeight < rect.height) {
        topLeft.y = rect.y + (rect.height - iconHeight) / 2;
    } else {
        // An icon at least as tall as the rectangle starts at its top, and the rectangle grows
        // downwards only.
        rect.height = iconHeight;
    }
    // Without a readable icon the width still grows by 2 while markup is on, one unit for the gap
    // on the left and one on the right.
    rect.width += iconWidth + 2;
    if (icon.IsOk()) dc->DrawBitmap(icon, topLeft, false);
}

}  // namespace qb
