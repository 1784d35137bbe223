#pragma once

// The constrained figures the drag benchmark moves (bench/bench_drag_loop.cpp), shared with
// the tests that pin their values, so that what is timed is what is checked.
//
// DragFigure is made of units of six objects: a point A, a point B at distance 1 from A,
// the segment AB, the circle about A through B, a point C on the circle and a line tangent
// to the circle through C. Chained, every A is at distance 3 from the previous one, so the
// whole figure follows the first A when it is dragged. PointChain is a chain of points,
// each at distance 3 from the previous one.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/constraint/constraint_engine.h"
#include "engine/geometry/sym_point.h"
#include "engine/graph/gline.h"

namespace qb::drag_figures {

inline constexpr int kObjectsPerUnit = 6;

// The largest error of the distances 3 between consecutive points.
inline double ChainDistanceResidual(const std::vector<HBGObject>& points) {
    double worst = 0.0;
    for (size_t k = 1; k < points.size(); ++k) {
        const double d = Distance(points[k - 1]->as_point(), points[k]->as_point()).GetValue();
        worst = std::max(worst, std::fabs(d - 3.0));
    }
    return worst;
}

struct DragFigure {
    constraint_engine engine;
    std::vector<HBGObject> objects;  // in the order added, constraints included
    std::vector<HBGObject> chain;    // the A points tied by distances
    HBGObject dragged;
    int32_t vertices = 0;

    DragFigure(int units, bool chained) {
        engine.SetupNamespaces();
        bool accepted = false;
        HBGObject previous;
        for (int k = 0; k < units; ++k) {
            const double x = 3.0 * k;
            const HBGObject a = Point(x, 0.1 * k);
            const HBGObject b = Point(x + 0.8, 0.6);
            Keep(engine.AddDistance(a, b, SymScalar(1), accepted));
            Keep(engine.AddSegment(a, b, false));
            const HBGObject circle = Keep(engine.AddCircle(a, b, false));
            const HBGObject c = Point(x - 0.6, 0.8);
            Keep(engine.AddIncidence(c, circle, accepted));
            HBGObject line(new gline(s_line(HBReal(-0.6), HBReal(0.8), HBReal(-1.0))));
            engine.AddObject(line.get());
            Keep(line);
            Keep(engine.AddTangency(line, circle, accepted));
            Keep(engine.AddIncidence(c, line, accepted));
            if (chained && previous) Keep(engine.AddDistance(previous, a, SymScalar(3), accepted));
            if (k == 0) dragged = a;
            if (chained || k == 0) chain.push_back(a);
            previous = a;
        }
    }

    // Units for a figure of about this many objects.
    static int UnitsFor(int objects) {
        return std::max(1, (objects + kObjectsPerUnit / 2) / kObjectsPerUnit);
    }

    double ChainResidual() const { return ChainDistanceResidual(chain); }

  private:
    HBGObject Point(double x, double y) {
        return Keep(engine.AddPointAt(SymPoint(SymScalar(HBReal(x)), SymScalar(HBReal(y))), false));
    }
    HBGObject Keep(const HBGObject& object) {
        objects.push_back(object);
        if (object && !object->is_determining()) ++vertices;
        return object;
    }
};

struct PointChain {
    constraint_engine engine;
    std::vector<HBGObject> points;
    std::vector<HBGObject> distances;

    explicit PointChain(int length) {
        engine.SetupNamespaces();
        bool accepted = false;
        points.reserve(static_cast<size_t>(length));
        for (int k = 0; k < length; ++k) {
            points.push_back(engine.AddPointAt(
                SymPoint(SymScalar(HBReal(3.0 * k)), SymScalar(HBReal(0.1 * (k % 2)))), false));
            if (k > 0) {
                distances.push_back(
                    engine.AddDistance(points[k - 1], points[k], SymScalar(3), accepted));
            }
        }
    }

    double Residual() const { return ChainDistanceResidual(points); }
};

}  // namespace qb::drag_figures
