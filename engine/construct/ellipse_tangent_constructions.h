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
class SymScalar;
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

// A tangent of the conic whose normal a second edge prescribes. Of the two tangents with
// that normal (one on either side of the conic), the one nearer the line's present
// position is kept: the side is read at prepare.
class ellipse_tangent_normal_step : public ellipse_tangent_step {
  public:
    ~ellipse_tangent_normal_step() override;
    void set_output_freedom() override;
    void prepare() override;
    void evaluate() override;
    int32_t side_sign() const noexcept { return sideSign_; }

  protected:
    ellipse_tangent_normal_step(SymGeometricSolver* solver, gobject* output, gobject* tangencyEdge,
                                gobject* secondEdge);
    gobject* second_edge() const noexcept { return secondEdge_.get(); }
    // The other end of the second edge (taken at prepare).
    gobject* reference() const noexcept { return reference_.get(); }
    // The prescribed normal (a, b) of the tangent; false when it cannot be formed.
    virtual bool tangent_normal(const SymEllipse& conic, SymScalar& a, SymScalar& b) const = 0;

  private:
    HBGObject secondEdge_;
    HBGObject reference_;
    int32_t sideSign_ = 1;
};

// A tangent at an angle to a reference line: the normal is that of the line the angle
// step would draw at the edge's exact angle (the same orientation rule).
class SymConstructLTangentEllipseAngle : public ellipse_tangent_normal_step {
  public:
    SymConstructLTangentEllipseAngle(SymGeometricSolver* solver, gobject* output,
                                     gobject* tangencyEdge, gobject* angleEdge);
    // The conic and the reference line are known.
    bool inputs_known() const override;
    void prepare() override;
    int32_t orientation_bit() const noexcept { return orientation_; }

  protected:
    bool tangent_normal(const SymEllipse& conic, SymScalar& a, SymScalar& b) const override;

  private:
    int32_t orientation_ = 1;
};

// A tangent along a direction: the normal of the edge's exact direction, turned the way
// the line's present normal points.
class SymConstructLTangentEllipseDirection : public ellipse_tangent_normal_step {
  public:
    SymConstructLTangentEllipseDirection(SymGeometricSolver* solver, gobject* output,
                                         gobject* tangencyEdge, gobject* directionEdge);
    void prepare() override;
    int32_t orientation_sign() const noexcept { return orientation_; }

  protected:
    bool tangent_normal(const SymEllipse& conic, SymScalar& a, SymScalar& b) const override;

  private:
    int32_t orientation_ = 1;
};

// A point where a line meets the conic. A line tangent to the conic meets it at its
// touching point; a line through a known point of the conic at the other intersection;
// otherwise of the two intersections the one on the side (of the conic's gradient
// against the line) the point has now. A line along an asymptotic direction (parallel to
// a parabola's axis) meets the conic once.
class SymConstructCTouchesEllipseOnLine : public ellipse_tangent_step {
  public:
    SymConstructCTouchesEllipseOnLine(SymGeometricSolver* solver, gobject* output,
                                      gobject* onCurveEdge, gobject* incidenceEdge);
    ~SymConstructCTouchesEllipseOnLine() override;
    // The conic and the line are known.
    bool inputs_known() const override;
    void set_output_freedom() override;
    void prepare() override;
    void evaluate() override;
    int32_t intersection_sign() const noexcept { return sign_; }

  private:
    HBGObject incidenceEdge_;
    HBGObject line_;
    int32_t sign_ = 1;
};

// The first incident edge of a with the type code whose other end is b; null when none.
edge* find_edge_to(gobject& a, const gobject& b, int32_t typeCode);

// The first object other than `except` joined to the line by an incidence or on-curve
// edge, with a known exact value, and joined to the conic by an incidence or on-curve
// edge; null when none.
gobject* common_incident_point(gobject& line, gobject& conic, const gobject* except = nullptr);

}  // namespace qb
