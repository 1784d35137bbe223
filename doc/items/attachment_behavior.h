#pragma once

// Attachment behaviours: the placement rule of an attached item. A behaviour keeps a few
// numbers relative to the item's parents (an offset from a point, a distance from a line)
// and converts between them and a world position both ways, so the item follows its parents
// when they move without any update. A behaviour reaches the parents only through the item
// it is asked about and never keeps references of its own.

#include <memory>

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

namespace qb {

class ktAttachedItem;

class ktAttachedItemBehavior {
  public:
    virtual ~ktAttachedItemBehavior() = default;

    // A new behaviour of the same class with a copy of every parameter.
    virtual std::shared_ptr<ktAttachedItemBehavior> Clone() const = 0;
    // ComputePosition, moved by the offset, then MoveTo.
    virtual void DragBy(const ktAttachedItem& item, const s_vector& offset);
    // A drag that moved the item has ended; nothing here.
    virtual void OnDragEnd(const ktAttachedItem& item);
    // The item's position from its parents and the stored numbers. ignoreClearance reads the
    // numbers as constant distance for this call.
    virtual s_point ComputePosition(const ktAttachedItem& item, bool ignoreClearance) = 0;
    // Stores numbers that make ComputePosition answer the target.
    virtual void MoveTo(const ktAttachedItem& item, const s_point& target,
                        bool ignoreClearance) = 0;
    // Called once after a new item has been put at its first place; nothing here.
    virtual void FinishPlacement();
    // Multiplies the stored lengths when the view's scale changes; nothing here.
    virtual void Scale(HBReal factor);
    // Takes the placement numbers of a behaviour of a compatible class; nothing here.
    virtual void CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other);

  protected:
    ktAttachedItemBehavior() = default;
    ktAttachedItemBehavior(const ktAttachedItemBehavior&) = default;
    ktAttachedItemBehavior& operator=(const ktAttachedItemBehavior&) = default;
};

// Places the item at an offset from the position of parent 0 (labels, coordinate items,
// transformations, area and perimeter measures).
class ktPointAttachment : public ktAttachedItemBehavior {
  public:
    // Offset (0, 0).
    ktPointAttachment() = default;
    explicit ktPointAttachment(const s_vector& offset) : offset_(offset) {}

    std::shared_ptr<ktAttachedItemBehavior> Clone() const override;
    // The parent's position (the origin when it has none) plus the offset; the origin when
    // the parent is gone.
    s_point ComputePosition(const ktAttachedItem& item, bool ignoreClearance) override;
    // The offset from the parent's position to the target; nothing when the parent is gone.
    void MoveTo(const ktAttachedItem& item, const s_point& target, bool ignoreClearance) override;
    void Scale(HBReal factor) override;
    // From another point attachment (or one derived from it): its offset.
    void CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) override;

    const s_vector& GetOffset() const { return offset_; }
    void SetOffset(const s_vector& offset) { offset_ = offset; }

  private:
    s_vector offset_;
};

}  // namespace qb
