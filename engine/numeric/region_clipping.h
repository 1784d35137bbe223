#pragma once

// Rectangle tests and clipping for the drawing context, the item views and the numeric objects:
// clipping segments and infinite lines to a rectangle, whether a line, a circle or a conic
// passes through one, and the image of a rectangle under a transform.
//
// The operations are members of the value classes, declared with them and defined in
// region_clipping.cpp: s_segment::ClipToRegion, s_region::ClipLine, s_region::IntersectsLine,
// s_region::IntersectsCircle, s_region::IntersectsConic and s_region::Transformed. This header
// brings in every type they take, so one include is enough to call them.

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_circle.h"
#include "engine/numeric/s_ellipse.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_region.h"
#include "engine/numeric/s_segment.h"
#include "engine/numeric/transform.h"
