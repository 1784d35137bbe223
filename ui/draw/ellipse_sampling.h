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

}  // namespace qb
