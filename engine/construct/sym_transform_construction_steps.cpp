/*
 * Carries exact geometry through transforms. Each evaluate() runs its numeric base step first;
 * four of the classes then give a transform vertex its exact centre, axis or vector, and the fifth
 * sends a source object's exact value through the map held by such a vertex. A transform's own
 * step therefore has to run before the image steps that read its map. The centre, reflection and
 * image steps stop after the numeric work when the vertex is not of a symbolic type.
 */
#include "engine/construct/sym_transform_construction_steps.h"

#include "engine/expr/algebra_exception.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_parametric_curve.h"
#include "engine/geometry/sym_transform.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/gsegment.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/symbolic/sym_gfunction.h"
#include "engine/graph/transforms.h"

namespace qb {
namespace {

// The exact position of a point-like object; its drawn position, as numbers, for an object
// without an exact part.
SymPoint ExactPointOf(gobject* object) {
    if (SymBasicGeomObj* part = object ? object->symbolic_part() : nullptr) {
        return part->to_point();
    }
    // This test must precede as_point(), which needs an object; a null one counts as the exact
    // origin.
    if (!object) return SymPoint(SymScalar(0), SymScalar(0));
    const s_point p = object->as_point();
    return SymPoint(SymScalar(p.x), SymScalar(p.y));
}

// Unlike ExactPointOf, this does not fall back on drawn numbers: a null object or one without a
// part gives the line of a newly made line part, which is why the solver is needed here.
SymLine ExactLineOf(gobject* object, SymGeometricSolver* solver) {
    if (SymBasicGeomObj* part = object ? object->symbolic_part() : nullptr) return part->to_line();
    return SymBasicGeomObj(solver, gtype::kLine).to_line();
}

// The exact vector of a vector object: its second endpoint's exact position minus its
// first's. An object that is no segment gives its own exact vector value.
SymVector ExactVectorOf(gobject* object) {
    // Endpoints (1, 2) and (4, 6) give the vector (3, 4). The cast of a null object yields null,
    // so that case passes on to the tests below.
    if (const auto* segment = dynamic_cast<const gsegment*>(object)) {
        return ExactPointOf(segment->second_endpoint()) - ExactPointOf(segment->first_endpoint());
    }
    if (SymBasicGeomObj* part = object ? object->symbolic_part() : nullptr) {
        return part->vector_value();
    }
    // With no object or no exact part the vector is zero, which as a translation moves nothing.
    return SymVector(SymScalar(0), SymScalar(0), false);
}

}  // namespace

// --- SymConstructCentralTransformP -----------------------------------------------------------

SymConstructCentralTransformP::SymConstructCentralTransformP(SymGeometricSolver* solver,
                                                             gobject* centrePoint,
                                                             gobject* transformObject)
    : construct_central_transform_p(centrePoint, transformObject), SymConstruction(solver) {}

void SymConstructCentralTransformP::evaluate() {
    construct_central_transform_p::evaluate();
    // The step also accepts a vertex without exact data; that one keeps just the numeric result.
    auto* exact = dynamic_cast<SymGCentralTransform*>(output());
    if (!exact) return;
    // The centre goes in before the rebuild, because the exact map is made from it; in the other
    // order the map would still belong to the previous centre.
    exact->set_symbolic_centre(ExactPointOf(defining_object()));
    exact->rebuild_symbolic();
}

void SymConstructCentralTransformP::after_evaluate() { evaluate_symbolic(output_object()); }

// --- SymConstructReflectionL -----------------------------------------------------------------

SymConstructReflectionL::SymConstructReflectionL(SymGeometricSolver* solver, gobject* mirrorLine,
                                                 gobject* reflection)
    : construct_reflection_l(mirrorLine, reflection), SymConstruction(solver) {}

void SymConstructReflectionL::evaluate() {
    construct_reflection_l::evaluate();
    auto* exact = dynamic_cast<SymGReflection*>(output());
    if (!exact) return;
    // As with the centre, the axis must be stored before the map is rebuilt from it.
    exact->set_symbolic_axis(ExactLineOf(defining_object(), solver()));
    exact->rebuild_symbolic();
}

void SymConstructReflectionL::after_evaluate() { evaluate_symbolic(output_object()); }

// --- SymConstructReflectionPP ----------------------------------------------------------------

SymConstructReflectionPP::SymConstructReflectionPP(SymGeometricSolver* solver, gobject* a,
                                                   gobject* b, gobject* reflection)
    : construct_reflection_p_p(a, b, reflection), SymConstruction(solver) {}

void SymConstructReflectionPP::evaluate() {
    construct_reflection_p_p::evaluate();
    auto* exact = dynamic_cast<SymGReflection*>(output());
    if (!exact) return;
    // The mirror that swaps two points is their perpendicular bisector: (0, 0) and (4, 0) give the
    // line x = 2. It is computed anew from both exact points on each run, so it follows them when
    // they move.
    exact->set_symbolic_axis(
        solver()->PerpendicularBisector(ExactPointOf(first()), ExactPointOf(second())));
    exact->rebuild_symbolic();
}

void SymConstructReflectionPP::after_evaluate() { evaluate_symbolic(output_object()); }

// --- SymConstructTranslationV ----------------------------------------------------------------

SymConstructTranslationV::SymConstructTranslationV(SymGeometricSolver* solver,
                                                   gobject* vectorObject, gobject* translation)
    : construct_translation_v(vectorObject, translation), SymConstruction(solver) {}

// No cast is needed here, unlike in the centre and axis steps, since the output's declared type
// already accepts an exact vector.
void SymConstructTranslationV::evaluate() {
    construct_translation_v::evaluate();
    // The translation takes the exact vector and rebuilds both maps from it.
    output()->set_symbolic_vector(ExactVectorOf(defining_object()));
}

void SymConstructTranslationV::after_evaluate() { evaluate_symbolic(output_object()); }

// --- SymConstructTransformationImage ---------------------------------------------------------

SymConstructTransformationImage::SymConstructTransformationImage(SymGeometricSolver* solver,
                                                                 gobject* transformObject,
                                                                 gobject* known, gobject* output,
                                                                 int32_t useInverse)
    : construct_transformation_image(transformObject, known, output, useInverse),
      SymConstruction(solver) {}

// The source's type picks the route, and the first route that completes returns. The order matters
// for function graphs: one that cannot stay a graph falls through to the parametric route.
void SymConstructTransformationImage::evaluate() {
    construct_transformation_image::evaluate();
    const auto* exact = dynamic_cast<const SymGTransform*>(transform_object());
    if (!exact) return;
    const bool inverse = use_inverse();
    const SymTransform& t = exact->symbolic_transform();
    // The map is returned by value and the inverse is built only when a route asks for it. The
    // graph routes and the last one do not call this; they pass the inverse flag on instead.
    const auto map = [&] { return inverse ? t.Inverse() : t; };
    gobject* source = known();

    // Conics: the exact conic mapped.
    if (const auto* conic = dynamic_cast<const SymGBasicEllipse*>(source)) {
        // The image starts as a copy, so transforming it leaves the source conic untouched.
        SymEllipse image = conic->symbolic_value();
        image.Transform(map());
        output()->set_symbolic_conic(image);
        return;
    }
    // Function graphs: a translation or a dilatation keeps a graph.
    if (const auto* graph = dynamic_cast<const SymGFunction*>(source)) {
        // If the output is not a function graph, target is null, both branches are skipped and the
        // parametric route takes over.
        auto* target = dynamic_cast<SymGFunction*>(output());
        if (target && exact->is_translation()) {
            const auto& translation = static_cast<const SymGTranslation&>(*exact);
            // The vector is passed as stored, together with the flag. Negating it here too would
            // reverse the direction twice.
            return graph->set_as_translated_image(*target, translation.symbolic_vector(), inverse);
        }
        if (target && exact->is_dilatation()) {
            const auto& dilatation = static_cast<const SymGDilatation&>(*exact);
            return graph->set_as_dilated_image(*target, SymPoint(dilatation.symbolic_centre()),
                                               dilatation.symbolic_parameter(), inverse);
        }
    }
    // Parametric curves, polar curves and loci (and a function graph under any other map,
    // which becomes the parametric curve of its graph): the equations mapped over the
    // source's range.
    if (const auto* curve = dynamic_cast<const SymGAbstractParametricCurve*>(source)) {
        auto* target = dynamic_cast<SymGParametricCurve*>(output());
        if (!target) return;
        const SymParametricCurve equations(curve->x_expression(), curve->y_expression(),
                                           curve->parameter_variable());
        target->set_equations_only(equations.Transformed(map()));
        // The map moves the curve's points and not its parameter, so a source running over [-3, 3]
        // gives an image over [-3, 3] in the same variable.
        target->set_bounds(curve->start(), curve->end());
        return;
    }
    // Every other object: its exact value mapped into the output's.
    SymBasicGeomObj* from = source->symbolic_part();
    SymBasicGeomObj* into = output()->symbolic_part();
    // Both objects need an exact part, otherwise only the numeric image is updated. The
    // orientation sign comes from the numeric step, so this must stay after the base evaluate()
    // for an exact line's normal to agree with the drawn one.
    if (from && into) from->transform_value_into(*into, t, inverse, orientation_sign());
}

void SymConstructTransformationImage::after_evaluate() { evaluate_symbolic(output_object()); }

std::unique_ptr<construction> MakeSymTransformationImage(SymGeometricSolver* solver,
                                                         gobject* output, gobject* imageEdge) {
    // The edge alone supplies the transform, the known object and the direction. The output is not
    // compared with them, so the caller must pass the half of the pair that is to be solved.
    const image_step_inputs in = ImageStepInputs(imageEdge, "SymConstructTransformationImage");
    return std::make_unique<SymConstructTransformationImage>(solver, in.transformObject, in.known,
                                                             output, in.useInverse);
}

}  // namespace qb
