#pragma once

// In-place operations (sorting, flattening, the SimplifyNode of sums and products)
// change every tree that shares the node they work on. HoldNaryAlone makes a sum,
// product, list or piecewise node private to one handle first: a node that other
// owners share is replaced by a new node of the same kind over the same operand
// handles (one level; the in-place operations only touch the node's own list).

#include "engine/expr/arity_rvalue.h"

namespace qb {

inline void HoldNaryAlone(SymScalar& x) {
    if (x.IsEmpty() || x->RefCount() <= 1) return;
    if (const NaryRValue* nary = AsNary(x.Node())) {
        const HBReal value = x.Value();
        x = nary->MakeLike(nary->Operands());
        x.SetCachedValue(value);
    }
}

}  // namespace qb
