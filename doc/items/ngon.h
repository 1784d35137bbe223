#pragma once

// Polyline collections: one item standing for a figure whose points and sides the engine
// made together -- a regular n-gon here (curve approximations share the base). The
// collection owns the engine object of the whole figure and its count edge (the number
// of sides, which may be an expression), knows the point and segment items of the
// figure, keeps those parts undeletable on their own while the collection is not
// selected, and shows the count as a label beside one of its sides.

#include <memory>
#include <string>
#include <vector>

#include "doc/items/attached_item.h"
#include "doc/items/attachment_behavior.h"
#include "engine/expr/sym_scalar.h"
#include "engine/graph/hb_gobject.h"
#include "engine/numeric/s_point.h"

namespace qb {

class ktDoc;
class ktResult;

class ktPolyLineCollection : public ktAttachedItem {
  public:
    // Places the count label beside the collection's marked side, outside the figure.
    class AttachmentBehavior : public ktTwoPointAttachment {
      public:
        explicit AttachmentBehavior(ktItemWeakRef collection) : collection_(std::move(collection)) {}
        std::shared_ptr<ktAttachedItemBehavior> Clone() const override;
        // Origin the middle of the marked side, direction along it from its first end to
        // its last, normal that direction turned a quarter turn clockwise (away from
        // the interior of a figure whose vertices run clockwise). False when the
        // collection is gone or has no marked side.
        bool GetFrame(const ktAttachedItem& item, ktAttachmentFrame& frame) const override;

      private:
        ktItemWeakRef collection_;
    };

    // The count's numeric value n (truncated) picks the marked side: n / 2 from 2 on,
    // else 1. The parts lists start empty; the add actions fill them.
    ktPolyLineCollection(HBGObject object, HBGObject countObject, ktDoc* document, SymScalar count);

    // --- ktItem -------------------------------------------------------------------------
    int GetDisplayKind() const override;
    int GetCategory() const override;
    // Only the count label moves, and only when it alone is dragged while selected.
    void DragBy(const s_vector& from, const s_vector& to, int draggedCount) override;
    void OnDragEvent(int eventCode) override;
    // The count edge, the collection as a whole or the figure object is selected.
    bool IsSelected() const override;
    // The figure stands on its own engine object; it never misses a parent.
    bool HasMissingParent() const override;
    // Selecting the collection lets its parts go with it (they lose the permanent flag);
    // deselecting makes them permanent again, so they cannot be deleted alone.
    void SetSelected(bool selected) override;
    bool AttachEngineObject(const HBGObject& object) override;
    HBGObject GetEngineObject() const override;
    // The label's size, which the attachment keeps clear of the marked side.
    s_vector GetLabelExtent() const override;

    // --- The collection's own operations --------------------------------------------------
    // The count as a complete result.
    ktResult ComputeSymbolicResult() const;
    // An expression count in the engine's linear syntax (15 digits); an integer constant
    // as its integer.
    std::wstring GetCountText() const;
    // The two world ends of the marked side: the stored points when asked to use them,
    // otherwise the ends of the segment at the marked index. False when there is none.
    virtual bool GetEndPoints(s_point& first, s_point& last) const;
    void SetCountSelected(bool selected);
    bool IsCountSelected() const;
    virtual SymScalar GetCount() const = 0;
    virtual bool IsClosedShape() const = 0;

    // Makes the behaviour that places the count label (once); false when it has one.
    bool AttachBehavior(const ktItemWeakRef& self);
    bool IsCountSymbolic() const;
    HBReal GetCountValue() const;
    // Only for an expression count: shows (and selects) the segment that carries the label,
    // or hides it again.
    void ShowLabelSegment(bool shown);
    // The own permanent flag of every part that still exists.
    void SetPartsPermanent(bool permanent);
    // The list holds exactly the collection's points (by identity), in any order.
    bool HasSamePoints(const std::vector<ktItemWeakRef>& points) const;
    // The label placement value of a two-point behaviour.
    void SetTwoPointPlacement(HBReal value);

    // --- Parts ------------------------------------------------------------------------------
    const std::vector<ktItemWeakRef>& GetPoints() const { return points_; }
    const std::vector<ktItemWeakRef>& GetSegments() const { return segments_; }
    void SetParts(std::vector<ktItemWeakRef> points, std::vector<ktItemWeakRef> segments);
    // The document's lookup of items by engine object: with it the collection takes its
    // parts again from the engine whenever it needs them (a count that is a variable
    // gains and loses parts as the variable moves).
    void SetItemLookup(std::shared_ptr<const ItemLookup> lookup) { lookup_ = std::move(lookup); }
    const ItemLookup* GetItemLookup() const { return lookup_.get(); }
    // Takes the parts lists again from the engine; nothing in the base or without lookup.
    virtual void UpdateParts();
    int GetLabelSegmentIndex() const { return labelSegmentIndex_; }
    HBGObject GetCountObject() const { return countObject_; }
    // A new count edge (after the count changed); the count and the marked side follow it.
    void SetCountObject(const HBGObject& countObject, const SymScalar& count);
    ktDoc* GetDocument() const { return document_; }
    // The count the collection was made with (or last given).
    const SymScalar& GetStoredCount() const { return count_; }

    // --- What the views keep on the item ----------------------------------------------------
    bool IsPolylineSelected() const;
    void SelectPolyline(bool selected);
    // The label's world width and height, measured by the view.
    void SetLabelSize(const s_vector& size) { labelSize_ = size; }
    bool GetHandleFlag() const { return handleSelected_; }
    void SetHandleFlag(bool selected) { handleSelected_ = selected; }
    bool GetUseStoredEndPoints() const { return useStoredEndPoints_; }
    void SetStoredEndPoints(const s_point& first, const s_point& last);
    const s_point& GetStoredPoint() const { return sparePoint_; }
    void SetStoredPoint(const s_point& point) { sparePoint_ = point; }

  protected:
    // The ends of the segment item at the marked index.
    bool GetLabelSegmentEnds(s_point& first, s_point& last) const;

  private:
    std::vector<ktItemWeakRef> points_;
    std::vector<ktItemWeakRef> segments_;
    std::shared_ptr<const ItemLookup> lookup_;
    int labelSegmentIndex_ = 1;
    bool useStoredEndPoints_ = false;
    s_point sparePoint_;
    s_point storedFirst_;
    s_point storedLast_;
    ktDoc* document_ = nullptr;
    HBGObject object_;
    HBGObject countObject_;
    bool collectionSelected_ = false;
    bool handleSelected_ = false;
    s_vector labelSize_;
    SymScalar count_;
};

// A regular n-gon about a centre point through a first vertex point.
class ktNgon final : public ktPolyLineCollection {
  public:
    ktNgon(HBGObject ngon, HBGObject countObject, ktDoc* document, SymScalar count, ktItemWeakRef centre,
           ktItemWeakRef vertex);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    // The fill group on top of the collection's properties.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetCategory() const override;
    std::wstring GetKindName() const override;
    // The positions of vertex 0 and of the last vertex n - 1.
    bool GetEndPoints(s_point& first, s_point& last) const override;
    // The count expression of the engine n-gon; the integer 0 for another object.
    SymScalar GetCount() const override;
    bool IsClosedShape() const override { return true; }
    // Its vertex points but the one it was drawn through, and its sides.
    void UpdateParts() override;

    const ktItemWeakRef& GetCenter() const { return centre_; }
    // The vertex the n-gon was drawn through: it fixes the radius and the turn.
    const ktItemWeakRef& GetRadiusPoint() const { return vertex_; }
    // The centre item's point object is `centre` and the vertex item's is `vertex`, in
    // this order only.
    bool IsBetween(const HBGObject& centre, const HBGObject& vertex) const;

  private:
    ktItemWeakRef centre_;
    ktItemWeakRef vertex_;
};

// The vertex points of an engine n-gon by index, from 0 to the highest index in use that a
// point carries (null where no point carries an index); empty for any other object.
std::vector<gobject*> NgonVertexObjects(const HBGObject& ngon);
// The engine's sides of the n-gon: the segment between each two consecutive vertex points
// found, then the closing one; null entries are left out.
std::vector<gobject*> NgonSideObjects(const HBGObject& ngon);

}  // namespace qb
