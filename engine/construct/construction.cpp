/*
 * Supplies the default behaviour of every construction step, the step of a free object, and the
 * symbolic kinds of that step, which give the object variables to compute with. In a free step,
 * prepare decides from the object's own numbers whether it exists, evaluate stores the symbolic
 * value, and after_evaluate hands solved edges to the provider's collector. The steps cooperate
 * through flags on the graph objects: a symbolic value recorded by one step is what lets a later
 * neighbour pass on the edge they share.
 */
#include "engine/construct/construction.h"

#include <stdexcept>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/expr/algebra_exception.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_vector.h"
#include "engine/graph/gbasic_geomobj.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/measure_tolerance.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/numeric/s_ellipse.h"

namespace qb {

// --- construction -----------------------------------------------------------------------

bool construction::takes_precedence() const { return false; }
bool construction::inputs_known() const { return true; }

// The copy must come before the clear. After a good run, one failure gives had = true and has =
// false, which marks the run that lost the solution; a second failure in a row gives false and
// false.
void construction::mark_undefined() {
    hadSolution_ = hasSolution_;
    hasSolution_ = false;
}

void construction::evaluate() {}
void construction::after_evaluate() {}
bool construction::has_solution() const { return true; }
bool construction::is_free_object_step() const { return false; }
void construction::set_output_freedom() {}
int32_t construction::output_freedom() const { return 0; }
void construction::prepare() {}
// Goes through the virtual prepare, so a step that overrides only prepare still chooses its branch
// here.
void construction::prepare_as_made() { prepare(); }
bool construction::has_solution_as_evaluated() const { return has_solution(); }
void construction::forget_kept_branch() {}

// Mirrors mark_undefined: the first success after a failure leaves had = false and has = true, and
// the next one makes both true.
void construction::record_success() noexcept {
    hadSolution_ = hasSolution_;
    hasSolution_ = true;
}

// Can be const because only the output vertex changes, not the step. The two bits live in separate
// flag words, hence the two setters; the solution flags are left alone.
void construction::clear_output() const {
    HBGObject output = output_object();
    if (!output) return;
    output->set_flag(gflag::kDefined, false);
    output->set_flag2(gflag2::kExists, false);
}

// --- null_construction ------------------------------------------------------------------

namespace {

// Whether a free object's own value is a place in the plane: a basic vertex (point,
// vector, line, circle) whose numbers are all usable. NaN or infinite coordinates, as a
// caller may pass them in, are no place. Other objects keep their own tests.
bool FreeValueIsUsable(const gobject& object) {
    const gbasic_geomobj* basic = object.as_basic_geomobj();
    // Objects that are not basic vertices pass unchecked, so their defined bit does not depend on
    // this test.
    if (basic == nullptr) return true;
    const geom_value& v = basic->current_value();
    switch (v.kind) {
        case kGeomPoint:
        case kGeomVector:
            // Only the numbers a kind uses are tested: a point (NaN, 3) fails, while whatever
            // stands in r2 of a point is ignored. A circle or line needs all three.
            return IsUsableNumber(v.r0) && IsUsableNumber(v.r1);
        case kGeomLine:
        case kGeomCircle:
            return IsUsableNumber(v.r0) && IsUsableNumber(v.r1) && IsUsableNumber(v.r2);
        default:
            return true;
    }
}

}  // namespace

null_construction::null_construction(gobject* object) : object_(object) {}

// True even when the object's value is unusable; prepare reports that on the object's own bits,
// where dependent steps look for it.
bool null_construction::inputs_known() const { return true; }
void null_construction::evaluate() {}
void null_construction::after_evaluate() {}
bool null_construction::has_solution() const { return true; }

void null_construction::set_output_freedom() {
    if (object_) object_->set_freedom(output_freedom());
}

int32_t null_construction::output_freedom() const { return 2; }

void null_construction::prepare() {
    if (!object_) return;
    // A free object is what it was given. Without a usable value it is neither there nor
    // defined, and every step that reads it finds its input unknown, so nothing built on
    // it is defined either.
    const bool usable = FreeValueIsUsable(*object_);
    // Both bits are written either way rather than only cleared, so an object whose numbers become
    // usable again returns at the next prepare.
    object_->set_flag2(gflag2::kExists, usable);
    object_->set_flag(gflag::kDefined, usable);
}

HBGObject null_construction::output_object() const { return object_; }
bool null_construction::is_free_object_step() const { return true; }

// --- SymConstruction --------------------------------------------------------------------

void SymConstruction::evaluate_symbolic(const HBGObject& output) {
    if (!output || !output->incident_edges()) return;
    SymbolicEvaluationHooks* hooks = nullptr;
    for (gobject* object : output->incident_edges()->live()) {
        if (!object->has_flag(gflag::kSolvedEdge) || !object->is_determining()) continue;
        auto* e = static_cast<edge*>(object);
        const gobject* other = e->other_end(output.get());
        // An edge is passed on only once its far end has a symbolic value. For an edge A-B with A
        // evaluated first and B not yet known, A's step skips it and B's step, finding A known,
        // collects it. An edge with no other end is collected at once.
        if (other && !other->has_flag(gflag::kSymbolicValueKnown)) continue;
        // Looked up on the first edge that qualifies, because hooks_of throws when the provider
        // has no collector; an output with nothing to hand over therefore works with any provider.
        if (!hooks) hooks = &hooks_of(*this);
        hooks->CollectConstraint(*e);
    }
}

SymbolicVariableProvider& SymConstruction::provider() const {
    if (!solver_) throw std::logic_error("symbolic construction step without a solver");
    return solver_->Variables();
}

SymbolicEvaluationHooks& SymConstruction::hooks_of(const SymConstruction& step) {
    SymbolicEvaluationHooks* hooks = SymbolicHooksOf(step.provider());
    if (!hooks) throw NotImplementedError("symbolic constraint collector of the variable provider");
    return *hooks;
}

// Unlike hooks_of, missing hooks are acceptable here: listening is optional, so callers must test
// the result for null.
SymbolicVariableNotifier* SymConstruction::notifier() const {
    SymbolicEvaluationHooks* hooks = SymbolicHooksOf(provider());
    return hooks ? hooks->Notifier() : nullptr;
}

// --- Symbolic free-object steps ---------------------------------------------------------

namespace {

// The symbolic part every object given to a free point, line or circle step has.
SymBasicGeomObj& symbolic_part_of(gobject& object) {
    SymBasicGeomObj* part = object.symbolic_part();
    if (!part) throw std::logic_error("free symbolic step on an object without an exact value");
    return *part;
}

}  // namespace

SymNullPointConstruction::SymNullPointConstruction(gobject* object, SymGeometricSolver* solver)
    : null_construction(object), SymConstruction(solver) {}

// Needs a non-null object. Plain points are finished inside the first branch; every other type is
// treated as a circle with a centre and a radius.
void SymNullPointConstruction::evaluate() {
    gobject& free = *object();
    SymbolicVariableProvider& variables = provider();
    if (free.type_code() == gtype::kPoint) {
        if (solver()->NumericOnly()) {
            // A numeric-only run (a drag's trial) only places objects, and the run after
            // it resets the provider and names every variable again: naming the point's
            // variables here would be thrown away (a fifth of a drag's trial).
            variables.PassFreePointNumerically();
            // Clearing the bit drops any value left from an earlier run, so neighbouring steps do
            // not collect edges to a point that has no variables in this run.
            free.set_flag(gflag::kSymbolicValueKnown, false);
            return;
        }
        variables.PlaceFreePoint(output_object());
        free.set_flag(gflag::kSymbolicValueKnown, true);
        return;
    }
    // A circle-like object: a free centre, and a free radius unless the radius is fixed.
    SymbolicVariableNotifier* listener = notifier();
    const SymPoint centre = variables.NewPointVariables(free.as_point());
    // One variable coordinate is enough to register the point; a centre whose coordinates are both
    // something other than variables is not announced.
    if (listener && (listener->IsVariable(centre.X()) || listener->IsVariable(centre.Y()))) {
        listener->RegisterPoint(free, centre);
    }
    SymBasicGeomObj& part = symbolic_part_of(free);
    // With a fixed radius only the centre is stored and no radius variable is made, so the radius
    // does not become an extra unknown.
    if (free.has_flag2(gflag2::kRadiusFixed)) {
        part.set_point(centre);
        return;
    }
    const SymScalar radius = variables.NewRVariable(free.numeric_value());
    if (listener && listener->IsVariable(radius)) listener->RegisterScalar(free, radius);
    part.set_circle(SymCircle(centre, radius));
}

void SymNullPointConstruction::after_evaluate() { evaluate_symbolic(output_object()); }

SymNullLineConstruction::SymNullLineConstruction(gobject* object, SymGeometricSolver* solver)
    : null_construction(object), SymConstruction(solver) {}

void SymNullLineConstruction::evaluate() {
    gobject& free = *object();
    const SymLine line = provider().NewLineVariables(free.as_line());
    symbolic_part_of(free).set_line(line);
    free.set_flag(gflag::kSymbolicValueKnown, true);
    SymbolicVariableNotifier* listener = notifier();
    // The notifier receives the line as one scalar, its equation form, and only if that form is
    // itself a variable.
    const SymScalar form = line.Equation(false);
    if (listener && listener->IsVariable(form)) listener->RegisterScalar(free, form);
}

void SymNullLineConstruction::after_evaluate() { evaluate_symbolic(output_object()); }

SymNullConicConstruction::SymNullConicConstruction(gobject* object, SymGeometricSolver* solver)
    : null_construction(object), SymConstruction(solver) {}

void SymNullConicConstruction::evaluate() {
    gobject& free = *object();
    s_ellipse conic;
    // Checked before anything is stored, so an object without a conic keeps its symbolic state
    // when this throws.
    if (!free.numeric_conic(conic)) {
        throw std::logic_error("free conic step on an object without a conic");
    }
    free.set_symbolic_conic(provider().NewConicVariables(&free, conic));
    free.set_flag(gflag::kSymbolicValueKnown, true);
}

void SymNullConicConstruction::after_evaluate() { evaluate_symbolic(output_object()); }

SymNullTranslationConstruction::SymNullTranslationConstruction(gobject* object,
                                                               SymGeometricSolver* solver)
    : null_construction(object), SymConstruction(solver) {}

void SymNullTranslationConstruction::evaluate() {
    gobject& free = *object();
    free.set_symbolic_vector(provider().NewVectorVariables(free.as_vector()));
}

void SymNullTranslationConstruction::after_evaluate() { evaluate_symbolic(output_object()); }

}  // namespace qb
