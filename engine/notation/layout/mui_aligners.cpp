/*
 * Positions two boxes relative to each other, with y growing downwards, and writes their combined
 * extent into a third. The row rule works on x and width while the script and stacking rules work
 * on y, height and axis, so a caller can run one of each on the same pair.
 */
#include "engine/notation/layout/mui_aligners.h"

#include <algorithm>

namespace qb {

void RowAligner::Align(MUIBox& first, MUIBox& second, MUIBox& result) const {
    second.x = first.x + gap_ + first.width;
    // Summed into a local before result is written, because result may be the same box as first.
    const int32_t width = second.width + gap_ + first.width;
    result.x = 0;
    result.width = width;
}

void ColumnAligner::Align(MUIBox& first, MUIBox& second, MUIBox& result) const {
    second.y = first.y + gap_ + first.height;
    const int32_t height = second.height + gap_ + first.height;
    const int32_t axis = gap_ / 2 + first.height;
    result.y = 0;
    result.height = height;
    result.axis = axis;
}

void SuperscriptAligner::Align(MUIBox& first, MUIBox& second, MUIBox& result) const {
    // The script keeps the top and the base moves down by r. With a script 10 high, shift 4 and a
    // base 20 high with axis 12, r is 6, the axis 18 and the height 26.
    const int32_t r = second.height - shift_;
    second.y = 0;
    first.y = r;
    const int32_t axis = r + first.axis;
    const int32_t height = r + first.height;
    result.y = 0;
    result.axis = axis;
    result.height = height;
}

void SubscriptAligner::Align(MUIBox& first, MUIBox& second, MUIBox& result) const {
    second.y = first.height - shift_;
    first.y = 0;
    const int32_t axis = first.axis;
    const int32_t height = second.height + first.height - shift_;
    result.y = 0;
    result.axis = axis;
    result.height = height;
}

void AlignAxes(MUIBox& first, MUIBox& second, MUIBox& result) {
    second.y = first.axis - second.axis;
    const int32_t y = first.y;
    const int32_t axis = first.axis;
    // Covers the lower edge only. A second box with the deeper axis gets a negative y, and the
    // caller has to add that part, as MUIArray::Measure does.
    const int32_t height = std::max(second.y + second.height, first.y + first.height);
    result.y = y;
    result.axis = axis;
    result.height = height;
}

void CenterVertically(MUIBox& first, MUIBox& second, MUIBox& result) {
    if (first.height < second.height) {
        first.y = (second.height - first.height) / 2;
        const int32_t axis = first.y + first.axis;
        result.height = second.height;
        result.axis = axis;
    } else {
        second.y = (first.height - second.height) / 2;
        const int32_t axis = first.axis;
        result.height = first.height;
        result.axis = axis;
    }
    result.y = 0;
}

void CenterHorizontally(MUIBox& first, MUIBox& second, MUIBox& result) {
    // Just the narrower box is moved; the wider one keeps its x, so it should arrive with 0.
    // Widths 50 and 30 give second.x = 10.
    if (second.width < first.width) {
        second.x = (first.width - second.width) / 2;
        result.width = first.width;
    } else {
        first.x = (second.width - first.width) / 2;
        result.width = second.width;
    }
    result.x = 0;
}

}  // namespace qb
