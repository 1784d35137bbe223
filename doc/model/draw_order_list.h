#pragma once

// The drawing order of a document's items: first drawn first, last drawn on top. The
// list owns its items, like the priority map; an item may appear in it more than once
// only by mistake, and removal takes every occurrence.
//
// Beside the list, every entry is found by its item and carries an order key that grows
// along the list: finding an item's place and telling which of two places comes first
// take no walk, so that entering a document's items one by one (a segment goes below
// its end points) stays linear in the document.

#include "doc/items/item.h"
#include "engine/constraint/address_map.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qb {

class ktDocDrawOrderList {
public:
    using ItemList = std::list<std::shared_ptr<ktItem>>;

    ktDocDrawOrderList() = default;
    // Not copied: the entry index refers to this list's own entries, and the items'
    // records name this list.
    ktDocDrawOrderList(const ktDocDrawOrderList&) = delete;
    ktDocDrawOrderList& operator=(const ktDocDrawOrderList&) = delete;
    ~ktDocDrawOrderList();

    void Append(const std::shared_ptr<ktItem>& item) {
        ++changes_;
        Place(items_.end(), item);
    }
    // False, and nothing inserted, when the anchor is not in the list.
    bool InsertBefore(const std::shared_ptr<ktItem>& item, const ktItem* anchor);
    // Before the first entry that is one of the given items; appended when none is.
    // True when such an entry was found.
    bool InsertBeforeFirstOf(const std::shared_ptr<ktItem>& item,
                             const std::vector<std::shared_ptr<ktItem>>& anchors);
    void Remove(const ktItem* item);
    void Clear();
    void BringToFront(const std::shared_ptr<ktItem>& item);
    void SendToBack(const std::shared_ptr<ktItem>& item);
    // Moves the item n places towards the end (n > 0) or the start (n < 0), counted from
    // the entry that followed it; the move stops at either end of the list.
    void MoveBy(const std::shared_ptr<ktItem>& item, int n);

    // Mode 0 bring to front, 1 forward one, 2 send to back, 3 backward one; the group
    // keeps its relative order.
    void Reorder(std::vector<std::shared_ptr<ktItem>> items, int mode);
    // Stable sort by ascending draw index (as read from a file); items the map does not
    // name go after the others, in their present order.
    void SortByIndex(const std::unordered_map<const ktItem*, int>& indexes);
    void SortByIndex(const ktAddressMap<const ktItem*, int>& indexes);
    // An item and the draw index it was given.
    using DrawKey = std::pair<const ktItem*, int>;
    // SortByIndex with the indexes listed in the order they were given: a later index of
    // an item replaces an earlier one. The items listed must be alive.
    void SortByKeys(std::span<const DrawKey> keys);

    // Visits in drawing order (forwards) or from the top down (backwards). Items that
    // lost a parent are skipped and then dropped from the list.
    void Visit(ktItemVisitor& visitor, bool backwards);

    bool Contains(const ktItem* item) const;
    const ItemList& Items() const { return items_; }
    // Whether an entry holds an item that each solve brings up to date: one with a line
    // cache (arcs, functions, loci) or an equation measure. Most figures hold none, and
    // asking each of thousands of items reads memory the solve has long left.
    bool HoldsItemsRefreshedBySolve() const { return refreshedEntries_ != 0; }
    static bool IsRefreshedBySolve(const ktItem* item);

private:
    // Enters the item before the position with an order key between its neighbours'
    // (renumbering every entry when they leave no room).
    ItemList::iterator Place(ItemList::iterator before, const std::shared_ptr<ktItem>& item);
    // Takes the entry out of the list (into the given list, which releases it later) and
    // out of both indexes.
    void Take(ItemList::iterator entry, ItemList& into);
    // The item's first entry in drawing order; end() when it has none.
    ItemList::iterator FirstEntry(const ktItem* item) const;
    std::uint64_t KeyOf(ItemList::const_iterator entry) const;
    // The order key of the entry, to be set (renumbering).
    std::uint64_t& KeyRef(ItemList::const_iterator entry);
    // The item's first entry in drawing order with its key; end() when it has none.
    ItemList::iterator FirstEntry(const ktItem* item, std::uint64_t& key) const;
    // New keys at even gaps along the list.
    void Renumber();
    // SortByIndex with the index of an item found by find(item): a pointer to it, or null.
    template <class Find>
    void SortBy(const Find& find);
    // An entry to be sorted by a given key: the key, the entry's present order key.
    struct SortEntry {
        int key = 0;
        std::uint64_t orderKey = 0;
        ItemList::iterator entry{};
    };
    // Puts the items in the order given (the n-th entry of the list takes the item of
    // entries[order[n]]) and renumbers: for a list whose every entry is its item's only
    // one, kept in its record, and is one of the entries given.
    void PutInOrder(const std::vector<SortEntry>& entries, const std::vector<std::uint32_t>& order);

    ItemList items_;
    // One entry and its order key.
    struct KeyedEntry {
        ItemList::iterator at{};
        std::uint64_t key = 0;
    };
    // Every entry of one item with its key: the first inline, the ones an item has only by
    // mistake beside it. An item's first entry and its key live in the item's record (see
    // ktItemIndexSlots): entering an item then touches no table, and the key of the entry
    // an append goes after is the one the previous append has just written into the item
    // before. Only the empty entries of a reordering and items recorded by another list
    // have their entries in a table.
    struct ItemEntries {
        KeyedEntry first;
        std::vector<KeyedEntry> more;
        KeyedEntry* Find(ItemList::const_iterator entry);
    };
    void AddEntry(ItemList::iterator entry, std::uint64_t key);
    void RemoveEntry(ItemList::iterator entry);
    // The record of the item when this list keeps the item's entries there; null for an
    // empty entry and an item recorded elsewhere.
    ktItemIndexSlots::DrawOrder* RecordOf(const ktItem* item) const;
    // Calls visit(entry) for each entry of the item.
    template <class EntryVisit>
    void ForEachEntry(const ktItem* item, const EntryVisit& visit) const;
    // Clears the records of the items on the list, which it is about to let go of.
    void ReleaseRecords();

    // The further entries of items whose first entry is in their record.
    ktAddressMap<const ktItem*, std::vector<KeyedEntry>> more_;
    // Every entry of the items this list keeps no record in.
    ktAddressMap<const ktItem*, ItemEntries> others_;
    // Counts changes, so a visit knows whether its visitor changed the list.
    std::uint64_t changes_ = 0;
    // The entries whose items IsRefreshedBySolve: counted as entries come and go (a sort
    // only moves items between entries).
    std::size_t refreshedEntries_ = 0;
};

}  // namespace qb
