#pragma once

// The symbolic point steps: each runs its numeric step first (the branch values it chose
// are reused, so the exact value is the drawn solution) and then computes the exact value
// of its output from the exact values of its inputs (their symbolic parts).

#include <memory>

#include "engine/construct/construction.h"
#include "engine/construct/point_construction_steps.h"

namespace qb {

// A/2 + B/2, or 2 A - B for an endpoint. Sets the symbolic-value-known bit.
class SymConstructMidpoint : public construct_mid_point, public SymConstruction {
  public:
    SymConstructMidpoint(SymGeometricSolver* solver, gobject* a, gobject* b, gobject* output,
                         int32_t midpointFlag);
    void evaluate() override;
    void after_evaluate() override;
};

// One point of P = (1 - t) X + t Y with the exact ratio: an exact 0 (role 1) or 1 (role 0)
// leaves the output undefined; a ratio that only evaluates to them is divided by.
class SymConstructProportionalpoint : public construct_proportional_point, public SymConstruction {
  public:
    SymConstructProportionalpoint(SymGeometricSolver* solver, gobject* a, gobject* b,
                                  gobject* output, gobject* relation, int32_t role);
    void evaluate() override;
    void after_evaluate() override;
};

class SymConstructPerpendicularBisector : public construct_perpendicular_bisector,
                                          public SymConstruction {
  public:
    SymConstructPerpendicularBisector(SymGeometricSolver* solver, gobject* a, gobject* b,
                                      gobject* output);
    void evaluate() override;
    void after_evaluate() override;
};

// The exact reflection in the mirror's line applied to a point, a line (its normal and
// constant negated when the orientation sign is -1) or a circle.
class SymConstructReflection : public construct_reflection, public SymConstruction {
  public:
    SymConstructReflection(SymGeometricSolver* solver, gobject* source, gobject* mirror,
                           gobject* output);
    void evaluate() override;
    void after_evaluate() override;
};

class SymConstructAngleBisectorMidLine : public construct_angle_bisector_mid_line,
                                         public SymConstruction {
  public:
    SymConstructAngleBisectorMidLine(SymGeometricSolver* solver, gobject* line1, gobject* line2,
                                     int32_t side1, int32_t side2, gobject* output);
    void evaluate() override;
    void after_evaluate() override;
};

// A fresh phi variable at the point's curve parameter each evaluation; the exact point is
// the curve's point at phi, and the drawn point moves there.
class SymConstructPOnCurve : public construct_p_on_curve, public SymConstruction {
  public:
    SymConstructPOnCurve(SymGeometricSolver* solver, gobject* output, gobject* onCurveEdge);
    void evaluate() override;
    void after_evaluate() override;
};

// The exact tangent of the curve at the point's exact place: a curve's own tangent at the
// point (its exact parameter of the point), a circle's line through the point normal to the
// radius, a straight object's own line. The exact normal is turned the way the drawn
// tangent's points, so that sides and angles read the same from both. A curve without an
// exact value leaves the output's exact value unknown (its drawn value stays).
class SymConstructCurveTangent : public construct_curve_tangent, public SymConstruction {
  public:
    SymConstructCurveTangent(SymGeometricSolver* solver, gobject* curve, gobject* point,
                             gobject* output);
    void evaluate() override;
    void after_evaluate() override;
};

// The symbolic step of the step a symbolic relation vertex chose (grelation::chosen_step);
// null for a step name no relation vertex chooses.
std::unique_ptr<construction> MakeSymRelationStep(SymGeometricSolver* solver,
                                                  const grelation& relation,
                                                  const relation_step& step);

}  // namespace qb
