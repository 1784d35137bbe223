#include "engine/algebra/expand_support.h"

#include "engine/algebra/functional.h"

namespace qb {

namespace {

class ExpandEachNodeFunctional : public PolyRecurseFirstSymScalarFunctional {
  public:
    void Visit(SymScalar& s) override { s = s->Expand(); }
};

}  // namespace

SymScalar ExpandedCopy(const SymScalar& x) {
    SymScalar copy = x;
    copy.CopyStructure();
    ExpandEachNodeFunctional expand;
    expand.Apply(copy);
    return copy.MutableNode().Simplify();
}

}  // namespace qb
