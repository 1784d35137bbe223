/*
 * Gives the distance from a fixed point to a curve point whose x and y are expressions in one
 * shared parameter. Evaluate writes t into the parameter's node through ValueAt before each
 * program runs, and returns early once a coordinate is indeterminate, so y is not computed then.
 */
#include "engine/algebra/numeric/symbolic/distance_from_parametric_curve.h"

#include "engine/expr/algebra_cancel.h"
#include "engine/expr/change_counter.h"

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
    if (!xProgram_) {
        xProgram_ = std::make_unique<EvaluationProgram>(x_);
        yProgram_ = std::make_unique<EvaluationProgram>(y_);
    }
    const HBReal x = ValueAt(*xProgram_, t);
    if (x.IsIndeterminate()) return x;
    const HBReal y = ValueAt(*yProgram_, t);
    if (y.IsIndeterminate()) return y;
    return Distance(s_point(x, y), target_);
}

HBReal DistanceFromParametricCurveFunction::ValueAt(EvaluationProgram& program, const HBReal& t) {
    // A parameter that is not a variable node cannot take t, so both coordinates read 0 and
    // Evaluate gives the target's distance from the origin.
    if (!parameter_.IsTag(NodeTag::Variable)) return HBReal(0);
    AdvanceChangeCounter();
    parameter_.MutableNode().SetValue(t);
    return program.Run();
}

std::unique_ptr<HBFunction> DistanceFromParametricCurveFunction::Clone() const {
    return std::make_unique<DistanceFromParametricCurveFunction>(curvePoint_, parameter_, target_);
}

}  // namespace qb
