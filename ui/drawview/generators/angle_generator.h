#pragma once

// ktDrawView::AngleGenerator: the placement shared by the generators of angle items
// (annotations, constraints, measures). A new angle's arc is drawn at a radius that grows
// with the size of the angle and with the item's text, so that the value fits inside it.

#include "ui/drawview/generators/item_generator.h"

class wxDC;

namespace qb {

class ViewTransform;

class ktDrawView::AngleGenerator : public ItemGenerator {
public:
    // Needs the view's document, transform and canvas (to measure the item's text).
    void Place(ktDrawView* view, const ktItemWeakRef& item) override;

    // The character width, in device pixels, of the item's text font with its point size
    // multiplied by the zoom (at least 1), measured on the DC; 0 without an item.
    static int GetItemTextCharWidth(wxDC& dc, double zoom, const ktItem& item);
    // The arc radius for a character width: the angle in radians times 5 times the width,
    // rounded to whole pixels (halves away from zero), in world units. False (nothing
    // stored) unless the item is an angle placed by a line-line angle attachment whose
    // two lines meet.
    static bool SetArcRadiusForCharWidth(const ktItemWeakRef& item, int charWidth, const ViewTransform& transform);

protected:
    AngleGenerator() = default;
};

}  // namespace qb
