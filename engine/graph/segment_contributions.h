#pragma once

// The exact contribution of one straight piece of a polygon's boundary, from P to Q, to
// the polygon's area or perimeter. The polygon measures sum one of these functors over
// the consecutive pairs of boundary points.

#include "engine/expr/sym_scalar.h"
#include "engine/geometry/sym_vector.h"

namespace qb {

class SegmentFunction {
  public:
    virtual ~SegmentFunction() = default;
    virtual SymScalar apply(const SymVector& p, const SymVector& q) const = 0;
    // Whether running the piece backwards negates its contribution.
    virtual bool is_oriented() const = 0;
};

// (Q.x - P.x)(P.y + Q.y)/2: the signed area between the piece and the x axis. Summed over
// a closed boundary it gives the area, positive when the boundary runs clockwise.
class SegmentAreaContribution final : public SegmentFunction {
  public:
    SymScalar apply(const SymVector& p, const SymVector& q) const override;
    bool is_oriented() const override { return true; }
};

// The exact length of the piece.
class SegmentPerimeterContribution final : public SegmentFunction {
  public:
    SymScalar apply(const SymVector& p, const SymVector& q) const override;
    bool is_oriented() const override { return false; }
};

}  // namespace qb
