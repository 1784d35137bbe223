/*
 * Lays out an expression or a tree as a box over a display made for the one call, then hands back
 * the box's rectangle or draws it through DrawMathBox. Measuring and centred drawing build their
 * boxes in the same way, so for the same context, point and style the measured rectangle is the
 * one drawn and recorded. Names take a path of their own: they are anchored at the top-left corner
 * and measured by the layout itself.
 */
#include "ui/notation/math_drawing.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include "engine/notation/editor/formula_editor.h"
#include "engine/numeric/s_region.h"
#include "ui/draw/dv_dc.h"
#include "ui/notation/math_2d.h"
#include "ui/notation/math_box.h"

namespace qb {

void DrawMathBox(dvDC& dc, dvMath2D& display, const dvMathBox& box, const dvMathStyle& style) {
    if (dc.IsDrawingEnabled()) {
        const wxColour colour = style.GetDrawingColour();
        wxPen pen(colour, 1, wxPENSTYLE_SOLID);
        pen.SetWidth(style.GetPenWidth());
        dc.SetPen(pen);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetTextForeground(colour);
    }
    const wxRect r = box.GetBoundingRect();
    // A text box with empty text and a typeset box without a layout draw nothing, yet their
    // rectangle is still recorded below.
    if (style.GetMode() == dvMathStyle::kTextMode) {
        if (!box.GetText().empty()) display.DrawText(box.GetText(), 0, r.x, r.y);
    } else if (FormulaEditor* layout = box.GetLayout()) {
        // Draw() is given just a position; the context comes from the current display, which
        // therefore has to be this one until the branch ends.
        const CurrentMathDisplay current(display);
        layout->Draw(r.x, r.y);
    }
    dc.GetShapeSet().AddSolidRect(r);
}

wxRect GetMathBoxRect(dvDC& dc, const SymExpression& expression, const wxPoint& anchor,
                      const dvMathStyle& style) {
    dvMath2D display(&dc, style);
    const dvMathBox box(display, expression, anchor, dvMathBox::kCentred, style);
    return box.GetBoundingRect();
}

wxSize GetMathSize(dvDC& dc, const SymExpression& expression, const dvMathStyle& style) {
    // The anchor moves the box without changing its size, so the origin serves.
    return GetMathBoxRect(dc, expression, wxPoint(0, 0), style).GetSize();
}

wxRect GetLayoutBoxRect(dvDC& dc, const MUIRef& tree, const wxPoint& anchor,
                        const dvMathStyle& style) {
    dvMath2D display(&dc, style);
    const dvMathBox box(display, tree, anchor, dvMathBox::kCentred, style);
    return box.GetBoundingRect();
}

wxSize GetLayoutSize(dvDC& dc, const MUIRef& tree, const dvMathStyle& style) {
    return GetLayoutBoxRect(dc, tree, wxPoint(0, 0), style).GetSize();
}

void DrawExpressionAt(dvDC& dc, const SymExpression& expression, const s_point& point,
                      const dvMathStyle& style) {
    dvMath2D display(&dc, style);
    const dvMathBox box(display, expression, RoundToPixel(point), dvMathBox::kCentred, style);
    // The rectangle is known only after the layout, so culling saves the drawing, not the
    // typesetting. Returning here also skips the recording that DrawMathBox would have done.
    if (dc.IsCulling()) {
        const wxRect r = box.GetBoundingRect();
        const s_point topLeft(HBReal(r.x), HBReal(r.y));
        // In reals: a box centred near the end of the int range must not overflow.
        const s_point bottomRight(HBReal(static_cast<double>(r.x) + r.width),
                                  HBReal(static_cast<double>(r.y) + r.height));
        if (!dc.GetViewRegion().IntersectsSegment(topLeft, bottomRight)) return;
    }
    DrawMathBox(dc, display, box, style);
}

void DrawExpressionCentred(dvDC& dc, const SymExpression& expression, const wxPoint& point,
                           const dvMathStyle& style) {
    dvMath2D display(&dc, style);
    const dvMathBox box(display, expression, point, dvMathBox::kCentred, style);
    DrawMathBox(dc, display, box, style);
}

void DrawLayoutCentred(dvDC& dc, const MUIRef& tree, const wxPoint& point,
                       const dvMathStyle& style) {
    dvMath2D display(&dc, style);
    const dvMathBox box(display, tree, point, dvMathBox::kCentred, style);
    DrawMathBox(dc, display, box, style);
}

void DrawTypesetName(dvDC& dc, const HBName& name, const wxPoint& topLeft, const wxFont* font,
                     const wxColour& colour) {
    const MUIRef tree = name.BuildLayout();
    if (!tree) return;
    dvMathStyle style;
    style.SetColour(colour);
    if (font != nullptr) style.SetFont(*font);
    dvMath2D display(&dc, style);
    if (!display.HasDC()) return;
    const CurrentMathDisplay current(display);
    FormulaEditor layout(tree);
    // Fills in the box sizes read below, so it has to run even while drawing is off.
    layout.Measure();
    dc.SetPen(wxPen(colour.IsOk() ? colour : *wxBLACK, 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (dc.IsDrawingEnabled()) layout.Draw(topLeft.x, topLeft.y);
    const MUIBox& box = layout.Root()->Box();
    // One pixel is added each way: a box 20 wide and 10 high at (5, 5) is recorded as 21 by 11
    // pixels.
    dc.GetShapeSet().AddSolidRect(wxRect(topLeft.x, topLeft.y, box.width + 1, box.height + 1));
}

}  // namespace qb
