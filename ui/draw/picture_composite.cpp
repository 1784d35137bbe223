#include "ui/draw/picture_composite.h"

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <wx/graphics.h>
#include <wx/region.h>

namespace qb {

namespace {

// The pixel format of an image surface as the pixel library names it; 0 for any other.
pixman_format_code_t PixelFormatOf(cairo_surface_t* surface) {
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return static_cast<pixman_format_code_t>(0);
    switch (cairo_image_surface_get_format(surface)) {
        case CAIRO_FORMAT_ARGB32:
            return PIXMAN_a8r8g8b8;
        case CAIRO_FORMAT_RGB24:
            return PIXMAN_x8r8g8b8;
        default:
            return static_cast<pixman_format_code_t>(0);
    }
}

bool IsWhole(double v) { return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e8; }

// A pixel rectangle: left, top, right and bottom edges.
struct PixelBox {
    int x1, y1, x2, y2;
    bool IsEmpty() const { return x1 >= x2 || y1 >= y2; }
    PixelBox Intersect(const PixelBox& o) const {
        return {std::max(x1, o.x1), std::max(y1, o.y1), std::min(x2, o.x2), std::min(y2, o.y2)};
    }
};

void ReleaseImage(void* image) { pixman_image_unref(static_cast<pixman_image_t*>(image)); }

// The pixel library's view of an image surface, made once and kept with the surface (whose
// pixels stay where they are for its whole life), which lets it go with itself.
pixman_image_t* ImageOver(cairo_surface_t* surface, pixman_format_code_t format) {
    static const cairo_user_data_key_t kKey{};
    if (auto* kept = static_cast<pixman_image_t*>(cairo_surface_get_user_data(surface, &kKey))) return kept;
    pixman_image_t* image = pixman_image_create_bits(
        format, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
        reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)), cairo_image_surface_get_stride(surface));
    if (image == nullptr) return nullptr;
    if (cairo_surface_set_user_data(surface, &kKey, image, ReleaseImage) != CAIRO_STATUS_SUCCESS) {
        pixman_image_unref(image);
        return nullptr;
    }
    return image;
}

struct RectangleListDeleter {
    void operator()(cairo_rectangle_list_t* list) const { cairo_rectangle_list_destroy(list); }
};

// The boxes drawing is clipped to, in the target's pixels; false when the clip is not made
// of whole-pixel rectangles (the context then blends partly covered pixels itself). The
// context lists its clip in its own coordinates, which lie the shift away from the pixels.
bool ClipBoxes(cairo_t* cr, const PixelBox& target, int shiftX, int shiftY, std::vector<PixelBox>& boxes) {
    boxes.clear();
    const std::unique_ptr<cairo_rectangle_list_t, RectangleListDeleter> list(cairo_copy_clip_rectangle_list(cr));
    if (!list) return false;
    if (list->status == CAIRO_STATUS_SUCCESS) {
        for (int k = 0; k < list->num_rectangles; ++k) {
            const cairo_rectangle_t& r = list->rectangles[k];
            if (!IsWhole(r.x) || !IsWhole(r.y) || !IsWhole(r.width) || !IsWhole(r.height)) return false;
            const int left = static_cast<int>(r.x) + shiftX;
            const int top = static_cast<int>(r.y) + shiftY;
            boxes.push_back(PixelBox{left, top, left + static_cast<int>(r.width), top + static_cast<int>(r.height)}
                                .Intersect(target));
        }
        return true;
    }
    // The library cannot list "no clip" as rectangles: a context without one has the whole
    // target as its clip extents, and a clip that is not a list of rectangles lies within a
    // smaller box.
    if (list->status != CAIRO_STATUS_CLIP_NOT_REPRESENTABLE) return false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    if (x1 + shiftX != target.x1 || y1 + shiftY != target.y1 || x2 + shiftX != target.x2 || y2 + shiftY != target.y2)
        return false;
    boxes.push_back(target);
    return true;
}

}  // namespace

namespace {

// The boxes of the picture being laid: a paint lays a couple of hundred pictures, one at a
// time on its thread, and the list keeps its room from one to the next.
std::vector<PixelBox>& ClipScratch() {
    thread_local std::vector<PixelBox> boxes;
    return boxes;
}

// A target the pictures can be blended into directly: the pixel library's views of the
// picture and of the target, where the context's origin lies on the target, and the boxes
// of the target drawing is clipped to.
struct DirectLaying {
    cairo_surface_t* target = nullptr;
    pixman_image_t* from = nullptr;
    pixman_image_t* onto = nullptr;
    int shiftX = 0;
    int shiftY = 0;
    std::vector<PixelBox>& clips = ClipScratch();
    int width = 0;
    int height = 0;
};

bool PrepareDirectLaying(wxGraphicsContext& gc, const wxGraphicsBitmap& picture, DirectLaying& laying) {
    auto* cr = static_cast<cairo_t*>(gc.GetNativeContext());
    if (cr == nullptr || cairo_status(cr) != CAIRO_STATUS_SUCCESS || picture.IsNull()) return false;
    auto* source = static_cast<cairo_surface_t*>(picture.GetNativeBitmap());
    const pixman_format_code_t sourceFormat = PixelFormatOf(source);
    cairo_surface_t* target = cairo_get_target(cr);
    const pixman_format_code_t targetFormat = PixelFormatOf(target);
    if (sourceFormat == 0 || targetFormat == 0 || cairo_get_group_target(cr) != target) return false;
    // Device pixels of the target's own: no scaling, no rotation, a whole-pixel offset.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    double scaleX = 1, scaleY = 1;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    if (m.xx != 1.0 || m.yy != 1.0 || m.xy != 0.0 || m.yx != 0.0 || offsetX != 0.0 || offsetY != 0.0 ||
        scaleX != 1.0 || scaleY != 1.0 || !IsWhole(m.x0) || !IsWhole(m.y0))
        return false;
    laying.shiftX = static_cast<int>(m.x0);
    laying.shiftY = static_cast<int>(m.y0);
    laying.width = cairo_image_surface_get_width(source);
    laying.height = cairo_image_surface_get_height(source);
    const PixelBox whole{0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
    if (!ClipBoxes(cr, whole, laying.shiftX, laying.shiftY, laying.clips)) return false;
    cairo_surface_flush(source);
    cairo_surface_flush(target);
    laying.target = target;
    laying.from = ImageOver(source, sourceFormat);
    laying.onto = ImageOver(target, targetFormat);
    return laying.from != nullptr && laying.onto != nullptr;
}

// The picture, its top-left corner at the place, within the box of the target.
void LayBox(const DirectLaying& laying, pixman_op_t op, const PixelBox& placed, const PixelBox& box) {
    if (box.IsEmpty()) return;
    pixman_image_composite32(op, laying.from, nullptr, laying.onto, box.x1 - placed.x1, box.y1 - placed.y1, 0, 0,
                             box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
    cairo_surface_mark_dirty_rectangle(laying.target, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
}

}  // namespace

bool LayPictureDirectly(wxGraphicsContext& gc, const wxGraphicsBitmap& picture, double x, double y, double w,
                        double h) {
    auto* cr = static_cast<cairo_t*>(gc.GetNativeContext());
    if (cr == nullptr || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || !IsWhole(x) || !IsWhole(y)) return false;
    DirectLaying laying;
    if (!PrepareDirectLaying(gc, picture, laying)) return false;
    // Drawn at another size, the picture would be resampled.
    if (w != laying.width || h != laying.height) return false;
    const int left = static_cast<int>(x) + laying.shiftX;
    const int top = static_cast<int>(y) + laying.shiftY;
    const PixelBox placed{left, top, left + laying.width, top + laying.height};
    for (const PixelBox& clip : laying.clips) LayBox(laying, PIXMAN_OP_OVER, placed, placed.Intersect(clip));
    return true;
}

bool LayPictureWithin(wxGraphicsContext& gc, const wxGraphicsBitmap& picture, const wxRegion& region, bool blend) {
    DirectLaying laying;
    if (!PrepareDirectLaying(gc, picture, laying)) return false;
    const PixelBox placed{laying.shiftX, laying.shiftY, laying.shiftX + laying.width, laying.shiftY + laying.height};
    const pixman_op_t op = blend ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
    for (wxRegionIterator part(region); part; ++part) {
        const PixelBox within = placed.Intersect(
            {part.GetX(), part.GetY(), part.GetX() + part.GetWidth(), part.GetY() + part.GetHeight()});
        for (const PixelBox& clip : laying.clips) LayBox(laying, op, placed, within.Intersect(clip));
    }
    return true;
}

}  // namespace qb
