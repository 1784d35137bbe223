#pragma once

// The symbolic forms of the transform steps: each runs its numeric step, then gives the
// transform vertex the exact defining data of its input and rebuilds the exact map; and
// the exact image of an object under a transform vertex's exact map.

#include <memory>

#include "engine/construct/construction.h"
#include "engine/construct/point_construction_steps.h"
#include "engine/construct/transform_construction_steps.h"

namespace qb {

// The exact centre := the centre point's exact position; the exact map rebuilt.
class SymConstructCentralTransformP : public construct_central_transform_p, public SymConstruction {
  public:
    SymConstructCentralTransformP(SymGeometricSolver* solver, gobject* centrePoint,
                                  gobject* transformObject);
    void evaluate() override;
    void after_evaluate() override;
};

// The exact axis := the mirror's exact line; the exact map rebuilt.
class SymConstructReflectionL : public construct_reflection_l, public SymConstruction {
  public:
    SymConstructReflectionL(SymGeometricSolver* solver, gobject* mirrorLine, gobject* reflection);
    void evaluate() override;
    void after_evaluate() override;
};

// The exact axis := the solver's perpendicular bisector of the two exact points.
class SymConstructReflectionPP : public construct_reflection_p_p, public SymConstruction {
  public:
    SymConstructReflectionPP(SymGeometricSolver* solver, gobject* a, gobject* b,
                             gobject* reflection);
    void evaluate() override;
    void after_evaluate() override;
};

// The exact vector := the vector object's exact second endpoint minus its first; the
// translation rebuilt (which sets its exact map).
class SymConstructTranslationV : public construct_translation_v, public SymConstruction {
  public:
    SymConstructTranslationV(SymGeometricSolver* solver, gobject* vectorObject,
                             gobject* translation);
    void evaluate() override;
    void after_evaluate() override;
};

// The exact image under the transform vertex's exact map (its inverse when the source is
// solved from its image): conics map their exact conic, parametric curves, polar curves
// and loci their parametric equations over the same range, every other object its exact
// value (with the orientation the numeric step chose for a line).
class SymConstructTransformationImage : public construct_transformation_image,
                                        public SymConstruction {
  public:
    SymConstructTransformationImage(SymGeometricSolver* solver, gobject* transformObject,
                                    gobject* known, gobject* output, int32_t useInverse);
    void evaluate() override;
    void after_evaluate() override;
};

// The symbolic image step of the output from its half of an image pair (ImageStepInputs).
std::unique_ptr<construction> MakeSymTransformationImage(SymGeometricSolver* solver,
                                                         gobject* output, gobject* imageEdge);

}  // namespace qb
