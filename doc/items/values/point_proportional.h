#pragma once

// ktPointProportional: the value constraint "point proportional". It fixes a point at a
// proportion along a path (a segment, vector, line, circle, conic, function graph or
// curve) and keeps that proportion as an expression, numeric or symbolic. Its engine
// object is the constraint: a proportional-point edge (type code 88) on a segment or
// vector, an animation edge (75) on any other path. Its only parent is the path item.
//
// ktPointProportionalAttachment places its label around the point, at a stored angle and
// distance, and keeps the size of the marker the view draws at the point.

#include "doc/items/attached_item.h"
#include "doc/model/results/result.h"
#include "doc/model/results/value_object.h"

#include <array>

namespace qb {

class ktPointProportional : public ktAttachedItem {
  public:
    // The path item becomes the parent; the constraint is attached (below); an initial
    // value holding an expression becomes the value.
    ktPointProportional(const HBGObject& constraint, const ktItemWeakRef& path, const HBGObject& point,
                        const HBGObject& pathObject, const ktValuePtr& initialValue);

    void Accept(ktItemVisitor& visitor, const ktItemWeakRef& self) override;
    int GetDisplayKind() const override;
    // Adds the hide-symbol flag.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    int GetCategory() const override;
    // An animation takes its value expression along, a proportional-point edge its
    // proportion; any other object (and an empty handle) leaves everything as it was.
    // Always true.
    bool AttachEngineObject(const HBGObject& object) override;
    HBGObject GetEngineObject() const override { return object_; }
    // The numeric position of the placed point; (0, 0) without one. Always true.
    bool GetPosition(s_point& position) const override;
    int GetValueMode() const override { return valueMode_; }
    std::wstring GetKindName() const override;
    int GetConstraintKind() const override;
    // Not offered as a value constraint, although its kind is one.
    bool IsValueConstraint() const override { return false; }

    // The value as a complete result; nothing is evaluated in the background.
    ktResult ComputeSymbolicResult() const;
    // The text of that value in the engine's syntax, 15 significant digits.
    std::wstring GetValueText() const;
    // The point placed on this path (the equivalence search).
    bool IsBetween(const HBGObject& point, const HBGObject& path) const;

    const HBGObject& GetPointObject() const { return pointObject_; }
    const HBGObject& GetPathObject() const { return pathObject_; }
    const ktValuePtr& GetValue() const { return value_; }

    // The geometry of the path the view draws the marker with: where the proportion is 0
    // and where it ends, and the unit normals at the start and at the point; (0, 0) for a
    // kind of path that has none.
    s_point GetPathStart() const;
    s_point GetPathEnd() const;
    s_vector GetStartNormal() const;
    s_vector GetNormalAtPoint() const;

  private:
    HBGObject pointObject_;
    HBGObject pathObject_;
    ktValuePtr value_;
    HBGObject object_;
    int valueMode_ = 0;
};

class ktPointProportionalAttachment : public ktAttachedItemBehavior {
  public:
    // The four corners of one marker shape the view draws.
    using MarkerRecord = std::array<s_point, 4>;

    ktPointProportionalAttachment() = default;

    std::shared_ptr<ktAttachedItemBehavior> Clone() const override;
    // The item's own position plus the distance in the direction of the angle (counter-
    // clockwise from +x). A distance still 0 takes the default distance once. (0, 0) for
    // an item that is no proportional point.
    s_point ComputePosition(const ktAttachedItem& item, bool ignoreClearance) override;
    // The distance and direction angle (in [0, 2 pi)) from the item's position to the target.
    void MoveTo(const ktAttachedItem& item, const s_point& target, bool ignoreClearance) override;
    // Scales the distance.
    void Scale(HBReal factor) override;
    // The angle and distance of another proportional-point behaviour.
    void CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) override;

    HBReal GetAngle() const { return first_; }
    void SetAngle(HBReal angle) { first_ = angle; }
    HBReal GetDistance() const { return second_; }
    // The label distance the view chooses; used while no distance was stored.
    void SetDefaultDistance(HBReal distance) { defaultDistance_ = distance; }
    HBReal GetMarkerSize() const { return markerSize_; }
    void SetMarkerSize(HBReal size) { markerSize_ = size; }
    MarkerRecord& GetMarker(int index) { return markers_[index == 0 ? 0 : 1]; }

  private:
    HBReal first_{0.0};
    HBReal second_{0.0};
    HBReal defaultDistance_{0.0};
    HBReal markerSize_{0.0};
    // Set until the default distance was taken.
    bool flag_ = true;
    std::array<MarkerRecord, 2> markers_{};
};

// The label of a point's place along a path that the solver introduced as a variable: a
// proportional point on the engine's animation object whose value is the variable. It is
// seen as a proportional point.
class ktSystemVariablePointProportional : public ktPointProportional {
  public:
    using ktPointProportional::ktPointProportional;

    int GetDisplayKind() const override;
};

}  // namespace qb
