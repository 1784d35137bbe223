#include "ui/drawview/kept_axes_layer.h"

#include <utility>

namespace qb {

bool ktKeptAxesLayer::IsSameItem(const ktItemWeakRef& a, const ktItemWeakRef& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

bool ktAxisDrawingStyle::operator==(const ktAxisDrawingStyle& other) const {
    return units == other.units && subdivisions == other.subdivisions && labels == other.labels &&
           ticksShown == other.ticksShown && linePen == other.linePen && tickPen == other.tickPen &&
           labelColour == other.labelColour && labelFont == other.labelFont;
}

ktKeptAxesLayer::ktKeptAxesLayer(std::vector<Axis> axes, double zoom, Drawer drawer)
    : axes_(std::move(axes)), zoom_(zoom), drawer_(std::move(drawer)) {}

void ktKeptAxesLayer::DrawOn(dvDC& dc) const {
    if (drawer_) drawer_(dc);
}

bool ktKeptAxesLayer::IsMovedCopyOf(const ktBackgroundLayer& other, const wxPoint& offset) const {
    const auto* axes = dynamic_cast<const ktKeptAxesLayer*>(&other);
    if (axes == nullptr || zoom_ != axes->zoom_ || axes_.size() != axes->axes_.size()) return false;
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        const Axis& mine = axes_[i];
        const Axis& theirs = axes->axes_[i];
        if (!IsSameItem(mine.item, theirs.item) || mine.style != theirs.style ||
            !mine.shapes.IsMovedCopyOf(theirs.shapes, offset))
            return false;
    }
    return true;
}

}  // namespace qb
