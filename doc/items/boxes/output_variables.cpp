/*
 * Links variables to output expressions by name instead of by node identity. The search walks one
 * expression and keeps the variable node it stops at, while the rebinding gathers the current
 * nodes in a map and runs each scalar output through it. The name test on a list compares text and
 * looks at no expression.
 */
#include "doc/items/boxes/output_variables.h"

#include "doc/items/boxes/visual_output_data.h"
#include "engine/algebra/analysis_functionals.h"
#include "engine/algebra/functional.h"
#include "engine/expr/node_tag.h"
#include "engine/expr/sym_expression.h"

namespace qb {

namespace {

// Stops at the first plain variable (intermediate variables do not count) of the name.
class NamedPlainVariableSearch final : public OrSymScalarFunctional {
  public:
    explicit NamedPlainVariableSearch(const HBName& name) : name_(name) {}
    bool DescendIntoDefinitions() const override { return true; }
    bool Matches(SymScalar& s) override {
        HBName name;
        // The name is compared only after VariableName has succeeded, so an unfilled name can't
        // match.
        if (!s.IsTag(NodeTag::Variable) || !SymScalar::VariableName(s, &name) || !(name == name_)) {
            return false;
        }
        found_ = s;
        return true;
    }
    const SymScalar& FoundVariable() const { return found_; }

  private:
    HBName name_;
    SymScalar found_;
};

}  // namespace

bool FindNamedVariable(const SymScalar& expression, const HBName& name, SymScalar& found) {
    if (expression.IsEmpty()) return false;
    NamedPlainVariableSearch search(name);
    // Apply gets a local handle because the caller's root is const.
    SymScalar root = expression;
    search.Apply(root);
    if (!search.Found()) return false;
    // Written only on a match, so after a false answer the caller's variable is as it was.
    found = search.FoundVariable();
    return true;
}

bool IsVariableAmong(const ktVariable& variable, const VariableValueArray& values) {
    const std::wstring wanted = variable.GetName();
    for (const SymScalar& engineVariable : values.variables) {
        HBName name;
        if (SymScalar::VariableName(engineVariable, &name) && name.GetText() == wanted) return true;
    }
    return false;
}

void RebindOutputs(ktVisualOutputData& data, const VariableValueArray& values) {
    SymScalarLookupMap current;
    for (const SymScalar& engineVariable : values.variables) current.Insert(engineVariable);
    for (int i = 0; i < data.GetOutputCount(); ++i) {
        const SymExpression first = data.GetOutputSource(i).GetExpression();
        // Outputs that are not scalar expressions keep their nodes, since the consolidation below
        // works on a scalar root.
        if (!first.IsScalar()) continue;
        const SymScalar original = first.AsScalar();
        // A second handle to the same root: comparing it with the original afterwards shows
        // whether Apply replaced the root itself.
        SymScalar rebound = original;
        VariableConsolidationFunctional consolidate(current);
        consolidate.Apply(rebound);
        // The nodes below the root are changed in place and shared with the stored
        // output; an output that is a bare variable needs its new root stored.
        if (!rebound.SameNode(original)) data.SetOutputSource(i, ktValuePtr(SymExpression(rebound)));
    }
}

}  // namespace qb
