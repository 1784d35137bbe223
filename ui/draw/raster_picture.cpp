#include "ui/draw/raster_picture.h"

#include <cairo.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <wx/graphics.h>
#include <wx/image.h>

namespace qb {

namespace {

// Memory for a picture of many megabytes, released with free(). It is asked for in the
// system's large pages where it has them: touching a fresh picture a small page at a time
// costs more than drawing it.
unsigned char* AllocatePictureMemory(size_t bytes) {
    constexpr size_t kLargePage = size_t{2} << 20;
    void* memory = nullptr;
    if (bytes >= kLargePage) {
        const size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        if (posix_memalign(&memory, kLargePage, rounded) != 0) return nullptr;
        madvise(memory, rounded, MADV_HUGEPAGE);
    } else {
        memory = std::malloc(bytes);
    }
    return static_cast<unsigned char*>(memory);
}

enum class TileKind : unsigned char { kClear, kOpaque, kBlended };

// What the pixels of a tile are. A clear picture's pixels are premultiplied ARGB words: a
// clear pixel is all zero.
TileKind KindOfTile(const unsigned char* rows, int stride, const wxRect& tile) {
    uint32_t every = 0xffffffffu;
    uint32_t some = 0;
    for (int y = tile.y; y < tile.y + tile.height; ++y) {
        const unsigned char* row = rows + static_cast<ptrdiff_t>(y) * stride + 4 * static_cast<ptrdiff_t>(tile.x);
        for (int x = 0; x < tile.width; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, row + 4 * x, sizeof pixel);
            every &= pixel;
            some |= pixel;
        }
    }
    if (some == 0) return TileKind::kClear;
    return (every >> 24) == 0xffu ? TileKind::kOpaque : TileKind::kBlended;
}

// Tiles of one kind side by side in a row of tiles, from the left edge to before the right.
struct TileRun {
    int left;
    int right;
    TileKind kind;
    bool operator==(const TileRun& other) const {
        return left == other.left && right == other.right && kind == other.kind;
    }
};

}  // namespace

struct RasterPicture::Surface {
    unsigned char* pixels = nullptr;
    cairo_surface_t* surface = nullptr;
    cairo_t* context = nullptr;
    ~Surface() {
        if (context != nullptr) cairo_destroy(context);
        if (surface != nullptr) cairo_surface_destroy(surface);
        std::free(pixels);
    }
};

RasterPicture::RasterPicture(const wxSize& size, Ground ground)
    : size_(size), ground_(ground), surface_(std::make_unique<Surface>()) {
    if (size.x <= 0 || size.y <= 0) return;
    const cairo_format_t format = ground == Ground::kClear ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24;
    const int stride = cairo_format_stride_for_width(format, size.x);
    if (stride <= 0) return;
    surface_->pixels = AllocatePictureMemory(static_cast<size_t>(stride) * static_cast<size_t>(size.y));
    if (surface_->pixels == nullptr) return;
    surface_->surface =
        cairo_image_surface_create_for_data(surface_->pixels, format, size.x, size.y, stride);
    if (cairo_surface_status(surface_->surface) != CAIRO_STATUS_SUCCESS) return;
    surface_->context = cairo_create(surface_->surface);
    if (ground == Ground::kClear) {
        std::memset(surface_->pixels, 0, static_cast<size_t>(stride) * static_cast<size_t>(size.y));
        cairo_surface_mark_dirty(surface_->surface);
        return;
    }
    cairo_set_source_rgb(surface_->context, 1.0, 1.0, 1.0);
    cairo_paint(surface_->context);
}

RasterPicture::~RasterPicture() = default;

bool RasterPicture::IsOk() const {
    return surface_->context != nullptr && cairo_status(surface_->context) == CAIRO_STATUS_SUCCESS;
}

wxGraphicsContext* RasterPicture::CreateContext() {
    if (!IsOk()) return nullptr;
    // The toolkit's context takes its own reference to the drawing library's context.
    return wxGraphicsContext::CreateFromNative(surface_->context);
}

wxGraphicsBitmap RasterPicture::AsGraphicsBitmap(wxGraphicsRenderer* renderer) const {
    if (!IsOk() || renderer == nullptr || renderer != wxGraphicsRenderer::GetCairoRenderer()) return wxGraphicsBitmap();
    cairo_surface_flush(surface_->surface);
    // The toolkit's bitmap releases the reference it is given.
    return renderer->CreateBitmapFromNativeBitmap(cairo_surface_reference(surface_->surface));
}

bool RasterPicture::CopyMoved(const RasterPicture& source, const wxPoint& offset) {
    if (!IsOk() || !source.IsOk()) return false;
    cairo_t* context = surface_->context;
    cairo_save(context);
    // A plain copy of the pixels, transparency and all: nothing to blend.
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(context, source.surface_->surface, offset.x, offset.y);
    cairo_rectangle(context, offset.x, offset.y, source.size_.x, source.size_.y);
    cairo_fill(context);
    cairo_restore(context);
    return cairo_status(context) == CAIRO_STATUS_SUCCESS;
}

RasterPicture::Coverage RasterPicture::GetCoverage(const wxRect& area, int side) const {
    Coverage coverage;
    if (!IsOk() || side <= 0) return coverage;
    // The tiles lie on one grid whatever the area: those of areas side by side then meet
    // edge to edge, and their regions stay few rectangles.
    const wxRect asked = wxRect(area).Intersect(wxRect(size_));
    if (asked.IsEmpty()) return coverage;
    const wxPoint from(asked.x / side * side, asked.y / side * side);
    const wxPoint to((asked.GetRight() / side + 1) * side - 1, (asked.GetBottom() / side + 1) * side - 1);
    const wxRect within = wxRect(from, to).Intersect(wxRect(size_));
    if (ground_ == Ground::kWhite) {
        coverage.opaque = wxRegion(within);
        return coverage;
    }
    cairo_surface_flush(surface_->surface);
    const unsigned char* rows = cairo_image_surface_get_data(surface_->surface);
    const int stride = cairo_image_surface_get_stride(surface_->surface);
    const int right = within.x + within.width;
    const int bottom = within.y + within.height;
    // A band is rows of tiles alike, from its top to where the next row differs.
    std::vector<TileRun> band;
    std::vector<TileRun> row;
    int bandTop = within.y;
    const auto addBand = [&](int bandBottom) {
        for (const TileRun& run : band) {
            const wxRect rect(run.left, bandTop, run.right - run.left, bandBottom - bandTop);
            (run.kind == TileKind::kOpaque ? coverage.opaque : coverage.blended).Union(rect);
        }
    };
    for (int top = within.y; top < bottom; top += side) {
        const int height = std::min(side, bottom - top);
        row.clear();
        for (int left = within.x; left < right; left += side) {
            const int width = std::min(side, right - left);
            const TileKind kind = KindOfTile(rows, stride, wxRect(left, top, width, height));
            if (kind == TileKind::kClear) continue;
            if (!row.empty() && row.back().kind == kind && row.back().right == left) row.back().right = left + width;
            else row.push_back({left, left + width, kind});
        }
        if (row == band) continue;
        addBand(top);
        band.swap(row);
        bandTop = top;
    }
    addBand(bottom);
    return coverage;
}

wxImage RasterPicture::ToImage() const {
    if (!IsOk()) return wxImage();
    unsigned char* data = AllocatePictureMemory(static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y) * 3);
    if (data == nullptr) return wxImage();
    // The image takes the memory and frees it.
    wxImage image(size_.x, size_.y, data, false);
    if (image.IsOk()) CopySurfaceToRgb(surface_->surface, ground_ == Ground::kClear, image.GetData());
    return image;
}

void CopySurfaceToRgb(cairo_surface_t* surface, bool overWhite, unsigned char* out) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const unsigned char* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = rows + static_cast<ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            // Each pixel is a 32-bit word xRGB (or premultiplied ARGB) in the machine's
            // byte order.
            uint32_t pixel = 0;
            std::memcpy(&pixel, row + 4 * x, sizeof pixel);
            const unsigned white = overWhite ? 255u - (pixel >> 24) : 0u;
            *out++ = static_cast<unsigned char>(((pixel >> 16) & 0xffu) + white);
            *out++ = static_cast<unsigned char>(((pixel >> 8) & 0xffu) + white);
            *out++ = static_cast<unsigned char>((pixel & 0xffu) + white);
        }
    }
}

}  // namespace qb
