#pragma once

// The function graph y = f(x): a parametric curve whose parameter is the function's own
// variable x, x(x) = x and y(x) = f. The free variables of f other than x are its
// parameters; dragging the graph solves the most sensitive one so the graph passes through
// the pointer (SymDraggableCurve).

#include <cstdint>
#include <memory>

#include "engine/graph/function_graphs.h"
#include "engine/graph/parametric_curves.h"

namespace qb {

class transform;

class SymGFunction : public SymGAbstractParametricCurve, public SymDraggableCurve {
  public:
    // The range (0, 0): no range of its own.
    SymGFunction(SymGeometricSolver* solver, const SymScalar& expression,
                 const SymScalar& variable);
    SymGFunction(SymGeometricSolver* solver, const SymScalar& expression, const SymScalar& variable,
                 HBReal start, HBReal end);

    const SymScalar& expression() const noexcept { return expression_; }
    const SymScalar& variable() const noexcept { return variable_; }
    const SymScalar& working_expression() const noexcept { return working_; }

    // working := f canonical, user functions resolved, simplified.
    void refresh_working_expression();
    // The working expression refreshed, its variables other than x become the parameters.
    void collect_parameters();
    void set_expression(const SymScalar& f);
    void set_definition(const SymScalar& variable, const SymScalar& f);

    // f(x - v.x) + v.y, each step simplified.
    SymScalar translated_expression(const SymVector& v) const;
    // k f((x - (1 - k) c.x) / k) + (1 - k) c.y.
    SymScalar dilated_expression(const SymPoint& centre, const SymScalar& k) const;
    // The x coordinates of the images of (start, 0) and (end, 0), in increasing order.
    void image_range(HBReal& lower, HBReal& upper, const transform& t) const;
    bool range_is_nonempty() const { return end() - start() > HBReal(0.0); }
    // The target graph becomes this graph translated by v (by -v when inverse: the source
    // solved from its image), its range the image of this range under the same map.
    void set_as_translated_image(SymGFunction& target, const SymVector& v, bool inverse) const;
    // The same for the dilatation about the centre by k (by 1 / k when inverse).
    void set_as_dilated_image(SymGFunction& target, const SymPoint& centre, const SymScalar& k,
                              bool inverse) const;

    // --- gobject and gcurve -------------------------------------------------------------
    int32_t type_code() const override;
    bool is_curve() const override { return true; }
    // n = 1 with an equation edge: the function-equation step; n = 2 with an image edge:
    // the symbolic image step; n = 0: free, the graph of its own expression.
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    // A translation or a dilatation maps the graph onto a graph (translated or dilated
    // expression over the image of the range); any other transform onto a draggable
    // parametric curve (x, f(x)) mapped by its exact map, over the graph's range or, when
    // that is empty, [-10, 10]. Added with its image edges (AddCurveImage).
    gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                        HBObjectCreationHandler* handler) override;
    // visit_function_graph of a curve visitor, else the plain visit.
    void accept(gobjectVisitor& visitor) override;
    s_point point_at_parameter(HBReal parameter) const override;
    // t := P.x, the point (t, f(t)); the parametric search when either is not finite.
    void project_point(s_point& foot, const s_point& point, HBReal& parameter) const override;
    // The line through (t, f(t)) and (t + 0.00001, f(t + 0.00001)).
    s_line tangent_line_at(const s_point& point, HBReal parameter) const override;

    SymScalar x_expression() const override { return variable_; }
    SymScalar y_expression() const override { return expression_; }
    SymScalar parameter_variable() const override { return variable_; }

    // --- SymGCurve ----------------------------------------------------------------------
    // (t, f(t)).
    SymPoint point_at(const SymScalar& t) const override;
    // Through point_at(t) with normal (f'(t), -1).
    SymLine tangent_at(const SymScalar& t) const override;
    // Y = f (exact: canonical; otherwise every variable but x replaced by its value).
    bool implicit_equation(SymScalar& out, bool exact) const override;

    // --- SymDraggableCurve --------------------------------------------------------------
    // w(X) - Y.
    SymScalar drag_residual(HBReal x, HBReal y) const override;

  private:
    SymScalar working_;
    SymScalar expression_;
    SymScalar variable_;
};

}  // namespace qb
