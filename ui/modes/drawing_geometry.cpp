/*
 * Locks the pointer to an axis in device pixels, and measures drags and closeness through the view
 * transform.
 */
#include "ui/modes/drawing_geometry.h"

#include <cstdlib>

#include "engine/numeric/s_point.h"
#include "engine/numeric/s_region.h"
#include "ui/draw/view_transform.h"

namespace qb {

wxPoint LockPointToAxis(const wxPoint& pointer, const wxPoint& anchor) {
    wxPoint locked = pointer;
    // Pointer (103, 140) with anchor (100, 100): 3 < 40, so x becomes 100.
    if (std::abs(pointer.x - anchor.x) < std::abs(pointer.y - anchor.y)) locked.x = anchor.x;
    else locked.y = anchor.y;
    return locked;
}

bool IsDrawingDrag(const ViewTransform* transform, const s_point& first, const wxPoint& pointer) {
    if (!transform) return false;
    const HBReal distance = Distance(first, transform->DeviceToWorld(pointer));
    return transform->WorldToDeviceLength(distance) >= kDrawingDragPixels;
}

bool IsTooCloseToFirstEnd(const ViewTransform& transform, const s_point& first, const wxPoint& pointer) {
    // A square, not a circle: an end 9 pixels across and 9 down is inside, though about 12.7 away.
    const s_region region = transform.PickBox(transform.DeviceToWorld(pointer), kDrawingPickPixels);
    return region.Contains(first);
}

}  // namespace qb
