#include "engine/construct/construction.h"

#include "engine/expr/algebra_exception.h"

namespace qb {

// --- construction -----------------------------------------------------------------------

bool construction::takes_precedence() const { return false; }
bool construction::inputs_known() const { return true; }

void construction::mark_undefined() {
    hadSolution_ = hasSolution_;
    hasSolution_ = false;
}

void construction::evaluate() {}
void construction::after_evaluate() {}
bool construction::has_solution() const { return true; }
void construction::set_output_freedom() {}
int32_t construction::output_freedom() const { return 0; }
void construction::prepare() {}

void construction::record_success() noexcept {
    hadSolution_ = hasSolution_;
    hasSolution_ = true;
}

void construction::clear_output() const {
    HBGObject output = output_object();
    if (!output) return;
    output->set_flag(gflag::kDefined, false);
    output->set_flag2(gflag2::kExists, false);
}

// --- null_construction ------------------------------------------------------------------

null_construction::null_construction(gobject* object) : object_(object) {}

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
    object_->set_flag2(gflag2::kExists, true);
    object_->set_flag(gflag::kDefined, true);
}

HBGObject null_construction::output_object() const { return object_; }

// --- SymConstruction --------------------------------------------------------------------

void SymConstruction::evaluate_symbolic(const HBGObject&) {
    throw NotImplementedError("SymConstruction::evaluate_symbolic");
}

// --- Symbolic free-object steps ---------------------------------------------------------

SymNullPointConstruction::SymNullPointConstruction(gobject* object, SymGeometricSolver* solver)
    : null_construction(object), SymConstruction(solver) {}

void SymNullPointConstruction::evaluate() {
    throw NotImplementedError("SymNullPointConstruction::evaluate");
}

void SymNullPointConstruction::after_evaluate() { evaluate_symbolic(output_object()); }

SymNullLineConstruction::SymNullLineConstruction(gobject* object, SymGeometricSolver* solver)
    : null_construction(object), SymConstruction(solver) {}

void SymNullLineConstruction::evaluate() {
    throw NotImplementedError("SymNullLineConstruction::evaluate");
}

void SymNullLineConstruction::after_evaluate() { evaluate_symbolic(output_object()); }

SymNullConicConstruction::SymNullConicConstruction(gobject* object, SymGeometricSolver* solver)
    : null_construction(object), SymConstruction(solver) {}

void SymNullConicConstruction::evaluate() {
    throw NotImplementedError("SymNullConicConstruction::evaluate");
}

void SymNullConicConstruction::after_evaluate() { evaluate_symbolic(output_object()); }

SymNullTranslationConstruction::SymNullTranslationConstruction(gobject* object,
                                                               SymGeometricSolver* solver)
    : null_construction(object), SymConstruction(solver) {}

void SymNullTranslationConstruction::evaluate() {
    throw NotImplementedError("SymNullTranslationConstruction::evaluate");
}

void SymNullTranslationConstruction::after_evaluate() { evaluate_symbolic(output_object()); }

}  // namespace qb
