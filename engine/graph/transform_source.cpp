/*
 * Finds the numeric map behind a graph object by a checked cast and tests whether a map keeps
 * circles round.
 */
#include "engine/graph/transform_source.h"

#include "engine/graph/gobject.h"
#include "engine/graph/measure_tolerance.h"

namespace qb {

const transform* NumericTransformOf(const gobject& transformObject) {
    const auto* source = dynamic_cast<const numeric_transform_source*>(&transformObject);
    return source ? &source->current_transform() : nullptr;
}

bool MapsCirclesToCircles(const transform& t) {
    const HBReal a = t.Entry(0, 0), b = t.Entry(0, 1), c = t.Entry(1, 0), d = t.Entry(1, 1);
    for (const HBReal x : {a, b, c, d}) {
        if (!IsUsableNumber(x)) return false;
    }
    // Columns (a, c) and (b, d): equal lengths and orthogonal.
    const HBReal lengthA = a * a + c * c;
    const HBReal lengthB = b * b + d * d;
    const HBReal scale = lengthA < lengthB ? lengthB : lengthA;
    if (!(HBReal(1e-24) < scale)) return false;  // collapses the plane
    // Scaling x by 2 and y by 3 gives squared lengths 4 and 9; their difference 5 far exceeds
    // 9e-8, so the map is refused.
    const HBReal tolerance = HBReal(1e-8) * scale;
    return HBReal::Abs(lengthA - lengthB) <= tolerance && HBReal::Abs(a * b + c * d) <= tolerance;
}

}  // namespace qb
