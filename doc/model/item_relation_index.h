#pragma once

// The item set's index of how items relate, kept so that the equivalence searches of the
// add actions need not visit every item (reading a file replays one add per item, and a
// search over all items each time made reading quadratic in the document).
//
// The index only narrows a search down: it answers a superset of the items a search can
// match, and the search's own visit still decides on each. What it keys by:
//   - segment ends: the unordered pair of end objects of an item whose engine object is a
//     segment or a vector (the engine only ever exchanges the two ends of a segment);
//   - parents: the stored parents of attached items, by parent item and by the parent's
//     engine object at the time (attached items report their parent changes, and an item's
//     engine object only changes through the item set, which re-keys its children then).
// Keys are plain addresses and are never followed. The items under them are followed:
// the item set takes an item out of this index before it lets go of it, so every item
// keyed here is alive. What an item is keyed under is kept in the item (see
// ktItemIndexSlots), beside a list of the items keyed.

#include <boost/container/small_vector.hpp>

#include "doc/items/attached_item.h"
#include "doc/items/item.h"
#include "doc/model/item_indexes.h"
#include "engine/constraint/address_map.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace qb {

class ktItemRelationIndex : public ktParentsObserver {
public:
    // Parents that the map holds by their own record keep their children in themselves:
    // they stay alive until the set lets go of them, which takes them out of this index.
    explicit ktItemRelationIndex(const ktItemPriorityMap* members = nullptr) : members_(members) {}
    ktItemRelationIndex(const ktItemRelationIndex&) = delete;
    ktItemRelationIndex& operator=(const ktItemRelationIndex&) = delete;
    // Lets go of every item still observed.
    ~ktItemRelationIndex();

    // Keys the item by its engine object and parents as they are now (again, when it is
    // keyed already).
    void Insert(const std::shared_ptr<ktItem>& item);
    void Erase(const ktItem* item);
    // After the item's engine object changed: the item and the items whose parent it is.
    void OnEngineObjectChanged(const std::shared_ptr<ktItem>& item);
    void Clear();

    void OnParentsChanged(ktAttachedItem& item) override;
    // Room for that many items more, before a read enters them one by one.
    void Reserve(std::size_t items);

    // Appends the candidates of a search: items whose segment object has these two ends
    // (either order), items with this parent item, items with a parent on this engine
    // object. An item may be appended more than once.
    void AddSegmentsBetween(const gobject* a, const gobject* b, std::vector<const ktItem*>& out) const;
    void AddChildrenOf(const ktItem* parent, std::vector<const ktItem*>& out) const;
    void AddChildrenOfObject(const gobject* object, std::vector<const ktItem*>& out) const;
    // The same candidates in place, each key's own list (empty for none): for a search that
    // is done with them before the index next changes. Every label an open reads asks for
    // the children of its point, and a list of its own for the answer was an allocation.
    std::span<const ktItem* const> SegmentsBetween(const gobject* a, const gobject* b) const;
    std::span<const ktItem* const> ChildrenOf(const ktItem* parent) const;
    std::span<const ktItem* const> ChildrenOfObject(const gobject* object) const;

    // The items recorded: those with something to key them by, and every attached item.
    std::size_t Size() const { return keyed_.size(); }

private:
    using Ends = std::pair<const gobject*, const gobject*>;
    // The items under one key. Each record keys an item under a key at most once (its
    // parents are listed once each), so a list needs no check for doubles; most keys
    // hold one or two items, which a list keeps without a table of their own.
    // A list keeps its first few entries in place: an open keys every label under its
    // point and every segment under its two ends, and a list or record on the heap each
    // would be an allocation for every one of them.
    template <class T>
    using ShortList = boost::container::small_vector<T, 2>;
    using ItemList = ShortList<const ktItem*>;
    template <class Key>
    using AddressBuckets = ktAddressMap<Key, ItemList>;

    // What an item is keyed under, so that it can be taken out again.
    using Record = ktItemIndexSlots::Relations;

    void Key(const ktItem* address, Record& record, const ktItem& item);
    void Unkey(const ktItem* address, const Record& record);
    template <class Map, class K>
    static void AddTo(Map& buckets, const K& key, const ktItem* item);
    template <class Map, class K>
    static void RemoveFrom(Map& buckets, const K& key, const ktItem* item);
    template <class Map, class K>
    static void Append(const Map& buckets, const K& key, std::vector<const ktItem*>& out);
    template <class Map, class K>
    static std::span<const ktItem* const> Items(const Map& buckets, const K& key);
    static Ends OrderedEnds(const gobject* a, const gobject* b);
    // The key of a segment's ends: a mix of both addresses into one number, so that the
    // segments are found in a flat table. Two pairs that mixed to the same number would
    // only share their candidates, which the searches tell apart.
    static std::uint64_t EndsKey(const Ends& ends);
    // The item's record here: in the item, or in the side table for an item whose record
    // another index holds; null when it has none here.
    Record* RecordOf(const ktItem* item);
    // A new empty record of an item that has none here.
    Record& MakeRecord(const ktItem* item);
    // Lets go of the item's record (after its keys were taken out).
    void DropRecord(const ktItem* item);
    // Keys the item's record anew after its engine object or parents changed.
    void Rekey(const ktItem* item, Record& record);
    // Stops the item reporting its parent changes here.
    void StopObserving(const ktItem* item);
    // Keys the child under the parent: in the parent's own list when the parent is one
    // of the set's (true), else in the table.
    bool AddChild(const ktItem* parent, const ktItem* child);
    void RemoveChild(const Record::Parent& parent, const ktItem* child);
    // The children an item leaving the set keeps in itself go into the table.
    void ReleaseChildren(const ktItem* item);
    // Keys every record under its parents' objects, the first time a search asks.
    void KeyParentObjects() const;

    const ktItemPriorityMap* members_ = nullptr;

    // Every item with a record here, each at the position its record names.
    std::vector<const ktItem*> keyed_;
    // The records of items whose own record another index holds. A record there moves
    // when another is entered or erased: none is held across that.
    ktAddressMap<const ktItem*, Record> elsewhere_;
    AddressBuckets<std::uint64_t> bySegmentEnds_;
    // The children of parents that keep no list of their own here.
    AddressBuckets<const ktItem*> byParent_;
    // Keyed only once a search first asks for the children of an object: an open keys
    // every label under its point, and most documents never ask (their searches go by
    // parent item), so that table was a probe of memory the cache lost for every label.
    // Until then the records keep the objects, and the table is built from them in one go.
    mutable AddressBuckets<const gobject*> byParentObject_;
    mutable bool parentObjectsKeyed_ = false;
};

}  // namespace qb
