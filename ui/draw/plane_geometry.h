#pragma once

// Small plane geometry shared by the drawing context and the shape set: a CRC-32,
// operations on the toolkit's pixel rectangles (wxRect, both border pixels inside) and real
// rectangles (wxRect2DDouble, right edge x + width), and the circle and arc tests behind the
// recorded shapes' bounds and hit tests. Angles are radians counter-clockwise on the screen,
// that is with y taken upward.

#include <cstddef>
#include <cstdint>

#include <wx/gdicmn.h>
#include <wx/geometry.h>

#include "engine/numeric/s_region.h"

namespace qb {

// --- CRC ---------------------------------------------------------------------------------

// The reflected CRC-32 of ISO-HDLC (zlib, PNG); 0 for an empty buffer.
std::uint32_t CRC32(const void* bytes, std::size_t length);

// --- Real rectangles -----------------------------------------------------------------------

wxRect2DDouble Rect2DUnion(const wxRect2DDouble& a, const wxRect2DDouble& b);
void Rect2DUnionInPlace(wxRect2DDouble& a, const wxRect2DDouble& b);
// Left and top edges inside, right and bottom edges outside.
bool Rect2DContains(const wxRect2DDouble& r, double x, double y);
void Rect2DExtend(wxRect2DDouble& r, double x, double y);
// The centre, each coordinate truncated toward zero.
wxPoint2DDouble Rect2DRoundedCentre(const wxRect2DDouble& r);
wxRect2DDouble Rect2DScaleAboutCentre(const wxRect2DDouble& r, double factor);
// Whether both rectangles fall on the same cells of a grid of this step.
bool Rect2DEqualAtGrid(const wxRect2DDouble& a, const wxRect2DDouble& b, double step);

// --- Pixel rectangles ----------------------------------------------------------------------

// Grows every side by d; a negative d shrinks by at most half the smaller extent, so the
// rectangle never inverts.
wxRect InflateRect(const wxRect& r, int d);
void InflateRectInPlace(wxRect& r, int d);
// Grows r to hold the pixel; an empty r becomes that pixel.
void RectExtend(wxRect& r, int x, int y);
// Grows r to hold s; an empty s adds nothing.
void RectUnion(wxRect& r, const wxRect& s);
bool RectContainsRect(const wxRect& outer, const wxRect& inner);
bool RectSpansColumn(const wxRect& r, int x);
bool RectSpansRow(const wxRect& r, int y);
wxPoint GetRectCentre(const wxRect& r);
wxRect RectScale(const wxRect& r, double fx, double fy);
wxRect RectScaleAboutCentre(const wxRect& r, double fx, double fy);
// The rectangle of the pixel centres: corners (x, y) and (x + width - 1, y + height - 1).
s_region RectToRegion(const wxRect& r);
// The rectangle of both end pixels, grown by the pen width.
wxRect SegmentBounds(int x1, int y1, int x2, int y2, int width);
// The square of a circle of radius r about (x, y), grown by the pen width w (a negative w
// shrinks by at most r).
wxRect CircleBounds(int x, int y, int r, int w);

// --- Circles and arcs ----------------------------------------------------------------------

// Into [0, 2 pi).
double NormalizeAngle(double angle);
// Whether a lies on the counter-clockwise sweep from s to e.
bool AngleInSweep(double a, double s, double e);
// The screen angle of (x, y) about (cx, cy); false at the centre itself.
bool PixelAngle(int x, int y, int cx, int cy, double& angle);
double PixelDistance(int x1, int y1, int x2, int y2);
bool PixelOnArcSweep(int x, int y, int cx, int cy, double s, double e);
// Where the circle crosses row y (x = cx + d, then cx - d); false when it misses the row.
bool CircleRowCrossings(int cx, int cy, double r, int y, int& plusD, int& minusD);
// Where the circle crosses column x (y = cy + d, then cy - d).
bool CircleColumnCrossings(int cx, int cy, double r, int x, int& plusD, int& minusD);

bool RectIntersectsSegment(const wxRect& r, const wxPoint& a, const wxPoint& b);
// The outline of the circle: false when r lies wholly inside the disc.
bool RectIntersectsCircle(const wxRect& r, const wxPoint& centre, int radius);
// The filled circle.
bool RectIntersectsDisc(const wxRect& r, const wxPoint& centre, int radius);
// The arc drawn counter-clockwise from start to end about centre.
bool RectIntersectsArc(const wxRect& r, const wxPoint& start, const wxPoint& end,
                       const wxPoint& centre);
wxRect ArcBounds(const wxPoint& start, const wxPoint& end, const wxPoint& centre);
wxRect ArcBounds(const wxPoint& start, const wxPoint& end, const wxPoint& centre, int width);

// The arc of the ellipse in the rectangle (x, y, w, h) from start to end, counter-clockwise.
// A true ellipse (w != h) is mapped onto the circle of radius w / 2 about its centre by
// scaling vertical distances by w / h; the bounds are mapped back.
wxRect EllipticArcBounds(const wxRect& ellipse, const wxPoint& start, const wxPoint& end);
bool RectIntersectsEllipticArc(const wxRect& r, const wxRect& ellipse, const wxPoint& start,
                               const wxPoint& end);

}  // namespace qb
