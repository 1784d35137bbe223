#pragma once

// The two ordered indexes of a document's item set besides the draw order:
// ktItemPriorityMap owns the items and visits them by category, highest first;
// ktItemLookupMap finds the item that realises an engine object.

#include "doc/items/item.h"
#include "engine/constraint/address_map.h"

#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace qb {

class ktItemLookupMap {
public:
    // The item entered for the object; empty for a null or unknown object.
    std::weak_ptr<ktItem> Find(const gobject* object) const;
    // Enters the item under its engine object unless that object is taken already; true
    // when an entry was made (false for an empty pointer or an item without an object).
    bool Insert(const std::shared_ptr<ktItem>& item);
    bool Erase(const gobject* object);
    void Clear() { entries_.clear(); }
    std::size_t Size() const { return entries_.size(); }

    // Room for that many items more.
    void Reserve(std::size_t items) { entries_.reserve(entries_.size() + items); }
    // Starts fetching the place where the object's entry is or goes: the set asks before
    // the work it does ahead of an insertion, which then finds it at hand.
    void Prefetch(const gobject* object) const { entries_.prefetch(object); }

private:
    // A flat table: an open enters every item here, and a tree made a node and a walk
    // of scattered nodes for each.
    ktAddressMap<const gobject*, std::weak_ptr<ktItem>> entries_;
};

class ktItemPriorityMap {
public:
    // Told of an item that a visit drops for a lost parent, before the map lets go of it.
    using DropNotice = std::function<void(const ktItem*)>;

    ktItemPriorityMap() = default;
    // Not copied or moved: the items' records name this map.
    ktItemPriorityMap(const ktItemPriorityMap&) = delete;
    ktItemPriorityMap& operator=(const ktItemPriorityMap&) = delete;
    ~ktItemPriorityMap();

    // The owning reference of the item; empty when it is not in the map. The item must be
    // alive (every item the map holds is).
    std::shared_ptr<ktItem> FindOwner(const ktItem* item) const;
    bool Insert(const std::shared_ptr<ktItem>& item);
    bool Erase(const ktItem* item);
    void Clear();
    std::size_t Size() const { return count_; }
    // Whether the item is in this map by its own record (not by the side table).
    bool HoldsByRecord(const ktItem* item) const { return item->IndexSlots().priority.owner == this; }

    // Visits the items by category, highest first (within a category in the order they
    // were entered). Items that lost a parent are skipped and then dropped from this map.
    void Visit(ktItemVisitor& visitor, const DropNotice& dropped = {});
    // Visit restricted to the given items: those in the map, each once, in the order and
    // with the skipping and dropping of Visit. A search that can only match some items
    // visits just those and meets them as it would in the whole walk. The items must be
    // alive.
    void VisitSome(ktItemVisitor& visitor, std::span<const ktItem* const> items, const DropNotice& dropped = {});

private:
    // Where an item stands: its category, then its entry number. Visits go by category
    // descending, then entry order: a stable order within one category, the same from run
    // to run.
    struct Key {
        int category;
        std::uint64_t serial;
    };
    struct Slot {
        std::uint64_t serial;
        // Empty once the item left; the slot goes at the next compaction of its category.
        std::shared_ptr<ktItem> item;
    };
    // The items of one category in entry order. Entry numbers only grow, so an item
    // entered is appended and the list stays sorted by them: no node per item to
    // allocate, and a walk reads the lists straight through.
    struct Category {
        int category;
        std::vector<Slot> slots;
        std::size_t emptySlots = 0;
    };

    // The item's key when it is in this map: from its record, or from the side table
    // for an item whose record another map holds.
    bool FindKey(const ktItem* item, Key& key) const;
    // Forgets the key of an item that leaves the map.
    void ForgetKey(const ktItem* item);
    // Clears the records of every item held: they are let go of next.
    void ReleaseRecords();
    // Erases the orphans a visit met, telling of each first.
    void DropOrphans(const std::vector<const ktItem*>& orphans, const DropNotice& dropped);
    // A whole visit under way. It walks the map's own lists while its visitors change
    // nothing (most visits): the references are then neither copied nor let go of, which
    // for thousands of items were two more passes over memory the visit reads anyway. The
    // first change while it runs first copies the references, as they were at its start,
    // into `items`, and the visit goes on over that copy from the item after `met`.
    struct VisitFrame {
        std::vector<std::shared_ptr<ktItem>> items;
        bool copied = false;
        // The items met so far, the one being visited included.
        std::size_t met = 0;
    };
    // Copies the references for every visit under way that walks the lists still: called
    // before any change.
    void CopyForVisits();
    // The references of every item in visiting order.
    void CopyItems(std::vector<std::shared_ptr<ktItem>>& items);
    Category& CategoryFor(int category);
    Category* FindCategory(int category);
    const Category* FindCategory(int category) const;
    // The slot of the key, or null.
    Slot* FindSlot(const Key& key);
    const Slot* FindSlot(const Key& key) const;
    // Drops the empty slots of the category once they are as many as the items it holds.
    static void CompactIfSparse(Category& category);

    // Category descending: the visiting order.
    std::vector<Category> categories_;
    // The items entered here while another map holds their record.
    ktAddressMap<const ktItem*, Key> elsewhere_;
    std::size_t count_ = 0;
    std::uint64_t nextSerial_ = 0;
    // Counts insertions and removals, so a visit asks whether an item is still in the
    // map only once its visitor has changed the map.
    std::uint64_t changes_ = 0;
    // The room of the last visit's copy of the references (empty while a visit runs): a
    // drag move visits every item, and a fresh large allocation each time made the
    // allocator merge all the small values the solve had just freed.
    std::vector<std::shared_ptr<ktItem>> spareItems_;
    // The whole visits under way, outermost first.
    std::vector<VisitFrame*> visits_;
};

}  // namespace qb
