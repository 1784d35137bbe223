#pragma once

// Which of the four angles between two straight items a new angle item should mean. The
// user says it by where the two items were clicked: each click lands on one arm of its
// line, seen from the crossing, and the two arms name the angle. Where the clicks do not
// tell (an item selected without a click on it, a click at the crossing), the angle is the
// one not shown yet by an angle item between the same two lines whose bisector points
// nearest to where the user pressed, seen from the lines' crossing; a quadrant whose arms
// run beyond the end of a selected segment counts half a turn further off, so that the
// angle inside a figure wins over its outer neighbours.

#include <functional>

#include "doc/items/values/angle.h"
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

// The arms the clicks that selected the two line items landed on (none known for items
// that are not two crossing lines).
ktPickedArms PickedArmsOf(const ktItemWeakRef& first, const ktItemWeakRef& second);

// Among the quadrants isFree lets through, tried in the order (0,0), (1,0), (0,1), (1,1),
// the nearest to the point (a tie keeping the earlier), written to quadrant. Quadrants that
// agree with the known picked arms come first; the others only when none of those is free.
// False, quadrant untouched, when no quadrant is free or the lines do not cross.
bool NearestFreeAngleQuadrant(const ktItemWeakRef& first, const ktItemWeakRef& second, const s_point& point,
                              const ktPickedArms& arms, const std::function<bool(const dvAngleQuadrant&)>& isFree,
                              dvAngleQuadrant& quadrant);

// The quadrant not yet taken by an angle item between the two items that is nearest to the
// point; false, quadrant untouched, when the two items are not two straight items or every
// quadrant is taken.
bool ChooseFreeAngleQuadrant(ktDoc& document, const ktItemWeakRef& first, const ktItemWeakRef& second,
                             dvAngleQuadrant& quadrant, const s_point& point);

// The angle the user picked: the two clicked arms when both are known, whether or not an
// angle item already shows that angle (the document's add action then hands that item
// back); otherwise the free quadrant nearest the point that agrees with the arm that is
// known. False, quadrant untouched, when the two items are not two straight items, or
// when the arms are not both known and every quadrant is taken.
bool ChoosePickedAngleQuadrant(ktDoc& document, const ktItemWeakRef& first, const ktItemWeakRef& second,
                               dvAngleQuadrant& quadrant, const s_point& point);

}  // namespace qb
