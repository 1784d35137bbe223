#include "doc/model/draw_order_list.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <unordered_set>
#include <utility>

namespace qb {

namespace {
// The gap between neighbouring order keys after a renumbering, and after an append: room
// for 32 insertions between two neighbours before the keys are renumbered.
constexpr std::uint64_t kDrawOrderKeyGap = std::uint64_t{1} << 32;
}  // namespace

ktDocDrawOrderList::KeyedEntry* ktDocDrawOrderList::ItemEntries::Find(ItemList::const_iterator entry) {
    if (first.at == entry) return &first;
    for (KeyedEntry& other : more)
        if (other.at == entry) return &other;
    return nullptr;
}

ktDocDrawOrderList::~ktDocDrawOrderList() { ReleaseRecords(); }

ktItemIndexSlots::DrawOrder* ktDocDrawOrderList::RecordOf(const ktItem* item) const {
    if (item == nullptr) return nullptr;
    ktItemIndexSlots::DrawOrder& record = item->IndexSlots().drawOrder;
    return record.owner == this ? &record : nullptr;
}

template <class EntryVisit>
void ktDocDrawOrderList::ForEachEntry(const ktItem* item, const EntryVisit& visit) const {
    if (const ktItemIndexSlots::DrawOrder* record = RecordOf(item)) {
        visit(KeyedEntry{record->first, record->key});
        if (!record->more) return;
        if (const std::vector<KeyedEntry>* more = more_.find(item))
            for (const KeyedEntry& entry : *more) visit(entry);
        return;
    }
    if (const ItemEntries* entries = others_.find(item)) {
        visit(entries->first);
        for (const KeyedEntry& entry : entries->more) visit(entry);
    }
}

void ktDocDrawOrderList::ReleaseRecords() {
    for (const auto& item : items_)
        if (ktItemIndexSlots::DrawOrder* record = RecordOf(item.get())) *record = ktItemIndexSlots::DrawOrder();
    more_.clear();
    others_.clear();
}

std::uint64_t& ktDocDrawOrderList::KeyRef(ItemList::const_iterator entry) {
    // Every entry of the list is indexed with its key.
    const ktItem* item = entry->get();
    if (ktItemIndexSlots::DrawOrder* record = RecordOf(item)) {
        if (record->first == entry) return record->key;
        for (KeyedEntry& other : *more_.find(item))
            if (other.at == entry) return other.key;
    }
    return others_.find(item)->Find(entry)->key;
}

std::uint64_t ktDocDrawOrderList::KeyOf(ItemList::const_iterator entry) const {
    return const_cast<ktDocDrawOrderList*>(this)->KeyRef(entry);
}

ktDocDrawOrderList::ItemList::iterator ktDocDrawOrderList::Place(ItemList::iterator before,
                                                                 const std::shared_ptr<ktItem>& item) {
    // The keys of the neighbours the new entry goes between; none after the end.
    const auto bounds = [&](std::uint64_t& low, std::uint64_t& high) {
        low = before == items_.begin() ? 0 : KeyOf(std::prev(before));
        if (before != items_.end()) {
            high = KeyOf(before);
            return high - low >= 2;
        }
        if (low > UINT64_MAX - 2 * kDrawOrderKeyGap) return false;
        high = low + 2 * kDrawOrderKeyGap;
        return true;
    };
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    if (!bounds(low, high)) {
        Renumber();
        bounds(low, high);
    }
    const auto entry = items_.insert(before, item);
    AddEntry(entry, low + (high - low) / 2);
    return entry;
}

bool ktDocDrawOrderList::IsRefreshedBySolve(const ktItem* item) {
    if (item == nullptr) return false;
    // What an item is does not change while it lives: asked as it comes and as it goes.
    auto* asked = const_cast<ktItem*>(item);
    return asked->AsLineCacheItem() != nullptr || asked->AsEquationMeasure() != nullptr;
}

void ktDocDrawOrderList::AddEntry(ItemList::iterator entry, std::uint64_t key) {
    const ktItem* item = entry->get();
    if (IsRefreshedBySolve(item)) ++refreshedEntries_;
    if (item != nullptr) {
        ktItemIndexSlots::DrawOrder& record = item->IndexSlots().drawOrder;
        // (An item whose entries are in the table since another list held its record
        // keeps them there.)
        if (record.owner == nullptr && !others_.contains(item)) {
            record = ktItemIndexSlots::DrawOrder{this, entry, key, false};
            return;
        }
        if (record.owner == this) {
            more_[item].push_back(KeyedEntry{entry, key});
            record.more = true;
            return;
        }
    }
    const auto [entries, added] = others_.try_emplace(item, ItemEntries());
    if (added)
        entries->first = KeyedEntry{entry, key};
    else
        entries->more.push_back(KeyedEntry{entry, key});
}

namespace {
// Takes the entry out of the list of further entries; false when it is not there.
template <class KeyedEntry, class Iterator>
bool DrawOrderTakeFrom(std::vector<KeyedEntry>& entries, Iterator entry) {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [entry](const KeyedEntry& other) { return other.at == entry; });
    if (found == entries.end()) return false;
    *found = entries.back();
    entries.pop_back();
    return true;
}
}  // namespace

void ktDocDrawOrderList::RemoveEntry(ItemList::iterator entry) {
    const ktItem* item = entry->get();
    if (IsRefreshedBySolve(item)) --refreshedEntries_;
    if (ktItemIndexSlots::DrawOrder* record = RecordOf(item)) {
        std::vector<KeyedEntry>* more = record->more ? more_.find(item) : nullptr;
        if (record->first == entry) {
            if (more == nullptr || more->empty()) {
                *record = ktItemIndexSlots::DrawOrder();
            } else {
                record->first = more->back().at;
                record->key = more->back().key;
                more->pop_back();
            }
        } else if (more != nullptr) {
            DrawOrderTakeFrom(*more, entry);
        }
        if (more != nullptr && more->empty()) {
            more_.erase(item);
            record->more = false;
        }
        return;
    }
    ItemEntries* entries = others_.find(item);
    if (entries == nullptr) return;
    if (entries->first.at == entry) {
        if (entries->more.empty()) {
            others_.erase(item);
            return;
        }
        entries->first = entries->more.back();
        entries->more.pop_back();
        return;
    }
    DrawOrderTakeFrom(entries->more, entry);
}

void ktDocDrawOrderList::Take(ItemList::iterator entry, ItemList& into) {
    RemoveEntry(entry);
    into.splice(into.end(), items_, entry);
}

ktDocDrawOrderList::ItemList::iterator ktDocDrawOrderList::FirstEntry(const ktItem* item, std::uint64_t& key) const {
    bool found = false;
    KeyedEntry first;
    ForEachEntry(item, [&](const KeyedEntry& entry) {
        if (!found || entry.key < first.key) first = entry;
        found = true;
    });
    if (!found) return const_cast<ItemList&>(items_).end();
    key = first.key;
    return first.at;
}

ktDocDrawOrderList::ItemList::iterator ktDocDrawOrderList::FirstEntry(const ktItem* item) const {
    std::uint64_t key = 0;
    return FirstEntry(item, key);
}

void ktDocDrawOrderList::Renumber() {
    std::uint64_t key = 0;
    for (auto entry = items_.cbegin(); entry != items_.cend(); ++entry) KeyRef(entry) = key += kDrawOrderKeyGap;
}

bool ktDocDrawOrderList::InsertBefore(const std::shared_ptr<ktItem>& item, const ktItem* anchor) {
    ++changes_;
    const auto it = FirstEntry(anchor);
    if (it == items_.end()) return false;
    Place(it, item);
    return true;
}

bool ktDocDrawOrderList::InsertBeforeFirstOf(const std::shared_ptr<ktItem>& item,
                                             const std::vector<std::shared_ptr<ktItem>>& anchors) {
    ++changes_;
    auto first = items_.end();
    std::uint64_t firstKey = 0;
    for (const auto& anchor : anchors) {
        if (!anchor) continue;  // an empty anchor stands for no entry
        std::uint64_t key = 0;
        const auto it = FirstEntry(anchor.get(), key);
        if (it == items_.end()) continue;
        if (first == items_.end() || key < firstKey) {
            first = it;
            firstKey = key;
        }
    }
    Place(first, item);
    return first != items_.end();
}

void ktDocDrawOrderList::Remove(const ktItem* item) {
    ++changes_;
    // Splice the entries out before they are released: an item's destructor must find
    // the list consistent.
    ItemList removed;
    std::vector<ItemList::iterator> doomed;
    ForEachEntry(item, [&doomed](const KeyedEntry& entry) { doomed.push_back(entry.at); });
    for (const auto entry : doomed) Take(entry, removed);
}

void ktDocDrawOrderList::Clear() {
    ++changes_;
    refreshedEntries_ = 0;
    ReleaseRecords();
    ItemList removed;
    removed.swap(items_);
}

void ktDocDrawOrderList::BringToFront(const std::shared_ptr<ktItem>& item) {
    Remove(item.get());
    Place(items_.end(), item);
}

void ktDocDrawOrderList::SendToBack(const std::shared_ptr<ktItem>& item) {
    Remove(item.get());
    Place(items_.begin(), item);
}

void ktDocDrawOrderList::MoveBy(const std::shared_ptr<ktItem>& item, int n) {
    const auto it = FirstEntry(item.get());
    if (it == items_.end()) return;
    ++changes_;
    auto position = std::next(it);  // the entry that followed the item
    ItemList moved;
    Take(it, moved);
    for (; n > 0 && position != items_.end(); --n) ++position;
    for (; n < 0 && position != items_.begin(); ++n) --position;
    Place(position, item);
}

void ktDocDrawOrderList::Reorder(std::vector<std::shared_ptr<ktItem>> items, int mode) {
    // The moved items in their present drawing order, each once.
    std::unordered_set<const ktItem*> wanted;
    for (const auto& item : items)
        if (item) wanted.insert(item.get());
    std::vector<std::shared_ptr<ktItem>> taken;
    for (const auto& entry : items_)
        if (entry && wanted.erase(entry.get()) > 0) taken.push_back(entry);
    // Sending a group back, or forward one by one, starts from its last member so that
    // the group keeps its relative order.
    if (mode == 1 || mode == 2) std::reverse(taken.begin(), taken.end());

    // Empty entries at both ends keep a one-place move of the first or last item from
    // running off the list.
    Place(items_.begin(), nullptr);
    Place(items_.end(), nullptr);
    for (const auto& item : taken) {
        switch (mode) {
        case 0: BringToFront(item); break;
        case 1: MoveBy(item, 1); break;
        case 2: SendToBack(item); break;
        case 3: MoveBy(item, -1); break;
        default: break;
        }
    }
    Remove(nullptr);
}

void ktDocDrawOrderList::SortByIndex(const std::unordered_map<const ktItem*, int>& indexes) {
    SortBy([&indexes](const ktItem* item) -> const int* {
        const auto found = indexes.find(item);
        return found == indexes.end() ? nullptr : &found->second;
    });
}

void ktDocDrawOrderList::SortByIndex(const ktAddressMap<const ktItem*, int>& indexes) {
    SortBy([&indexes](const ktItem* item) { return indexes.find(item); });
}

template <class Find>
void ktDocDrawOrderList::SortBy(const Find& find) {
    ++changes_;
    // Each entry's index looked up once; the entries are then moved into sorted order
    // (list entries keep their places in memory, so the entry index stays good).
    std::vector<std::pair<int, ItemList::iterator>> order;
    order.reserve(items_.size());
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        const int* found = find(it->get());
        order.emplace_back(found == nullptr ? INT_MAX : *found, it);
    }
    const auto byIndex = [](const auto& a, const auto& b) { return a.first < b.first; };
    // A list in order already (a file read back as it was written) stays as it is.
    if (!std::is_sorted(order.begin(), order.end(), byIndex)) {
        std::stable_sort(order.begin(), order.end(), byIndex);
        for (const auto& entry : order) items_.splice(items_.end(), items_, entry.second);
    }
    Renumber();
}

namespace {
// The positions of the keys in ascending key order (keyOf(i) the key of position i); equal
// keys in no particular order. A read's draw indexes number the items from 0 up, so the
// keys are mostly dense: they are then counted into their places, without comparisons.
template <class KeyOf>
std::vector<std::uint32_t> DrawOrderPositionsByKey(std::uint32_t count, const KeyOf& keyOf) {
    std::vector<std::uint32_t> order(count);
    int low = INT_MAX;
    int high = INT_MIN;
    for (std::uint32_t i = 0; i < count; ++i) {
        low = std::min(low, keyOf(i));
        high = std::max(high, keyOf(i));
    }
    const std::int64_t span = count == 0 ? 0 : std::int64_t{high} - low + 1;
    if (span > 2 * std::int64_t{count} + 64) {
        for (std::uint32_t i = 0; i < count; ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&keyOf](std::uint32_t a, std::uint32_t b) { return keyOf(a) < keyOf(b); });
        return order;
    }
    std::vector<std::uint32_t> starts(static_cast<std::size_t>(span) + 1, 0);
    const auto bucket = [&keyOf, low](std::uint32_t i) { return static_cast<std::size_t>(std::int64_t{keyOf(i)} - low); };
    for (std::uint32_t i = 0; i < count; ++i) ++starts[bucket(i) + 1];
    for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    for (std::uint32_t i = 0; i < count; ++i) order[starts[bucket(i)]++] = i;
    return order;
}
}  // namespace

void ktDocDrawOrderList::SortByKeys(std::span<const DrawKey> keys) {
    // Entries kept in the tables (an item drawn twice, items recorded by another list):
    // the general sort.
    if (!more_.empty() || !others_.empty()) {
        ktAddressMap<const ktItem*, int> indexes;
        indexes.reserve(keys.size());
        for (const auto& [item, key] : keys) indexes[item] = key;
        SortByIndex(indexes);
        return;
    }
    ++changes_;
    // Every entry is its item's only one, and in its record with its order key: the keys
    // are read with the records, and no table is built or probed. The record keeps the
    // item's place among them meanwhile, so that a later key of an item replaces its first.
    std::vector<SortEntry> entries;
    entries.reserve(items_.size());
    for (const auto& [item, key] : keys) {
        ktItemIndexSlots::DrawOrder* record = RecordOf(item);
        if (record == nullptr) continue;  // not on the list
        if (record->sortPlace >= 0) {
            entries[static_cast<std::size_t>(record->sortPlace)].key = key;
            continue;
        }
        record->sortPlace = static_cast<std::int32_t>(entries.size());
        entries.push_back(SortEntry{key, record->key, record->first});
    }
    // Items given no key (a damaged file) go after the others: a walk along the list
    // finds them.
    if (entries.size() != items_.size())
        for (auto entry = items_.begin(); entry != items_.end(); ++entry) {
            ktItemIndexSlots::DrawOrder& record = (*entry)->IndexSlots().drawOrder;
            if (record.sortPlace < 0) entries.push_back(SortEntry{INT_MAX, record.key, entry});
        }
    const auto count = static_cast<std::uint32_t>(entries.size());
    std::vector<std::uint32_t> order =
        DrawOrderPositionsByKey(count, [&entries](std::uint32_t i) { return entries[i].key; });
    // Equal keys keep their present order: the order keys tell it.
    const auto earlier = [&entries](std::uint32_t a, std::uint32_t b) {
        return entries[a].orderKey < entries[b].orderKey;
    };
    for (std::uint32_t run = 0, end = 0; run < count; run = end) {
        for (end = run + 1; end < count && entries[order[end]].key == entries[order[run]].key;) ++end;
        if (end - run > 1) std::sort(order.begin() + run, order.begin() + end, earlier);
    }
    PutInOrder(entries, order);
}

void ktDocDrawOrderList::PutInOrder(const std::vector<SortEntry>& entries, const std::vector<std::uint32_t>& order) {
    // The entries stay where they are and take their new items: no entry is unlinked and
    // linked again, and each item's record learns its entry and key in one go. A list in
    // order already (a file read back as it was written) keeps its items.
    const bool inOrder = std::is_sorted(order.begin(), order.end(), [&entries](std::uint32_t a, std::uint32_t b) {
        return entries[a].orderKey < entries[b].orderKey;
    });
    std::vector<std::shared_ptr<ktItem>> items;
    if (!inOrder) {
        items.reserve(order.size());
        for (const std::uint32_t position : order) items.push_back(std::move(*entries[position].entry));
    }
    std::uint64_t key = 0;
    auto entry = items_.begin();
    for (std::size_t i = 0; i < order.size(); ++i, ++entry) {
        if (!inOrder) *entry = std::move(items[i]);
        ktItemIndexSlots::DrawOrder& record = (*entry)->IndexSlots().drawOrder;
        record.first = entry;
        record.key = key += kDrawOrderKeyGap;
        record.sortPlace = -1;
    }
}

void ktDocDrawOrderList::Visit(ktItemVisitor& visitor, bool backwards) {
    // A visitor may change the list: walk a copy, skipping entries removed meanwhile.
    const std::vector<std::shared_ptr<ktItem>> items(items_.begin(), items_.end());
    std::vector<const ktItem*> orphans;
    const std::uint64_t changesAtStart = changes_;
    const auto visitOne = [&](const std::shared_ptr<ktItem>& item) {
        // Membership is only in doubt once the visitor changed the list.
        if (changes_ != changesAtStart && !Contains(item.get())) return;
        if (item->HasMissingParent()) {
            orphans.push_back(item.get());
            return;
        }
        item->Accept(visitor, item);
    };
    if (backwards)
        std::for_each(items.rbegin(), items.rend(), visitOne);
    else
        std::for_each(items.begin(), items.end(), visitOne);
    for (const ktItem* orphan : orphans) Remove(orphan);
}

bool ktDocDrawOrderList::Contains(const ktItem* item) const {
    return RecordOf(item) != nullptr || others_.contains(item);
}

}  // namespace qb
