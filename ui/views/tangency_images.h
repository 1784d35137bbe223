#pragma once

// The tangency mark: a small square box at the point of tangency, between the normal and
// the tangent on the side of the first element, with two dashed lines: one joining the two
// reference points (for two circles, their centres) and a piece of the tangent as long as
// that line, centred on the point of tangency. The whole mark is one part (layer 0); a
// tangency is picked as a plain target and opens no editor.

#include "engine/numeric/s_point.h"
#include "engine/numeric/s_vector.h"
#include "ui/views/item_image.h"

namespace qb {

class ktTangency;

class ktTangencyImage : public ktItemImage {
public:
    using ktItemImage::ktItemImage;

    // What one drawing of the mark is made of (world points).
    struct MarkGeometry {
        s_vector firstArm;   // along the normal, towards the first reference point
        s_vector secondArm;  // along the tangent
        s_point box[3];      // B0, B1 (the outer corner), B2
        s_point corner;      // the point of tangency
        s_point joinFrom;    // the line of the reference points
        s_point joinTo;
        s_point tangentFrom;  // the piece of the tangent
        s_point tangentTo;
    };

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    int GetEditKind() const override { return -1; }

    // The mark of the tangency with a box of side s (world length).
    static MarkGeometry ComputeGeometry(const ktTangency& tangency, HBReal s);
};

}  // namespace qb
