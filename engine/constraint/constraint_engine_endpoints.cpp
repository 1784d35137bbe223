// The value setter the congruence endpoint steps use during a symbolic evaluation.

#include "engine/constraint/constraint_engine.h"
#include "engine/graph/congruences.h"

namespace qb {

void constraint_engine::SetEndpointValue(const HBGObject& object, const SymScalar& value) {
    RefreshAllResultsNext();
    if (object) qb::SetEndpointValue(*object, value);
}

}  // namespace qb
