#pragma once

// The exact side of conic vertices. SymGBasicEllipse is the mixin that keeps a conic's
// exact value (a SymEllipse) and answers the SymGCurve operations from it;
// SymGCentralConic is the central conic vertex with that mixin, the class the engine
// makes for the document's ellipses, hyperbolas and parabolas.
//
// Conic kinds: the exact conic uses 0 ellipse, 1 hyperbola, 2 parabola and 3 for a conic
// known only by its equation; the numeric conic uses 3 for a line pair and 4 for a conic
// known only by its equation. Kinds cross between the two through ToNumericConicKind and
// FromNumericConicKind, never as plain numbers.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/geometry/sym_ellipse.h"
#include "engine/graph/gellipse.h"
#include "engine/graph/symbolic/sym_gcurve.h"

namespace qb {

class SymGBasicEllipse : public SymGCurve {
  public:
    // The unit circle, no name.
    explicit SymGBasicEllipse(SymGeometricSolver* solver);

    const SymEllipse& symbolic_value() const noexcept { return value_; }
    void set_symbolic_value(const SymEllipse& value) { value_ = value; }
    const std::wstring& symbolic_name() const noexcept { return name_; }
    void set_symbolic_name(const std::wstring& name) { name_ = name; }

    // --- SymGCurve ------------------------------------------------------------------------
    // Ellipse (a cos t, b sin t), hyperbola (a / cos t, b sin t / cos t) about the centre,
    // parabola (a t^2, 2 a t) from the vertex, all turned onto the first axis; any other
    // kind the point (0, 0).
    SymPoint point_at(const SymScalar& t) const override;
    // The line through P whose normal is the gradient of the conic's equation at P.
    SymLine tangent_through(const SymPoint& point, const SymScalar& t) const override;
    // Exact: the SymEllipse's own equation. Otherwise the equation of the numeric
    // conic's six coefficients as numbers.
    bool implicit_equation(SymScalar& out, bool exact) const override;
    // In an evaluation (a solver is set) the variable provider's answer; otherwise
    // parameter_of_conic_point of the point object's exact position.
    SymScalar parameter_of_point(const gobject& point) const override;

    // The semi-axes a, b (for a parabola a is the focal distance) and the cosine and sine
    // of the first axis direction.
    void shape_parameters(SymScalar& a, SymScalar& b, SymScalar& c, SymScalar& s) const;
    // The exact parameter of the point in point_at's parametrisation: the inverse of
    // point_at for a point on the conic; 0 for a conic of another kind.
    SymScalar parameter_of_conic_point(const SymPoint& point) const;

  protected:
    // The numeric conic of the owning vertex.
    virtual s_ellipse numeric_conic_value() const = 0;

  private:
    SymEllipse value_;
    std::wstring name_;
};

class SymGCentralConic : public gcentral_conic, public SymGBasicEllipse {
  public:
    SymGCentralConic(SymGeometricSolver* solver, gobject* firstFocus, gobject* secondFocus,
                     gobject* pointOnCurve, int32_t kind);
    SymGCentralConic(SymGeometricSolver* solver, gobject* focus, gobject* vertexPoint);

    // The symbolic table (a leading image edge skipped).
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void set_symbolic_conic(const SymEllipse& conic) override;
    HBGObject new_conic(gobject* first, gobject* second, gobject* third) const override;
    int32_t owner_type_code() const override;

  protected:
    s_ellipse numeric_conic_value() const override;
};

// The symbolic conic table: by the constraint count and the categories of the open edges
// after a leading image edge. false when no step exists. With create set the row's step
// is made: the free-conic step, null_construction, the transformation image or one of
// the exact conic steps (a row naming a step none of these makes would throw
// NotImplementedError with the step's name).
bool ChooseSymConicStep(SymGCentralConic& conic, std::unique_ptr<construction>& out, bool create);
// The step ChooseSymConicStep picks, by its class name ("" when none).
const char* SymConicStepName(SymGCentralConic& conic);

}  // namespace qb
