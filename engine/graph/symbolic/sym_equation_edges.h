#pragma once

// The exact twins of the coordinate and equation edges: a point's coordinates, the
// difference of two points, and the equations of a line, circle or conic, each held as
// an exact value whose components may contain the document's variables. The numeric edge
// (first base) keeps the wanted number the construction steps read; VectorSymEdge ties
// the components to the engine. The construction steps copy the exact value out.

#include <cstdint>
#include <vector>

#include "engine/geometry/sym_circle.h"
#include "engine/geometry/sym_ellipse.h"
#include "engine/geometry/sym_line.h"
#include "engine/geometry/sym_vector.h"
#include "engine/graph/coordinate_edges.h"
#include "engine/graph/symbolic/vector_sym_edge.h"

namespace qb {

// The point's coordinates (x, y).
class SymCoordinates : public VectorMeasure<gcoordinates> {
  public:
    SymCoordinates(gobject* point, const SymVector& vector);

    const SymVector& symbolic_vector() const noexcept { return vector_; }
    // X or Y is a constant.
    bool any_component_constant() const;
    bool all_components_constant() const;
    // The coordinates and the exact vector's numbers become (x, y).
    void set_coordinates(HBReal x, HBReal y);

    void set_component(int32_t i, const SymScalar& s) override;
    SymScalar component(int32_t i) const override;
    void set_numeric_components(const std::vector<HBReal>& values) override;
    HBReal measured_component(int32_t i) const override;

    void update_variables(SymScalarList& variables) override { collect_components(variables); }
    void update_variables_done() override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    SymVector vector_;
};

// The vector from the first point to the second.
class SymVectorDifference : public VectorMeasure<gvector_difference> {
  public:
    SymVectorDifference(gobject* first, gobject* second, const SymVector& vector);

    const SymVector& symbolic_vector() const noexcept { return vector_; }
    bool any_component_constant() const;

    void set_component(int32_t i, const SymScalar& s) override;
    SymScalar component(int32_t i) const override;
    void set_numeric_components(const std::vector<HBReal>& values) override;
    HBReal measured_component(int32_t i) const override;

    void update_variables(SymScalarList& variables) override { collect_components(variables); }
    void update_variables_done() override;
    void accept(gobjectVisitor& visitor) override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    SymVector vector_;
};

// The line n.X + c = 0: components normal x, normal y, constant (homogeneous).
class SymLineEquation : public VectorMeasure<gline_equation> {
  public:
    SymLineEquation(gobject* line, const SymLine& equationLine, const SymScalar& equation,
                    bool fixedForm);

    const SymLine& symbolic_line() const noexcept { return line_; }
    // A copy of the whole equation as given.
    SymScalar equation_scalar() const { return equation_; }
    bool fixed_form() const noexcept { return fixedForm_; }
    // Some component is a constant; false for an equation of fixed form.
    bool any_coefficient_constant() const;

    void set_component(int32_t i, const SymScalar& s) override;
    SymScalar component(int32_t i) const override;
    // The exact line's numbers, and the stored line normalised.
    void set_numeric_components(const std::vector<HBReal>& values) override;
    HBReal measured_component(int32_t i) const override;
    bool is_homogeneous() const override { return true; }

    void update_variables(SymScalarList& variables) override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    SymLine line_;
    SymScalar equation_;
    bool fixedForm_;
};

// x^2 + y^2 + D x + E y + F = 0: components D, E, F.
class SymCircleEquation : public VectorMeasure<gcircle_equation> {
  public:
    SymCircleEquation(gobject* circle, const SymCircle& equationCircle, const SymScalar& equation);

    const SymCircle& symbolic_circle() const noexcept { return circle_; }
    SymScalar equation_scalar() const { return equation_; }
    bool any_coefficient_constant() const;
    // The last numbers describe a real circle (cx^2 + cy^2 - F >= 0).
    bool is_real() const noexcept { return real_; }

    void set_component(int32_t i, const SymScalar& s) override;
    SymScalar component(int32_t i) const override;
    // Centre (-D/2, -E/2) and radius sqrt(cx^2 + cy^2 - F); without a real radius the
    // stored radius is 0 and is_real is false.
    void set_numeric_components(const std::vector<HBReal>& values) override;
    HBReal measured_component(int32_t i) const override;

    void update_variables(SymScalarList& variables) override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    SymCircle circle_;
    SymScalar equation_;
    bool real_ = true;
};

// The six coefficients of A x^2 + B y^2 + 2H xy + 2G x + 2F y + C = 0 (homogeneous).
class SymEllipseEquation : public VectorMeasure<gellipse_equation> {
  public:
    SymEllipseEquation(gobject* conic, const SymEllipse& equationConic, const SymScalar& equation);

    const SymEllipse& symbolic_ellipse() const noexcept { return ellipse_; }
    SymScalar equation_scalar() const { return equation_; }
    bool any_coefficient_constant() const;

    void set_component(int32_t i, const SymScalar& s) override;
    // Coefficient i (A, B, H, G, F, C), recomputed through its intermediate variables.
    SymScalar component(int32_t i) const override;
    void set_numeric_components(const std::vector<HBReal>& values) override;
    // Coefficient i of the end's present conic; 0 without one.
    HBReal measured_component(int32_t i) const override;
    bool is_homogeneous() const override { return true; }

    // Then the exact conic derives its points from the coefficients again.
    void update_from_results(SymbolicVariableProvider& provider) override;
    void update_variables(SymScalarList& variables) override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    SymEllipse ellipse_;
    SymScalar equation_;
};

}  // namespace qb
