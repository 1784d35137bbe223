/*
 * Builds the default answers of a curve's exact side on its point_at and parameter_of_point. A
 * tangent at a point object runs from the point's parameter to point_at and then to
 * tangent_through, so a curve class can step in at whichever stage suits it. Parallel curves and
 * parameters of point objects also need a solver, because both go through its variable provider.
 */
#include "engine/graph/symbolic/sym_gcurve.h"

#include <stdexcept>

#include "engine/constraint/symbolic_variable_provider.h"
#include "engine/expr/algebra_exception.h"
#include "engine/geometry/sym_geometric_solver.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/graph/gobject.h"

namespace qb {
namespace {

// The default "no curve owner" code.
constexpr int32_t kNoCurveOwner = 21;

}  // namespace

SymLine SymGCurve::tangent_at_curve_point(const gobject& point) const {
    return tangent_at(parameter_of_point(point));
}

SymLine SymGCurve::tangent_at(const SymScalar& t) const { return tangent_through(point_at(t), t); }

SymLine SymGCurve::tangent_through(const SymPoint&, const SymScalar&) const { return SymLine(); }

SymParametricCurve SymGCurve::offset_curve(const SymScalar& t, const SymScalar& d) const {
    SymbolicVariableProvider& variables = solver()->Variables();
    SymVector normal = tangent_at(t).Normal();
    variables.MakeIntermediateUV(normal, 0);
    // Unit length makes d a true distance: at the point (3, 4) with normal (0, 5) and d = 2 the
    // offset point is (3, 6). A negative d gives the other side.
    normal.MutableRepresentation().Normalize();
    variables.MakeIntermediateUV(normal, 0);
    const SymPoint p = point_at(t);
    return SymParametricCurve(p.X() + d * normal.X(), p.Y() + d * normal.Y(), t);
}

int32_t SymGCurve::owner_type_code() const { return kNoCurveOwner; }

bool SymGCurve::parametric_form(SymScalar&, SymScalar&, bool) const { return false; }

bool SymGCurve::implicit_equation(SymScalar&, bool) const { return false; }

SymScalar SymGCurve::parameter_of_point(const gobject& point) const {
    // Every curve class mixes this part into its vertex, which the provider inspects.
    auto* curve = dynamic_cast<const gobject*>(this);
    if (!solver() || !curve) {
        throw std::logic_error("curve parameter of a point outside a symbolic evaluation");
    }
    return solver()->Variables().CurveParameterOfPoint(const_cast<gobject*>(&point),
                                                       const_cast<gobject*>(curve));
}

}  // namespace qb
