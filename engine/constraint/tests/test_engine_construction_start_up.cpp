// Making a constraint engine as the first thing a program does starts the engine: its
// values are vectors, points and curves, printed for other systems with intermediate
// variables.

#include <gtest/gtest.h>

#include "engine/codegen/tests/engine_start_up_checks.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {
namespace test_engine_construction_start_up {

TEST(ConstraintEngineStartUp, MakingAnEngineStartsTheEngine) {
    start_up_test::ExpectTheEngineStartsWith([] { const constraint_engine engine; });
}

}  // namespace test_engine_construction_start_up
}  // namespace qb
