#pragma once

// ktCurveApproximation: a polyline of sample points laid along a curve (a function graph, a
// parametric or polar curve, a locus, a circle or a conic) at equal steps of the curve's
// parameter, so that the curve can bound polygons and be measured like a polygon. The
// engine makes the sample points and the pieces between them as items of their own; the
// approximation item stands for the chain as a whole and shows its number of pieces as
// a label beside the final piece.

#include <string>
#include <vector>

#include "doc/items/ngon.h"

namespace qb {

class constraint_engine;

class ktCurveApproximation final : public ktPolyLineCollection {
  public:
    // The range is the curve parameter at the first and at the last sample as the user
    // traced it (0 and 1 for a chain rebuilt from stored samples); the point references
    // are the samples the user gave for the two ends, empty when none was given.
    ktCurveApproximation(HBGObject approximation, HBGObject countObject, ktDoc* document, SymScalar count,
                         ktItemWeakRef curve, HBReal startValue, HBReal endValue, ktItemWeakRef startPoint,
                         ktItemWeakRef endPoint);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    std::wstring GetKindName() const override;
    // The final piece: from the sample with the highest number to the end sample of an
    // open chain, or back to sample 0 of a closed one (the stored points when asked to use
    // them). False when either sample is missing.
    bool GetEndPoints(s_point& first, s_point& last) const override;
    // The count expression of the engine chain; empty for another object.
    SymScalar GetCount() const override;
    // The engine chain closes on itself; false for another object.
    bool IsClosedShape() const override;
    // Its sample points but the two end samples (numbers 0 and -1), and its pieces.
    void UpdateParts() override;

    // Unties the given points from the chain (the engine's edges between the chain and
    // each point object go): they stay in the figure as free points, no longer samples.
    void ReleasePoints(constraint_engine& engine, const std::vector<HBGObject>& points) const;

    const ktItemWeakRef& GetCurve() const { return curve_; }
    HBReal GetStartValue() const { return startValue_; }
    HBReal GetEndValue() const { return endValue_; }
    const ktItemWeakRef& GetStartPoint() const { return startPoint_; }
    const ktItemWeakRef& GetEndPoint() const { return endPoint_; }

  private:
    HBReal startValue_;
    HBReal endValue_;
    ktItemWeakRef curve_;
    ktItemWeakRef startPoint_;
    ktItemWeakRef endPoint_;
};

// The sample points of an engine chain: entry k for the point numbered k (0 to the highest
// number in use), then, for an open chain, the end point (number -1) last; null where no
// point carries a number. Empty for any other object.
std::vector<gobject*> CurveApproximationPointObjects(const HBGObject& approximation);
// The engine's pieces of the chain: the segment between each two consecutive samples
// found, then the one to the end point (open) or back to sample 0 (closed).
std::vector<gobject*> CurveApproximationSegmentObjects(const HBGObject& approximation);

}  // namespace qb
