#pragma once

// The symbolic relation vertices: the midpoint, perpendicular bisector, angle bisector and
// curve tangent relations of a symbolic engine. Each keeps the engine's solver for the
// symbolic steps it chooses and the copies it makes; a bisector made at link is a symbolic
// line holding the exact numbers of the numeric bisector.

#include <memory>

#include "engine/graph/relation_vertices.h"
#include "engine/graph/symbolic/sym_basic_geom_obj.h"

namespace qb {

// The symbolic step's class name for the numeric step a relation vertex chooses.
const char* SymbolicRelationStepName(const char* numericStep);

class SymGMidpoint : public gmidpoint, public SymGeomObj {
  public:
    SymGMidpoint(SymGeometricSolver* solver, gobject* first, gobject* second, gobject* midpoint);
    // The symbolic step of the chosen midpoint step, built with the solver.
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void accept(gobjectVisitor& visitor) override;

  protected:
    HBGObject make_copy(gobject* first, gobject* second, gobject* derived) const override;
};

class SymGPerpendicularBisector : public gperpendicular_bisector, public SymGeomObj {
  public:
    SymGPerpendicularBisector(SymGeometricSolver* solver, gobject* first, gobject* second,
                              gobject* bisector);
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    // A missing bisector is made first: a symbolic line on the numeric bisector's numbers.
    void link(GraphEngineServices& engine) override;
    void accept(gobjectVisitor& visitor) override;

  protected:
    HBGObject make_copy(gobject* first, gobject* second, gobject* derived) const override;
};

class SymGAngleBisector : public gangle_bisector, public SymGeomObj {
  public:
    SymGAngleBisector(SymGeometricSolver* solver, gobject* first, gobject* second,
                      int32_t selector1, int32_t selector2, gobject* bisector);
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void link(GraphEngineServices& engine) override;
    void accept(gobjectVisitor& visitor) override;

  protected:
    HBGObject make_copy(gobject* first, gobject* second, gobject* derived) const override;
};

class SymGCurveTangent : public gcurve_tangent, public SymGeomObj {
  public:
    SymGCurveTangent(SymGeometricSolver* solver, gobject* curve, gobject* point, gobject* tangent);
    // The symbolic step of the tangent (SymConstructCurveTangent).
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    void accept(gobjectVisitor& visitor) override;

  protected:
    HBGObject make_copy(gobject* first, gobject* second, gobject* derived) const override;
};

}  // namespace qb
