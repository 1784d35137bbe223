#pragma once

// SymGCurve: the exact side of every curve vertex (conics, circles, parametric curves,
// loci, function graphs). It answers the curve's exact point at a parameter, its tangent
// line, a parallel curve at a distance and its equations. Each curve class mixes it in
// next to its numeric vertex; owner_type_code leads back to that vertex's class.

#include <cstdint>

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_parametric_curve.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {

class gobject;

class SymGCurve : public SymGeomObj {
  public:
    explicit SymGCurve(SymGeometricSolver* solver) noexcept : SymGeomObj(solver) {}
    SymGCurve(const SymGCurve&) = default;
    SymGCurve& operator=(const SymGCurve&) = delete;
    virtual ~SymGCurve() = default;

    // The exact point at the parameter t.
    virtual SymPoint point_at(const SymScalar& t) const = 0;
    // The tangent at the place of a point object on this curve: tangent_at of the
    // point's exact parameter (parameter_of_point).
    virtual SymLine tangent_at_curve_point(const gobject& point) const;
    // tangent_through(point_at(t), t).
    virtual SymLine tangent_at(const SymScalar& t) const;
    // The tangent through the curve point P (which lies at t). Default: an empty line.
    virtual SymLine tangent_through(const SymPoint& point, const SymScalar& t) const;
    // The curve parallel to this one at distance d, parameter t: point_at(t) + d N with N
    // the unit normal of tangent_at(t), its components wrapped in intermediate variables
    // u and v before and after normalising.
    virtual SymParametricCurve offset_curve(const SymScalar& t, const SymScalar& d) const;
    // The type code of the vertex that carries this curve. Default: 21 (none).
    virtual int32_t owner_type_code() const;
    // x(t) and y(t) of a curve given by parametric equations. Default: false.
    virtual bool parametric_form(SymScalar& x, SymScalar& y, bool exact) const;
    // The curve's equation in X and Y. Default: false.
    virtual bool implicit_equation(SymScalar& out, bool exact) const;
    // The exact parameter of a point object placed on this curve: the solver's variable
    // provider's CurveParameterOfPoint with the vertex that carries this curve.
    virtual SymScalar parameter_of_point(const gobject& point) const;
};

}  // namespace qb
