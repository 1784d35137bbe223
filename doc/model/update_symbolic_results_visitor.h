#pragma once

// Walks the measures and expressions after the figure was solved and lets each one whose
// symbolic result has gone stale ask the engine for its value again (which restarts its
// background evaluation).

#include "doc/items/item_visitor.h"

namespace qb {

class ktDoc;

class UpdateSymbolicResultsVisitor : public ktItemVisitor {
public:
    // Group mask bits.
    static constexpr int kMeasures = 1;
    static constexpr int kExpressions = 2;

    // mode 0: update the items whose result is stale; 1: mark every visited result stale
    // first; 2: only find out whether one is stale.
    UpdateSymbolicResultsVisitor(ktDoc* document, int mode, int groupMask)
        : document_(document), mode_(mode), groupMask_(groupMask) {}

    bool Changed() const { return changed_; }

private:
    ktDoc* document_;
    int mode_;
    int groupMask_;
    bool changed_ = false;
};

}  // namespace qb
