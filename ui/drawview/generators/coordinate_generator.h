#pragma once

// The placements shared by the generators of coordinate and direction items.
//   ktDrawView::CoordinateGenerator  coordinate items (and the vector-coefficient measure):
//                                    the coordinate items of a point are spread evenly
//                                    around it
//   ktDrawView::DirectionGenerator   direction and slope items: the label goes to the
//                                    point where the user picked an infinite line

#include "ui/drawview/generators/item_generator.h"

namespace qb {

class ktDrawView::CoordinateGenerator : public ItemGenerator {
public:
    // Distributes the items around parent 0 when that is a point; nothing otherwise.
    void Place(ktDrawView* view, const ktItemWeakRef& item) override;

protected:
    CoordinateGenerator() = default;
};

class ktDrawView::DirectionGenerator : public ItemGenerator {
public:
    // Shifts the label to the line's anchor point when the line gives one (only infinite
    // lines do); nothing otherwise.
    void Place(ktDrawView* view, const ktItemWeakRef& item) override;

protected:
    DirectionGenerator() = default;
};

}  // namespace qb
