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

// Hangs the item from a point of the curve of parent 0 (the label of an arc length): the
// curve parameter of that point and an offset from it, so the item slides with the curve.
class ktCurveAttachment : public ktAttachedItemBehavior {
  public:
    // Offset (0, 0), parameter 0.
    ktCurveAttachment() = default;
    ktCurveAttachment(const s_vector& offset, HBReal parameter)
        : offset_(offset), parameter_(parameter) {}

    std::shared_ptr<ktAttachedItemBehavior> Clone() const override;
    // The curve's point at the parameter plus the offset; the origin without a curve.
    s_point ComputePosition(const ktAttachedItem& item, bool ignoreClearance) override;
    // The parameter of the curve point closest to the target and the offset from it;
    // nothing without a curve.
    void MoveTo(const ktAttachedItem& item, const s_point& target, bool ignoreClearance) override;
    // The offset only; the parameter stays.
    void Scale(HBReal factor) override;
    // From another curve attachment only: offset and parameter.
    void CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) override;

    const s_vector& GetOffset() const { return offset_; }
    HBReal GetParameter() const { return parameter_; }

  private:
    s_vector offset_;
    HBReal parameter_ = HBReal(0);
};

// The coordinate frame of an item placed between two parents: the midpoint of the two
// parent points, the unit direction from the first to the second, and that direction
// turned a quarter turn counter-clockwise.
struct ktAttachmentFrame {
    s_point origin;
    s_vector direction;
    s_vector normal;
};

// Places the item relative to the segment between two parent points (distance items):
// a distance along the segment from its midpoint, a distance off it, and the side.
// The point-line and line-line forms find the two points differently.
class ktTwoPointAttachment : public ktAttachedItemBehavior {
  public:
    // On the left side (true), both distances 0, no extra clearance, keep-clear off.
    ktTwoPointAttachment() = default;

    std::shared_ptr<ktAttachedItemBehavior> Clone() const override;
    // Keep-clear is dropped for the drag (a label may then cross the segment) and put
    // back by OnDragEnd.
    void DragBy(const ktAttachedItem& item, const s_vector& offset) override;
    void OnDragEnd(const ktAttachedItem& item) override;
    // origin + along * direction +- (clearance + normal distance) * normal; the origin
    // of the world when the frame cannot be made.
    s_point ComputePosition(const ktAttachedItem& item, bool ignoreClearance) override;
    // Stores the side, the distance off the segment beyond the clearance, and the
    // distance along it; nothing when the frame cannot be made.
    void MoveTo(const ktAttachedItem& item, const s_point& target, bool ignoreClearance) override;
    // Both distances and the extra clearance.
    void Scale(HBReal factor) override;
    // From any two-point behaviour: side and both distances (not the extra clearance).
    void CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) override;

    // The point on parent `index` (0 or 1) where the dimension starts or ends: here
    // the position of a point parent.
    virtual bool GetParentPoint(const ktAttachedItem& item, s_vector& point, int index) const;
    // The frame of the two parent points; false when either cannot be found.
    virtual bool GetFrame(const ktAttachedItem& item, ktAttachmentFrame& frame) const;

    bool GetSide() const { return side_; }
    // The side chosen for a new item (true: left of the direction from the first parent
    // point to the second).
    void SetSide(bool side) { side_ = side; }
    HBReal GetNormalDistance() const { return normalDistance_; }
    void SetNormalDistance(HBReal distance) { normalDistance_ = distance; }
    HBReal GetAlongDistance() const { return alongDistance_; }
    HBReal GetExtraClearance() const { return extraClearance_; }
    void SetExtraClearance(HBReal clearance) { extraClearance_ = clearance; }
    // While set, a stored negative distance off the segment is reset to 0 before a
    // position is computed, so that the label stays clear of the segment.
    bool GetKeepClear() const { return keepClear_; }
    void SetKeepClear(bool keepClear) { keepClear_ = keepClear; }

  protected:
    // Copies every field of another two-point behaviour (Clone of the subclasses).
    void CopyAllFrom(const ktTwoPointAttachment& other) { *this = other; }

  private:
    // The label's half extent measured along the frame's normal, plus the extra
    // clearance; 0 at constant distance or when asked to ignore the clearance.
    HBReal Clearance(const ktAttachedItem& item, const ktAttachmentFrame& frame,
                     bool ignoreClearance) const;

    bool side_ = true;
    HBReal normalDistance_ = HBReal(0);
    HBReal alongDistance_ = HBReal(0);
    HBReal extraClearance_ = HBReal(0);
    bool keepClear_ = false;
    // The keep-clear flag as it was before a drag; restored when the drag ends.
    bool savedKeepClear_ = false;
    bool keepClearSaved_ = false;
};

// A point and a line, in either order: the line's end of the dimension is the foot of
// the perpendicular from the point.
class ktPointLineAttachment : public ktTwoPointAttachment {
  public:
    std::shared_ptr<ktAttachedItemBehavior> Clone() const override;
    bool GetParentPoint(const ktAttachedItem& item, s_vector& point, int index) const override;
};

// Two lines: each end is the foot of the perpendicular from the midpoint of the two
// lines' positions.
class ktLineLineAttachment : public ktTwoPointAttachment {
  public:
    std::shared_ptr<ktAttachedItemBehavior> Clone() const override;
    bool GetParentPoint(const ktAttachedItem& item, s_vector& point, int index) const override;
};

// Places the item in the axes of its parent (centre and two axis vectors of a circle
// or a conic), so it turns and scales with the parent.
class ktThreePointAttachment : public ktAttachedItemBehavior {
  public:
    ktThreePointAttachment() = default;
    ktThreePointAttachment(HBReal first, HBReal second) : first_(first), second_(second) {}

    std::shared_ptr<ktAttachedItemBehavior> Clone() const override;
    // centre + first * U + second * V; the origin when the parent is gone or has no
    // axes.
    s_point ComputePosition(const ktAttachedItem& item, bool ignoreClearance) override;
    // The coordinates of the target in the axes (0 along a degenerate axis).
    void MoveTo(const ktAttachedItem& item, const s_point& target, bool ignoreClearance) override;
    // Nothing: the coordinates are relative to the axes.
    void Scale(HBReal factor) override;
    // From any three-point behaviour: both coordinates.
    void CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) override;

    HBReal GetFirstCoordinate() const { return first_; }
    HBReal GetSecondCoordinate() const { return second_; }

  protected:
    void SetCoordinates(HBReal first, HBReal second) {
        first_ = first;
        second_ = second;
    }

  private:
    HBReal first_ = HBReal(0);
    HBReal second_ = HBReal(0);
};

}  // namespace qb
