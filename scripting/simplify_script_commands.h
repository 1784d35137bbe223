#pragma once

// Script commands over the symbolic engine.
//
// "FullSubstituteAndSimplifyMorpher": the expression stored under the attribute "src"
// goes through the full staged simplification; the result is stored under "dest" when
// that attribute is not empty. Nothing happens without a store or when "src" names
// nothing (a number is no name here).
//
// "SimplifyExpressionComparison": the values of "src1" and "src2" (stored names or
// decimal numbers, GetScriptValue) are compared with SimplifyExpressionComparison; the
// exact integer 1 (equal) or 0 is stored under "dest" when that is not empty. Nothing
// happens without a store or when either value cannot be resolved. An AlgebraException
// of the comparison reaches the caller, and nothing is stored.

#include "doc/file/xml_attribute_map.h"
#include "scripting/script_variable_store.h"

namespace qb {

// Returns whether the command ran (a store was given and "src" was found).
bool RunFullSubstituteAndSimplifyCommand(XmlAttributeMap& attributes, ScriptVariableStore* store);

// Returns whether the comparison ran (a store was given and both values resolved).
bool RunSimplifyExpressionComparisonCommand(XmlAttributeMap& attributes,
                                            ScriptVariableStore* store);

}  // namespace qb
