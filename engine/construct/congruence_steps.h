#pragma once

// The steps a congruence object chooses for the endpoint the planner constructs. The
// object's value is the locus of that endpoint: for an isosceles pair whose common
// endpoint is missing, the perpendicular bisector of the two other endpoints; otherwise a
// point C (the fixed endpoint of the segment being built), the missing endpoint lying at
// the copied length from C, which the step writes into the planned auxiliary distance.

#include <memory>

#include "engine/construct/construction.h"
#include "engine/construct/output_step.h"

namespace qb {

class gcongruence;

// The perpendicular bisector of A and B, stored into the congruence object.
class construct_congruence_midpoint : public output_step {
  public:
    construct_congruence_midpoint(gobject* a, gobject* b, gobject* congruence);
    bool inputs_known() const override;
    void evaluate() override;
    // Evaluates (the locus follows the present points), then clears the attention flag.
    void prepare() override;
    // The locus keeps no freedom of its own: nothing is written.
    void set_output_freedom() override {}

  protected:
    gobject* first() const noexcept { return a_.get(); }
    gobject* second() const noexcept { return b_.get(); }

  private:
    HBGObject a_;
    HBGObject b_;
};

// The length |AB| copied onto the auxiliary distance of the missing endpoint, and C's
// position as the congruence object's point. A three-point congruence passes its common
// endpoint as both A and C.
class construct_congruence_endpoint : public output_step {
  public:
    construct_congruence_endpoint(gobject* a, gobject* b, gobject* c, gobject* auxiliary,
                                  gobject* congruence);
    bool inputs_known() const override;
    // The auxiliary distance's defined bit and the congruence object's exists bit
    // cleared; the solution flags shift.
    void mark_undefined() override;
    void evaluate() override;
    void prepare() override;
    void set_output_freedom() override {}

  protected:
    gobject* a() const noexcept { return a_.get(); }
    gobject* b() const noexcept { return b_.get(); }
    gobject* c() const noexcept { return c_.get(); }
    gobject* auxiliary() const noexcept { return auxiliary_.get(); }

  private:
    HBGObject a_;
    HBGObject b_;
    HBGObject c_;
    HBGObject auxiliary_;
};

// The exact perpendicular bisector of the exact points. Its prepare resets the variable
// provider first.
class SymConstructCongruenceMidpoint : public construct_congruence_midpoint,
                                       public SymConstruction {
  public:
    SymConstructCongruenceMidpoint(SymGeometricSolver* solver, gobject* a, gobject* b,
                                   gobject* congruence);
    void prepare() override;
    void evaluate() override;
    void after_evaluate() override;
};

// The exact length |AB| becomes the auxiliary distance's exact and numeric value, C's
// exact position the congruence object's exact point.
class SymConstructCongruenceEndpoint : public construct_congruence_endpoint,
                                       public SymConstruction {
  public:
    SymConstructCongruenceEndpoint(SymGeometricSolver* solver, gobject* a, gobject* b, gobject* c,
                                   gobject* auxiliary, gobject* congruence);
    void prepare() override;
    void evaluate() override;
    void after_evaluate() override;
};

// The step the congruence object's planned auxiliary edge names (gcongruence::
// planned_step), numeric or symbolic as the object is; null when no edge is planned.
std::unique_ptr<construction> MakeCongruenceStep(gcongruence& congruence);

}  // namespace qb
