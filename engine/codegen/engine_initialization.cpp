#include "engine/codegen/engine_initialization.h"

#include "engine/codegen/install_code_generators.h"
#include "engine/geometry/symbolic_geometry_values.h"

namespace qb {

void InitializeEngine() {
    // A function-local static is initialised exactly once, and concurrent callers wait
    // for that initialisation to finish.
    static const bool initialized = [] {
        RegisterSymbolicVectorsAndPoints();
        InstallCodeGenerators();
        return true;
    }();
    (void)initialized;
}

}  // namespace qb
