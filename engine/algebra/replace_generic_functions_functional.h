#pragma once

// Resolves the user's functions inside an expression: every function application f(u)
// becomes the application, to the same argument, of the function f stands for now. A
// generic function g stands for its current definition; a derivative g' for the
// derivative of g's current definition (renewed whenever g is defined again); any other
// function, and a generic function with no definition, for itself. Other nodes stay.
//
// The numeric curves use it so that evaluating a curve's expression reads the functions'
// present definitions without going through their names each time.

#include "engine/algebra/functional.h"

namespace qb {

class ReplaceGenericFunctionsFunctional final : public RecurseFirstSymScalarFunctional {
  public:
    bool DescendIntoDefinitions() const override { return false; }
    bool DescendIntoValues() const override { return true; }
    void Visit(SymScalar& s) override;
};

}  // namespace qb
