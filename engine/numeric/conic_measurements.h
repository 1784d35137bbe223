#pragma once

// Read-only measurements on a numeric conic: semi-axes and foci, the point of the curve for a
// parameter value (to trace the curve and place points on it), the projection of a dragged
// point back onto the curve, the diameter through a point and the bounding box of an ellipse.
//
// The operations are members of s_ellipse, declared with it and defined in
// conic_measurements.cpp: SemiAxes, InverseSquareSum, MajorSemiAxis, MinorSemiAxis, Foci,
// PointAtParameter, ProjectOntoCurve, DiameterThrough and BoundingRegion. This header brings in
// every type they take or return, so one include is enough to call them.

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/s_vector.h"
