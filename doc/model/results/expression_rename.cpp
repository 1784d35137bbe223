/*
 * Replaces one variable name by another in both stored forms of a value. Each form is broken down
 * into one scalar or two coordinates, and each scalar is searched or substituted through its
 * variable list. The test and the rename take the same way down, so a form that cannot be taken
 * apart counts as not referring to the name and is copied unchanged.
 */
#include "doc/model/results/expression_rename.h"

#include "engine/expr/sym_scalar_list.h"

namespace qb {

namespace {

// The plain variables of the scalar, inside definitions too.
SymScalarList VariablesOfScalar(const SymScalar& scalar) {
    SymScalarList variables;
    if (!scalar.IsEmpty()) scalar.DeepVarList(variables, false);
    return variables;
}

bool ScalarRefersToName(const SymScalar& scalar, const HBName& name) {
    const SymScalarList variables = VariablesOfScalar(scalar);
    for (int32_t i = 0; i < variables.Count(); ++i) {
        HBName variableName;
        if (SymScalar::VariableName(*variables.At(i), &variableName) && variableName == name) {
            return true;
        }
    }
    return false;
}

// The variables are listed once from the original scalar while the substitutions accumulate in the
// copy, so the loop never meets a name it has just put in. Renaming s to r in s + s1 replaces s
// alone, because whole names are compared.
SymScalar RenamedScalar(const SymScalar& scalar, const HBName& from, const HBName& to) {
    SymScalar renamed = scalar;
    const SymScalarList variables = VariablesOfScalar(scalar);
    for (int32_t i = 0; i < variables.Count(); ++i) {
        const SymScalar& variable = *variables.At(i);
        HBName variableName;
        if (!SymScalar::VariableName(variable, &variableName) || !(variableName == from)) continue;
        // The new variable takes over the old one's numeric value, so a rename does not lose it.
        const SymScalar replacement(to, variable.Value());
        renamed = renamed.Node().Substitute(variable, replacement, true);
    }
    return renamed;
}

// The coordinates of a vector or point; false for any other value.
bool CoordinatesOf(const SymExpression& expression, SymScalar& x, SymScalar& y) {
    if (expression.Kind() != kSymExpressionVector && expression.Kind() != kSymExpressionPoint) {
        return false;
    }
    // Without a registered factory the coordinates cannot be read, and both callers then treat the
    // value as having nothing to rename.
    const SymGeometryValueFactory* factory = RegisteredSymGeometryValueFactory();
    return factory != nullptr && factory->coordinates(*expression.Object(), x, y);
}

bool ExpressionRefersToName(const SymExpression& expression, const HBName& name) {
    if (expression.IsScalar()) return ScalarRefersToName(expression.AsScalar(), name);
    SymScalar x;
    SymScalar y;
    if (!CoordinatesOf(expression, x, y)) return false;
    return ScalarRefersToName(x, name) || ScalarRefersToName(y, name);
}

SymExpression RenamedExpression(const SymExpression& expression, const HBName& from,
                                const HBName& to) {
    if (expression.IsScalar()) return SymExpression(RenamedScalar(expression.AsScalar(), from, to));
    SymScalar x;
    SymScalar y;
    if (!CoordinatesOf(expression, x, y)) return expression;
    // The factory pointer is used untested because CoordinatesOf returns true only after finding
    // it registered.
    return SymExpression(RegisteredSymGeometryValueFactory()->make(
        expression.Kind(), RenamedScalar(x, from, to), RenamedScalar(y, from, to)));
}

}  // namespace

bool ValueRefersToName(const ktValuePtr& value, const HBName& name) {
    SymExpression first;
    SymExpression second;
    value.GetStoredForms(first, second);
    return ExpressionRefersToName(first, name) || ExpressionRefersToName(second, name);
}

ktValuePtr RenameVariableInValue(const ktValuePtr& value, const HBName& from, const HBName& to) {
    // Handing back the same handle avoids building a new value object when neither form would
    // change.
    if (!ValueRefersToName(value, from)) return value;
    SymExpression first;
    SymExpression second;
    value.GetStoredForms(first, second);
    return ktValuePtr(std::make_shared<ktValueObject>(RenamedExpression(first, from, to),
                                                      RenamedExpression(second, from, to),
                                                      value.GetAngleFlag()));
}

}  // namespace qb
