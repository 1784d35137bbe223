#pragma once

// VariableEngine: the graph of a document's user variables and the value expressions
// that use them, planned and solved with the ordinary planner and the vertex rules of
// variable_graph.h. Every document engine owns one; it is emptied whenever the document
// engine resets its symbolic state and refilled as value edges re-enter their values.
//
// The two lookup maps hold the user's variables and functions by name, so that every
// occurrence of a name in the document's values shares one variable node and one
// function.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/algebra/analysis_functionals.h"
#include "engine/algebra/function_lookup_map.h"
#include "engine/constraint/constraint_engine.h"
#include "engine/constraint/variable_graph.h"
#include "engine/expr/sym_function.h"

namespace qb {

// Variable values and fixed flags passed between the document and the variable engine;
// each scalar carries the variable's value as its cached number.
struct VariableAssignmentRecord {
    std::vector<SymScalar> variables;
    std::vector<uint8_t> fixed;

    int32_t Count() const noexcept { return static_cast<int32_t>(variables.size()); }
    void Resize(int32_t n);
};

// User functions with their names.
using FunctionList = std::vector<std::pair<SymFunction, HBName>>;

// Gives values to the variables the fallback had to fix before the second solve.
class VariableAssignmentHandler {
  public:
    virtual ~VariableAssignmentHandler() = default;
    virtual void Assign(VariableAssignmentRecord& record) = 0;
};

// The engine's own handler. Each fixed variable keeps the value it has (the record
// already carries it) and no flag changes: the fallback only needs the variables held
// still for the second solve, and the user's values must not change behind their back.
class TestVariableAssignmentHandler final : public VariableAssignmentHandler {
  public:
    void Assign(VariableAssignmentRecord& record) override;
};

class VariableEngine : public constraint_engine {
  public:
    VariableEngine();
    ~VariableEngine() override;

    // Drops every vertex and edge, both maps and the fallback's list.
    void Clear();

    // Enters a value expression: false, and no vertex, when it uses no variables.
    bool AddExpression(const SymScalar& expression, gexpression** out);
    // The variable's vertex, made when missing (a new variable at exactly 0 starts at 1).
    gvariable* GetOrCreateVariable(const SymScalar& variable);
    // The first live variable vertex on the very same node, or null.
    gvariable* FindVariable(const SymScalar& variable) const;
    // The first live variable whose value, written with 15 digits, is the name.
    bool LookupScalar(const std::wstring& name, SymScalar& out) const;
    // The vertex of that variable, or null.
    gvariable* FindVariableNamed(const std::wstring& name) const;
    static int32_t CountVariables(const gob_list& list);
    static void BuildAssignmentRecord(const gob_list& list, VariableAssignmentRecord& record);
    void GetVariableValues(VariableAssignmentRecord& record) const;
    // Values and fixed flags (a fixed variable takes its value too); true when a fixed
    // flag changed.
    bool ApplyAssignments(const VariableAssignmentRecord& record);
    // Each function enters under its name; an existing entry takes the new body in place.
    void RegisterFunctions(const FunctionList& functions);
    int32_t FunctionCount() const noexcept { return functions_.Size(); }
    void GetFunctions(FunctionList& out) const;
    void RefreshExpressions();
    void ReevaluateExpressions();
    void PinExpressionForDrag(gexpression* vertex);

    // Plans and solves. When the fallback had to fix variables, they are solved with
    // again held at their values, and their fixes are released afterwards: only the
    // user's own fixed flags persist.
    graph_result Solve();
    gobject* FallbackHook() override;

    SymScalarLookupMap& Variables() noexcept { return variables_; }
    SymFunctionLookupMap& Functions() noexcept { return functions_; }
    // The variables the fallback fixed during the last solve.
    const gob_list& FallbackFixed() const noexcept { return fallbackFixed_; }
    void SetAssignmentHandler(std::unique_ptr<VariableAssignmentHandler> handler);

  private:
    SymScalarLookupMap variables_;
    SymFunctionLookupMap functions_;
    gob_list fallbackFixed_;
    std::unique_ptr<VariableAssignmentHandler> assignmentHandler_;
};

}  // namespace qb
