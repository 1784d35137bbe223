#pragma once

// SharedNodeMemo: the results of one simplification for the nodes it meets more than
// once.
//
// Expressions share operands: a + a holds one node twice, and a chain of such steps
// reaches its bottom node along exponentially many paths. A walk that answers each
// node from its operands' answers and treats every use as a copy of its own takes
// time exponential in the chain for an expression of linear size. Within one
// outermost simplification on a thread, the answer for a node that has more than one
// owner is remembered by the node's identity and handed back when the node is met
// again. A node with a single owner is met once per visit of its owner, which is
// itself remembered when shared, so it is not stored.
//
// The memo does not hold the nodes it keys: an expression built and dropped during
// the simplification is freed as usual, and a node's destructor removes its entry
// (RValue::Remembered marks the nodes that have one), so a later node at the same
// address is never taken for it. The results are held until their key goes or the
// outermost simplification ends.
//
// RValue::Simplify opens the memo when no simplification is under way on the thread
// and joins the open one otherwise; the end of the outermost simplification drops
// every entry.

#include <unordered_map>

#include "engine/expr/sym_scalar.h"

namespace qb {

class SharedNodeMemo {
  public:
    SharedNodeMemo() = default;
    SharedNodeMemo(const SharedNodeMemo&) = delete;
    SharedNodeMemo& operator=(const SharedNodeMemo&) = delete;
    ~SharedNodeMemo();

    // Whether a node is worth remembering: it has more than one owner.
    static bool IsShared(const RValue& node) noexcept { return node.RefCount() > 1; }

    // The remembered result for the node, or null.
    const SymScalar* Find(const RValue& node) const;
    // Remembers the result for the node and marks the node as remembered.
    void Remember(const RValue& node, const SymScalar& result);
    // Drops the entry of a node being destroyed.
    void Forget(const RValue& node) noexcept;

  private:
    std::unordered_map<const RValue*, SymScalar> results_;
};

}  // namespace qb
