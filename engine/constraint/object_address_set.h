#pragma once

// ObjectAddressSet: a set of object addresses for the bookkeeping of one solve run.
//
// A run visits every object of the figure once and asks after its neighbours many times;
// a node-based hash set pays an allocation for each object entered, which on a figure of
// thousands of objects costs more than the checks it serves. This set keeps the addresses
// in one open-addressed table (linear probing, at most half full), so a run allocates only
// when the table doubles.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qb {

template <typename T>
class ObjectAddressSet {
  public:
    // Enters the address; false when it was entered already. A null address is never held.
    bool insert(const T* address) {
        if (address == nullptr) return false;
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        std::size_t& slot = SlotFor(slots_, address);
        if (slot != 0) return false;
        slot = reinterpret_cast<std::size_t>(address);
        ++count_;
        return true;
    }

    bool contains(const T* address) const {
        if (address == nullptr || slots_.empty()) return false;
        const std::size_t mask = slots_.size() - 1;
        const std::size_t key = reinterpret_cast<std::size_t>(address);
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            if (slots_[i] == key) return true;
            if (slots_[i] == 0) return false;
        }
    }

    std::size_t size() const noexcept { return count_; }

    // Room for that many addresses in all, without growing.
    void reserve(std::size_t addresses) {
        std::size_t capacity = slots_.empty() ? kFirstCapacity : slots_.size();
        while (addresses * 2 > capacity) capacity *= 2;
        if (capacity > slots_.size()) Regrow(capacity);
    }

  private:
    static constexpr std::size_t kFirstCapacity = 64;

    // Addresses are aligned: the low bits carry nothing, the multiply spreads the rest.
    static std::size_t Hash(std::size_t key) noexcept {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(key) >> 3) * 0x9E3779B97F4A7C15ULL >> 17);
    }

    // The slot holding the address, or the empty slot where it belongs.
    static std::size_t& SlotFor(std::vector<std::size_t>& slots, const T* address) {
        const std::size_t mask = slots.size() - 1;
        const std::size_t key = reinterpret_cast<std::size_t>(address);
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            if (slots[i] == key || slots[i] == 0) return slots[i];
        }
    }

    void Grow() { Regrow(slots_.empty() ? kFirstCapacity : slots_.size() * 2); }

    void Regrow(std::size_t capacity) {
        std::vector<std::size_t> larger(capacity, 0);
        for (const std::size_t key : slots_) {
            if (key != 0) SlotFor(larger, reinterpret_cast<const T*>(key)) = key;
        }
        slots_.swap(larger);
    }

    std::vector<std::size_t> slots_;
    std::size_t count_ = 0;
};

}  // namespace qb
