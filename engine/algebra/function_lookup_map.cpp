/*
 * Makes expressions share one function object per name. A walk over an expression asks each
 * applied function for its Consolidate; a generic function returns the table's entry or registers
 * itself, and a derivative passes the question to the function it derives. Registration also
 * supplies a default shape to an undefined generic function. The table must outlive the
 * consolidating functional, which holds it by reference.
 */
#include "engine/algebra/function_lookup_map.h"

#include <algorithm>

#include "engine/algebra/analysis_functionals.h"
#include "engine/algebra/function_definitions.h"
#include "engine/expr/nodes/function_application.h"

namespace qb {

// --- The table -------------------------------------------------------------------------

bool SymFunctionLookupMap::Lookup(const std::wstring& name, SymFunction& function) const {
    const auto found = entries_.find(name);
    if (found == entries_.end()) {
        // The output is cleared on a miss, so a handle the caller passed in cannot be mistaken for
        // a hit.
        function = SymFunction();
        return false;
    }
    function = found->second;
    return true;
}

bool SymFunctionLookupMap::Register(const SymFunction& function) {
    if (function.IsEmpty()) return false;
    const std::wstring name = function->NameText();
    // Runs before emplace so that Size() counts only earlier entries: the first function
    // registered gets n = 0, the next n = 1.
    GiveDefaultDefinition(function);
    return entries_.emplace(name, function).second;
}

void SymFunctionLookupMap::GiveDefaultDefinition(const SymFunction& function) const {
    auto* generic = dynamic_cast<SymGenericFunction*>(function.Get());
    if (generic == nullptr || generic->IsDefined()) return;
    const DefaultShape shape = generic->GetDefaultShape();
    const std::wstring name = generic->NameText();
    const int32_t n = Size();
    const SymFunction definition =
        shape.shape == 2
            ? MakeSineDefinition(name, n, shape.xMin, shape.xMax, shape.yMin, shape.yMax)
            : MakeBumpDefinition(name, n, shape.xMin, shape.xMax, shape.yMin, shape.yMax);
    generic->Define(definition);
}

// --- Consolidate of each function kind ---------------------------------------------------

SymFunction SymBaseFunction::Consolidate(SymFunctionLookupMap&) const { return Self(); }

SymFunction SymGenericFunction::Consolidate(SymFunctionLookupMap& table) const {
    SymFunction shared;
    if (table.Lookup(NameText(), shared)) return shared;
    const SymFunction self = Self();
    table.Register(self);
    return self;
}

SymFunction SymDerivativeFunction::Consolidate(SymFunctionLookupMap& table) const {
    if (function_.IsEmpty()) return Self();
    // Rebuilds the wrapper around the shared inner function; a second derivative recurses through
    // the first down to f, and the derivative itself gets no table entry.
    return SymFunction(new SymDerivativeFunction(function_->Consolidate(table)));
}

// --- Functionals -------------------------------------------------------------------------

void FunctionConsolidationFunctional::Visit(SymScalar& s) {
    auto* application = s.AsMutable<FunctionApplication>();
    if (application == nullptr || application->Function().IsEmpty()) return;
    // Operands come first, so in f(f(x)) with two separate f objects the inner one registers and
    // the outer is repointed to it.
    const SymFunction shared = application->Function()->Consolidate(table_);
    if (!shared.SameFunction(application->Function())) application->SetFunction(shared);
}

void FunctionNameListFunctional::Visit(SymScalar& s) {
    const auto* application = s.As<FunctionApplication>();
    if (application == nullptr || application->Function().IsEmpty()) return;
    if (application->Function()->FunctionKind() != SymBaseFunction::kGenericFunction) return;
    std::wstring name = application->Function()->NameText();
    // names_ is the caller's list, so names already in it before the walk are not added again.
    if (std::find(names_.begin(), names_.end(), name) == names_.end()) {
        names_.push_back(std::move(name));
    }
}

void ConsolidateVariablesAndFunctions(SymScalarLookupMap& variables,
                                      SymFunctionLookupMap& functions, SymScalar& expression) {
    VariableConsolidationFunctional consolidateVariables(variables);
    consolidateVariables.Apply(expression);
    FunctionConsolidationFunctional consolidateFunctions(functions);
    consolidateFunctions.Apply(expression);
}

}  // namespace qb
