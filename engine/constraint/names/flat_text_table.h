#pragma once

// FlatTextTable: a hashed table from name texts to values, for the engine's name tables.
//
// A file read names thousands of objects one after another, and each name is looked up
// (is it taken?) and entered, in the object table and in its series' space. A table of
// linked nodes reads a bucket, then the node before the bucket's first, then the nodes of
// the bucket, each somewhere else in memory; this one reads one slot of a flat array (a
// part of the hash and the entry's place) and an entry only when that part matches. The
// entries lie side by side in the order they were made, so that entering names one after
// another writes memory in sequence.
//
// Linear probing at most half full; removal moves the following slots back (no markers
// of removed entries), and the last entry into the removed one's place. So a value's
// address holds only until the table next changes. Nothing here depends on an order of
// the entries: callers ask by text, and EraseIf visits all.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qb {

template <class Value>
class FlatTextTable {
  public:
    struct Entry {
        std::size_t hash;
        std::wstring text;
        Value value;
    };

    std::size_t Size() const noexcept { return entries_.size(); }

    // The text's value, or null.
    Value* Find(std::wstring_view text) noexcept {
        const std::size_t found = EntryOf(text, Hash(text));
        return found == kNone ? nullptr : &entries_[found].value;
    }
    const Value* Find(std::wstring_view text) const noexcept {
        return const_cast<FlatTextTable*>(this)->Find(text);
    }
    bool Contains(std::wstring_view text) const noexcept { return Find(text) != nullptr; }

    // The hash a table of texts files the text under: the same in every such table, so
    // that a name entered in two of them is hashed once.
    static std::size_t Hash(std::wstring_view text) noexcept { return std::hash<std::wstring_view>{}(text); }

    // Starts the read of the slot where the text of that hash is looked for first, for a
    // caller that does other work before it looks: the table is otherwise not in cache.
    void Prefetch(std::size_t hash) const noexcept {
        if (!slots_.empty()) __builtin_prefetch(&slots_[Home(hash)]);
    }

    // The text's value, entered value-initialised when absent (second: whether it was).
    std::pair<Value*, bool> TryEmplace(std::wstring_view text) { return TryEmplace(text, Hash(text)); }
    // The same for the text's Hash.
    std::pair<Value*, bool> TryEmplace(std::wstring_view text, std::size_t hash) {
        if ((entries_.size() + 1) * 2 > slots_.size()) Grow(entries_.size() + 1);
        std::size_t at = Home(hash);
        for (;; at = Next(at)) {
            const Slot slot = slots_[at];
            if (slot.entry == 0) break;
            if (slot.tag == Tag(hash) && entries_[slot.entry - 1].text == text)
                return {&entries_[slot.entry - 1].value, false};
        }
        // The entry first: if it cannot be made, no slot names it.
        entries_.push_back(Entry{hash, std::wstring(text), Value{}});
        slots_[at] = Slot{Tag(hash), static_cast<uint32_t>(entries_.size())};
        return {&entries_.back().value, true};
    }

    // Removes the text's entry; false when there is none.
    bool Erase(std::wstring_view text) {
        const std::size_t hash = Hash(text);
        if (slots_.empty()) return false;
        for (std::size_t at = Home(hash);; at = Next(at)) {
            const Slot slot = slots_[at];
            if (slot.entry == 0) return false;
            if (slot.tag == Tag(hash) && entries_[slot.entry - 1].text == text) {
                RemoveAt(at);
                return true;
            }
        }
    }

    // Removes every entry for which the predicate (called with the entry) is true.
    template <class Predicate>
    void EraseIf(Predicate predicate) {
        for (std::size_t i = 0; i < entries_.size();) {
            if (predicate(std::as_const(entries_[i]))) {
                RemoveAt(SlotOfEntry(i));  // the last entry moves to i: look at i again
            } else {
                ++i;
            }
        }
    }

    // Room for that many entries in all, so that entering them grows nothing.
    void Reserve(std::size_t count) {
        if (count * 2 > slots_.size()) Grow(count);
        entries_.reserve(count);
    }

    void Clear() noexcept {
        entries_.clear();
        slots_.clear();
    }

  private:
    // A slot names its entry by place + 1 (0: empty) beside the high half of its hash.
    struct Slot {
        uint32_t tag;
        uint32_t entry;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    static uint32_t Tag(std::size_t hash) noexcept { return static_cast<uint32_t>(hash >> 32); }
    std::size_t Home(std::size_t hash) const noexcept { return hash & (slots_.size() - 1); }
    std::size_t Next(std::size_t at) const noexcept { return (at + 1) & (slots_.size() - 1); }

    // The entry's place, or kNone.
    std::size_t EntryOf(std::wstring_view text, std::size_t hash) const noexcept {
        if (slots_.empty()) return kNone;
        for (std::size_t at = Home(hash);; at = Next(at)) {
            const Slot slot = slots_[at];
            if (slot.entry == 0) return kNone;
            if (slot.tag == Tag(hash) && entries_[slot.entry - 1].text == text) return slot.entry - 1;
        }
    }

    // The slot that names the entry at the place.
    std::size_t SlotOfEntry(std::size_t place) const noexcept {
        std::size_t at = Home(entries_[place].hash);
        while (slots_[at].entry != place + 1) at = Next(at);
        return at;
    }

    // Slots for at least twice that many entries (a power of two), every entry placed anew.
    void Grow(std::size_t count) {
        std::size_t size = 16;
        while (size < count * 2) size *= 2;
        std::vector<Slot> slots(size, Slot{0, 0});
        slots_.swap(slots);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            std::size_t at = Home(entries_[i].hash);
            while (slots_[at].entry != 0) at = Next(at);
            slots_[at] = Slot{Tag(entries_[i].hash), static_cast<uint32_t>(i + 1)};
        }
    }

    // Empties the slot and frees its entry: the following slots of the run move back over
    // the gap where their home allows, and the last entry takes the freed place.
    void RemoveAt(std::size_t at) {
        const std::size_t place = slots_[at].entry - 1;
        std::size_t gap = at;
        for (std::size_t probe = Next(gap); slots_[probe].entry != 0; probe = Next(probe)) {
            const std::size_t home = Home(entries_[slots_[probe].entry - 1].hash);
            // The slot may fill the gap unless its home lies after the gap, up to it.
            const bool homeInRun = gap <= probe ? (gap < home && home <= probe) : (gap < home || home <= probe);
            if (homeInRun) continue;
            slots_[gap] = slots_[probe];
            gap = probe;
        }
        slots_[gap] = Slot{0, 0};
        const std::size_t last = entries_.size() - 1;
        if (place != last) {
            slots_[SlotOfEntry(last)].entry = static_cast<uint32_t>(place + 1);
            entries_[place] = std::move(entries_[last]);
        }
        entries_.pop_back();
    }

    std::vector<Slot> slots_;
    std::vector<Entry> entries_;
};

}  // namespace qb
