#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/construct/sym_transform_construction_steps.h"
#include "engine/expr/algebra_exception.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/tests/recording_variable_provider.h"
#include "engine/graph/gline.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/tests/graph_test_objects.h"
#include "engine/graph/tests/graph_test_support.h"
#include "engine/graph/transforms.h"

namespace qb {
namespace test_transforms {

using test_doubles::Keep;
using test_doubles::RecordingVariableProvider;
using test_doubles::TestEdge;

constexpr double kPi = std::numbers::pi;

// An image relation as the engine makes it: two paired image edges of weight 2.
void AddImagePair(Keep& keep, gtransform& t, gobject& source, gobject& image) {
    auto* s = keep(new gimage(&t, &source, 1, 2));
    auto* i = keep(new gimage(&t, &image, 0, 2));
    gimage::Pair(*s, *i);
    s->attach();
    i->attach();
}

gline* Line(Keep& keep, double normalAngle, double c) {
    auto* line = keep(new gline());
    line->set_line_value(s_line(std::cos(normalAngle), std::sin(normalAngle), c));
    return line;
}

TEST(Transforms, RotationAngleFromAPairIsInTheFullTurn) {
    Keep keep;
    auto* rotation = keep(new grotation(s_point(1, 1), HBReal(0.0)));
    // A quarter turn clockwise is reported as three quarters counter-clockwise.
    auto* a = keep(new gpoint(s_point(2, 1)));
    auto* b = keep(new gpoint(s_point(1, 0)));
    std::optional<HBReal> angle = rotation->parameter_from_pair(*a, *b);
    ASSERT_TRUE(angle);
    EXPECT_NEAR(angle->GetValue(), 1.5 * kPi, 1e-12);

    // Line normals whose angles differ by -pi/2.
    angle = rotation->parameter_from_pair(*Line(keep, kPi / 2, 0), *Line(keep, 0, 0));
    ASSERT_TRUE(angle);
    EXPECT_NEAR(angle->GetValue(), 1.5 * kPi, 1e-12);

    // A point and a line say nothing about the angle.
    EXPECT_FALSE(rotation->parameter_from_pair(*Line(keep, 0, 0), *a));
}

TEST(Transforms, DilatationFactorFromPairs) {
    Keep keep;
    auto* dilatation = keep(new gdilatation(s_point(0, 0), HBReal(7.0)));
    // No image pair: the stored factor.
    EXPECT_EQ(dilatation->measured_parameter().GetValue(), 7.0);

    // A source on the centre: factor 0, found.
    auto* centre = keep(new gpoint(s_point(0, 0)));
    std::optional<HBReal> f =
        dilatation->parameter_from_pair(*centre, *keep(new gpoint(s_point(3, 3))));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetValue(), 0.0);

    // Lines: the feet of the perpendiculars from the centre.
    f = dilatation->parameter_from_pair(*Line(keep, 0, -1), *Line(keep, 0, -3));
    ASSERT_TRUE(f);
    EXPECT_NEAR(f->GetValue(), 3.0, 1e-12);

    // Two pairs with factors 2 and 3 average to 2.5.
    auto* p = keep(new gpoint(s_point(1, 0)));
    auto* q = keep(new gpoint(s_point(0, 2)));
    AddImagePair(keep, *dilatation, *p, *keep(new gpoint(s_point(2, 0))));
    AddImagePair(keep, *dilatation, *q, *keep(new gpoint(s_point(0, 6))));
    EXPECT_NEAR(dilatation->measured_parameter().GetValue(), 2.5, 1e-12);
}

TEST(Transforms, RotationMeasuredFromSeveralPairsUsesTheCircularMean) {
    Keep keep;
    auto* rotation = keep(new grotation(s_point(0, 0), HBReal(1.0)));
    EXPECT_EQ(rotation->measured_parameter().GetValue(), 1.0);
    // Angles 0.001 and 2 pi - 0.001: the arithmetic mean would be pi, a half turn that
    // neither pair shows; the mean direction is 0.
    const double e = 0.001;
    AddImagePair(keep, *rotation, *keep(new gpoint(s_point(1, 0))),
                 *keep(new gpoint(s_point(std::cos(e), std::sin(e)))));
    AddImagePair(keep, *rotation, *keep(new gpoint(s_point(0, 1))),
                 *keep(new gpoint(s_point(std::sin(e), std::cos(e)))));
    const double measured = rotation->measured_parameter().GetValue();
    EXPECT_LT(std::min(measured, 2 * kPi - measured), 1e-9);

    // One pair reports its own angle exactly.
    auto* single = keep(new grotation(s_point(0, 0), HBReal(0.0)));
    AddImagePair(keep, *single, *keep(new gpoint(s_point(1, 0))),
                 *keep(new gpoint(s_point(0, -1))));
    EXPECT_NEAR(single->measured_parameter().GetValue(), 1.5 * kPi, 1e-12);
}

TEST(Transforms, StepChoiceByCountAndEdges) {
    Keep keep;
    std::unique_ptr<construction> step;

    // Free transforms take the free step.
    auto* translation = keep(new gtranslation(s_vector(1, 2)));
    ASSERT_TRUE(translation->choose_construction(step, true));
    EXPECT_NE(step, nullptr);

    // A reflection with two image edges to a point and a line has no step; two points do.
    auto* reflection = keep(new greflection(s_line(1, 0, 0)));
    auto* p = keep(new gpoint(s_point(1, 0)));
    AddImagePair(keep, *reflection, *p, *Line(keep, 0, 1));
    reflection->set_constraint_count(4);
    EXPECT_FALSE(reflection->choose_construction(step, false));

    auto* mirror = keep(new greflection(s_line(1, 0, 0)));
    AddImagePair(keep, *mirror, *p, *keep(new gpoint(s_point(-1, 0))));
    mirror->set_constraint_count(4);
    EXPECT_TRUE(mirror->choose_construction(step, false));
    // The two-point reflection step maps the source-side point onto the image point.
    ASSERT_TRUE(mirror->choose_construction(step, true));
    EXPECT_NE(dynamic_cast<construct_reflection_p_p*>(step.get()), nullptr);
    EXPECT_EQ(step->output_object().get(), mirror);

    // A rotation defined by its centre point.
    auto* rotation = keep(new grotation(s_point(0, 0), HBReal(1.0)));
    auto* centre = keep(new gpoint(s_point(0, 0)));
    keep(new TestEdge(gtype::kTransformDefinition, gcategory::kTransformDefinition, rotation,
                      centre, 2))
        ->attach();
    rotation->set_constraint_count(2);
    EXPECT_TRUE(rotation->choose_construction(step, false));
    ASSERT_TRUE(rotation->choose_construction(step, true));
    EXPECT_NE(dynamic_cast<construct_central_transform_p*>(step.get()), nullptr);
    rotation->set_constraint_count(3);
    EXPECT_FALSE(rotation->choose_construction(step, false));
    // Translations: the graph's own definition is one weight-2 edge (count 2); the
    // engine's translation command ties three weight-1 edges, planned at count 3.
    auto* byVector = keep(new gtranslation(s_vector(1, 0)));
    auto* vector = keep(new test_doubles::TestVertex(gtype::kVector, gcategory::kLineLike));
    keep(new TestEdge(gtype::kTransformDefinition, gcategory::kTransformDefinition, byVector,
                      vector, 2))
        ->attach();
    byVector->set_constraint_count(2);
    EXPECT_TRUE(byVector->choose_construction(step, false));

    RecordingVariableProvider provider;
    SymGeometricSolver solver{provider};
    auto* exact = keep(new SymGTranslation(&solver, SymVector(SymScalar(1), SymScalar(0), false)));
    gpoint* ends[2] = {keep(new gpoint()), keep(new gpoint())};
    for (gobject* end : {static_cast<gobject*>(ends[0]), static_cast<gobject*>(ends[1])}) {
        keep(new TestEdge(gtype::kTransformDefinition, gcategory::kTransformDefinition, exact, end,
                          1))
            ->attach();
    }
    exact->set_constraint_count(2);
    EXPECT_FALSE(exact->choose_construction(step, false));
    exact->set_constraint_count(3);
    // Three edges, none to a vector: no step.
    keep(new TestEdge(gtype::kTransformDefinition, gcategory::kTransformDefinition, exact,
                      keep(new gpoint()), 1))
        ->attach();
    EXPECT_FALSE(exact->choose_construction(step, false));
    auto* exactWithVector =
        keep(new SymGTranslation(&solver, SymVector(SymScalar(1), SymScalar(0), false)));
    for (gobject* end : {static_cast<gobject*>(ends[0]), static_cast<gobject*>(ends[1]),
                         static_cast<gobject*>(vector)}) {
        keep(new TestEdge(gtype::kTransformDefinition, gcategory::kTransformDefinition,
                          exactWithVector, end, 1))
            ->attach();
    }
    exactWithVector->set_constraint_count(3);
    EXPECT_TRUE(exactWithVector->choose_construction(step, false));
    ASSERT_TRUE(exactWithVector->choose_construction(step, true));
    EXPECT_NE(dynamic_cast<SymConstructTranslationV*>(step.get()), nullptr);
    // The free exact translation gives its vector free variables.
    exactWithVector->set_constraint_count(0);
    ASSERT_TRUE(exactWithVector->choose_construction(step, true));
    EXPECT_NE(dynamic_cast<SymNullTranslationConstruction*>(step.get()), nullptr);

    // A plain transform has only the free step.
    auto* plain = keep(new gtransform(0));
    plain->set_constraint_count(2);
    EXPECT_FALSE(plain->choose_construction(step, false));
}

TEST(Transforms, ImageLookup) {
    Keep keep;
    auto* centre = keep(new gpoint(s_point(0, 0)));
    auto* rotation = keep(new grotation(s_point(0, 0), HBReal(kPi / 2)));
    keep(new TestEdge(gtype::kTransformDefinition, gcategory::kTransformDefinition, rotation,
                      centre, 2))
        ->attach();
    // The centre is its own image.
    EXPECT_EQ(FindTransformImage(*rotation, *centre), centre);

    auto* a = keep(new gpoint(s_point(1, 0)));
    auto* b = keep(new gpoint(s_point(0, 1)));
    EXPECT_EQ(FindTransformImage(*rotation, *a), nullptr);
    AddImagePair(keep, *rotation, *a, *b);
    EXPECT_EQ(FindTransformImage(*rotation, *a), b);
    // The image is not mapped back: a rotation is no involution.
    EXPECT_EQ(FindTransformImage(*rotation, *b), nullptr);

    // A reflection maps both ways, and keeps its axis.
    auto* axis = Line(keep, 0, 0);
    auto* reflection = keep(new greflection(axis->as_line()));
    keep(new TestEdge(gtype::kTransformDefinition, gcategory::kTransformDefinition, reflection,
                      axis, 2))
        ->attach();
    auto* c = keep(new gpoint(s_point(-1, 0)));
    AddImagePair(keep, *reflection, *a, *c);
    EXPECT_EQ(FindTransformImage(*reflection, *c), a);
    EXPECT_EQ(FindTransformImage(*reflection, *axis), axis);

    // Unlinking one half leaves no dangling partner.
    gimage* half = nullptr;
    for (gobject* h : a->incident_edges()->live()) {
        if (h->type_code() == gtype::kImage && static_cast<edge*>(h)->first() == rotation) {
            half = static_cast<gimage*>(h);
        }
    }
    ASSERT_NE(half, nullptr);
    gimage* partner = half->image_partner();
    half->unlink();
    EXPECT_EQ(partner->image_partner(), nullptr);
}

TEST(Transforms, DefinednessSaveAndSwap) {
    Keep keep;
    auto* rotation = keep(new grotation(s_point(1, 0), HBReal(kPi / 2)));
    EXPECT_TRUE(rotation->has_flag(gflag::kDefined));
    rotation->save_state();
    rotation->set_centre(s_point(5, 5));
    rotation->set_parameter(HBReal(1.0));
    rotation->rebuild();
    rotation->swap_saved_state();
    EXPECT_EQ(rotation->centre().x.GetValue(), 1.0);
    const s_point image = transform::ApplyToPoint(rotation->current_transform(), s_point(2, 0));
    EXPECT_NEAR(image.x.GetValue(), 1.0, 1e-12);
    EXPECT_NEAR(image.y.GetValue(), 1.0, 1e-12);
    // The map after apply_transform: t after current.
    rotation->apply_transform(transform::Translation(s_vector(1, 0)));
    const s_point moved = transform::ApplyToPoint(rotation->current_transform(), s_point(2, 0));
    EXPECT_NEAR(moved.x.GetValue(), 2.0, 1e-12);
    // A map with a non-finite determinant leaves the transform undefined.
    auto* dilatation = keep(new gdilatation(s_point(0, 0), HBReal(HBReal::Kind::PlusInfinity)));
    EXPECT_FALSE(dilatation->has_flag(gflag::kDefined));
    EXPECT_TRUE(dilatation->has_flag2(gflag2::kExists));
}

// The exact maps agree with the numeric maps on the images of points and lines.
TEST(Transforms, SymbolicImagesAgreeWithNumericImages) {
    RecordingVariableProvider provider;
    SymGeometricSolver solver{provider};
    Keep keep;
    const SymVector centre(SymScalar(1), SymScalar(2), false);
    const SymScalar third = PiConstant() / SymScalar(3);
    std::vector<gtransform*> transforms = {
        keep(new SymGRotation(&solver, centre, third)),
        keep(new SymGRotation(&solver, SymVector(SymScalar(0), SymScalar(0), false), third)),
        keep(new SymGDilatation(&solver, centre, SymScalar(3) / SymScalar(2))),
        keep(new SymGReflection(&solver, SymLine(SymScalar(3), SymScalar(4), SymScalar(-5), false),
                                &provider)),
        keep(new SymGTranslation(&solver, SymVector(SymScalar(-2), SymScalar(7), false))),
    };
    const SymPoint p(SymScalar(3), SymScalar(-4));
    const SymLine line(SymScalar(1), SymScalar(1), SymScalar(-1), false);
    for (gtransform* t : transforms) {
        SCOPED_TRACE(t->type_code());
        const SymTransform& exact = dynamic_cast<SymGTransform&>(*t).symbolic_transform();
        const s_point numeric = transform::ApplyToPoint(t->current_transform(), p.ToNumeric());
        const s_vector image = SymTransform::ApplyToPoint(exact, p).ToNumeric();
        EXPECT_NEAR(image.x.GetValue(), numeric.x.GetValue(), 1e-12);
        EXPECT_NEAR(image.y.GetValue(), numeric.y.GetValue(), 1e-12);
        // Lines: the image's point set, tested on two points of the numeric image line.
        const s_line numericLine = transform::ApplyToLine(t->current_transform(), line.ToNumeric());
        const s_line exactLine = SymTransform::ApplyToLine(exact, line).ToNumeric();
        const s_vector dir(-numericLine.n.y, numericLine.n.x);
        for (double s : {0.0, 5.0}) {
            const s_point onLine =
                s_point((HBReal(0.0) - numericLine.c) * numericLine.n + HBReal(s) * dir);
            EXPECT_NEAR((Dot(exactLine.n, onLine) + exactLine.c).GetValue(), 0.0, 1e-9);
        }
    }
    EXPECT_TRUE(dynamic_cast<SymGTransform&>(*transforms[4]).is_translation());
    EXPECT_TRUE(dynamic_cast<SymGTransform&>(*transforms[3]).is_reflection());
    EXPECT_TRUE(dynamic_cast<SymGTransform&>(*transforms[2]).is_dilatation());

    // A new exact parameter flows into the numeric map.
    auto* rotation = static_cast<SymGRotation*>(transforms[0]);
    rotation->set_symbolic_parameter(PiConstant() / SymScalar(2));
    rotation->rebuild_symbolic();
    EXPECT_NEAR(rotation->parameter().GetValue(), kPi / 2, 1e-15);
    // The angle is a quantity: its value scalar is the exact angle, and a number set on
    // it reaches the exact angle's value and the numeric angle.
    QuantitativeSymEdge& quantity = *rotation;
    EXPECT_EQ(quantity.value_scalar()->ToText(), rotation->symbolic_parameter().ToText());
    quantity.set_numeric_value(HBReal(0.25));
    EXPECT_EQ(rotation->symbolic_parameter().Value().GetValue(), 0.25);
    EXPECT_EQ(rotation->parameter().GetValue(), 0.25);
    EXPECT_EQ(quantity.measured_value().GetValue(), 0.25);
    // A dilatation measured at a tiny factor keeps its previous factor.
    auto* dilatation = static_cast<SymGDilatation*>(transforms[2]);
    AddImagePair(keep, *dilatation, *keep(new gpoint(s_point(5, 2))),
                 *keep(new gpoint(s_point(1, 2))));
    EXPECT_EQ(dilatation->measured_value().GetValue(), 1.5);
}

}  // namespace test_transforms
}  // namespace qb
