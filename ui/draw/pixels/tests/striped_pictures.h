#pragma once

// What the pixel tests of pictures share: a striped background that shows any blending or
// placement error, and the count of colour levels in which two images differ.

#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/pen.h>

namespace qb::striped_pictures {

// Vertical stripes of four colours, each the width given, over the whole size.
inline void DrawStripes(wxDC& dc, int width, int height, int stripe) {
    const wxColour stripes[] = {*wxWHITE, wxColour(200, 220, 255), wxColour(90, 90, 90), wxColour(255, 240, 180)};
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int x = 0; x < width; x += stripe) {
        dc.SetBrush(wxBrush(stripes[(x / stripe) % 4]));
        dc.DrawRectangle(x, 0, stripe, height);
    }
}

// The colour levels (three a pixel) in which two images of one size differ.
inline int CountDiffering(const wxImage& a, const wxImage& b) {
    int differing = 0;
    const unsigned char* pa = a.GetData();
    const unsigned char* pb = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; ++i) differing += pa[i] != pb[i] ? 1 : 0;
    return differing;
}

}  // namespace qb::striped_pictures
