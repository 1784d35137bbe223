#include "doc/model/item_relation_index.h"

#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"

#include <algorithm>
#include <functional>

namespace qb {

namespace {

// The item's attached face, when it keeps parents of its own.
ktAttachedItem* RelationIndexAttachedFace(const std::shared_ptr<ktItem>& item) { return item->AsAttachedItem(); }

// The object as a segment or vector, or null. Every class of that family answers one of
// the two type codes, so the code turns away the points and lines that are most of a
// figure without a dynamic cast, which costs several hundred instructions per item of an
// open.
const gsegment* RelationIndexSegment(const gobject* object) {
    if (object == nullptr) return nullptr;
    const int32_t code = object->type_code();
    if (code != gtype::kSegment && code != gtype::kVector) return nullptr;
    return dynamic_cast<const gsegment*>(object);
}

template <class List, class T>
void RelationIndexPushUnique(List& values, const T& value) {
    if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
}

}  // namespace

ktItemRelationIndex::~ktItemRelationIndex() { Clear(); }

namespace {
// The items under a key, or null.
template <class K, class List>
const List* RelationIndexBucket(const ktAddressMap<K, List>& buckets, const K& key) {
    return buckets.find(key);
}

template <class K, class List>
List* RelationIndexBucket(ktAddressMap<K, List>& buckets, const K& key) {
    return buckets.find(key);
}
}  // namespace

template <class Map, class K>
void ktItemRelationIndex::AddTo(Map& buckets, const K& key, const ktItem* item) {
    buckets[key].push_back(item);
}

template <class Map, class K>
void ktItemRelationIndex::RemoveFrom(Map& buckets, const K& key, const ktItem* item) {
    auto* found = RelationIndexBucket(buckets, key);
    if (found == nullptr) return;
    auto& items = *found;
    const auto entry = std::find(items.begin(), items.end(), item);
    if (entry == items.end()) return;
    // The order within a key does not count: the searches visit their candidates in the
    // priority order.
    *entry = items.back();
    items.pop_back();
    if (items.empty()) buckets.erase(key);
}

template <class Map, class K>
void ktItemRelationIndex::Append(const Map& buckets, const K& key, std::vector<const ktItem*>& out) {
    if (const auto* found = RelationIndexBucket(buckets, key))
        out.insert(out.end(), found->begin(), found->end());
}

template <class Map, class K>
std::span<const ktItem* const> ktItemRelationIndex::Items(const Map& buckets, const K& key) {
    if (const auto* found = RelationIndexBucket(buckets, key)) return {found->data(), found->size()};
    return {};
}

std::uint64_t ktItemRelationIndex::EndsKey(const Ends& ends) {
    const auto first = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(ends.first));
    const auto second = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(ends.second));
    // Odd multipliers lose no bit of either address; the rotation spreads the second
    // over the bits the first's product leaves weak.
    const std::uint64_t mixed = second * 0xC2B2AE3D27D4EB4FULL;
    return first * 0x9E3779B97F4A7C15ULL ^ ((mixed << 31) | (mixed >> 33));
}

ktItemRelationIndex::Ends ktItemRelationIndex::OrderedEnds(const gobject* a, const gobject* b) {
    return std::less<const gobject*>()(b, a) ? Ends(b, a) : Ends(a, b);
}

void ktItemRelationIndex::Key(const ktItem* address, Record& record, const ktItem& item) {
    const HBGObject object = item.GetEngineObject();
    if (const gsegment* segment = RelationIndexSegment(object.get())) {
        record.hasEnds = true;
        record.ends = OrderedEnds(segment->first_endpoint(), segment->second_endpoint());
        AddTo(bySegmentEnds_, EndsKey(record.ends), address);
    }
    if (const ktAttachedItem* attached = item.AsAttachedItem()) {
        for (const ktItemWeakRef& reference : attached->GetParentVector()) {
            const ktItemPtr parent = reference.lock();
            // A gone parent never comes back: its child is skipped by every visit.
            if (!parent) continue;
            const ktItem* parentItem = parent.get();
            if (std::none_of(record.parents.begin(), record.parents.end(),
                             [parentItem](const Record::Parent& entry) { return entry.item == parentItem; }))
                record.parents.push_back(Record::Parent{parentItem, false});
            if (const HBGObject parentObject = parent->GetEngineObject())
                RelationIndexPushUnique(record.parentObjects, static_cast<const gobject*>(parentObject.get()));
        }
        for (Record::Parent& parent : record.parents) parent.listedInParent = AddChild(parent.item, address);
        if (parentObjectsKeyed_)
            for (const gobject* parentObject : record.parentObjects) AddTo(byParentObject_, parentObject, address);
    }
}

void ktItemRelationIndex::Unkey(const ktItem* address, const Record& record) {
    if (record.hasEnds) RemoveFrom(bySegmentEnds_, EndsKey(record.ends), address);
    for (const Record::Parent& parent : record.parents) RemoveChild(parent, address);
    if (parentObjectsKeyed_)
        for (const gobject* parentObject : record.parentObjects) RemoveFrom(byParentObject_, parentObject, address);
}

void ktItemRelationIndex::KeyParentObjects() const {
    if (parentObjectsKeyed_) return;
    parentObjectsKeyed_ = true;
    byParentObject_.reserve(keyed_.size());
    for (const ktItem* item : keyed_) {
        const Record& own = item->IndexSlots().relations;
        const Record* record = own.owner == this ? &own : elsewhere_.find(item);
        for (const gobject* parentObject : record->parentObjects) AddTo(byParentObject_, parentObject, item);
    }
}

ktItemRelationIndex::Record* ktItemRelationIndex::RecordOf(const ktItem* item) {
    Record& own = item->IndexSlots().relations;
    if (own.owner == this) return &own;
    return elsewhere_.empty() ? nullptr : elsewhere_.find(item);
}

ktItemRelationIndex::Record& ktItemRelationIndex::MakeRecord(const ktItem* item) {
    Record& own = item->IndexSlots().relations;
    Record* record = &own;
    // (An item whose record is in the side table since another index held its own keeps
    // it there.)
    if (own.owner == nullptr && !elsewhere_.contains(item))
        own.owner = this;
    else
        record = elsewhere_.try_emplace(item, Record()).first;
    record->position = keyed_.size();
    keyed_.push_back(item);
    return *record;
}

void ktItemRelationIndex::DropRecord(const ktItem* item) {
    const std::size_t position = RecordOf(item)->position;
    const ktItem* last = keyed_.back();
    keyed_[position] = last;
    RecordOf(last)->position = position;
    keyed_.pop_back();
    Record& own = item->IndexSlots().relations;
    if (own.owner == this)
        own = Record();
    else
        elsewhere_.erase(item);
}

void ktItemRelationIndex::Rekey(const ktItem* item, Record& record) {
    Unkey(item, record);
    record.hasEnds = false;
    record.ends = Ends(nullptr, nullptr);
    record.parents.clear();
    record.parentObjects.clear();
    Key(item, record, *item);
}

bool ktItemRelationIndex::AddChild(const ktItem* parent, const ktItem* child) {
    ktItemIndexSlots::Children& list = parent->IndexSlots().children;
    // A parent with children in the table keeps them all there.
    if (list.owner == nullptr && members_ != nullptr && members_->HoldsByRecord(parent) &&
        (byParent_.empty() || !byParent_.contains(parent)))
        list.owner = this;
    if (list.owner != this) {
        AddTo(byParent_, parent, child);
        return false;
    }
    list.items.push_back(child);
    return true;
}

void ktItemRelationIndex::RemoveChild(const Record::Parent& parent, const ktItem* child) {
    if (!parent.listedInParent) {
        RemoveFrom(byParent_, parent.item, child);
        return;
    }
    // Still one of the set's items: it went into the table otherwise.
    ktItemIndexSlots::Children& list = parent.item->IndexSlots().children;
    const auto entry = std::find(list.items.begin(), list.items.end(), child);
    if (entry == list.items.end()) return;
    *entry = list.items.back();
    list.items.pop_back();
    if (list.items.empty()) list = ktItemIndexSlots::Children();
}

void ktItemRelationIndex::ReleaseChildren(const ktItem* item) {
    ktItemIndexSlots::Children& list = item->IndexSlots().children;
    if (list.owner != this) return;
    for (const ktItem* child : list.items) {
        // Every child listed has its record here.
        for (Record::Parent& parent : RecordOf(child)->parents)
            if (parent.item == item) parent.listedInParent = false;
        AddTo(byParent_, item, child);
    }
    list = ktItemIndexSlots::Children();
}

void ktItemRelationIndex::Insert(const std::shared_ptr<ktItem>& item) {
    if (!item) return;
    const ktItem* address = item.get();
    ktAttachedItem* attached = RelationIndexAttachedFace(item);
    Record* record = RecordOf(address);
    if (record != nullptr) {
        // Keyed already: keyed again as it is now.
        record->observed = false;
        Rekey(address, *record);
    } else if (attached == nullptr && RelationIndexSegment(item->GetEngineObject().get()) == nullptr) {
        return;  // nothing to key it by (a point, a line): no record
    } else {
        record = &MakeRecord(address);
        Key(address, *record, *item);
    }
    if (attached != nullptr) {
        attached->SetParentsObserver(this);
        record->observed = true;
    }
}

void ktItemRelationIndex::Erase(const ktItem* item) {
    if (item == nullptr) return;
    ReleaseChildren(item);
    const Record* record = RecordOf(item);
    if (record == nullptr) return;
    Unkey(item, *record);
    if (record->observed) StopObserving(item);
    DropRecord(item);
}

void ktItemRelationIndex::StopObserving(const ktItem* item) {
    // The index is handed items by address; the item it observes is its to change.
    ktAttachedItem* attached = const_cast<ktItem*>(item)->AsAttachedItem();
    if (attached != nullptr && attached->GetParentsObserver() == this) attached->SetParentsObserver(nullptr);
}

void ktItemRelationIndex::OnEngineObjectChanged(const std::shared_ptr<ktItem>& item) {
    if (!item) return;
    Insert(item);
    // Its children are keyed by its engine object too.
    std::vector<const ktItem*> children;
    AddChildrenOf(item.get(), children);
    for (const ktItem* child : children)
        if (Record* record = RecordOf(child)) Rekey(child, *record);
}

void ktItemRelationIndex::OnParentsChanged(ktAttachedItem& item) {
    const ktItem* address = &item;
    if (Record* record = RecordOf(address)) Rekey(address, *record);
}

void ktItemRelationIndex::Reserve(std::size_t items) {
    // A table slot is some fifty bytes, made when it is reserved: a read of thousands of
    // items made three tables of a megabyte each, most of them never used. An item is a
    // segment, an attached item or neither, so each keyed table gets room for half the
    // items (a read of more of one kind grows it once); the children of the set's own
    // items are kept in those items, so the table of other parents is left to grow.
    keyed_.reserve(keyed_.size() + items);
    bySegmentEnds_.reserve(bySegmentEnds_.size() + items / 2);
    if (parentObjectsKeyed_) byParentObject_.reserve(byParentObject_.size() + items / 2);
}

void ktItemRelationIndex::Clear() {
    std::vector<const ktItem*> keyed;
    keyed.swap(keyed_);
    for (const ktItem* item : keyed) {
        Record& own = item->IndexSlots().relations;
        const Record* record = own.owner == this ? &own : elsewhere_.find(item);
        if (record == nullptr) continue;
        if (record->observed) StopObserving(item);
        // The parents are the set's items still.
        for (const Record::Parent& parent : record->parents)
            if (parent.listedInParent) parent.item->IndexSlots().children = ktItemIndexSlots::Children();
        if (own.owner == this) own = Record();
    }
    elsewhere_.clear();
    bySegmentEnds_.clear();
    byParent_.clear();
    byParentObject_.clear();
    parentObjectsKeyed_ = false;
}

void ktItemRelationIndex::AddSegmentsBetween(const gobject* a, const gobject* b,
                                             std::vector<const ktItem*>& out) const {
    if (a == nullptr || b == nullptr) return;
    Append(bySegmentEnds_, EndsKey(OrderedEnds(a, b)), out);
}

void ktItemRelationIndex::AddChildrenOf(const ktItem* parent, std::vector<const ktItem*>& out) const {
    const std::span<const ktItem* const> children = ChildrenOf(parent);
    out.insert(out.end(), children.begin(), children.end());
}

void ktItemRelationIndex::AddChildrenOfObject(const gobject* object, std::vector<const ktItem*>& out) const {
    if (object == nullptr) return;
    KeyParentObjects();
    Append(byParentObject_, object, out);
}

std::span<const ktItem* const> ktItemRelationIndex::SegmentsBetween(const gobject* a, const gobject* b) const {
    if (a == nullptr || b == nullptr) return {};
    return Items(bySegmentEnds_, EndsKey(OrderedEnds(a, b)));
}

std::span<const ktItem* const> ktItemRelationIndex::ChildrenOf(const ktItem* parent) const {
    if (parent == nullptr) return {};
    const ktItemIndexSlots::Children& list = parent->IndexSlots().children;
    if (list.owner == this) return {list.items.data(), list.items.size()};
    return Items(byParent_, parent);
}

std::span<const ktItem* const> ktItemRelationIndex::ChildrenOfObject(const gobject* object) const {
    if (object == nullptr) return {};
    KeyParentObjects();
    return Items(byParentObject_, object);
}

}  // namespace qb
