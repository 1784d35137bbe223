// The step of an animated point: it sits on its path at the animation's parameter, and its
// symbolic form at the path's exact point of the exact parameter.

#include <gtest/gtest.h>

#include <limits>

#include "engine/construct/animation_steps.h"
#include "engine/construct/tests/step_figure.h"
#include "engine/construct/tests/sym_step_figure.h"
#include "engine/graph/animation_edge.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/parametric_curves.h"

namespace qb {
namespace test_animation_steps {

using test_figures::ExactFigure;
using test_figures::ExpectExactPointIsDrawn;
using test_figures::P;
using test_figures::StepFigure;

constexpr double kTol = 1e-9;

void RunStep(construction& step) {
    step.prepare();
    if (step.inputs_known()) {
        step.evaluate();
    } else {
        step.mark_undefined();
    }
}

// A path whose points are not finite anywhere: an infinite x, or a NaN y held as a number.
class NowherePath : public gsegment {
  public:
    using gsegment::gsegment;
    s_point point_at_parameter(HBReal) const override {
        return s_point(HBReal(HBReal::Kind::PlusInfinity),
                       HBReal(std::numeric_limits<double>::quiet_NaN()));
    }
};

TEST(AnimationSteps, ThePointSitsAtTheParameter) {
    StepFigure f;
    auto* path = f.add<gsegment>(f.point(0, 0), f.point(4, 2));
    path->set_flag(gflag::kDefined, true);
    gpoint* p = f.point(1, 1);
    auto* animation = f.add<ganimation>(p, path, HBReal(0.0), HBReal(0.0), HBReal(1.0));
    animation->set_flag(gflag::kDefined, true);
    animation->set_parameter(HBReal(0.25));
    construct_p_animation step(p, animation);
    RunStep(step);
    EXPECT_NEAR(p->as_point().x.GetValue(), 1.0, kTol);
    EXPECT_NEAR(p->as_point().y.GetValue(), 0.5, kTol);
    EXPECT_TRUE(step.solution_found());
    EXPECT_EQ(step.output_freedom(), 1);

    // A path without a finite point there leaves the point undefined.
    auto* nowhere = f.add<NowherePath>(f.point(0, 0), f.point(1, 0));
    nowhere->set_flag(gflag::kDefined, true);
    gpoint* q = f.point(0, 0);
    auto* lost = f.add<ganimation>(q, nowhere, HBReal(0.0), HBReal(0.0), HBReal(1.0));
    lost->set_flag(gflag::kDefined, true);
    construct_p_animation undefined(q, lost);
    RunStep(undefined);
    EXPECT_FALSE(q->has_flag(gflag::kDefined));
    EXPECT_FALSE(undefined.solution_found());
}

// The exact point is the path's point at the animation's exact parameter; the drawn point
// moves there and keeps the parameter as its curve parameter.
TEST(SymAnimationSteps, TheExactPointIsTheDrawnPointAtTheExactParameter) {
    ExactFigure f;
    const SymScalar t(std::wstring(L"t"), HBReal(0.0));
    HBGObject curve(
        new SymGParametricCurve(&f.solver, t, t * t - SymScalar(1), t, HBReal(-3.0), HBReal(3.0)));
    curve->set_flag(gflag::kDefined, true);
    for (int round = 0; round < 20; ++round) {
        gpoint* p = f.empty_point();
        const double value = f.uniform() / 2;
        const SymScalar s = f.variable(value);
        HBGObject animation(new SymAnimation(p, curve.get(), s));
        animation->set_flag(gflag::kDefined, true);
        static_cast<SymAnimation&>(*animation).set_numeric_value(HBReal(value));
        SymConstructPAnimation step(&f.solver, p, animation.get());
        RunStep(step);
        ExpectExactPointIsDrawn(*p);
        EXPECT_NEAR(p->as_point().x.GetValue(), value, kTol);
        EXPECT_NEAR(p->as_point().y.GetValue(), value * value - 1, kTol);
        EXPECT_NEAR(AsBasicGeomObj(p)->current_value().r3.GetValue(), value, kTol);
        EXPECT_EQ(p->symbolic_part()->to_point().X().ToText(), s.ToText());
        EXPECT_TRUE(p->has_flag(gflag::kSymbolicValueKnown));
    }
}

}  // namespace test_animation_steps
}  // namespace qb
