/*
 * Checks an edited number of pieces through ValidateCountValue alone; the document and the item
 * play no part.
 */
#include "ui/views/curve_approximation_image.h"

#include "ui/views/validators.h"

namespace qb {

int ktCurveApproximationImage::ValidateEdit(ktDoc*, const ktItemWeakRef&, const SymExpression& value,
                                            bool report) const {
    return ValidateCountValue(value, report);
}

}  // namespace qb
