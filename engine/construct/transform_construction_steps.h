#pragma once

// The steps that compute a transform vertex from its defining object (a rotation's or a
// dilatation's centre, a reflection's mirror line, a translation's vector), a reflection
// from a point and its mirror point, and the centre point of a central transform.
//
// A transform keeps its map until its defining object exists again: when an input is
// missing the step clears the transform's defined and exists bits and leaves the solution
// flags as they are, so a transform that comes back is not reported as newly solved.

#include "engine/construct/output_step.h"

namespace qb {

class gcentral_transform;
class greflection;
class gtranslation;

// The frame of the steps whose output is a transform vertex defined by one object.
class transform_definition_step : public output_step {
  public:
    // The defining object exists.
    bool inputs_known() const override;
    // The transform's defined and exists bits cleared; the solution flags stay.
    void mark_undefined() override;
    // The transform keeps no free parameter of its own: nothing is written.
    void set_output_freedom() override {}

  protected:
    transform_definition_step(gobject* definingObject, gobject* transformObject);
    gobject* defining_object() const noexcept { return defining_.get(); }
    // The map is rebuilt from the defining data; then a success.
    void rebuild_transform();

  private:
    HBGObject defining_;
};

// A rotation or a dilatation about the centre point's position.
class construct_central_transform_p : public transform_definition_step {
  public:
    construct_central_transform_p(gobject* centrePoint, gobject* transformObject);
    void evaluate() override;

  protected:
    gcentral_transform& central() const;
};

// A reflection in the mirror line.
class construct_reflection_l : public transform_definition_step {
  public:
    construct_reflection_l(gobject* mirrorLine, gobject* reflection);
    void evaluate() override;

  protected:
    greflection& reflection() const;
};

// A translation by the vector object's vector.
class construct_translation_v : public transform_definition_step {
  public:
    construct_translation_v(gobject* vectorObject, gobject* translation);
    void evaluate() override;

  protected:
    gtranslation& translation() const;
};

// The reflection that maps point A onto point B: its axis is the perpendicular bisector of
// A and B (coincident points keep the present axis).
class construct_reflection_p_p : public output_step {
  public:
    construct_reflection_p_p(gobject* a, gobject* b, gobject* reflection);
    bool inputs_known() const override;
    void evaluate() override;
    // The reflection keeps no free parameter of its own: nothing is written.
    void set_output_freedom() override {}

  protected:
    gobject* first() const noexcept { return a_.get(); }
    gobject* second() const noexcept { return b_.get(); }
    greflection& reflection() const;

  private:
    HBGObject a_;
    HBGObject b_;
};

// The centre point of a central transform: the transform's numeric centre.
class construct_p_central_transform : public output_step {
  public:
    construct_p_central_transform(gobject* transformObject, gobject* output);
    // The transform exists.
    bool inputs_known() const override;
    // The point's defined and exists bits cleared; the solution flags stay.
    void mark_undefined() override;
    void evaluate() override;

  protected:
    gobject* transform_object() const noexcept { return transform_.get(); }

  private:
    HBGObject transform_;
};

}  // namespace qb
