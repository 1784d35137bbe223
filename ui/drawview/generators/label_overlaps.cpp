/*
 * Finds which boxes meet and decides which of two meeting labels gives way. The functions keep no
 * state, and boxes are known by their index in the caller's vector, which the returned pairs and
 * skip refer to.
 */
#include "ui/drawview/generators/label_overlaps.h"

#include <algorithm>
#include <numeric>

namespace qb {

namespace {

bool BoxIsEmpty(const wxRect& box) { return box.width <= 0 || box.height <= 0; }

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> FindMeetingBoxes(const std::vector<wxRect>& boxes) {
    std::vector<std::size_t> order;
    order.reserve(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (!BoxIsEmpty(boxes[i])) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&boxes](std::size_t a, std::size_t b) { return boxes[a].x < boxes[b].x; });
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const wxRect& box = boxes[order[k]];
        // Every later box starts at or right of this one's left edge: once one starts right
        // of its right edge, so do all that follow.
        for (std::size_t l = k + 1; l < order.size() && boxes[order[l]].x < box.x + box.width; ++l) {
            if (!box.Intersects(boxes[order[l]])) continue;
            // The sweep runs by left edge, so the higher index may come first; min and max restore
            // i < j.
            pairs.emplace_back(std::min(order[k], order[l]), std::max(order[k], order[l]));
        }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// An index past the end as skip leaves no box out.
bool MeetsAnyBox(const wxRect& box, const std::vector<wxRect>& boxes, std::size_t skip) {
    if (BoxIsEmpty(box)) return false;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        if (i != skip && !BoxIsEmpty(boxes[i]) && box.Intersects(boxes[i])) return true;
    return false;
}

// The tests run by priority: a movable name with order 9 stays and a movable value with order 3
// moves, since order only decides between two of a kind. With equal orders the second moves.
int ChooseLabelToMove(const ktLabelRole& first, const ktLabelRole& second) {
    if (!first.movable && !second.movable) return -1;
    if (first.movable != second.movable) return first.movable ? 0 : 1;
    if (first.name != second.name) return first.name ? 1 : 0;
    return first.order > second.order ? 0 : 1;
}

}  // namespace qb
