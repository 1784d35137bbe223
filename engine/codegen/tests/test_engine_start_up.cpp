// The engine's start-up (InitializeEngine): it hooks in every run-time service, whether
// it is called directly or by a code generator as the first thing a program does, and
// any number of threads may call it at once.

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/codegen/algebra_code_generators.h"
#include "engine/codegen/engine_initialization.h"
#include "engine/codegen/tests/engine_start_up_checks.h"

namespace qb {
namespace test_engine_start_up {

using namespace start_up_test;

TEST(EngineStartUp, InitializeEngineHooksInEveryService) {
    ExpectTheEngineStartsWith([] { InitializeEngine(); });
}

TEST(EngineStartUp, ACodeGeneratorStartsTheEngine) {
    ExpectTheEngineStartsWith([] { const MapleCodeGenerator generator; });
}

TEST(EngineStartUp, ThreadsStartingTogetherAllFindItStarted) {
    ExpectTheEngineStartsWith([] {
        // Each thread, once its own call returns, must see every service.
        std::vector<char> ready(8, 0);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < ready.size(); ++i) {
            threads.emplace_back([&ready, i] {
                InitializeEngine();
                ready[i] = PairsAreVectors() && CurvesImplicitize() &&
                           OtherSystemsPrintIntermediateVariables();
            });
        }
        for (std::thread& thread : threads) thread.join();
        for (const char r : ready) {
            if (!r) throw std::runtime_error("a thread found the engine not started");
        }
        // Calling it again changes nothing.
        InitializeEngine();
    });
}

}  // namespace test_engine_start_up
}  // namespace qb
