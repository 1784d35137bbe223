#include "doc/model/item_set.h"

namespace qb {

bool ktDocItemSet::Insert(const std::shared_ptr<ktItem>& item, const std::shared_ptr<ktItem>& anchor) {
    if (!item) return false;
    priority_.Insert(item);
    relations_.Insert(item);
    if (anchor)
        drawOrder_.InsertBefore(item, anchor.get());
    else
        drawOrder_.Append(item);
    return lookup_.Insert(item);
}

bool ktDocItemSet::InsertWithParents(const std::shared_ptr<ktItem>& item,
                                     const std::vector<std::shared_ptr<ktItem>>& parents) {
    if (!item) return false;
    priority_.Insert(item);
    relations_.Insert(item);
    drawOrder_.InsertBeforeFirstOf(item, parents);
    return lookup_.Insert(item);
}

bool ktDocItemSet::Remove(const std::shared_ptr<ktItem>& item) {
    if (!item) return false;
    // Held here until every index has let go of it.
    const std::shared_ptr<ktItem> keepAlive = item;
    const HBGObject object = item->GetEngineObject();
    if (object) {
        // Only the item's own entry: another item entered for the same object stays.
        const std::shared_ptr<ktItem> entered = lookup_.Find(object.get()).lock();
        if (!entered || entered == item) lookup_.Erase(object.get());
    }
    relations_.Erase(item.get());
    priority_.Erase(item.get());
    drawOrder_.Remove(item.get());
    return true;
}

bool ktDocItemSet::ReplaceEngineObject(const std::shared_ptr<ktItem>& item, const HBGObject& object) {
    if (!item) return false;
    const HBGObject old = item->GetEngineObject();
    if (!item->AttachEngineObject(object)) return false;
    if (old) {
        const std::shared_ptr<ktItem> entered = lookup_.Find(old.get()).lock();
        if (!entered || entered == item) lookup_.Erase(old.get());
    }
    lookup_.Insert(item);
    relations_.OnEngineObjectChanged(item);
    return true;
}

void ktDocItemSet::Reserve(std::size_t items) {
    lookup_.Reserve(items);
    relations_.Reserve(items);
}

void ktDocItemSet::Clear() {
    relations_.Clear();
    lookup_.Clear();
    priority_.Clear();
    drawOrder_.Clear();
}

void ktDocItemSet::Visit(ktItemVisitor& visitor, int mode) {
    switch (mode) {
    case 0: priority_.Visit(visitor, ForgetRelations()); break;
    case 1: drawOrder_.Visit(visitor, false); break;
    case 2: drawOrder_.Visit(visitor, true); break;
    default: break;
    }
}

// The candidates are read in place: VisitSome takes its own references to them before
// it visits anything.
void ktDocItemSet::VisitSegmentsBetween(ktItemVisitor& visitor, const HBGObject& a, const HBGObject& b) {
    priority_.VisitSome(visitor, relations_.SegmentsBetween(a.get(), b.get()), ForgetRelations());
}

void ktDocItemSet::VisitChildrenOf(ktItemVisitor& visitor, const ktItem* parent) {
    priority_.VisitSome(visitor, relations_.ChildrenOf(parent), ForgetRelations());
}

void ktDocItemSet::VisitChildrenOfObject(ktItemVisitor& visitor, const HBGObject& object) {
    priority_.VisitSome(visitor, relations_.ChildrenOfObject(object.get()), ForgetRelations());
}

// An item the priority map drops leaves the relation index with it: the index then only
// ever names items the set owns, which a search reads through their addresses.
ktItemPriorityMap::DropNotice ktDocItemSet::ForgetRelations() {
    return [this](const ktItem* item) { relations_.Erase(item); };
}

void ktDocItemSet::Reorder(ktItemWeakList& items, int mode) {
    std::vector<std::shared_ptr<ktItem>> alive;
    for (const auto& reference : items)
        if (auto item = reference.lock()) alive.push_back(std::move(item));
    drawOrder_.Reorder(std::move(alive), mode);
    items.clear();
}

}  // namespace qb
