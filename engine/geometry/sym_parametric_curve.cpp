// The geometry of a symbolic parametric curve: its point and tangent at a parameter
// value, and its image under a transform. Nothing here simplifies: the results are the
// curve's expressions with the value substituted.

#include "engine/geometry/sym_parametric_curve.h"

#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_point.h"
#include "engine/geometry/sym_transform.h"

namespace qb {

namespace {

// e with the parameter replaced by the value, inside intermediate variables too.
SymScalar At(const SymScalar& e, const SymScalar& parameter, const SymScalar& value) {
    return e->Substitute(parameter, value, true);
}

}  // namespace

SymPoint SymParametricCurve::PointAt(const SymScalar& value) const {
    SymScalar y = At(y_, parameter_, value);
    SymScalar x = At(x_, parameter_, value);
    return SymPoint(std::move(x), std::move(y));
}

SymLine SymParametricCurve::TangentAt(const SymScalar& value) const {
    const SymScalar dx = At(x_.Differentiate(parameter_), parameter_, value);
    const SymScalar dy = At(y_.Differentiate(parameter_), parameter_, value);
    const SymPoint p = PointAt(value);
    // The direction (dx, dy) turned a quarter counter-clockwise.
    const SymVector normal(-dy, dx, false);
    return SymLine(normal, p);
}

SymParametricCurve SymParametricCurve::Transformed(const SymTransform& t) const {
    const SymPoint image = SymTransform::ApplyToPoint(t, SymPoint(x_, y_));
    return SymParametricCurve(image.X(), image.Y(), parameter_);
}

}  // namespace qb
