#pragma once

// The measure edges: a distance, an angle, a radius, a direction or a count that the user
// gives (a constraint) or that the engine reads off the figure (a measure). Each keeps its
// number, measures the current figure and tests itself against the number.
//
// The satisfaction tests never pass on a number that is not finite, and the angle
// reductions always end (measure_tolerance.h).

#include <cstdint>
#include <utility>

#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"
#include "engine/numeric/s_region.h"

namespace qb {

// The distance between two points, a point and a straight object, or two straight
// objects (weight 2: it fixes both the direction and the offset). The value lives in the
// edge's value field.
class gdistance : public edge {
  public:
    gdistance(gobject* first, gobject* second, HBReal value);

    // The current distance between two objects by their value kinds: point-point,
    // point-straight (either order), straight-straight (the mean of the two reference
    // points' distances from the other carrier line), point-conic (either order; the
    // first-order distance |F| / |grad F| of the conic's equation); 0 for any other pair.
    static HBReal measure_between(const gobject& a, const gobject& b);
    HBReal measure() const { return measure_between(*first(), *second()); }

    const s_region& region() const noexcept { return region_; }
    void set_region(const s_region& region) noexcept { region_ = region; }

    int32_t type_code() const override;
    int32_t ce_type() const override;
    bool exists() const override;
    // False for two straight objects through one common incident point.
    bool can_be_added() const override;
    int32_t is_quantity() const override;
    // Stores x; defined, except for a negative distance between two circles.
    void set_value(HBReal value) override;
    // |value| is not below 1e-8.
    bool radius_is_fixed() const override;
    bool holds(HBReal tolerance) const override;
    bool checks_hold() const override { return true; }
    HBReal edge_result_value() const override;
    int32_t edge_aux() const override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    s_region region_;
};

// A point joined by incidences to both objects (walks the first object's incidences), or
// null.
gobject* common_incident_point(const gobject& a, const gobject& b);

// Orientation bits of an angle.
// The supplement bit adds a half turn to the signed angle; since the sides that ask for it
// also flip the keep-sign bit, the measure is then pi minus the turn between the lines: the
// opening of the corner on the chosen sides. Every reader of the edge (the measure, the line
// steps, the angle engine, the replacement rules) adds pi for it.
inline constexpr uint8_t kAngleSupplement = 0x01;  // a half turn added to the signed angle
inline constexpr uint8_t kAngleKeepSign = 0x02;    // clear: the angle is negated

// The angle between two straight objects, read with its orientation bits.
class gangle : public edge {
  public:
    // No ends (the angle engine sets them).
    gangle();
    gangle(gobject* first, gobject* second, HBReal value, int32_t side1, int32_t side2);
    // The default orientation of the two lines.
    gangle(gobject* first, gobject* second, HBReal value);

    uint8_t orientation() const noexcept { return orientation_; }
    void set_orientation_bits(uint8_t bits) noexcept { orientation_ = bits; }
    // Bits 0 and 1 from orientation_from_signs; the other bits stay.
    void set_orientation(int32_t side1, int32_t side2);
    void set_default_orientation();
    // Of the two orientations a half turn apart, the one whose measure the figure is
    // nearer. The default's quadrant comes from the middle of the two lines' reference
    // points, which for a line through an end of the other (a perpendicular drawn at a
    // segment's end, parallel segments sharing a point) lies on a line: its side is a
    // rounding, and the wrong one asks for the drawn angle a half turn off, which the
    // solve gives by turning a line round (a segment's ends swapped), differently in a
    // figure read back from its file.
    void take_quadrant_shown();
    // Whether the quadrant is the one the figure showed (take_quadrant_shown), as for a
    // perpendicular or a parallel: a file keeps no quadrant of theirs, and a figure read
    // back takes it again from the lines as they stand.
    bool quadrant_from_figure() const noexcept { return quadrantFromFigure_; }
    // Whether the figure showed no quadrant when the quadrant was taken: a side was a
    // segment or vector whose ends had met, whose line is then a stand-in (a file or an
    // undo step keeps only the ends, and the stand-in is not the line the figure had
    // before they met). The first line step built on the angle then takes the quadrant
    // its output line stands at, and the figure's next solve closes the question.
    bool quadrant_open() const noexcept { return quadrantOpen_; }
    void close_quadrant() noexcept { quadrantOpen_ = false; }
    // The angle from the first line's normal to the second's, negated unless the sign is
    // kept, a half turn added for the supplement bit, in [0, 2 pi] (a non-finite angle
    // comes back as it is).
    HBReal measure() const;

    int32_t type_code() const override;
    int32_t ce_type() const override;
    bool exists() const override;
    int32_t is_quantity() const override;
    // Stores x; defined exactly when x is a finite number.
    void set_value(HBReal value) override;
    // The orientation bits and the open quadrant go with the figure's values: a solve that
    // failed may have taken the other quadrant for a line it built, and the figure put
    // back stands at the quadrant it had.
    void save_state() override;
    int32_t swap_saved_state() override;
    // The difference from the value, reduced by whole turns, below the tolerance.
    bool holds(HBReal tolerance) const override;
    bool checks_hold() const override { return true; }
    HBReal edge_result_value() const override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

    // Whether the exact value is zero. The numeric angle: false.
    virtual bool value_is_zero() const;

    // Fields kept for the angle's users outside the graph (the angle engine, the views):
    // three vectors, two words and two regions, (0, 0), 0 and empty at creation.
    s_vector& vector_field(int index) { return vectors_[index]; }
    int32_t& first_word() noexcept { return word1_; }
    int32_t& second_word() noexcept { return word2_; }
    s_region& first_region() noexcept { return region1_; }
    s_region& second_region() noexcept { return region2_; }

  private:
    uint8_t orientation_ = 0;
    bool quadrantOpen_ = false;
    uint8_t savedOrientation_ = 0;
    bool savedQuadrantOpen_ = false;
    bool quadrantFromFigure_ = false;
    s_vector vectors_[3];
    int32_t word1_ = 0;
    s_region region1_;
    int32_t word2_ = 0;
    s_region region2_;
};

// (supplement, keep sign) for the side signs of two lines: supplement when the signs
// agree; keep sign when the second direction lies counter-clockwise of the first,
// inverted for a supplement.
std::pair<bool, bool> orientation_from_signs(const gobject& first, const gobject& second,
                                             int32_t s1, int32_t s2);
// The sides of the midpoint of the two reference points.
std::pair<bool, bool> default_orientation_signs(const gobject& first, const gobject& second);

// The radius of one circle.
class gradius : public edge {
  public:
    gradius(gobject* circle, HBReal value);

    // A drawn circle (type 5): the distance of its two defining points; otherwise its
    // radius.
    HBReal measure() const;

    int32_t type_code() const override;
    int32_t ce_type() const override;
    bool exists() const override;
    int32_t is_quantity() const override;
    // Stores x; undefined when x is negative.
    void set_value(HBReal value) override;
    bool radius_is_fixed() const override;
    bool holds(HBReal tolerance) const override;
    bool checks_hold() const override { return true; }
    HBReal result_value() const override;
    HBReal edge_result_value() const override;
};

// A line whose run (the x part of its direction) is shorter than this is vertical, and
// its slope is plus infinity whichever way it runs. The numeric slope, the engine's exact
// slope and the document's slope item all use this one bound, so that they agree on which
// lines are vertical.
inline constexpr double kVerticalSlopeRun = 1e-8;

// The direction of one straight object: a direction vector (negated when reversed).
class gdirection : public edge {
  public:
    gdirection(gobject* line, const s_vector& direction, bool reversed);

    const s_vector& direction_vector() const noexcept { return direction_; }
    void set_direction_vector(const s_vector& direction) noexcept { direction_ = direction; }
    bool reversed() const noexcept { return reversed_; }

    // The slope of the line: -nx / ny, plus infinity when |ny| < kVerticalSlopeRun.
    HBReal slope() const;
    // The direction of the line in [0, 2 pi] (a non-finite angle comes back as it is).
    HBReal direction_angle() const;

    int32_t type_code() const override;
    int32_t ce_type() const override;
    bool exists() const override;
    int32_t is_quantity() const override;
    // The direction, negated when reversed.
    s_vector as_vector() const override;
    // Whether the line runs along the wanted direction: in slope form the slopes agree
    // (two vertical slopes agree); otherwise the direction angle agrees with the angle of
    // as_vector up to a half turn (a direction fixes a line's direction, not which way
    // it is oriented).
    bool holds(HBReal tolerance) const override;
    bool checks_hold() const override { return true; }
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

    // Whether the edge is given as a slope. The numeric direction: false.
    virtual bool is_slope_form() const;

  private:
    s_vector direction_;
    bool reversed_;
};

// floor(x) as a 32-bit integer, beyond the range the nearest bound; false (out unchanged)
// when x is not a finite number.
bool FloorToInt32(HBReal x, int32_t& out);

// The side count of one object.
class gcount : public edge {
  public:
    gcount(gobject* object, int32_t count);

    int32_t count() const noexcept { return count_; }

    int32_t type_code() const override;
    int32_t ce_type() const override;
    bool exists() const override;
    int32_t is_quantity() const override;
    // count := floor(x); beyond the 32-bit range the nearest bound; a number that is not
    // finite leaves the count as it is.
    void set_value(HBReal value) override;
    HBReal result_value() const override;
    HBReal edge_result_value() const override;
    // Measured on a regular polygon only: the polygon has this many sides.
    bool holds(HBReal tolerance) const override;
    bool checks_hold() const override;

  private:
    int32_t count_;
};

}  // namespace qb
