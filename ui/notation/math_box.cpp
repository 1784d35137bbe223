/*
 * Turns a value or a ready typeset tree into a box with a size and a place. In text mode the value
 * becomes a plain string measured directly on the display; otherwise a layout tree is built, given
 * its unit, handed to a formula editor and measured while the display is current. Either way the
 * size is found first and SetPosition then fixes the rectangle and centre. DescribeValue goes
 * through the same formatting and tree building, so its text follows what a box would show.
 */
#include "ui/notation/math_box.h"

#include "engine/expr/layout_options.h"
#include "engine/notation/editor/formula_editor.h"
#include "engine/notation/layout/mui_array.h"
#include "ui/notation/math_2d.h"

namespace qb {

std::wstring FormatRealValue(const SymScalar& value, int digits) {
    return value.Value().ToString(digits);
}

std::wstring FormatExpressionText(const SymExpression& expression, int digits) {
    switch (expression.Kind()) {
        case kSymExpressionScalar:
            return FormatRealValue(expression.AsScalar(), digits);
        case kSymExpressionVector:
        case kSymExpressionPoint: {
            const SymGeometryValueFactory* geometry = RegisteredSymGeometryValueFactory();
            SymScalar x(nullptr);
            SymScalar y(nullptr);
            // A missing factory, a missing callback or a failed lookup all give empty text, which
            // callers take as nothing to show and leave without a unit.
            if (geometry == nullptr || geometry->coordinates == nullptr ||
                !geometry->coordinates(*expression.Object(), x, y))
                return std::wstring();
            return L"(" + FormatRealValue(x, digits) + L"," + FormatRealValue(y, digits) + L")";
        }
        default:
            return std::wstring();
    }
}

namespace {

// The typeset value followed by its unit. A sum or difference is bracketed first, so that
// the unit is read as applying to the whole value and not to its last term.
MUIRef AppendUnitLayout(const MUIRef& tree, const SymExpression& expression, const std::wstring& unit) {
    // A null tree stays null, so callers can still tell that there is nothing to lay out.
    if (!tree || unit.empty()) return tree;
    MUIRef value = tree;
    if (expression.Kind() == kSymExpressionScalar) {
        const NodeTag tag = expression.AsScalar().Tag();
        // x+1 with the unit cm becomes (x+1)cm, while a product or a single number takes the unit
        // without brackets. Only scalars are tested, as only they have a tag to read.
        if (tag == NodeTag::Sum || tag == NodeTag::Difference || tag == NodeTag::BinarySum)
            value = value->Parenthesize();
    }
    return value->Concatenate(MakeStringLayout(unit));
}

}  // namespace

dvMathBox::dvMathBox(dvMath2D& display, const SymExpression& expression, const wxPoint& anchor,
                     int alignment, const dvMathStyle& style) {
    // The box still gets its anchor but has no size, no layout and no text.
    if (!display.HasDC() || expression.IsEmpty()) {
        SetPosition(wxSize(0, 0), anchor, alignment);
        return;
    }
    if (style.GetMode() == dvMathStyle::kTextMode) {
        text_ = FormatExpressionText(expression, style.GetDigitCount());
        // The unit is added only to a value that produced text, so a failed format does not show a
        // lone unit.
        if (!text_.empty()) text_ += style.GetUnit();
        int32_t width = 0;
        int32_t height = 0;
        display.GetTextExtent(text_, 0, width, height);
        SetPosition(wxSize(width, height), anchor, alignment);
        return;
    }
    LayOut(display, BuildValueLayout(expression, style));
    // LayOut has stored only the size; this call turns it into a placed rectangle. For a null tree
    // the size is still 0 by 0.
    SetPosition(rect_.GetSize(), anchor, alignment);
}

MUIRef dvMathBox::BuildValueLayout(const SymExpression& expression, const dvMathStyle& style) {
    // Must come before the object is dereferenced below.
    if (expression.IsEmpty()) return MUIRef();
    LayoutOptions options;
    options.showDefinitions = style.GetLayoutOption() != 0;
    options.degrees = false;
    options.digits = style.GetDigitCount();
    options.writeVariableValues = true;
    return AppendUnitLayout(expression.Object()->BuildLayout(options), expression, style.GetUnit());
}

namespace {

// Every node of a typeset tree by its kind, with the text of the leaves and the children
// in order: two trees with one description are drawn alike in one style.
void DescribeLayout(const MUIObject& node, std::wstring& out) {
    // A node of kind 5 with two leaves of kind 3 reading x and y gives 5{3{x},3{y},}. The braces
    // keep nesting apart, so the same leaves grouped differently give different texts.
    out += std::to_wstring(node.Kind());
    // An array's cells are its children; its shape is its own.
    if (const auto* array = dynamic_cast<const MUIArray*>(&node))
        out += L'[' + std::to_wstring(array->Rows()) + L'x' + std::to_wstring(array->Columns()) + L']';
    out += L'{';
    const int32_t children = node.ChildCount();
    if (children == 0) out += node.ToLinearText();
    for (int32_t i = 0; i < children; ++i) {
        if (const MUIRef& child = node.ChildAt(i)) DescribeLayout(*child, out);
        // Written for a null child too, so an empty slot keeps its place and the children after it
        // are not mistaken for earlier ones.
        out += L',';
    }
    out += L'}';
}

}  // namespace

std::wstring dvMathBox::DescribeValue(const SymExpression& expression, const dvMathStyle& style) {
    if (expression.IsEmpty()) return std::wstring();
    if (style.GetMode() == dvMathStyle::kTextMode) {
        const std::wstring text = FormatExpressionText(expression, style.GetDigitCount());
        // The prefix keeps a plain text from matching a typeset description, and the unit is left
        // off an empty text just as the constructor does.
        return text.empty() ? std::wstring(L"text:") : L"text:" + text + style.GetUnit();
    }
    std::wstring description = L"typeset:";
    if (const MUIRef tree = BuildValueLayout(expression, style)) DescribeLayout(*tree, description);
    return description;
}

dvMathBox::dvMathBox(dvMath2D& display, const MUIRef& tree, const wxPoint& anchor,
                     int alignment, const dvMathStyle&) {
    // Without a DC or a tree the size stays 0 by 0, and the box is still placed at the anchor.
    if (display.HasDC()) LayOut(display, tree);
    SetPosition(rect_.GetSize(), anchor, alignment);
}

dvMathBox::~dvMathBox() = default;

void dvMathBox::LayOut(dvMath2D& display, const MUIRef& tree) {
    if (!tree) return;
    // Must be in place before the editor is made and measured, because the tree measures itself
    // through the current display. It lasts until this method returns; later work on the layout
    // needs MakeCurrent.
    const CurrentMathDisplay current(display);
    layout_ = std::make_unique<FormulaEditor>(tree);
    layout_->Measure();
    const MUIBox& box = layout_->Root()->Box();
    rect_.SetSize(wxSize(box.width + 1, box.height + 1));
}

void dvMathBox::SetPosition(const wxSize& size, const wxPoint& point, int alignment) {
    // Halves are truncated: 21 by 11 centred on (100,50) gives a rectangle from (90,45), and the
    // centre is kept as the exact point given.
    if (alignment == kCentred) {
        rect_ = wxRect(point.x - size.x / 2, point.y - size.y / 2, size.x, size.y);
        centre_ = point;
    } else if (alignment == kTopLeft) {
        rect_ = wxRect(point, size);
        // Uses the same truncated halves as GetBoundingRect, so subtracting them there gives back
        // the same corner: 21 by 11 at (100,50) has its centre at (110,55).
        centre_ = wxPoint(point.x + size.x / 2, point.y + size.y / 2);
    } else {
        rect_ = wxRect(0, 0, 0, 0);
        centre_ = wxPoint(0, 0);
    }
}

std::unique_ptr<CurrentMathDisplay> dvMathBox::MakeCurrent(dvMath2D& display) const {
    if (!layout_) return nullptr;
    return std::make_unique<CurrentMathDisplay>(display);
}

wxRect dvMathBox::GetBoundingRect() const {
    wxSize size = rect_.GetSize();
    if (layout_) {
        // The size is read from the tree at each call and not from rect_, so a tree measured again
        // during an edit reports its new size around the unchanged centre.
        const MUIBox& box = layout_->Root()->Box();
        size = wxSize(box.width + 1, box.height + 1);
    }
    return wxRect(centre_.x - size.x / 2, centre_.y - size.y / 2, size.x, size.y);
}

}  // namespace qb
