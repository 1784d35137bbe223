#pragma once

// Builders of the transforms that the figure's transformations (rotations about a point,
// dilations, reflections in a line), the regular-polygon and circle constructions, the view code
// and the conic routines use. Each composes the basic transforms of `transform` and keeps no
// state; every result carries its exact stored inverse.

#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_vector.h"
#include "engine/numeric/transform.h"

namespace qb {

// The counter-clockwise rotation by angle (radians) about centre: translate the centre to the
// origin, rotate, translate back.
transform RotationAbout(HBReal angle, s_vector centre);

// The dilation with the given centre and factor (a factor 0 gives an infinite stored inverse).
transform ScalingAbout(HBReal factor, s_vector centre);

// The frame of a line: moves the point -c n to the origin and turns n onto (1, 0). For a unit
// normal the line becomes the y axis and its positive side the half-plane x > 0. The normal is
// used as stored; a normal of another length gives that motion scaled by |n| (with its exact
// inverse), and a zero normal the singular map onto the origin.
transform LineFrame(const s_line& line);

// The reflection in the line. Only the line's point set matters: the normal is made unit first,
// so lines with normals of any non-zero length give the same reflection. A normal shorter than
// 1e-8 is used as stored (a degenerate map).
transform Reflection(const s_line& line);

// The isometry that takes line a onto line b and a's normal onto b's normal:
// - lines that meet, or coincide (IntersectLines status 0): the rotation about their common
//   point (the foot of the origin on a for coincident lines) by the angle from a's normal to b's
//   normal, in [0, 2 pi);
// - parallel distinct lines with normals the same way: the translation (ca - cb) na;
// - parallel distinct lines with opposite normals: the reflection in the midline, normal na and
//   constant (ca - cb) / 2.
// The translation and the midline are exact for unit normals.
transform LineToLine(const s_line& a, const s_line& b);

}  // namespace qb
