/*
 * Expands a detached copy in place, then simplifies whatever root the expansion left in its
 * handle.
 */
#include "engine/algebra/expand_support.h"

#include "engine/algebra/rewriting_functionals.h"

namespace qb {

SymScalar ExpandedCopy(const SymScalar& x) {
    SymScalar copy = x;
    copy.CopyStructure();
    ExpandFunctional expand;
    expand.Apply(copy);
    return copy.MutableNode().Simplify();
}

}  // namespace qb
