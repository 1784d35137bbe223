#include "engine/algebra/numeric/symbolic/distance_from_parametric_curve.h"

#include "engine/expr/algebra_cancel.h"

namespace qb {

DistanceFromParametricCurveFunction::DistanceFromParametricCurveFunction(const SymPoint& curvePoint,
                                                                         const SymScalar& parameter,
                                                                         const s_point& target)
    : curvePoint_(curvePoint),
      parameter_(parameter),
      target_(target),
      x_(curvePoint.X()),
      y_(curvePoint.Y()) {}

HBReal DistanceFromParametricCurveFunction::Evaluate(const HBReal& t) {
    CheckAlgebraCancel();
    const HBReal x = x_.SetVariableValue(parameter_, t);
    if (x.IsIndeterminate()) return x;
    const HBReal y = y_.SetVariableValue(parameter_, t);
    if (y.IsIndeterminate()) return y;
    return Distance(s_point(x, y), target_);
}

std::unique_ptr<HBFunction> DistanceFromParametricCurveFunction::Clone() const {
    return std::make_unique<DistanceFromParametricCurveFunction>(curvePoint_, parameter_, target_);
}

}  // namespace qb
