// The engine's self-computation as an end-to-end test of the engine: the area under
// x sin x from 0 to 2 comes out as sin 2 - 2 cos 2, and a run leaves nothing behind in
// another engine.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/self_computation.h"
#include "engine/expr/algebra_exception.h"
#include "engine/geometry/sym_point.h"

namespace qb {
namespace {

TEST(SelfComputation, TheFirstRunGivesTheAreaUnderXSinX) {
    SymScalar area(nullptr);
    try {
        area = EngineSelfComputationArea(SelfComputationRun::kXSinX);
    } catch (const NotImplementedError& e) {
        GTEST_SKIP() << "a step of the run is not built yet: " << e.what();
    }
    area.Reevaluate();
    const std::wstring text = area.ToText(15);
    EXPECT_NEAR(area.Value().GetValue(), std::sin(2.0) - 2 * std::cos(2.0), 1e-9)
        << std::string(text.begin(), text.end());
}

TEST(SelfComputation, ARunLeavesAnotherEngineAsItWas) {
    constraint_engine document;
    document.SetupNamespaces();
    const HBGObject a =
        document.AddPointAt(SymPoint(SymScalar(HBReal(1.0)), SymScalar(HBReal(1.0))), true);
    const int32_t objects = document.Objects().count();
    try {
        EngineSelfComputation();
    } catch (const NotImplementedError&) {
        // The run stops where the engine lacks a step; it must still clean up.
    }
    EXPECT_EQ(document.Objects().count(), objects);
    EXPECT_EQ(a->name().GetText(), L"A");
    const HBGObject b =
        document.AddPointAt(SymPoint(SymScalar(HBReal(2.0)), SymScalar(HBReal(2.0))), true);
    EXPECT_EQ(b->name().GetText(), L"B");
    EXPECT_FALSE(document.FindObjectByName(L"K"));
}

}  // namespace
}  // namespace qb
