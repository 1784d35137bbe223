/*
 * Computes one boundary piece's exact area and length terms.
 */
#include "engine/graph/segment_contributions.h"

#include "engine/geometry/sym_distances.h"
#include "engine/geometry/sym_point.h"

namespace qb {

SymScalar SegmentAreaContribution::apply(const SymVector& p, const SymVector& q) const {
    // From (0, 2) to (3, 4) this gives 3 * 6 / 2 = 9; backwards, -9.
    return (q.X() - p.X()) * (p.Y() + q.Y()) / SymScalar(2);
}

SymScalar SegmentPerimeterContribution::apply(const SymVector& p, const SymVector& q) const {
    return Distance(SymPoint(p), SymPoint(q));
}

}  // namespace qb
