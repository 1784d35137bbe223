#pragma once

// ApplyVariablesFunctional: puts given values into the variables of an expression,
// so that the expression can be evaluated there (the value tables and plots of a
// document evaluate expressions at chosen variable values this way).
//
// Recurse-first over the expression. Each plain variable (type tag 8) whose name
// text is in the table gets the tabled value as its stored value and in the handle
// that holds it, and the change counter is raised, so every node computed before is
// stale and the next refresh computes with the new values. Variables not in the
// table, constants and intermediate variables are left alone; the definitions of
// intermediate variables are not entered (a variable that occurs only there keeps its
// value).
//
// The variable nodes are changed in place: apply it to an expression whose variables
// may change, for instance a deep copy (ExpressionDeepCopier).

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/algebra/functional.h"

namespace qb {

// Name text of a variable (HBName::GetText) to its value.
using VariableValueTable = std::map<std::wstring, HBReal>;

class ApplyVariablesFunctional : public RecurseFirstSymScalarFunctional {
  public:
    explicit ApplyVariablesFunctional(VariableValueTable values) : values_(std::move(values)) {}
    // From name and value pairs, in order; of two entries with the same name the
    // first counts.
    explicit ApplyVariablesFunctional(const std::vector<std::pair<std::wstring, HBReal>>& values);

    bool DescendIntoDefinitions() const override { return false; }
    bool DescendIntoValues() const override { return true; }
    void Visit(SymScalar& s) override;

    const VariableValueTable& Values() const noexcept { return values_; }
    // How many variable occurrences received a value.
    int32_t AppliedCount() const noexcept { return applied_; }

  private:
    VariableValueTable values_;
    int32_t applied_ = 0;
};

// Runs the functional over a copy of the handle and returns that copy with its
// cached value refreshed from the new values.
SymScalar ApplyVariableValues(const SymScalar& expression, const VariableValueTable& values);

}  // namespace qb
