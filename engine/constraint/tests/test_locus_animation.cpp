// The parameter with which an object moves along a curve, as the engine's variable provider
// answers it for loci: the locus's own traced point moves on it with the locus's parameter;
// any other object needs a stated animation of the figure.

#include <gtest/gtest.h>

#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/symbolic_variable_provider_impl.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {
namespace test_locus_animation {

class LocusAnimation : public ::testing::Test {
  protected:
    LocusAnimation() {
        engine_.SetupNamespaces();
        provider_ = dynamic_cast<SymbolicVariableProviderImpl*>(engine_.VariableProviderOrNull());
    }
    HBGObject Point(double x, double y) {
        return engine_.AddPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y)), false);
    }
    // The provider's answer as text, or "none" when it has none.
    std::wstring Parameter(const HBGObject& moving, const HBGObject& curve) {
        SymScalar out(L"untouched", HBReal(0));
        if (!provider_->GetAnimationParameter(moving.get(), curve.get(), out)) {
            EXPECT_EQ(out.ToText(), L"untouched") << "written although not found";
            return L"none";
        }
        return out.ToText();
    }

    constraint_engine engine_;
    SymbolicVariableProviderImpl* provider_ = nullptr;
};

TEST_F(LocusAnimation, TheTracedPointMovesOnItsLocusWithTheLocusParameter) {
    ASSERT_NE(provider_, nullptr);
    const HBGObject traced = Point(1, 2);
    const HBGObject other = Point(3, 4);
    const HBGObject locus =
        engine_.AddLocus(traced, SymScalar(L"t", HBReal(0.25)), HBReal(0.0), HBReal(1.0));
    ASSERT_TRUE(locus);
    ASSERT_EQ(locus->type_code(), gtype::kLocus);
    EXPECT_EQ(Parameter(traced, locus), L"t");
    // The answer is the variable itself, with its value.
    SymScalar out(0);
    ASSERT_TRUE(provider_->GetAnimationParameter(traced.get(), locus.get(), out));
    EXPECT_EQ(out.Value().GetValue(), 0.25);
    // Another point, and the pair the other way round, have no animation on it.
    EXPECT_EQ(Parameter(other, locus), L"none");
    EXPECT_EQ(Parameter(locus, traced), L"none");
    // A second locus of the same point with its own parameter answers its own.
    const HBGObject second =
        engine_.AddLocus(traced, SymScalar(L"u", HBReal(0.5)), HBReal(0.0), HBReal(2.0));
    EXPECT_EQ(Parameter(traced, second), L"u");
    EXPECT_EQ(Parameter(traced, locus), L"t");
}

TEST_F(LocusAnimation, OnlyLociAnswerForTheirTracedObject) {
    // An envelope's line moves with the envelope's parameter too, but is not a point on
    // it: no animation.
    const HBGObject line = engine_.AddLine(SymScalar(HBReal(1.0)), SymScalar(HBReal(1.0)),
                                           SymScalar(HBReal(-1.0)), false);
    const HBGObject envelope =
        engine_.AddEnvelope(line, SymScalar(L"t", HBReal(0.0)), HBReal(0.0), HBReal(1.0));
    ASSERT_TRUE(envelope);
    EXPECT_EQ(Parameter(line, envelope), L"none");
}

TEST_F(LocusAnimation, AStatedAnimationOfAnotherPointOnTheLocusIsFound) {
    const HBGObject traced = Point(1, 2);
    const HBGObject locus =
        engine_.AddLocus(traced, SymScalar(L"t", HBReal(0.0)), HBReal(0.0), HBReal(1.0));
    const HBGObject rider = Point(1, 2);
    bool accepted = false;
    const HBGObject animation =
        engine_.AddPointProportionality(rider, locus, SymScalar(L"s", HBReal(0.5)), accepted);
    ASSERT_TRUE(accepted);
    ASSERT_TRUE(animation);
    EXPECT_EQ(Parameter(rider, locus), L"s");
    EXPECT_EQ(Parameter(traced, locus), L"t");
}

}  // namespace test_locus_animation
}  // namespace qb
