#pragma once

// ktIncidence: the item of a point lying on a curve, the face of an incidence edge or a
// point-on-curve edge (each joins one point and the curve). Its parents are the items of the
// point and of the curve, found through the document's item lookup.
//
// ktItemAllIncidenceVisitor reports every point-on-curve relation the items of a document
// express, once each.

#include <string>

#include "doc/items/item.h"
#include "doc/items/item_visitor.h"
#include "engine/numeric/s_line.h"

namespace qb {

class ktIncidence : public ktItem {
  public:
    explicit ktIncidence(HBGObject incidence);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    // The item of the point, then the item of the curve; an object without an item gives an
    // empty reference in its place, so the list always has two entries.
    void GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const override;
    bool IsIncidence() const override;
    HBGObject GetEngineObject() const override;
    int GetConstraintKind() const override;
    std::wstring GetKindName() const override;

    // The tangent of the curve at the point; false where the curve has none (a point at a
    // circle's centre, a kind of curve without tangents).
    virtual bool GetTangentLine(s_line& tangent) const;

    // The one of the two joined objects that is a point (the first when both are); empty
    // when an object is missing, neither is a point, or the handle holds no incidence.
    HBGObject GetPointObject() const;
    // The other object: the second when the first is a point (empty when both are points),
    // otherwise the first; empty when an object is missing or the handle holds no incidence.
    HBGObject GetCurveObject() const;
    // True when the engine object is an incidence edge between a and b, in either order.
    bool Connects(const HBGObject& a, const HBGObject& b) const;
    // The point's position and its parameter along the curve; false without a point.
    bool GetPointPosition(s_point& position, HBReal& parameter) const;

  private:
    // The edge behind the handle when it is an incidence or point-on-curve edge with both
    // ends, else null.
    const edge* JoiningEdge() const;

    HBGObject incidence_;
};

// An incidence that is never entered into a document: the draw view's preview of an
// incidence about to be made. Along a function graph, a polar graph, a locus, an envelope or
// a parametric curve the preview is shown along the line it was given (the line of the
// drawn curve at the pointer); along every other curve as an incidence is.
class ktTempIncidence final : public ktIncidence {
  public:
    // The edge joins the two objects but is not part of the engine's graph; the item keeps
    // both objects alive while it lives.
    ktTempIncidence(HBGObject incidence, HBGObject first, HBGObject second, const s_line& line);

    bool GetTangentLine(s_line& tangent) const override;
    const s_line& GetLine() const { return line_; }

  private:
    HBGObject first_;
    HBGObject second_;
    s_line line_;
};

// The parameter along its curve of an engine point object; 0 for anything but a point.
HBReal GetPointCurveParameter(const HBGObject& point);

class ktItemAllIncidenceVisitor : public ktItemVisitor {
  public:
    // Called once for each (point, curve) pair an item expresses.
    virtual void OnIncidence(const HBGObject& point, const HBGObject& curve) = 0;

    void VisitIncidence(ktIncidence& item, const ktItemWeakRef& self) override;
    // Each end point lies on the segment.
    void VisitLineSegment(ktLineSegment& item, const ktItemWeakRef& self) override;
    // A circle by centre and point passes through its point.
    void VisitCircle(ktCircle& item, const ktItemWeakRef& self) override;
    // Each end point lies on the vector.
    void VisitVector(ktVector& item, const ktItemWeakRef& self) override;
    // The placed point lies on its path.
    void VisitPointProportional(ktPointProportional& item, const ktItemWeakRef& self) override;

  protected:
    // OnIncidence, unless either handle is empty.
    void Report(const HBGObject& point, const HBGObject& curve);
};

}  // namespace qb
