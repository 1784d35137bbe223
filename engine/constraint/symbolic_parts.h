#pragma once

// Reading the exact side of graph objects and edges. A symbolic graph object is a numeric
// graph class combined with a symbolic mixin: points, lines, segments, vectors, circles
// and congruence vertices carry a SymBasicGeomObj (SymBasicGeomObjOf, gobject.h), curves
// a SymGCurve, conics also a SymGBasicEllipse, transforms a SymGTransform. These switches
// on the type code give the constraint engine, the steps and the solvers those parts; each
// answers null, integer 0 or the zero vector for the type codes it does not list.

#include <cstdint>

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_vector.h"

namespace qb {

class SymGBasicEllipse;
class SymGCurve;
class SymGTransform;
class edge;
class gobject;

// The conic part of an ellipse (2) or a central conic (27).
SymGBasicEllipse* SymGBasicEllipseOf(gobject* object);
// The curve part of an ellipse (2), circle (5), function graph (18), polar function (19),
// locus (22), envelope (23), circle envelope (24), parametric curve or abstract locus
// (25), draggable parametric curve (26) or central conic (27). A circle's exact value is
// its SymBasicGeomObj; it has no curve part, so a circle answers null.
SymGCurve* SymGCurveOf(gobject* object);
// The graph object that carries the curve part, by the owner's type code (2, 18, 19, 22
// to 27); a circle's curve part is not mapped back.
gobject* ObjectOfSymGCurve(SymGCurve* curve);
// The exact map of a central transform (29), translation (30), reflection (31), rotation
// (32) or dilatation (33).
SymGTransform* SymGTransformOf(gobject* object);

// The first live edge incident to the object with the type code whose other end is the
// other object (null for an edge on the object alone), or null.
edge* FindIncidentEdge(gobject* object, gobject* other, int32_t typeCode);

// The exact value of a distance (41), angle (50), direction (51) or direction between
// points (100) edge; integer 0 for any other edge.
SymScalar EdgeValue(edge& e);

// The exact direction of a direction edge (51): (1, m) in slope form, else the unit polar
// vector at its angle (turned by π when the direction is reversed). A vector difference
// (69) gives its exact vector. Any other edge: (0, 0).
SymVector DirectionVectorOf(edge& e);

}  // namespace qb
