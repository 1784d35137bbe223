#include "engine/graph/polygon_measures.h"

#include <cmath>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/expr/rvalue.h"
#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/curvilinear_polygons.h"
#include "engine/graph/gob_list.h"
#include "engine/graph/graph_engine_services.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/segment_contributions.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_gcentral_conic.h"
#include "engine/graph/transforms.h"
#include "engine/numeric/s_ellipse.h"

namespace qb {

namespace {

// The live incident edges of an object, walked with their own cursor.
template <class Visit>
void ForEachEdge(const gobject& object, Visit&& visit) {
    if (!object.incident_edges()) return;
    for (gobject* live : object.incident_edges()->live()) {
        if (visit(*static_cast<edge*>(live))) return;
    }
}

// The point edge from the point to a symbolic curve approximation, with the approximation.
struct ApproximationTie {
    SymGCurveApproximation* approximation = nullptr;
    gcurve_approximation_point* edge = nullptr;
};

std::vector<ApproximationTie> TiesOf(const gobject& point) {
    std::vector<ApproximationTie> ties;
    ForEachEdge(point, [&](edge& e) {
        if (e.type_code() != gtype::kCurveApproximationPoint || e.first() != &point) return false;
        if (auto* a = dynamic_cast<SymGCurveApproximation*>(e.second())) {
            ties.push_back({a, static_cast<gcurve_approximation_point*>(&e)});
        }
        return false;
    });
    return ties;
}

bool IsNegative(const SymScalar& s) { return s.Value().GetValue() < 0.0; }

}  // namespace

// --- Edge queries --------------------------------------------------------------------------

bool is_image(const gobject& object) {
    bool found = false;
    ForEachEdge(object, [&](edge& e) {
        if (e.type_code() == gtype::kImage && !static_cast<gimage&>(e).is_source_side() &&
            e.second() == &object) {
            found = true;
        }
        return found;
    });
    return found;
}

bool lies_on(const gobject& curve, const gobject& object) {
    edge* joining = DeterminingEdgeTo(curve, object);
    if (!joining) return false;
    switch (joining->type_code()) {
        case gtype::kIncidence:
        case gtype::kOnCurve:
        case gtype::kAnimation:
            return true;
        case gtype::kConicFocus: {
            if (curve.type_code() != gtype::kCentralConic) return false;
            s_ellipse conic;
            if (!curve.numeric_conic(conic) || conic.kind != ConicKind::Parabola) return false;
            return static_cast<gconic_focus*>(joining)->focus_index() == 0;
        }
        default:
            return false;
    }
}

bool on_two_lines(const gobject& object) {
    int32_t lines = 0;
    ForEachEdge(object, [&](edge& e) {
        if (e.type_code() != gtype::kIncidence) return false;
        const gobject* other = e.other_end(&object);
        // A line counts when it is held in place.
        if (other && other->type_code() == gtype::kLine && other->has_pin(gpin::kFixed)) ++lines;
        return lines >= 2;
    });
    return lines >= 2;
}

gobject* curve_approximation_point(const gobject& approximation, int32_t index) {
    gcurve_approximation_point* e = ApproximationPointEdge(approximation, index);
    return e ? e->point() : nullptr;
}

gobject* ngon_point(const gobject& ngon, int32_t index) {
    gobject* found = nullptr;
    ForEachEdge(ngon, [&](edge& e) {
        if (e.type_code() == gtype::kNgonPoint &&
            static_cast<gngon_point&>(e).vertex_index() == index) {
            found = e.other_end(&ngon);
        }
        return found != nullptr;
    });
    return found;
}

SymGCurveApproximation* shared_closed_approximation(gobject* p, gobject* q, edge*& ep, edge*& eq) {
    if (!p || !q) return nullptr;
    for (const ApproximationTie& tp : TiesOf(*p)) {
        if (!tp.approximation->closed()) continue;
        for (const ApproximationTie& tq : TiesOf(*q)) {
            if (tq.approximation != tp.approximation) continue;
            ep = tp.edge;
            eq = tq.edge;
            return tp.approximation;
        }
    }
    return nullptr;
}

SymGCurveApproximation* shared_area_approximation(gobject* p, gobject* q, edge*& ep, edge*& eq) {
    if (!p || !q) return nullptr;
    for (const ApproximationTie& tp : TiesOf(*p)) {
        for (const ApproximationTie& tq : TiesOf(*q)) {
            if (tq.approximation != tp.approximation) continue;
            const int64_t a = tp.edge->point_index();
            const int64_t b = tq.edge->point_index();
            if (a * b >= 0) continue;
            gobject* lowest = nullptr;
            gobject* highest = nullptr;
            if (!tp.approximation->extreme_points(lowest, highest)) continue;
            if ((lowest == p && highest == q) || (lowest == q && highest == p)) {
                ep = tp.edge;
                eq = tq.edge;
                return tp.approximation;
            }
        }
    }
    return nullptr;
}

int32_t arc_side_count(const gcurvilinear_polygon& polygon) {
    int32_t count = 0;
    for (gobject* object : polygon.pieces().live()) {
        auto* piece = static_cast<gpolygon_segment*>(object);
        edge* ep = nullptr;
        edge* eq = nullptr;
        if (shared_closed_approximation(piece->first_end(), piece->second_end(), ep, eq)) ++count;
    }
    return count;
}

// --- Polygon measures ----------------------------------------------------------------------

namespace {

// Every side straight and every vertex on one line by the engine's zero test. Such a
// polygon encloses nothing, yet its shoelace sum keeps the roundings of its vertices: a
// triangle held flat by a constraint showed 0 in one figure and 3e-11 in the same figure
// solved again from a file's decimals. A curved side can enclose area between vertices on
// one line, so only straight pieces count (an n-gon side, or a piece between points of a
// curve that does not follow the curve, among them).
bool IsFlatStraightPolygon(gcurvilinear_polygon& polygon) {
    std::vector<s_point> vertices;
    for (gobject* piece : polygon.pieces().live()) {
        const auto* side = static_cast<gpolygon_segment*>(piece);
        if (!side->is_straight()) return false;
        vertices.push_back(side->first_end()->as_point());
    }
    if (vertices.empty()) return false;
    // The line through the first vertex and the one farthest from it: any other choice
    // of two vertices may lie too close together to give the line its direction.
    const s_point& origin = vertices.front();
    s_vector along(HBReal(0.0), HBReal(0.0));
    for (const s_point& vertex : vertices) {
        if ((vertex - origin).Length() > along.Length()) along = vertex - origin;
    }
    const HBReal length = along.Length();
    if (IsNearlyZero(length)) return true;
    for (const s_point& vertex : vertices) {
        if (!IsNearlyZero(Cross(along, vertex - origin) / length)) return false;
    }
    return true;
}

// A sum carried with the rounding error of every addition (Ogita, Rump and Oishi's Sum2),
// as if in twice the precision of a double.
class CompensatedSum {
  public:
    void Add(double x) {
        const double sum = sum_ + x;
        const double back = sum - sum_;
        error_ += (sum_ - (sum - back)) + (x - back);
        sum_ = sum;
    }
    // The product taken whole: the fused multiply-add gives the rounding error of a * b.
    void AddProduct(double a, double b) {
        const double product = a * b;
        Add(product);
        error_ += std::fma(a, b, -product);
    }
    double Value() const { return sum_ + error_; }

  private:
    double sum_ = 0.0;
    double error_ = 0.0;
};

// Twice the signed area enclosed by straight sides, by the shoelace sum of their ends'
// cross products. A thin polygon far from the origin has terms many orders larger than
// its area, and the plain sum kept too few of their places: a corner at (-2.8e7, 1.4e8)
// with an area of 6.7e7 lost its ninth digit. Each product is taken whole and the sum
// carried with its errors, which leaves the rounding of the result alone.
double StraightSidesTwiceArea(gcurvilinear_polygon& polygon) {
    CompensatedSum twice;
    for (gobject* piece : polygon.pieces().live()) {
        const auto* side = static_cast<gpolygon_segment*>(piece);
        const s_point p = side->first_end()->as_point();
        const s_point q = side->second_end()->as_point();
        twice.AddProduct(p.x.GetValue(), q.y.GetValue());
        twice.AddProduct(-q.x.GetValue(), p.y.GetValue());
    }
    return twice.Value();
}

}  // namespace

bool has_only_plain_straight_sides(gcurvilinear_polygon& polygon) {
    bool any = false;
    for (gobject* piece : polygon.pieces().live()) {
        if (piece->type_code() != gtype::kPolygonSegment) return false;
        any = true;
    }
    return any;
}

HBReal polygon_numeric_area(gcurvilinear_polygon& polygon) {
    if (IsFlatStraightPolygon(polygon)) return HBReal(0.0);
    if (has_only_plain_straight_sides(polygon)) return HBReal(std::abs(StraightSidesTwiceArea(polygon)) / 2);
    HBReal sum(0.0);
    for (gobject* piece : polygon.pieces().live()) {
        sum = sum + static_cast<gpolygon_segment*>(piece)->area_contribution();
    }
    return HBReal::Abs(sum);
}

HBReal polygon_numeric_perimeter(gcurvilinear_polygon& polygon) {
    HBReal sum(0.0);
    for (gobject* piece : polygon.pieces().live()) {
        sum = sum + static_cast<gpolygon_segment*>(piece)->length();
    }
    return HBReal::Abs(sum);
}

namespace {

// The n-gon whose every side the polygon is, or null.
SymGNgon* WholeNgon(gcurvilinear_polygon& polygon) {
    gobject* front = polygon.pieces().front();
    if (!front || front->type_code() != gtype::kNgonPolygonSegment) return nullptr;
    auto* ngon = dynamic_cast<SymGNgon*>(static_cast<SymGNgonPolygonSegment*>(front)->ngon());
    if (!ngon) return nullptr;
    int32_t sides = 0;
    for (gobject* piece : polygon.pieces().live()) {
        if (piece->type_code() != gtype::kNgonPolygonSegment ||
            static_cast<SymGNgonPolygonSegment*>(piece)->ngon() != ngon) {
            return nullptr;
        }
        ++sides;
    }
    return sides == ngon->sides() ? ngon : nullptr;
}

}  // namespace

SymScalar polygon_symbolic_area(gcurvilinear_polygon& polygon) {
    if (SymGNgon* ngon = WholeNgon(polygon)) return ngon->area();
    SymScalar sum(0);
    for (gobject* piece : polygon.pieces().live()) {
        if (auto* exact = dynamic_cast<SymGPolygonSegment*>(piece)) {
            sum += exact->exact_area_contribution();
        }
    }
    // A boundary running counter-clockwise sums to the negated area.
    return IsNegative(sum) ? -sum : sum;
}

SymScalar polygon_symbolic_length_sum(gcurvilinear_polygon& polygon) {
    SymScalar sum(0);
    for (gobject* piece : polygon.pieces().live()) {
        if (auto* exact = dynamic_cast<SymGPolygonSegment*>(piece)) sum += exact->exact_length();
    }
    return sum;
}

namespace {

// The approximation two consecutive vertices share in the form used for areas, else a
// closed one they both lie on; with the two indices.
SymGCurveApproximation* SharedApproximation(gobject* p, gobject* q, int32_t& a, int32_t& b) {
    edge* ep = nullptr;
    edge* eq = nullptr;
    SymGCurveApproximation* shared = shared_area_approximation(p, q, ep, eq);
    if (!shared) shared = shared_closed_approximation(p, q, ep, eq);
    if (!shared) return nullptr;
    a = static_cast<gcurve_approximation_point*>(ep)->point_index();
    b = static_cast<gcurve_approximation_point*>(eq)->point_index();
    return shared;
}

}  // namespace

SymScalar vertex_pair_area(gobject* q, gobject* s) {
    int32_t a = 0;
    int32_t b = 0;
    if (SymGCurveApproximation* shared = SharedApproximation(q, s, a, b)) {
        return shared->piece_area(q, s, a, b);
    }
    return SegmentAreaContribution().apply(SymbolicPositionOf(q), SymbolicPositionOf(s));
}

SymScalar polygon_vertex_area(const std::vector<gobject*>& vertices) {
    SymScalar sum(0);
    const size_t n = vertices.size();
    for (size_t k = 0; k < n; ++k) sum += vertex_pair_area(vertices[k], vertices[(k + 1) % n]);
    return IsNegative(sum) ? -sum : sum;
}

SymScalar symbolic_chord_length(gobject* p, gobject* q) {
    int32_t a = 0;
    int32_t b = 0;
    if (SymGCurveApproximation* shared = SharedApproximation(p, q, a, b)) {
        return shared->piece_length(a, b);
    }
    if (SymBasicGeomObj* part = SymBasicGeomObjOf(p)) {
        if (SymGeometricSolver* solver = part->solver()) {
            SymScalar known = KnownDistance(solver->Variables(), p, q);
            if (!known.IsEmpty()) return known;
        }
    }
    return Distance(SymbolicPositionOf(p), SymbolicPositionOf(q));
}

SymScalar polygon_symbolic_perimeter(gob_list& vertices) {
    SymScalar sum(0);
    gobject* first = nullptr;
    gobject* previous = nullptr;
    // The live walk skips the vertices a deletion run has marked. The removal-request bit
    // is not asked: it is also the selection bit, and a selected vertex is still a vertex.
    for (gobject* point : vertices.live()) {
        if (previous) sum += symbolic_chord_length(previous, point);
        if (!first) first = point;
        previous = point;
    }
    if (first && previous && first != previous) sum += symbolic_chord_length(previous, first);
    return sum;
}

void ellipse_refresh_symbolic(gobject& conic) {
    auto* exact = dynamic_cast<SymGBasicEllipse*>(&conic);
    s_ellipse n;
    if (!exact || !conic.numeric_conic(n)) return;
    const auto number = [&](size_t i) { return SymScalar(n.coef[i]); };
    conic.set_symbolic_conic(SymEllipse(exact->solver(), number(0), number(1), number(2), number(3),
                                        number(4), number(5)));
}

HBReal regular_ngon_numeric_radius(const SymGNgon& ngon) {
    return Distance(ngon.centre()->as_point(), ngon.first_vertex()->as_point());
}

bool polygon_vertices_at(gcurvilinear_polygon& polygon, const SymScalar& variable, HBReal value,
                         std::vector<s_point>& out) {
    const SymScalar at(value);
    for (gobject* object : polygon.pieces().live()) {
        const SymPoint p = SymbolicPositionOf(static_cast<gpolygon_segment*>(object)->first_end());
        const SymScalar x = p.X().Node().Substitute(variable, at, false);
        const SymScalar y = p.Y().Node().Substitute(variable, at, false);
        if (!x.Value().IsFinite() || !y.Value().IsFinite()) return false;
        out.emplace_back(x.Value(), y.Value());
    }
    return true;
}

void side_first_ends(gcurvilinear_polygon& polygon, std::vector<gobject*>& out) {
    for (gobject* object : polygon.pieces().live()) {
        out.push_back(static_cast<gpolygon_segment*>(object)->first_end());
    }
}

bool find_loop(gob_list& boundary, gcurvilinear_polygon& polygon, bool create) {
    return BuildBoundary(boundary, polygon, create, true) ||
           BuildBoundary(boundary, polygon, create, false);
}

// --- N-gon resizing ------------------------------------------------------------------------

namespace {

// The closing side from the last point back to the first, removed through the engine.
void DeleteNgonClosingSide(SymGNgon& ngon, GraphEngineServices& engine) {
    gobject* first = ngon_point(ngon, ngon.first_index());
    gobject* last = ngon_point(ngon, ngon.last_used_index());
    if (gobject* side = SegmentBetween(first, last)) engine.DeleteObject(side);
}

}  // namespace

void ngon_resize(SymGNgon& ngon, GraphEngineServices& engine) {
    const int32_t n = ngon.sides();
    const int32_t inUse = ngon.last_used_index() - ngon.first_index() + 1;
    const bool constant = ngon.exact_count().Node().IsConstant();
    const auto dropClosingSide = [&] {
        if (ngon.flag() != 0) DeleteNgonClosingSide(ngon, engine);
        ngon.set_closing_flag(0);
    };
    if (n == inUse) {
        if (!constant) return dropClosingSide();
        if (ngon.flag() != 0) return;
    } else if (n < inUse) {
        if (!constant) {
            dropClosingSide();
            ngon.set_last_used_index(n - 1);
            return;
        }
        ngon.set_last_used_index(n - 1);
        ngon.trim_points(engine);
    } else {
        dropClosingSide();
        if (n - 1 > ngon.last_created_index()) {
            engine.AddNgonPoints(&ngon, ngon.last_created_index() + 1, n - 1);
        } else {
            ngon.set_last_used_index(n - 1);
        }
        if (!constant) return;
    }
    engine.AddNgonSide(&ngon);
    ngon.set_closing_flag(1);
}

}  // namespace qb
