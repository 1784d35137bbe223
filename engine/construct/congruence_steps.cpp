#include "engine/construct/congruence_steps.h"

#include <cstring>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/construct/step_objects.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/graph/congruences.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/gobject.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/line_through_points.h"

namespace qb {
namespace {

// The exact position of a point-like object; its drawn position, as numbers, for an object
// without an exact part.
SymPoint ExactCongruentPointOf(gobject* object) {
    if (SymBasicGeomObj* part = object ? object->symbolic_part() : nullptr) {
        return part->to_point();
    }
    if (!object) return SymPoint(SymScalar(0), SymScalar(0));
    const s_point p = object->as_point();
    return SymPoint(SymScalar(p.x), SymScalar(p.y));
}

}  // namespace

// --- construct_congruence_midpoint -----------------------------------------------------------

construct_congruence_midpoint::construct_congruence_midpoint(gobject* a, gobject* b,
                                                             gobject* congruence)
    : output_step(congruence), a_(a), b_(b) {}

bool construct_congruence_midpoint::inputs_known() const { return IsDefined(a_) && IsDefined(b_); }

void construct_congruence_midpoint::evaluate() {
    const s_point a = a_->as_point();
    const s_point b = b_->as_point();
    // Every point is as far from A as from B once the two have met, so the solve's last
    // bits, not the figure, would set the bisector's direction: a point placed on it and on
    // another line through the met point then landed some 1e-9 away, a segment to it took
    // a direction of its own, and its angles stopped matching their constraints. The line
    // keeps its direction and goes through the point where they met.
    const s_line bisector = SegmentEndsMet(a, b) ? s_line(output()->as_line().n, a)
                                                 : PerpendicularBisector(a, b, output()->as_line());
    basic_output().set_line_value(bisector);
    record_success();
}

void construct_congruence_midpoint::prepare() {
    if (inputs_known()) evaluate();
    set_attention(false);
}

// --- construct_congruence_endpoint -----------------------------------------------------------

construct_congruence_endpoint::construct_congruence_endpoint(gobject* a, gobject* b, gobject* c,
                                                             gobject* auxiliary,
                                                             gobject* congruence)
    : output_step(congruence), a_(a), b_(b), c_(c), auxiliary_(auxiliary) {}

bool construct_congruence_endpoint::inputs_known() const {
    return IsDefined(a_) && IsDefined(b_) && IsDefined(c_);
}

void construct_congruence_endpoint::mark_undefined() {
    construction::mark_undefined();
    if (auxiliary_) auxiliary_->set_flag(gflag::kDefined, false);
    output()->set_flag2(gflag2::kExists, false);
}

void construct_congruence_endpoint::evaluate() {
    // The missing endpoint lies at the copied length from C.
    auxiliary_->set_value(Distance(b_->as_point(), a_->as_point()));
    basic_output().store_point(c_->as_point());
    record_success();
}

void construct_congruence_endpoint::prepare() {
    if (inputs_known()) evaluate();
    set_attention(false);
}

// --- Symbolic forms --------------------------------------------------------------------------

SymConstructCongruenceMidpoint::SymConstructCongruenceMidpoint(SymGeometricSolver* solver,
                                                               gobject* a, gobject* b,
                                                               gobject* congruence)
    : construct_congruence_midpoint(a, b, congruence), SymConstruction(solver) {}

void SymConstructCongruenceMidpoint::prepare() {
    provider().Reset();
    construct_congruence_midpoint::prepare();
}

void SymConstructCongruenceMidpoint::evaluate() {
    construct_congruence_midpoint::evaluate();
    if (!output()->has_flag(gflag::kDefined)) return;
    if (SymBasicGeomObj* part = output()->symbolic_part()) {
        part->set_line(
            solver()->PerpendicularBisector(ExactCongruentPointOf(first()), ExactCongruentPointOf(second())));
    }
    output()->set_flag(gflag::kSymbolicValueKnown, true);
}

void SymConstructCongruenceMidpoint::after_evaluate() { evaluate_symbolic(output_object()); }

SymConstructCongruenceEndpoint::SymConstructCongruenceEndpoint(SymGeometricSolver* solver,
                                                               gobject* a, gobject* b, gobject* c,
                                                               gobject* auxiliary,
                                                               gobject* congruence)
    : construct_congruence_endpoint(a, b, c, auxiliary, congruence), SymConstruction(solver) {}

void SymConstructCongruenceEndpoint::prepare() {
    provider().Reset();
    construct_congruence_endpoint::prepare();
}

void SymConstructCongruenceEndpoint::evaluate() {
    construct_congruence_endpoint::evaluate();
    if (!output()->has_flag(gflag::kDefined)) return;
    // The exact length of the segment being copied, as the provider measures two points.
    const SymScalar d = (ExactCongruentPointOf(b()) - ExactCongruentPointOf(a())).Length();
    // The locus's numbers stay the numeric step's, taken from the inputs' numbers: those
    // are what the endpoint's own step and every check of the figure read. The two agree
    // to the last places after an edit, but not in a figure just read, whose numbers stand
    // as read while its exact values are derived anew from the free objects: the file's
    // rounding, carried through the figure, sets them apart by up to about 1e-8. A locus
    // taken from the exact values would then move an endpoint that the numbers read place
    // correctly, and the file saved next would reopen with other last digits.
    SetEndpointExactValue(*auxiliary(), d);
    // The segment being built (C to the endpoint the auxiliary distance locates) has the
    // exact length d: the provider keeps it as a helper distance for later steps.
    if (gobject* end = static_cast<edge*>(auxiliary())->other_end(output()); end && end != c()) {
        provider().AddAuxiliaryDistance(c(), end, d);
    }
    if (SymBasicGeomObj* part = output()->symbolic_part()) part->set_point(ExactCongruentPointOf(c()));
    output()->set_flag(gflag::kSymbolicValueKnown, true);
}

void SymConstructCongruenceEndpoint::after_evaluate() { evaluate_symbolic(output_object()); }

// --- The congruence objects' choice ------------------------------------------------------------

std::unique_ptr<construction> MakeCongruenceStep(gcongruence& congruence) {
    const congruence_step step = congruence.planned_step();
    if (!step.name) return nullptr;
    gobject* const* in = step.inputs;
    SymGeometricSolver* solver =
        congruence.symbolic_part() ? congruence.symbolic_part()->solver() : nullptr;
    const bool midpoint = std::strstr(step.name, "idpoint") != nullptr;
    if (midpoint) {
        if (congruence.is_symbolic()) {
            return std::make_unique<SymConstructCongruenceMidpoint>(solver, in[0], in[1],
                                                                    &congruence);
        }
        return std::make_unique<construct_congruence_midpoint>(in[0], in[1], &congruence);
    }
    if (congruence.is_symbolic()) {
        return std::make_unique<SymConstructCongruenceEndpoint>(solver, in[0], in[1], in[2], in[3],
                                                                &congruence);
    }
    return std::make_unique<construct_congruence_endpoint>(in[0], in[1], in[2], in[3], &congruence);
}

}  // namespace qb
