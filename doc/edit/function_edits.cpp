// Edits of the document's user functions (see function_edits.h).

#include "doc/edit/function_edits.h"

#include <algorithm>
#include <set>

#include <wx/intl.h>

#include "doc/model/doc.h"
#include "engine/algebra/function_lookup_map.h"
#include "engine/expr/algebra_exception.h"

namespace qb {

namespace {

// The names of the user functions the expression applies.
std::vector<std::wstring> AppliedNames(SymScalar expression) {
    // The functional is built around this vector and writes the names it meets while Apply walks
    // the expression. A name may come up more than once as far as this function is concerned,
    // since the caller AppliesItself drops repeats.
    std::vector<std::wstring> names;
    FunctionNameListFunctional list(names);
    list.Apply(expression);
    return names;
}

// The engine's body of the function of that name written in X; empty without one.
SymScalar EngineBody(const FunctionValueArray& functions, const std::wstring& name) {
    for (const auto& [function, functionName] : functions) {
        // An entry without a function object is passed over, so a later entry of the same name can
        // still match.
        if (functionName.GetText() != name || function.IsEmpty()) continue;
        const SymFunction definition = function->GetDefinition();
        // The first usable entry of the name decides: without a definition the answer is an empty
        // body, and the search does not go on.
        if (definition.IsEmpty()) return SymScalar(nullptr);
        return definition->EvaluateSymbolic(MakeFunctionParameterX());
    }
    return SymScalar(nullptr);
}

}  // namespace

// FormatValue writes each body into its row, so the panel gets plain text that stays as it is when
// the records change later.
std::vector<ktFunctionRow> ListUserFunctions(ktDoc& document) {
    ktFunctionContainer& functions = document.GetFunctions();
    functions.Refresh();
    std::vector<ktFunctionRow> rows;
    for (const auto& [name, record] : functions.GetFunctions()) {
        ktFunctionRow row{name, std::wstring()};
        record.FormatValue(row.body);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The records are read as they stand, without the Refresh that ListUserFunctions makes first.
bool ktFunctionEditor::Exists() const { return document_.GetFunctions().GetFunctions().count(name_) != 0; }

std::wstring ktFunctionEditor::GetBody() const {
    std::wstring body;
    const auto& functions = document_.GetFunctions().GetFunctions();
    const auto found = functions.find(name_);
    if (found != functions.end()) found->second.FormatValue(body);
    return body;
}

// Walks the applied names with a work list instead of recursion. When f is to become g(x)+1 and
// the engine has g as f(x)^2, the list starts with g, g's body adds f, and f equals name_, so the
// answer is true.
bool ktFunctionEditor::AppliesItself(const SymScalar& body) const {
    FunctionValueArray engineFunctions;
    document_.GetEngineFunctions(engineFunctions);
    std::vector<std::wstring> pending = AppliedNames(body);
    std::set<std::wstring> seen;
    while (!pending.empty()) {
        const std::wstring name = pending.back();
        pending.pop_back();
        // This test comes before the body lookup, so the edited function's old body, still held by
        // the engine, is never expanded.
        if (name == name_) return true;
        // Each name is expanded once. Without this, two other functions that apply each other
        // would keep the loop running forever.
        if (!seen.insert(name).second) continue;
        const SymScalar other = EngineBody(engineFunctions, name);
        // A name without an engine body leads no further.
        if (other.IsEmpty()) continue;
        for (std::wstring& applied : AppliedNames(other)) pending.push_back(std::move(applied));
    }
    return false;
}

ktFunctionEditor::Result ktFunctionEditor::SetBody(const wxString& text) {
    // The tests that can turn the text down run before the step is opened and before the record is
    // touched, so these early returns leave nothing to undo.
    if (!Exists()) return Result::kNoFunction;
    SymScalar expression;
    try {
        // The text is simplified as it is read, and the engine may refuse that work (a
        // derivative too large to compute): the user is told why under the field.
        if (!ktDoc::ParseExpression(text, expression, 1)) return Result::kNotParsed;
    } catch (const AlgebraException& refusal) {
        refusal_ = wxString::FromUTF8(refusal.what());
        return Result::kRefused;
    }
    if (AppliesItself(expression)) return Result::kSelfApplied;

    ktDoc::CommandScope step(&document_, _("Set Function Value"));
    ktFunctionVariable& record = document_.GetFunctions().FindFunction(name_);
    // Old and new body are compared as formatted text, so an input that is spelled differently but
    // formats alike counts as unchanged.
    const std::wstring before = GetBody();
    const SymScalar old = record.GetValue();
    record.SetBody(expression, &document_);
    if (GetBody() == before) {
        // The same body again: the record keeps its own function, and no step is recorded.
        record.SetValue(old);
        return Result::kUnchanged;
    }
    // The new body reaches the engine only here, after the comparison; the step is then kept, and
    // the views redraw last, when the change is complete.
    document_.GetFunctions().ApplyVariable(name_);
    step.SetDiscard(false);
    document_.UpdateAllViews();
    return Result::kChanged;
}

// The text for kRefused comes from refusal_, which SetBody fills, so the same editor object must
// be asked that gave the result.
wxString ktFunctionEditor::Explain(Result result) const {
    switch (result) {
        case Result::kNotParsed:
            return _("The function's new body was not taken: the text is not one expression.");
        case Result::kSelfApplied:
            return wxString::Format(_("The function %s was not changed: its body may not apply %s itself."),
                                    wxString(name_), wxString(name_));
        case Result::kRefused:
            return wxString::Format(_("The function's new body was not taken: %s."), refusal_);
        case Result::kNoFunction:
            return wxString::Format(_("The document has no function %s."), wxString(name_));
        case Result::kChanged:
        case Result::kUnchanged: break;
    }
    return wxString();
}

}  // namespace qb
