#pragma once

// How plots and tables find their variable in the outputs they show. Outputs are copies of
// result records whose expressions may hold their own variable nodes (read from a file,
// made before the variable existed): they are matched to the plotting or tabulating
// variable by name, and rebound to the document's current variable nodes when those change.

#include "doc/items/variables.h"
#include "engine/expr/hb_name.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

class ktVisualOutputData;

// The first plain variable (pre-order, through the definitions of intermediate variables)
// of the expression whose name equals the given one; false when there is none.
bool FindNamedVariable(const SymScalar& expression, const HBName& name, SymScalar& found);

// Whether the variable's name is the name of one of the engine's variables in the list.
bool IsVariableAmong(const ktVariable& variable, const VariableValueArray& values);

// Every output's scalar expression takes the listed variable nodes in place of its own
// variables of the same names (its other variables stay).
void RebindOutputs(ktVisualOutputData& data, const VariableValueArray& values);

}  // namespace qb
