/*
 * Builds the graph that ties value expressions to the variables they use, and solves it with a
 * fallback for plans that get stuck. AddExpression makes an expression vertex and links it to
 * variable vertices that are shared by node identity. Solve runs the base solver, which may call
 * FallbackHook; the hook fixes surplus free variables and lists them in fallbackFixed_. If that
 * list is not empty, Solve passes those variables through the assignment handler, solves again and
 * releases them. Assignment records carry values and fixed flags in and out of the graph.
 */
#include "engine/constraint/variable_engine.h"

#include <limits>

#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/sym_scalar_list.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

namespace {

// The live variable vertices of a list, in list order.
std::vector<gvariable*> VariablesOf(const gob_list& list) {
    std::vector<gvariable*> found;
    for (gobject* object : list.live()) {
        if (auto* v = dynamic_cast<gvariable*>(object)) found.push_back(v);
    }
    return found;
}

// Like VariablesOf, this returns a separate vector of plain pointers: it does not own the
// vertices, which have to stay in the graph while the result is used.
std::vector<gexpression*> ExpressionsOf(const gob_list& list) {
    std::vector<gexpression*> found;
    for (gobject* object : list.live()) {
        if (auto* e = dynamic_cast<gexpression*>(object)) found.push_back(e);
    }
    return found;
}

}  // namespace

// Both arrays get the same length, which ApplyAssignments relies on when it indexes fixed by the
// count of variables. A negative n counts as 0, and new slots are empty scalars that are not
// fixed.
void VariableAssignmentRecord::Resize(int32_t n) {
    const auto size = static_cast<size_t>(n < 0 ? 0 : n);
    variables.resize(size, SymScalar(nullptr));
    fixed.resize(size, 0);
}

void TestVariableAssignmentHandler::Assign(VariableAssignmentRecord&) {
    // The record already carries every variable's present value.
}

// --- Lifetime ------------------------------------------------------------------------------

VariableEngine::VariableEngine()
    : assignmentHandler_(std::make_unique<TestVariableAssignmentHandler>()) {}

VariableEngine::~VariableEngine() { Clear(); }

void VariableEngine::Clear() {
    ClearAll();
    // Emptied in place: the document's name spaces refer to the two maps.
    variables_ = SymScalarLookupMap();
    functions_.Clear();
    fallbackFixed_.clear_handles();
}

// A null handler is accepted: Solve then skips the call and applies the record with the values it
// was built with.
void VariableEngine::SetAssignmentHandler(std::unique_ptr<VariableAssignmentHandler> handler) {
    assignmentHandler_ = std::move(handler);
}

// --- Entering values -----------------------------------------------------------------------

bool VariableEngine::AddExpression(const SymScalar& expression, gexpression** out) {
    // Cleared before the early return below, so a caller that gets false also gets a null vertex.
    if (out != nullptr) *out = nullptr;
    SymScalarList all;
    expression.DeepVarList(all, false);
    OrderedSymScalarList ordered;
    ordered.InsertAll(all);
    // Nothing has been added to the graph yet, so a constant such as 3 + 4 leaves it unchanged.
    if (ordered.Count() == 0) return false;
    auto* vertex = new gexpression(expression);
    const HBGObject keep(vertex);
    AddObject(vertex);
    for (int32_t i = 0; i < ordered.Count(); ++i) {
        const SymScalar& variable = *ordered.At(i);
        // The variable's vertex is in the graph before the edge that joins it to the expression,
        // so both ends exist when the edge is added. Linearity is asked for one variable at a
        // time: a * b is linear in a and in b, a^2 is not linear in a.
        gvariable* v = GetOrCreateVariable(variable);
        const bool linear = expression.IsLinearIn(variable);
        AddObject(new variable_expression_dependency(v, vertex, linear));
    }
    if (out != nullptr) *out = vertex;
    return true;
}

gvariable* VariableEngine::GetOrCreateVariable(const SymScalar& variable) {
    if (gvariable* found = FindVariable(variable)) {
        // An existing vertex keeps its value and takes over just the sign code. 0 is skipped so
        // that an occurrence without a sign code does not erase one set earlier.
        const int32_t sign = variable.Node().StoredSignCode();
        if (sign != 0) found->value().MutableNode().SetSignCode(sign);
        return found;
    }
    SymScalar copy = variable;
    // The variable's number is the one its node stores, which every value naming it shares.
    // The handle's cached number need not be: a value edge keeps the figure's measure there,
    // and a vertex made from it would hold another number than the values write.
    if (const auto* node = copy.As<RVVariable>()) copy.SetCachedValue(node->StoredValue());
    // SetValue, unlike SetCachedValue above, reaches the shared node, so the user's variable
    // itself reads 1 afterwards. This applies only when the vertex is made; a variable already in
    // the graph may be at 0.
    if (copy.Value().GetValue() == 0.0 && copy.Value().IsFinite()) copy.SetValue(HBReal(1.0));
    auto* vertex = new gvariable(copy);
    AddObject(vertex);
    return vertex;
}

// Matches by node, not by name: two separate variables that are both called a would get two
// vertices. Callers share one node per name through the lookup maps.
gvariable* VariableEngine::FindVariable(const SymScalar& variable) const {
    for (gvariable* v : VariablesOf(Objects())) {
        if (v->value().SameNode(variable)) return v;
    }
    return nullptr;
}

bool VariableEngine::LookupScalar(const std::wstring& name, SymScalar& out) const {
    const gvariable* v = FindVariableNamed(name);
    if (v == nullptr) return false;
    // The caller gets a handle on the vertex's own node; when the name is not found, out is left
    // as it was.
    out = v->value();
    return true;
}

gvariable* VariableEngine::FindVariableNamed(const std::wstring& name) const {
    for (gvariable* v : VariablesOf(Objects())) {
        if (v->value().ToText(15) == name) return v;
    }
    return nullptr;
}

// --- Assignment records and functions ------------------------------------------------------

int32_t VariableEngine::CountVariables(const gob_list& list) {
    return static_cast<int32_t>(VariablesOf(list).size());
}

void VariableEngine::BuildAssignmentRecord(const gob_list& list, VariableAssignmentRecord& record) {
    const std::vector<gvariable*> variables = VariablesOf(list);
    record.Resize(static_cast<int32_t>(variables.size()));
    for (size_t i = 0; i < variables.size(); ++i) {
        record.variables[i] = variables[i]->value();
        // The number comes from the vertex, since the handle's cached one need not be current.
        record.variables[i].SetCachedValue(variables[i]->numeric_value());
        record.fixed[i] = variables[i]->is_fixed() ? 1 : 0;
    }
}

void VariableEngine::GetVariableValues(VariableAssignmentRecord& record) const {
    BuildAssignmentRecord(Objects(), record);
}

bool VariableEngine::ApplyAssignments(const VariableAssignmentRecord& record) {
    bool changed = false;
    for (int32_t i = 0; i < record.Count(); ++i) {
        const auto index = static_cast<size_t>(i);
        gvariable* v = FindVariable(record.variables[index]);
        if (v == nullptr) continue;
        const bool fixed = record.fixed[index] != 0;
        // Compared before the flag is cleared below; afterwards a fixed variable would look free
        // and count as changed.
        if (fixed != v->is_fixed()) changed = true;
        // The variable is freed for the moment so that a fixed one accepts the new value too, then
        // gets the record's flag. A variable fixed at 2 with a record of 9 and flag 1 ends at 9,
        // still fixed.
        v->SetFixed(false);
        v->set_value(record.variables[index].Value());
        v->SetFixed(fixed);
    }
    // Done once after the loop, so the expressions are evaluated with the whole set of new values
    // and not with a mixture.
    if (record.Count() > 0) ReevaluateExpressions();
    return changed;
}

// Empty functions are skipped. When the entry found is the very function passed in, as with a list
// taken from GetFunctions, it is not defined again, so it does not become its own body.
void VariableEngine::RegisterFunctions(const FunctionList& functions) {
    for (const auto& [function, name] : functions) {
        if (function.IsEmpty()) continue;
        const std::wstring text = name.GetText();
        SymFunction entry;
        if (!functions_.Lookup(text, entry)) {
            // A new name: a named function that the body defines.
            functions_.Register(SymFunction(new SymGenericFunction(name, function)));
            if (!functions_.Lookup(text, entry)) continue;
        }
        // The stored function takes the body in place: expressions that already refer to
        // it see the new body.
        if (!entry.SameFunction(function)) entry->Define(function);
    }
}

void VariableEngine::GetFunctions(FunctionList& out) const {
    out.clear();
    for (const auto& [text, function] : functions_.Entries()) {
        out.emplace_back(function, function->GetName());
    }
}

void VariableEngine::RefreshExpressions() {
    for (gexpression* e : ExpressionsOf(Objects())) e->Refresh();
}

void VariableEngine::ReevaluateExpressions() {
    for (gexpression* e : ExpressionsOf(Objects())) e->Reevaluate();
}

void VariableEngine::PinExpressionForDrag(gexpression* vertex) {
    PinForDrag(HBGObject(vertex));
    SetGraphChanged();
}

// --- Solving -------------------------------------------------------------------------------

gobject* VariableEngine::FallbackHook() {
    // Picks the unplanned expression with the smallest constraint count; on a tie the first in the
    // list wins. If there is none, the hook returns null and changes nothing.
    gexpression* chosen = nullptr;
    int32_t smallest = std::numeric_limits<int32_t>::max();
    for (gexpression* e : ExpressionsOf(Objects())) {
        if (e->has_flag(gflag::kPlanned)) continue;
        if (e->constraint_count() < smallest) {
            smallest = e->constraint_count();
            chosen = e;
        }
    }
    if (chosen == nullptr) return nullptr;
    // The count includes the pin's share, so dropping the pin must take off the same amount: with
    // a share of 2, a count of 3 becomes 1.
    if (chosen->has_pin(gpin::kPinned)) {
        chosen->set_pin(gpin::kPinned, false);
        chosen->add_to_constraint_count(-gpin::kPinCount);
    }
    // The variable kept free: the first with a linear edge, else the last one.
    std::vector<std::pair<gvariable*, bool>> candidates;
    if (const sorted_by_ce_type_gob_list* list = chosen->incident_edges()) {
        for (gobject* object : list->live()) {
            auto* d = dynamic_cast<variable_expression_dependency*>(object);
            // Planned edges and variables already fixed are passed over, so a repeated call works
            // only on what is still free.
            if (d == nullptr || d->has_flag(gflag::kPlanned)) continue;
            if (gvariable* v = d->variable(); v != nullptr && !v->is_fixed()) {
                candidates.emplace_back(v, d->linear());
            }
        }
    }
    // With one candidate nothing is fixed. For a + b, with a's edge first, a is kept and b fixed;
    // for a^2 + b the linear b is kept and a fixed.
    if (!candidates.empty()) {
        gvariable* keep = candidates.back().first;
        for (const auto& [v, linear] : candidates) {
            if (linear) {
                keep = v;
                break;
            }
        }
        for (const auto& [v, linear] : candidates) {
            if (v == keep) continue;
            v->SetFixed(true);
            // The list is the only record of which fixes belong to the fallback; Solve needs it to
            // release them.
            fallbackFixed_.append(v);
        }
    }
    // Unpinning and fixing change what can be planned, so the queue is filled afresh before the
    // next object is taken from it.
    QueueAll(false);
    return PopQueue();
}

graph_result VariableEngine::Solve() {
    // Emptied at the start and not at the end, so FallbackFixed can still be read after the solve,
    // and an earlier solve's fixes do not trigger a second pass here. It is not emptied between
    // the two passes, so fixes added in the second are released as well.
    fallbackFixed_.clear_handles();
    const graph_result first = constraint_engine::Solve();
    if (fallbackFixed_.count() == 0) return first;
    VariableAssignmentRecord record;
    BuildAssignmentRecord(fallbackFixed_, record);
    // The handler may change values and flags in the record, and the vertices take them in the
    // next step. With the default handler a variable fixed at 7 goes into the second solve at 7.
    if (assignmentHandler_) assignmentHandler_->Assign(record);
    ApplyAssignments(record);
    SetGraphChanged();
    const graph_result second = constraint_engine::Solve();
    // The fixes were the planner's, not the user's: release them, so that the user's
    // variables stay free and the next solve plans from the user's own flags.
    for (gvariable* v : VariablesOf(fallbackFixed_)) v->SetFixed(false);
    SetGraphChanged();
    return second;
}

}  // namespace qb
