#include "doc/items/attachment_behavior.h"

#include "doc/items/attached_item.h"

namespace qb {

// --- ktAttachedItemBehavior ---------------------------------------------------------------------

void ktAttachedItemBehavior::DragBy(const ktAttachedItem& item, const s_vector& offset) {
    s_point position = ComputePosition(item, false);
    position += offset;
    MoveTo(item, position, false);
}

void ktAttachedItemBehavior::OnDragEnd(const ktAttachedItem& /*item*/) {}

void ktAttachedItemBehavior::FinishPlacement() {}

void ktAttachedItemBehavior::Scale(HBReal /*factor*/) {}

void ktAttachedItemBehavior::CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& /*other*/) {}

// --- ktPointAttachment --------------------------------------------------------------------------

std::shared_ptr<ktAttachedItemBehavior> ktPointAttachment::Clone() const {
    return std::make_shared<ktPointAttachment>(offset_);
}

s_point ktPointAttachment::ComputePosition(const ktAttachedItem& item, bool /*ignoreClearance*/) {
    const ktItemPtr parent = item.GetParent(0).lock();
    if (!parent) return s_point();
    return parent->GetPositionOrOrigin() + offset_;
}

void ktPointAttachment::MoveTo(const ktAttachedItem& item, const s_point& target,
                               bool /*ignoreClearance*/) {
    const ktItemPtr parent = item.GetParent(0).lock();
    if (!parent) return;
    offset_ = target - parent->GetPositionOrOrigin();
}

void ktPointAttachment::Scale(HBReal factor) { offset_ *= factor; }

void ktPointAttachment::CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) {
    if (const auto* point = dynamic_cast<const ktPointAttachment*>(other.get())) {
        offset_ = point->offset_;
    }
}

}  // namespace qb
