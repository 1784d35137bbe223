#pragma once

// Script commands over the symbolic engine.
//
// "FullSubstituteAndSimplifyMorpher": the expression stored under the attribute "src"
// goes through the full staged simplification; the result is stored under "dest" when
// that attribute is not empty. Nothing happens without a store or when "src" names
// nothing.

#include "doc/file/xml_attribute_map.h"
#include "scripting/script_variable_store.h"

namespace qb {

// Returns whether the command ran (a store was given and "src" was found).
bool RunFullSubstituteAndSimplifyCommand(XmlAttributeMap& attributes, ScriptVariableStore* store);

}  // namespace qb
