// The circles a tangency holds, looked at around a solve: a tangency that cannot be met
// (a line through the circle's centre) is "met" by a circle of radius 0, which the steps
// accept as a solution. The resolve counts such a collapse as a failed solve, so the
// document refuses the constraint as it refuses other impossible ones.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/graph/gcircle.h"
#include "engine/graph/graph_type_codes.h"

namespace qb {

namespace {

// A radius this small, next to the radius the circle had, is a circle shrunk to its
// centre; a radius below the smallest distance the engine holds fixed was 0 already.
constexpr double kCollapsedShare = 1e-9;
constexpr double kSmallestRadius = 1e-8;

bool IsHeldTangent(const gobject& circle) {
    const sorted_by_ce_type_gob_list* edges = circle.incident_edges();
    if (edges == nullptr) return false;
    for (gobject* e : edges->live()) {
        if (e->type_code() == gtype::kTangency) return true;
    }
    return false;
}

bool IsZero(HBReal value) { return std::abs(value.GetValue()) < kSmallestRadius; }

// A radius of 0 the user asked for: a radius value of 0 on the circle, or a distance of 0
// between its centre and the point it passes through.
bool AsksForZeroRadius(const gobject& circle) {
    const sorted_by_ce_type_gob_list* edges = circle.incident_edges();
    if (edges != nullptr) {
        for (gobject* e : edges->live()) {
            if (e->type_code() == gtype::kRadius && IsZero(static_cast<edge*>(e)->value())) return true;
        }
    }
    if (circle.type_code() != gtype::kCircle) return false;
    const auto& drawn = static_cast<const gcircle&>(circle);
    const gobject* centre = drawn.centre_object();
    const gobject* through = drawn.point_on_circle();
    if (centre == nullptr || through == nullptr || centre->incident_edges() == nullptr) return false;
    for (gobject* object : centre->incident_edges()->live()) {
        const auto* e = static_cast<const edge*>(object);
        if (e->type_code() == gtype::kDistance && e->other_end(centre) == through && IsZero(e->value())) {
            return true;
        }
    }
    return false;
}

double RadiusOf(const gobject& circle) {
    const HBReal radius = circle.as_circle().radius;
    return radius.IsFinite() ? std::abs(radius.GetValue()) : 0.0;
}

}  // namespace

std::vector<constraint_engine::TangentCircleRadius> constraint_engine::TangentCirclesWithRadius() const {
    std::vector<TangentCircleRadius> circles;
    for (gobject* object : StableLiveObjects()) {
        const int32_t code = object->type_code();
        if (code != gtype::kCircle && code != gtype::kBasicCircle) continue;
        if (!object->has_flag(gflag::kDefined) || !IsHeldTangent(*object)) continue;
        const double radius = RadiusOf(*object);
        if (radius >= kSmallestRadius) circles.push_back({HBGObject(object), radius});
    }
    return circles;
}

bool constraint_engine::AnyCollapsedTangentCircle(const std::vector<TangentCircleRadius>& before) {
    return std::any_of(before.begin(), before.end(), [](const TangentCircleRadius& held) {
        const gobject& circle = *held.circle;
        if (!circle.has_flag(gflag::kDefined) || !IsHeldTangent(circle)) return false;
        const double radius = RadiusOf(circle);
        return radius < kCollapsedShare * std::max(1.0, held.radius) && !AsksForZeroRadius(circle);
    });
}

}  // namespace qb
