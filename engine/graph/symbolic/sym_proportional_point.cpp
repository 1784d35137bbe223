/*
 * Pairs the exact ratio in which a point divides two others with the vertex's numeric ratio,
 * passes each new number to both, and measures the ratio back from the three points' positions.
 */
#include "engine/graph/symbolic/sym_proportional_point.h"

#include <cmath>

#include "engine/construct/construction.h"
#include "engine/construct/sym_point_construction_steps.h"

namespace qb {

SymGProportionalpoint::SymGProportionalpoint(SymGeometricSolver* solver, gobject* first,
                                             gobject* second, gobject* point,
                                             const SymScalar& ratio)
    : gproportionalpoint(first, second, point, ratio.Value()),
      SymGeomObj(solver),
      QuantitativeSymEdge(ratio) {}

// The number goes into the value scalar's cache alone (see QuantitativeSymEdge).
void SymGProportionalpoint::set_numeric_value(HBReal value) {
    scalar_.SetCachedValue(value);
    set_ratio(value);
}

HBReal SymGProportionalpoint::measured_value() const {
    if (!first_object() || !second_object() || !derived_object()) return HBReal(0.0);
    const s_point a = first_object()->as_point();
    const s_point b = second_object()->as_point();
    const s_point p = derived_object()->as_point();
    const s_vector u = b - a;
    const HBReal along = Dot(p - a, u);
    // The two projections add up to (B - A).(B - A). For A = (0, 0), B = (4, 0), P = (1, 3) they
    // are 4 and 12, so s is 16 and the ratio 0.25.
    const HBReal s = along + Dot(b - p, u);  // |B - A|^2
    // The negated comparison also catches NaN, which then gives 0 like coinciding points do.
    if (!(std::abs(s.GetValue()) >= 1e-8)) return HBReal(0.0);
    return along * (HBReal(1.0) / s);
}

bool SymGProportionalpoint::choose_construction(std::unique_ptr<construction>& out, bool create) {
    if (!chosen_step().exists()) return false;
    if (!create) return true;
    out = MakeSymRelationStep(solver(), *this, chosen_step());
    return true;
}

void SymGProportionalpoint::accept(gobjectVisitor& visitor) {
    AcceptSymEdge(*this, visitor, &SymEdgeVisitor::visit_proportional_point);
}

}  // namespace qb
