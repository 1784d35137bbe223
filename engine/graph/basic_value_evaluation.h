#pragma once

// The exact value of a symbolic point, line or segment evaluated at given values of its
// variables, for drawing a figure at slider values without touching the figure: the
// variables keep their own values and the scalars their cached numbers. Each returns
// true when every number it wrote is finite.

#include <span>

#include "engine/expr/sym_scalar.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"

namespace qb {

class SymBasicGeomObj;

// The variables and their values, paired in order up to the shorter of the two.
struct VariableValues {
    std::span<const SymScalar> variables;
    std::span<const HBReal> values;
};

// x and y of the point's exact position.
bool EvaluatePointAt(const SymBasicGeomObj& point, const VariableValues& at, s_point& out);
// Normal x, normal y and constant of the exact line.
bool EvaluateLineAt(const SymBasicGeomObj& line, const VariableValues& at, s_line& out);
// Both endpoints of a segment.
bool EvaluateSegmentAt(const SymBasicGeomObj& first, const SymBasicGeomObj& second,
                       const VariableValues& at, s_point& outFirst, s_point& outSecond);

}  // namespace qb
