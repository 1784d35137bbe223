#pragma once

// The numeric construction steps of a line: they place a line (normal n and constant c, the
// points X with n.X + c = 0) from known objects and the distance, angle, direction and
// equation edges that determine it.
//
// Where several lines satisfy the edges (two sides of a point, four common tangents of two
// circles, two orientations of a normal) a step keeps the branch on which the figure is: it
// measures side signs and orientation bits on the present figure when it is built and at
// every prepare, and evaluate computes the line that has them. A step that cannot compute
// marks its output undefined and leaves the value as it was.

#include <cstdint>

#include "engine/construct/output_step.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"

namespace qb {

class edge;

// The common frame of the line steps.
class line_step : public output_step {
  public:
    bool takes_precedence() const override { return false; }

  protected:
    explicit line_step(gobject* output) : output_step(output) {}
    s_line current_line() const { return output()->as_line(); }
    // The line stored (previous := current; defined and exists set).
    void store_line(const s_line& line);
};

// Two distance edges to two points or circles: a common tangent of the two circles of the
// required distances. The orientation sign keeps the normal's way relative to the line
// through the two centres.
class construct_l_d_d : public line_step {
  public:
    construct_l_d_d(gobject* output, gobject* edge1, gobject* edge2);

    bool inputs_known() const override;
    void evaluate() override;
    bool has_solution() const override;
    // The status the evaluation computed last, when it was computed with the orientation
    // and sides the step holds now: the same numbers give the same status.
    bool has_solution_as_evaluated() const override;
    void prepare() override;
    // Nothing: the step derived its orientation and sides from these very values as it
    // was made, and deriving them again is all prepare does.
    void prepare_as_made() override;

    int32_t orientation_sign() const noexcept { return orientation_; }
    int32_t side_sign(int i) const noexcept { return i == 1 ? side1_ : side2_; }
    gobject* reference(int i) const noexcept { return (i == 1 ? reference1_ : reference2_).get(); }
    gobject* distance_edge(int i) const noexcept { return (i == 1 ? edge1_ : edge2_).get(); }

  protected:
    // The output is a segment or vector whose ends have met, and the two reference points
    // have met too: the line through them is gsegment::met_ends_line's, through them.
    bool through_met_ends() const;

  private:
    // What the line is computed from, as the figure stands. A status other than 0 tells
    // why there is none to compute: 2 a distance that is not finite, 1 a reference that
    // is not a point or a circle.
    struct Conditions {
        HBReal d1;
        HBReal d2;
        s_point first;
        s_point second;
        bool met = false;
        int status = 0;
    };
    // The last status computed and what it was computed from. The status is the outcome of
    // these numbers alone, and the run asks it again right after computing the line (the
    // check of a figure just read, the solve's check for failed steps), from the same
    // numbers: those answers need no second computation.
    struct KnownStatus {
        bool valid = false;
        Conditions from;
        int32_t orientation = 0;
        bool readingBack = false;
        int status = 0;
    };

    void derive();
    Conditions conditions() const;
    s_line compute(int& status) const;
    s_line compute_from(const Conditions& conditions, int& status) const;
    // The line turned round, as the step computes it with the orientation and both sides
    // reversed, which it keeps from then on.
    void turn_round(s_line& line);

    int32_t orientation_ = 1;
    int32_t side1_ = -1;
    int32_t side2_ = -1;
    HBGObject edge1_;
    HBGObject edge2_;
    HBGObject reference1_;
    HBGObject reference2_;
    mutable KnownStatus known_;
};

// An angle edge to a reference line and a distance edge to a point or circle. The planner
// puts it first in its queue.
class construct_l_a_d : public line_step {
  public:
    construct_l_a_d(gobject* output, gobject* angleEdge, gobject* distanceEdge);

    int32_t side_sign() const noexcept { return side_; }
    int32_t orientation() const noexcept { return orientation_; }
    gobject* angle_edge() const noexcept { return angle_.get(); }
    gobject* distance_edge() const noexcept { return distance_.get(); }
    gobject* reference_line() const noexcept { return referenceLine_.get(); }
    gobject* reference() const noexcept { return reference_.get(); }

    bool takes_precedence() const override { return true; }
    bool inputs_known() const override;
    void evaluate() override;
    void prepare() override;

  private:
    void derive();

    int32_t side_ = -1;
    int32_t orientation_ = 0;
    HBGObject angle_;
    HBGObject distance_;
    HBGObject referenceLine_;
    HBGObject reference_;
};

// One angle edge to a reference line: the line turns about its intersection with the
// reference line (about its own reference point when it is parallel to it). Derived in
// prepare only.
class construct_l_a : public line_step {
  public:
    construct_l_a(gobject* output, gobject* angleEdge);

    int32_t orientation() const noexcept { return orientation_; }
    gobject* reference_line() const noexcept { return referenceLine_.get(); }
    gobject* angle_edge() const noexcept { return angle_.get(); }

    bool inputs_known() const override;
    void evaluate() override;
    int32_t output_freedom() const override { return 1; }
    void prepare() override;

  private:
    int32_t orientation_ = 0;
    HBGObject angle_;
    HBGObject referenceLine_;
};

// A direction edge and a distance edge to a point or circle.
class construct_l_dir_d : public line_step {
  public:
    construct_l_dir_d(gobject* output, gobject* directionEdge, gobject* distanceEdge);

    int32_t side_sign() const noexcept { return side_; }
    int32_t orientation_sign() const noexcept { return orientation_; }
    gobject* direction_edge() const noexcept { return direction_.get(); }
    gobject* distance_edge() const noexcept { return distance_.get(); }
    gobject* reference() const noexcept { return reference_.get(); }

    bool inputs_known() const override;
    void evaluate() override;
    void prepare() override;

  private:
    void derive();

    int32_t side_ = -1;
    int32_t orientation_ = 1;
    HBGObject direction_;
    HBGObject distance_;
    HBGObject reference_;
};

// One direction edge: the line through its own reference point along the direction.
class construct_l_dir : public line_step {
  public:
    construct_l_dir(gobject* output, gobject* directionEdge);

    int32_t orientation_sign() const noexcept { return orientation_; }
    gobject* direction_edge() const noexcept { return direction_.get(); }

    bool inputs_known() const override;
    void evaluate() override;
    int32_t output_freedom() const override { return 1; }
    void prepare() override;

  private:
    int32_t orientation_ = 1;
    HBGObject direction_;
};

// One distance edge to a point, circle, line or segment: the normal kept (a point or
// circle; a segment whose ends have met at the point takes the line of met ends), or the
// reference line moved parallel to itself.
class construct_l_d : public line_step {
  public:
    construct_l_d(gobject* output, gobject* distanceEdge);

    int32_t side_sign() const noexcept { return side_; }
    gobject* reference() const noexcept { return reference_.get(); }
    gobject* distance_edge() const noexcept { return edge_.get(); }

    bool inputs_known() const override;
    void evaluate() override;
    int32_t output_freedom() const override { return 1; }
    void prepare() override;

  private:
    void derive();
    // The output is a segment or vector whose ends have met, held through a point that
    // stands where they met: the line has no direction of its own.
    bool through_met_ends() const;

    int32_t side_ = -1;
    HBGObject edge_;
    HBGObject reference_;
};

// A distance edge of weight 2 to another line: the parallel at that distance, on the side
// where the line is and with its normal pointing the way it points.
class construct_l_parallel_d : public line_step {
  public:
    construct_l_parallel_d(gobject* output, gobject* distanceEdge);

    int32_t side_sign() const noexcept { return side_; }
    bool normals_agree() const noexcept { return normalsAgree_; }
    gobject* reference_line() const noexcept { return referenceLine_.get(); }
    gobject* distance_edge() const noexcept { return edge_.get(); }

    bool inputs_known() const override;
    void evaluate() override;
    void prepare() override;

  private:
    void derive();

    int32_t side_ = 1;
    bool normalsAgree_ = true;
    HBGObject edge_;
    HBGObject referenceLine_;
};

// A line-equation edge: the equation's line, its coefficients negated when its normal points
// against the line's current normal. The reversed flag is derived in prepare only.
class construct_l_equation : public line_step {
  public:
    construct_l_equation(gobject* output, gobject* equationEdge);

    void evaluate() override;
    void prepare() override;

    // The equation's coefficients are taken negated.
    bool reversed() const noexcept { return reversed_; }
    gobject* equation_edge() const noexcept { return edge_.get(); }

  private:
    HBGObject edge_;
    bool reversed_ = false;
};

// The orientation rules of the angle and direction steps, for other steps that follow
// them: 1 or 0 from the angle edge's keep-sign bit seen from the output, and the sign of
// the output's normal against the normal of the direction edge's vector.
int32_t angle_edge_orientation(const edge& angle, const gobject* output);
int32_t direction_edge_orientation(const gobject& directionEdge, const gobject& output);

}  // namespace qb
