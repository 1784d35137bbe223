// Bitmaps on a drawing context: blits from memory DCs (the cached bitmaps of typeset values)
// and plain bitmaps, each recorded by its rectangle so that it can be picked.

#include <wx/bitmap.h>

#include "ui/draw/dv_dc.h"

namespace qb {

bool dvDC::Blit(int x, int y, int width, int height, wxDC* source, int sourceX, int sourceY,
                wxRasterOperationMode rop, bool useMask, int maskX, int maskY) {
    shapes_.AddSolidRect(wxRect(x, y, width, height));
    // With drawing off (the view's recording pass) the bitmap is only recorded: copying an
    // image with alpha twice onto the same place would darken its edges.
    if (dc_ == nullptr || !drawingEnabled_) return true;
    return dc_->Blit(x, y, width, height, source, sourceX, sourceY, rop, useMask, maskX, maskY);
}

void dvDC::DrawBitmap(const wxBitmap& bitmap, const wxPoint& topLeft, bool useMask) {
    const bool valid = bitmap.IsOk();
    if (drawingEnabled_ && valid && dc_ != nullptr) dc_->DrawBitmap(bitmap, topLeft, useMask);
    const wxSize size = valid ? bitmap.GetSize() : wxSize(0, 0);
    shapes_.AddSolidRect(wxRect(topLeft, size));
}

}  // namespace qb
