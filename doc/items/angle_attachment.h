#pragma once

// The placement of an angle's value label around the vertex of two lines. The label sits
// on a ray from the vertex: the ray's direction is the angle's bisector turned by a stored
// offset, its distance from the vertex is stored too. In constant-clearance mode the
// stored distance is measured from the angle's arc to the edge of the label box, so the
// label never covers the arc however large it grows. The behaviour also holds which of the
// four angles of the two lines is meant (the quadrant) and the radius of the arc the view
// draws.

#include <memory>
#include <optional>

#include "doc/items/values/angle_quadrant.h"
#include "doc/items/attachment_behavior.h"
#include "engine/numeric/s_line.h"

namespace qb {

// The numeric geometry of one angle.
struct ktAngleGeometry {
    s_line firstLine;
    s_line secondLine;
    // Unit directions of the two arms, in angle order.
    s_vector firstRay;
    s_vector secondRay;
    // Direction of the bisector in [-pi, pi].
    HBReal bisectorAngle = HBReal(0);
    s_point vertex;
};

class ktLineLineAngleAttachment : public ktAttachedItemBehavior {
  public:
    explicit ktLineLineAngleAttachment(const dvAngleQuadrant& quadrant) : quadrant_(quadrant) {}

    std::shared_ptr<ktAttachedItemBehavior> Clone() const override;
    // The label may cross the arc while it is dragged; keep-outside is back on at the end.
    void DragBy(const ktAttachedItem& item, const s_vector& offset) override;
    void OnDragEnd(const ktAttachedItem& item) override;
    // vertex + (clearance + distance) * the direction of the bisector turned by the
    // offset. Parallel lines have no vertex: the last one they had (or the one a move
    // while parallel set) stands in; the origin when there was none or the parents are
    // not two lines.
    s_point ComputePosition(const ktAttachedItem& item, bool ignoreClearance) override;
    // Stores the offset from the bisector and the distance beyond the clearance (none
    // below 0 outside a drag, but for a position read back); for parallel lines, keeps
    // both and moves the stand-in vertex instead.
    void MoveTo(const ktAttachedItem& item, const s_point& target, bool ignoreClearance) override;
    // The distance and the arc radius.
    void Scale(HBReal factor) override;
    // From another angle attachment: offset, distance, quadrant and stand-in vertex.
    void CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) override;

    // The angle of parents 0 and 1 for the quadrant; false unless both are lines that
    // meet (the lines and rays are filled as far as they could be).
    virtual bool GetAngleGeometry(const ktAttachedItem& item, ktAngleGeometry& geometry) const;
    // The same for two line items and a quadrant, without an item attached to them.
    static bool ComputeLineLineGeometry(const ktLine& first, const ktLine& second, const dvAngleQuadrant& quadrant,
                                        bool convex, ktAngleGeometry& geometry);

    // With compensate the offset turns back by the change of start angle, so the label
    // keeps its direction while the angle it belongs to changes.
    void SetQuadrant(const ktAngleGeometry& geometry, const dvAngleQuadrant& quadrant, bool compensate);
    const dvAngleQuadrant& GetQuadrant() const { return quadrant_; }

    // The distance from the vertex at which the label box just clears the arc (see the
    // definition file); 0.0001 in constant-distance mode or when asked to ignore it.
    HBReal LabelClearance(const ktAttachedItem& item, const ktAngleGeometry& geometry, bool ignoreClearance) const;

    HBReal GetAngleOffset() const { return angleOffset_; }
    HBReal GetDistance() const { return distance_; }
    HBReal GetArcRadius() const { return arcRadius_; }
    void SetArcRadius(HBReal radius) { arcRadius_ = radius; }
    bool GetKeepOutside() const { return keepOutside_; }
    bool GetConvex() const { return convex_; }
    void SetConvex(bool convex) { convex_ = convex; }

  protected:
    // The label's direction from the vertex for the geometry.
    virtual HBReal LabelAngle(const ktAngleGeometry& geometry) const;
    // The offset that makes LabelAngle answer the direction.
    virtual HBReal OffsetForDirection(const ktAngleGeometry& geometry, HBReal direction) const;

  private:
    // The angle's geometry with the vertex the label is placed from: the lines' meeting
    // point, else the stand-in vertex; false when there is neither.
    bool GetPlacementGeometry(const ktAttachedItem& item, ktAngleGeometry& geometry);

    HBReal angleOffset_ = HBReal(0);
    HBReal distance_ = HBReal(0);
    // The vertex the label was last placed from. Lines made parallel (or read back parallel
    // from a file whose figure had them meet far away) keep their label where it stood.
    std::optional<s_point> placementVertex_;
    dvAngleQuadrant quadrant_;
    HBReal arcRadius_ = HBReal(0);
    bool keepOutside_ = true;
    bool convex_ = true;
};

// Places the label of an angle between one line (parent 0) and the horizontal: the
// direction (mode 0) or slope (mode 1) of a line. The vertex lies on the line, at a
// stored offset from the line item's position; in slope mode the label mirrors with the
// line when the line descends.
class ktLineAngleAttachment : public ktLineLineAngleAttachment {
  public:
    static constexpr int kDirectionMode = 0;
    static constexpr int kSlopeMode = 1;

    explicit ktLineAngleAttachment(int mode)
        : ktLineLineAngleAttachment(dvAngleQuadrant(true, true)), mode_(mode) {}

    std::shared_ptr<ktAttachedItemBehavior> Clone() const override;
    // The vertex offset, then the base's lengths.
    void Scale(HBReal factor) override;
    // The base's numbers; from another line-angle attachment also the convex flag and
    // the vertex offset.
    void CopyFrom(const std::shared_ptr<ktAttachedItemBehavior>& other) override;
    // The line of parent 0 and the horizontal through the vertex; false only when the
    // parent is gone.
    bool GetAngleGeometry(const ktAttachedItem& item, ktAngleGeometry& geometry) const override;

    // Slides the vertex along the line by the offset's part along it.
    void MoveVertexBy(const ktAttachedItem& item, const s_vector& offset);
    int GetMode() const { return mode_; }
    HBReal GetVertexOffset() const { return vertexOffset_; }
    // A file or a copy restores where the vertex sat on the line.
    void SetVertexOffset(HBReal offset) { vertexOffset_ = offset; }

  protected:
    HBReal LabelAngle(const ktAngleGeometry& geometry) const override;
    HBReal OffsetForDirection(const ktAngleGeometry& geometry, HBReal direction) const override;

  private:
    // In slope mode a line running down to the right (or up to the left) mirrors the label.
    bool IsDescending(const ktAngleGeometry& geometry) const;

    int mode_;
    HBReal vertexOffset_ = HBReal(0);
};

// Reduces an angle into [-pi, pi]; a value that is not finite comes back unchanged.
HBReal ReduceAngleSigned(HBReal angle);

}  // namespace qb
