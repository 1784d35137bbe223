#pragma once

// The perpendicular items:
//   ktPerpendicular                    base of the two below: the two line items and the
//                                      quadrant in which the right-angle mark is drawn
//   ktPerpendicularConstraint          the engine's right angle (an angle edge, type 50)
//                                      between the two lines
//   ktPerpendicularAnnotation          the mark alone, constraining nothing
//   ktPerpendicularBisectorConstraint  a line bisecting two points at right angles (the
//                                      engine's perpendicular bisector, type 62)

#include <string>

#include "doc/items/values/angle_quadrant.h"
#include "doc/items/item.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class ktLine;
class ktResult;

class ktPerpendicular : public ktItem {
  public:
    // Both quadrant flags set; solid lines of width 1 as the item's own values.
    ktPerpendicular(const ktItemWeakRef& first, const ktItemWeakRef& second);

    // The two line items, first then second.
    void GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const override;
    // "perpendicular".
    std::wstring GetKindName() const override;

    const ktItemWeakRef& GetFirstItem() const { return first_; }
    const ktItemWeakRef& GetSecondItem() const { return second_; }
    // The referenced items as lines; null when gone or not a line.
    std::shared_ptr<ktLine> GetFirstLine() const;
    std::shared_ptr<ktLine> GetSecondLine() const;
    const dvAngleQuadrant& GetQuadrant() const { return quadrant_; }
    void SetQuadrant(const dvAngleQuadrant& quadrant) { quadrant_ = quadrant; }

  private:
    ktItemWeakRef first_;
    ktItemWeakRef second_;
    dvAngleQuadrant quadrant_{true, true};
};

class ktPerpendicularConstraint : public ktPerpendicular {
  public:
    ktPerpendicularConstraint(const HBGObject& object, const ktItemWeakRef& first, const ktItemWeakRef& second);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    HBGObject GetEngineObject() const override { return object_; }
    // "perpendicular constraint".
    std::wstring GetKindName() const override;
    int GetConstraintKind() const override;
    // The right angle joins lines a and b, in either order.
    bool IsBetween(const HBGObject& a, const HBGObject& b) const;

  private:
    HBGObject object_;
};

class ktPerpendicularAnnotation : public ktPerpendicular, public ktAnnotation {
  public:
    ktPerpendicularAnnotation(const ktItemWeakRef& first, const ktItemWeakRef& second);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    bool IsSelected() const override { return selected_; }
    void SetSelected(bool selected) override { selected_ = selected; }
    // "perpendicular annotation".
    std::wstring GetKindName() const override;
    // An empty result: a mark has no value.
    void GetCurrentResult(ktResult& result) const;
    // Both line items are alive and their objects are a and b, in either order.
    bool IsBetween(const HBGObject& a, const HBGObject& b) const;

  private:
    bool selected_ = false;
};

class ktPerpendicularBisectorConstraint : public ktItem {
  public:
    explicit ktPerpendicularBisectorConstraint(const HBGObject& object) : object_(object) {}

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    // The items of the two points and the line, in this order.
    void GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const override;
    HBGObject GetEngineObject() const override { return object_; }
    // "perpendicular bisector".
    std::wstring GetKindName() const override;
    int GetConstraintKind() const override;

    // The engine bisector's objects; empty unless it is a perpendicular bisector.
    HBGObject GetFirstPoint() const;
    HBGObject GetSecondPoint() const;
    HBGObject GetLine() const;
    // The bisector of points p and q (either order) and, unless line is empty, that line.
    bool IsBetween(const HBGObject& p, const HBGObject& q, const HBGObject& line) const;

  private:
    HBGObject object_;
};

}  // namespace qb
