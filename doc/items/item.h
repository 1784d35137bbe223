#pragma once

// ktItem: the base of every element of a document (points, lines, curves, shapes,
// measurements, constraints, annotations, labels, boxes). An item is the document-side face
// of one or more engine objects: the engine knows the geometry and solves it; the item knows
// how it is shown, how it is named, which items it depends on and how it reacts to a drag.
//
// The item keeps no engine handle in the base: each concrete class holds its own and answers
// the main one from GetEngineObject. Selection lives in that object's selection bit, so the
// engine and every view share one selection state (the engine's operations on "marked"
// objects therefore act on the selection).

#include <memory>
#include <string>

#include "doc/items/display/display_properties.h"
#include "doc/items/item_index_slots.h"
#include "doc/items/item_reference.h"
#include "doc/items/display/property_mask.h"
#include "engine/graph/hb_gobject.h"
#include "engine/notation/layout/mui_object.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"

namespace qb {

class SymExpression;
class ktAttachedItem;
class ktEquationMeasure;
class ktItemVisitor;
class ktLineCacheItem;
class ktResult;
class ktResultOptions;

// Category codes: the views and the document sort and filter items by them.
namespace ktItemCategory {
inline constexpr int kPoint = 1;  // points; congruence and parallel sets
inline constexpr int kPolyLineCollection = 2;
inline constexpr int kLabel = 4;
inline constexpr int kArc = 5;
inline constexpr int kCurve = 6;       // lines, segments, vectors and every curve
inline constexpr int kConstraint = 7;  // also transformations, point-proportional points
inline constexpr int kAnnotation = 8;  // also expressions
inline constexpr int kMeasurement = 9;
inline constexpr int kShape = 10;  // polygons, n-gons, circles, conics, pictures, text
inline constexpr int kAxis = 13;
inline constexpr int kNone = 99;
}  // namespace ktItemCategory

// Constraint kinds (GetConstraintKind).
namespace ktConstraintKind {
inline constexpr int kNone = 0;
inline constexpr int kRelation = 1;
inline constexpr int kValue = 2;
}  // namespace ktConstraintKind

class ktItem {
  public:
    // How items find the items of engine objects; the document implements it.
    class ItemLookup {
      public:
        virtual ~ItemLookup() = default;
        // The document's item for the engine object; empty when there is none.
        virtual ktItemWeakRef FindItem(const HBGObject& object) const = 0;
    };

    // Not highlighted, default display block, anchor (0, 0) and not set, no conflict
    // highlight.
    ktItem() = default;
    // Copies the highlight kind, the display block, the anchor and both flags.
    ktItem(const ktItem&) = default;
    ktItem& operator=(const ktItem&) = delete;
    virtual ~ktItem() = default;

    // Calls the visit of the item's own class with itself and the given reference.
    virtual void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) = 0;

    // --- Display properties -------------------------------------------------------------
    // Copies the whole block into the item.
    virtual void SetDisplayProperties(const ktDisplayProperties& properties);
    // Keeps drawing settings of the block for items made later (annotations); nothing here.
    virtual void ApplyDrawingStyle(const ktDisplayProperties& properties);
    // The item's own block. (A class that overrides it brings the const form back into
    // scope with `using ktItem::GetDisplayProperties;`.)
    virtual ktDisplayProperties& GetDisplayProperties();
    const ktDisplayProperties& GetDisplayProperties() const {
        return const_cast<ktItem*>(this)->GetDisplayProperties();
    }
    // The display kind (0 to 32) whose defaults apply.
    virtual int GetDisplayKind() const = 0;
    // Bits the context menu ORs over the selection; 0 for every item.
    virtual int GetExtraMenuFlags() const;
    // The properties offered for the item are (the kind's mask | added) & allowed.
    // Base: nothing added, all 40 allowed.
    virtual void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const;

    // --- Dragging -----------------------------------------------------------------------
    virtual void ApplyDrag(const s_vector& translation, int draggedCount);
    // ApplyDrag with to - from.
    virtual void DragBy(const s_vector& from, const s_vector& to, int draggedCount);
    virtual void ApplyViewDrag(const s_vector& offset, int draggedCount);
    // ApplyViewDrag with to - from.
    virtual void DragBoxBy(const s_vector& from, const s_vector& to, int draggedCount);
    virtual void OnDragEvent(int eventCode);

    // --- Kind, parents and visibility ----------------------------------------------------
    // 99 (no category).
    virtual int GetCategory() const;
    // The category, except where an item draws with another family.
    virtual int GetDrawCategory() const;
    // The selection bit of the item's engine object; false without one.
    virtual bool IsSelected() const;
    // Replaces the list by the item's parents. Base: none.
    virtual void GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const;
    virtual bool IsIncidence() const;
    // Whether the item is drawn: see item.cpp.
    virtual bool IsShown(const ItemLookup& lookup, bool ignoreVisible) const;
    // Congruence and parallel sets: shown while any member is shown.
    virtual bool IsMultiConstraint() const;
    virtual bool HasMissingParent() const;
    // Sets or clears the selection bit of the engine object; nothing without one.
    virtual void SetSelected(bool selected);

    // --- Engine objects and geometry ------------------------------------------------------
    // Accepts an engine object made for the item after the item (false: not taken).
    virtual bool AttachEngineObject(const HBGObject& object);
    // The main engine object; empty in the base.
    virtual HBGObject GetEngineObject() const;
    virtual bool GetPosition(s_point& position) const;
    // Centre and axis points of circles and conics.
    virtual bool GetAxisPoints(s_point& centre, s_point& first, s_point& second) const;
    virtual bool GetAnchorPoint(s_point& anchor) const;

    // --- Results and values ----------------------------------------------------------------
    // Result-bearing items copy out or replace their result options (with the requested
    // output name); false in the base.
    virtual bool GetOutputName(ktResultOptions& options) const;
    virtual bool SetOutputName(const ktResultOptions& options);
    // 1 for measurements, 0 otherwise.
    virtual int HasResult() const;
    // The item's current result record; an empty one in the base. Measurements answer
    // their current result for pass 0 and below and an empty one above (the views ask
    // once per drawing pass). Not const: reading a result joins a finished evaluation.
    virtual void GetResult(ktResult& result, int pass);
    // What the views show: GetResult with the same arguments.
    virtual void GetDisplayResult(ktResult& result, int pass);
    // A symbolic result can become a value constraint.
    virtual bool CanConvertToConstraint() const;
    // 0: the value is the symbolic result evaluated in the background; 1: the real number
    // measured from the figure.
    virtual int GetValueMode() const;
    // Switches between the two value modes above; items without a value mode have nothing
    // to switch.
    virtual void SetValueMode(int mode);
    // The translated name of the item's kind ("polygon", "line segment", ...).
    virtual std::wstring GetKindName() const = 0;
    virtual int GetConstraintKind() const;
    virtual bool IsAnnotation() const;
    virtual bool IsMeasurement() const;
    virtual bool IsValueConstraint() const;
    virtual bool CanConvertToReal() const;
    virtual bool CanConvertToSymbolic() const;
    // The other item's display block, when there is another item.
    virtual void CopyDisplayPropertiesFrom(ktItemPtr other);
    // The number of value expressions the item offers.
    virtual int HasValueForms() const;
    // Value expression `index`; the base leaves an empty expression.
    virtual void GetValueExpression(SymExpression& expression, int index) const;
    // The document's search for an item equal to one about to be added asks this.
    virtual bool IsEquivalentTo(const ktItemWeakRef& other) const;

    // This item as an item placed by its parents, as an item with a cache of its curve's
    // pieces, or as an equation measure; null for an item of any other kind. The document
    // asks them of every item it reads, indexes and refreshes after each solve, where a
    // dynamic cast, which fails for most items after searching the classes of the
    // measures' two bases, cost hundreds of instructions per item.
    virtual ktAttachedItem* AsAttachedItem();
    const ktAttachedItem* AsAttachedItem() const { return const_cast<ktItem*>(this)->AsAttachedItem(); }
    virtual ktLineCacheItem* AsLineCacheItem();
    virtual ktEquationMeasure* AsEquationMeasure();

    // --- Non-virtual state -------------------------------------------------------------------
    // The display kind the item is drawn highlighted with; -1 for none.
    int GetHighlightKind() const { return highlightKind_; }
    void SetHighlightKind(int kind) { highlightKind_ = kind; }

    // The world position of the click that last selected the item.
    const s_point& GetAnchor() const { return anchor_; }
    bool IsAnchorSet() const { return anchorSet_; }
    void SetAnchorPoint(const s_point& anchor) {
        anchor_ = anchor;
        anchorSet_ = true;
    }

    // Set by the view's highlighting of conflicting constraints.
    bool GetConflictHighlight() const { return conflictHighlight_; }
    void SetConflictHighlight(bool highlight) { conflictHighlight_ = highlight; }

    // GetPosition into a point that starts at (0, 0), whatever GetPosition answers.
    s_point GetPositionOrOrigin() const;

    // The records the item set's indexes keep in the item; only they use them. Reached
    // from a const item: the indexes are handed items by address and are not the item's
    // state.
    ktItemIndexSlots& IndexSlots() const { return indexSlots_; }

  private:
    int highlightKind_ = -1;
    ktDisplayProperties displayProperties_;
    s_point anchor_;
    bool anchorSet_ = false;
    bool conflictHighlight_ = false;
    mutable ktItemIndexSlots indexSlots_;
};

// The second base of the annotation items: the label they show.
class ktAnnotation {
  public:
    virtual ~ktAnnotation() = default;
    // Keeps a shared copy of the notation; nothing in the base.
    virtual void SetLabel(const MUIRef& label);
    // A shared copy of the kept notation; a new empty string in the base.
    virtual MUIRef GetLabel() const;

    // The notation a labelled annotation shows for a value: with its conditions beside it,
    // functions of radians kept as typed, seven digits. Empty for an empty expression.
    static MUIRef TypesetValue(const SymExpression& expression);
};

// The numeric point of an engine object; (0, 0) for an empty handle.
s_point GetPointPosition(const HBGObject& object);
// The numeric line of an engine object; the default line for an empty handle.
s_line GetLinePosition(const HBGObject& object);

}  // namespace qb
