/*
 * Wraps one child in a root sign or in brackets. Each Measure sizes the child first, asks the
 * display for glyphs that fit it, and then shifts the child's box to make room; Draw repeats the
 * absolute position and paints the glyphs around the child. Placement, cursor movement and hit
 * testing are shared in the base class, while the bracket kinds vary the parentheses through
 * virtual size and draw hooks.
 */
#include "engine/notation/layout/mui_unary_object.h"

#include <utility>

#include "engine/notation/layout/math_display_system.h"
#include "engine/notation/layout/mui_aligners.h"

namespace qb {

MUIUnaryObject::MUIUnaryObject(MUIRef child) : child_(child ? std::move(child) : MUIRef()) {}

void MUIUnaryObject::Place(int32_t level, int32_t x, int32_t y) {
    SetPlaced(level, x, y);
    // The child keeps the parent's level, matching the level that the Measure and Draw methods
    // here pass down.
    child_->Place(level, Box().absX, Box().absY);
}

int32_t MUIUnaryObject::MoveCursor(MUICursor& cursor, int32_t direction, bool descend) const {
    // The child is passed twice because it is the one to enter from either side.
    if (IsOnThis(cursor)) return EnterFromOutside(cursor, direction, child_, child_);
    if (!child_->ContainsCursor(cursor)) return kMUINotInside;
    const int32_t answer = child_->MoveCursor(cursor, direction, descend);
    if (answer != kMUIAtEdge) return answer;
    if (direction == kMUILeft) {
        cursor = MUICursor(Self(), 0);
        return kMUIMoved;
    }
    if (direction == kMUIRight) {
        cursor = MUICursor(Self(), 1);
        return kMUIMoved;
    }
    // With a single child there is nothing above or below to go to, so vertical moves are left to
    // the caller.
    return kMUIAtEdge;
}

MUISelection MUIUnaryObject::SelectRange(const MUICursor& a, const MUICursor& b) const {
    return CompositeSelectRange(a, b);
}

void MUIUnaryObject::LiftCursor(MUICursor& cursor, int32_t direction) const {
    CompositeLiftCursor(cursor, direction);
}

// The child owns its left edge but not its right one: for a child from 108 to 132, x = 107 gives
// position 0, 108 to 131 go to the child, and 132 gives position 1. A click on a bracket or root
// sign therefore lands outside the child.
MUICursor MUIUnaryObject::HitTest(int32_t x, int32_t y) const {
    if (x < child_->Box().absX) return MUICursor(Self(), 0);
    if (x < child_->Box().Right()) return child_->HitTest(x, y);
    return MUICursor(Self(), 1);
}

// --- Roots ---------------------------------------------------------------------------

void MUISqrt::Measure(int32_t level) {
    MUIBox& box = Box();
    box.x = 0;
    box.y = 0;
    Child()->Measure(level);
    MUIBox& radicand = Child()->Box();
    int32_t width = box.width;
    int32_t height = box.height;
    ActiveMathDisplay().GetRadicalMetrics(level, radicand.width, radicand.height, offsetX_,
                                          offsetY_, width, height);
    // Must follow the child's Measure, which may reset its own offset, as a string does.
    radicand.x = offsetX_;
    radicand.y = offsetY_;
    box.width = width;
    box.height = height;
    // The axis follows the radicand and not the middle of the whole root: a radicand axis of 8
    // moved down by 3 gives 11, so neighbours in a row line up with the content.
    box.axis = radicand.axis + offsetY_;
}

void MUISqrt::Draw(int32_t level, int32_t x, int32_t y) {
    MUIBox& box = Box();
    box.absX = x + box.x;
    box.absY = y + box.y;
    ActiveMathDisplay().DrawRadical(level, box.absX, box.absY, box.width, box.height);
    Child()->Draw(level, box.absX, box.absY);
}

std::wstring MUISqrt::ToLinearText() const { return L"sqrt(" + Child()->ToLinearText() + L")"; }

std::wstring MUISqrt::ToMathML() const { return L"<msqrt>" + Child()->ToMathML() + L"</msqrt>"; }

// --- Brackets ------------------------------------------------------------------------

void MUIParentheses::Measure(int32_t level) {
    MUIBox& box = Box();
    box.x = 0;
    box.y = 0;
    Child()->Measure(level);
    MUIBox& content = Child()->Box();
    // Cleared so that offsets from an earlier pass do not carry over.
    opening_ = MUIBox();
    BracketSize(level, content.width, content.height, opening_.width, opening_.height);
    // Both brackets take the size of a single BracketSize call. The copy is made before alignment,
    // while the offset is still zero.
    closing_ = opening_;
    MUIBox inner;
    // Vertical centring comes first; the row alignment below then sets opening, content and
    // closing side by side, using inner for the first two.
    CenterVertically(content, opening_, inner);
    CenterVertically(inner, closing_, box);
    const RowAligner besides(0);
    besides.Align(opening_, content, inner);
    if (HasClosing()) {
        besides.Align(inner, closing_, box);
    } else {
        // Without a closing bracket the first two parts are the whole object. Only size and axis
        // are copied, so the box keeps its own position.
        box.width = inner.width;
        box.height = inner.height;
        box.axis = inner.axis;
    }
}

void MUIParentheses::Draw(int32_t level, int32_t x, int32_t y) {
    MUIBox& box = Box();
    box.absX = x + box.x;
    box.absY = y + box.y;
    // Bracket offsets are added here, whereas the child receives the bare corner and adds its own
    // offset.
    DrawOpening(level, box.absX + opening_.x, box.absY + opening_.y, opening_.width,
                opening_.height);
    Child()->Draw(level, box.absX, box.absY);
    if (HasClosing()) {
        DrawClosing(level, box.absX + closing_.x, box.absY + closing_.y, closing_.width,
                    closing_.height);
    }
}

void MUIParentheses::BracketSize(int32_t level, int32_t contentWidth, int32_t contentHeight,
                                 int32_t& width, int32_t& height) const {
    ActiveMathDisplay().GetLeftParenSize(level, contentWidth, contentHeight, width, height);
}

void MUIParentheses::DrawOpening(int32_t level, int32_t x, int32_t y, int32_t width,
                                 int32_t height) const {
    ActiveMathDisplay().DrawLeftParen(level, x, y, width, height);
}

void MUIParentheses::DrawClosing(int32_t level, int32_t x, int32_t y, int32_t width,
                                 int32_t height) const {
    ActiveMathDisplay().DrawRightParen(level, x, y, width, height);
}

std::wstring MUIParentheses::ToLinearText() const { return L"(" + Child()->ToLinearText() + L")"; }

std::wstring MUIParentheses::ToMathML() const {
    // mfenced without attributes stands for round brackets.
    return L"<mfenced>" + Child()->ToMathML() + L"</mfenced>";
}

void MUIAbs::BracketSize(int32_t level, int32_t contentWidth, int32_t contentHeight, int32_t& width,
                         int32_t& height) const {
    ActiveMathDisplay().GetBarSize(level, contentWidth, contentHeight, width, height);
}

void MUIAbs::DrawOpening(int32_t level, int32_t x, int32_t y, int32_t width, int32_t height) const {
    // The bar sits mid-glyph, and DrawClosing mirrors it: for a width of 5 the opening bar is at x
    // + 2 and the closing one at x + 3, each 2 pixels from its outer edge.
    ActiveMathDisplay().DrawBar(level, x + width / 2, y, height);
}

void MUIAbs::DrawClosing(int32_t level, int32_t x, int32_t y, int32_t width, int32_t height) const {
    ActiveMathDisplay().DrawBar(level, x + width - width / 2, y, height);
}

std::wstring MUIAbs::ToLinearText() const { return L"abs(" + Child()->ToLinearText() + L")"; }

std::wstring MUIAbs::ToMathML() const {
    return L"<mfenced open = '|' close = '|'>" + Child()->ToMathML() + L"</mfenced>";
}

// The brace's size is the display's second bracket size (the right-bracket slot, which
// by default answers the left bracket's size).
void MUIPiecewise::BracketSize(int32_t level, int32_t contentWidth, int32_t contentHeight,
                               int32_t& width, int32_t& height) const {
    ActiveMathDisplay().GetRightParenSize(level, contentWidth, contentHeight, width, height);
}

// No DrawClosing is needed beside this, because HasClosing is false and Draw then skips that call.
void MUIPiecewise::DrawOpening(int32_t level, int32_t x, int32_t y, int32_t width,
                               int32_t height) const {
    ActiveMathDisplay().DrawLeftBrace(level, x, y, width, height);
}

std::wstring MUIPiecewise::ToLinearText() const {
    return L"piecewise(" + Child()->ToLinearText() + L")";
}

std::wstring MUIPiecewise::ToMathML() const {
    return L"<mfenced open = '|' close = '|'>" + Child()->ToMathML() + L"</mfenced>";
}

}  // namespace qb
