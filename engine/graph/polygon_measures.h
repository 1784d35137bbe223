#pragma once

// Services over polygons and the edges of objects: the queries the engine asks about an
// object's incident edges, the numeric and exact area and perimeter of curvilinear
// polygons (with the regular n-gon's own formulas when the polygon is a whole n-gon), the
// area and perimeter of a polygon given by its vertex points, the vertices of a polygon
// at a value of a variable, and the resizing of a regular n-gon when its count changes.

#include <cstdint>
#include <vector>

#include "engine/expr/sym_scalar.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"

namespace qb {

class GraphEngineServices;
class SymGCurveApproximation;
class SymGNgon;
class edge;
class gcurvilinear_polygon;
class gob_list;
class gobject;

// --- Edge queries ------------------------------------------------------------------------

// An image edge whose role is the image end is attached.
bool is_image(const gobject& object);
// The determining edge joining the curve and the object says the object lies on it:
// incidence, on-curve and animation edges; a conic focus edge of index 0 only on a
// parabola (the parabola's vertex).
bool lies_on(const gobject& curve, const gobject& object);
// At least two incidence edges tie the object to lines.
bool on_two_lines(const gobject& object);
// The other end of the first point edge of the index; null when absent.
gobject* curve_approximation_point(const gobject& approximation, int32_t index);
gobject* ngon_point(const gobject& ngon, int32_t index);
// The closed curve approximation that both points lie on, with the two point edges.
SymGCurveApproximation* shared_closed_approximation(gobject* p, gobject* q, edge*& ep, edge*& eq);
// The approximation whose open chain ends at p and q (indices of opposite signs, the
// pair its extreme_points reports), with the two point edges.
SymGCurveApproximation* shared_area_approximation(gobject* p, gobject* q, edge*& ep, edge*& eq);
// The sides of the polygon whose two ends share a closed curve approximation.
int32_t arc_side_count(const gcurvilinear_polygon& polygon);

// --- Polygon measures ------------------------------------------------------------------

// Whether every piece is a plain straight side between two points (no n-gon side, no
// piece along a curve), and there is one.
bool has_only_plain_straight_sides(gcurvilinear_polygon& polygon);
// |Σ area contributions| and Σ lengths (absolute) over the pieces; the area of plain
// straight sides is taken to the last place of a double however far out they lie.
HBReal polygon_numeric_area(gcurvilinear_polygon& polygon);
HBReal polygon_numeric_perimeter(gcurvilinear_polygon& polygon);
// The exact area: the n-gon's own when the polygon is every side of one n-gon, else the
// sum of the pieces' exact contributions; made positive.
SymScalar polygon_symbolic_area(gcurvilinear_polygon& polygon);
// The sum of the pieces' exact lengths.
SymScalar polygon_symbolic_length_sum(gcurvilinear_polygon& polygon);

// A polygon given by its vertex points in order (the last joined to the first).
SymScalar vertex_pair_area(gobject* q, gobject* s);
SymScalar polygon_vertex_area(const std::vector<gobject*>& vertices);
// The exact length between two consecutive vertex points: along a shared approximation,
// else the known distance, else the distance of the exact positions.
SymScalar symbolic_chord_length(gobject* p, gobject* q);
// The live vertex points of the list, skipping removed ones, with the chain closed.
SymScalar polygon_symbolic_perimeter(gob_list& vertices);

// A symbolic conic vertex takes the exact conic of its numeric value's six coefficients
// (after the engine moved it numerically); nothing for other objects.
void ellipse_refresh_symbolic(gobject& conic);

// The numeric radius of an n-gon (centre to vertex 0).
HBReal regular_ngon_numeric_radius(const SymGNgon& ngon);

// The first end of every piece, its exact coordinates evaluated with the variable at the
// value; false at the first point that is not finite.
bool polygon_vertices_at(gcurvilinear_polygon& polygon, const SymScalar& variable, HBReal value,
                         std::vector<s_point>& out);
// Appends the first end of every piece.
void side_first_ends(gcurvilinear_polygon& polygon, std::vector<gobject*>& out);
// The boundary search with closing allowed, then without.
bool find_loop(gob_list& boundary, gcurvilinear_polygon& polygon, bool create);

// --- N-gon resizing ----------------------------------------------------------------------

// Brings the n-gon's points and closing side in line with its count.
void ngon_resize(SymGNgon& ngon, GraphEngineServices& engine);

}  // namespace qb
