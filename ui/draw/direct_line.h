#pragma once

// Thin lines stroked straight into the image a screen paint composes. A figure's segments
// are most of what a paint strokes, and the graphics context's general stroke (a path, its
// outline, a scan conversion at fifteen rows a pixel and a compositing plan) costs several
// times putting the few pixels of each row of a thin line. The line's pixels are covered as
// the context covers them: by the share of each pixel's area the stroke's outline (the pen's
// width about the line, with its caps) takes, blended with the pen's colour the way the
// context blends.

class wxDC;
class wxGraphicsContext;
class wxPen;

namespace qb {

// Strokes the line between the two points (in the context's own coordinates) with the pen,
// as the context's StrokeLine with that pen set would. False, with nothing drawn, when the
// context is not one that draws into an image at device pixels (see direct_target.h), when
// it does not blend plainly or smooth its edges, or when the pen is not a plain solid one
// of a few pixels: the caller then strokes it through the context.
bool StrokeLineDirectly(wxGraphicsContext& gc, const wxPen& pen, double x1, double y1, double x2, double y2);

// The same for a DC's DrawLine with its pen: on a graphics DC that copies (no other raster
// operation), keeping the DC's bounding box as its DrawLine would. False, nothing drawn, on
// any other DC.
bool StrokeLineDirectly(wxDC& dc, int x1, int y1, int x2, int y2);

}  // namespace qb
