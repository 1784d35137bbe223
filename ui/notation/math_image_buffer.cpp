#include "ui/notation/math_image_buffer.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>

#include "doc/items/angle_mode.h"
#include "ui/notation/math_2d.h"
#include "ui/notation/math_box.h"
#include "ui/notation/math_drawing.h"

namespace qb {

void ktMath2DImageBuffer::RenderExpression(const ktValuePtr& value, const dvMathStyle& style,
                                           const wxBrush* background, const wxPoint* offset,
                                           const wxSize* minimumSize) {
    ++renderCount_;
    // Measured on a graphics context like the one drawn on, so that both agree.
    wxBitmap measureBitmap(1, 1);
    wxMemoryDC measureMemory(measureBitmap);
    wxGCDC measureGraphics(measureMemory);
    dvDC measureDC(&measureGraphics);
    dvMath2D measureDisplay(&measureDC, style);

    const wxPoint origin = offset != nullptr ? *offset : wxPoint(0, 0);
    const SymExpression expression = value.GetExpression(GetAngleMode());
    const dvMathBox box(measureDisplay, expression, origin, dvMathBox::kTopLeft, style);
    const wxRect r = box.GetBoundingRect();
    measuredWidth_ = r.width;
    measuredHeight_ = r.height;

    wxSize size(r.width + origin.x, r.height + origin.y);
    if (minimumSize != nullptr) {
        size.x = std::max(size.x, minimumSize->x);
        size.y = std::max(size.y, minimumSize->y);
    }

    dvMathStyle drawStyle = style;
    dvDC* target = nullptr;
    if (background != nullptr) {
        target = &BeginOpaque(size, background);
    } else if (GetScreenDepth() < 16) {
        target = &BeginMasked(size, wxWHITE_BRUSH);
    } else {
        target = &BeginAlpha(size, style.GetDrawingColour());
        drawStyle.SetColour(*wxBLACK);
    }
    if (target->GetDC() != nullptr) {
        dvMath2D display(target, drawStyle);
        DrawMathBox(*target, display, box, drawStyle);
        Render();
    }
    RememberStyle(style);
}

}  // namespace qb
