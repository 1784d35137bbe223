#include "ui/drawview/item_shape_cache.h"

#include <utility>

#include "ui/draw/plane_geometry.h"

namespace qb {

void ktDrawView::ItemShapeCache::Store(const ktItemWeakRef& item, const dvShapeSet& shapes) {
    if (item.expired() || entries_.count(item) != 0) return;
    Entry entry{item, shapes, shapes.GetBounds()};
    RectUnion(unionRect_, entry.bounds);
    entries_.emplace(item, std::move(entry));
}

void ktDrawView::ItemShapeCache::Store(const ktItemWeakRef& item, dvShapeSet&& shapes) {
    if (item.expired()) return;
    const auto [at, added] = entries_.try_emplace(item);
    if (!added) return;
    Entry& entry = at->second;
    entry.item = item;
    entry.bounds = shapes.GetBounds();
    entry.shapes = std::move(shapes);
    RectUnion(unionRect_, entry.bounds);
}

void ktDrawView::ItemShapeCache::Remove(const ktItemWeakRef& item) {
    if (item.expired()) return;
    entries_.erase(item);
}

void ktDrawView::ItemShapeCache::Clear() {
    entries_.clear();
    unionRect_ = wxRect(0, 0, 0, 0);
}

bool ktDrawView::ItemShapeCache::GetShapes(const ktItemWeakRef& item, dvShapeSet& out) const {
    if (item.expired()) return false;
    const auto found = entries_.find(item);
    if (found == entries_.end()) return false;
    out = found->second.shapes;
    return true;
}

const dvShapeSet* ktDrawView::ItemShapeCache::FindShapes(const ktItemWeakRef& item) const {
    if (item.expired()) return nullptr;
    const auto found = entries_.find(item);
    return found == entries_.end() ? nullptr : &found->second.shapes;
}

bool ktDrawView::ItemShapeCache::ShowsNothingIn(const ktItemWeakRef& item, const wxRect& rect) const {
    const auto found = entries_.find(item);
    if (found == entries_.end()) return false;
    const wxRect& bounds = found->second.bounds;
    return bounds.IsEmpty() || !bounds.Intersects(rect);
}

std::vector<ktDrawView::ItemShapeCache::ItemLayer> ktDrawView::ItemShapeCache::LayersMeetingRect(
    const wxRect& rect) const {
    std::vector<ItemLayer> layers;
    for (const auto& [key, entry] : entries_) {
        if (!entry.bounds.Intersects(rect)) continue;
        for (const int layer : entry.shapes.GetLayers())
            if (entry.shapes.HitLayer(rect, layer)) layers.emplace_back(entry.item, layer);
    }
    return layers;
}

std::vector<ktDrawView::ItemShapeCache::ItemLayer> ktDrawView::ItemShapeCache::LayersInsideRect(
    const wxRect& rect) const {
    std::vector<ItemLayer> layers;
    for (const auto& [key, entry] : entries_) {
        for (const int layer : entry.shapes.GetLayers()) {
            const wxRect bounds = entry.shapes.GetLayerBounds(layer);
            // An empty layer has no place on the canvas to lie inside anything.
            if (!bounds.IsEmpty() && rect.Contains(bounds)) layers.emplace_back(entry.item, layer);
        }
    }
    return layers;
}

void ktDrawView::ItemShapeCache::ForEach(
    const std::function<void(const ktItemWeakRef&, const dvShapeSet&)>& visit) const {
    for (const auto& [key, entry] : entries_) visit(entry.item, entry.shapes);
}

}  // namespace qb
