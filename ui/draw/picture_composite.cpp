#include "ui/draw/picture_composite.h"

#include <cairo.h>
#include <pixman.h>

#include <vector>

#include <wx/graphics.h>
#include <wx/region.h>

#include "ui/draw/direct_target.h"

namespace qb {

namespace {

// A target the pictures can be blended into directly: the target as drawing straight into
// it sees it, and the pixel library's views of the picture and of the target.
struct DirectLaying {
    DirectTarget target;
    pixman_image_t* from = nullptr;
    pixman_image_t* onto = nullptr;
    int width = 0;
    int height = 0;
};

bool PrepareDirectLaying(wxGraphicsContext& gc, const wxGraphicsBitmap& picture, DirectLaying& laying) {
    if (picture.IsNull()) return false;
    auto* source = static_cast<cairo_surface_t*>(picture.GetNativeBitmap());
    const pixman_format_code_t sourceFormat = PixelFormatOf(source);
    if (sourceFormat == 0 || !PrepareDirectTarget(static_cast<cairo_t*>(gc.GetNativeContext()), laying.target))
        return false;
    laying.width = cairo_image_surface_get_width(source);
    laying.height = cairo_image_surface_get_height(source);
    cairo_surface_flush(source);
    laying.from = ImageOver(source, sourceFormat);
    laying.onto = ImageOver(laying.target.surface, laying.target.format);
    return laying.from != nullptr && laying.onto != nullptr;
}

// The picture, its top-left corner at the place, within the box of the target.
void LayBox(const DirectLaying& laying, pixman_op_t op, const PixelBox& placed, const PixelBox& box) {
    if (box.IsEmpty()) return;
    pixman_image_composite32(op, laying.from, nullptr, laying.onto, box.x1 - placed.x1, box.y1 - placed.y1, 0, 0,
                             box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
    cairo_surface_mark_dirty_rectangle(laying.target.surface, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
}

}  // namespace

bool LayPictureDirectly(wxGraphicsContext& gc, const wxGraphicsBitmap& picture, double x, double y, double w,
                        double h) {
    auto* cr = static_cast<cairo_t*>(gc.GetNativeContext());
    if (cr == nullptr || cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || !IsWholeCoordinate(x) ||
        !IsWholeCoordinate(y))
        return false;
    DirectLaying laying;
    if (!PrepareDirectLaying(gc, picture, laying)) return false;
    // Drawn at another size, the picture would be resampled.
    if (w != laying.width || h != laying.height) return false;
    const int left = static_cast<int>(x) + laying.target.shiftX;
    const int top = static_cast<int>(y) + laying.target.shiftY;
    const PixelBox placed{left, top, left + laying.width, top + laying.height};
    for (const PixelBox& clip : laying.target.clips) LayBox(laying, PIXMAN_OP_OVER, placed, placed.Intersect(clip));
    return true;
}

bool LayPictureWithin(wxGraphicsContext& gc, const wxGraphicsBitmap& picture, const wxRegion& region, bool blend) {
    DirectLaying laying;
    if (!PrepareDirectLaying(gc, picture, laying)) return false;
    const DirectTarget& target = laying.target;
    const PixelBox placed{target.shiftX, target.shiftY, target.shiftX + laying.width, target.shiftY + laying.height};
    const pixman_op_t op = blend ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
    for (wxRegionIterator part(region); part; ++part) {
        const PixelBox within = placed.Intersect(
            {part.GetX(), part.GetY(), part.GetX() + part.GetWidth(), part.GetY() + part.GetHeight()});
        for (const PixelBox& clip : laying.target.clips) LayBox(laying, op, placed, within.Intersect(clip));
    }
    return true;
}

}  // namespace qb
