#pragma once

// Which of the boxes a paint drew meet: the labels, names and values of a figure are
// checked after every paint, so the search sorts the boxes by their left edge and sweeps
// across them, comparing a box only with those whose columns it shares, instead of every
// box with every other.

#include <cstddef>
#include <utility>
#include <vector>

#include <wx/gdicmn.h>

namespace qb {

// The pairs (i, j), i < j, of boxes that share at least one pixel, ordered by i then j.
// Empty boxes meet nothing.
std::vector<std::pair<std::size_t, std::size_t>> FindMeetingBoxes(const std::vector<wxRect>& boxes);

// Whether the box shares a pixel with any of the boxes, leaving out the one at skip.
bool MeetsAnyBox(const wxRect& box, const std::vector<wxRect>& boxes, std::size_t skip);

// What decides which of two meeting labels moves.
struct ktLabelRole {
    // A placement rule can move it: an attached label the user did not put by hand (a
    // point, a box or a hand-placed label stays).
    bool movable = false;
    // A point's name, which stays by its point rather than a value.
    bool name = false;
    // Its place in the drawing order: the later (newer) of two equals moves.
    std::size_t order = 0;
};
// 0 when the first of two meeting labels moves, 1 when the second does, -1 when neither may.
int ChooseLabelToMove(const ktLabelRole& first, const ktLabelRole& second);

}  // namespace qb
