#pragma once

// A hash table from an address or a number to a small value, kept in one array (open
// addressing, linear probing). The document's indexes enter every item of a document
// read from a file one by one, and the engine records something of every object of the
// figure at once (each object's position in its list, each point's place when a solve
// begins): a node-based table makes an allocation per entry and sends every lookup
// through a pointer to it, which for figures of thousands of items costs more than the
// reading itself.
//
// Unlike the standard tables, an insertion or an erasure may move the other entries:
// a pointer to a value holds only until the table next changes.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace qb {

template <class Key, class Value>
class ktAddressMap {
    static_assert(std::is_pointer_v<Key> || std::is_integral_v<Key>, "keys are addresses or numbers");

  public:
    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }

    // Room for that many entries in all, without growing.
    void reserve(std::size_t entries) {
        std::size_t capacity = kMinCapacity;
        while (!Fits(entries, capacity)) capacity *= 2;
        if (capacity > slots_.size()) Rehash(capacity);
    }

    void clear() {
        slots_.clear();
        count_ = 0;
    }

    Value* find(Key key) {
        const std::size_t at = Locate(key);
        return at == kNone ? nullptr : &slots_[at].value;
    }
    const Value* find(Key key) const {
        const std::size_t at = Locate(key);
        return at == kNone ? nullptr : &slots_[at].value;
    }
    bool contains(Key key) const { return Locate(key) != kNone; }

    // Starts fetching the slot a search for the key begins at: a caller with work to do
    // before it enters or finds the key finds the slot at hand in a table larger than the
    // caches.
    void prefetch(Key key) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[Home(key, slots_.size() - 1)], 1);
    }

    // The value entered for the key and true; when the key has a value already, that
    // value (unchanged) and false.
    std::pair<Value*, bool> try_emplace(Key key, Value value) {
        if (!Fits(count_ + 1, slots_.size())) Rehash(slots_.empty() ? kMinCapacity : slots_.size() * 2);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Home(key, mask);; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (!slot.used) {
                slot.key = key;
                slot.value = std::move(value);
                slot.used = true;
                ++count_;
                return {&slot.value, true};
            }
            if (slot.key == key) return {&slot.value, false};
        }
    }

    // The value of the key, entered default-made when there is none.
    Value& operator[](Key key) { return *try_emplace(key, Value()).first; }

    // False when the key had no value.
    bool erase(Key key) {
        std::size_t hole = Locate(key);
        if (hole == kNone) return false;
        const std::size_t mask = slots_.size() - 1;
        // Entries after the hole that probed past it move back into it, so that every
        // lookup still meets its entry before an empty slot.
        for (std::size_t next = (hole + 1) & mask; slots_[next].used; next = (next + 1) & mask) {
            const std::size_t home = Home(slots_[next].key, mask);
            // Whether home lies cyclically in (hole, next]: then the entry stays.
            const bool stays = hole < next ? (home > hole && home <= next) : (home > hole || home <= next);
            if (stays) continue;
            slots_[hole] = std::move(slots_[next]);
            hole = next;
        }
        slots_[hole] = Slot();
        --count_;
        return true;
    }

    // Calls visit(key, value) for every entry, in no particular order; visit must not
    // change the table.
    template <class Visit>
    void for_each(Visit&& visit) const {
        for (const Slot& slot : slots_)
            if (slot.used) visit(slot.key, slot.value);
    }

  private:
    struct Slot {
        Key key{};
        Value value{};
        bool used = false;
    };

    static constexpr std::size_t kNone = ~std::size_t{0};
    static constexpr std::size_t kMinCapacity = 16;

    // At most one entry in two slots: a search for a key that is absent, which every
    // insertion makes, then ends after two or three probes on average.
    static bool Fits(std::size_t entries, std::size_t capacity) { return entries * 2 <= capacity; }

    static std::size_t Home(Key key, std::size_t mask) {
        std::uint64_t x;
        if constexpr (std::is_pointer_v<Key>)
            x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        else
            x = static_cast<std::uint64_t>(key);
        // A full mix: addresses share their low bits, numbers their high ones.
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDULL;
        x ^= x >> 33;
        return static_cast<std::size_t>(x) & mask;
    }

    std::size_t Locate(Key key) const {
        if (count_ == 0) return kNone;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Home(key, mask);; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (!slot.used) return kNone;
            if (slot.key == key) return i;
        }
    }

    void Rehash(std::size_t capacity) {
        std::vector<Slot> old(capacity);
        old.swap(slots_);
        const std::size_t mask = capacity - 1;
        for (Slot& slot : old) {
            if (!slot.used) continue;
            std::size_t i = Home(slot.key, mask);
            while (slots_[i].used) i = (i + 1) & mask;
            slots_[i] = std::move(slot);
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace qb
