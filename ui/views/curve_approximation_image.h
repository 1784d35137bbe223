#pragma once

// Curve approximations. The chain's samples and pieces are point and segment items with
// their own images; the chain's image draws what belongs to the chain as a whole, as every
// polyline collection does: its number of pieces beside the final piece, and the handle
// through which that number is picked and edited.

#include "ui/views/ngon_images.h"

namespace qb {

class ktCurveApproximationImage : public ktPolyLineCollectionImage {
public:
    using ktPolyLineCollectionImage::ktPolyLineCollectionImage;

    // A number of pieces is a variable or an integer from 3 to 100.
    int ValidateEdit(ktDoc* document, const ktItemWeakRef& item, const SymExpression& value,
                     bool report) const override;
};

}  // namespace qb
