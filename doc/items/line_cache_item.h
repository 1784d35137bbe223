#pragma once

// ktLineCacheItem: the base of the items drawn from a polyline the views compute once and
// keep (arcs, function graphs, loci). Sampling a curve is costly, so the views keep the
// pieces in the item and sample again only after the document has marked them out of
// date (it does so after every solve). The item fixes only that contract; how a graph
// is sampled into pieces belongs to the views.

#include <memory>
#include <vector>

#include "doc/items/item.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"

namespace qb {

class Graph;
class SymScalar;

// One piece of the cached polyline: its ends and the curve parameters there.
struct ktLineCacheSegment {
    s_point start;
    s_point end;
    HBReal startParameter = HBReal(0);
    HBReal endParameter = HBReal(0);
};

using ktLineCacheList = std::vector<ktLineCacheSegment>;

// The expression with a variable of the given variable's name, carrying the value, put in
// its place, simplified: the curve the views draw while the user drags that variable.
SymScalar WithVariableValue(const SymScalar& expression, const SymScalar& variable, const HBReal& value);

class ktLineCacheItem : public ktItem {
  public:
    // Empty and out of date.
    ktLineCacheItem() = default;

    ktLineCacheItem* AsLineCacheItem() override { return this; }

    // A new numeric graph of the item's curve, or null when it cannot be graphed now.
    virtual std::unique_ptr<Graph> CreateGraph() = 0;
    // The same graph with the variable held at the value; null here.
    virtual std::unique_ptr<Graph> CreateGraphWithValue(const SymScalar& variable, const HBReal& value);
    // Marks the cache valid; a list that is not the item's own replaces the cache.
    virtual void SetCache(const ktLineCacheList& pieces);
    virtual bool IsCacheValid() const;
    // Marks the cache out of date and leaves the pieces in place: a caller must not use
    // them until the cache is valid again.
    virtual void InvalidateCache();
    // A copy of the pieces (stale ones too).
    virtual void GetCache(ktLineCacheList& pieces) const;

  protected:
    const ktLineCacheList& CachedPieces() const { return cache_; }

  private:
    ktLineCacheList cache_;
    bool cacheValid_ = false;
};

}  // namespace qb
