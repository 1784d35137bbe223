#pragma once

// A large off-screen picture to draw into with the toolkit's anti-aliased device context:
// an image surface of the drawing library in the program's memory, white at first, read
// out as a toolkit image. Pictures for exports are often tens of millions of pixels; a
// bitmap of the display's kind would be converted to and from the display's format on the
// way in and out, which costs far more than the drawing.

#include <memory>

#include <wx/gdicmn.h>
#include <wx/region.h>

typedef struct _cairo_surface cairo_surface_t;

class wxGraphicsBitmap;
class wxGraphicsContext;
class wxGraphicsRenderer;
class wxImage;

namespace qb {

class RasterPicture {
public:
    // What the picture shows before anything is drawn: white, opaque, or nothing at all (a
    // picture with transparency, to be laid over another).
    enum class Ground { kWhite, kClear };
    explicit RasterPicture(const wxSize& size, Ground ground = Ground::kWhite);
    ~RasterPicture();
    RasterPicture(const RasterPicture&) = delete;
    RasterPicture& operator=(const RasterPicture&) = delete;

    // False when the memory for the picture could not be had.
    bool IsOk() const;
    wxSize GetSize() const { return size_; }
    Ground GetGround() const { return ground_; }
    // A graphics context drawing on the picture, for a wxGCDC to own; null when not IsOk.
    wxGraphicsContext* CreateContext();
    // The picture as drawn so far, without transparency (a clear picture over white).
    wxImage ToImage() const;
    // The picture for a graphics context to draw, sharing its pixels (what is drawn on the
    // picture later shows in it too); null unless the renderer is the drawing library's.
    wxGraphicsBitmap AsGraphicsBitmap(wxGraphicsRenderer* renderer) const;
    // Covers this picture with the other one moved by the offset; what the other does not
    // reach is left undefined for the caller to draw. False when either is not IsOk.
    bool CopyMoved(const RasterPicture& source, const wxPoint& offset);

    // Where, around the area, the picture is opaque and where it blends: the tiles of a
    // grid of squares of the side (from the picture's corner) that reach the area, each
    // opaque tile (every pixel opaque) in the one, each tile with a pixel neither opaque
    // nor clear, or with both kinds, in the other; wholly clear tiles in neither. Tiles
    // alike side by side and rows of them alike are joined, so that the regions stay a few
    // rectangles. A white picture is opaque all over the area.
    struct Coverage {
        wxRegion opaque;
        wxRegion blended;
    };
    Coverage GetCoverage(const wxRect& area, int side) const;

private:
    struct Surface;
    wxSize size_;
    Ground ground_;
    std::unique_ptr<Surface> surface_;
};

// The pixels of a 32-bit image surface of the drawing library as rows of 8-bit RGB, its
// width times height of them from `out` on; premultiplied ARGB is laid over white when
// `overWhite` is set, else its colour is read as it is.
void CopySurfaceToRgb(cairo_surface_t* surface, bool overWhite, unsigned char* out);

}  // namespace qb
