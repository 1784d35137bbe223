#pragma once

// The step of an animated point: the point sits on its path at the animation edge's
// parameter. Like a point kept on a curve it keeps one free parameter (the animation's).

#include "engine/construct/construction.h"
#include "engine/construct/point_construction_steps.h"

namespace qb {

// The path's point at the animation parameter; a path that gives no finite point there
// leaves the point undefined.
class construct_p_animation : public construct_p_on_curve {
  public:
    construct_p_animation(gobject* output, gobject* animationEdge);
    void evaluate() override;

  protected:
    // The path := the edge's other end (the step's curve).
    gobject* path() const noexcept { return curve(); }
    // The animation edge's current parameter (0 for an edge of another kind).
    HBReal animation_parameter() const;
};

// The exact point of the path at the animation's exact parameter; the drawn point moves
// there and keeps the parameter as its curve parameter.
class SymConstructPAnimation : public construct_p_animation, public SymConstruction {
  public:
    SymConstructPAnimation(SymGeometricSolver* solver, gobject* output, gobject* animationEdge);
    void evaluate() override;
    void after_evaluate() override;
};

}  // namespace qb
