#include "doc/model/item_indexes.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <utility>
#include <vector>

namespace qb {

std::weak_ptr<ktItem> ktItemLookupMap::Find(const gobject* object) const {
    if (object == nullptr) return {};
    const std::weak_ptr<ktItem>* entry = entries_.find(object);
    return entry == nullptr ? std::weak_ptr<ktItem>() : *entry;
}

bool ktItemLookupMap::Insert(const std::weak_ptr<ktItem>& item) {
    const std::shared_ptr<ktItem> locked = item.lock();
    if (!locked) return false;
    const HBGObject object = locked->GetEngineObject();
    if (!object) return false;
    return entries_.try_emplace(object.get(), item).second;
}

bool ktItemLookupMap::Erase(const gobject* object) {
    return object != nullptr && entries_.erase(object);
}

ktItemPriorityMap::Category* ktItemPriorityMap::FindCategory(int category) {
    for (Category& entry : categories_)
        if (entry.category == category) return &entry;
    return nullptr;
}

const ktItemPriorityMap::Category* ktItemPriorityMap::FindCategory(int category) const {
    for (const Category& entry : categories_)
        if (entry.category == category) return &entry;
    return nullptr;
}

ktItemPriorityMap::Category& ktItemPriorityMap::CategoryFor(int category) {
    if (Category* found = FindCategory(category)) return *found;
    // A document uses a few dozen categories at most: a sorted list of them is enough.
    const auto place = std::find_if(categories_.begin(), categories_.end(),
                                    [category](const Category& entry) { return entry.category < category; });
    return *categories_.insert(place, Category{category, {}, 0});
}

const ktItemPriorityMap::Slot* ktItemPriorityMap::FindSlot(const Key& key) const {
    const Category* category = FindCategory(key.category);
    if (category == nullptr) return nullptr;
    const auto slot = std::lower_bound(category->slots.begin(), category->slots.end(), key.serial,
                                       [](const Slot& entry, std::uint64_t serial) { return entry.serial < serial; });
    return slot == category->slots.end() || slot->serial != key.serial ? nullptr : &*slot;
}

ktItemPriorityMap::Slot* ktItemPriorityMap::FindSlot(const Key& key) {
    return const_cast<Slot*>(std::as_const(*this).FindSlot(key));
}

void ktItemPriorityMap::CompactIfSparse(Category& category) {
    if (category.emptySlots * 2 < category.slots.size()) return;
    std::erase_if(category.slots, [](const Slot& entry) { return !entry.item; });
    category.emptySlots = 0;
}

std::shared_ptr<ktItem> ktItemPriorityMap::FindOwner(const ktItem* item) const {
    if (item == nullptr) return {};
    const Key* key = byItem_.find(item);
    const Slot* slot = key == nullptr ? nullptr : FindSlot(*key);
    return slot == nullptr ? std::shared_ptr<ktItem>() : slot->item;
}

bool ktItemPriorityMap::Insert(const std::shared_ptr<ktItem>& item) {
    if (!item) return false;
    const int category = item->GetCategory();
    // One lookup both refuses an item entered already and makes its entry.
    const auto [entry, added] = byItem_.try_emplace(item.get(), Key{category, nextSerial_});
    if (!added) return false;
    CategoryFor(category).slots.push_back(Slot{nextSerial_, item});
    ++nextSerial_;
    ++changes_;
    return true;
}

bool ktItemPriorityMap::Erase(const ktItem* item) {
    const Key* found = byItem_.find(item);
    if (found == nullptr) return false;
    ++changes_;
    const Key key = *found;
    Slot* slot = FindSlot(key);
    // Keep the owning reference until both indexes forgot the item: its destructor may
    // look at the map through the document.
    std::shared_ptr<ktItem> keepAlive;
    if (slot != nullptr) {
        keepAlive = std::move(slot->item);
        Category& category = *FindCategory(key.category);
        ++category.emptySlots;
        CompactIfSparse(category);
    }
    byItem_.erase(item);
    return true;
}

void ktItemPriorityMap::Clear() {
    // Items may be destroyed here; move them out first so the map is consistent when
    // their destructors run.
    ++changes_;
    std::vector<Category> doomed;
    doomed.swap(categories_);
    byItem_.clear();
}

void ktItemPriorityMap::Visit(ktItemVisitor& visitor) {
    std::vector<const ktItem*> orphans;
    // A visitor may enter or remove items: walk a copy of the references. (A nested visit
    // finds the spare room taken and makes its own.)
    std::vector<std::shared_ptr<ktItem>> items = std::move(spareItems_);
    spareItems_.clear();
    items.reserve(byItem_.size());
    for (const Category& category : categories_)
        for (const Slot& slot : category.slots)
            if (slot.item) items.push_back(slot.item);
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

void ktItemPriorityMap::VisitSome(ktItemVisitor& visitor, std::span<const ktItem* const> items) {
    // Searches mostly meet one or two candidates (a point's label, the segment between
    // two points): kept in place, without an allocation per search.
    boost::container::small_vector<std::pair<Key, std::shared_ptr<ktItem>>, 4> chosen;
    chosen.reserve(items.size());
    for (const ktItem* item : items) {
        const Key* key = byItem_.find(item);
        if (const Slot* slot = key == nullptr ? nullptr : FindSlot(*key)) chosen.emplace_back(*key, slot->item);
    }
    // The order of the whole walk: category descending, then entry order.
    std::sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) {
        if (a.first.category != b.first.category) return a.first.category > b.first.category;
        return a.first.serial < b.first.serial;
    });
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
