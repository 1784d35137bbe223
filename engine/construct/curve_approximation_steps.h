#pragma once

// The steps of curve approximations. An approximation's value is its start parameter t0
// and its parameter step δ: point i of the chain lies at the curve parameter t0 + i·δ.
// The approximation's steps find t0 and δ from the points of the chain already placed
// (none, one or two of them); construct_c_curve_approximation_point places the point of
// one index on a known approximation. A point's parameter is the one the curve gives for
// it (an animation's parameter, else that of the nearest curve point), so the steps work
// on every curve that answers that question.
//
// Each symbolic step runs its numeric form first, so that the exact value describes the
// drawn chain, then writes the approximation's exact t0 and δ (or the exact point).

#include <cstdint>

#include "engine/construct/construction.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class edge;
class gcurve_approximation;
class SymGCurveApproximation;

// The common part of the approximation's own steps: the approximation is the output.
class curve_approximation_step : public construction {
  public:
    bool takes_precedence() const override;
    void mark_undefined() override;
    bool has_solution() const override;
    void set_output_freedom() override;
    int32_t output_freedom() const override;
    HBGObject output_object() const override;

  protected:
    curve_approximation_step(gcurve_approximation* approximation, int32_t freedom);
    gcurve_approximation& approximation() const;
    // t0 and δ into the approximation, which becomes defined and existing.
    void store(HBReal t0, HBReal delta);
    // The approximation keeps its values; the step reports no solution.
    void fail();
    // t0 and δ from two placed points of indices k1, k2 (with the periodic correction
    // when asked); false when the indices coincide.
    void store_from_points(gobject& p1, int32_t k1, gobject& p2, int32_t k2, bool periodic);

  private:
    HBGObject approximation_;
    int32_t freedom_;
};

// No placed point: the chain's own two first point edges at their present positions.
class construct_curve_approximation : public curve_approximation_step {
  public:
    explicit construct_curve_approximation(gcurve_approximation* approximation);
    void evaluate() override;
};

// One placed point.
class construct_curve_approximation_p : public curve_approximation_step {
  public:
    construct_curve_approximation_p(gcurve_approximation* approximation, edge* pointEdge);
    bool inputs_known() const override;
    void prepare() override;
    void evaluate() override;

  protected:
    HBGObject pointEdge_;
    HBGObject point_;
    int32_t k_ = 0;
};

// Two placed points of an open chain.
class construct_curve_approximation_p_p : public curve_approximation_step {
  public:
    construct_curve_approximation_p_p(gcurve_approximation* approximation, edge* pointEdge1,
                                      edge* pointEdge2);
    bool inputs_known() const override;
    void prepare() override;
    void evaluate() override;

  protected:
    HBGObject pointEdge1_;
    HBGObject pointEdge2_;
    HBGObject point1_;
    HBGObject point2_;
    int32_t k1_ = 0;
    int32_t k2_ = 0;
};

// The point of index k on a known approximation.
class construct_c_curve_approximation_point : public construction {
  public:
    construct_c_curve_approximation_point(gobject* point, edge* pointEdge);
    bool takes_precedence() const override;
    bool inputs_known() const override;
    void mark_undefined() override;
    bool has_solution() const override;
    void set_output_freedom() override;
    int32_t output_freedom() const override;
    void prepare() override;
    void evaluate() override;
    HBGObject output_object() const override;

  protected:
    HBGObject pointEdge_;
    HBGObject approximation_;
    HBGObject point_;
    int32_t k_ = 0;
};

// --- Symbolic forms --------------------------------------------------------------------------

class SymConstructCurveApproximation : public construct_curve_approximation,
                                       public SymConstruction {
  public:
    SymConstructCurveApproximation(SymGeometricSolver* solver, gcurve_approximation* approximation);
    void prepare() override;
    void evaluate() override;
};

class SymConstructCurveApproximationP : public construct_curve_approximation_p,
                                        public SymConstruction {
  public:
    SymConstructCurveApproximationP(SymGeometricSolver* solver, gcurve_approximation* approximation,
                                    edge* pointEdge);
    void prepare() override;
    void evaluate() override;
};

class SymConstructCurveApproximationPP : public construct_curve_approximation_p_p,
                                         public SymConstruction {
  public:
    SymConstructCurveApproximationPP(SymGeometricSolver* solver,
                                     gcurve_approximation* approximation, edge* pointEdge1,
                                     edge* pointEdge2);
    void prepare() override;
    void evaluate() override;
};

class SymConstructCCurveApproximationPoint : public construct_c_curve_approximation_point,
                                             public SymConstruction {
  public:
    SymConstructCCurveApproximationPoint(SymGeometricSolver* solver, gobject* point,
                                         edge* pointEdge);
    void prepare() override;
    void evaluate() override;
};

}  // namespace qb
