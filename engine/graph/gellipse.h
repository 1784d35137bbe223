#pragma once

// The numeric conic vertices.
//
// gellipse is a conic curve whose value is a numeric conic (s_ellipse: kind 0 ellipse,
// 1 hyperbola, 2 parabola; 3 and 4 are a line pair and an unclassified conic, which the
// curve operations treat as no curve). gcentral_conic is an ellipse, hyperbola or
// parabola defined by other objects of the figure: the two foci and a point on the curve,
// or the vertex and the focus of a parabola. It owns the edges that tie it to them.
//
// Definers of a central conic:
//   kind 0, 1:  first = first focus, second = second focus, third = point on the curve
//   kind 2:     first = vertex, second = focus, third = the focus again
// link makes a conic-focus edge from the first definer (index 0) and from the second
// (index 1), and for kinds 0 and 1 an on-curve edge (integer 99) from the third.

#include <cstdint>
#include <memory>

#include "engine/graph/gcurve.h"
#include "engine/graph/hb_gobject.h"
#include "engine/numeric/s_ellipse.h"

namespace qb {

class SymScalar;

class gellipse : public gcurve {
  public:
    // The unit circle; the saved value too.
    gellipse();
    explicit gellipse(const s_ellipse& value);

    const s_ellipse& value() const noexcept { return value_; }
    const s_ellipse& saved_value() const noexcept { return saved_; }
    // The value a construction step computed: stored, exists and defined set.
    void set_conic_value(const s_ellipse& value);
    // The value alone (no flag changes).
    void store_value(const s_ellipse& value) noexcept { value_ = value; }
    // The conic's kind as the numeric value holds it.
    int32_t conic_kind() const noexcept { return static_cast<int32_t>(value_.kind); }

    // --- gobject overrides ------------------------------------------------------------------
    int32_t type_code() const override;
    void move_by(const s_vector& offset) override;
    int32_t ce_type() const override;
    void save_state() override;
    int32_t swap_saved_state() override;
    // Memoised: a plain gellipse with this value and words, appended.
    gobject* copy_into(gob_list& target) override;
    bool choose_construction(std::unique_ptr<construction>& out, bool create) override;
    // The value mapped in place; a map that leaves no conic gives kind 4.
    void apply_transform(const transform& t) override;
    // A new gellipse on the mapped value, added to the engine with image edges of weight 2.
    gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                        HBObjectCreationHandler* handler) override;
    // A conic target takes the mapped value and becomes existing and defined.
    void transform_into(gobject& target, const transform& t, bool useInverse,
                        int32_t orientation) const override;
    // The box of the points where the conic's tangent is vertical and horizontal; false
    // for a conic that is not bounded (hyperbolas, parabolas, line pairs).
    bool bounding_box(s_region& out) const override;
    bool intersects_region(const s_region& region) const override;
    // Conics and circles (type codes 2 to 5), circles converted, within 0.001.
    bool same_value_as(const gobject& other) const override;
    void copy_value_from(const gobject& other) override;
    bool same_category_and_free(const gobject& other) const override;
    s_point point_at_parameter(HBReal parameter) const override;
    // The nearest point (the numeric kernel's projection onto the curve) and its
    // parameter in the parametrisation of point_at_parameter.
    void project_point(s_point& foot, const s_point& point, HBReal& parameter) const override;
    bool numeric_conic(s_ellipse& out) const override;

    // --- gcurve overrides -------------------------------------------------------------------
    s_point nearest_point(const s_point& point) const override;
    // The line through the nearest point whose normal is the gradient of the conic's
    // equation there (a vanishing gradient gives the normal (1, 0)).
    s_line tangent_line_at(const s_point& point, HBReal parameter) const override;
    // The circle of curvature at the nearest point, from the conic's parametrisation;
    // failed when a semi-axis is below 1e-8 or the curvature vanishes.
    s_circle curvature_circle_at(const s_point& point, bool& failed) const override;

    // The conic kind (0, 1, 2) holds a curve that the curve operations can follow.
    bool is_proper_curve() const noexcept;

  protected:
    // The copy made by copy_into: it takes this object's four words, joins the target
    // list and becomes the memoised copy.
    gobject* adopt_copy(gob_list& target, const HBGObject& copy);

  private:
    s_ellipse value_;
    s_ellipse saved_;
};

class gcentral_conic : public gellipse {
  public:
    // Ellipse (kind 0) or hyperbola (kind 1) with the foci through the point.
    gcentral_conic(gobject* firstFocus, gobject* secondFocus, gobject* pointOnCurve, int32_t kind);
    // The parabola with the focus and the vertex.
    gcentral_conic(gobject* focus, gobject* vertexPoint);

    gobject* first_definer() const noexcept { return first_.get(); }
    gobject* second_definer() const noexcept { return second_.get(); }
    gobject* third_definer() const noexcept { return third_.get(); }
    gobject* first_focus_edge() const noexcept { return firstFocusEdge_.get(); }
    gobject* second_focus_edge() const noexcept { return secondFocusEdge_.get(); }
    gobject* on_curve_edge() const noexcept { return onCurveEdge_.get(); }
    int32_t kind() const noexcept { return kind_; }
    bool is_parabola() const noexcept { return kind_ == 2; }

    // The value rebuilt from the definers' positions, keeping the foci in their order
    // (the two positions are swapped when they would cross the current foci); a parabola
    // keeps the scale and sign of its equation. Exists and defined set.
    void refresh_from_definers();
    // The numeric positions of the definers' exact values with the variable set to the
    // value (a parabola's third point is (0, 0)); true when all six coordinates are finite.
    bool definer_positions_at(const SymScalar& variable, HBReal value, s_point& first,
                              s_point& second, s_point& third) const;

    // --- gobject overrides ------------------------------------------------------------------
    int32_t type_code() const override;
    bool spread_deletion_mark() override;
    bool spread_deletion_to_parts() override;
    void clear_tentative_marks() override;
    void unlink() override;
    void clear_part_marks() override;
    // Memoised: the definers copied first, then new_conic on the copies.
    gobject* copy_into(gob_list& target) override;
    void link(GraphEngineServices& engine) override;
    // The definers mapped through the engine, then new_conic on the images, added with
    // image edges of weight 0.
    gobject* make_image(GraphEngineServices& engine, gobject& transformObject,
                        HBObjectCreationHandler* handler) override;
    void mark_implied_removals() override;
    // The point on the curve of an ellipse or hyperbola.
    bool is_defining_object(const gobject& other) const override;
    void clear_copy() override;

    // A conic of this class and kind through the three definers (a parabola: the second
    // is the focus, the first the vertex).
    virtual HBGObject new_conic(gobject* first, gobject* second, gobject* third) const;

  protected:
    // The value of the kind through the positions of the definers.
    static s_ellipse conic_through(const s_point& first, const s_point& second,
                                   const s_point& third, int32_t kind);

  private:
    HBGObject first_;
    HBGObject second_;
    HBGObject third_;
    HBGObject firstFocusEdge_;
    HBGObject secondFocusEdge_;
    HBGObject onCurveEdge_;
    int32_t kind_;
};

// The conic vertex part of an object, or null.
inline const gellipse* AsConic(const gobject* object) {
    return dynamic_cast<const gellipse*>(object);
}
inline gellipse* AsConic(gobject* object) { return dynamic_cast<gellipse*>(object); }

// The interval [t0, t1] of the half curve (y >= 0) of the standard hyperbola
// (cosh t, sinh t), t >= 0, that can lie inside the view rectangle, given the map of the
// standard form onto the conic. False when no part of it can. An empty interval
// (t0 > t1) is returned as it is.
bool HyperbolaParameterRange(const s_region& view, const transform& standardToConic, HBReal& t0,
                             HBReal& t1);
// The same for the standard parabola (t, t^2), t >= 0.
bool ParabolaParameterRange(const s_region& view, const transform& standardToConic, HBReal& t0,
                            HBReal& t1);

}  // namespace qb
