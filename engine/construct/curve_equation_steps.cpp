/*
 * Refreshes the exact equations of a curve, either by having a locus compute its own or by copying
 * those carried by an equation edge. For the locus, prepare must run first, because inputs_known
 * tests the traced object it looks up. In both steps evaluate changes the equations and
 * after_evaluate then hands the curve to evaluate_symbolic. Dynamic casts pick the matching
 * classes, and a curve of another class keeps the equations it has.
 */
#include "engine/construct/curve_equation_steps.h"

#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/loci.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/symbolic/sym_curve_equations.h"
#include "engine/graph/symbolic/sym_gfunction.h"

namespace qb {
namespace {

// Accepts null, so callers may pass an empty handle's pointer. The two bits belong to different
// flag sets, hence the two setters.
void ClearDefinedAndExists(gobject* curve) {
    if (!curve) return;
    curve->set_flag(gflag::kDefined, false);
    curve->set_flag2(gflag2::kExists, false);
}

}  // namespace

// --- SymConstructLocus --------------------------------------------------------------------

SymConstructLocus::SymConstructLocus(SymGeometricSolver* solver, gobject* curve,
                                     gobject* dependencyEdge)
    : SymConstruction(solver), dependencyEdge_(dependencyEdge), curve_(curve) {}

// Lets go of the curve first and the edge last, the same order in which the members would be
// destroyed.
SymConstructLocus::~SymConstructLocus() {
    curve_ = HBGObject();
    traced_ = HBGObject();
    dependencyEdge_ = HBGObject();
}

// Without a prepare, or when the edge has no other end, the handle is empty and the answer is
// false, so a run marks the locus undefined instead of evaluating it.
bool SymConstructLocus::inputs_known() const {
    return traced_ && traced_->has_flag(gflag::kDefined);
}

void SymConstructLocus::mark_undefined() { ClearDefinedAndExists(curve_.get()); }

// The flags come after compute_equations, so if that throws, the curve is not declared defined
// with half-built equations.
void SymConstructLocus::evaluate() {
    auto* locus = dynamic_cast<SymGAbstractLocus*>(curve_.get());
    if (!locus) return;
    locus->compute_equations();
    locus->set_flag2(gflag2::kExists, true);
    locus->set_flag(gflag::kDefined, true);
    locus->set_flag(gflag::kSymbolicValueKnown, true);
}

// Has to follow evaluate, since it works on the curve that the new equations were just given to.
void SymConstructLocus::after_evaluate() { evaluate_symbolic(output_object()); }

void SymConstructLocus::set_output_freedom() {
    if (curve_) curve_->set_freedom(0);
}

int32_t SymConstructLocus::output_freedom() const { return 0; }

// An empty dependency edge yields an empty traced object instead of a dereference. A non-empty one
// must really be an edge, as the cast is unchecked.
void SymConstructLocus::prepare() {
    const auto* e = static_cast<const edge*>(dependencyEdge_.get());
    traced_ = HBGObject(e ? e->other_end(curve_.get()) : nullptr);
}

HBGObject SymConstructLocus::output_object() const { return curve_; }

// --- SymConstructFunctionEquation ---------------------------------------------------------

SymConstructFunctionEquation::SymConstructFunctionEquation(SymGeometricSolver* solver,
                                                           gobject* curve, gobject* equationEdge)
    : SymConstruction(solver), equationEdge_(equationEdge), curve_(curve) {}

SymConstructFunctionEquation::~SymConstructFunctionEquation() {
    curve_ = HBGObject();
    equationEdge_ = HBGObject();
}

void SymConstructFunctionEquation::mark_undefined() {
    ClearDefinedAndExists(curve_.get());
    construction::mark_undefined();
}

// The same edge object is asked for both kinds of equation, and a kind it does not offer comes
// back null. The curve's type code then chooses which of the two is used.
void SymConstructFunctionEquation::evaluate() {
    gobject* curve = curve_.get();
    if (!curve) return;
    const gobject* e = equationEdge_.get();
    const auto* function = dynamic_cast<const SymFunctionEquation*>(e);
    const auto* parametric = dynamic_cast<const SymParametricEquations*>(e);
    switch (curve->type_code()) {
        case gtype::kFunction:
            // Both casts must succeed: a function curve whose edge carries only parametric
            // equations keeps its present definition.
            if (auto* graph = dynamic_cast<SymGFunction*>(curve); graph && function) {
                graph->set_definition(function->curve_variable(), function->equation());
            }
            break;
        case gtype::kPolarFunction:
            if (auto* polar = dynamic_cast<SymGPolarFunction*>(curve); polar && function) {
                polar->set_definition(function->curve_variable(), function->equation());
            }
            break;
        case gtype::kParametricCurve:
        case gtype::kDraggableParametricCurve:
            if (!parametric) break;
            // Two type codes share this case, so the object's class decides the setter. A
            // draggable curve takes the x equation, y equation and parameter variable separately,
            // a plain one takes them bundled in a SymParametricCurve.
            if (auto* draggable = dynamic_cast<SymGDraggableParametricCurve*>(curve)) {
                draggable->set_equations(parametric->x_equation(), parametric->y_equation(),
                                         parametric->parameter_variable());
            } else if (auto* plain = dynamic_cast<SymGParametricCurve*>(curve)) {
                plain->set_equations_only(SymParametricCurve(parametric->x_equation(),
                                                             parametric->y_equation(),
                                                             parametric->parameter_variable()));
            }
            break;
        default:
            break;
    }
    curve->set_flag(gflag::kSymbolicValueKnown, true);
}

void SymConstructFunctionEquation::after_evaluate() { evaluate_symbolic(output_object()); }

// The equations are dictated by the edge, so the curve is left with no freedom of its own.
void SymConstructFunctionEquation::set_output_freedom() {
    if (curve_) curve_->set_freedom(0);
}

int32_t SymConstructFunctionEquation::output_freedom() const { return 0; }

HBGObject SymConstructFunctionEquation::output_object() const { return curve_; }

}  // namespace qb
