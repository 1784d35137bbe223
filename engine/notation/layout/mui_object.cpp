/*
 * Supplies caret and selection values and the default behaviour of an object seen from outside as
 * one piece, with position 0 in front and 1 behind. Joins build a row or hand the work to an
 * existing one. Placing adds the parent's device position to the measured offset, and the caret
 * code reads the placed box. ChildHolding and ContainsCursor call each other to search the tree,
 * and the composite helpers build on that search.
 */
#include "engine/notation/layout/mui_object.h"

#include <algorithm>
#include <utility>

#include "engine/notation/layout/mui_functional.h"
#include "engine/notation/layout/mui_linear_object.h"
#include "engine/notation/layout/mui_string.h"
#include "engine/notation/layout/mui_unary_object.h"

namespace qb {

// --- Cursor and selection ------------------------------------------------------------

MUICursor::MUICursor() = default;
MUICursor::MUICursor(MUIRef o, int32_t p) : object(std::move(o)), position(p) {}

// The caret spans the whole box, so the y from CursorPoint is not used, and x keeps the caller's
// value if the object does not answer the position.
void MUICursor::GetCaretLine(int32_t& x, int32_t& top, int32_t& bottom) const {
    int32_t y = 0;
    object->CursorPoint(position, x, y);
    top = object->Box().absY;
    bottom = object->Box().Bottom();
}

MUISelection::MUISelection() = default;
MUISelection::MUISelection(MUIRef o, int32_t a, int32_t b)
    : object(std::move(o)), start(std::min(a, b)), end(std::max(a, b)) {}

void MUISelection::GetRect(int32_t& xFrom, int32_t& top, int32_t& xTo, int32_t& bottom) const {
    int32_t y = 0;
    object->CursorPoint(start, xFrom, y);
    object->CursorPoint(end, xTo, y);
    top = object->Box().absY;
    bottom = object->Box().Bottom();
}

// Tail comes first and renumbers from 0, so Head takes a length and not end. For 1 to 4 in "ab", a
// fraction and "cd", Tail(1) leaves "b", the fraction and "cd", and Head(3) keeps "b", the
// fraction and "c".
MUIRef MUISelection::Extract() const { return object->Tail(start)->Head(end - start); }

// --- Structure -----------------------------------------------------------------------

MUIRef MUIObject::Head(int32_t position) const {
    // The object cannot be cut: above 0 Head gives all of it and Tail an empty string, at 0 the
    // reverse, so the two together make up the whole.
    return position > 0 ? Self() : MakeStringLayout(std::wstring());
}

MUIRef MUIObject::Tail(int32_t position) const {
    return position > 0 ? MakeStringLayout(std::wstring()) : Self();
}

MUIRef MUIObject::Append(const MUIRef& other) const {
    // Letting the row add this object keeps one flat row; a new pair would nest that row as a
    // single item.
    if (other->Kind() == kMUIKindLinear) return other->Prepend(Self());
    return MUIRef(new MUILinearObject(Self(), other));
}

MUIRef MUIObject::Prepend(const MUIRef& other) const {
    if (other->Kind() == kMUIKindLinear) return other->Append(Self());
    return MUIRef(new MUILinearObject(other, Self()));
}

MUIRef MUIObject::AppendText(const MUIRef& text) const { return Append(text); }
MUIRef MUIObject::PrependText(const MUIRef& text) const { return Prepend(text); }

MUIRef MUIObject::Parenthesize() const { return MUIRef(new MUIParentheses(Self())); }

MUIRef MUIObject::Concatenate(const MUIRef& other) const {
    if (other->IsEmpty()) return Self();
    // The one-item row lets the row's own rules decide whether the other side is spliced in or
    // added.
    return MUIRef(new MUILinearObject(Self()))->Concatenate(other);
}

// --- Geometry ------------------------------------------------------------------------

void MUIObject::Measure(int32_t) {
    // Only the offset is reset here. A parent writes the real one after measuring its children;
    // the reverse order would lose it.
    box_.x = 0;
    box_.y = 0;
}

void MUIObject::Place(int32_t level, int32_t x, int32_t y) { SetPlaced(level, x, y); }

void MUIObject::SetPlaced(int32_t level, int32_t x, int32_t y) {
    box_.absX = x + box_.x;
    box_.absY = y + box_.y;
    level_ = level;
}

// --- Children ------------------------------------------------------------------------

const MUIRef& MUIObject::ChildAt(int32_t) const {
    // Objects without children are never asked: ChildCount is 0.
    static const MUIRef none(nullptr);
    return none;
}

void MUIObject::ApplyToChildren(MUIFunctional& functional) {
    for (int32_t i = 0; i < ChildCount(); ++i) {
        // The insertion and deletion functionals replace child handles in place; this
        // walk is the one place that hands them out for writing.
        functional.Apply(const_cast<MUIRef&>(ChildAt(i)));
    }
}

int32_t MUIObject::ChildHolding(const MUICursor& cursor) const {
    for (int32_t i = 0; i < ChildCount(); ++i) {
        // ContainsCursor searches the child's own children in turn, so a cursor is found at any
        // depth; the lowest matching index wins.
        if (ChildAt(i)->ContainsCursor(cursor)) return i;
    }
    return -1;
}

bool MUIObject::ContainsCursor(const MUICursor& cursor) const {
    return IsOnThis(cursor) || ChildHolding(cursor) >= 0;
}

// --- Cursor --------------------------------------------------------------------------

int32_t MUIObject::MoveCursor(MUICursor& cursor, int32_t direction, bool) const {
    if (!IsOnThis(cursor) || direction < 0 || direction > kMUIRight) return kMUINotInside;
    if (direction == kMUILeft) {
        if (cursor.position <= 0) return kMUIAtEdge;
        --cursor.position;
        return kMUIMoved;
    }
    if (direction == kMUIRight) {
        if (cursor.position >= Length()) return kMUIAtEdge;
        ++cursor.position;
        return kMUIMoved;
    }
    return kMUIAtEdge;
}

MUISelection MUIObject::SelectRange(const MUICursor& a, const MUICursor& b) const {
    if (IsOnThis(a) && IsOnThis(b)) return MUISelection(Self(), a.position, b.position);
    return MUISelection(Self(), 0, 0);
}

MUISelection MUIObject::CompositeSelectRange(const MUICursor& a, const MUICursor& b) const {
    if (IsOnThis(a) && IsOnThis(b)) return MUISelection(Self(), a.position, b.position);
    const int32_t child = ChildHolding(a);
    // Ends in the same child are narrowed down by that child. Ends in different children, such as
    // numerator and denominator, select the whole object, 0 to 1.
    if (child >= 0 && !IsOnThis(a) && ChildAt(child)->ContainsCursor(b)) {
        return ChildAt(child)->SelectRange(a, b);
    }
    return MUISelection(Self(), 0, 1);
}

int32_t MUIObject::EnterFromOutside(MUICursor& cursor, int32_t direction, const MUIRef& first,
                                    const MUIRef& last) const {
    // The cursor's object is not checked here, so the caller must know it is this one.
    if (cursor.position != 0 && cursor.position != 1) return kMUINotInside;
    if (cursor.position == 0 && direction == kMUIRight) {
        EnterAtStart(cursor, first);
        return kMUIMoved;
    }
    if (cursor.position == 1 && direction == kMUILeft) {
        EnterAtEnd(cursor, last);
        return kMUIMoved;
    }
    return kMUIAtEdge;
}

void MUIObject::LiftCursor(MUICursor&, int32_t) const {}

void MUIObject::CompositeLiftCursor(MUICursor& cursor, int32_t direction) const {
    if (IsOnThis(cursor) || ChildHolding(cursor) < 0) return;
    // Left goes in front and every other direction behind, while a row puts every direction but
    // right in front.
    cursor = MUICursor(Self(), direction == kMUILeft ? 0 : 1);
}

MUICursor MUIObject::HitTest(int32_t, int32_t) const { return MUICursor(Self(), 0); }

void MUIObject::CursorPoint(int32_t position, int32_t& x, int32_t& y) const {
    y = box_.absY + box_.height / 2;
    if (position == 0) {
        x = box_.absX;
    } else if (position == 1) {
        x = box_.Right();
    }
}

}  // namespace qb
