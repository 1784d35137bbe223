#pragma once

// User functions of a document: a named function of one argument, defined by an expression,
// that expressions and curves of the figure apply. The engine holds the functions; the
// document's function container keeps one record per name with the definition in a form
// that can be shown and edited. A record's value is the function applied to the variable
// "X", in which every definition is written.

#include <map>
#include <string>

#include "doc/items/variables.h"
#include "engine/expr/sym_function.h"

namespace qb {

// The variable "X" (value 1) every function body is written in.
SymScalar MakeFunctionParameterX();
// The function applied to X.
SymScalar ApplyFunctionToX(const SymFunction& function);
// The function a value applies; empty unless the value is a function application.
SymFunction AppliedFunctionOf(const SymScalar& value);

class ktFunctionVariable : public ktBaseVariable {
  public:
    ktFunctionVariable() = default;
    ktFunctionVariable(const HBName& name, const SymScalar& value) : ktBaseVariable(name, value) {}

    // The definition applied to a fresh X as text; empty unless the value applies a
    // function that has a definition.
    void FormatValue(std::wstring& text) const override;
    // The function the value applies; empty when it applies none.
    SymFunction GetFunction() const { return AppliedFunctionOf(GetValue()); }
    // A function application becomes the value as it is. Any other expression is the
    // definition in x: with a document, x becomes X, the engine takes the names the
    // definition uses, and the value becomes this record's named function of that body
    // applied to X. Without a document nothing changes.
    void SetDefinition(const SymScalar& expression, ktVariableDocumentServices* document);
    // The expression, in x, becomes the body of this record's named function, whatever its
    // node is (a body that is itself one application, g(x), is still a body). Without a
    // document nothing changes.
    void SetBody(const SymScalar& expression, ktVariableDocumentServices* document);
};

// The document's user functions by name.
class ktFunctionContainer : public ktVariableBaseContainer {
  public:
    using FunctionMap = std::map<std::wstring, ktFunctionVariable>;

    // The record of that name, or one shared empty record (a lookup never inserts).
    ktFunctionVariable& FindFunction(const std::wstring& name);
    // The record of that name, inserted empty when there is none.
    ktFunctionVariable& GetOrAdd(const std::wstring& name);
    // The record of that name takes the given record's display properties, value and name.
    void SetVariable(const std::wstring& name, const ktFunctionVariable& variable);
    const FunctionMap& GetFunctions() const { return functions_; }
    FunctionMap& GetFunctions() { return functions_; }

    // The engine's defined functions update their records or get new ones.
    void Refresh() override;
    // Redefines the engine's function of that name by the record's definition: variables
    // the old and the new definition share keep their values, new ones start at 0.7. A
    // name the engine does not know is installed. False without a document, a record or
    // a function in the record.
    bool ApplyVariable(const std::wstring& name) override;
    // Every engine function with a record takes the record's definition again.
    void ApplyAll() override;
    // The engine's functions, with the definitions of the records of their names.
    void CopyFunctionsInto(FunctionValueArray& functions) const;
    // Refreshes and drops the records of names the engine no longer has; marks the
    // document modified.
    void Purge();

  private:
    FunctionMap functions_;
};

}  // namespace qb
