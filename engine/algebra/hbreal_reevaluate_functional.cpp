#include "engine/algebra/hbreal_reevaluate_functional.h"

namespace qb {

void HBRealReevaluateFunctional::Visit(SymScalar& s) { s.SetValue(s->NumericValue()); }

}  // namespace qb
