#pragma once

// Value arguments of script commands: an attribute text names a stored expression or
// is a decimal number.

#include <string>

#include "engine/expr/sym_scalar.h"
#include "scripting/script_variable_store.h"

namespace qb {

// The value an attribute text stands for: first the expression stored under that name
// (when there is a store); failing that, a text that is one decimal number as a whole
// (leading blanks, optional sign, digits with an optional point, optional exponent; no
// trailing characters; finite) gives its integer part, truncated toward zero, as an
// exact integer (2.9 gives 2, -1.5 gives -1). False (out unchanged) for anything else.
bool GetScriptValue(const std::wstring& text, const ScriptVariableStore* store, SymScalar& out);

// The text is one decimal number as GetScriptValue reads it.
bool IsWholeDecimalNumber(const std::wstring& text);

}  // namespace qb
