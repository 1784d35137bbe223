#pragma once

// Curves given by coordinate expressions in one parameter: x(t), y(t) over a parameter
// range [start, end]. Their numeric value is never stored: every numeric question
// evaluates the expressions with the current values of their variables, so a curve
// follows its parameters and the figure without recomputation. Nearest points come from
// a golden-section search over the range.
//
// Class tree: SymGAbstractParametricCurve : gcurve, SymGCurve (also the base of function
// graphs); SymGParametricCurve (the equations; loci and envelopes derive from it);
// SymGDraggableParametricCurve and SymGPolarFunction add free parameters the user drags
// (SymDraggableCurve, function_graphs.h).

#include <cstdint>
#include <memory>

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_parametric_curve.h"
#include "engine/graph/function_graphs.h"
#include "engine/graph/gcurve.h"
#include "engine/graph/symbolic/sym_gcurve.h"
#include "engine/numeric/hbreal.h"

namespace qb {

class SymGAbstractParametricCurve : public gcurve, public SymGCurve {
  public:
    HBReal start() const noexcept { return start_; }
    HBReal end() const noexcept { return end_; }
    // The parameter range (the document's bounds pair).
    void set_bounds(HBReal start, HBReal end) noexcept {
        start_ = start;
        end_ = end;
    }

    virtual SymScalar x_expression() const = 0;
    virtual SymScalar y_expression() const = 0;
    virtual SymScalar parameter_variable() const = 0;

    // The numeric curve point at t: the parameter variable set to t (it keeps the value),
    // x and y evaluated.
    s_point evaluate_at(HBReal t) const;

    // --- gobject and gcurve -------------------------------------------------------------
    int32_t type_code() const override;
    s_point point_at_parameter(HBReal parameter) const override;
    // The nearest curve point: the distance as a function of the parameter minimised by a
    // golden-section search over [start, end] (tolerance 0.0005 of the range); the
    // parameter found is written back.
    void project_point(s_point& foot, const s_point& point, HBReal& parameter) const override;

    // --- SymGCurve ----------------------------------------------------------------------
    // The parameter of P's numeric position (project_point from 0) becomes a new free
    // variable phi; the tangent is tangent_at(phi). t is not used.
    SymLine tangent_through(const SymPoint& point, const SymScalar& t) const override;
    // Exact: both expressions canonical. Otherwise copies with every variable but the
    // parameter replaced by its value, simplified.
    bool parametric_form(SymScalar& x, SymScalar& y, bool exact) const override;
    int32_t owner_type_code() const override { return type_code(); }

  protected:
    SymGAbstractParametricCurve(SymGeometricSolver* solver, HBReal start, HBReal end);

  private:
    HBReal start_;
    HBReal end_;
};

class SymGParametricCurve : public SymGAbstractParametricCurve {
  public:
    SymGParametricCurve(SymGeometricSolver* solver, const SymScalar& x, const SymScalar& y,
                        const SymScalar& parameter, HBReal start, HBReal end);
    // Empty equations (0, 0) in the parameter, filled later (loci and envelopes).
    SymGParametricCurve(SymGeometricSolver* solver, const SymScalar& parameter, HBReal start,
                        HBReal end);

    const SymParametricCurve& equations() const noexcept { return equations_; }
    void set_equations_only(const SymParametricCurve& equations) { equations_ = equations; }

    SymScalar x_expression() const override { return equations_.X(); }
    SymScalar y_expression() const override { return equations_.Y(); }
    SymScalar parameter_variable() const override { return equations_.Parameter(); }

    int32_t type_code() const override;
    // n = 0: the free step; n = 2 with an image edge first: the symbolic image step;
    // otherwise none.
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    // A new parametric curve on the equations mapped by the transform's exact map, in the
    // same parameter over the same range, with this curve's attribute bits; added with its
    // pair of image edges (weight 2), and the handler told. Null under a non-transform.
    gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                        HBObjectCreationHandler* handler) override;
    // visit_parametric_curve of a curve visitor, else the plain visit.
    void accept(gobjectVisitor& visitor) override;
    // The line through the points at t and t + 0.001 (end - start). The point is unused.
    s_line tangent_line_at(const s_point& point, HBReal parameter) const override;

    // --- SymGCurve ----------------------------------------------------------------------
    SymPoint point_at(const SymScalar& t) const override;
    SymLine tangent_at(const SymScalar& t) const override;
    // An implicitisation node of (x, y, parameter), whose simplification eliminates t.
    bool implicit_equation(SymScalar& out, bool exact) const override;

  protected:
    SymParametricCurve& mutable_equations() noexcept { return equations_; }

  private:
    SymParametricCurve equations_;
};

// The curves' own visitor operations; each defaults to the plain visit. A visitor that
// wants them derives from this class; any other visitor gets the plain visit.
class SymCurveVisitor : public gobjectVisitor {
  public:
    virtual void visit_parametric_curve(gobject& object) { visit(object); }
    virtual void visit_locus(gobject& object) { visit(object); }
    virtual void visit_envelope(gobject& object) { visit(object); }
    virtual void visit_function_graph(gobject& object) { visit(object); }
};

inline void AcceptSymCurve(gobject& object, gobjectVisitor& visitor,
                           void (SymCurveVisitor::*operation)(gobject&)) {
    if (auto* curves = dynamic_cast<SymCurveVisitor*>(&visitor)) {
        (curves->*operation)(object);
    } else {
        visitor.visit(object);
    }
}

// The image of a curve made by make_image: it takes the source's attribute bits, the engine
// adds it and the pair of image edges (weight 2) between the transform, the source and the
// image, and the handler (when given) is told. Answers the image.
gobject* AddCurveImage(GraphEngineServices& engine, gobject& transformObject,
                       HBObjectCreationHandler* handler, gobject& source, const HBGObject& image);

class SymGDraggableParametricCurve : public SymGParametricCurve, public SymDraggableCurve {
  public:
    SymGDraggableParametricCurve(SymGeometricSolver* solver, const SymScalar& x, const SymScalar& y,
                                 const SymScalar& parameter, HBReal start, HBReal end);

    int32_t type_code() const override;
    // As the parametric curve, with n = 1 and an equation edge: the function-equation
    // step.
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;

    // The equations := (x, y, t), then the parameters collected again.
    void set_equations(const SymScalar& x, const SymScalar& y, const SymScalar& t);
    // The template refreshed (canonical, user functions resolved, simplified) and every
    // variable but the parameter gathered in canonical order.
    void collect_parameters();
    const SymParametricCurve& template_equations() const noexcept { return template_; }

    // --- SymDraggableCurve --------------------------------------------------------------
    // Newton on (t, parameter i) so that the template's point is (X, Y), from t of the
    // nearest point and p0; p0 when it does not converge.
    HBReal solve_parameter(int32_t i, HBReal p0, HBReal x, HBReal y, int32_t& status) override;
    HBReal solve_parameter_plain(int32_t i, HBReal x, HBReal y, int32_t& status) override;
    // The parameter that moves the point at t0 most across the curve.
    int32_t most_sensitive_parameter(HBReal t0,
                                     const OrderedSymScalarList* excluded) const override;

  private:
    SymParametricCurve template_;
};

class SymGPolarFunction : public SymGParametricCurve, public SymDraggableCurve {
  public:
    // x = r cos(angle), y = r sin(angle), the angle theta, or theta pi / 180 in degree
    // mode; the range stays in the user's unit.
    SymGPolarFunction(SymGeometricSolver* solver, const SymScalar& r, const SymScalar& theta,
                      HBReal start, HBReal end, bool degrees);

    bool degree_mode() const noexcept { return degrees_; }
    // The radius as entered: its trigonometry in degrees in degree mode.
    const SymScalar& radius_expression() const noexcept;

    int32_t type_code() const override;
    // n = 1 with an equation edge: the function-equation step; no free step: a polar
    // function is always given by its equation.
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;

    // The curve defined anew by (theta, r).
    void set_definition(const SymScalar& theta, const SymScalar& r);
    // The working radius refreshed, then every variable but theta gathered.
    void collect_parameters();

    // --- SymDraggableCurve --------------------------------------------------------------
    // theta of the nearest curve point and rho = |(X, Y)|, then the function form.
    HBReal solve_parameter(int32_t i, HBReal p0, HBReal x, HBReal y, int32_t& status) override;
    HBReal solve_parameter_plain(int32_t i, HBReal x, HBReal y, int32_t& status) override;
    // r(X) - Y.
    SymScalar drag_residual(HBReal x, HBReal y) const override;

  private:
    void define(const SymScalar& theta, const SymScalar& r);

    SymScalar angle_;
    SymScalar radiusDegrees_;
    SymScalar radiusRadians_;
    SymScalar working_;
    bool degrees_;
};

}  // namespace qb
