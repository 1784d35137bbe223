#pragma once

// Renaming a result inside the values that use it. When a result's output name
// changes, every expression that refers to it must use the new name. The rename
// works on the expression tree: a variable whose whole name is the old one becomes
// a variable of the new name. Function names and names that merely contain the old
// text stay as they are (renaming s to r leaves sin and s1 alone).

#include "doc/model/results/value_object.h"
#include "engine/expr/hb_name.h"

namespace qb {

// True when a variable of that name occurs in a stored form of the value
// (definitions of intermediate variables included).
bool ValueRefersToName(const ktValuePtr& value, const HBName& name);

// A new value whose stored forms have every variable named `from` replaced by a
// variable named `to` carrying the same numeric value; the angle flag is kept. A
// value that does not refer to `from` is returned as it is.
ktValuePtr RenameVariableInValue(const ktValuePtr& value, const HBName& from, const HBName& to);

}  // namespace qb
