#pragma once

// How the symbolic steps read their inputs' exact values: through the objects' symbolic
// parts, with the numeric value as constants for an object that has none.

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/numeric/s_circle.h"

namespace qb {

class edge;
class gobject;
class SymBasicGeomObj;

// The edge a step holds as a graph object.
const edge& EdgeOf(const gobject* object);
// The output's symbolic part (a logic error when the output has none).
SymBasicGeomObj& OutputPart(gobject& output);

// A point's position or a circle's centre.
SymPoint ExactCentre(const gobject& object);
// A line's or segment's exact line.
SymLine ExactLine(const gobject& object);
// A circle's exact radius; 0 for anything else (a point).
SymScalar ExactRadius(const gobject& object);

// The exact circle's numbers are the drawn circle's (centre and radius within 1e-9 of the
// circle's size).
bool ExactCircleAgreesWithDrawn(const SymCircle& exact, const s_circle& drawn);

}  // namespace qb
