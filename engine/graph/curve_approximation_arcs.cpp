// The exact arcs of curve approximations whose exact flag is set: the length of and the
// area contribution of the true curve between two points of the chain, by closed formulas
// on circles and as definite integrals over the curve parameter on other curves.
//
// The run from point a to point b covers the curve parameters from that of point a to
// that of point b (t0 + â·δ, with t1 itself for point 1 when the step stored it), so any
// pair of points of the chain is measured along the curve between them.

#include <numbers>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/expr/integral_rvalue.h"
#include "engine/expr/rv_special_numbers.h"
#include "engine/expr/rvalue.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/segment_contributions.h"
#include "engine/graph/sym_basic_geom_obj.h"

namespace qb {

namespace {

SymScalar Square(const SymScalar& x) { return Pow(x, SymScalar(2)); }

SymScalar Integral(const SymScalar& integrand, const SymScalar& u, const SymScalar& lo,
                   const SymScalar& hi) {
    return SymScalar(new IntegralRValue(integrand, u, lo, hi));
}

SymScalar DerivativeOf(const SymScalar& x, const SymScalar& u) { return x.Node().Derivative(u); }

}  // namespace

namespace {

// The parameters of the two ends on a circle: the end runs counter-clockwise from the
// start, so an end below the start is one turn further on.
void CircleEnds(const SymScalar& start, SymScalar& end) {
    if (end.Value().GetValue() < start.Value().GetValue()) {
        end = end + SymScalar(2) * PiConstant();
    }
}

}  // namespace

SymScalar SymGCurveApproximation::exact_piece_length(int32_t a, int32_t b) {
    if (b < a) std::swap(a, b);
    const SymScalar t0 = parameter_at_index(a);
    SymScalar t1 = parameter_at_index(b);
    gobject* c = curve();
    if (c && c->type_code() == gtype::kCircle) {
        const SymScalar r = SymBasicGeomObjOf(c)->to_circle().Radius();
        CircleEnds(t0, t1);
        return (t1 - t0) * r;
    }
    SymScalar u = solver()->Variables().NewPhiVariable(HBReal(0.0));
    if (c && c->type_code() == gtype::kPolarFunction) {
        const auto* polar = static_cast<const SymGPolarFunction*>(c);
        const SymScalar rho =
            polar->radius_expression().Node().Substitute(polar->parameter_variable(), u, false);
        const SymScalar rhoPrime = DerivativeOf(rho, u);
        return Integral(Sqrt(Square(rhoPrime) + Square(rho)), u, t0, t1);
    }
    const SymPoint p = curve_point(u);
    const SymScalar xPrime = DerivativeOf(p.X(), u);
    const SymScalar yPrime = DerivativeOf(p.Y(), u);
    return Integral(Sqrt(Square(yPrime) + Square(xPrime)), u, t0, t1);
}

SymScalar SymGCurveApproximation::exact_piece_area(gobject* p, gobject* q, int32_t a, int32_t b) {
    if (b < a) return -exact_piece_area(q, p, b, a);
    const SymScalar t0 = parameter_at_index(a);
    SymScalar t1 = parameter_at_index(b);
    const SegmentAreaContribution straight;
    gobject* c = curve();
    if (c && c->type_code() == gtype::kCircle) {
        const SymCircle circle = SymBasicGeomObjOf(c)->to_circle();
        const SymScalar r = circle.Radius();
        CircleEnds(t0, t1);
        const SymPoint centre = circle.Centre();
        return ((t0 - t1) * r * r) / SymScalar(2) + straight.apply(SymbolicPositionOf(p), centre) +
               straight.apply(centre, SymbolicPositionOf(q));
    }
    SymScalar u = solver()->Variables().NewPhiVariable(HBReal(0.0));
    if (c && c->type_code() == gtype::kPolarFunction) {
        const auto* polar = static_cast<const SymGPolarFunction*>(c);
        const SymScalar rho =
            polar->radius_expression().Node().Substitute(polar->parameter_variable(), u, false);
        const SymPoint origin(SymScalar(0), SymScalar(0));
        return -Integral(Square(rho) / SymScalar(2), u, t0, t1) +
               straight.apply(SymbolicPositionOf(p), origin) +
               straight.apply(origin, SymbolicPositionOf(q));
    }
    const SymPoint point = curve_point(u);
    return Integral(point.Y() * DerivativeOf(point.X(), u), u, t0, t1);
}

}  // namespace qb
