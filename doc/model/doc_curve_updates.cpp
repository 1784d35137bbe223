// ktDoc: what the curve items need after every solve. The views draw arcs, function graphs
// and loci from a cached polyline, which a solve makes out of date.

#include "doc/items/line_cache_item.h"
#include "doc/model/doc.h"

namespace qb {

void ktDoc::RefreshCurveItems() {
    if (itemSet_ == nullptr) return;
    for (const ktItemPtr& item : itemSet_->DrawOrder().Items()) {
        if (auto* cached = dynamic_cast<ktLineCacheItem*>(item.get())) cached->InvalidateCache();
    }
}

}  // namespace qb
