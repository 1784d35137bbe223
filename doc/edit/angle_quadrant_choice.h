#pragma once

// Which of the four angles between two straight items a new angle item should mean: the
// one not shown yet by an angle item between the same two lines whose bisector points
// nearest to where the user pressed, seen from the lines' crossing. A quadrant whose arms
// run beyond the end of a selected segment counts half a turn further off, so that the
// angle inside a figure wins over its outer neighbours.

#include "doc/items/values/angle_quadrant.h"
#include "doc/items/item_reference.h"
#include "engine/numeric/hbreal.h"
#include "engine/numeric/s_point.h"

namespace qb {

class ktDoc;

// How far the point is from the quadrant's angle: the angle between the quadrant's
// bisector and the direction from the crossing to the point, in [0, pi], plus pi unless
// both lines extend from the crossing along the arms the quadrant picks. False when the
// items are not two crossing lines.
bool AngleQuadrantDistance(const ktItemWeakRef& first, const ktItemWeakRef& second,
                           const dvAngleQuadrant& quadrant, const s_point& point, HBReal& distance);

// Tries the free quadrants in the order (0,0), (1,0), (0,1), (1,1); the nearest wins, a
// tie keeping the earlier, and is written to quadrant. False, quadrant untouched, when
// the two items are not two straight items or every quadrant is taken.
bool ChooseFreeAngleQuadrant(ktDoc& document, const ktItemWeakRef& first, const ktItemWeakRef& second,
                             dvAngleQuadrant& quadrant, const s_point& point);

}  // namespace qb
