#pragma once

// Builds the numeric circle and line steps from a vertex's construction choice.

#include <memory>

namespace qb {

class construction;
struct step_choice;

// The step the choice names when it is one of the numeric circle or line steps (its inputs
// in the step's argument order); null for every other kind.
std::unique_ptr<construction> MakeCircleOrLineStep(const step_choice& choice);

}  // namespace qb
