/*
 * Computes numeric transforms from the objects that define them, and reads a central transform's
 * centre back into a point. Evaluation copies the defining data into the transform vertex, has the
 * vertex rebuild its map, and then records success; the data must be in place before the rebuild.
 * The caller asks inputs_known first and calls evaluate only when it holds, since evaluate reads
 * its inputs unchecked.
 */
#include "engine/construct/transform_construction_steps.h"

#include "engine/construct/step_objects.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/transforms.h"
#include "engine/numeric/line_constructions.h"

namespace qb {

// --- transform_definition_step ---------------------------------------------------------------

transform_definition_step::transform_definition_step(gobject* definingObject,
                                                     gobject* transformObject)
    : output_step(transformObject), defining_(definingObject) {}

// A null defining object counts as missing. Existence is enough here, whereas the point pair step
// asks for defined points.
bool transform_definition_step::inputs_known() const { return defining_ && defining_->exists(); }

void transform_definition_step::mark_undefined() { clear_output(); }

// Subclasses call this last, after storing their centre, axis or vector. The cast is unchecked, so
// the output must be a gtransform.
void transform_definition_step::rebuild_transform() {
    static_cast<gtransform*>(output())->rebuild();
    record_success();
}

// --- construct_central_transform_p -----------------------------------------------------------

construct_central_transform_p::construct_central_transform_p(gobject* centrePoint,
                                                             gobject* transformObject)
    : transform_definition_step(centrePoint, transformObject) {}

// The cast is unchecked: the output has to be a rotation or a dilatation, the kinds that have a
// centre.
gcentral_transform& construct_central_transform_p::central() const {
    return *static_cast<gcentral_transform*>(output());
}

void construct_central_transform_p::evaluate() {
    central().set_centre(defining_object()->as_point());
    rebuild_transform();
}

// --- construct_reflection_l ------------------------------------------------------------------

construct_reflection_l::construct_reflection_l(gobject* mirrorLine, gobject* reflection)
    : transform_definition_step(mirrorLine, reflection) {}

greflection& construct_reflection_l::reflection() const {
    return *static_cast<greflection*>(output());
}

void construct_reflection_l::evaluate() {
    // With the mirror x = 2, the rebuilt map sends (5, 7) to (2 * 2 - 5, 7) = (-1, 7).
    reflection().set_axis(defining_object()->as_line());
    rebuild_transform();
}

// --- construct_translation_v -----------------------------------------------------------------

construct_translation_v::construct_translation_v(gobject* vectorObject, gobject* translation)
    : transform_definition_step(vectorObject, translation) {}

gtranslation& construct_translation_v::translation() const {
    return *static_cast<gtranslation*>(output());
}

void construct_translation_v::evaluate() {
    // A vector object from (1, 1) to (4, -1) gives (3, -2), which is also the image of the origin.
    translation().set_vector(defining_object()->as_vector());
    rebuild_transform();
}

// --- construct_reflection_p_p ----------------------------------------------------------------

construct_reflection_p_p::construct_reflection_p_p(gobject* a, gobject* b, gobject* reflection)
    : output_step(reflection), a_(a), b_(b) {}

greflection& construct_reflection_p_p::reflection() const {
    return *static_cast<greflection*>(output());
}

bool construct_reflection_p_p::inputs_known() const { return IsDefined(a_) && IsDefined(b_); }

void construct_reflection_p_p::evaluate() {
    greflection& mirror = reflection();
    // For (1, 2) and (4, -3) the axis passes through (2.5, -0.5) with its normal along (3, -5).
    // Coincident points fix no direction, so the present axis is passed in to supply one; it is
    // read before set_axis replaces it.
    mirror.set_axis(PerpendicularBisector(a_->as_point(), b_->as_point(), mirror.axis()));
    mirror.rebuild();
    record_success();
}

// --- construct_p_central_transform -----------------------------------------------------------

construct_p_central_transform::construct_p_central_transform(gobject* transformObject,
                                                             gobject* output)
    : output_step(output), transform_(transformObject) {}

bool construct_p_central_transform::inputs_known() const {
    return transform_ && transform_->exists();
}

void construct_p_central_transform::mark_undefined() { clear_output(); }

void construct_p_central_transform::evaluate() {
    // Only the stored centre is read, not the map, and the transform must be a central one for the
    // cast to hold.
    basic_output().store_point(static_cast<gcentral_transform*>(transform_.get())->centre());
    record_success();
}

}  // namespace qb
