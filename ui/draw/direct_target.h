#pragma once

// The image a screen paint composes, reached around the graphics context. Small pictures and
// thin lines are many to a paint and each costs the context a path, a pattern and a
// compositing plan; where the context draws straight into an image at device pixels, they
// are put into the pixels directly instead. This is the part both share: whether the
// context allows it, and where its pixels, origin and clip lie.

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qb {

// A rectangle of device pixels: left, top, right and bottom edges.
struct PixelBox {
    int x1, y1, x2, y2;
    bool IsEmpty() const { return x1 >= x2 || y1 >= y2; }
    PixelBox Intersect(const PixelBox& o) const {
        return {std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
    }
};

// A coordinate that is a whole number of pixels, and not far beyond any image.
inline bool IsWholeCoordinate(double v) { return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e8; }

// The pixel format of an image surface as the pixel library names it; 0 for any other.
pixman_format_code_t PixelFormatOf(cairo_surface_t* surface);

// The pixel library's view of an image surface, made once and kept with the surface.
pixman_image_t* ImageOver(cairo_surface_t* surface, pixman_format_code_t format);

// The list of clip boxes for the picture or line being put into an image: a paint puts a few
// hundred of them, one at a time on its thread, and the list keeps its room from one to the
// next.
std::vector<PixelBox>& ClipScratch();

// A context's target image as drawing straight into it sees it: the surface and its format,
// the device pixel that the context's origin falls on, and the boxes of pixels drawing is
// clipped to.
struct DirectTarget {
    cairo_surface_t* surface = nullptr;
    pixman_format_code_t format = static_cast<pixman_format_code_t>(0);
    int shiftX = 0;
    int shiftY = 0;
    std::vector<PixelBox>& clips = ClipScratch();
};

// Fills the target of a context that draws into a 32-bit image at its device pixels: no
// scaling or rotation, a whole-pixel origin, no group open, a clip of whole-pixel
// rectangles or none. False for any other context; the caller then draws through it.
bool PrepareDirectTarget(cairo_t* cr, DirectTarget& target);

}  // namespace qb
