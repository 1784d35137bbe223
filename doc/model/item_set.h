#pragma once

// The items of one document, in three indexes over the same items: the priority map
// (owns them; visits by category), the lookup map (engine object to item) and the draw
// order. The set is the only owner of items; everything else keeps weak references.
// A fourth, the relation index, narrows the equivalence searches down to the items that
// can match them.

#include "doc/model/draw_order_list.h"
#include "doc/model/item_indexes.h"
#include "doc/model/item_relation_index.h"

#include <map>
#include <unordered_map>
#include <memory>
#include <span>
#include <vector>

namespace qb {

class ktDocItemSet {
public:
    virtual ~ktDocItemSet() = default;

    // Enters the item before the anchor in the draw order (appended without one; left
    // out of the draw order when the anchor is not in it) and under its engine object.
    // True when the lookup map took it: false for an empty pointer, an item without an
    // engine object, or an object entered already for another item.
    bool Insert(const std::shared_ptr<ktItem>& item, const std::shared_ptr<ktItem>& anchor = {});
    // As Insert, but drawn below the first of its parents in the draw order (a segment
    // below its end points).
    bool InsertWithParents(const std::shared_ptr<ktItem>& item,
                           const std::vector<std::shared_ptr<ktItem>>& parents);
    // Starts fetching the memory that entering an item of the engine object will read: the
    // lookup table is larger than the caches for a figure of thousands of items, and an
    // add that asks before it makes its item finds the table's place at hand.
    void PrepareToInsert(const HBGObject& object) const { lookup_.Prefetch(object.get()); }
    // Takes the item out of all three indexes; false only for an empty pointer.
    bool Remove(const std::shared_ptr<ktItem>& item);
    // Offers the item a new engine object; when it takes it, the lookup map follows.
    bool ReplaceEngineObject(const std::shared_ptr<ktItem>& item, const HBGObject& object);
    std::shared_ptr<ktItem> FindOwner(const ktItem* item) const { return priority_.FindOwner(item); }
    std::weak_ptr<ktItem> FindByObject(const HBGObject& object) const { return lookup_.Find(object.get()); }
    void Clear();
    // Room for that many items more in the indexes, before a read enters them one by one.
    void Reserve(std::size_t items);

    // Mode 0 by category (highest first), 1 in drawing order, 2 from the top down; any
    // other mode visits nothing. Items that lost a parent are skipped and dropped from
    // the index walked.
    void Visit(ktItemVisitor& visitor, int mode);
    // Visit mode 0 restricted to a superset of the items an equivalence search can match:
    // items whose segment object joins a and b (either order); attached items with this
    // parent; attached items with a parent on this engine object. The search meets them in
    // the order, and with the skipping, of the whole walk, so it answers as that walk would.
    void VisitSegmentsBetween(ktItemVisitor& visitor, const HBGObject& a, const HBGObject& b);
    void VisitChildrenOf(ktItemVisitor& visitor, const ktItem* parent);
    void VisitChildrenOfObject(ktItemVisitor& visitor, const HBGObject& object);
    // Changes the drawing order of the listed items (mode 0 bring to front, 1 forward
    // one, 2 send to back, 3 backward one) and empties the list.
    void Reorder(ktItemWeakList& items, int mode);
    // Sorts the drawing order by the draw index each item was read with.
    void SortDrawOrder(const std::unordered_map<const ktItem*, int>& drawIndexes) { drawOrder_.SortByIndex(drawIndexes); }
    void SortDrawOrder(const ktAddressMap<const ktItem*, int>& drawIndexes) { drawOrder_.SortByIndex(drawIndexes); }
    // The same with the indexes in the order they were given (the last of an item counts).
    void SortDrawOrder(std::span<const ktDocDrawOrderList::DrawKey> drawIndexes) { drawOrder_.SortByKeys(drawIndexes); }

    std::size_t Size() const { return priority_.Size(); }
    const ktDocDrawOrderList& DrawOrder() const { return drawOrder_; }
    const ktItemLookupMap& Lookup() const { return lookup_; }
    const ktItemRelationIndex& Relations() const { return relations_; }

private:
    ktItemPriorityMap::DropNotice ForgetRelations();

    ktItemPriorityMap priority_;
    ktItemLookupMap lookup_;
    ktDocDrawOrderList drawOrder_;
    // Last, so that it lets go of the items it observes before they go.
    ktItemRelationIndex relations_{&priority_};
};

}  // namespace qb
