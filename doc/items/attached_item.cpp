/*
 * Keeps an item placed relative to its parents by passing positions, moves and drags to a
 * behaviour object that holds the placement numbers. The item itself holds the weak parent
 * references, the attach mode and the position read from a document. The behaviour gets the item
 * with each request and looks up parents and mode through it, so these must be set before a
 * position is asked for or stored. Without a behaviour, positions come out as the origin and moves
 * do nothing.
 */
#include "doc/items/attached_item.h"

#include <cmath>
#include <utility>

#include "doc/items/line_items.h"
#include "doc/items/point.h"
#include "doc/items/values/point_proportional.h"

namespace qb {

void ktAttachedItem::ApplyDrag(const s_vector& offset, int draggedCount) {
    // Dragged with a parent, the item already moves with that parent.
    if (draggedCount > 1) {
        // The stored numbers are relative to the parents, so a selected parent already carries the
        // item along; applying the offset as well would move it twice. References that no longer
        // resolve are skipped.
        for (const ktItemWeakRef& reference : parents_) {
            const ktItemPtr parent = reference.lock();
            if (parent && parent->IsSelected()) return;
        }
    }
    if (behavior_) behavior_->DragBy(*this, offset);
}

void ktAttachedItem::OnDragEvent(int eventCode) {
    if (eventCode == kDragEndedEvent && behavior_) behavior_->OnDragEnd(*this);
}

void ktAttachedItem::GetParents(ktItemWeakList& parents, const ItemLookup& /*lookup*/) const {
    // Replaces whatever the caller's list held. Gone parents keep their slot, so an index here
    // matches the index in GetParent.
    parents.assign(parents_.begin(), parents_.end());
}

bool ktAttachedItem::HasMissingParent() const {
    for (const ktItemWeakRef& reference : parents_) {
        if (reference.expired()) return true;
    }
    return false;
}

void ktAttachedItem::CopyDisplayPropertiesFrom(ktItemPtr other) {
    ktItem::CopyDisplayPropertiesFrom(other);
    // An equivalent item that replaces another keeps the other's placement.
    const auto* attached = dynamic_cast<const ktAttachedItem*>(other.get());
    // The order of the parents counts, because the stored numbers refer to parent 0 and parent 1
    // separately.
    if (attached && HasSameParents(attached->parents_) && behavior_) {
        behavior_->CopyFrom(attached->behavior_);
    }
}

s_point ktAttachedItem::GetAttachedPosition(bool ignoreClearance) const {
    return behavior_ ? behavior_->ComputePosition(*this, ignoreClearance) : s_point();
}

void ktAttachedItem::MoveAttachedTo(const s_point& position, bool ignoreClearance) {
    if (behavior_) behavior_->MoveTo(*this, position, ignoreClearance);
}

bool ktAttachedItem::PlaceAtReadPosition(const s_point& position) {
    // Clearance is ignored here and in GetPositionToStore, so the two positions compare directly,
    // whatever the size of the label.
    MoveAttachedTo(position, true);
    const bool first = !readPosition_.has_value();
    readPosition_ = position;
    return first;
}

void ktAttachedItem::PlaceAgainAtReadPosition() {
    if (readPosition_) MoveAttachedTo(*readPosition_, true);
}

s_point ktAttachedItem::GetPositionToStore() const {
    const s_point current = GetAttachedPosition(true);
    // A move by the user or of the figure is far larger than this; the rounding the
    // read position and the parents went through is far smaller.
    constexpr double kReadPositionTolerance = 1e-8;
    // Read at x = 2.5 and now computed as 2.5000000003, the item is stored as 2.5 again; dragged
    // on by 0.1, it is stored at its new place. A position that is not finite is returned as
    // computed.
    if (!readPosition_ || !current.x.IsFinite() || !current.y.IsFinite()) return current;
    const double dx = std::abs(current.x.GetValue() - readPosition_->x.GetValue());
    const double dy = std::abs(current.y.GetValue() - readPosition_->y.GetValue());
    return dx <= kReadPositionTolerance && dy <= kReadPositionTolerance ? *readPosition_ : current;
}

void ktAttachedItem::FinishAttachedPlacement() {
    if (behavior_) behavior_->FinishPlacement();
}

s_vector ktAttachedItem::GetLabelExtent() const { return s_vector(); }

ktItemWeakRef ktAttachedItem::GetParent(int index) const {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (index < 0 || index >= GetParentCount()) return ktItemWeakRef();
    return parents_[static_cast<size_t>(index)];
}

void ktAttachedItem::SetParent(const ktItemWeakRef& parent, int index) {
    if (index < 0) return;
    const auto at = static_cast<size_t>(index);
    // Setting index 1 on an empty list makes two entries, and entry 0 counts as a missing parent
    // until it is set too.
    if (parents_.size() <= at) parents_.resize(at + 1);
    parents_[at] = parent;
    // Told after the change, so the observer sees the new list. It is also told when the same
    // parent is set again.
    if (parentsObserver_ != nullptr) parentsObserver_->OnParentsChanged(*this);
}

void ktAttachedItem::ClearParents() {
    parents_.clear();
    if (parentsObserver_ != nullptr) parentsObserver_->OnParentsChanged(*this);
}

bool ktAttachedItem::HasSameParents(const std::vector<ktItemWeakRef>& other) const {
    // Two items without parents do not count as having the same ones, so neither takes over the
    // other's placement.
    if (parents_.empty() || parents_.size() != other.size()) return false;
    for (size_t i = 0; i < parents_.size(); ++i) {
        if (parents_[i].lock() != other[i].lock()) return false;
    }
    return true;
}

void ktAttachedItem::SetBehavior(std::shared_ptr<ktAttachedItemBehavior> behavior) {
    behavior_ = std::move(behavior);
}

void ktAttachedItem::SetAttachMode(int32_t mode, bool keepPlace) {
    if (mode == attachMode_) return;
    if (!keepPlace) {
        attachMode_ = mode;
        return;
    }
    if (!behavior_) return;
    // The position must be read in the old mode and stored in the new one. With a clearance of 3
    // and a stored distance of 5 the item is drawn 8 away; after a switch to constant distance the
    // stored number becomes 8 and the item stays put.
    const s_point position = GetAttachedPosition(false);
    attachMode_ = mode;
    MoveAttachedTo(position, false);
}

// Asks a clone of the behaviour, switched to the other mode, so the item's own numbers stay
// as they are.
s_point ktAttachedItem::GetPositionForAttachMode(int32_t mode, bool ignoreClearance) {
    s_point position = GetAttachedPosition(ignoreClearance);
    if (mode == attachMode_ || !behavior_) return position;
    std::shared_ptr<ktAttachedItemBehavior> clone = behavior_->Clone();
    if (!clone) return position;

    const int32_t oldMode = attachMode_;
    // The clone takes the behaviour's place for a moment, so that the rewriting done by
    // SetAttachMode lands in the clone's numbers.
    std::shared_ptr<ktAttachedItemBehavior> own = std::exchange(behavior_, std::move(clone));
    SetAttachMode(mode, true);
    position = GetAttachedPosition(ignoreClearance);
    behavior_ = std::move(own);
    // Without keepPlace this resets just the mode; the item's own behaviour still holds the
    // numbers that belong to it.
    SetAttachMode(oldMode, false);
    return position;
}

ktItemLock<ktLine> ktAttachedItem::GetParentLine(int index) const {
    return ktItemLock<ktLine>(GetParent(index));
}

HBGObject ktAttachedItem::GetParentLineObject(int index) const {
    const ktItemLock<ktLine> line = GetParentLine(index);
    return line ? line->GetEngineObject() : HBGObject();
}

HBGObject ktAttachedItem::GetParentObject(int index) const {
    const ktItemPtr parent = GetParent(index).lock();
    return parent ? parent->GetEngineObject() : HBGObject();
}

std::shared_ptr<ktAttachedItemBehavior> MakeTwoParentAttachment(const ktItemWeakRef& a,
                                                                const ktItemWeakRef& b) {
    const ktItemPtr first = a.lock();
    const ktItemPtr second = b.lock();
    if (!first || !second) return nullptr;
    // The behaviour returned does not know the two items. It reads parents 0 and 1 of the item it
    // is given, so that item must have this pair as its parents.
    const bool firstPoint = dynamic_cast<const ktPoint*>(first.get()) != nullptr;
    const bool secondPoint = dynamic_cast<const ktPoint*>(second.get()) != nullptr;
    const bool firstLine = dynamic_cast<const ktLine*>(first.get()) != nullptr;
    const bool secondLine = dynamic_cast<const ktLine*>(second.get()) != nullptr;
    if (firstPoint && secondPoint) return std::make_shared<ktTwoPointAttachment>();
    // One class serves both orders, because it finds out for itself which parent is the line.
    if ((firstPoint && secondLine) || (firstLine && secondPoint)) {
        return std::make_shared<ktPointLineAttachment>();
    }
    if (firstLine && secondLine) return std::make_shared<ktLineLineAttachment>();
    return nullptr;
}

void ktAttachedItem::SetMarkerSize(HBReal size) {
    if (auto* proportional = dynamic_cast<ktPointProportionalAttachment*>(behavior_.get()))
        proportional->SetMarkerSize(size);
}

}  // namespace qb
