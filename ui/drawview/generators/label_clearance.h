#pragma once

// ktLabelClearance: moving a new label off what it covers. The placement of a generated
// item (its generator's Place) puts the label by rule; where the rule leaves a choice, the
// label is drawn where the rule put it and, while it covers another label, a point or a
// line, at a fixed list of alternatives of the same kind:
//   a distance   further out from the measured pair in steps of the label's size; the
//                other side too, unless the segments at the pair chose the side
//   a radius     further out along its radius, then the radius turned about the centre,
//                then outside the circle
//   an area, a perimeter or an equation
//                one, two, three label sizes below, above, right, left and across
// The first position that covers nothing stays; when each covers something, the one that
// covers least (the earliest of equals), which may be the rule's own. What counts as
// covered is what the view recorded for every other item at its last paint. Labels read
// from a file never come here: their stored places stay (the view's label layout shows
// one that covers another elsewhere, from the places GetPlacesToMoveTo lists).

#include <vector>

#include "doc/items/item_reference.h"
#include "engine/numeric/s_point.h"
#include "ui/draw/dv_shape_set.h"
#include "ui/drawview/draw_view.h"

namespace qb {

class ktLabelObstacles;

class ktLabelClearance {
public:
    explicit ktLabelClearance(ktDrawView& view) : view_(view) {}

    // Moves the item's label to the first alternative that covers nothing; true when it
    // moved. Nothing without a canvas or a painted figure, for a gone item or a kind whose
    // rule leaves no choice.
    bool Place(const ktItemWeakRef& item);

    // The shapes the item draws at its present placement, recorded on a context that
    // measures as the canvas's paint does but draws nothing; false without a canvas or an
    // image for the item.
    bool Record(const ktItemWeakRef& item, dvShapeSet& shapes) const;
    // What the view's last paint recorded for every item but this one.
    void CollectObstacles(const ktItemWeakRef& item, ktLabelObstacles& obstacles) const;
    // The item is a distance, a radius, an area, a perimeter or an equation measure: a
    // label whose rule leaves a choice.
    static bool LeavesRoom(const ktItemWeakRef& item);
    // The positions to try after the rule's own, in order; empty when the item's rule
    // leaves no choice. valueBox is the label's device box where the rule put it.
    std::vector<s_point> GetAlternatives(const ktItemWeakRef& item, const wxRect& valueBox) const;
    // The same for a label already on the figure that covers another: every attached label
    // has some; a point's name goes round its point, an angle's value further out along
    // its arc or round it, a distance's along its dimension line too; any other label
    // round where it stands.
    std::vector<s_point> GetPlacesToMoveTo(const ktItemWeakRef& item, const wxRect& valueBox) const;

private:
    // Tries the label at each alternative in order; the first that costs nothing, else the
    // cheapest below the given cost, goes to best (true). The label is left at the last
    // one tried.
    bool FindCheaper(const ktItemWeakRef& item, const ktLabelObstacles& obstacles,
                     const std::vector<s_point>& alternatives, int cost, s_point& best) const;
    std::vector<s_point> DistanceAlternatives(const ktItemWeakRef& item, const wxRect& valueBox) const;
    std::vector<s_point> RadiusAlternatives(const ktItemWeakRef& item, const wxRect& valueBox) const;
    std::vector<s_point> SurroundingAlternatives(const ktItemWeakRef& item, const wxRect& valueBox) const;
    std::vector<s_point> AlongDimensionAlternatives(const ktItemWeakRef& item, const wxRect& valueBox) const;
    std::vector<s_point> NameAlternatives(const ktItemWeakRef& item, const wxRect& valueBox) const;
    std::vector<s_point> AngleAlternatives(const ktItemWeakRef& item, const wxRect& valueBox) const;

    ktDrawView& view_;
};

}  // namespace qb
