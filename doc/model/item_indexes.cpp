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

bool ktItemLookupMap::Insert(const std::shared_ptr<ktItem>& item) {
    if (!item) return false;
    const HBGObject object = item->GetEngineObject();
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

ktItemPriorityMap::~ktItemPriorityMap() { ReleaseRecords(); }

bool ktItemPriorityMap::FindKey(const ktItem* item, Key& key) const {
    if (item == nullptr) return false;
    const ktItemIndexSlots::Priority& record = item->IndexSlots().priority;
    if (record.owner == this) {
        key = Key{record.category, record.serial};
        return true;
    }
    if (elsewhere_.empty()) return false;
    const Key* found = elsewhere_.find(item);
    if (found != nullptr) key = *found;
    return found != nullptr;
}

void ktItemPriorityMap::ForgetKey(const ktItem* item) {
    ktItemIndexSlots::Priority& record = item->IndexSlots().priority;
    if (record.owner == this)
        record = ktItemIndexSlots::Priority();
    else
        elsewhere_.erase(item);
}

void ktItemPriorityMap::ReleaseRecords() {
    for (const Category& category : categories_)
        for (const Slot& slot : category.slots)
            if (slot.item && slot.item->IndexSlots().priority.owner == this)
                slot.item->IndexSlots().priority = ktItemIndexSlots::Priority();
    elsewhere_.clear();
    count_ = 0;
}

std::shared_ptr<ktItem> ktItemPriorityMap::FindOwner(const ktItem* item) const {
    Key key{};
    const Slot* slot = FindKey(item, key) ? FindSlot(key) : nullptr;
    return slot == nullptr ? std::shared_ptr<ktItem>() : slot->item;
}

bool ktItemPriorityMap::Insert(const std::shared_ptr<ktItem>& item) {
    if (!item) return false;
    Key key{};
    if (FindKey(item.get(), key)) return false;
    CopyForVisits();
    key = Key{item->GetCategory(), nextSerial_};
    ktItemIndexSlots::Priority& record = item->IndexSlots().priority;
    if (record.owner == nullptr)
        record = ktItemIndexSlots::Priority{this, key.category, key.serial};
    else
        elsewhere_.try_emplace(item.get(), key);
    CategoryFor(key.category).slots.push_back(Slot{nextSerial_, item});
    ++nextSerial_;
    ++count_;
    ++changes_;
    return true;
}

bool ktItemPriorityMap::Erase(const ktItem* item) {
    Key key{};
    if (!FindKey(item, key)) return false;
    CopyForVisits();
    ++changes_;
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
    ForgetKey(item);
    --count_;
    return true;
}

void ktItemPriorityMap::Clear() {
    // Items may be destroyed here; move them out first so the map is consistent when
    // their destructors run.
    CopyForVisits();
    ++changes_;
    ReleaseRecords();
    std::vector<Category> doomed;
    doomed.swap(categories_);
}

void ktItemPriorityMap::CopyItems(std::vector<std::shared_ptr<ktItem>>& items) {
    items.reserve(count_);
    for (const Category& category : categories_)
        for (const Slot& slot : category.slots)
            if (slot.item) items.push_back(slot.item);
}

void ktItemPriorityMap::CopyForVisits() {
    for (VisitFrame* frame : visits_) {
        if (frame->copied) continue;
        // (A nested visit finds the spare room taken and makes its own.)
        frame->items = std::move(spareItems_);
        spareItems_.clear();
        CopyItems(frame->items);
        frame->copied = true;
    }
}

void ktItemPriorityMap::Visit(ktItemVisitor& visitor, const DropNotice& dropped) {
    VisitFrame frame;
    // Kept as the copy of the references would keep them: an orphan goes when the visit
    // ends, not while the visit drops it.
    std::vector<std::shared_ptr<ktItem>> orphans;
    struct EndVisit {
        ktItemPriorityMap& map;
        VisitFrame& frame;
        std::vector<std::shared_ptr<ktItem>>& orphans;
        ~EndVisit() {
            if (!map.visits_.empty() && map.visits_.back() == &frame) map.visits_.pop_back();
            // The copy, when one was made, keeps the orphans too: it lets go of them last,
            // in its order, as it lets go of every other item.
            orphans.clear();
            frame.items.clear();
            if (frame.items.capacity() > map.spareItems_.capacity()) map.spareItems_.swap(frame.items);
        }
    } endVisit{*this, frame, orphans};
    visits_.push_back(&frame);
    const std::uint64_t changesAtStart = changes_;
    const auto visitOne = [&](const std::shared_ptr<ktItem>& item) {
        if (item->HasMissingParent()) {
            orphans.push_back(item);
            return;
        }
        item->Accept(visitor, item);
    };
    // The lists stay as they are until a change, which copies the references first: a
    // visit that sees the copy made stops reading the lists.
    for (std::size_t c = 0; !frame.copied && c < categories_.size(); ++c) {
        const std::vector<Slot>& slots = categories_[c].slots;
        // (Once copied, the lists may have moved: not read again.)
        for (std::size_t i = 0; !frame.copied && i < slots.size(); ++i) {
            if (!slots[i].item) continue;
            ++frame.met;
            visitOne(slots[i].item);
        }
    }
    Key key{};
    for (std::size_t i = frame.met; frame.copied && i < frame.items.size(); ++i) {
        const std::shared_ptr<ktItem>& item = frame.items[i];
        // removed by an earlier visit
        if (changes_ != changesAtStart && !FindKey(item.get(), key)) continue;
        visitOne(item);
    }
    // The orphans are dropped once the visit is over.
    visits_.pop_back();
    std::vector<const ktItem*> dropping;
    dropping.reserve(orphans.size());
    for (const auto& orphan : orphans) dropping.push_back(orphan.get());
    DropOrphans(dropping, dropped);
}

void ktItemPriorityMap::DropOrphans(const std::vector<const ktItem*>& orphans, const DropNotice& dropped) {
    Key key{};
    for (const ktItem* orphan : orphans) {
        // Told while the map still holds the item.
        if (dropped && FindKey(orphan, key)) dropped(orphan);
        Erase(orphan);
    }
}

void ktItemPriorityMap::VisitSome(ktItemVisitor& visitor, std::span<const ktItem* const> items,
                                  const DropNotice& dropped) {
    // Searches mostly meet one or two candidates (a point's label, the segment between
    // two points): kept in place, without an allocation per search.
    boost::container::small_vector<std::pair<Key, std::shared_ptr<ktItem>>, 4> chosen;
    chosen.reserve(items.size());
    Key key{};
    for (const ktItem* item : items) {
        if (!FindKey(item, key)) continue;
        if (const Slot* slot = FindSlot(key)) chosen.emplace_back(key, slot->item);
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
        if (changes_ != changesAtStart && !FindKey(item.get(), key)) continue;
        if (item->HasMissingParent()) {
            orphans.push_back(item.get());
            continue;
        }
        item->Accept(visitor, item);
    }
    DropOrphans(orphans, dropped);
}

}  // namespace qb
