#pragma once

// The exact point at a given difference vector from another point.

#include "engine/construct/construction.h"
#include "engine/construct/point_construction_steps.h"

namespace qb {

class SymGeometricSolver;

// The other point's exact position plus the edge's exact vector (minus it when the
// output is the edge's first end).
class SymConstructPVectorDifference : public construct_p_vector_difference, public SymConstruction {
  public:
    SymConstructPVectorDifference(SymGeometricSolver* solver, gobject* output,
                                  gobject* differenceEdge);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }
};

}  // namespace qb
