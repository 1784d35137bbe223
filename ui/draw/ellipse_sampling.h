#pragma once

// The polygon that stands for a whole ellipse when it is drawn clipped: one point every
// 2 degrees of its parameter. The clipped circle drawing and the conic image share it.

#include <vector>

#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/s_point.h"

namespace qb {

inline constexpr int kEllipsePolygonSides = 180;

// Points of the conic (an ellipse, type 0) at the parameters 2 pi k / sides, k = 0 .. sides - 1,
// in device coordinates when the conic is given in them.
std::vector<s_point> SampleEllipsePolygon(const s_ellipse& conic,
                                          int sides = kEllipsePolygonSides);

// How far a side of a clipped circle's interior may stray inside the circle, in pixels.
inline constexpr double kArcTolerance = 0.25;
// Enough sides for any arc a window shows; a bound only against absurd radii.
inline constexpr int kMostArcSides = 20000;

// The sides of a polygon along `span` radians of a circle of `radius` pixels, none of them
// straying more than kArcTolerance inside the circle and none longer than a whole
// ellipse's side: at least 1, at most kMostArcSides, also for radii so large (or infinite)
// that the finest side's angle is lost to rounding.
int ArcPolygonSides(double radius, double span);

}  // namespace qb
