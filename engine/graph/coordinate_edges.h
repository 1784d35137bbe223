#pragma once

// Constraint edges that fix a point's coordinates, the difference vector of two points,
// or the equation of a line, circle or ellipse. Each stores the wanted numeric value; the
// tests pass when no component differs by more than the tolerance (a difference equal to
// it passes) and never on a component that is not a finite number.

#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"
#include "engine/numeric/s_ellipse.h"

namespace qb {

class gcoordinates : public edge {
  public:
    gcoordinates(gobject* point, const s_vector& coordinates);
    const s_vector& coordinates() const noexcept { return coordinates_; }
    void set_coordinates(const s_vector& coordinates) noexcept { coordinates_ = coordinates; }

    int32_t type_code() const override;
    int32_t ce_type() const override;
    bool exists() const override;
    s_vector as_vector() const override;
    bool holds(HBReal tolerance) const override;
    bool checks_hold() const override { return true; }
    // The coordinates are given as numbers.
    bool has_fixed_value() const override { return true; }
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    s_vector coordinates_;
};

class gvector_difference : public edge {
  public:
    gvector_difference(gobject* first, gobject* second, const s_vector& difference);
    const s_vector& difference() const noexcept { return difference_; }
    void set_difference(const s_vector& difference) noexcept { difference_ = difference; }
    // as_vector of the second end minus as_vector of the first.
    s_vector measure() const;

    int32_t type_code() const override;
    int32_t ce_type() const override;
    s_vector as_vector() const override;
    bool holds(HBReal tolerance) const override;
    bool checks_hold() const override { return true; }
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    s_vector difference_;
};

class gline_equation : public edge {
  public:
    gline_equation(gobject* line, const s_line& equation);
    // Stores the normal and constant of the line.
    void set_line(const s_line& line);

    int32_t type_code() const override;
    int32_t ce_type() const override;
    bool exists() const override;
    s_line as_line() const override;
    // The equation is given as numbers.
    bool has_fixed_value() const override { return true; }
    // Both lines with unit normals agree component by component: a line stored with the
    // opposite normal does not hold.
    bool holds(HBReal tolerance) const override;
    bool checks_hold() const override { return true; }
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    s_line line_;
};

class gcircle_equation : public edge {
  public:
    gcircle_equation(gobject* circle, const s_circle& equation);
    void set_circle(const s_circle& circle) noexcept { circle_ = circle; }

    int32_t type_code() const override;
    int32_t ce_type() const override;
    bool exists() const override;
    s_circle as_circle() const override;
    // The equation is given as numbers.
    bool has_fixed_value() const override { return true; }
    // The centres within the tolerance, then the radii.
    bool holds(HBReal tolerance) const override;
    bool checks_hold() const override { return true; }
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    s_circle circle_;
};

// Always holds (no test on the coefficients).
class gellipse_equation : public edge {
  public:
    gellipse_equation(gobject* ellipse, const s_ellipse& equation);
    const s_ellipse& ellipse() const noexcept { return ellipse_; }
    void set_ellipse(const s_ellipse& ellipse) noexcept { ellipse_ = ellipse; }
    // The end's present numeric conic; false when the end holds none (not a conic, or
    // undefined).
    bool current_ellipse(s_ellipse& out) const;

    int32_t type_code() const override;
    int32_t ce_type() const override;
    bool exists() const override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    s_ellipse ellipse_;
};

}  // namespace qb
