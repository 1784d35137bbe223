#pragma once

// What the indexes of a document's item set keep in the item itself. An open enters every
// item of a file into each index, and an index kept as a table beside the items made an
// entry per item in a table larger than the cache, probed at every insertion and lookup;
// in the item, the index's record is read with the item the caller has in hand already.
//
// Each record names the index that filled it: an item is entered in one document's item
// set, and an index meeting an item whose record names another index (or none) treats it
// as absent from its record. The owners are only compared, never followed, and every
// index clears the records of the items it lets go of, so a record never names an index
// that is gone.

#include <boost/container/small_vector.hpp>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <utility>

namespace qb {

class gobject;
class ktItem;

class ktItemIndexSlots {
  public:
    ktItemIndexSlots() = default;
    // A copy or clone of an item is in no index: the records stay with the original.
    ktItemIndexSlots(const ktItemIndexSlots&) noexcept {}
    ktItemIndexSlots& operator=(const ktItemIndexSlots&) noexcept { return *this; }

    // Where the item stands in the priority map: its category and entry number.
    struct Priority {
        const void* owner = nullptr;
        int category = 0;
        std::uint64_t serial = 0;
    };
    // The item's first entry in the draw order with its order key; whether it has more
    // entries (only by mistake), which the draw order keeps in a table of its own. While
    // the draw order sorts itself by keys given from outside (a read's draw indexes), the
    // place of the item in that sort's list of keys; -1 at all other times.
    struct DrawOrder {
        const void* owner = nullptr;
        std::list<std::shared_ptr<ktItem>>::iterator first{};
        std::uint64_t key = 0;
        bool more = false;
        std::int32_t sortPlace = -1;
    };

    // What the relation index keyed the item under, so that it can take it out again; its
    // place in the index's list of keyed items. Most items have one or two parents, which
    // the lists keep in place.
    struct Relations {
        // A parent the item is keyed under, and whether the parent keeps the item in its
        // own list of children (see Children) rather than the index in a table.
        struct Parent {
            const ktItem* item = nullptr;
            bool listedInParent = false;
        };
        const void* owner = nullptr;
        std::size_t position = 0;
        bool observed = false;
        bool hasEnds = false;
        std::pair<const gobject*, const gobject*> ends{nullptr, nullptr};
        boost::container::small_vector<Parent, 2> parents;
        boost::container::small_vector<const gobject*, 2> parentObjects;
    };
    // The items the relation index keyed under this item as their parent, kept here while
    // the item is in the index's own set (the index moves them into a table of its own
    // when the item leaves the set, after which the item may go any time).
    struct Children {
        const void* owner = nullptr;
        boost::container::small_vector<const ktItem*, 2> items;
    };

    // The item keeps these records last, just before the members of its own class: the
    // records read on their own most come last, nearest those members. Entering a segment
    // reads the draw-order records of its end points just after their engine objects, and
    // in a read of thousands of items they are then in a line of memory already fetched.
    Relations relations;
    Children children;
    Priority priority;
    DrawOrder drawOrder;
};

}  // namespace qb
