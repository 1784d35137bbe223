#pragma once

// What the document writer keeps per item while it writes: the item's place in the
// drawing order, whether it is written and the id it carries in the text. The writer asks for both several times per
// element, for every item of the document, and a node per item in a standard hash map
// cost more to make, find and free than writing the elements: the records sit in one
// open-addressed table keyed by the item's address instead.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qb {

class ktItem;

class ktItemWriteRecords {
  public:
    struct Record {
        // Place in the drawing order; -1 for an item that is not in it.
        int drawPosition = -1;
        // Whether the item is written: -1 while nothing decided it yet.
        std::int8_t included = -1;
        // The item's id in this text; 0 until it is first written or referred to.
        std::uint32_t id = 0;
    };

    // Room for that many items without growing.
    void Reserve(std::size_t count);
    // The item's record, made (with nothing known) when the item had none; the item is
    // not null.
    Record& At(const ktItem* item);
    // The item's record; null when it has none.
    const Record* Find(const ktItem* item) const;
    std::size_t Size() const noexcept { return count_; }

  private:
    std::size_t SlotOf(const ktItem* item) const;
    void Rehash(std::size_t slots);

    // Parallel arrays, a power of two long; a null key is a free slot.
    std::vector<const ktItem*> keys_;
    std::vector<Record> records_;
    std::size_t count_ = 0;
};

}  // namespace qb
