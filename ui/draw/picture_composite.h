#pragma once

// Laying small pictures (typeset values, the texts of labels, point discs) onto the image a
// screen paint composes. The graphics context would copy each one through its general fill:
// a path, a pattern and a compositing plan for every picture, which costs several times the
// copying of its few hundred pixels, and a paint lays hundreds of them. Where the context
// draws straight into an image at device pixels, the picture is blended in directly with
// the same pixel operation the context ends in, so the pixels come out the same.

class wxGraphicsBitmap;
class wxGraphicsContext;
class wxRegion;

namespace qb {

// Lays the converted picture with its top-left corner at the point, as the context's
// DrawBitmap at that place and size would; only a picture drawn at its own size is laid. False, with nothing drawn, when the
// context is not one that draws into an image at whole device pixels with the plain
// blending and a clip of rectangles (or none): the caller then draws it through the context.
bool LayPictureDirectly(wxGraphicsContext& gc, const wxGraphicsBitmap& picture, double x, double y, double w,
                        double h);

// Lays the converted picture with its top-left corner at the context's origin, within the
// region's rectangles of device pixels only, copied there or blended over what the target
// shows: as the context's DrawBitmap at its own size, clipped to the region, with the
// composition mode that copies or the one that blends. A picture as large as the view laid
// within hundreds of rectangles costs little more than its pixels this way; the context
// would build a clip of them or a path first. False, nothing drawn, on a context as above.
bool LayPictureWithin(wxGraphicsContext& gc, const wxGraphicsBitmap& picture, const wxRegion& region, bool blend);

}  // namespace qb
