#pragma once

// ktResultCache: the document's store of complete results by evaluation index. It
// outlives the items: when the document is rebuilt from an undo snapshot or read
// back, a measure asks for its complete value by the index it stored, so that a
// result computed once is not computed again while the document stays open. Values
// are kept as byte images, so a stored value is never shared with a live one.
// GUI thread only.

#include <cstddef>
#include <map>

#include "doc/model/results/result.h"
#include "doc/model/results/value_hand_over.h"

namespace qb {

class ktResultCache {
public:
    // Replaces any record under the index; an index of -1 (no evaluation) is ignored.
    void Store(int index, const ktValueHandOver& record);
    // A complete result (state 3) for a stored index, its source and value sharing
    // the value rebuilt from the record; for -1 or an index never stored, an empty
    // result (state 0, index -1).
    ktResult Find(int index) const;
    std::size_t Count() const { return records_.size(); }
    void Clear() { records_.clear(); }

private:
    std::map<int, ktValueHandOver> records_;
};

}  // namespace qb
