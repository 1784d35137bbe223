#include "doc/model/item_indexes.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qb {

std::weak_ptr<ktItem> ktItemLookupMap::Find(const gobject* object) const {
    if (object == nullptr) return {};
    const auto it = entries_.find(object);
    return it == entries_.end() ? std::weak_ptr<ktItem>() : it->second;
}

bool ktItemLookupMap::Insert(const std::weak_ptr<ktItem>& item) {
    const std::shared_ptr<ktItem> locked = item.lock();
    if (!locked) return false;
    const HBGObject object = locked->GetEngineObject();
    if (!object) return false;
    return entries_.emplace(object.get(), item).second;
}

bool ktItemLookupMap::Erase(const gobject* object) {
    return object != nullptr && entries_.erase(object) > 0;
}

std::shared_ptr<ktItem> ktItemPriorityMap::FindOwner(const ktItem* item) const {
    if (item == nullptr) return {};
    const Key* key = byItem_.find(item);
    return key == nullptr ? std::shared_ptr<ktItem>() : entries_.at(*key);
}

bool ktItemPriorityMap::Insert(const std::shared_ptr<ktItem>& item) {
    if (!item) return false;
    // One lookup both refuses an item entered already and makes its entry.
    const auto [entry, added] = byItem_.try_emplace(item.get(), Key{item->GetCategory(), nextSerial_});
    if (!added) return false;
    ++nextSerial_;
    ++changes_;
    entries_.emplace(*entry, item);
    return true;
}

bool ktItemPriorityMap::Erase(const ktItem* item) {
    const Key* found = byItem_.find(item);
    if (found == nullptr) return false;
    ++changes_;
    const Key key = *found;
    // Keep the owning reference until both indexes forgot the item: its destructor may
    // look at the map through the document.
    const std::shared_ptr<ktItem> keepAlive = entries_.at(key);
    entries_.erase(key);
    byItem_.erase(item);
    return true;
}

void ktItemPriorityMap::Clear() {
    // Items may be destroyed here; move them out first so the map is consistent when
    // their destructors run.
    ++changes_;
    std::map<Key, std::shared_ptr<ktItem>> doomed;
    doomed.swap(entries_);
    byItem_.clear();
}

void ktItemPriorityMap::Visit(ktItemVisitor& visitor) {
    std::vector<const ktItem*> orphans;
    // A visitor may enter or remove items: walk a copy of the references. (A nested visit
    // finds the spare room taken and makes its own.)
    std::vector<std::shared_ptr<ktItem>> items = std::move(spareItems_);
    spareItems_.clear();
    items.reserve(entries_.size());
    for (const auto& entry : entries_) items.push_back(entry.second);
    struct ReturnRoom {
        std::vector<std::shared_ptr<ktItem>>& items;
        std::vector<std::shared_ptr<ktItem>>& spare;
        ~ReturnRoom() {
            items.clear();
            if (items.capacity() > spare.capacity()) spare.swap(items);
        }
    } returnRoom{items, spareItems_};
    const std::uint64_t changesAtStart = changes_;
    for (const auto& item : items) {
        // removed by an earlier visit
        if (changes_ != changesAtStart && !byItem_.contains(item.get())) continue;
        if (item->HasMissingParent()) {
            orphans.push_back(item.get());
            continue;
        }
        item->Accept(visitor, item);
    }
    for (const ktItem* orphan : orphans) Erase(orphan);
}

void ktItemPriorityMap::VisitSome(ktItemVisitor& visitor, const std::vector<const ktItem*>& items) {
    std::vector<std::pair<Key, std::shared_ptr<ktItem>>> chosen;
    chosen.reserve(items.size());
    for (const ktItem* item : items) {
        if (const Key* key = byItem_.find(item)) chosen.emplace_back(*key, entries_.at(*key));
    }
    std::sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    chosen.erase(std::unique(chosen.begin(), chosen.end(),
                             [](const auto& a, const auto& b) { return a.second == b.second; }),
                 chosen.end());
    std::vector<const ktItem*> orphans;
    const std::uint64_t changesAtStart = changes_;
    for (const auto& entry : chosen) {
        const std::shared_ptr<ktItem>& item = entry.second;
        // removed by an earlier visit
        if (changes_ != changesAtStart && !byItem_.contains(item.get())) continue;
        if (item->HasMissingParent()) {
            orphans.push_back(item.get());
            continue;
        }
        item->Accept(visitor, item);
    }
    for (const ktItem* orphan : orphans) Erase(orphan);
}

}  // namespace qb
