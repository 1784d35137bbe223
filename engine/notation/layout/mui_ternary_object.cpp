/*
 * Lays out, draws and navigates a big operator: two limits stacked around a symbol, with the body
 * to the right. Measure sets the children's offsets and symbol_ relative to this object's box,
 * Place and Draw add the absolute corner, and cursor movement and hit testing read the resulting
 * boxes. The integral reuses all of this and replaces only the symbol hooks, the kind and the text
 * output. Cursor position 0 is before the whole object and position 1 after it.
 */
#include "engine/notation/layout/mui_ternary_object.h"

#include <algorithm>

#include "engine/notation/layout/math_display_system.h"
#include "engine/notation/layout/mui_aligners.h"
#include "engine/notation/layout/mui_functional.h"

namespace qb {

MUITernaryObject::MUITernaryObject(MUIRef upper, MUIRef lower, MUIRef body)
    : upper_(upper ? std::move(upper) : MUIRef()),
      lower_(lower ? std::move(lower) : MUIRef()),
      body_(body ? std::move(body) : MUIRef()) {}

// MoveCursor depends on this numbering: 0 is the upper limit, 1 the lower, and whatever else is
// asked for answers the body.
const MUIRef& MUITernaryObject::ChildAt(int32_t index) const {
    if (index == 0) return upper_;
    return index == 1 ? lower_ : body_;
}

void MUITernaryObject::ApplyToChildren(MUIFunctional& functional) {
    functional.Apply(upper_);
    functional.Apply(lower_);
    functional.Apply(body_);
}

// --- Geometry ------------------------------------------------------------------------

void MUISummation::Measure(int32_t level) {
    MUIBox& box = Box();
    box.x = 0;
    box.y = 0;
    // The limits are measured one level deeper than the body. Place and Draw must pass the same
    // levels, or the drawn sizes would no longer match the boxes.
    Upper()->Measure(level + 1);
    Lower()->Measure(level + 1);
    Body()->Measure(level);
    MUIBox& upper = Upper()->Box();
    MUIBox& lower = Lower()->Box();
    MUIBox& body = Body()->Box();
    // Cleared on every pass, because the steps below add to the symbol's offset and would
    // otherwise pile up on the previous layout.
    symbol_ = MUIBox();
    ActiveMathDisplay().GetSumSignSize(level, symbol_.width, symbol_.height);

    // The upper limit above the symbol.
    CenterHorizontally(upper, symbol_, box);
    ColumnAligner(0).Align(upper, symbol_, box);
    // The lower limit below that group, both centred on the wider.
    const int32_t group = box.width;
    // With a group 20 wide and a lower limit 30 wide, the upper limit and the symbol move right by
    // 5 and the column becomes 30 wide. In the opposite case only the lower limit moves.
    if (lower.width > group) {
        const int32_t shift = (lower.width - group) / 2;
        upper.x += shift;
        symbol_.x += shift;
        box.width = lower.width;
    } else {
        lower.x += (group - lower.width) / 2;
    }
    MUIBox column = box;
    ColumnAligner(0).Align(column, lower, box);
    // Measured from the column's top: an upper limit 12 high over a symbol 20 high puts the axis
    // at 10 + 12 = 22.
    box.axis = symbol_.height / 2 + upper.height;
    // The body after the column, its axis on the symbol's centre line.
    RowAligner(0).Align(box, body, box);
    column = box;
    AlignAxes(column, body, box);
    // A body reaching above the upper limit pushes everything down.
    const int32_t top = std::min(upper.y, body.y);
    // For a body at y = -6, subtracting top adds 6 to every offset, to the axis and to the height,
    // so the body starts at 0 and the relative positions are kept.
    if (top < 0) {
        symbol_.y -= top;
        upper.y -= top;
        lower.y -= top;
        body.y -= top;
        box.axis -= top;
        box.height -= top;
    }
}

// SetPlaced comes first because the children are placed from this box's absolute corner. The
// symbol is no child; its offset is added in Draw.
void MUISummation::Place(int32_t level, int32_t x, int32_t y) {
    SetPlaced(level, x, y);
    Upper()->Place(level + 1, Box().absX, Box().absY);
    Lower()->Place(level + 1, Box().absX, Box().absY);
    Body()->Place(level, Box().absX, Box().absY);
}

void MUISummation::Draw(int32_t level, int32_t x, int32_t y) {
    MUIBox& box = Box();
    box.absX = x + box.x;
    box.absY = y + box.y;
    SetLevel(level);
    Upper()->Draw(level + 1, box.absX, box.absY);
    Lower()->Draw(level + 1, box.absX, box.absY);
    // The virtual call lets the integral draw its own sign through this same method.
    DrawSymbol(level, box.absX + symbol_.x, box.absY + symbol_.y);
    Body()->Draw(level, box.absX, box.absY);
}

int32_t MUISummation::SymbolHeight(int32_t) const { return ActiveMathDisplay().GetSumSignHeight(); }

void MUISummation::DrawSymbol(int32_t level, int32_t x, int32_t y) const {
    ActiveMathDisplay().DrawSumSign(level, x, y);
}

int32_t MUIIntegration::SymbolHeight(int32_t) const {
    return ActiveMathDisplay().GetIntegralSignHeight();
}

void MUIIntegration::DrawSymbol(int32_t level, int32_t x, int32_t y) const {
    ActiveMathDisplay().DrawIntegralSign(level, x, y);
}

// --- Cursor --------------------------------------------------------------------------

const MUIRef& MUISummation::WiderLimit() const {
    // On equal widths the lower limit is chosen.
    return Lower()->Box().width < Upper()->Box().width ? Upper() : Lower();
}

// The child holding the cursor tries the move first. Only when it answers kMUIAtEdge does this
// object carry the cursor to a sibling or to its own position 0 or 1; other answers are passed on
// unchanged.
int32_t MUISummation::MoveCursor(MUICursor& cursor, int32_t direction, bool descend) const {
    if (IsOnThis(cursor)) return EnterFromOutside(cursor, direction, WiderLimit(), Body());
    const int32_t child = ChildHolding(cursor);
    if (child < 0) return kMUINotInside;
    const int32_t answer = ChildAt(child)->MoveCursor(cursor, direction, descend);
    if (answer != kMUIAtEdge) return answer;

    if (child == 2) {  // the body
        switch (direction) {
            case kMUIUp:
                EnterAtEnd(cursor, Upper());
                return kMUIMoved;
            case kMUIDown:
                EnterAtEnd(cursor, Lower());
                return kMUIMoved;
            case kMUILeft:
                EnterAtEnd(cursor, WiderLimit());
                return kMUIMoved;
            default:
                cursor = MUICursor(Self(), 1);
                return kMUIMoved;
        }
    }
    const bool upper = child == 0;
    if (direction == kMUILeft) {
        cursor = MUICursor(Self(), 0);
        return kMUIMoved;
    }
    if (direction == kMUIRight) {
        EnterAtStart(cursor, Body());
        return kMUIMoved;
    }
    // Crossing between the limits keeps the caret's x: the other limit is hit-tested at that x, so
    // the cursor lands on the nearest boundary instead of at an end.
    if ((upper && direction == kMUIDown) || (!upper && direction == kMUIUp)) {
        int32_t x = 0;
        int32_t top = 0;
        int32_t bottom = 0;
        cursor.GetCaretLine(x, top, bottom);
        cursor = upper ? Lower()->HitTest(x, bottom) : Upper()->HitTest(x, top);
        return kMUIMoved;
    }
    // Up from the upper limit and down from the lower one end here, leaving the move to the
    // caller.
    return kMUIAtEdge;
}

MUISelection MUISummation::SelectRange(const MUICursor& a, const MUICursor& b) const {
    return CompositeSelectRange(a, b);
}

void MUISummation::LiftCursor(MUICursor& cursor, int32_t direction) const {
    CompositeLiftCursor(cursor, direction);
}

MUICursor MUISummation::HitTest(int32_t x, int32_t y) const {
    if (x < std::min(Upper()->Box().absX, Lower()->Box().absX)) return MUICursor(Self(), 0);
    if (x >= Body()->Box().Right()) return MUICursor(Self(), 1);
    if (x < Body()->Box().absX) {
        // Left of the body, the border between the limits is halfway between them: with the upper
        // one ending at 40 and the lower one starting at 60, y = 49 goes to the upper and y = 50
        // to the lower.
        if (y < (Upper()->Box().Bottom() + Lower()->Box().absY) / 2) {
            return Upper()->HitTest(x, y);
        }
        return Lower()->HitTest(x, y);
    }
    return Body()->HitTest(x, y);
}

// --- Text ----------------------------------------------------------------------------

std::wstring MUISummation::ToLinearText() const {
    return L"sum(" + Body()->ToLinearText() + L"," + Lower()->ToLinearText() + L"," +
           Upper()->ToLinearText() + L")";
}

std::wstring MUISummation::ToMathML() const {
    // munderover takes its children by position as base, under, over, so the lower limit has to
    // come before the upper one.
    return L"<mrow><munderover><mo>&sum;</mo> " + Lower()->ToMathML() + Upper()->ToMathML() +
           L"</munderover> " + Body()->ToMathML() + L"</mrow>";
}

std::wstring MUIIntegration::ToLinearText() const {
    return L"integrate(" + Body()->ToLinearText() + L"," + Lower()->ToLinearText() + L"," +
           Upper()->ToLinearText() + L")";
}

// A non-virtual overload, so the caller needs the concrete integral type to reach it.
std::wstring MUIIntegration::ToLinearText(const std::wstring& variable) const {
    return L"integrate(" + Body()->ToLinearText() + L"," + variable + L"," +
           Lower()->ToLinearText() + L"," + Upper()->ToLinearText() + L")";
}

std::wstring MUIIntegration::ToMathML() const {
    return L"<mrow><munderover><mo>&int;</mo>" + Lower()->ToMathML() + Upper()->ToMathML() +
           L" </munderover> " + Body()->ToMathML() + L"</mrow>";
}

}  // namespace qb
