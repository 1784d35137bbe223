#pragma once

// The area and perimeter measures of a closed shape: the measure's output name, sign and
// value centred on its label position, and left of it a small regular pentagon as the
// measure's symbol, filled in the line colour for an area and outlined only for a
// perimeter. Everything is layer 1; picking it offers the output name for editing.

#include <memory>

#include "ui/views/item_image.h"
#include "ui/views/result_image.h"

namespace qb {

class ktAreaPerimeterMeasureImage : public ktItemImage {
public:
    // The pentagon's height and width per unit of side (the height constant is the
    // figure's own, slightly below the exact pentagon ratio 1.5388...).
    static constexpr double kPentagonHeightRatio = 1.5383884176;
    static constexpr double kPentagonWidthRatio = 1.61803399;

    using ktItemImage::ktItemImage;

    void Draw(dvDC* dc, const ViewTransform* view, const ktItemWeakRef& item) const override;
    std::shared_ptr<ktItemTarget> CreateTarget(const ktItemWeakRef& item,
                                               const wxRect& partBounds,
                                               int part) const override;
    // Output name, sign and value, centred.
    virtual int GetDisplayFlags() const;

private:
    ktResultImage resultImage_;
};

}  // namespace qb
