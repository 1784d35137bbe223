#pragma once

// The symbolic proportional point: the relation vertex that divides two points in a ratio,
// with the ratio as an exact measure. The ratio's value scalar is what the symbolic system
// solves for when the dividing point is given; the measured ratio is read off the figure.

#include <memory>

#include "engine/graph/relation_vertices.h"
#include "engine/graph/symbolic/quantitative_sym_edge.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {

class SymGProportionalpoint : public gproportionalpoint,
                              public SymGeomObj,
                              public QuantitativeSymEdge {
  public:
    // The numeric ratio is the value's cached number.
    SymGProportionalpoint(SymGeometricSolver* solver, gobject* first, gobject* second,
                          gobject* point, const SymScalar& ratio);

    // Empty: the ratio is no exact value of the relation itself.
    SymScalar symbolic_value() const override { return SymScalar(nullptr); }
    SymScalar* value_scalar() override { return &scalar_; }
    void set_symbolic_value(const SymScalar& value) override { scalar_ = value; }
    // The value scalar's number and the vertex's numeric ratio.
    void set_numeric_value(HBReal value) override;
    // With A, B, P the first, second and dividing point: (P - A).(B - A) / |B - A|^2, and 0
    // when |B - A|^2 is below 1e-8.
    HBReal measured_value() const override;

    // At a constraint count of 4, the symbolic proportional point step of the form the
    // planned dependency gives; with create false only whether one exists.
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void accept(gobjectVisitor& visitor) override;
};

}  // namespace qb
