#pragma once

// What the images of points, lines and circles need from a transform vertex: the
// numeric map now in force. The transform vertices implement it; an object that does
// not is no transform, and nothing is imaged under it.

#include "engine/numeric/transform.h"

namespace qb {

class gobject;

class numeric_transform_source {
  public:
    virtual ~numeric_transform_source() = default;
    // The map now in force.
    virtual const transform& current_transform() const = 0;
};

// The map of a transform vertex, or null when the object is none.
const transform* NumericTransformOf(const gobject& transformObject);

// Whether the map takes every circle to a circle: its linear part is a rotation or a
// reflection times a non-zero scale (equal column lengths, orthogonal columns), within
// 1e-8 relative to the scale. Non-finite entries never qualify.
bool MapsCirclesToCircles(const transform& t);

}  // namespace qb
