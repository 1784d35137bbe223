#include "ui/draw/direct_target.h"

#include <memory>

namespace qb {

namespace {

void ReleaseImage(void* image) { pixman_image_unref(static_cast<pixman_image_t*>(image)); }

struct RectangleListDeleter {
    void operator()(cairo_rectangle_list_t* list) const { cairo_rectangle_list_destroy(list); }
};

// The boxes drawing is clipped to, in the target's pixels; false when the clip is not made
// of whole-pixel rectangles (the context then blends partly covered pixels itself). The
// context lists its clip in its own coordinates, which lie the shift away from the pixels.
bool ClipBoxes(cairo_t* cr, const PixelBox& target, int shiftX, int shiftY, std::vector<PixelBox>& boxes) {
    const std::unique_ptr<cairo_rectangle_list_t, RectangleListDeleter> list(cairo_copy_clip_rectangle_list(cr));
    if (!list) return false;
    if (list->status == CAIRO_STATUS_SUCCESS) {
        for (int k = 0; k < list->num_rectangles; ++k) {
            const cairo_rectangle_t& r = list->rectangles[k];
            if (!IsWholeCoordinate(r.x) || !IsWholeCoordinate(r.y) || !IsWholeCoordinate(r.width) ||
                !IsWholeCoordinate(r.height))
                return false;
            const int left = static_cast<int>(r.x) + shiftX;
            const int top = static_cast<int>(r.y) + shiftY;
            boxes.push_back(
                PixelBox{left, top, left + static_cast<int>(r.width), top + static_cast<int>(r.height)}.Intersect(
                    target));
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

std::vector<PixelBox>& ClipScratch() {
    thread_local std::vector<PixelBox> boxes;
    return boxes;
}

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

// Kept with the surface (whose pixels stay where they are for its whole life), which lets
// it go with itself.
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

bool PrepareDirectTarget(cairo_t* cr, DirectTarget& target) {
    if (cr == nullptr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_t* surface = cairo_get_target(cr);
    const pixman_format_code_t format = PixelFormatOf(surface);
    if (format == 0 || cairo_get_group_target(cr) != surface) return false;
    // Device pixels of the target's own: no scaling, no rotation, a whole-pixel offset.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double offsetX = 0, offsetY = 0;
    cairo_surface_get_device_offset(surface, &offsetX, &offsetY);
    double scaleX = 1, scaleY = 1;
    cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
    if (m.xx != 1.0 || m.yy != 1.0 || m.xy != 0.0 || m.yx != 0.0 || offsetX != 0.0 || offsetY != 0.0 || scaleX != 1.0 ||
        scaleY != 1.0 || !IsWholeCoordinate(m.x0) || !IsWholeCoordinate(m.y0))
        return false;
    target.shiftX = static_cast<int>(m.x0);
    target.shiftY = static_cast<int>(m.y0);
    const PixelBox whole{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    target.clips.clear();
    if (!ClipBoxes(cr, whole, target.shiftX, target.shiftY, target.clips)) return false;
    cairo_surface_flush(surface);
    target.surface = surface;
    target.format = format;
    return true;
}

}  // namespace qb
