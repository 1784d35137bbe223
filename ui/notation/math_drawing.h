#pragma once

// Measuring and drawing typeset notation on a drawing context: expressions, typeset trees
// and names, laid out through a dvMath2D over the context. Every drawing records its box
// as a solid rectangle, also while drawing is off, so that the view can pick values and
// names by their rectangles.
//
// Each operation makes its display current only while it lays out or draws, and puts back
// the display that was current before: a display never outlives the call that made it.

#include <wx/font.h>
#include <wx/gdicmn.h>

#include "engine/expr/hb_name.h"
#include "engine/expr/sym_expression.h"
#include "engine/notation/layout/mui_object.h"
#include "engine/numeric/s_point.h"
#include "ui/notation/math_style.h"

namespace qb {

class dvDC;
class dvMath2D;
class dvMathBox;

// With drawing on: a solid pen of the style colour and width, the transparent brush and the
// text colour are set on the DC (and stay set). The box's text or tree is drawn at its
// rectangle's top-left corner, followed by the editor's shown caret or selection; the
// rectangle is recorded in any case.
void DrawMathBox(dvDC& dc, dvMath2D& display, const dvMathBox& box, const dvMathStyle& style);

// The rectangle of the expression's box centred on the point, and its size.
wxRect GetMathBoxRect(dvDC& dc, const SymExpression& expression, const wxPoint& anchor,
                      const dvMathStyle& style);
wxSize GetMathSize(dvDC& dc, const SymExpression& expression, const dvMathStyle& style);
// The same for a typeset tree.
wxRect GetLayoutBoxRect(dvDC& dc, const MUIRef& tree, const wxPoint& anchor,
                        const dvMathStyle& style);
wxSize GetLayoutSize(dvDC& dc, const MUIRef& tree, const dvMathStyle& style);

// Centred on the real device point (rounded to a pixel); with culling on, drawn only when
// the box's diagonal from top-left to bottom-right meets the view region.
void DrawExpressionAt(dvDC& dc, const SymExpression& expression, const s_point& point,
                      const dvMathStyle& style);
// Centred on the pixel, without culling.
void DrawExpressionCentred(dvDC& dc, const SymExpression& expression, const wxPoint& point,
                           const dvMathStyle& style);
void DrawLayoutCentred(dvDC& dc, const MUIRef& tree, const wxPoint& point,
                       const dvMathStyle& style);

// The typeset form of the name with its top-left corner at the point, in the font (the
// toolkit's normal font when null) and the DC's current text colour; a 1-pixel pen of the
// colour and the transparent brush stay set. The rectangle (point, width + 1, height + 1)
// is always recorded. Nothing happens for a name without a typeset form.
void DrawTypesetName(dvDC& dc, const HBName& name, const wxPoint& topLeft, const wxFont* font,
                     const wxColour& colour);

}  // namespace qb
