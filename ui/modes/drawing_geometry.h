#pragma once

// The pointer arithmetic of the drawing tools, apart from the modes so that it can be
// checked without a window.

#include <wx/gdicmn.h>

namespace qb {

class s_point;
class s_region;
class ViewTransform;

// The tools' tolerances in device pixels: the snap and pick square reaches this far from
// the pointer, and two ends of a figure closer than this are one place.
inline constexpr int kDrawingPickPixels = 10;
// A press followed by a motion of this many pixels or more is a drag.
inline constexpr int kDrawingDragPixels = 6;

// Shift held: the pointer moves on the horizontal or vertical line through the anchor,
// whichever is nearer (horizontal on a tie).
wxPoint LockPointToAxis(const wxPoint& pointer, const wxPoint& anchor);

// Whether the pointer has moved far enough from the figure's first point to count as a
// drag (the world distance in whole device pixels); false without a transform.
bool IsDrawingDrag(const ViewTransform* transform, const s_point& first, const wxPoint& pointer);

// Whether the pointer's pick region (kDrawingPickPixels each way, its border counting)
// holds the first end: the two ends would be one place.
bool IsTooCloseToFirstEnd(const ViewTransform& transform, const s_point& first, const wxPoint& pointer);

}  // namespace qb
