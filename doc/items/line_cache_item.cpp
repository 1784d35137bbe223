/*
 * Keeps a curve's sampled pieces beside a flag that says whether they may be used, and builds the
 * expression in which one variable carries a given number.
 */
#include "doc/items/line_cache_item.h"

#include "engine/algebra/numeric/graph.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/rvalue.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

SymScalar WithVariableValue(const SymScalar& expression, const SymScalar& variable, const HBReal& value) {
    HBName name;
    SymScalar::VariableName(variable, &name);
    const SymScalar bound(name, value);
    SymScalar result = expression->Substitute(variable, bound, false);
    result.CopyStructure();
    result = result.MutableNode().Simplify();
    result.Reevaluate();
    return result;
}

std::unique_ptr<Graph> ktLineCacheItem::CreateGraphWithValue(const SymScalar& /*variable*/,
                                                              const HBReal& /*value*/) {
    return nullptr;
}

void ktLineCacheItem::SetCache(const ktLineCacheList& pieces) {
    cacheValid_ = true;
    // Given the item's own list, as a derived class can get it from CachedPieces, this only renews
    // the flag and skips copying the list onto itself.
    if (&pieces != &cache_) cache_ = pieces;
}

bool ktLineCacheItem::IsCacheValid() const { return cacheValid_; }

void ktLineCacheItem::InvalidateCache() { cacheValid_ = false; }

void ktLineCacheItem::GetCache(ktLineCacheList& pieces) const { pieces = cache_; }

}  // namespace qb
