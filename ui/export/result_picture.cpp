/*
 * Typesets a result's value in two passes: a context on a one-pixel bitmap measures the
 * expression, then a bitmap of that size plus the margin on every side is cleared to white and
 * drawn on. Both passes take the same style, or the size measured would not fit what is drawn. An
 * empty expression, an unusable context or an empty size gives an invalid image.
 */
#include "ui/export/result_picture.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include "doc/items/display/display_kinds.h"
#include "doc/items/display/display_properties.h"
#include "doc/model/results/result.h"
#include "ui/draw/dv_dc.h"
#include "ui/notation/math_drawing.h"
#include "ui/notation/math_style.h"

namespace qb {

namespace {

constexpr int kPointSize = 12;

dvMathStyle PageStyle() {
    dvMathStyle style;
    style.SetColour(*wxBLACK);
    style.SetFont(wxFont(kPointSize, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    return style;
}

}  // namespace

wxImage RenderResultPicture(const ktResult& result) {
    const ktValuePtr value = result.GetValue();
    const SymExpression expression = value ? value.GetExpression() : SymExpression();
    if (expression.IsEmpty()) return wxImage();
    const int margin = std::max(0, ktDisplayProperties().GetLineWidth(kSelectionDisplayKind));
    const dvMathStyle style = PageStyle();
    wxSize size;
    {
        wxBitmap probe(1, 1);
        wxMemoryDC memory(probe);
        if (!memory.IsOk()) return wxImage();
        dvDC dc(&memory);
        size = GetMathSize(dc, expression, style);
    }
    if (size.x <= 0 || size.y <= 0) return wxImage();
    // A 40 by 20 expression with margin 3 gives 46 by 26, centred on (23, 13).
    wxBitmap bitmap(size.x + 2 * margin, size.y + 2 * margin, 24);
    {
        // The scope releases the bitmap from the context before ConvertToImage reads it.
        wxMemoryDC memory(bitmap);
        if (!memory.IsOk()) return wxImage();
        memory.SetBackground(*wxWHITE_BRUSH);
        memory.Clear();
        dvDC dc(&memory);
        DrawExpressionCentred(dc, expression, wxPoint(margin + size.x / 2, margin + size.y / 2), style);
    }
    return bitmap.ConvertToImage();
}

}  // namespace qb
