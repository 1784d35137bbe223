#pragma once

// ObjectAddressMap: a value for each of a set of object addresses, kept as ObjectAddressSet
// keeps its addresses: one open-addressed table (linear probing, at most half full).
//
// The engine records something of every object of the figure at once (each object's
// position in the list after a file is read, each point's place when a solve begins); a
// node-based hash map paid an allocation per object for that record, more than the
// lookups it serves.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qb {

template <typename T, typename V>
class ObjectAddressMap {
  public:
    // Forgets every entry; the table is sized for count entries without growing (the
    // room of the previous table is kept when it is that size already).
    void clear(std::size_t count) {
        std::size_t capacity = kFirstCapacity;
        while (capacity < count * 2 + 2) capacity *= 2;
        if (slots_.size() == capacity) {
            for (Slot& slot : slots_) slot.key = 0;
        } else {
            slots_.assign(capacity, Slot{});
        }
        count_ = 0;
    }

    // Enters the address with the value; false, and the held value kept, when the address
    // was entered already. A null address is never held.
    bool try_emplace(const T* address, const V& value) {
        if (address == nullptr) return false;
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        Slot& slot = SlotFor(slots_, address);
        if (slot.key != 0) return false;
        slot.key = reinterpret_cast<std::size_t>(address);
        slot.value = value;
        ++count_;
        return true;
    }

    // The value held for the address, or null.
    V* find(const T* address) {
        if (address == nullptr || slots_.empty()) return nullptr;
        Slot& slot = SlotFor(slots_, address);
        return slot.key != 0 ? &slot.value : nullptr;
    }
    const V* find(const T* address) const { return const_cast<ObjectAddressMap*>(this)->find(address); }

    std::size_t size() const noexcept { return count_; }

  private:
    static constexpr std::size_t kFirstCapacity = 64;

    struct Slot {
        std::size_t key = 0;
        V value{};
    };

    // Addresses are aligned: the low bits carry nothing, the multiply spreads the rest.
    static std::size_t Hash(std::size_t key) noexcept {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(key) >> 3) * 0x9E3779B97F4A7C15ULL >> 17);
    }

    // The slot holding the address, or the empty slot where it belongs.
    static Slot& SlotFor(std::vector<Slot>& slots, const T* address) {
        const std::size_t mask = slots.size() - 1;
        const std::size_t key = reinterpret_cast<std::size_t>(address);
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            if (slots[i].key == key || slots[i].key == 0) return slots[i];
        }
    }

    void Grow() {
        std::vector<Slot> larger(slots_.empty() ? kFirstCapacity : slots_.size() * 2);
        for (const Slot& slot : slots_) {
            if (slot.key != 0) SlotFor(larger, reinterpret_cast<const T*>(slot.key)) = slot;
        }
        slots_.swap(larger);
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace qb
