#pragma once

// ktDrawView::ItemShapeCache: the shapes every item drew the last time the view drew it,
// in device pixels, filed by layer (one layer per part of the item: its body, its label,
// a handle). Picking, highlights, extents and selection by rectangle read these shapes
// and never the geometry, so they show exactly what is on the screen. The cache is
// rebuilt from nothing at every paint.
//
// Every paint stores each drawn item once and looks each one up twice or three times, on
// figures of thousands of items while they are dragged: the entries sit in one array in
// the order they were stored (drawing order), found through a flat table by the item's
// address, and both keep their room from paint to paint. The table even keeps its
// entries: an item is drawn again at every paint, so its address is there already and
// only its position changes; a position counts only where the entry there was stored
// under the same address since the last Clear.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <wx/gdicmn.h>

#include "doc/items/item_reference.h"
#include "engine/constraint/address_map.h"
#include "ui/draw/dv_shape_set.h"
#include "ui/drawview/draw_view.h"

namespace qb {

class ktDrawView::ItemShapeCache {
public:
    // One recorded layer of one item.
    using ItemLayer = std::pair<ktItemWeakRef, int>;

    ItemShapeCache() = default;

    // Keeps a copy of the item's shapes (the copy shares the shapes themselves) with their
    // bounds. An item that has an entry already keeps it: within one paint the first
    // drawing of an item is the one on the screen. Nothing for a gone item.
    void Store(const ktItemWeakRef& item, const dvShapeSet& shapes);
    // The same, taking the shapes over: the recording of every item of every paint ends
    // here, and copying its layers costs as much as recording them.
    void Store(const ktItemWeakRef& item, dvShapeSet&& shapes);
    // Forgets the item's shapes; nothing for a gone item.
    void Remove(const ktItemWeakRef& item);
    void Clear();
    // The item's shapes into out; false when the item is gone or has none.
    bool GetShapes(const ktItemWeakRef& item, dvShapeSet& out) const;
    // The item's shapes in the cache, without a copy; null when the item is gone or has
    // none. Valid until the cache changes.
    const dvShapeSet* FindShapes(const ktItemWeakRef& item) const;
    // Whether the item has an entry and none of its shapes meets the rectangle (it may
    // have recorded none): drawn again the same way, it would leave nothing there.
    bool ShowsNothingIn(const ktItemWeakRef& item, const wxRect& rect) const;
    // How many items show nothing in the rectangle (ShowsNothingIn).
    std::size_t CountShowingNothingIn(const wxRect& rect) const;
    // Every recorded layer with a shape that meets the rectangle, in the order the items
    // were stored.
    std::vector<ItemLayer> LayersMeetingRect(const wxRect& rect) const;
    // Every recorded layer whose bounds lie wholly inside the rectangle.
    std::vector<ItemLayer> LayersInsideRect(const wxRect& rect) const;
    // Calls visit with every stored item and its shapes.
    void ForEach(const std::function<void(const ktItemWeakRef&, const dvShapeSet&)>& visit) const;

    // The union of the bounds of every entry stored since the last Clear.
    wxRect GetUnionRect() const { return unionRect_; }
    std::size_t Size() const { return liveCount_; }

private:
    struct Entry {
        ktItemWeakRef item;
        // What the index files the entry under, to tell its positions from those the
        // index kept from before the last Clear.
        const ktItem* address = nullptr;
        dvShapeSet shapes;
        wxRect bounds;
        // False once removed: the slot stays until the next Clear, so that the positions
        // the index holds stay valid.
        bool live = true;
    };
    // The live entry of the item, or null. The index is keyed by the item's address, and
    // an entry found there counts only when its weak reference is the item's own: a
    // deleted item's address can come back for a new item, while its weak reference
    // never matches another item.
    Entry* Find(const ktItemWeakRef& item);
    const Entry* Find(const ktItemWeakRef& item) const;
    // A new entry for the item (held, so not gone), replacing one left by a gone item at
    // the same address; null when the item has a live entry already.
    Entry* Add(const ktItemWeakRef& item, const ktItem* address);
    // The entry the index gives for the address; null when it has none since the last Clear.
    const Entry* AtAddress(const ktItem* address) const;

    std::vector<Entry> entries_;
    ktAddressMap<const ktItem*, std::size_t> index_;
    std::size_t liveCount_ = 0;
    wxRect unionRect_{0, 0, 0, 0};
};

}  // namespace qb
