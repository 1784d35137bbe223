#pragma once

// DistanceFromParametricCurveFunction: the distance from a fixed point to the point of
// a parametric curve (x(t), y(t)) at parameter t, as an HBFunction of t. The closest
// point of a curve, locus or envelope is its minimum (GoldenSectionMinFinder).

#include <memory>

#include "engine/algebra/numeric/hb_function.h"
#include "engine/expr/evaluation_program.h"
#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_point.h"
#include "engine/numeric/s_point.h"

namespace qb {

class DistanceFromParametricCurveFunction final : public HBFunction {
  public:
    // The curve's point as two expressions in the parameter variable; P the fixed point.
    DistanceFromParametricCurveFunction(const SymPoint& curvePoint, const SymScalar& parameter,
                                        const s_point& target);

    // Sets the parameter variable to t (it keeps the value) and gives the distance from
    // (x(t), y(t)) to the fixed point; an indeterminate x or y is the answer itself.
    // Polls the cancellation monitor. The two expressions are compiled at the first
    // evaluation (a search evaluates them tens of times).
    HBReal Evaluate(const HBReal& t) override;
    std::unique_ptr<HBFunction> Clone() const override;

  private:
    // SymScalar::SetVariableValue of the parameter, through the compiled program.
    HBReal ValueAt(EvaluationProgram& program, const HBReal& t);

    SymPoint curvePoint_;
    SymScalar parameter_;
    s_point target_;
    SymScalar x_;
    SymScalar y_;
    std::unique_ptr<EvaluationProgram> xProgram_;
    std::unique_ptr<EvaluationProgram> yProgram_;
};

}  // namespace qb
