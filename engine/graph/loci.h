#pragma once

// Loci and envelopes: parametric curves whose equations are derived from a traced object
// of the figure. The figure is solved symbolically with the driving parameter left as the
// variable t; the traced point's exact position is then the locus (x(t), y(t)); the
// envelope of a family of lines or circles is where a member meets its derivative by t.
// The curve's locus step (SymConstructLocus) calls compute_equations at every solve;
// between solves the equations stay as last computed.

#include <cstdint>
#include <memory>

#include "engine/graph/hb_gobject.h"
#include "engine/graph/parametric_curves.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"

namespace qb {

class SymGAbstractLocus : public SymGParametricCurve, public QuantitativeSymEdge {
  public:
    // The traced object (null for the abstract class).
    gobject* traced_object() const noexcept { return traced_.get(); }
    // Fills the equations from the traced object's exact value.
    virtual void compute_equations() = 0;

    int32_t type_code() const override;
    // n = 2 with a dependency edge whose dependent end is this curve, or n = 4 with an
    // image edge second: the locus step. No step otherwise: a locus is always built from
    // its traced object.
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    // Marked when the traced object is.
    bool spread_deletion_mark() override;
    // The image: a curve of the same kind tracing the traced object's image (made by the
    // engine when needed), tied to it by a dependency edge and to this curve by a pair of
    // image edges.
    gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                        HBObjectCreationHandler* handler) override;
    // The parameter variable rewritten onto the engine's variables (when the provider
    // keeps variable maps), so that the curve and the figure share one variable.
    void reset_symbolic(SymbolicVariableProvider& provider) override;
    bool has_symbolic_variables() const override;

    // The numeric curve, evaluated by setting the parameter variable. That variable is the
    // figure's own, so each of these gives it back its value afterwards: a point placed
    // on the locus must not move the figure's parameter (nor what is built on it).
    s_point point_at_parameter(HBReal parameter) const override;
    void project_point(s_point& foot, const s_point& point, HBReal& parameter) const override;
    s_line tangent_line_at(const s_point& point, HBReal parameter) const override;

    // --- QuantitativeSymEdge: the value is the parameter variable -----------------------
    SymScalar* value_scalar() override { return &scalar_; }
    void set_numeric_value(HBReal value) override { scalar_.SetCachedValue(value); }
    HBReal measured_value() const override;

  protected:
    SymGAbstractLocus(SymGeometricSolver* solver, gobject* traced, const SymScalar& parameter,
                      HBReal start, HBReal end);
    // The curve's parameter becomes the engine's instance of the variable too. Otherwise
    // the number pushed to the engine would be the parameter's own (a freshly typed t is
    // 0, and the figure driven by t would move when the locus is added), and two loci of
    // one variable read from a file would each keep a value of their own.
    void value_consolidated() override;
    // A new curve of this kind on the traced object's image.
    virtual HBGObject make_same_kind(gobject* traced) const = 0;

  private:
    HBGObject traced_;
};

// The path of a point.
class SymGLocus : public SymGAbstractLocus {
  public:
    SymGLocus(SymGeometricSolver* solver, gobject* tracedPoint, const SymScalar& parameter,
              HBReal start, HBReal end);
    int32_t type_code() const override;
    bool is_independent_of(const gobject& other) const override;
    // visit_locus of a curve visitor, else the plain visit.
    void accept(gobjectVisitor& visitor) override;
    // (x(P), y(P), t) with P the traced point's exact position.
    void compute_equations() override;

  protected:
    HBGObject make_same_kind(gobject* traced) const override;
};

// The envelope of a family of lines.
class SymGEnvelope : public SymGAbstractLocus {
  public:
    SymGEnvelope(SymGeometricSolver* solver, gobject* tracedLine, const SymScalar& parameter,
                 HBReal start, HBReal end);
    int32_t type_code() const override;
    // visit_envelope of a curve visitor, else the plain visit.
    void accept(gobjectVisitor& visitor) override;
    // The intersection of the line L(t) with L'(t) (its coefficients differentiated by t).
    void compute_equations() override;

  protected:
    HBGObject make_same_kind(gobject* traced) const override;
};

// The envelope of a family of circles, one branch (side +1 or -1).
class SymGCircleEnvelope : public SymGAbstractLocus {
  public:
    SymGCircleEnvelope(SymGeometricSolver* solver, gobject* tracedCircle, int32_t side,
                       const SymScalar& parameter, HBReal start, HBReal end);
    int32_t side() const noexcept { return side_; }
    int32_t type_code() const override;
    // Visitors are not shown circle envelopes.
    void accept(gobjectVisitor&) override {}
    // The circle C(t) meets the line M of its coefficients' derivatives (where the
    // members touch the envelope) at the point on this branch's side.
    void compute_equations() override;

  protected:
    HBGObject make_same_kind(gobject* traced) const override;

  private:
    int32_t side_;
};

// The side of a new circle envelope from the caller's branch number: -1 none (no curve is
// added), 0 gives +1, any other value -1.
inline int32_t CircleEnvelopeSide(int32_t branch) { return branch == 0 ? 1 : -1; }

}  // namespace qb
