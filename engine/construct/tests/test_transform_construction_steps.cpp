// The steps that define transforms from their defining objects, the centre point of a
// central transform, and the exact images under the exact maps they build.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/construct/sym_transform_construction_steps.h"
#include "engine/construct/tests/step_figure.h"
#include "engine/construct/tests/sym_step_figure.h"
#include "engine/construct/transform_construction_steps.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/transforms.h"
#include "engine/numeric/transform.h"

namespace qb {
namespace test_transform_construction_steps {

using test_figures::Exact;
using test_figures::ExactFigure;
using test_figures::ExpectExactLineIsDrawn;
using test_figures::ExpectExactPointIsDrawn;
using test_figures::LineThrough;
using test_figures::P;
using test_figures::StepFigure;
using test_figures::V;

constexpr double kTol = 1e-9;

void ExpectNear(const s_point& got, const s_point& expected) {
    EXPECT_NEAR(got.x.GetValue(), expected.x.GetValue(), kTol);
    EXPECT_NEAR(got.y.GetValue(), expected.y.GetValue(), kTol);
}

void RunStep(construction& step) {
    step.prepare();
    if (step.inputs_known()) {
        step.evaluate();
    } else {
        step.mark_undefined();
    }
    step.after_evaluate();
}

TEST(TransformSteps, DefiningObjectsRebuildTheMap) {
    StepFigure f;
    // A rotation by a quarter turn about the centre point (3, 4).
    gpoint* centre = f.point(3, 4);
    auto* rotation = f.add<grotation>(P(0, 0), HBReal(std::acos(0.0)));
    construct_central_transform_p about(centre, rotation);
    RunStep(about);
    ExpectNear(rotation->centre(), P(3, 4));
    ExpectNear(transform::ApplyToPoint(rotation->current_transform(), P(4, 4)), P(3, 5));
    EXPECT_EQ(about.output_freedom(), 0);

    // The rotation's centre point read back.
    gpoint* readBack = f.point(0, 0);
    construct_p_central_transform centreStep(rotation, readBack);
    RunStep(centreStep);
    ExpectNear(readBack->as_point(), P(3, 4));

    // A reflection in the line x = 2.
    gline* mirror = f.line(2, 0, 2, 1);
    auto* reflection = f.add<greflection>(s_line(HBReal(0.0), HBReal(1.0), HBReal(0.0)));
    construct_reflection_l in(mirror, reflection);
    RunStep(in);
    ExpectNear(transform::ApplyToPoint(reflection->current_transform(), P(5, 7)), P(-1, 7));

    // A translation by the vector from (1, 1) to (4, -1).
    auto* vector = f.add<gvector>(f.point(1, 1), f.point(4, -1));
    auto* translation = f.add<gtranslation>(V(0, 0));
    construct_translation_v by(vector, translation);
    RunStep(by);
    ExpectNear(transform::ApplyToPoint(translation->current_transform(), P(0, 0)), P(3, -2));
}

TEST(TransformSteps, ReflectionFromAPointPairMapsOneOntoTheOther) {
    StepFigure f;
    auto* reflection = f.add<greflection>(s_line(HBReal(1.0), HBReal(0.0), HBReal(0.0)));
    gpoint* a = f.point(1, 2);
    gpoint* b = f.point(4, -3);
    construct_reflection_p_p pair(a, b, reflection);
    RunStep(pair);
    ExpectNear(transform::ApplyToPoint(reflection->current_transform(), a->as_point()),
               b->as_point());
    ExpectNear(transform::ApplyToPoint(reflection->current_transform(), b->as_point()),
               a->as_point());

    // Coincident points keep the direction of the axis the reflection has, through them.
    const s_line before = reflection->axis();
    AsBasicGeomObj(b)->store_point(a->as_point());
    RunStep(pair);
    const s_line after = reflection->axis();
    EXPECT_NEAR(after.n.x.GetValue(), before.n.x.GetValue(), kTol);
    EXPECT_NEAR(after.n.y.GetValue(), before.n.y.GetValue(), kTol);
    EXPECT_NEAR(Dot(after.n, a->as_point() - P(0, 0)).GetValue() + after.c.GetValue(), 0, kTol);
}

// Without its defining object a transform is undefined, but the step's solution flags stay
// as they were: a transform that comes back is not reported as newly solved.
TEST(TransformSteps, AMissingDefiningObjectKeepsTheSolutionFlags) {
    StepFigure f;
    gpoint* centre = f.point(1, 1);
    auto* dilatation = f.add<gdilatation>(P(0, 0), HBReal(2.0));
    construct_central_transform_p about(centre, dilatation);
    RunStep(about);
    ASSERT_TRUE(about.solution_found());
    centre->set_flag2(gflag2::kExists, false);
    RunStep(about);
    EXPECT_FALSE(dilatation->has_flag(gflag::kDefined));
    EXPECT_FALSE(dilatation->has_flag2(gflag2::kExists));
    EXPECT_TRUE(about.solution_found());
    EXPECT_TRUE(about.had_solution());

    gpoint* readBack = f.point(0, 0);
    construct_p_central_transform centreStep(dilatation, readBack);
    RunStep(centreStep);
    EXPECT_FALSE(readBack->has_flag(gflag::kDefined));
    EXPECT_TRUE(centreStep.solution_found());
}

// Exact transforms defined by exact objects, then exact images: on seeded figures the
// exact image is the drawn image.
TEST(SymTransformSteps, ExactImagesAreTheDrawnImagesOnSeededFigures) {
    ExactFigure f;
    for (int round = 0; round < 20; ++round) {
        gpoint* source = f.point();
        gline* line = f.line();
        const auto image_of = [&](gobject& transformVertex, gobject& known, bool straight) {
            gobject* out = straight
                               ? static_cast<gobject*>(f.empty_line(LineThrough(P(0, 0), P(1, 1))))
                               : f.empty_point();
            SymConstructTransformationImage step(&f.solver, &transformVertex, &known, out, 0);
            RunStep(step);
            if (straight) {
                ExpectExactLineIsDrawn(*out);
            } else {
                ExpectExactPointIsDrawn(*out);
            }
            return out;
        };

        // Rotation about an exact centre by an exact angle.
        const SymScalar angle = f.variable(f.uniform());
        HBGObject rotation(
            new SymGRotation(&f.solver, SymVector(SymScalar(0), SymScalar(0), false), angle));
        gpoint* centre = f.point();
        SymConstructCentralTransformP about(&f.solver, centre, rotation.get());
        RunStep(about);
        image_of(*rotation, *source, false);
        image_of(*rotation, *line, true);

        // A circle's exact image: the mapped centre, the radius unchanged by a rotation.
        const double cx = f.uniform();
        const double cy = f.uniform();
        const double r = 1 + std::abs(f.uniform());
        auto* circle = new Exact<gbasic_circle>(&f.solver, 5, s_circle(P(cx, cy), HBReal(r)));
        f.held.emplace_back(circle);
        circle->symbolic_part()->set_circle(
            SymCircle(SymPoint(f.variable(cx), f.variable(cy)), f.variable(r)));
        auto* circleImage = new Exact<gbasic_circle>(&f.solver, 5, s_circle(P(0, 0), HBReal(1.0)));
        f.held.emplace_back(circleImage);
        SymConstructTransformationImage circleStep(&f.solver, rotation.get(), circle, circleImage,
                                                   0);
        RunStep(circleStep);
        const SymCircle exactCircle = circleImage->symbolic_part()->to_circle();
        ExpectNear(exactCircle.Centre().ToNumeric(), circleImage->as_circle().center);
        EXPECT_NEAR(exactCircle.Radius().Value().GetValue(),
                    circleImage->as_circle().radius.GetValue(), kTol);
        EXPECT_NEAR(circleImage->as_circle().radius.GetValue(), r, kTol);

        // Dilatation.
        HBGObject dilatation(new SymGDilatation(
            &f.solver, SymVector(SymScalar(0), SymScalar(0), false), f.variable(f.uniform())));
        SymConstructCentralTransformP scale(&f.solver, f.point(), dilatation.get());
        RunStep(scale);
        image_of(*dilatation, *source, false);

        // Reflection in an exact line.
        HBGObject reflection(
            new SymGReflection(&f.solver, f.line()->symbolic_part()->to_line(), &f.provider));
        SymConstructReflectionL in(&f.solver, line, reflection.get());
        RunStep(in);
        image_of(*reflection, *source, false);
        image_of(*reflection, *f.line(), true);

        // Reflection that maps one exact point onto another.
        gpoint* target = f.point();
        SymConstructReflectionPP pair(&f.solver, source, target, reflection.get());
        RunStep(pair);
        const gobject* mirrored = image_of(*reflection, *source, false);
        const s_point exactImage =
            const_cast<gobject*>(mirrored)->symbolic_part()->to_point().ToNumericPoint();
        ExpectNear(exactImage, target->as_point());

        // Translation by an exact vector object.
        gpoint* from = f.point();
        gpoint* to = f.point();
        HBGObject vector(new gvector(from, to));
        HBGObject translation(
            new SymGTranslation(&f.solver, SymVector(SymScalar(0), SymScalar(0), false)));
        SymConstructTranslationV by(&f.solver, vector.get(), translation.get());
        RunStep(by);
        image_of(*translation, *source, false);
        // Solved back from an image through the inverse.
        gpoint* back = f.empty_point();
        SymConstructTransformationImage inverse(&f.solver, translation.get(),
                                                image_of(*translation, *source, false), back, 1);
        RunStep(inverse);
        ExpectNear(back->symbolic_part()->to_point().ToNumericPoint(), source->as_point());
    }
}

// The translation's exact vector is the difference of the vector object's exact endpoints.
TEST(SymTransformSteps, TranslationTakesTheExactVector) {
    ExactFigure f;
    gpoint* from = f.point();
    gpoint* to = f.point();
    const SymScalar fromX = from->symbolic_part()->to_point().X();
    const SymScalar toX = to->symbolic_part()->to_point().X();
    HBGObject vector(new gvector(from, to));
    auto* translation =
        new SymGTranslation(&f.solver, SymVector(SymScalar(0), SymScalar(0), false));
    HBGObject held(translation);
    SymConstructTranslationV by(&f.solver, vector.get(), translation);
    RunStep(by);
    // The engine text of the difference: (to + (-1) * from).
    EXPECT_EQ(translation->symbolic_vector().X().ToText(),
              L"(" + toX.ToText() + L"+((-1)*" + fromX.ToText() + L"))");
    EXPECT_FALSE(translation->has_flag(gflag::kSymbolicValueKnown));
}

}  // namespace test_transform_construction_steps
}  // namespace qb
