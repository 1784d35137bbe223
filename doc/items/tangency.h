#pragma once

// ktTangency: the relation constraint that two figure elements touch (a line and a circle,
// two circles, a line and a conic, or a curve and its tangent line). It owns the engine's
// tangency object (a tangency edge, an ellipse tangency edge or a curve-tangent relation)
// and answers the related engine objects. For the tangency mark the view draws, it also
// computes where the two elements touch and which way the tangent runs (ComputeMark).

#include <string>

#include "doc/items/values/angle_quadrant.h"
#include "doc/items/item.h"
#include "engine/graph/hb_gobject.h"
#include "engine/numeric/s_line.h"
#include "engine/numeric/s_point.h"

namespace qb {

class ktTangency : public ktItem {
  public:
    // What ComputeMark fills. A fresh record has two zero lines and all points at (0, 0);
    // the view makes one for every call.
    struct MarkRecord {
        // The tangent line at the point of tangency.
        s_line tangent{s_vector(HBReal(0.0), HBReal(0.0)), HBReal(0.0)};
        // The line through the point of tangency perpendicular to the tangent.
        s_line normal{s_vector(HBReal(0.0), HBReal(0.0)), HBReal(0.0)};
        // The point of tangency: the tangency's position in the view.
        s_point point;
        // Reference points on the first and the second side (a circle's centre, or a point
        // at distance 1 along the normal).
        s_point first;
        s_point second;
    };

    // Both quadrant flags set; long dashes of width 1 as the item's own display values.
    ktTangency(const HBGObject& object, const ktItemWeakRef& extraItem);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    // The items of the first and the second related object, in that order (empty entries
    // for objects without an item).
    void GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const override;
    HBGObject GetEngineObject() const override { return object_; }
    // "tangency".
    std::wstring GetKindName() const override;
    int GetConstraintKind() const override;

    // The engine object when it is a tangency edge, a curve-tangent relation or an ellipse
    // tangency edge; otherwise empty.
    HBGObject GetTangencyObject() const;
    // The first related object (the curve of a curve-tangent relation); empty without a
    // tangency object.
    HBGObject GetFirstObject() const;
    // The second related object of a tangency edge, the tangent line of a curve-tangent
    // relation; empty otherwise.
    HBGObject GetSecondObject() const;
    // The point of tangency of a curve-tangent relation; empty for the edges.
    HBGObject GetTangentPointObject() const;
    // Whether the tangency relates a and b, in either order; false when either related
    // object is missing.
    bool IsBetween(const HBGObject& a, const HBGObject& b) const;
    // Fills the record (see tangency.cpp); true only for two circles or a circle and a line.
    bool ComputeMark(MarkRecord& mark) const;

    const dvAngleQuadrant& GetQuadrant() const { return quadrant_; }
    void SetQuadrant(const dvAngleQuadrant& quadrant) { quadrant_ = quadrant; }
    // The item the adding action passed along (the point the caller gave).
    const ktItemWeakRef& GetExtraItem() const { return extraItem_; }

  private:
    dvAngleQuadrant quadrant_{true, true};
    HBGObject object_;
    ktItemWeakRef extraItem_;
};

}  // namespace qb
