#pragma once

// The points of a document that lie on both of two curves: through an incidence, as an
// end of a segment or vector, as a circle's through-point or as a point placed on a path.
// "Add Intersection" counts them to know which crossings the figure still lacks, and the
// selection's capability test counts them to know whether another crossing can be added.

#include <map>
#include <vector>

#include "doc/items/incidence.h"
#include "doc/model/doc.h"

namespace qb {

class ktDoc::FindEquivalentIntersectionVisitor : public ktItemAllIncidenceVisitor {
public:
    // One object given twice has no crossing with itself: the search then keeps neither
    // and finds nothing.
    FindEquivalentIntersectionVisitor(const HBGObject& first, const HBGObject& second);

    void OnIncidence(const HBGObject& point, const HBGObject& curve) override;
    // The point objects found on both curves, in the order their second relation was met.
    const std::vector<HBGObject>& GetPoints() const { return points_; }
    int GetCount() const { return static_cast<int>(points_.size()); }

private:
    HBGObject first_;
    HBGObject second_;
    // Per point object: bit 1 on the first curve, bit 2 on the second.
    std::map<const gobject*, int> marks_;
    std::vector<HBGObject> points_;
};

}  // namespace qb
