#include "ui/drawview/generators/coordinate_generator.h"

#include "doc/items/angle_attachment.h"
#include "doc/items/values/direction.h"

namespace qb {

void ktDrawView::CoordinateGenerator::Place(ktDrawView* view, const ktItemWeakRef& item) {
    const ktItemLock<ktAttachedItem> attached(item);
    if (!view || !attached) return;
    // Acts only when the parent is a point; a vector's coefficients stay where they are.
    view->DistributeAroundPoint(attached->GetParent(0));
}

void ktDrawView::DirectionGenerator::Place(ktDrawView* /*view*/, const ktItemWeakRef& item) {
    const ktItemLock<ktDirection> direction(item);
    if (!direction) return;
    const ktItemPtr line = direction->GetParent(0).lock();
    s_point anchor;
    if (!line || !line->GetAnchorPoint(anchor)) return;
    const auto behavior = std::dynamic_pointer_cast<ktLineAngleAttachment>(direction->GetBehavior());
    if (!behavior) return;
    // Shifted, not dragged: the label keeps clear of its arc afterwards.
    const s_point position = behavior->ComputePosition(*direction, false);
    behavior->DragBy(*direction, anchor - position);
    behavior->OnDragEnd(*direction);
}

}  // namespace qb
