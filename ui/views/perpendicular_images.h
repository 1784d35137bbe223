#pragma once

// The right-angle mark of two lines: a small box in one of the four angles at the point
// where the lines meet, with dashed extensions from that point to the nearer end of a
// segment that does not reach it. A perpendicular constraint draws a square; a
// perpendicular annotation (a mark the user put on two lines that need not be
// perpendicular) draws a parallelogram along both legs. The box stands in the item's stored
// quadrant when both legs reach into it far enough, else in the quadrant whose legs reach
// furthest (the stored quadrant is kept). The whole mark is one part (layer 0); it is picked
// as a plain target and opens no editor.

#include "doc/items/values/angle_quadrant.h"
#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"
#include "ui/views/item_image.h"

namespace qb {

class ktLine;

class ktPerpendicularImage : public ktItemImage {
public:
    // One leg of the angle: its direction from the corner into the chosen angle, and the
    // line's end points, the near one (behind the corner's side of the leg) first.
    using Arm = dvArmRay;

    struct Extension {
        bool shown = false;
        s_point from;
        s_point to;
    };

    struct MarkGeometry {
        Arm firstArm;
        Arm secondArm;
        s_point box[3];  // B0, B1 (the outer corner), B2
        s_point corner;
        Extension firstExtension;
        Extension secondExtension;
    };

    using ktItemImage::ktItemImage;

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    int GetEditKind() const override { return -1; }

    // The mark of the item with a box of side s (world length); false when there is none
    // (parallel lines, legs that cannot be made or reach into no quadrant).
    bool ComputeGeometry(const ktItemWeakRef& item, HBReal s, MarkGeometry& geometry) const;
    // The two lines' crossing; false for parallel lines or a gone item.
    static bool GetCorner(const ktItemWeakRef& item, s_point& corner);
    // How far the legs reach into the angle, past a quarter of the box (t): the longer leg's
    // reach when both reach further than t, else -1. A leg without a far end reaches without
    // end.
    static HBReal ScoreQuadrant(const Arm& first, const Arm& second, const s_point& corner, HBReal t);

protected:
    // The box on the corner and the two arms: a square here.
    virtual void ComputeBox(HBReal s, MarkGeometry& geometry) const;

private:
    static bool GetLines(const ktItemWeakRef& item, std::shared_ptr<ktLine>& first, std::shared_ptr<ktLine>& second);
    static bool ChooseArms(const ktItemWeakRef& item, const s_point& corner, HBReal s, MarkGeometry& geometry);
};

class ktPerpendicularAnnotationImage : public ktPerpendicularImage {
public:
    using ktPerpendicularImage::ktPerpendicularImage;

protected:
    // A parallelogram with sides along both legs.
    void ComputeBox(HBReal s, MarkGeometry& geometry) const override;
};

}  // namespace qb
