// Making a constraint engine as the first thing a program does starts the engine: its
// values are vectors, points and curves, printed for other systems with intermediate
// variables.

#include <gtest/gtest.h>

#include "engine/codegen/tests/engine_start_up_checks.h"
#include "engine/constraint/constraint_engine.h"

namespace qb {
namespace {

TEST(ConstraintEngineStartUp, MakingAnEngineStartsTheEngine) {
    start_up_test::ExpectTheEngineStartsWith([] { const constraint_engine engine; });
}

}  // namespace
}  // namespace qb
