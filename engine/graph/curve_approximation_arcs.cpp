// The exact arcs of curve approximations whose exact flag is set: the length of and the
// area contribution of the true curve between two points of the chain, by closed formulas
// on circles and as definite integrals over the curve parameter on other curves.
//
// The run from point a to point b covers the curve parameters from that of point a to
// that of point b (t0 + â·δ, with t1 itself for point 1 when the step stored it), so any
// pair of points of the chain is measured along the curve between them.

#include <cmath>
#include <numbers>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/expr/nodes/integral_rvalue.h"
#include "engine/expr/nodes/rv_special_numbers.h"
#include "engine/expr/rvalue.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/graph/curve_approximations.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/regular_ngons.h"
#include "engine/graph/segment_contributions.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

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

// The parameter of the end of a run on a circle, counted on from its start. A chain runs
// counter-clockwise, so a step stored as a negative difference (point 1 stored below
// point 0, as when the chain starts at 3π/2 and point 1 is stored at 0) stands for the
// positive step whole turns further on. Every step of the run lacks those turns: the end
// moves on by the run's number of steps times them. A step of the right sign leaves the
// end as it is.
SymScalar CircleRunEnd(const SymScalar& end, const SymScalar& steps, const SymScalar& delta) {
    const double step = delta.Value().GetValue();
    if (!(step < 0)) return end;
    const double turns = std::ceil(-step / (2 * std::numbers::pi));
    return end + steps * SymScalar(static_cast<int32_t>(turns)) * SymScalar(2) * PiConstant();
}

}  // namespace

bool SymGCurveApproximation::runs_backwards(int32_t a, int32_t b) const {
    // By place along the chain: the end point of an open chain (-1) comes after every
    // point counted from the start.
    return exact_index(b).Value().GetValue() < exact_index(a).Value().GetValue();
}

SymScalar SymGCurveApproximation::exact_piece_length(int32_t a, int32_t b) {
    if (runs_backwards(a, b)) std::swap(a, b);
    const SymScalar t0 = parameter_at_index(a);
    SymScalar t1 = parameter_at_index(b);
    gobject* c = curve();
    if (c && c->type_code() == gtype::kCircle) {
        const SymScalar r = SymBasicGeomObjOf(c)->to_circle().Radius();
        t1 = CircleRunEnd(t1, exact_index(b) - exact_index(a), delta_);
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
    if (runs_backwards(a, b)) return -exact_piece_area(q, p, b, a);
    const SymScalar t0 = parameter_at_index(a);
    SymScalar t1 = parameter_at_index(b);
    const SegmentAreaContribution straight;
    gobject* c = curve();
    if (c && c->type_code() == gtype::kCircle) {
        const SymCircle circle = SymBasicGeomObjOf(c)->to_circle();
        const SymScalar r = circle.Radius();
        t1 = CircleRunEnd(t1, exact_index(b) - exact_index(a), delta_);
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
