#pragma once

// The numeric construction steps of a circle: they place a circle (centre and radius) from
// known objects and the distance, tangency, incidence, concentric, radius, coordinates and
// equation edges that determine it. A distance edge below is any edge of the distance
// category: a distance, a tangency or an incidence.
//
// Where several circles satisfy the edges (the two intersections of two loci, inner or
// outer contact) a step keeps the branch on which the figure is: it measures side signs and
// a branch sign on the present figure when it is built and at every prepare, and evaluate
// computes the circle that has those values. prepare runs while the inputs already hold
// their new values and the circle still holds the value of the previous evaluation, so a
// dragged figure stays on the side where the circle was.
//
// A step that cannot compute (an input of an unexpected kind, a number that is not finite,
// loci that do not meet) marks its output undefined and leaves the value as it was.

#include <cstdint>

#include "engine/construct/output_step.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_circle.h"

namespace qb {

class edge;

// --- Routines shared with the line steps -----------------------------------------------------

// The edge's type code is 39 (an incidence).
bool is_incidence_edge(const gobject& e);

// With d the distance between the centres: d not below either radius (an indeterminate d
// counts as apart).
bool circles_apart(const s_circle& c1, const s_circle& c2);

// The side sign of a distance edge on the present figure, +1 or -1: for a round object and
// a straight one, +1 when the centre lies on the negative side of the line; for two straight
// objects, +1 when the first lies on the negative side of the second's line; for two round
// objects, -1 when they lie apart; -1 otherwise.
int32_t distance_edge_side(const edge& e);

// The required distance between the centres (two round objects) or the required signed
// distance of the centre from the line (a round and a straight object), or between the two
// lines, for the side sign s.
HBReal signed_target_distance(const edge& e, int32_t side);

// Whether a distance condition to the object involves the object's radius: only circles do,
// and an incidence only when a point lies on the circle.
bool edge_counts_radius(const edge& e, const gobject& object);

// One distance condition of the steps that solve for centre and radius together reads: the
// distance from the output's centre to the reference's centre (or the signed distance from
// its line) equals offset + coefficient x radius.
HBReal condition_offset(const edge& e, const gobject& output, const gobject& reference,
                        int32_t side);
int32_t radius_coefficient(const edge& e, const gobject& output, int32_t side, bool& inner);

// How signed_target_distance moves with the output's own radius (+1, -1 or 0): a step that
// shifts the radius to make two loci meet moves each target by this much per unit, so that
// the shifted targets are those of the shifted circle. It is not radius_coefficient, whose
// sign belongs to the offset form above: a centre on the far side of a line (-r) and a
// circle holding its reference (|R - r| - d with R > r) move the other way.
int32_t target_radius_coefficient(const edge& e, const gobject& output, int32_t side);

// --- The common frame of the circle steps ----------------------------------------------------

class circle_step : public output_step {
  public:
    bool takes_precedence() const override { return false; }

  protected:
    explicit circle_step(gobject* output) : output_step(output) {}
    s_circle current_circle() const;
    // previous := current; radius := r; the centre kept.
    void write_radius(HBReal r) const;
    // The centre stored by store_point: the radius and previous value kept.
    void store_centre(const s_point& centre);
    // The whole circle stored: previous := current.
    void store_circle(const s_circle& c);
};

// --- Two distance edges ----------------------------------------------------------------------

// Two distance edges; the radius is kept. The auxiliary edge (the circle's next open edge,
// may be null) stands in for the circle when its branch is derived.
class construct_c_d_d : public circle_step {
  public:
    construct_c_d_d(gobject* output, gobject* edge1, gobject* edge2, gobject* auxiliary);

    bool inputs_known() const override;
    void evaluate() override;
    bool has_solution() const override;
    void prepare() override;
    // The branch a step made now starts from: +1.
    void forget_kept_branch() override;
    virtual void derive_centre_branch();

    int32_t branch_sign() const noexcept { return branch_; }
    int32_t side_sign(int i) const noexcept { return i == 1 ? side1_ : side2_; }

  protected:
    // Derivation of the references, branch and side signs (constructor and prepare).
    void derive();
    // The centre from the current radius; status 0 on success.
    s_point compute_centre(int& status) const;
    // The centre whose distances (signed for lines) from the references are d1 and d2, on
    // the side the branch sign keeps.
    s_point intersect_loci(HBReal d1, HBReal d2, int& status) const;
    // The place is a point's and falls on another point of a line the point lies on.
    bool falls_on_other_point_of_line(const s_point& place) const;
    // The output is a point, and stands at the place already.
    bool stands_there_already(const s_point& place) const;
    // The branch test against saved values.
    bool branch_changed(int32_t branch, int32_t side1, int32_t side2) const;
    edge& edge1() const;
    edge& edge2() const;
    const gobject& reference(int i) const { return *(i == 1 ? reference1_ : reference2_); }
    // The side of the circle's centre that the loci routines read (0 undecided).
    int32_t centre_branch_of(const gobject& circle) const;

  private:
    int32_t branch_ = 1;
    int32_t side1_ = -1;
    int32_t side2_ = -1;
    HBGObject edge1_;
    HBGObject edge2_;
    HBGObject auxiliary_;
    HBGObject reference1_;
    HBGObject reference2_;
};

// Two distance edges; the radius is free: evaluation restarts from the radius remembered at
// the last prepare and changes it only as far as the loci must move to meet.
class construct_c_d_d_free_radius : public construct_c_d_d {
  public:
    construct_c_d_d_free_radius(gobject* output, gobject* edge1, gobject* edge2);

    void evaluate() override;
    bool has_solution() const override;
    int32_t output_freedom() const override { return 1; }
    void prepare() override;

    HBReal remembered_radius() const noexcept { return radius_; }

  private:
    // Centre and radius from the remembered radius; status 0 on success.
    s_point compute(HBReal& radius, int& status) const;

    HBReal radius_{0.0};
};

// Two distance edges and a radius edge whose value is written first.
class construct_c_d_d_radius : public construct_c_d_d {
  public:
    construct_c_d_d_radius(gobject* output, gobject* edge1, gobject* edge2, gobject* radiusEdge);

    bool inputs_known() const override;
    void evaluate() override;
    bool has_solution() const override;

  private:
    HBGObject radiusEdge_;
};

// --- Three distance edges --------------------------------------------------------------------

// Three distance edges to three other objects; centre and radius both follow.
class construct_c_d_d_d : public circle_step {
  public:
    construct_c_d_d_d(gobject* output, gobject* edge1, gobject* edge2, gobject* edge3);

    int32_t side_sign(int i) const noexcept { return side_[i]; }  // i = 0, 1, 2
    int32_t second_branch() const noexcept { return secondBranch_; }
    gobject* distance_edge(int i) const noexcept { return edges_[i].get(); }
    gobject* reference(int i) const noexcept { return references_[i].get(); }

    bool inputs_known() const override;
    void evaluate() override;
    bool has_solution() const override;
    void prepare() override;
    // The branch a step made now starts from: +1.
    void forget_kept_branch() override;

    int32_t branch_sign() const noexcept { return branch_; }

  private:
    struct condition;
    void derive();
    // Fills the three conditions, round references first; false for a non-finite offset or
    // a reference of another kind.
    bool conditions(condition (&out)[3]) const;
    s_circle compute(int32_t branch, int& status) const;
    // The branch sign whose circle lies nearest to the present one (the present sign when
    // neither gives a circle).
    int32_t derive_branch() const;

    int32_t branch_ = 1;
    int32_t side_[3] = {-1, -1, -1};
    int32_t secondBranch_ = -1;
    HBGObject edges_[3];
    HBGObject references_[3];
};

// --- One distance edge -----------------------------------------------------------------------

// One distance edge: the radius is kept and the centre moves along the line from the
// reference's centre through the current centre (or perpendicular to the reference line).
class construct_c_d : public circle_step {
  public:
    construct_c_d(gobject* output, gobject* distanceEdge);

    gobject* reference() const noexcept { return reference_.get(); }
    gobject* distance_edge() const noexcept { return edge_.get(); }

    bool inputs_known() const override;
    void evaluate() override;
    int32_t output_freedom() const override { return 1; }
    void prepare() override;

    int32_t side_sign() const noexcept { return side_; }

  protected:
    void derive();

  private:
    int32_t side_ = -1;
    HBGObject edge_;
    HBGObject reference_;
};

class construct_c_d_radius : public construct_c_d {
  public:
    construct_c_d_radius(gobject* output, gobject* distanceEdge, gobject* radiusEdge);

    bool inputs_known() const override;
    void evaluate() override;

  private:
    HBGObject radiusEdge_;
};

// --- Concentric ------------------------------------------------------------------------------

// The centre of another point or circle and a distance edge to a further object: the whole
// circle follows. Objects and side are derived in prepare only.
class construct_c_concentric_d : public circle_step {
  public:
    construct_c_concentric_d(gobject* output, gobject* concentricEdge, gobject* distanceEdge);

    int32_t side_sign() const noexcept { return side_; }
    gobject* centre_object() const noexcept { return centre_.get(); }
    gobject* reference() const noexcept { return reference_.get(); }
    gobject* distance_edge() const noexcept { return distance_.get(); }

    bool inputs_known() const override;
    void evaluate() override;
    void prepare() override;

  private:
    int32_t side_ = -1;
    HBGObject concentric_;
    HBGObject distance_;
    HBGObject centre_;
    HBGObject reference_;
};

// The centre of another point or circle; the radius kept.
class construct_c_concentric : public circle_step {
  public:
    construct_c_concentric(gobject* output, gobject* concentricEdge);

    gobject* centre_object() const noexcept { return centre_.get(); }

    bool inputs_known() const override;
    void evaluate() override;
    void prepare() override;

  protected:
    // false (and marked undefined) when the centre object is not round.
    bool place_centre();

  private:
    HBGObject concentric_;
    HBGObject centre_;
};

class construct_c_concentric_radius : public construct_c_concentric {
  public:
    construct_c_concentric_radius(gobject* output, gobject* concentricEdge, gobject* radiusEdge);

    bool inputs_known() const override;
    void evaluate() override;

  private:
    HBGObject radiusEdge_;
};

// --- One-edge steps --------------------------------------------------------------------------

// A radius edge: the radius written, the centre kept (two free parameters).
class construct_c_radius : public circle_step {
  public:
    construct_c_radius(gobject* output, gobject* radiusEdge);

    gobject* radius_edge() const noexcept { return radiusEdge_.get(); }

    bool inputs_known() const override;
    void evaluate() override;
    int32_t output_freedom() const override { return 2; }

  private:
    HBGObject radiusEdge_;
};

// A coordinates edge: the centre at the given coordinates, the radius kept.
class construct_c_coordinates : public circle_step {
  public:
    construct_c_coordinates(gobject* output, gobject* coordinatesEdge);
    void evaluate() override;
    gobject* coordinates_edge() const noexcept { return edge_.get(); }

  private:
    HBGObject edge_;
};

// A circle-equation edge: the whole circle.
class construct_c_equation : public circle_step {
  public:
    construct_c_equation(gobject* output, gobject* equationEdge);
    void evaluate() override;
    gobject* equation_edge() const noexcept { return edge_.get(); }

  private:
    HBGObject edge_;
};

}  // namespace qb
