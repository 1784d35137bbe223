#pragma once

// Builds the symbolic circle and line steps from a symbolic vertex's construction choice.

#include <memory>

namespace qb {

class construction;
class SymGeometricSolver;
struct sym_step_choice;

// The step the choice names when it is one of the symbolic circle or line steps built so
// far (its inputs in the step's argument order); null for every other kind.
std::unique_ptr<construction> MakeSymbolicCircleOrLineStep(const sym_step_choice& choice,
                                                           SymGeometricSolver* solver);

}  // namespace qb
