// ktDoc::SnapPosition: where a point placed by a drawing tool goes, from what the draw
// view's snap classification found under the pointer.

#include <optional>
#include <vector>

#include "doc/model/doc.h"
#include "engine/numeric/circle_intersections.h"
#include "engine/numeric/line_constructions.h"
#include "engine/numeric/s_circle.h"

namespace qb {

namespace {

// The pick kinds of the snap classification that move the position.
constexpr int kSnapPickOnePoint = 1;
constexpr int kSnapPickOnObject = 3;
constexpr int kSnapPickIntersection = 4;
constexpr int kSnapPickOnCurve = 5;

// Engine type codes read here: circles, and the straight line-like objects.
bool SnapObjectIsCircle(const HBGObject& object) {
    const int code = object->type_code();
    return code == 1 || code == 4 || code == 5;
}

// Lines closer to parallel than this have no intersection to snap to (the engine's own
// threshold for parallel lines).
constexpr double kSnapParallelCross = 1e-6;

// The common points of the two objects, each a circle or a straight line-like object.
std::vector<s_point> SnapIntersections(const HBGObject& a, const HBGObject& b,
                                       const s_point& position) {
    std::vector<s_point> points;
    const bool aCircle = SnapObjectIsCircle(a);
    const bool bCircle = SnapObjectIsCircle(b);
    if (!aCircle && !bCircle) {
        const s_line first = a->as_line();
        const s_line second = b->as_line();
        if (HBReal::Abs(Cross(first.n, second.n)).GetValue() < kSnapParallelCross) return points;
        int status = 0;
        const s_point meet = IntersectLines(first, second, status, position);
        if (status == 0) points.push_back(meet);
        return points;
    }
    for (const int sign : {1, -1}) {
        int status = 0;
        s_point meet;
        if (aCircle && bCircle) {
            const s_circle c1 = a->as_circle();
            const s_circle c2 = b->as_circle();
            meet = IntersectCircles(c1.center, c1.radius, c2.center, c2.radius, sign, &status,
                                    position);
        } else {
            const s_circle circle = (aCircle ? a : b)->as_circle();
            const s_line line = (aCircle ? b : a)->as_line();
            meet = IntersectCircleWithLine(circle.center, circle.radius, line, sign, &status);
        }
        if (status == 0) points.push_back(meet);
    }
    return points;
}

}  // namespace

s_point ktDoc::SnapPosition(const s_point& position, const s_region& region, int pickKind,
                            const HBGObject& first, const HBGObject& second) const {
    switch (pickKind) {
        case kSnapPickOnePoint:
        case kSnapPickOnObject:
        case kSnapPickOnCurve: {
            if (!first) return position;
            s_point foot = position;
            HBReal parameter(0.0);
            first->project_point(foot, position, parameter);
            return foot;
        }
        case kSnapPickIntersection: {
            if (!first || !second) return position;
            // A line's line value is its carrier; a circle's is not a line at all, so
            // pairs with a circle are met as circles (the nearer of two points).
            std::optional<s_point> best;
            for (const s_point& meet : SnapIntersections(first, second, position)) {
                if (!region.Contains(meet)) continue;
                if (!best || Distance(meet, position) < Distance(*best, position)) best = meet;
            }
            return best ? *best : position;
        }
        default:
            return position;
    }
}

}  // namespace qb
