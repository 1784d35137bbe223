#pragma once

// The constraint edges that relate two objects without a number of their own:
// incidence, tangency, ellipse tangency, concentricity, dependency, conic focus, the
// n-gon edges and the point-on-curve edge. Each knows its type code, planning category
// and weight, copies itself onto copies of its ends (new_instance) and tests itself on
// the ends' current values (holds).

#include <cstdint>

#include "engine/graph/gobject.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

// A point and the object it lies on. Holds when the point's distance from the object
// (as a distance edge measures it; from a circle, the gap to the circumference) is below
// the tolerance.
class gincidence : public edge {
  public:
    gincidence(gobject* point, gobject* object);
    int32_t type_code() const override;
    int32_t ce_type() const override;
    bool holds(HBReal tolerance) const override;
    bool checks_hold() const override { return true; }
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;
};

// Two curves (circles, lines, segments) that touch. Holds when the tangency residual of
// the two current values is below the tolerance; pairs other than circle-circle and
// circle-line have residual 0.
class gtangency : public edge {
  public:
    gtangency(gobject* first, gobject* second);
    int32_t type_code() const override;
    int32_t ce_type() const override;
    bool holds(HBReal tolerance) const override;
    bool checks_hold() const override { return true; }
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;
};

// A curve touching an ellipse. Always holds; its copy is a plain tangency.
class gellipse_tangency : public edge {
  public:
    gellipse_tangency(gobject* curve, gobject* ellipse);
    int32_t type_code() const override;
    int32_t ce_type() const override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;
};

// Two circles with one centre (weight 2). Holds when the centres are closer than the
// tolerance. Never tentatively marked.
class gconcentric : public edge {
  public:
    gconcentric(gobject* first, gobject* second);
    int32_t type_code() const override;
    int32_t ce_type() const override;
    void mark_tentative() override;
    bool holds(HBReal tolerance) const override;
    bool checks_hold() const override { return true; }
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;
};

// An object and the object it depends on (weight 2).
class gdependency : public edge {
  public:
    gdependency(gobject* dependent, gobject* source);
    int32_t type_code() const override;
    int32_t ce_type() const override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;
};

// The edges of conics and regular n-gons (weight 2, never tentatively marked): each
// copies its integers onto its copy. Their meaning is the conic's and the n-gon's.
class gconic_focus : public edge {
  public:
    gconic_focus(gobject* conic, gobject* point, int32_t focusIndex);
    int32_t focus_index() const noexcept { return focusIndex_; }
    int32_t type_code() const override;
    int32_t ce_type() const override;
    void mark_tentative() override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    int32_t focusIndex_;
};

class gngon_center : public edge {
  public:
    gngon_center(gobject* ngon, gobject* point);
    int32_t type_code() const override;
    int32_t ce_type() const override;
    // The n-gon's centre is this point's position itself: nothing to measure.
    bool holds(HBReal) const override { return true; }
    bool checks_hold() const override { return true; }
    void mark_tentative() override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;
};

class gngon_point : public edge {
  public:
    gngon_point(gobject* ngon, gobject* point, int32_t index);
    int32_t vertex_index() const noexcept { return index_; }
    int32_t type_code() const override;
    int32_t ce_type() const override;
    // Measured between a point and an n-gon: the point stands at its vertex of the n-gon
    // as the n-gon's centre and vertex 0 stand.
    bool holds(HBReal tolerance) const override;
    bool checks_hold() const override;
    void mark_tentative() override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    int32_t index_;
};

class gngon_side : public edge {
  public:
    gngon_side(gobject* ngon, gobject* segment, int32_t firstIndex, int32_t secondIndex);
    int32_t first_index() const noexcept { return firstIndex_; }
    int32_t second_index() const noexcept { return secondIndex_; }
    int32_t type_code() const override;
    int32_t ce_type() const override;
    // Measured between an n-gon and a segment: the segment's line runs through both its
    // vertices of the n-gon.
    bool holds(HBReal tolerance) const override;
    bool checks_hold() const override;
    void mark_tentative() override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    int32_t firstIndex_;
    int32_t secondIndex_;
};

// A point on a curve. Exists when both ends exist; never reported as holding. The
// integer 99 is kept by the animation edge and the conics' on-curve edges.
class gon_curve : public edge {
  public:
    gon_curve(gobject* point, gobject* curve, int32_t mode);
    int32_t mode() const noexcept { return mode_; }
    int32_t type_code() const override;
    int32_t ce_type() const override;
    bool exists() const override;
    bool holds(HBReal tolerance) const override;
    HBGObject new_instance(gobject* firstCopy, gobject* secondCopy) const override;

  private:
    int32_t mode_;
};

// Both ends (when present) exist: the existence of the edges that measure between two
// objects or on one.
bool EndsExist(const edge& e);

}  // namespace qb
