/*
 * Keeps the document's function records in step with the functions of the engine. Refresh and
 * Purge read the engine into the records; ApplyVariable and ApplyAll carry the records'
 * definitions back. A record's value is a function application, so its definition is reached by
 * unwrapping the function, asking it for its definition and applying that to X. SetDefinition and
 * SetBody store the function in the record alone, and a later ApplyVariable or ApplyAll hands it
 * to the engine.
 */
#include "doc/items/function_variables.h"

#include "engine/expr/nodes/function_application.h"
#include "engine/expr/sym_scalar_list.h"

namespace qb {

namespace {
// Function records show their definitions in the number format of the Math display kind.
constexpr int kFunctionMathDisplayKind = 16;
// The value new variables of a redefined function start at.
constexpr double kNewFunctionVariableValue = 0.7;

// The engine's function of that name; empty when it has none.
SymFunction EngineFunctionNamed(const FunctionValueArray& functions, const std::wstring& name) {
    for (const auto& [function, functionName] : functions)
        if (functionName.GetText() == name) return function;
    return SymFunction();
}

// The function's definition applied to X; empty without a definition.
SymScalar DefinitionAtX(const SymFunction& function, const SymScalar& x) {
    if (function.IsEmpty()) return SymScalar(nullptr);
    const SymFunction definition = function->GetDefinition();
    if (definition.IsEmpty()) return SymScalar(nullptr);
    return definition->EvaluateSymbolic(x);
}
}  // namespace

SymScalar MakeFunctionParameterX() { return SymScalar(std::wstring(L"X"), HBReal(1.0)); }

SymScalar ApplyFunctionToX(const SymFunction& function) {
    return SymScalar(new FunctionApplication(function, MakeFunctionParameterX()));
}

// Undoes ApplyFunctionToX. A value of another node type gives a null cast and so the empty
// function, which callers test with IsEmpty.
SymFunction AppliedFunctionOf(const SymScalar& value) {
    const auto* application = value.As<FunctionApplication>();
    return application != nullptr ? application->Function() : SymFunction();
}

void ktFunctionVariable::FormatValue(std::wstring& text) const {
    text.clear();
    const SymFunction function = GetFunction();
    if (function.IsEmpty()) return;
    const SymFunction definition = function->GetDefinition();
    if (definition.IsEmpty()) return;
    text = definition->EvaluateSymbolic(MakeFunctionParameterX())
               .ToText(GetDisplayProperties().GetDecimalDigits(kFunctionMathDisplayKind));
}

// The reference returned for a miss must not be kept across another lookup: the static record is
// shared by all containers, and the next miss resets it.
ktFunctionVariable& ktFunctionContainer::FindFunction(const std::wstring& name) {
    const auto found = functions_.find(name);
    if (found != functions_.end()) return found->second;
    // One empty record for every miss; whatever a caller wrote into it is wiped here.
    static ktFunctionVariable empty;
    empty = ktFunctionVariable();
    return empty;
}

ktFunctionVariable& ktFunctionContainer::GetOrAdd(const std::wstring& name) { return functions_[name]; }

void ktFunctionContainer::SetVariable(const std::wstring& name, const ktFunctionVariable& variable) {
    ktFunctionVariable& stored = GetOrAdd(name);
    stored.GetDisplayProperties() = variable.GetDisplayProperties();
    stored.SetValue(variable.GetValue());
    // The name comes from the given record, not from the key, so a caller has to pass a key that
    // matches it.
    stored.SetName(variable.GetHBName());
    stored.SetStale(variable.IsStale());
}

// --- Records ---------------------------------------------------------------------------------

void ktFunctionVariable::SetDefinition(const SymScalar& expression, ktVariableDocumentServices* document) {
    if (expression.IsEmpty()) return;
    // An application needs no document and is stored unchanged: g(x) given to a record f makes the
    // record apply g, and no function named f is built. SetBody is the way to define f(x) as g(x).
    if (!AppliedFunctionOf(expression).IsEmpty()) {
        SetValue(expression);
        return;
    }
    SetBody(expression, document);
}

void ktFunctionVariable::SetBody(const SymScalar& expression, ktVariableDocumentServices* document) {
    if (expression.IsEmpty() || document == nullptr) return;
    // The definition is typed in x; a body of the parameter x applied to X writes it in X.
    const SymScalar x(std::wstring(L"x"), HBReal(0.0));
    const SymScalar parameterX = MakeFunctionParameterX();
    // For example, a typed x + a becomes a body with parameter x, and evaluating it at X gives X +
    // a.
    const SymFunction typed(new SymFunctionBody(expression, x));
    SymScalar body = typed->EvaluateSymbolic(parameterX);
    // This has to precede the next step, because the definition is built from the body as it
    // stands then.
    document->ConsolidateUserNames(body);
    const SymFunction definition(new SymFunctionBody(body, parameterX));
    // The new function carries the record's own name, so a record inserted empty by GetOrAdd needs
    // its name before it gets a body.
    SetValue(ApplyFunctionToX(SymFunction(new SymGenericFunction(GetHBName(), definition))));
}

// --- The container's engine operations ----------------------------------------------------------

void ktFunctionContainer::Refresh() {
    ktVariableDocumentServices* document = GetServices();
    if (document == nullptr) return;
    FunctionValueArray functions;
    document->GetEngineFunctions(functions);
    for (const auto& [function, name] : functions) {
        if (function.IsEmpty()) continue;
        // Functions whose definition is of another kind are skipped as well. An existing record of
        // such a name is left as it is, stale mark included, so Purge drops it.
        const SymFunction definition = function->GetDefinition();
        // Only declared, not defined: no record.
        if (definition.IsEmpty() || definition->FunctionKind() != SymBaseFunction::kBodyFunction) continue;
        const std::wstring text = name.GetText();
        const SymScalar value = ApplyFunctionToX(function);
        const auto found = functions_.find(text);
        if (found == functions_.end()) {
            functions_.emplace(text, ktFunctionVariable(name, value));
        } else {
            // The record is updated in place, so a new record does not replace its display
            // properties. Clearing the stale mark is what saves it in Purge.
            found->second.SetValue(value);
            found->second.SetStale(false);
        }
    }
}

// Each failure returns before names are consolidated or a function is applied, so false means that
// no definition reached the engine.
bool ktFunctionContainer::ApplyVariable(const std::wstring& name) {
    ktVariableDocumentServices* document = GetServices();
    if (document == nullptr) return false;
    const auto found = functions_.find(name);
    if (found == functions_.end()) return false;
    const SymFunction function = found->second.GetFunction();
    if (function.IsEmpty()) return false;
    const SymScalar x = MakeFunctionParameterX();
    SymScalar body = DefinitionAtX(function, x);
    if (body.IsEmpty()) return false;

    FunctionValueArray engineFunctions;
    document->GetEngineFunctions(engineFunctions);
    // The old definition must be read before ApplyFunction replaces it. A name the engine does not
    // know gives an empty scalar here, and then no variable is reset to 0.7.
    const SymScalar old = DefinitionAtX(EngineFunctionNamed(engineFunctions, name), x);
    // The names of the new body become the engine's variables: the ones the old body used
    // keep their values.
    document->ConsolidateUserNames(body);
    if (!old.IsEmpty()) {
        // X is left out of both lists because it is the parameter. With an old body a*X + b and a
        // new body a*X + c, a is found in the kept list and only c starts at 0.7.
        OrderedSymScalarList kept;
        old.VarListExcept(kept, x);
        OrderedSymScalarList used;
        body.VarListExcept(used, x);
        for (int32_t i = 0; i < used.Count(); ++i) {
            SymScalar variable = *used.At(i);
            if (!kept.Contains(variable)) variable.SetValue(HBReal(kNewFunctionVariableValue));
        }
    }
    FunctionValueArray one{{SymFunction(new SymFunctionBody(body, x)), HBName(name)}};
    document->ApplyFunction(one);
    document->MarkModified();
    return true;
}

// The list follows the engine: a function without a usable record keeps the engine's entry, and a
// record whose name the engine does not list is not added. ApplyAll therefore installs no new
// names, while ApplyVariable can.
void ktFunctionContainer::CopyFunctionsInto(FunctionValueArray& functions) const {
    functions.clear();
    ktVariableDocumentServices* document = GetServices();
    if (document == nullptr) return;
    document->GetEngineFunctions(functions);
    for (auto& [function, name] : functions) {
        const auto found = functions_.find(name.GetText());
        if (found == functions_.end()) continue;
        const SymFunction own = found->second.GetFunction();
        if (own.IsEmpty() || own->GetDefinition().IsEmpty()) continue;
        // The engine takes a function's definition under its name.
        function = own->GetDefinition();
    }
}

void ktFunctionContainer::ApplyAll() {
    ktVariableDocumentServices* document = GetServices();
    if (document == nullptr) return;
    FunctionValueArray functions;
    CopyFunctionsInto(functions);
    document->ApplyFunction(functions);
}

void ktFunctionContainer::Purge() {
    ktVariableDocumentServices* document = GetServices();
    if (document == nullptr) return;
    // Mark and sweep: all records are marked stale, Refresh clears the mark of those the engine
    // still defines, and the loop erases the rest. A record that was never applied to the engine
    // goes too, and references to erased records become invalid.
    for (auto& entry : functions_) entry.second.SetStale(true);
    Refresh();
    for (auto it = functions_.begin(); it != functions_.end();) {
        if (it->second.IsStale())
            it = functions_.erase(it);
        else
            ++it;
    }
    document->MarkModified();
}


}  // namespace qb
