#pragma once

// ktPaintBuffer: the canvas's off-screen picture, composed at each paint and copied to the
// window. It is an image in memory that the display server reads directly where the
// server offers that (shared memory on X11): an ordinary image is first copied into such
// memory at every paint, and on a large canvas that copy costs about as much as the
// copies that follow it on the server's side.

#include <memory>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

class wxDC;
class wxGCDCEx;

typedef struct _cairo_surface cairo_surface_t;

namespace qb {

class ktPaintBuffer {
public:
    ktPaintBuffer() = default;
    ~ktPaintBuffer();
    ktPaintBuffer(const ktPaintBuffer&) = delete;
    ktPaintBuffer& operator=(const ktPaintBuffer&) = delete;

    bool IsOk() const { return surface_ != nullptr; }
    // Whether the buffer covers a device of the size (in the window's logical pixels) at
    // the scale.
    bool Fits(const wxSize& size, double scale) const;
    double GetScaleFactor() const { return scale_; }
    // Made anew for the window's paint at the size and scale unless it fits already, its
    // pixels then undefined; false when no buffer can be had.
    bool Prepare(wxDC& window, const wxSize& size, double scale);
    // A device context drawing on the buffer as one over a memory bitmap of the size and
    // scale would: the same size, pixels, transformation and starting pen, brush and font.
    // Null unless IsOk.
    std::unique_ptr<wxGCDCEx> CreateDC();
    // The buffer on the window, every pixel copied as it is.
    void CopyTo(wxDC& window) const;
    // The buffer's pixels as a bitmap of its scale (invalid unless IsOk).
    wxBitmap ToBitmap() const;

private:
    void Release();

    cairo_surface_t* surface_ = nullptr;
    wxSize size_;
    double scale_ = 1.0;
};

}  // namespace qb
