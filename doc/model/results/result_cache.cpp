#include "doc/model/results/result_cache.h"

namespace qb {

void ktResultCache::Store(int index, const ktValueHandOver& record) {
    if (index < 0) return;
    records_[index] = record;
}

ktResult ktResultCache::Find(int index) const {
    const auto found = records_.find(index);
    if (index < 0 || found == records_.end()) return ktResult();
    try {
        ktResult result(ktValuePtr(found->second), ktResult::kStateComplete);
        result.index = index;
        return result;
    } catch (const std::exception&) {
        return ktResult();  // a record that does not read back counts as missing
    }
}

}  // namespace qb
