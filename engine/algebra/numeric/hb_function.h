#pragma once

// HBFunction: a real function of one real variable with extended-real values
// (finite, plus or minus infinity, indeterminate). The numeric analysis of the engine
// (root finders, searches, walkers, graphs) works through this one interface; a
// value that is indeterminate marks a point outside the function's domain.

#include <memory>

#include "engine/numeric/hbreal.h"

namespace qb {

class HBFunction {
  public:
    HBFunction() = default;
    HBFunction(const HBFunction&) = delete;
    HBFunction& operator=(const HBFunction&) = delete;
    virtual ~HBFunction() = default;

    // The argument a two-argument caller passes on: x (y is ignored).
    virtual HBReal MapArgument(const HBReal& x, const HBReal& /*y*/) const { return x; }
    // The value at x. Not const: some members evaluate by changing shared state (the
    // symbolic one sets a variable). The base is the identity.
    virtual HBReal Evaluate(const HBReal& x) { return x; }
    // A new heap copy.
    virtual std::unique_ptr<HBFunction> Clone() const = 0;

    HBReal operator()(const HBReal& x) { return Evaluate(x); }
};

}  // namespace qb
