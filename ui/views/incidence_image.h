#pragma once

// The incidence mark: a small bow-tie laid along the curve at a point that lies on it, two
// short bars across the curve on either side of the point joined by two diagonals crossing
// at the point. It is 2 s long along the curve and s wide across it, s being three
// character widths of the item's font. An incidence counts as shown only while it or one of
// its parents is selected, so the marks appear only around the selection. One part (layer 0),
// picked as a plain target.

#include "engine/numeric/s_point.h"
#include "ui/views/item_image.h"

namespace qb {

class ktIncidenceImage : public ktItemImage {
public:
    // The mark of one incidence, in world and device points: the incidence point, then the
    // four corners. Not valid when the point or the curve's tangent there cannot be found or
    // the view's pixel has no positive world width.
    class DeviceSymbol {
    public:
        class LineVisitor {
        public:
            virtual ~LineVisitor() = default;
            virtual void VisitLine(s_point from, s_point to) = 0;
        };

        DeviceSymbol(const ktItemWeakRef& item, const ViewTransform& view, int sizeInPixels);

        bool IsValid() const { return valid_; }
        const s_point& GetWorldPoint(int index) const { return world_[index]; }
        // The two bars (D1-D2, D3-D4), then the two diagonals (D1-D4, D2-D3); nothing when
        // not valid.
        void VisitLines(LineVisitor& visitor) const;

    private:
        s_point world_[5];
        bool valid_ = false;
        s_point device_[5];
    };

    using ktItemImage::ktItemImage;

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    int GetEditKind() const override { return -1; }
};

}  // namespace qb
