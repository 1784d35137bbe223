#pragma once

// The symbolic line steps: each runs its numeric step (line_construction_steps.h), then
// builds the same line exactly from its inputs' exact values and stores it in the output's
// symbolic part. A freedom the numeric step leaves to the line's present value (a free
// offset or direction) becomes a new variable of the provider, valued at the present
// number. Where the exact routine must pick one of two solutions it picks the one the
// numeric step just drew.
//
// A symbolic value is known (flag bit 13) only after a step that succeeded; a step that
// fails clears the bit, so nothing downstream reads an exact value left from an earlier
// evaluation.

#include <cstdint>

#include "engine/construct/construction.h"
#include "engine/construct/line_construction_steps.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

class SymLine;
class SymVector;

// The exact counterpart of signed_target_distance: the required distance between the
// centres (two round ends), the signed distance of the centre from the line (a round and a
// straight end) or between the lines, for the side sign. Radii are the ends' exact radii
// (0 for a point); for two touching circles on the inside the larger radius, decided by
// the numbers, comes first. An empty scalar for other edges and kinds.
SymScalar sym_signed_target_distance(const edge& e, int32_t side);
// Whether sym_signed_target_distance gives a scalar for the edge (for either side), known
// from the edge's type and its ends' kinds without building it: a numeric-only run asks
// only that.
bool has_sym_signed_target_distance(const edge& e);

// The exact value of an edge (the integer 0 for an edge without one, such as an
// incidence).
SymScalar SymbolicEdgeValue(const gobject& e);

// The exact turn of the angle step for the edge and orientation (1 or 0), and the exact
// direction of a direction edge pointing the way its numeric direction points.
SymScalar SymRotationAngle(const edge& angleEdge, int32_t orientation);
SymVector SymExactDirection(const gobject& directionEdge);

// The output's symbolic line set, bit 13 set.
void StoreSymbolicLine(gobject& output, const SymLine& line);
// A failed symbolic step: bit 13 cleared (the exact value is not usable).
void ForgetSymbolicValue(gobject& output);

class SymConstructLD : public construct_l_d, public SymConstruction {
  public:
    SymConstructLD(SymGeometricSolver* solver, gobject* output, gobject* distanceEdge);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }
};

class SymConstructLParallelD : public construct_l_parallel_d, public SymConstruction {
  public:
    SymConstructLParallelD(SymGeometricSolver* solver, gobject* output, gobject* distanceEdge);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }
};

class SymConstructLDD : public construct_l_d_d, public SymConstruction {
  public:
    SymConstructLDD(SymGeometricSolver* solver, gobject* output, gobject* edge1, gobject* edge2);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }
};

class SymConstructLA : public construct_l_a, public SymConstruction {
  public:
    SymConstructLA(SymGeometricSolver* solver, gobject* output, gobject* angleEdge);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }
};

class SymConstructLDir : public construct_l_dir, public SymConstruction {
  public:
    SymConstructLDir(SymGeometricSolver* solver, gobject* output, gobject* directionEdge);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }
};

class SymConstructLAD : public construct_l_a_d, public SymConstruction {
  public:
    SymConstructLAD(SymGeometricSolver* solver, gobject* output, gobject* angleEdge,
                    gobject* distanceEdge);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }

  private:
    // With an incidence on a segment P-Q through the reference point P and a known exact
    // |PQ|: the distance of Q from the output line kept with the provider.
    void KeepDistanceOfSegmentEnd(const SymScalar& turn);
};

class SymConstructLDirD : public construct_l_dir_d, public SymConstruction {
  public:
    SymConstructLDirD(SymGeometricSolver* solver, gobject* output, gobject* directionEdge,
                      gobject* distanceEdge);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }
};

// The equation edge's exact line, negated when the numeric step reversed it.
class SymConstructLEquation : public construct_l_equation, public SymConstruction {
  public:
    SymConstructLEquation(SymGeometricSolver* solver, gobject* output, gobject* equationEdge);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }
};

}  // namespace qb
