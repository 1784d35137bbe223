/*
 * Places a point exactly by adding an edge's exact vector to the other end's exact position, once
 * the numeric step has run.
 */
#include "engine/construct/sym_vector_difference_step.h"

#include "engine/construct/sym_line_constructions.h"
#include "engine/construct/sym_step_inputs.h"
#include "engine/geometry/sym_vector_arithmetic.h"
#include "engine/graph/graph_flags.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"
#include "engine/graph/symbolic/sym_equation_edges.h"

namespace qb {

SymConstructPVectorDifference::SymConstructPVectorDifference(SymGeometricSolver* solver,
                                                             gobject* output,
                                                             gobject* differenceEdge)
    : construct_p_vector_difference(output, differenceEdge), SymConstruction(solver) {}

void SymConstructPVectorDifference::evaluate() {
    construct_p_vector_difference::evaluate();
    gobject& out = *output_object();
    const auto* difference = dynamic_cast<const SymVectorDifference*>(difference_edge());
    // Dropping the value here keeps an exact position from an earlier run from standing beside a
    // newly drawn point.
    if (!difference || !other_point()) return ForgetSymbolicValue(out);
    SymVector v = difference->symbolic_vector();
    // With vector (3, 4) and the other point at (10, 10), a second end lands on (13, 14) and a
    // first end on (7, 6).
    if (output_is_first_end()) v = v.Negated();
    OutputPart(out).set_point(SymPoint(ExactCentre(*other_point()) + v));
    out.set_flag(gflag::kSymbolicValueKnown, true);
}

}  // namespace qb
