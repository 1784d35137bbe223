#pragma once

// The angle items: they show, fix or measure one of the four angles formed by two lines.
// ktAngle is their base: an attached item whose two parents are the lines and whose label
// is placed by a line-line angle attachment. The user can drag either the value label or
// the arc; dragging the arc far enough round the vertex turns the item to a neighbouring
// quadrant (a pending quadrant the document then applies or refuses).

#include <string>

#include "doc/items/angle_attachment.h"
#include "doc/items/attached_item.h"
#include "doc/model/results/result.h"

namespace qb {

// What the view draws: the two arms from the vertex, start first.
struct ktAngleArc {
    s_vector startRay;
    s_vector endRay;
    s_point centre;
};

class ktAngle : public ktAttachedItem {
  public:
    // ComputeArc modes: as stored, turned by the running arc drag, or in the quadrant the
    // running arc drag would choose.
    static constexpr int kArcAsStored = 0;
    static constexpr int kArcFollowingDrag = 1;
    static constexpr int kArcInChosenQuadrant = 2;

    // Line a as parent 0, b as parent 1, an angle attachment for the quadrant.
    ktAngle(const dvAngleQuadrant& quadrant, const ktItemWeakRef& a, const ktItemWeakRef& b);

    // Adds the symbol switch, arrowheads and decimal digits.
    void GetPropertyMask(ktPropertyMask& added, ktPropertyMask& allowed) const override;
    // Dragged alone: the selected label moves, or the selected arc turns (see the
    // definition file); nothing when other items are dragged along.
    void DragBy(const s_vector& from, const s_vector& to, int draggedCount) override;
    // At the end of a drag the label's behaviour is told, or an arc drag picks its quadrant.
    void OnDragEvent(int eventCode) override;
    bool IsSelected() const override { return IsLabelSelected() || arcSelected_; }
    void SetSelected(bool selected) override;
    int GetValueMode() const override { return valueMode_; }
    // "angle".
    std::wstring GetKindName() const override;
    int HasValueForms() const override { return 1; }
    void GetValueExpression(SymExpression& expression, int index) const override;
    s_vector GetLabelExtent() const override { return labelExtent_; }

    // The item's value as a result record.
    virtual void GetValueResult(ktResult& result) = 0;
    virtual void SetLabelSelected(bool selected) = 0;
    virtual bool IsLabelSelected() const = 0;
    // Only a constraint can be reflex in the engine.
    virtual bool IsReflexInEngine() const { return false; }
    // Turns the angle to another quadrant; the label keeps its direction.
    virtual void SetQuadrant(const dvAngleQuadrant& quadrant);
    // After the document applied a pending quadrant; nothing here.
    virtual void OnQuadrantApplied() {}

    void SetPendingQuadrant(const dvAngleQuadrant& quadrant);
    bool GetPendingQuadrant(dvAngleQuadrant& quadrant) const;
    // The document's answer to a pending quadrant: applied (without compensation, the
    // label turns with the bisector) when allowed; the pending flag clears either way.
    void ApplyPendingQuadrant(bool allowed);
    // The arc in the given mode; false without an angle attachment or a vertex.
    bool ComputeArc(ktAngleArc& arc, int mode) const;
    // The quadrant an arc drag by the sweep ends in; the sweep keeps what is left over.
    void ChooseQuadrant(dvAngleQuadrant& quadrant, HBReal& sweep) const;
    // The arc's opening in [0, 2 pi), from its arms alone (lines that meet nowhere have
    // one too); false without an angle attachment or both lines. An opening a rounding
    // short of a full turn is 0: the two rays are one.
    bool GetAngleValue(HBReal& value) const;

    std::shared_ptr<ktLineLineAngleAttachment> GetAngleAttachment() const;
    bool IsArcSelected() const { return arcSelected_; }
    void SetArcSelected(bool selected) { arcSelected_ = selected; }
    HBReal GetDragSweep() const { return dragSweep_; }
    HBReal GetArcRadius() const { return arcRadius_; }
    bool IsArcRadiusSet() const { return arcRadiusSet_; }
    void SetUserArcRadius(HBReal radius) {
        arcRadius_ = radius;
        arcRadiusSet_ = true;
    }
    void SetLabelExtent(const s_vector& extent) { labelExtent_ = extent; }
    bool GetViewFlag() const { return viewFlag_; }
    void SetViewFlag(bool flag) { viewFlag_ = flag; }

  protected:
    void SetValueMode(int mode) override { valueMode_ = mode; }

  private:
    // ComputeArc's arms; without vertexNeeded, lines that meet nowhere still give their
    // arms (the centre is then of no use).
    bool ComputeArms(ktAngleArc& arc, int mode, bool vertexNeeded) const;

    HBReal dragSweep_ = HBReal(0);
    bool arcSelected_ = false;
    s_vector labelExtent_;
    bool viewFlag_ = false;
    int valueMode_ = 1;
    dvAngleQuadrant pendingQuadrant_{true, true};
    bool quadrantPending_ = false;
    HBReal arcRadius_ = HBReal(0);
    bool arcRadiusSet_ = false;
};

// Quadrant tests of the document's angle operations (which of the four angles of two
// line items a click means).
// Whether the quadrant's arms run along both line items from the vertex: a segment
// allows only the direction(s) in which it extends from the vertex.
bool IsOnQuadrantSide(const ktLine& a, const ktLine& b, const ktAngleGeometry& geometry,
                      const dvAngleQuadrant& quadrant);
// How far the point lies from the quadrant's angle: the turn between the bisector and the
// direction of the point from the vertex, plus pi when the quadrant's arms are not both
// on the line items. False when the lines do not meet.
bool AngleOffsetForPoint(const ktLine& a, const ktLine& b, const dvAngleQuadrant& quadrant, const s_point& point,
                         HBReal& offset);

// The arms of two line items that the clicks selecting them landed on, seen from the
// vertex: +1 along the line's direction, -1 against it, 0 when it cannot be told.
struct ktPickedArms {
    int first = 0;
    int second = 0;

    // Both arms are known: they name one quadrant.
    bool IsKnown() const { return first != 0 && second != 0; }
    // The quadrant agrees with every arm that is known.
    bool Allows(const dvAngleQuadrant& quadrant) const;
    // The quadrant of the two arms (meaningful when both are known).
    dvAngleQuadrant GetQuadrant() const { return dvAngleQuadrant(first > 0, second > 0); }
};

// Which arm of each line item the user picked. Only an item that was picked (its anchor
// is set) tells: a segment reaching out from the vertex one way only was picked on that
// way, whatever the tolerance of the click let it land beyond the vertex; any other item
// was picked on the side of the vertex where its anchor lies. An anchor at the vertex, or
// further from the line than along it (not a click on the line), tells nothing. False when
// the lines do not meet.
bool GetPickedArms(const ktLine& a, const ktLine& b, ktPickedArms& arms);

}  // namespace qb
