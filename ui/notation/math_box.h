#pragma once

// A value or a typeset tree laid out and placed at a point: the typeset form held by its
// formula editor (or, in text mode, the plain text of the value), with its rectangle. The
// editing modes keep a box for the length of an edit; everything else makes one per
// measuring or drawing.

#include <memory>
#include <string>

#include <wx/gdicmn.h>

#include "engine/expr/sym_expression.h"
#include "engine/notation/layout/math_display_system.h"
#include "engine/notation/layout/mui_object.h"
#include "ui/notation/math_style.h"

namespace qb {

class FormulaEditor;
class dvMath2D;

// The text of the cached value of a scalar with that many significant digits.
std::wstring FormatRealValue(const SymScalar& value, int digits);
// By kind: a scalar's text; "(x,y)" of a vector's or point's components; else empty.
std::wstring FormatExpressionText(const SymExpression& expression, int digits);

class dvMathBox {
public:
    static constexpr int kCentred = 0;
    static constexpr int kTopLeft = 1;

    // Lays out the expression (the style's mode chooses the typeset form or the text) and
    // places it at the anchor by the alignment. Nothing is laid out without a DC under the
    // display or an object in the expression.
    dvMathBox(dvMath2D& display, const SymExpression& expression, const wxPoint& anchor,
              int alignment, const dvMathStyle& style);
    // The same for a typeset tree that is already built.
    dvMathBox(dvMath2D& display, const MUIRef& tree, const wxPoint& anchor, int alignment,
              const dvMathStyle& style);
    ~dvMathBox();
    dvMathBox(const dvMathBox&) = delete;

    // The typeset tree the first constructor lays out in typeset mode (null for an empty
    // expression).
    static MUIRef BuildValueLayout(const SymExpression& expression, const dvMathStyle& style);
    // A text that tells apart everything the first constructor would show differently
    // for the expression in the style's mode and digits (the tree's structure and texts,
    // or the plain text with its unit). The font and colour are not in it: they are
    // compared as the style.
    static std::wstring DescribeValue(const SymExpression& expression, const dvMathStyle& style);
    dvMathBox& operator=(const dvMathBox&) = delete;

    // Alignment 0 centres a box of the size on the point, 1 puts its top-left corner
    // there; any other leaves it where it was.
    void SetPosition(const wxSize& size, const wxPoint& point, int alignment);
    // The laid-out tree's size plus one pixel each way (or the stored size without a
    // tree), centred on the box's centre.
    wxRect GetBoundingRect() const;
    wxPoint GetCentre() const { return centre_; }
    // Makes the display current for as long as the answer lives, when the box has a
    // layout (null otherwise): an editing mode holds it while it edits through the box's
    // formula editor, and the previous display comes back when it lets go.
    std::unique_ptr<CurrentMathDisplay> MakeCurrent(dvMath2D& display) const;
    // The editor over the typeset tree; null in text mode or when nothing is shown.
    FormulaEditor* GetLayout() const { return layout_.get(); }
    const std::wstring& GetText() const { return text_; }

private:
    void LayOut(dvMath2D& display, const MUIRef& tree);

    std::unique_ptr<FormulaEditor> layout_;
    wxPoint centre_{0, 0};
    wxRect rect_{0, 0, 0, 0};
    std::wstring text_;
};

}  // namespace qb
