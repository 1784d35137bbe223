/*
 * Turns a value into a picture in two steps: its expression is laid out on a throwaway context to
 * learn the size, then drawn into a bitmap of that size. RenderFor may stop after the first step
 * and leave a closure that does the rest at the first copy. Both entry points end in
 * RenderLaidOut, and both leave the style's key behind for HasStyle.
 */
#include "ui/notation/math_image_buffer.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "doc/items/angle_mode.h"
#include "ui/notation/math_2d.h"
#include "ui/notation/math_box.h"
#include "ui/notation/math_drawing.h"
#include "ui/widgets/graphics/gcdc_ex.h"

namespace qb {

namespace {

// Where a value is measured: a graphics context like the one drawn on, so that both agree.
class MeasuringContext {
public:
    // Each member is built on the one before, so the declaration order below matters. One pixel is
    // enough, as nothing is drawn here.
    MeasuringContext() : bitmap_(1, 1), memory_(bitmap_), graphics_(memory_), dc_(&graphics_) {
        graphics_.GetImplEx(memory_);
    }
    dvDC& DC() { return dc_; }

private:
    wxBitmap bitmap_;
    wxMemoryDC memory_;
    wxGCDCEx graphics_;
    dvDC dc_;
};

}  // namespace

void ktMath2DImageBuffer::RenderExpression(const ktValuePtr& value, const dvMathStyle& style,
                                           const wxBrush* background, const wxPoint* offset,
                                           const wxSize* minimumSize) {
    RenderLaidOut(value.GetExpression(GetAngleMode()), style, background, offset, minimumSize);
}

void ktMath2DImageBuffer::RenderFor(const dvDC& dc, const ktValuePtr& value, const dvMathStyle& style) {
    const SymExpression expression = value.GetExpression(GetAngleMode());
    MeasuringContext measuring;
    dvMath2D measureDisplay(&measuring.DC(), style);
    const dvMathBox box(measureDisplay, expression, wxPoint(0, 0), dvMathBox::kTopLeft, style);
    const wxRect r = box.GetBoundingRect();
    if (!IsWorthDeferring(dc, r.GetSize())) {
        RenderLaidOut(expression, style, nullptr, nullptr, nullptr);
        return;
    }
    // Set here as well, so that GetMeasuredSize() answers while the picture is still waiting.
    measuredWidth_ = r.width;
    measuredHeight_ = r.height;
    // The drawing keeps the expression, not the value: the value set drops the picture
    // when the value goes, which a value held here would never do.
    Defer(r.GetSize(), [expression, style](ktImageBuffer& self) {
        static_cast<ktMath2DImageBuffer&>(self).RenderLaidOut(expression, style, nullptr, nullptr, nullptr);
    });
    RememberStyle(style);
}

void ktMath2DImageBuffer::RenderLaidOut(const SymExpression& expression, const dvMathStyle& style,
                                        const wxBrush* background, const wxPoint* offset,
                                        const wxSize* minimumSize) {
    // Counted here and not in RenderFor: a deferred value stays at 0 until its picture is made.
    ++renderCount_;
    MeasuringContext measuring;
    dvMath2D measureDisplay(&measuring.DC(), style);

    const wxPoint origin = offset != nullptr ? *offset : wxPoint(0, 0);
    const dvMathBox box(measureDisplay, expression, origin, dvMathBox::kTopLeft, style);
    const wxRect r = box.GetBoundingRect();
    measuredWidth_ = r.width;
    measuredHeight_ = r.height;

    // A 40 by 20 box at offset (10, 5) needs 50 by 25 pixels; a minimum of (200, 10) then widens
    // it to 200 by 25.
    wxSize size(r.width + origin.x, r.height + origin.y);
    if (minimumSize != nullptr) {
        size.x = std::max(size.x, minimumSize->x);
        size.y = std::max(size.y, minimumSize->y);
    }

    // A copy, because the alpha branch draws in black while the key remembered at the end must
    // hold the caller's colour. With black remembered, a red value would fail HasStyle at every
    // paint.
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
    if (target->HasDC()) {
        dvMath2D display(target, drawStyle);
        DrawMathBox(*target, display, box, drawStyle);
        Render();
    }
    RememberStyle(style);
}

}  // namespace qb
