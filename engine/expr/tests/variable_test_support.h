#pragma once

// Test support for variables and intermediate variables: makers of the two kinds and
// a structural printer.

#include <string>

#include "engine/expr/arity_rvalue.h"
#include "engine/expr/nodes/rv_intermediate_variable.h"
#include "engine/expr/nodes/rv_numeric.h"
#include "engine/expr/nodes/rv_variable.h"
#include "engine/expr/rvalue_factory.h"

namespace qb::variable_test {

inline SymScalar Var(const std::wstring& name, double value = 0) {
    return SymScalar(HBName(name), HBReal(value));
}

inline SymScalar IV(const SymScalar& symbol, const SymScalar& definition, int32_t mark = 0) {
    return SymScalar(new RVIntermediateVariable(symbol, definition, mark));
}

// An intermediate variable whose symbol is a new variable named name carrying the
// definition's cached value.
inline SymScalar IV(const std::wstring& name, const SymScalar& definition, int32_t mark = 0) {
    return IV(Var(name, definition.Value().GetValue()), definition, mark);
}

inline const RVVariable& AsVariable(const SymScalar& x) { return *x.As<RVVariable>(); }
inline RVVariable& MutableVariable(const SymScalar& x) { return *x.AsMutable<RVVariable>(); }
inline const RVIntermediateVariable& AsIV(const SymScalar& x) {
    return *x.As<RVIntermediateVariable>();
}

// The integer value of an integer node, or a marker text for other kinds.
inline std::wstring IntegerText(const SymScalar& x) {
    if (const auto* n = x.As<RVInteger>()) return n->Value().ToString();
    return L"<tag " + std::to_wstring(ToInt(x.Tag())) + L">";
}

}  // namespace qb::variable_test
