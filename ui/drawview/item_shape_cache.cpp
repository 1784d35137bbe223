/*
 * Keeps the shapes and bounds of drawn items, in the order stored, with an index from an item's
 * address to its position. Storing goes through Add and lookups through Find, which accept an
 * index position only after checking it against the entry there. Removed entries stay in place,
 * marked not live, and the queries skip them. Clear drops the entries but usually keeps the index,
 * so its positions may be stale until the items are stored again.
 */
#include "ui/drawview/item_shape_cache.h"

#include <utility>

#include "ui/draw/plane_geometry.h"

namespace qb {

ktDrawView::ItemShapeCache::Entry* ktDrawView::ItemShapeCache::Find(const ktItemWeakRef& item) {
    return const_cast<Entry*>(std::as_const(*this).Find(item));
}

// A position left from before Clear may be past the end or belong to another item. If an address
// still maps to 3 and only two entries exist, or entry 3 has another address, the result is null.
const ktDrawView::ItemShapeCache::Entry* ktDrawView::ItemShapeCache::AtAddress(const ktItem* address) const {
    const std::size_t* at = index_.find(address);
    if (at == nullptr || *at >= entries_.size()) return nullptr;
    const Entry& entry = entries_[*at];
    return entry.address == address ? &entry : nullptr;
}

const ktDrawView::ItemShapeCache::Entry* ktDrawView::ItemShapeCache::Find(const ktItemWeakRef& item) const {
    const ktItemPtr held = item.lock();
    if (!held) return nullptr;
    const Entry* entry = AtAddress(held.get());
    // An address can be reused after its item is gone, so a matching address is not enough:
    // SameItem must agree as well.
    return entry != nullptr && entry->live && SameItem(entry->item, item) ? entry : nullptr;
}

// Returns null when the item already has a live entry, so the first shapes stored stay until
// Remove or Clear. A removed item gets a new entry at the end, not its old place.
ktDrawView::ItemShapeCache::Entry* ktDrawView::ItemShapeCache::Add(const ktItemWeakRef& item,
                                                                    const ktItem* address) {
    const auto [at, added] = index_.try_emplace(address, entries_.size());
    if (!added) {
        if (*at < entries_.size() && entries_[*at].address == address) {
            Entry& old = entries_[*at];
            if (old.live && SameItem(old.item, item)) return nullptr;
            // What is there belongs to a gone item whose address this item now has.
            if (old.live) --liveCount_;
            old.live = false;
        }
        *at = entries_.size();
    }
    // The index already holds the size from before this append, which is the position the new
    // entry takes.
    entries_.emplace_back();
    Entry& entry = entries_.back();
    entry.item = item;
    entry.address = address;
    ++liveCount_;
    return &entry;
}

void ktDrawView::ItemShapeCache::Store(const ktItemWeakRef& item, const dvShapeSet& shapes) {
    const ktItemPtr held = item.lock();
    if (!held) return;
    Entry* entry = Add(item, held.get());
    if (entry == nullptr) return;
    entry->shapes = shapes;
    entry->bounds = shapes.GetBounds();
    RectUnion(unionRect_, entry->bounds);
}

void ktDrawView::ItemShapeCache::Store(const ktItemWeakRef& item, dvShapeSet&& shapes) {
    const ktItemPtr held = item.lock();
    if (!held) return;
    Entry* entry = Add(item, held.get());
    if (entry == nullptr) return;
    // The bounds must be read before the shapes are moved away.
    entry->bounds = shapes.GetBounds();
    entry->shapes = std::move(shapes);
    RectUnion(unionRect_, entry->bounds);
}

// The entry is not erased, since that would shift the positions the index holds for later entries.
// unionRect_ is not shrunk; it still covers the removed shapes until Clear.
void ktDrawView::ItemShapeCache::Remove(const ktItemWeakRef& item) {
    Entry* entry = Find(item);
    if (entry == nullptr) return;
    entry->live = false;
    entry->shapes = dvShapeSet();
    --liveCount_;
}

void ktDrawView::ItemShapeCache::Clear() {
    // The index keeps the addresses of this paint for the next, which stores about the
    // same items again; the addresses of items drawn no more are let go once they
    // outnumber those drawn.
    const std::size_t stored = entries_.size();
    constexpr std::size_t kSpareAddresses = 64;
    // With 100 entries stored, the index is kept up to 264 addresses and emptied from 265 on.
    if (index_.size() > 2 * stored + kSpareAddresses) {
        index_.clear();
        index_.reserve(stored);
    }
    entries_.clear();
    liveCount_ = 0;
    unionRect_ = wxRect(0, 0, 0, 0);
}

bool ktDrawView::ItemShapeCache::GetShapes(const ktItemWeakRef& item, dvShapeSet& out) const {
    const Entry* entry = Find(item);
    if (entry == nullptr) return false;
    out = entry->shapes;
    return true;
}

// Points into the cache without copying, so the result must not be kept across a Remove or Clear.
const dvShapeSet* ktDrawView::ItemShapeCache::FindShapes(const ktItemWeakRef& item) const {
    const Entry* entry = Find(item);
    return entry == nullptr ? nullptr : &entry->shapes;
}

// An item without a live entry gives false, since nothing is known of where it shows.
bool ktDrawView::ItemShapeCache::ShowsNothingIn(const ktItemWeakRef& item, const wxRect& rect) const {
    const Entry* entry = Find(item);
    if (entry == nullptr) return false;
    return entry->bounds.IsEmpty() || !entry->bounds.Intersects(rect);
}

std::size_t ktDrawView::ItemShapeCache::CountShowingNothingIn(const wxRect& rect) const {
    std::size_t nothing = 0;
    for (const Entry& entry : entries_)
        if (entry.live && (entry.bounds.IsEmpty() || !entry.bounds.Intersects(rect))) ++nothing;
    return nothing;
}

std::vector<ktDrawView::ItemShapeCache::ItemLayer> ktDrawView::ItemShapeCache::LayersMeetingRect(
    const wxRect& rect) const {
    std::vector<ItemLayer> layers;
    for (const Entry& entry : entries_) {
        // The bounds of the whole item rule out most misses cheaply before its layers are tested
        // one by one. An item appears once for each layer hit.
        if (!entry.live || !entry.bounds.Intersects(rect)) continue;
        for (const int layer : entry.shapes.GetLayers())
            if (entry.shapes.HitLayer(rect, layer)) layers.emplace_back(entry.item, layer);
    }
    return layers;
}

std::vector<ktDrawView::ItemShapeCache::ItemLayer> ktDrawView::ItemShapeCache::LayersInsideRect(
    const wxRect& rect) const {
    std::vector<ItemLayer> layers;
    for (const Entry& entry : entries_) {
        if (!entry.live) continue;
        for (const int layer : entry.shapes.GetLayers()) {
            // Layers are judged singly, so an item may be listed for one layer while another
            // sticks out. In a 10 by 10 rect at the origin, a layer 4 wide fits at x = 2 but not
            // at x = 8.
            const wxRect bounds = entry.shapes.GetLayerBounds(layer);
            // An empty layer has no place on the canvas to lie inside anything.
            if (!bounds.IsEmpty() && rect.Contains(bounds)) layers.emplace_back(entry.item, layer);
        }
    }
    return layers;
}

// Visits live entries in the order stored. The visitor must not store or clear, as the loop is
// running over the entries.
void ktDrawView::ItemShapeCache::ForEach(
    const std::function<void(const ktItemWeakRef&, const dvShapeSet&)>& visit) const {
    for (const Entry& entry : entries_)
        if (entry.live) visit(entry.item, entry.shapes);
}

}  // namespace qb
