#pragma once

// The steps of regular n-gons. An n-gon's value is the position of its centre point
// object and of its vertex-0 point object: a step that constructs an n-gon writes those
// two positions from the points and sides tied to it (gngon_center, gngon_point and
// gngon_side edges). construct_c_ngon_special_point places a point at vertex k of a
// known n-gon. Each symbolic step runs its numeric form first, then writes the exact
// positions of the same objects.

#include <cstdint>

#include "engine/construct/construction.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class edge;
class gngon;
class SymGNgon;

// The common part: the n-gon (output) and the output's bookkeeping.
class ngon_step : public construction {
  public:
    bool takes_precedence() const override;
    void mark_undefined() override;
    bool has_solution() const override;
    // The n-gon's value keeps no free parameter.
    void set_output_freedom() override;
    int32_t output_freedom() const override;
    HBGObject output_object() const override;

  protected:
    explicit ngon_step(gobject* output) : output_(output) {}
    gngon& ngon() const;
    gobject* output() const noexcept { return output_.get(); }

  private:
    HBGObject output_;
};

class construct_ngon_center : public ngon_step {
  public:
    construct_ngon_center(gngon* ngon, edge* centreEdge);
    bool inputs_known() const override;
    void prepare() override;
    void evaluate() override;

  protected:
    HBGObject centreEdge_;
    HBGObject point_;
};

class construct_ngon_p : public ngon_step {
  public:
    construct_ngon_p(gngon* ngon, edge* pointEdge);
    bool inputs_known() const override;
    void prepare() override;
    void evaluate() override;

  protected:
    HBGObject pointEdge_;
    HBGObject point_;
    int32_t k_ = 0;
};

class construct_ngon_p_p : public ngon_step {
  public:
    construct_ngon_p_p(gngon* ngon, edge* pointEdge1, edge* pointEdge2);
    bool inputs_known() const override;
    void prepare() override;
    void evaluate() override;

  protected:
    HBGObject pointEdge1_;
    HBGObject pointEdge2_;
    HBGObject point1_;
    HBGObject point2_;
    int32_t k1_ = 0;
    int32_t k2_ = 0;
};

class construct_ngon_center_p : public ngon_step {
  public:
    construct_ngon_center_p(gngon* ngon, edge* centreEdge, edge* pointEdge);
    bool inputs_known() const override;
    void prepare() override;
    void evaluate() override;

  protected:
    HBGObject centreEdge_;
    HBGObject pointEdge_;
    HBGObject centrePoint_;
    HBGObject point_;
    int32_t k_ = 0;
};

class construct_ngon_center_side : public ngon_step {
  public:
    construct_ngon_center_side(gngon* ngon, edge* centreEdge, edge* sideEdge);
    bool inputs_known() const override;
    void prepare() override;
    void evaluate() override;

  protected:
    HBGObject centreEdge_;
    HBGObject sideEdge_;
    HBGObject centrePoint_;
    HBGObject side_;
    int32_t k1_ = 0;
    int32_t k2_ = 0;
};

// The point at vertex k of a known n-gon.
class construct_c_ngon_special_point : public construction {
  public:
    construct_c_ngon_special_point(gobject* point, edge* pointEdge, bool skip);
    bool takes_precedence() const override;
    bool inputs_known() const override;
    void mark_undefined() override;
    bool has_solution() const override;
    void set_output_freedom() override;
    int32_t output_freedom() const override;
    void prepare() override;
    void evaluate() override;
    HBGObject output_object() const override;

  protected:
    bool skip_;
    HBGObject pointEdge_;
    HBGObject ngon_;
    HBGObject point_;
    int32_t k_ = 0;
};

// --- Symbolic forms ---------------------------------------------------------------------

class SymConstructNgonCenter : public construct_ngon_center, public SymConstruction {
  public:
    SymConstructNgonCenter(SymGeometricSolver* solver, gngon* ngon, edge* centreEdge);
    void evaluate() override;
};

class SymConstructNgonP : public construct_ngon_p, public SymConstruction {
  public:
    SymConstructNgonP(SymGeometricSolver* solver, gngon* ngon, edge* pointEdge);
    void evaluate() override;
};

class SymConstructNgonPP : public construct_ngon_p_p, public SymConstruction {
  public:
    SymConstructNgonPP(SymGeometricSolver* solver, gngon* ngon, edge* pointEdge1, edge* pointEdge2);
    void evaluate() override;
};

class SymConstructNgonCenterP : public construct_ngon_center_p, public SymConstruction {
  public:
    SymConstructNgonCenterP(SymGeometricSolver* solver, gngon* ngon, edge* centreEdge,
                            edge* pointEdge);
    void evaluate() override;
};

class SymConstructNgonCenterSide : public construct_ngon_center_side, public SymConstruction {
  public:
    SymConstructNgonCenterSide(SymGeometricSolver* solver, gngon* ngon, edge* centreEdge,
                               edge* sideEdge);
    void evaluate() override;
};

class SymConstructCNgonSpecialPoint : public construct_c_ngon_special_point,
                                      public SymConstruction {
  public:
    SymConstructCNgonSpecialPoint(SymGeometricSolver* solver, gobject* point, edge* pointEdge,
                                  bool skip);
    void evaluate() override;
};

}  // namespace qb
