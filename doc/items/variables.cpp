#include "doc/items/variables.h"

#include <map>

#include "engine/expr/nodes/rv_variable.h"

namespace qb {

namespace {

// Variables show their values in the number format of the Math display kind.
constexpr int kVariableMathDisplayKind = 16;
// The name text of entry i of a value array; empty when the entry is no variable.
std::wstring VariableEntryName(const VariableValueArray& values, int32_t i) {
    HBName name;
    if (!SymScalar::VariableName(values.variables[static_cast<std::size_t>(i)], &name)) return {};
    return name.GetText();
}

// The slider range a variable the engine made on its own starts with: the range stored on
// its node, else one that covers its value with room both ways.
void SetInitialSliderRange(ktVariable& variable, const SymScalar& node) {
    HBReal lower(0.0);
    HBReal upper(1.0);
    const RVVariable* engineVariable = node.As<RVVariable>();
    if (engineVariable == nullptr || !engineVariable->GetRange(lower, upper)) {
        lower = HBReal(0.0);
        upper = HBReal(1.0);
        const HBReal x = node.Value();
        if (x > HBReal(0.0)) {
            lower = x / HBReal(2.0);
            upper = HBReal(2.0) * x;
        } else if (x < HBReal(0.0)) {
            lower = HBReal(2.0) * x;
            upper = x / HBReal(2.0);
        }
    }
    variable.SetMinimum(lower);
    variable.SetMaximum(upper);
}

}  // namespace

ktBaseVariable::ktBaseVariable() : value_(0) {}

ktBaseVariable::ktBaseVariable(const HBName& name, const SymScalar& value)
    : value_(value), name_(name) {}

void ktBaseVariable::FormatValue(std::wstring& text) const {
    // A value read from a damaged file may have no expression at all.
    if (value_.IsEmpty()) {
        text.clear();
        return;
    }
    text = value_.ToText(displayProperties_.GetDecimalDigits(kVariableMathDisplayKind));
}

ktVariable::ktVariable() = default;

ktVariable::ktVariable(const HBName& name, const SymScalar& value, bool locked)
    : ktBaseVariable(name, value), maximum_(1.0), locked_(locked) {
    // A slider from 0 to twice the value covers the value with room to move both ways.
    const HBReal v = value.Value();
    const HBReal twice = HBReal(2.0) * v;
    if (v > HBReal(0.0)) {
        maximum_ = twice;
    } else if (v < HBReal(0.0)) {
        minimum_ = twice;
        maximum_ = HBReal(0.0);
    }
}

std::wstring ktVariable::FormatMinimum() const {
    return SymScalar(minimum_).ToText(GetDisplayProperties().GetDecimalDigits(kVariableMathDisplayKind));
}

std::wstring ktVariable::FormatMaximum() const {
    return SymScalar(maximum_).ToText(GetDisplayProperties().GetDecimalDigits(kVariableMathDisplayKind));
}

HBReal ktVariable::GetAnimationRate() const {
    if (animationDuration_ <= 0) return HBReal(0.0);
    return (maximum_ - minimum_) / HBReal(static_cast<double>(animationDuration_) * 1000.0);
}

bool ktVariableBaseContainer::ApplyVariable(const std::wstring& /*name*/) { return false; }

ktVariable& ktVariableContainer::FindVariable(const std::wstring& name) {
    const auto found = variables_.find(name);
    if (found != variables_.end()) return found->second;
    // One empty record for every miss; whatever a caller wrote into it is wiped here.
    static ktVariable empty;
    empty = ktVariable();
    return empty;
}

bool ktVariableContainer::GetVariable(const std::wstring& name, ktVariable& variable) const {
    const auto found = variables_.find(name);
    if (found == variables_.end()) return false;
    variable = found->second;
    return true;
}

// --- The container's engine operations --------------------------------------------------------

void ktVariableContainer::Refresh() { TakeEngineVariables(); }

bool ktVariableContainer::TakeEngineVariables() {
    ktVariableDocumentServices* document = GetServices();
    if (document == nullptr) return false;
    VariableValueArray values;
    document->GetEngineVariableValues(values);
    bool changed = false;
    for (int32_t i = 0; i < values.Count(); ++i) {
        const std::wstring name = VariableEntryName(values, i);
        if (name.empty()) continue;
        const SymScalar& node = values.variables[static_cast<std::size_t>(i)];
        const bool locked = values.fixed[static_cast<std::size_t>(i)] != 0;
        const auto found = variables_.find(name);
        if (found == variables_.end()) {
            ktVariable variable(HBName(name), node, locked);
            SetInitialSliderRange(variable, node);
            variables_.emplace(name, variable);
            continue;
        }
        // The user's range and animation stay; the engine's value and lock are news. A
        // record sharing the engine's node already shows its value, and one holding the
        // engine's number shows it too.
        ktVariable& record = found->second;
        const SymScalar& held = record.GetValue();
        const bool sameNode = !held.IsEmpty() && held.SameNode(node);
        const bool sameNumber = !held.IsEmpty() && !held.Node().IsVariable() && held.Value() == node.Value();
        if ((!sameNode && !sameNumber) || record.IsLocked() != locked) changed = true;
        record.SetValue(node);
        record.SetLocked(locked);
        record.SetStale(false);
    }
    return changed;
}

ktVariableContainer::VariableMap ktVariableContainer::WithEngineVariables() const {
    VariableMap all = variables_;
    ktVariableDocumentServices* document = GetServices();
    if (document == nullptr) return all;
    VariableValueArray values;
    document->GetEngineVariableValues(values);
    for (int32_t i = 0; i < values.Count(); ++i) {
        const std::wstring name = VariableEntryName(values, i);
        if (name.empty() || all.find(name) != all.end()) continue;
        const SymScalar& node = values.variables[static_cast<std::size_t>(i)];
        ktVariable variable(HBName(name), node, values.fixed[static_cast<std::size_t>(i)] != 0);
        SetInitialSliderRange(variable, node);
        all.emplace(name, variable);
    }
    return all;
}

bool ktVariableContainer::ApplyVariable(const std::wstring& name) {
    ktVariableDocumentServices* document = GetServices();
    if (document == nullptr) return false;
    const auto found = variables_.find(name);
    if (found == variables_.end()) return false;
    const ktVariable variable = found->second;

    // The engine finds its variables by their nodes: take the engine's node of this name
    // (a record read from a file holds a number, not the engine's node).
    VariableValueArray engineValues;
    document->GetEngineVariableValues(engineValues);
    SymScalar node = variable.GetValue();
    for (int32_t i = 0; i < engineValues.Count(); ++i) {
        if (VariableEntryName(engineValues, i) == name) {
            node = engineValues.variables[static_cast<std::size_t>(i)];
            break;
        }
    }
    VariableValueArray one;
    one.Resize(1);
    one.variables[0] = node;
    one.variables[0].SetCachedValue(variable.GetValue().Value());
    one.fixed[0] = variable.IsLocked() ? 1 : 0;
    // The node is the engine's own: the slider range reaches the engine with it.
    one.variables[0].SetVariableRange(variable.GetMinimum(), variable.GetMaximum());
    const bool taken = document->ApplyVariable(one);
    // The record shares the engine's node from now on, as a record the engine made does:
    // it shows what the engine holds, and knows when its name has a new variable. A value
    // the figure refused is not kept: the records show the values and locks the variables
    // kept.
    if (!taken) Refresh();
    else if (one.variables[0].Node().IsVariable()) found->second.SetValue(one.variables[0]);
    document->MarkModified();
    return true;
}

void ktVariableContainer::CopyValuesInto(VariableValueArray& values) const {
    values.Resize(0);
    ktVariableDocumentServices* document = GetServices();
    if (document == nullptr) return;
    document->GetEngineVariableValues(values);
    for (int32_t i = 0; i < values.Count(); ++i) {
        const auto found = variables_.find(VariableEntryName(values, i));
        if (found == variables_.end()) continue;
        values.fixed[static_cast<std::size_t>(i)] = found->second.IsLocked() ? 1 : 0;
        values.variables[static_cast<std::size_t>(i)].SetCachedValue(found->second.GetValue().Value());
    }
}

void ktVariableContainer::ApplyAll() {
    ktVariableDocumentServices* document = GetServices();
    if (document == nullptr) return;
    VariableValueArray values;
    CopyValuesInto(values);
    // Values the figure refused are not kept: the records show what the variables kept.
    if (!document->ApplyVariable(values)) Refresh();
}

void ktVariableContainer::FollowEngineNames(bool numbersToo) {
    ktVariableDocumentServices* document = GetServices();
    if (document == nullptr) return;
    VariableValueArray values;
    document->GetEngineVariableValues(values);
    bool changed = false;
    for (int32_t i = 0; i < values.Count(); ++i) {
        const std::wstring name = VariableEntryName(values, i);
        if (name.empty()) continue;
        const SymScalar& node = values.variables[static_cast<std::size_t>(i)];
        const bool locked = values.fixed[static_cast<std::size_t>(i)] != 0;
        const auto found = variables_.find(name);
        if (found == variables_.end() || found->second.GetValue().IsEmpty()) continue;
        const SymScalar& held = found->second.GetValue();
        const bool holdsNode = held.Node().IsVariable();
        if (holdsNode ? held.SameNode(node) : !numbersToo) continue;
        // A number equal to the engine's is no change of the document.
        if (holdsNode || held.Value() != node.Value() || found->second.IsLocked() != locked) changed = true;
        found->second.SetValue(node);
        found->second.SetLocked(locked);
    }
    if (changed) document->MarkModified();
}

void ktVariableContainer::Purge() {
    ktVariableDocumentServices* document = GetServices();
    if (document == nullptr) return;
    // Only a record that shares an engine variable can have lost it. A record holding a
    // number is a value not handed to the engine yet (read from a file, or set up for a
    // name the figure does not use yet): it stays, as the file keeps it.
    for (auto& entry : variables_) {
        const SymScalar& held = entry.second.GetValue();
        entry.second.SetStale(!held.IsEmpty() && held.Node().IsVariable());
    }
    bool changed = TakeEngineVariables();
    changed |= std::erase_if(variables_, [](const auto& entry) { return entry.second.IsStale(); }) != 0;
    // The engine reports its variables after every solve, a figure just opened too: only
    // a record that went or now shows another value changes what the file would hold (a
    // record the engine's new variable makes is written with or without it).
    if (changed) document->MarkModified();
}

}  // namespace qb
