#pragma once

// Typeset values drawn from cached bitmaps, and the small off-screen renderings of names and
// texts. A drawing context that holds a value buffer set draws a value by copying the
// value's bitmap, typesetting it only when the bitmap is new or was rendered in another
// style (or angle mode); without a set, values are typeset directly.

#include <memory>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "doc/model/results/value_object.h"
#include "engine/expr/hb_name.h"
#include "engine/notation/layout/mui_object.h"
#include "ui/notation/math_style.h"

namespace qb {

class dvDC;
class ktImageBuffer;

// The value's buffer in the DC's set, in either mode: a found buffer of another style is
// reset; without a found one a new empty buffer is stored in the set. Empty without a set or
// without a value.
std::shared_ptr<ktImageBuffer> GetCachedExpressionBuffer(dvDC& dc, const ktValuePtr& value,
                                                         const dvMathStyle& style);
// Renders the value's buffer when it is empty, then copies it centred on the point; without
// a usable buffer the value is typeset directly.
void DrawExpression(dvDC& dc, const ktValuePtr& value, const wxPoint& centre,
                    const dvMathStyle& style);
// The value's bitmap, rendered when it is new; null when the value is typeset directly
// (no set on the DC, or nothing to draw).
std::shared_ptr<ktImageBuffer> GetExpressionPicture(dvDC& dc, const ktValuePtr& value,
                                                    const dvMathStyle& style);
// The size of the value's bitmap (rendering it when needed), else of its typeset box.
wxSize GetExpressionSize(dvDC& dc, const ktValuePtr& value, const dvMathStyle& style);

// The typeset name drawn at (0, 0) on the bitmap, in the font (the normal font when null)
// and colour, after clearing with the background brush when one is given.
void RenderTypesetNameToBitmap(wxBitmap& bitmap, const HBName& name, const wxFont* font,
                               const wxColour& colour, const wxBrush* background);
// The same for a plain text.
void RenderTextToBitmap(wxBitmap& bitmap, const wxString& text, const wxFont* font,
                        const wxColour& colour, const wxBrush* background);
// The laid-out size plus one pixel each way, measured off screen; (0, 0) for a name without
// a typeset form or an empty tree.
wxSize MeasureTypesetName(const HBName& name, const wxFont* font);
wxSize MeasureTypesetLayout(const MUIRef& tree, const wxFont* font);

}  // namespace qb
