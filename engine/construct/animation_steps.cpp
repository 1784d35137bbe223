/*
 * Puts an animated point on its path at the parameter held by the animation edge. The numeric step
 * stores the path's point, or marks the output undefined when a coordinate is unusable. The
 * symbolic step runs the numeric one first, then computes the point again from the exact
 * parameter, hands it to the output's symbolic part and moves the drawn point to its numeric
 * value.
 */
#include "engine/construct/animation_steps.h"

#include <cmath>

#include "engine/construct/step_objects.h"
#include "engine/graph/animation_edge.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_gcurve.h"

namespace qb {
namespace {

// A number a point can stand at: of finite kind and not an IEEE infinity or NaN held as one.
bool Usable(HBReal x) { return x.IsFinite() && std::isfinite(x.GetValue()); }

}  // namespace

// --- construct_p_animation ----------------------------------------------------------------

construct_p_animation::construct_p_animation(gobject* output, gobject* animationEdge)
    : construct_p_on_curve(output, animationEdge) {}

HBReal construct_p_animation::animation_parameter() const {
    const auto* animation = dynamic_cast<const ganimation*>(on_curve_edge());
    return animation ? animation->parameter() : HBReal(0.0);
}

void construct_p_animation::evaluate() {
    const s_point p = path()->point_at_parameter(animation_parameter());
    if (!Usable(p.x) || !Usable(p.y)) return mark_undefined();
    basic_output().store_point(p);
    record_success();
}

// --- SymConstructPAnimation ---------------------------------------------------------------

SymConstructPAnimation::SymConstructPAnimation(SymGeometricSolver* solver, gobject* output,
                                               gobject* animationEdge)
    : construct_p_animation(output, animationEdge), SymConstruction(solver) {}

void SymConstructPAnimation::evaluate() {
    construct_p_animation::evaluate();
    // The numeric step may just have marked the output undefined; the exact point is then not
    // computed and the symbolic flag is not set here.
    if (!IsDefined(HBGObject(path())) || !output()->has_flag(gflag::kDefined)) return;
    // The exact parameter: the animation's value scalar, else its number.
    auto* animation = dynamic_cast<SymAnimation*>(on_curve_edge());
    const SymScalar* exactParameter = animation ? animation->value_scalar() : nullptr;
    const SymScalar s = exactParameter && !exactParameter->IsEmpty()
                            ? *exactParameter
                            : SymScalar(animation_parameter());
    SymPoint p(SymScalar(0), SymScalar(0));
    // A symbolic curve answers for itself; another path is asked through its symbolic part.
    if (const auto* curve = dynamic_cast<const SymGCurve*>(path())) {
        p = curve->point_at(s);
    } else if (SymBasicGeomObj* part = path()->symbolic_part()) {
        p = part->point_at(s);
    }
    if (SymBasicGeomObj* part = output()->symbolic_part()) part->set_point(p);
    const s_point at = p.ToNumericPoint();
    const HBReal t = s.Value();
    // If the exact result has no usable number, the drawn point stays where the numeric step put
    // it and its curve parameter is not changed.
    if (Usable(at.x) && Usable(at.y) && Usable(t)) {
        gbasic_geomobj& point = basic_output();
        point.store_point(at);
        // Comes after store_point, so the place kept as previous is the new one.
        point.keep_current_as_previous();
        point.set_curve_parameter(t);
    }
    output()->set_flag(gflag::kSymbolicValueKnown, true);
}

void SymConstructPAnimation::after_evaluate() { evaluate_symbolic(output_object()); }

}  // namespace qb
