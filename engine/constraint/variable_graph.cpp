/*
 * Plans and carries out the updates between variables and the expressions that use them. Each
 * vertex answers choose_construction with a step that keeps, evaluates or solves it, judging by
 * its constraint count, its flags and the directions of its open dependency edges. Once an edge of
 * an expression is applied, the open ones are turned so that no variable can be solved through
 * them. The steps work on the scalar nodes themselves, so trial numbers set during a solve stay in
 * the variable until a final one is written.
 */
#include "engine/constraint/variable_graph.h"

#include <cmath>
#include <vector>

#include "engine/algebra/numeric/root_finder.h"
#include "engine/algebra/sym_scalar_function.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

namespace {

// Serves two tests: the smallest slope a linear solve will divide by, and the residual below which
// a variable already fits its expression and is left alone.
constexpr double kSolveTolerance = 1e-8;

// The live incident edges that the planner has not closed, in list order.
std::vector<variable_expression_dependency*> OpenDependencies(const gobject& object) {
    std::vector<variable_expression_dependency*> open;
    if (const sorted_by_ce_type_gob_list* list = object.incident_edges()) {
        for (gobject* e : list->live()) {
            if (e->has_flag(gflag::kPlanned)) continue;
            if (auto* d = dynamic_cast<variable_expression_dependency*>(e)) open.push_back(d);
        }
    }
    return open;
}

RVVariable* VariableNode(const SymScalar& variable) { return variable.AsMutable<RVVariable>(); }

}  // namespace

// --- gSymScalar ----------------------------------------------------------------------------

gSymScalar::gSymScalar(const SymScalar& value) : value_(value), number_(value.Value()) {}

void gSymScalar::set_value(HBReal value) {
    value_.SetValue(value);
    number_ = value;
}

// --- gvariable -----------------------------------------------------------------------------

gvariable::gvariable(const SymScalar& variable) : gSymScalar(variable) {
    // A scalar that is no RVVariable node gives null here, and the vertex then stays unfixed.
    if (const RVVariable* node = VariableNode(value_)) fixed_ = node->IsFixed();
}

int32_t gvariable::type_code() const { return gtype::kVariable; }

void gvariable::SetFixed(bool fixed) {
    fixed_ = fixed;
    if (RVVariable* node = VariableNode(value_)) node->SetFixed(fixed);
}

void gvariable::set_value(HBReal value) {
    if (!fixed_) gSymScalar::set_value(value);
}

// With create false this only answers whether a step exists and leaves out alone. The zero count
// is tested before the fixed flag, so a fixed variable with nothing open still gets its keeping
// step.
bool gvariable::choose_construction(std::unique_ptr<construction>& out, bool create) {
    if (constraint_count() == 0) {
        if (create) out = std::make_unique<null_variable_construction>(this);
        return true;
    }
    // Solving uses up the one condition a variable can meet. With two open, or when fixed, it has
    // to wait until expressions take edges away.
    if (constraint_count() != 1 || fixed_) return false;
    const std::vector<variable_expression_dependency*> open = OpenDependencies(*this);
    if (open.empty() || !open.front()->allows_construction_of(this)) return false;
    if (create) {
        variable_expression_dependency* e = open.front();
        out = std::make_unique<construct_gvariable_from_expression>(this, e->expression(),
                                                                    e->linear());
    }
    return true;
}

// --- gexpression ---------------------------------------------------------------------------

gexpression::gexpression(const SymScalar& expression) : gSymScalar(expression) {
    set_pin(gpin::kMayPin, true);
}

int32_t gexpression::type_code() const { return gtype::kExpression; }

void gexpression::set_value(HBReal value) {
    value_.SetCachedValue(value);
    number_ = value;
}

// Tells whether the expression may be evaluated now instead of being kept open to solve a
// variable. For an unpinned x + y with count 2, where both variables are unfixed and have no other
// constraint, solvable is 2 and the answer is false; with y fixed it is 1 and the answer is true.
bool gexpression::IsReady() {
    if (applied_ || constraint_count() <= 1) return true;
    if (has_pin(gpin::kFixed | gpin::kPinned)) return false;
    int32_t solvable = 0;
    for (variable_expression_dependency* e : OpenDependencies(*this)) {
        gvariable* v = e->variable();
        if (v != nullptr && !v->is_fixed() && v->constraint_count() <= 1) ++solvable;
    }
    return solvable <= 1;
}

bool gexpression::choose_construction(std::unique_ptr<construction>& out, bool create) {
    bool ready = IsReady();
    for (variable_expression_dependency* e : OpenDependencies(*this)) {
        if (!e->allows_construction_of(this)) return false;
        // An edge turned to direction 1 can no longer yield its variable, so the expression is the
        // one end left to construct and counts as ready whatever IsReady said.
        if (!e->allows_other_end_of(this)) ready = true;
    }
    if (ready) {
        if (create) {
            if (constraint_count() == 0) {
                out = std::make_unique<null_construction>(this);
            } else {
                out = std::make_unique<construct_gexpression>(this);
            }
        }
        return true;
    }
    // An expression held by its pin flags keeps its value, but only at a count of exactly 2; with
    // more open the planner gets no step yet.
    if (constraint_count() != 2 || !has_pin(gpin::kFixed | gpin::kPinned)) return false;
    if (create) out = std::make_unique<null_construction>(this);
    return true;
}

void gexpression::edge_applied(edge&, GraphEngineServices&, int32_t) {
    applied_ = true;
    for (variable_expression_dependency* e : OpenDependencies(*this)) e->set_direction(1);
    // The pin bit and its share of the constraint count go together; clearing just the bit would
    // leave the expression looking more constrained than it is.
    if (has_pin(gpin::kPinned)) {
        set_pin(gpin::kPinned, false);
        add_to_constraint_count(-gpin::kPinCount);
    }
}

int32_t gexpression::released_weight() {
    if (!has_pin(gpin::kPinned)) return -1;
    // The bit has to be off during the query because IsReady refuses a pinned expression whose
    // count is above 1.
    set_pin(gpin::kPinned, false);
    std::unique_ptr<construction> unused;
    const bool hasStep = choose_construction(unused, false);
    set_pin(gpin::kPinned, true);
    return hasStep ? constraint_count() : -1;
}

void gexpression::reset_planning_state() {
    gSymScalar::reset_planning_state();
    applied_ = false;
    if (const sorted_by_ce_type_gob_list* list = incident_edges()) {
        // Takes the planned edges too, unlike OpenDependencies, because an edge turned by
        // edge_applied and closed later also needs its default direction back.
        for (gobject* e : list->live()) {
            if (auto* d = dynamic_cast<variable_expression_dependency*>(e)) {
                d->set_direction(d->default_direction());
            }
        }
    }
}

void gexpression::Reevaluate() { value_.Reevaluate(); }

// Reevaluate leaves number_ as it was, so numeric_value() follows a recomputed expression only
// after this call.
void gexpression::Refresh() { number_ = value_.Value(); }

// --- variable_expression_dependency --------------------------------------------------------

variable_expression_dependency::variable_expression_dependency(gvariable* variable,
                                                               gexpression* expression, bool linear)
    : edge(variable, expression), linear_(linear) {
    set_weight(1);
}

gvariable* variable_expression_dependency::variable() const {
    return static_cast<gvariable*>(first());
}

gexpression* variable_expression_dependency::expression() const {
    return static_cast<gexpression*>(second());
}

bool variable_expression_dependency::allows_construction_of(const gobject* v) const {
    return direction_ == 0 || v == second();
}

bool variable_expression_dependency::allows_other_end_of(const gobject* v) const {
    return direction_ == 0 || v == first();
}

// --- Steps ---------------------------------------------------------------------------------

null_variable_construction::null_variable_construction(gvariable* variable) : variable_(variable) {}

HBGObject null_variable_construction::output_object() const { return variable_; }

construct_gexpression::construct_gexpression(gexpression* expression) : expression_(expression) {}

bool construct_gexpression::inputs_known() const {
    const auto* e = static_cast<const gexpression*>(expression_.get());
    return !e->value().IsTag(NodeTag::Variable);
}

void construct_gexpression::evaluate() {
    static_cast<gexpression*>(expression_.get())->Reevaluate();
    record_success();
}

HBGObject construct_gexpression::output_object() const { return expression_; }

construct_gvariable_from_expression::construct_gvariable_from_expression(gvariable* variable,
                                                                         gexpression* expression,
                                                                         bool linear)
    : variable_(variable), expression_(expression), linear_(linear) {}

HBGObject construct_gvariable_from_expression::output_object() const { return variable_; }

HBReal construct_gvariable_from_expression::SolvedValue(const SymScalar& e, const SymScalar& v,
                                                        HBReal x0, HBReal target) const {
    if (linear_) {
        // Two samples give the line f0 + slope * v. For 2v + 3 and target 11, f0 is 3, f1 is 5,
        // the slope is 2 and the result is (11 - 3) / 2 = 4.
        const HBReal f0 = e.SetVariableValue(v, HBReal(0.0));
        const HBReal f1 = e.SetVariableValue(v, HBReal(1.0));
        const HBReal slope = f1 - f0;
        // An expression that hardly changes with v, or has no bounded value at 0 or 1, cannot be
        // solved this way, and the starting value is returned.
        if (!slope.IsBounded() || !f0.IsBounded() ||
            std::fabs(slope.GetValue()) < kSolveTolerance) {
            return x0;
        }
        return (target - f0) / slope;
    }
    // The search looks for a zero, so the target is subtracted first.
    SymScalarFunction f(e - SymScalar(target), v);
    UnknownDomainBisectionRootFinder finder(f, HBReal(0.0), HBReal(100.0), HBReal(1e-4),
                                            HBReal(1e-4), 3, HBReal(100.0), 0);
    HBReal root;
    constexpr int kRootFound = 2;
    return finder.SolveNumerically(root) == kRootFound ? root : x0;
}

void construct_gvariable_from_expression::evaluate() {
    auto* variable = static_cast<gvariable*>(variable_.get());
    auto* expression = static_cast<gexpression*>(expression_.get());
    // Success is recorded up front: a fixed variable, one that already fits and one without a
    // solution all count as a completed step.
    record_success();
    // Leaving before any trial matters, since gvariable::set_value would ignore the final write
    // for a fixed variable.
    if (variable->is_fixed()) return;
    const SymScalar& v = variable->value();
    const SymScalar& e = expression->value();
    const RVVariable* node = VariableNode(v);
    const HBReal x0 = node != nullptr ? node->StoredValue() : v.Value();
    // The target is the vertex's own number, which the trial evaluations below do not touch.
    const HBReal target = expression->numeric_value();
    if (std::fabs((e.SetVariableValue(v, x0) - target).GetValue()) < kSolveTolerance) return;
    const HBReal x = SolvedValue(e, v, x0, target);
    // The trial evaluations moved the node; it takes the solution (or its old value).
    variable->set_value(x);
    // Has to follow set_value, so that the cached numbers come from the final x and not from the
    // last trial.
    expression->Reevaluate();
}

}  // namespace qb
