#pragma once

// Builds the symbolic point, circle and line steps from a symbolic vertex's construction
// choice.

#include <memory>

namespace qb {

class construction;
class SymGeometricSolver;
struct sym_step_choice;

// The step the choice names (its inputs in the step's argument order); null for the free
// steps, which the choice builds itself.
std::unique_ptr<construction> MakeSymbolicCircleOrLineStep(const sym_step_choice& choice,
                                                           SymGeometricSolver* solver);

}  // namespace qb
