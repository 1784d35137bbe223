#include "engine/geometry/gravity_time_variables.h"

namespace qb {

GravityTimeVariables::GravityTimeVariables()
    : gravity(SymScalar(0), SymScalar(0), false), time(0), dummy_time(0) {
    gravity = SymVector(SymScalar(std::wstring(L"g"), HBReal(9.8)), SymScalar(0), false);
    time = SymScalar(std::wstring(L"t"), HBReal(0));
    // Named after the time variable's own text, which for "t" is "t".
    dummy_time = SymScalar(L"DUMMY_" + time.ToText(15), HBReal(0));
    flag = false;
}

}  // namespace qb
