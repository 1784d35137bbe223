#pragma once

// Queries over the incident edges of vertices that the construction choices ask. Every
// walk keeps its own cursor (range loops), so a query may run while the caller is walking
// the same lists.

namespace qb {

class edge;
class gobject;

// An edge of the type code joins a and b (live edges of a, either direction).
bool IsJoinedBy(const gobject& a, const gobject& b, int typeCode);

// A straight object (line or segment) that both points are incident with through live
// incidence edges; null when there is none.
gobject* StraightObjectThrough(const gobject& first, const gobject& second);

// Both are straight, and either an angle edge joins them whose value is exactly zero, or
// at least two points are each incident with both.
bool LinesKnownParallelOrEqual(const gobject& a, const gobject& b);

// Whether a congruence object c ties d at the vertex: false unless c is a congruence
// object (category 3) and not an isosceles pair with its apex at the vertex; true when d
// is one of c's segments or their endpoints (but for the side that ends at the vertex and
// at the centre of the vertex's locus circle), or the same holds with c and d exchanged,
// or both are congruence objects that pair the vertex with the same endpoint.
bool CongruenceTies(const gobject& c, const gobject& d, const gobject& vertexObject);

// The other ends of two distance-like edges at the vertex are not tied by a congruence
// (either way), not joined by a concentric edge and not two straight objects known to be
// parallel or equal.
bool DistancesIndependent(const gobject& vertexObject, const edge& e1, const edge& e2);

// A closed curve: a circle, or an ellipse (a conic of the ellipse kind, given by its
// equation or by two foci and a point). A curve approximation answers for the curve it
// follows. An arc on a closed curve may run past the parameter's period.
bool IsClosedCurve(const gobject& curve);

}  // namespace qb
