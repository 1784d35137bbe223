#pragma once

// Exact steps that place an object touching a conic: a point on the conic, and a tangent
// line whose direction is free. They have no numeric part of their own: each builds the
// exact result from the conic's exact value and fresh variables and writes its numeric
// evaluation into the output.

#include <cstdint>

#include "engine/construct/construction.h"
#include "engine/graph/hb_gobject.h"
#include "engine/numeric/s_line.h"

namespace qb {

class SymEllipse;
class SymGeometricSolver;
class edge;

// The common frame: the tangency edge, the conic (its other end, taken at prepare) and
// the output.
class ellipse_tangent_step : public construction, public SymConstruction {
  public:
    // The conic is known.
    bool inputs_known() const override;
    // Clears the output's defined and exists bits (the solution flags stay).
    void mark_undefined() override;
    bool has_solution() const override;
    int32_t output_freedom() const override;
    void prepare() override;
    void after_evaluate() override;
    HBGObject output_object() const override;

  protected:
    ellipse_tangent_step(SymGeometricSolver* solver, gobject* output, gobject* tangencyEdge);
    ~ellipse_tangent_step() override;

    // The conic's exact value; null when the conic has none.
    const SymEllipse* conic_value() const;
    gobject* conic() const noexcept { return conic_.get(); }
    gobject* output() const noexcept { return output_.get(); }

  private:
    HBGObject tangencyEdge_;
    HBGObject conic_;
    HBGObject output_;
};

// A point on the conic with one free variable: its parameter along the curve (an angle
// for ellipses and hyperbolas, the axis parameter of a parabola), valued at the point's
// current position, so that the point stays on the conic for every value.
class SymConstructCTouchesEllipse : public ellipse_tangent_step {
  public:
    SymConstructCTouchesEllipse(SymGeometricSolver* solver, gobject* output, gobject* tangencyEdge);
    void evaluate() override;
    void set_output_freedom() override;
};

// A tangent of the conic whose normal angle is a new free variable, on the side of the
// conic where the line is now (the branch sign is read at prepare).
class SymConstructLTangentEllipse : public ellipse_tangent_step {
  public:
    SymConstructLTangentEllipse(SymGeometricSolver* solver, gobject* output, gobject* tangencyEdge);
    int32_t side_sign() const noexcept { return sideSign_; }
    void prepare() override;
    void evaluate() override;
    void set_output_freedom() override;

  private:
    int32_t sideSign_ = 1;
};

// A tangent of the conic through a point. A point on the conic (an on-curve or animation
// edge joins them) has its tangent there; from a point outside, of the two tangents the
// one nearer in direction to the line's present one is kept. A point inside has none.
class SymConstructLTangentEllipseTP : public ellipse_tangent_step {
  public:
    SymConstructLTangentEllipseTP(SymGeometricSolver* solver, gobject* output,
                                  gobject* tangencyEdge, gobject* incidenceEdge);
    ~SymConstructLTangentEllipseTP() override;
    // The conic and the point are known.
    bool inputs_known() const override;
    void prepare() override;
    void evaluate() override;
    void set_output_freedom() override;

  private:
    HBGObject incidenceEdge_;
    HBGObject point_;
    s_line present_;
};

// The first incident edge of a with the type code whose other end is b; null when none.
edge* find_edge_to(gobject& a, const gobject& b, int32_t typeCode);

}  // namespace qb
