#include "ui/drawview/paint_buffer.h"

#include <cairo.h>

#include <wx/graphics.h>
#include <wx/image.h>

#include "ui/draw/raster_picture.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

namespace {

// The toolkit's context over a context of the drawing library knows no device size, while
// the paint asks for it (the kept background covers the whole device). It is given the
// size the toolkit gives a context over a memory bitmap.
struct DeviceSize : wxGraphicsContext {
    static void Set(wxGraphicsContext& gc, const wxSize& size) {
        gc.*(&DeviceSize::m_width) = size.x;
        gc.*(&DeviceSize::m_height) = size.y;
    }
};

// The drawing library's context that a device context draws with, none without one.
cairo_t* NativeContext(const wxDC& dc) {
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (gc == nullptr || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer()) return nullptr;
    return static_cast<cairo_t*>(gc->GetNativeContext());
}

// An opaque image of the pixels, in the server's shared memory when the window's surface
// is the server's and it offers that, else in the program's own.
cairo_surface_t* CreateImage(cairo_t* window, const wxSize& pixels) {
    if (window != nullptr) {
        cairo_surface_t* similar =
            cairo_surface_create_similar_image(cairo_get_target(window), CAIRO_FORMAT_RGB24, pixels.x, pixels.y);
        if (cairo_surface_status(similar) == CAIRO_STATUS_SUCCESS) return similar;
        cairo_surface_destroy(similar);
    }
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.x, pixels.y);
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) return image;
    cairo_surface_destroy(image);
    return nullptr;
}

}  // namespace

ktPaintBuffer::~ktPaintBuffer() { Release(); }

void ktPaintBuffer::Release() {
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    size_ = wxSize();
}

bool ktPaintBuffer::Fits(const wxSize& size, double scale) const {
    return IsOk() && size_ == size && scale_ == scale;
}

bool ktPaintBuffer::Prepare(wxDC& window, const wxSize& size, double scale) {
    if (Fits(size, scale)) return true;
    Release();
    // Sized as the toolkit sizes a bitmap made at a logical size and scale.
    const wxSize pixels(wxRound(size.x * scale), wxRound(size.y * scale));
    if (pixels.x <= 0 || pixels.y <= 0) return false;
    surface_ = CreateImage(NativeContext(window), pixels);
    if (surface_ == nullptr) return false;
    size_ = size;
    scale_ = scale;
    return true;
}

std::unique_ptr<wxGCDCEx> ktPaintBuffer::CreateDC() {
    wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
    if (!IsOk() || renderer == nullptr) return nullptr;
    cairo_t* context = cairo_create(surface_);
    // A memory bitmap's context draws in logical pixels, scaled to the bitmap's own.
    if (scale_ != 1.0) cairo_scale(context, scale_, scale_);
    // The toolkit's context takes its own reference.
    wxGraphicsContext* gc = renderer->CreateContextFromNativeContext(context);
    cairo_destroy(context);
    if (gc == nullptr) return nullptr;
    DeviceSize::Set(*gc, size_);
    gc->SetContentScaleFactor(scale_);
    // Lines of odd widths fall on whole pixels, as on a memory bitmap.
    gc->EnableOffset(true);
    // No plain DC lies under the buffer, so the DC has no blit target.
    auto dc = std::make_unique<wxGCDCEx>(gc);
    // A device context made over a graphics context starts without them.
    dc->SetPen(*wxBLACK_PEN);
    dc->SetBrush(*wxWHITE_BRUSH);
    dc->SetFont(*wxNORMAL_FONT);
    return dc;
}

void ktPaintBuffer::CopyTo(wxDC& window) const {
    if (!IsOk()) return;
    cairo_t* context = NativeContext(window);
    if (context == nullptr) {
        window.DrawBitmap(ToBitmap(), 0, 0);
        return;
    }
    cairo_surface_flush(surface_);
    cairo_save(context);
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    // The window's surface maps its logical pixels to its own; the buffer's are those.
    if (scale_ != 1.0) cairo_scale(context, 1.0 / scale_, 1.0 / scale_);
    cairo_set_source_surface(context, surface_, 0, 0);
    cairo_rectangle(context, 0, 0, cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_));
    cairo_fill(context);
    cairo_restore(context);
}

wxBitmap ktPaintBuffer::ToBitmap() const {
    if (!IsOk()) return wxBitmap();
    wxImage image(cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_), false);
    if (!image.IsOk()) return wxBitmap();
    CopySurfaceToRgb(surface_, false, image.GetData());
    return wxBitmap(image, 24, scale_);
}

}  // namespace qb
