#pragma once

// Measurements on numeric conics for the conic tests: the distance of a point from the
// curve (to first order: the equation's value over the length of its gradient), the foci,
// and seeded random points of a figure.

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/numeric/s_ellipse.h"

namespace qb::test_doubles {

inline double Value(HBReal x) { return x.GetValue(); }

// The first-order distance of p from the conic's curve.
inline double DistanceFromConic(const s_ellipse& conic, const s_point& p) {
    const auto& c = conic.coef;
    const double x = Value(p.x);
    const double y = Value(p.y);
    const double f = Value(c[0]) * x * x + Value(c[1]) * y * y + 2 * Value(c[2]) * x * y +
                     2 * Value(c[3]) * x + 2 * Value(c[4]) * y + Value(c[5]);
    const double gx = 2 * (Value(c[0]) * x + Value(c[2]) * y + Value(c[3]));
    const double gy = 2 * (Value(c[2]) * x + Value(c[1]) * y + Value(c[4]));
    return std::fabs(f) / std::hypot(gx, gy);
}

inline double PointGap(const s_point& a, const s_point& b) {
    return std::hypot(Value(a.x) - Value(b.x), Value(a.y) - Value(b.y));
}

// 1e-9 of the figure's scale (the largest coordinate magnitude, at least 1).
inline double ScaledTolerance(std::initializer_list<s_point> points) {
    double scale = 1.0;
    for (const s_point& p : points) {
        scale = std::max({scale, std::fabs(Value(p.x)), std::fabs(Value(p.y))});
    }
    return 1e-9 * scale;
}

inline s_point Focus(const s_ellipse& conic, int index) {
    s_vector f1, f2;
    conic.Foci(f1, f2);
    return s_point(index == 0 ? f1 : f2);
}

// Seeded random points in a square.
class FigureRandom {
  public:
    explicit FigureRandom(unsigned seed, double extent = 10.0)
        : engine_(seed), coordinate_(-extent, extent) {}
    // y is drawn before x: each seed stands for the points drawn in that order.
    s_point point() {
        const double y = coordinate_(engine_);
        const double x = coordinate_(engine_);
        return s_point(x, y);
    }
    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(engine_);
    }

  private:
    std::mt19937 engine_;
    std::uniform_real_distribution<double> coordinate_;
};

}  // namespace qb::test_doubles
