#pragma once

// Hand-planned figures for the circle and line step tests: real points, lines, circles and
// edges held by one owner, and the test of a determining edge on the present values.

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/construct/construction.h"
#include "engine/construct/construction_list.h"
#include "engine/graph/constraint_edges.h"
#include "engine/graph/coordinate_edges.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/gline.h"
#include "engine/graph/gpoint.h"
#include "engine/graph/graph_type_codes.h"
#include "engine/graph/hb_gobject.h"
#include "engine/graph/measure_edges.h"

namespace qb::test_figures {

inline s_point P(double x, double y) { return s_point(HBReal(x), HBReal(y)); }
inline s_vector V(double x, double y) { return s_vector(HBReal(x), HBReal(y)); }

// A line with unit normal through two points (normal: the direction turned left).
inline s_line LineThrough(const s_point& a, const s_point& b) {
    const s_vector d = b - a;
    s_vector n(HBReal::Negate(d.y), d.x);
    n.Normalize();
    return s_line(n, a);
}

class StepFigure {
  public:
    template <class T, class... Args>
    T* add(Args&&... args) {
        T* object = new T(std::forward<Args>(args)...);
        held_.emplace_back(object);
        return object;
    }

    gpoint* point(double x, double y) { return add<gpoint>(P(x, y)); }
    gline* line(const s_line& l) { return add<gline>(l); }
    gline* line(double ax, double ay, double bx, double by) {
        return line(LineThrough(P(ax, ay), P(bx, by)));
    }
    // A circle known by its value; its radius is fixed.
    gbasic_circle* circle(double x, double y, double r) {
        return add<gbasic_circle>(s_circle(P(x, y), HBReal(r)));
    }
    // A circle drawn from a centre and a point on it; its radius is free.
    gcircle* free_circle(double x, double y, double r) {
        gpoint* centre = point(x, y);
        gpoint* on = point(x + r, y);
        return add<gcircle>(centre, on);
    }

    // The plan: steps added in order run in that order.
    // Steps planned before the first call of list() (which builds the plan).
    void plan(construction* step) { steps_.emplace_back(step); }
    construction_list& list() {
        if (!list_) {
            list_ = std::make_unique<construction_list>();
            for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
                list_->add_step(std::move(*it));
            }
            steps_.clear();
        }
        return *list_;
    }
    void prepare_and_run() {
        list().prepare_all();
        list().run();
    }

  private:
    std::vector<HBGObject> held_;
    std::vector<std::unique_ptr<construction>> steps_;
    std::unique_ptr<construction_list> list_;
};

// A distance between a circle and a point, line or circle: the gap between the curves (a
// point outside or inside the circle, a circle outside or inside the other, a line off the
// circle) equals the value. The graph's own distance measure reads only points and lines.
inline bool CircleDistanceHolds(const gdistance& e, double tolerance) {
    const gobject& a = *e.first();
    const gobject& b = *e.second();
    const bool aCircle = a.value_kind() == gtype::kCircle;
    const gobject& circle = aCircle ? a : b;
    const gobject& other = aCircle ? b : a;
    const s_circle c = circle.as_circle();
    const double r = c.radius.GetValue();
    const double d = e.value().GetValue();
    const int32_t kind = other.value_kind();
    if (kind == gtype::kLine || kind == gtype::kSegment) {
        const double gap = std::fabs(SignedDistance(c.center, other.as_line()).GetValue()) - r;
        return std::fabs(gap - d) < tolerance;
    }
    const s_circle o = other.as_circle();
    const double ro = kind == gtype::kPoint ? 0.0 : o.radius.GetValue();
    const double D =
        std::hypot((o.center.x - c.center.x).GetValue(), (o.center.y - c.center.y).GetValue());
    return std::fabs(D - (r + ro + d)) < tolerance ||
           std::fabs(D - (std::fabs(r - ro) - d)) < tolerance;
}

// The edge holds on the present values.
inline bool EdgeHolds(const edge& e, double tolerance) {
    if (e.type_code() == gtype::kDistance &&
        (e.first()->value_kind() == gtype::kCircle ||
         (e.second() && e.second()->value_kind() == gtype::kCircle))) {
        return CircleDistanceHolds(static_cast<const gdistance&>(e), tolerance);
    }
    return e.holds(HBReal(tolerance));
}

inline double Gap(const s_point& a, const s_point& b) {
    return std::hypot((a.x - b.x).GetValue(), (a.y - b.y).GetValue());
}

}  // namespace qb::test_figures
