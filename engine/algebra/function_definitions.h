#pragma once

// Default definitions of generic functions: a function named in an expression but not
// defined yet gets a smooth provisional shape fitted to a drawing range, so that it
// can be evaluated and drawn at once. Both shapes are body functions of a variable
// named "X"; their constants are new variables named after the function with the
// subscripts a, b, ... (for f: f[a], f[b], ...), which the user may change. The
// count n (the number of functions registered before) varies the shape, so that
// consecutive new functions look different.

#include <cstdint>
#include <string>

#include "engine/expr/sym_function.h"

namespace qb {

// a * sin(b * X + c) + d: an amplitude between a quarter and a half of the y range,
// between about 0.64 and 1.91 periods over the x range, centred inside the y range.
SymFunction MakeSineDefinition(const std::wstring& name, int32_t n, const HBReal& xMin,
                               const HBReal& xMax, const HBReal& yMin, const HBReal& yMax);

// (s * exp(-(X * k)^2) + u * X) + v with s = (X - a)^2 / 4 + b, negated for odd n: a
// bump (or dip) inside the ranges on a gentle slope.
SymFunction MakeBumpDefinition(const std::wstring& name, int32_t n, const HBReal& xMin,
                               const HBReal& xMax, const HBReal& yMin, const HBReal& yMax);

// The generic function the expression parser applies to an undefined name: the name
// with the bump definition of the given variant over x in [-6, 6] and y in [0, 5] as
// its provisional definition (not counted as defined).
SymFunction MakeGenericFunction(const HBName& name, int32_t variant);

}  // namespace qb
