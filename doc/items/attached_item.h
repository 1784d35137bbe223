#pragma once

// ktAttachedItem: the base of every item placed relative to other items, its parents
// (labels, measurements, annotations, value constraints, transformations, polyline
// collections, point-proportional points). It never stores world coordinates: positions and
// drags go to its behaviour, which stores them relative to the parents and recomputes the
// position on every request.

#include <memory>
#include <optional>
#include <vector>

#include "doc/items/values/angle_quadrant.h"
#include "doc/items/attachment_behavior.h"
#include "doc/items/item.h"

namespace qb {

class ktLine;
class ktAttachedItem;

// Hears of every change to an attached item's parents: the document's index of items by
// their parents follows them through it instead of searching all items.
class ktParentsObserver {
  public:
    virtual void OnParentsChanged(ktAttachedItem& item) = 0;

  protected:
    ~ktParentsObserver() = default;
};

class ktAttachedItem : public ktItem {
  public:
    // How the stored distance is measured: to the item's anchor, or to the edge of its
    // label box (so the gap stays when the label grows).
    enum AttachMode : int32_t {
        kConstantDistance = 0,
        kConstantClearance = 1,
    };
    // The drag event that ends a drag.
    static constexpr int kDragEndedEvent = 1;

    // No parents, no behaviour, constant clearance.
    ktAttachedItem() = default;

    using ktItem::AsAttachedItem;
    ktAttachedItem* AsAttachedItem() override { return this; }
    // Not copied: a copy would share the behaviour and move with the original.
    ktAttachedItem(const ktAttachedItem&) = delete;

    // Unless several items are dragged and a parent is among them (the item then follows
    // that parent), the behaviour moves the item by the offset.
    void ApplyDrag(const s_vector& offset, int draggedCount) override;
    // The end of a drag is told to the behaviour.
    void OnDragEvent(int eventCode) override;
    // Every parent reference in parent order, gone ones included; the lookup is not used.
    // Final: the parents are the stored ones, which the document indexes (an attached
    // item that computed its parents would slip past that index).
    void GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const final;
    // A parent reference no longer resolves.
    bool HasMissingParent() const override;
    // The base copy; an item with the same parents also takes the other's placement.
    void CopyDisplayPropertiesFrom(ktItemPtr other) override;

    // The item's position from its behaviour; the origin without one.
    virtual s_point GetAttachedPosition(bool ignoreClearance) const;
    // Stores the placement that puts the item at the position; nothing without behaviour.
    virtual void MoveAttachedTo(const s_point& position, bool ignoreClearance);
    // Places the item at a position a document text gave and remembers that position:
    // the text holds it to ten decimals, and the placement turned back into a position
    // comes out a little off it (the parents are read rounded too), so writing it fresh
    // would move the label a little on every open and save. True when the item had no
    // read position before: its document is then told (ktDoc::NoteItemAtReadPosition), so
    // that PlaceAgainAtReadPosition reaches it.
    bool PlaceAtReadPosition(const s_point& position);
    // Places the item again at the position a document text gave, if it was read from one:
    // for the solve that follows the reading, against the figure as solved.
    void PlaceAgainAtReadPosition();
    // The position a document text gets: the one it was read at while the item still sits
    // there to well below the text's precision, else where it is now.
    s_point GetPositionToStore() const;
    // Called once after a new item has been put at its first place.
    virtual void FinishAttachedPlacement();
    // Width and height of the item's label box in model units; (0, 0) here.
    virtual s_vector GetLabelExtent() const;

    int GetParentCount() const { return static_cast<int>(parents_.size()); }
    // An empty reference for an index outside the parents.
    ktItemWeakRef GetParent(int index) const;
    // Grows the parent vector as needed (new entries empty) and replaces entry index; a
    // negative index does nothing.
    void SetParent(const ktItemWeakRef& parent, int index);
    void ClearParents();
    const std::vector<ktItemWeakRef>& GetParentVector() const { return parents_; }
    // At least one parent, as many as the other's, each the same item (two gone parents
    // count as the same).
    bool HasSameParents(const std::vector<ktItemWeakRef>& other) const;

    // The observer told of parent changes (null: none); the document's item set sets it
    // while the item belongs to it.
    void SetParentsObserver(ktParentsObserver* observer) { parentsObserver_ = observer; }
    ktParentsObserver* GetParentsObserver() const { return parentsObserver_; }

    std::shared_ptr<ktAttachedItemBehavior> GetBehavior() const { return behavior_; }
    // The size of the marker a point proportional draws, when the behaviour is one's;
    // nothing otherwise.
    void SetMarkerSize(HBReal size);
    void SetBehavior(std::shared_ptr<ktAttachedItemBehavior> behavior);

    int32_t GetAttachMode() const { return attachMode_; }
    // With keepPlace the stored numbers are rewritten so the item stays where it is drawn.
    void SetAttachMode(int32_t mode, bool keepPlace);
    // Where the item would be in the given mode; the item is left as it was.
    s_point GetPositionForAttachMode(int32_t mode, bool ignoreClearance);

    // The parent at index as a line (the lock is empty when it is gone or no line).
    ktItemLock<ktLine> GetParentLine(int index) const;
    // The engine object of that line; empty when there is none.
    HBGObject GetParentLineObject(int index) const;
    // The engine object of the parent at index; empty when the parent is gone.
    HBGObject GetParentObject(int index) const;

    // --- Angles between two parent lines (items placed by an angle attachment) --------
    // The behaviour's quadrant; both flags set for any other behaviour.
    dvAngleQuadrant GetAngleQuadrant() const;
    // The quadrant read for lines a and b in this order: its flags swap when the parent
    // lines are b and a.
    dvAngleQuadrant GetAngleQuadrantFor(const HBGObject& a, const HBGObject& b) const;
    // Both parent-line objects exist and are a and b in either order.
    bool HasParentLineObjects(const HBGObject& a, const HBGObject& b) const;
    // The angle of exactly this quadrant between a and b.
    bool IsAngleFor(const dvAngleQuadrant& quadrant, const HBGObject& a, const HBGObject& b) const;
    // The angle behaviour's convex flag (true without one).
    void SetConvex(bool convex);
    bool GetConvex() const;
    // Stores the radius of the arc the view drew in the angle behaviour.
    void SetArcRadius(HBReal radius);
    // Both parents are lines and they meet.
    bool ParentLinesIntersect() const;

  private:
    // Declared before the behaviour so that the behaviour is released first.
    std::vector<ktItemWeakRef> parents_;
    std::shared_ptr<ktAttachedItemBehavior> behavior_;
    int32_t attachMode_ = kConstantClearance;
    ktParentsObserver* parentsObserver_ = nullptr;
    // Where a document text put the item, until it is read again.
    std::optional<s_point> readPosition_;
};

// The behaviour of an item placed by two parents (the distance items): two points give
// a two-point attachment, a point and a line (either order) a point-line attachment,
// two lines a line-line attachment; any other pair, or a gone parent, gives none.
std::shared_ptr<ktAttachedItemBehavior> MakeTwoParentAttachment(const ktItemWeakRef& a,
                                                                const ktItemWeakRef& b);

}  // namespace qb
