#pragma once

// The angle constraints between two lines:
//   ktAngleConstraint          fixes the angle of a quadrant to a value, realised by an
//                              engine angle (type 50)
//   ktAngleBisectorConstraint  holds a third line as the bisector of an angle of two
//                              lines, realised by an engine angle bisector (type 64); it
//                              has no label and finds its lines through the engine object

#include <string>

#include "doc/items/values/angle.h"
#include "engine/graph/hb_gobject.h"

namespace qb {

class ktAngleConstraint : public ktAngle {
  public:
    // Takes the engine object (and with it the engine's value); then a given value that
    // holds an expression replaces it (a constraint read from a file keeps its value).
    ktAngleConstraint(const dvAngleQuadrant& quadrant, const HBGObject& object, const ktItemWeakRef& a,
                      const ktItemWeakRef& b, const ktValuePtr& value);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    // An engine angle (type 50) is stored with the engine's value; anything else
    // changes nothing. Always true.
    bool AttachEngineObject(const HBGObject& object) override;
    HBGObject GetEngineObject() const override { return object_; }
    int GetConstraintKind() const override;
    bool IsValueConstraint() const override { return true; }

    // The value as a complete result.
    void GetValueResult(ktResult& result) override;
    // The selection lives in the engine object.
    void SetLabelSelected(bool selected) override { object_.SetSelected(selected); }
    bool IsLabelSelected() const override { return object_.IsSelected(); }
    // Whether the engine measures the other side of the quadrant's angle (the reflex
    // one): the engine's orientation bits disagree with the quadrant's sides.
    bool IsReflexInEngine() const override;

    const ktValuePtr& GetValue() const { return value_; }
    // The value written as text for the in-place editor; empty without a value.
    std::wstring GetValueText() const;

  private:
    ktValuePtr value_;
    HBGObject object_;
};

class ktAngleBisectorConstraint : public ktItem {
  public:
    explicit ktAngleBisectorConstraint(const HBGObject& object) : object_(object) {}

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    int GetCategory() const override;
    HBGObject GetEngineObject() const override { return object_; }
    int GetConstraintKind() const override;
    // "angle bisector".
    std::wstring GetKindName() const override;
    // The items of the first and the second line, in this order (an object without an
    // item gives an empty reference).
    void GetParents(ktItemWeakList& parents, const ItemLookup& lookup) const override;

    // The engine bisector's objects; empty unless the engine object is an angle bisector.
    HBGObject GetFirstLineObject() const;
    HBGObject GetSecondLineObject() const;
    HBGObject GetBisectorObject() const;
    // The quadrant the engine bisects, read from the lines as they lie and the engine's
    // two stored signs; (true, true) without an engine bisector.
    dvAngleQuadrant GetBisectorQuadrant() const;
    // The bisector joins lines a and b (either order) and, unless c is empty, bisects
    // with c.
    bool HasObjects(const HBGObject& a, const HBGObject& b, const HBGObject& c) const;
    // The same objects and the quadrant or its opposite (a line bisects both).
    bool IsEquivalent(const HBGObject& a, const HBGObject& b, const dvAngleQuadrant& quadrant,
                      const HBGObject& c) const;

  private:
    HBGObject object_;
};

}  // namespace qb
