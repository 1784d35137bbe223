#include "doc/model/draw_order_list.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace qb {

bool ktDocDrawOrderList::InsertBefore(const std::shared_ptr<ktItem>& item, const ktItem* anchor) {
    ++changes_;
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [anchor](const auto& entry) { return entry.get() == anchor; });
    if (it == items_.end()) return false;
    items_.insert(it, item);
    return true;
}

bool ktDocDrawOrderList::InsertBeforeFirstOf(const std::shared_ptr<ktItem>& item,
                                             const std::vector<std::shared_ptr<ktItem>>& anchors) {
    ++changes_;
    const auto isAnchor = [&anchors](const std::shared_ptr<ktItem>& entry) {
        return entry && std::any_of(anchors.begin(), anchors.end(),
                                    [&entry](const auto& anchor) { return anchor == entry; });
    };
    const auto it = std::find_if(items_.begin(), items_.end(), isAnchor);
    items_.insert(it, item);
    return it != items_.end();
}

void ktDocDrawOrderList::Remove(const ktItem* item) {
    ++changes_;
    // Splice the entries out before they are released: an item's destructor must find
    // the list consistent.
    ItemList removed;
    for (auto it = items_.begin(); it != items_.end();) {
        const auto next = std::next(it);
        if (it->get() == item) removed.splice(removed.end(), items_, it);
        it = next;
    }
}

void ktDocDrawOrderList::Clear() {
    ++changes_;
    ItemList removed;
    removed.swap(items_);
}

void ktDocDrawOrderList::BringToFront(const std::shared_ptr<ktItem>& item) {
    Remove(item.get());
    items_.push_back(item);
}

void ktDocDrawOrderList::SendToBack(const std::shared_ptr<ktItem>& item) {
    Remove(item.get());
    items_.push_front(item);
}

void ktDocDrawOrderList::MoveBy(const std::shared_ptr<ktItem>& item, int n) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    ++changes_;
    auto position = items_.erase(it);  // the entry that followed the item
    for (; n > 0 && position != items_.end(); --n) ++position;
    for (; n < 0 && position != items_.begin(); ++n) --position;
    items_.insert(position, item);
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
    items_.push_front(nullptr);
    items_.push_back(nullptr);
    for (const auto& item : taken) {
        switch (mode) {
        case 0: BringToFront(item); break;
        case 1: MoveBy(item, 1); break;
        case 2: SendToBack(item); break;
        case 3: MoveBy(item, -1); break;
        default: break;
        }
    }
    items_.remove(nullptr);
}

void ktDocDrawOrderList::SortByIndex(const std::map<const ktItem*, int>& indexes) {
    ++changes_;
    const auto indexOf = [&indexes](const std::shared_ptr<ktItem>& item) {
        const auto it = indexes.find(item.get());
        return it == indexes.end() ? INT_MAX : it->second;
    };
    std::vector<std::shared_ptr<ktItem>> sorted(items_.begin(), items_.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&indexOf](const auto& a, const auto& b) { return indexOf(a) < indexOf(b); });
    items_.assign(sorted.begin(), sorted.end());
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
    return std::any_of(items_.begin(), items_.end(),
                       [item](const auto& entry) { return entry.get() == item; });
}

}  // namespace qb
