#include "doc/file/item_write_records.h"

#include <cstdint>

namespace qb {

namespace {
// Slots kept at most half full: linear probing stays short.
constexpr std::size_t kMinSlots = 16;

std::size_t SlotsFor(std::size_t count) {
    std::size_t slots = kMinSlots;
    while (slots < count * 2) slots *= 2;
    return slots;
}

// Items are heap objects of at least 16 bytes: the low bits of an address say nothing,
// and a multiplicative hash spreads the rest over the table.
std::size_t HashOf(const ktItem* item) {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item));
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ULL >> 17);
}
}  // namespace

void ktItemWriteRecords::Reserve(std::size_t count) {
    const std::size_t slots = SlotsFor(count);
    if (slots > keys_.size()) Rehash(slots);
}

std::size_t ktItemWriteRecords::SlotOf(const ktItem* item) const {
    const std::size_t mask = keys_.size() - 1;
    std::size_t slot = HashOf(item) & mask;
    while (keys_[slot] != nullptr && keys_[slot] != item) slot = (slot + 1) & mask;
    return slot;
}

ktItemWriteRecords::Record& ktItemWriteRecords::At(const ktItem* item) {
    if (keys_.empty() || (count_ + 1) * 2 > keys_.size()) Rehash(SlotsFor(count_ + 1));
    const std::size_t slot = SlotOf(item);
    if (keys_[slot] == nullptr) {
        keys_[slot] = item;
        records_[slot] = Record();
        ++count_;
    }
    return records_[slot];
}

const ktItemWriteRecords::Record* ktItemWriteRecords::Find(const ktItem* item) const {
    if (keys_.empty() || item == nullptr) return nullptr;
    const std::size_t slot = SlotOf(item);
    return keys_[slot] == item ? &records_[slot] : nullptr;
}

void ktItemWriteRecords::Rehash(std::size_t slots) {
    std::vector<const ktItem*> oldKeys(slots, nullptr);
    std::vector<Record> oldRecords(slots);
    oldKeys.swap(keys_);
    oldRecords.swap(records_);
    for (std::size_t i = 0; i < oldKeys.size(); ++i) {
        if (oldKeys[i] == nullptr) continue;
        const std::size_t slot = SlotOf(oldKeys[i]);
        keys_[slot] = oldKeys[i];
        records_[slot] = oldRecords[i];
    }
}

}  // namespace qb
