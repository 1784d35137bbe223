#pragma once

// The numeric steps that solve a derived relation for one of its objects: the midpoint or
// an endpoint of a midpoint relation, any point of a proportional-point relation, the
// perpendicular bisector of two points, the mirror image of an object in a line, the
// bisector of two lines, the tangent of a curve at a point, the image of an object under a
// transform vertex, a point kept on a curve and the endpoint of a vector difference.
//
// A relation vertex (relation_vertices.h) or the output's own choice finds which object is
// still unknown and builds the step with its arguments in the order the step reads them.
// A step that cannot compute marks its output undefined and leaves the value in place.

#include <cstdint>
#include <memory>

#include "engine/construct/output_step.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"

namespace qb {

class grelation;
struct relation_step;
struct step_choice;
class transform;

// The common frame: the output handle and the setters of its value records.
class point_step : public output_step {
  public:
    bool takes_precedence() const override { return false; }

  protected:
    explicit point_step(gobject* output) : output_step(output) {}
    // The point stored (kind 6; previous record unchanged), then a success.
    void store_point_value(const s_point& p);
    // previous := current; the line stored; then a success.
    void store_line_value(const s_line& line);
};

// The midpoint of A and B (midpoint flag 1), or the endpoint 2 A - B when A is the
// midpoint and B the known endpoint (flag 0).
class construct_mid_point : public point_step {
  public:
    construct_mid_point(gobject* a, gobject* b, gobject* output, int32_t midpointFlag);

    bool inputs_known() const override;
    void evaluate() override;

    int32_t midpoint_flag() const noexcept { return midpoint_; }

  protected:
    gobject* a() const noexcept { return a_.get(); }
    gobject* b() const noexcept { return b_.get(); }

  private:
    HBGObject a_;
    HBGObject b_;
    int32_t midpoint_;
};

// One point of P = (1 - t) X + t Y, t the relation's ratio. Role 2: (X, Y) -> P; role 1:
// (P, X) -> Y; role 0: (P, Y) -> X. A ratio that makes the division impossible (t = 0 for
// role 1, t = 1 for role 0, within 1e-8) or is not finite leaves the output undefined.
class construct_proportional_point : public construct_mid_point {
  public:
    construct_proportional_point(gobject* a, gobject* b, gobject* output, gobject* relation,
                                 int32_t role);

    void evaluate() override;

    int32_t role() const noexcept { return role_; }
    // The relation's ratio (0 when the relation is no proportional point).
    HBReal ratio() const;

  protected:
    gobject* relation() const noexcept { return relation_.get(); }

  private:
    HBGObject relation_;
    int32_t role_;
};

// The perpendicular bisector of A and B. Coincident points keep the output's line.
class construct_perpendicular_bisector : public point_step {
  public:
    construct_perpendicular_bisector(gobject* a, gobject* b, gobject* output);

    bool inputs_known() const override;
    void evaluate() override;

  protected:
    gobject* first() const noexcept { return a_.get(); }
    gobject* second() const noexcept { return b_.get(); }

  private:
    HBGObject a_;
    HBGObject b_;
};

// The mirror image of a point, line, segment or circle in a line. A line image keeps the
// way its normal pointed at the last prepare (the orientation sign). A circle's image is
// the circle about the mirrored centre with the same radius; a source of any other kind
// has no mirror image here and leaves the output undefined.
class construct_reflection : public point_step {
  public:
    construct_reflection(gobject* source, gobject* mirror, gobject* output);

    bool inputs_known() const override;
    void evaluate() override;
    // For a straight source: +1 when the reflected line's normal agrees with the output's
    // present normal, else -1. Clears the attention flag.
    void prepare() override;

    int32_t orientation_sign() const noexcept { return orientation_; }

  protected:
    gobject* source() const noexcept { return source_.get(); }
    gobject* mirror() const noexcept { return mirror_.get(); }
    // The source line reflected in the mirror line.
    s_line reflected_line() const;

  private:
    HBGObject mirror_;
    HBGObject source_;
    int32_t orientation_ = 1;
};

// The bisector of the angle between two lines chosen by the two side integers; parallel or
// anti-parallel lines have none. The normal's way is fixed at construction from the output
// line's present value.
class construct_angle_bisector_mid_line : public point_step {
  public:
    construct_angle_bisector_mid_line(gobject* line1, gobject* line2, int32_t side1, int32_t side2,
                                      gobject* output);

    bool inputs_known() const override;
    void evaluate() override;

    int32_t side1() const noexcept { return side1_; }
    int32_t side2() const noexcept { return side2_; }
    int32_t orientation_sign() const noexcept { return orientation_; }

  protected:
    gobject* line1() const noexcept { return line1_.get(); }
    gobject* line2() const noexcept { return line2_.get(); }

  private:
    HBGObject line1_;
    HBGObject line2_;
    int32_t side1_;
    int32_t side2_;
    int32_t orientation_ = 1;
};

// The tangent of a curve at a point on it: the curve's tangent_line_at for the point's
// position and its curve parameter (r3 of its value record).
class construct_curve_tangent : public point_step {
  public:
    construct_curve_tangent(gobject* curve, gobject* point, gobject* output);

    bool inputs_known() const override;
    void evaluate() override;

  protected:
    gobject* curve() const noexcept { return curve_.get(); }
    gobject* point() const noexcept { return point_.get(); }

  private:
    HBGObject curve_;
    HBGObject point_;
};

// The image of the known object under a transform vertex (under its inverse when the
// use-inverse flag is set: the source is then solved from its image), written by the known
// object's transform_into.
class construct_transformation_image : public point_step {
  public:
    construct_transformation_image(gobject* transformObject, gobject* known, gobject* output,
                                   int32_t useInverse);

    bool inputs_known() const override;
    void evaluate() override;
    // For a straight known object: +1 when the mapped line's normal agrees with the
    // output's present normal, else -1; 1 otherwise. Clears the attention flag.
    void prepare() override;

    int32_t orientation_sign() const noexcept { return orientation_; }
    bool use_inverse() const noexcept { return useInverse_ != 0; }

  protected:
    gobject* transform_object() const noexcept { return transform_.get(); }
    gobject* known() const noexcept { return known_.get(); }

  private:
    HBGObject transform_;
    HBGObject known_;
    int32_t useInverse_;
    int32_t orientation_ = 1;
};

// A point kept on a curve: by the on-curve edge's integer the curve projects the point's
// present position (99 project_point, 100 to 102 the views' variants, 103 from the start);
// any other integer keeps the position. The point's curve parameter stays its open
// degree of freedom.
class construct_p_on_curve : public point_step {
  public:
    construct_p_on_curve(gobject* output, gobject* onCurveEdge);

    bool inputs_known() const override;
    void evaluate() override;
    void set_output_freedom() override;
    int32_t output_freedom() const override;
    // The curve := the edge's other end; clears the attention flag.
    void prepare() override;

  protected:
    gobject* curve() const noexcept { return curve_.get(); }
    gobject* on_curve_edge() const noexcept { return edge_.get(); }

  private:
    HBGObject edge_;
    HBGObject curve_;
};

// The endpoint of a vector difference: the other point plus the edge's vector, or minus it
// when the output is the edge's first end.
class construct_p_vector_difference : public point_step {
  public:
    construct_p_vector_difference(gobject* output, gobject* differenceEdge);

    bool inputs_known() const override;
    void evaluate() override;

    bool output_is_first_end() const noexcept { return outputIsFirst_ != 0; }

  protected:
    gobject* difference_edge() const noexcept { return edge_.get(); }
    gobject* other_point() const noexcept { return other_.get(); }

  private:
    HBGObject edge_;
    HBGObject other_;
    int32_t outputIsFirst_;
};

// The step a relation vertex chose (grelation::chosen_step), built on its inputs.
std::unique_ptr<construction> MakeRelationStep(const grelation& relation,
                                               const relation_step& step);

// The inputs of an image step read from the output's half of an image pair: the transform
// vertex is the half's first end and the known object the partner half's object; an
// output on the source side is solved from its image, under the inverse. A half without
// its partner is a damaged graph: refused by name (std::invalid_argument).
struct image_step_inputs {
    gobject* transformObject;
    gobject* known;
    int32_t useInverse;
};
image_step_inputs ImageStepInputs(gobject* imageEdge, const char* stepName);

// The point steps of the basic vertices' choice tables (the image step from the output's
// half of an image pair, the centre of a central transform, an animated point); null for
// other kinds.
std::unique_ptr<construction> MakePointStep(const step_choice& choice);

}  // namespace qb
