#pragma once

// The symbolic circle steps: each runs its numeric step (circle_construction_steps.h),
// then computes the circle's exact centre (and radius, where the step determines it) from
// its inputs' exact values and stores it in the output's symbolic part. A radius the
// numeric step leaves to the circle's present value becomes a new radius variable, valued
// at the present number; so does a free position along a locus. Where an exact routine
// must pick one of two solutions it picks the one the numeric step just drew.
//
// The exact value counts as known (flag bit 13) only after a step that succeeded: a
// failed step clears the bit, so no exact value of a failed object reaches the symbolic
// system.

#include "engine/construct/circle_construction_steps.h"
#include "engine/construct/construction.h"
#include "engine/expr/sym_scalar.h"

namespace qb {

// The exact counterpart of condition_offset: the edge's exact value s; for a round
// reference whose radius the condition involves, the reference's exact radius minus s
// (side sign >= 0) or plus s; for a straight reference s; otherwise 0.
SymScalar sym_condition_offset(const edge& e, const gobject& output, const gobject& reference,
                               int32_t side);

class SymConstructCD : public construct_c_d, public SymConstruction {
  public:
    SymConstructCD(SymGeometricSolver* solver, gobject* output, gobject* distanceEdge);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }
};

class SymConstructCDD : public construct_c_d_d, public SymConstruction {
  public:
    SymConstructCDD(SymGeometricSolver* solver, gobject* output, gobject* edge1, gobject* edge2,
                    gobject* auxiliary);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }
};

// Two conditions and a free radius: the radius the numeric step solves becomes a new radius
// variable, and the centre lies on the exact loci built with it.
class SymConstructCDDFreeRadius : public construct_c_d_d_free_radius, public SymConstruction {
  public:
    SymConstructCDDFreeRadius(SymGeometricSolver* solver, gobject* output, gobject* edge1,
                              gobject* edge2);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }
};

// The radius variants: the radius edge's exact value is written first; the step they
// derive from then runs with the radius held (radius-fixed flag set for the while) and
// stores the centre.
class SymConstructCDRadius : public SymConstructCD {
  public:
    SymConstructCDRadius(SymGeometricSolver* solver, gobject* output, gobject* distanceEdge,
                         gobject* radiusEdge);
    bool inputs_known() const override;
    void evaluate() override;

  private:
    HBGObject radiusEdge_;
};

class SymConstructCDDRadius : public SymConstructCDD {
  public:
    SymConstructCDDRadius(SymGeometricSolver* solver, gobject* output, gobject* edge1,
                          gobject* edge2, gobject* radiusEdge);
    bool inputs_known() const override;
    void evaluate() override;

  private:
    HBGObject radiusEdge_;
};

// A concentric circle at a distance condition: centre and radius.
class SymConstructCConcentricD : public construct_c_concentric_d, public SymConstruction {
  public:
    SymConstructCConcentricD(SymGeometricSolver* solver, gobject* output, gobject* concentricEdge,
                             gobject* distanceEdge);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }
};

class SymConstructCConcentric : public construct_c_concentric, public SymConstruction {
  public:
    SymConstructCConcentric(SymGeometricSolver* solver, gobject* output, gobject* concentricEdge);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }
};

class SymConstructCConcentricRadius : public SymConstructCConcentric {
  public:
    SymConstructCConcentricRadius(SymGeometricSolver* solver, gobject* output,
                                  gobject* concentricEdge, gobject* radiusEdge);
    bool inputs_known() const override;
    void evaluate() override;

  private:
    HBGObject radiusEdge_;
};

// A free circle (the free step's centre variables) whose radius is the radius edge's exact
// value.
class SymConstructCRadius : public SymNullPointConstruction {
  public:
    SymConstructCRadius(SymGeometricSolver* solver, gobject* circle, gobject* radiusEdge);
    bool inputs_known() const override;
    void evaluate() override;

  private:
    HBGObject radiusEdge_;
};

// The centre at the coordinates edge's exact vector (the radius kept).
class SymConstructCCoordinates : public construct_c_coordinates, public SymConstruction {
  public:
    SymConstructCCoordinates(SymGeometricSolver* solver, gobject* output, gobject* coordinatesEdge);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }
};

// The circle-equation edge's exact circle. Coefficients of no real circle leave the
// circle undefined.
class SymConstructCEquation : public construct_c_equation, public SymConstruction {
  public:
    SymConstructCEquation(SymGeometricSolver* solver, gobject* output, gobject* equationEdge);
    void evaluate() override;
    void after_evaluate() override { evaluate_symbolic(output_object()); }
};

}  // namespace qb
