#pragma once

// Builders of the transforms that the figure's transformations (rotations about a point,
// dilations, reflections in a line), the regular-polygon and circle constructions, the view code
// and the conic routines use. Each composes the basic transforms of `transform` and keeps no
// state; every result carries its exact stored inverse.
//
// The builders are static members of transform, declared with it and defined in
// transform_constructions.cpp: RotationAbout, ScalingAbout, LineFrame, Reflection and
// LineToLine. This header brings in every type they take.

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_vector.h"
#include "engine/numeric/transform.h"
