#pragma once

// Small circles and discs (the points, their marks, the grips) drawn from pictures kept by
// their look. An anti-aliased disc costs the graphics library a scan conversion of its
// fill and another of its rim, several times what copying its few pixels costs, and a
// figure draws the same few looks at every point of every paint.

#include <wx/gdicmn.h>

class wxBrush;
class wxDC;
class wxPen;

namespace qb {

// Draws the circle dc.DrawEllipse would draw in the box of the centre and radius, with the
// DC's pen and brush, by copying kept pictures of its fill and its rim, which blend every
// pixel to the same level as drawing them does; false (nothing drawn) where a picture
// could differ from the drawing: a DC without a graphics context at device pixels, a pen
// or brush other than a solid opaque colour or none, a wide circle.
bool DrawDiscPicture(wxDC& dc, const wxPoint& centre, int radius);
// The same with this pen and brush in place of the DC's.
bool DrawDiscPicture(wxDC& dc, const wxPen& pen, const wxBrush& brush, const wxPoint& centre, int radius);

}  // namespace qb
