/*
 * Lays out fractions and scripts, each made of two children, and moves the cursor between them.
 * Measure sizes the children first, then lets the aligners set their offsets and the parent's
 * size; Place and Draw pass the resulting absolute origin down. HitTest reads those absolute
 * positions, so it comes after them. A child handles a cursor move first, and its parent steps in
 * when the child answers kMUIAtEdge.
 */
#include "engine/notation/layout/mui_binary_object.h"

#include "engine/notation/layout/math_display_system.h"
#include "engine/notation/layout/mui_aligners.h"

namespace qb {

// --- Shared rules --------------------------------------------------------------------

int32_t MUIBinaryObject::MoveCursor(MUICursor& cursor, int32_t direction, bool descend) const {
    // A cursor on the object itself is outside both children, so it enters through one of them.
    if (IsOnThis(cursor)) return EnterFromOutside(cursor, direction, first_, second_);
    if (first_->ContainsCursor(cursor)) {
        const int32_t answer = first_->MoveCursor(cursor, direction, descend);
        // Any answer but kMUIAtEdge is final: the child has already dealt with the move.
        if (answer != kMUIAtEdge) return answer;
        if (direction == kMUILeft) {
            cursor = MUICursor(Self(), 0);
            return kMUIMoved;
        }
        if (direction == kMUIRight) {
            EnterAtStart(cursor, second_);
            return kMUIMoved;
        }
        // Up and down have no target between base and script, so the edge is reported and an
        // enclosing object, such as a fraction, can take the move.
        return kMUIAtEdge;
    }
    if (second_->ContainsCursor(cursor)) {
        const int32_t answer = second_->MoveCursor(cursor, direction, descend);
        if (answer != kMUIAtEdge) return answer;
        if (direction == kMUILeft) {
            EnterAtEnd(cursor, first_);
            return kMUIMoved;
        }
        if (direction == kMUIRight) {
            cursor = MUICursor(Self(), 1);
            return kMUIMoved;
        }
        return kMUIAtEdge;
    }
    return kMUINotInside;
}

MUISelection MUIBinaryObject::SelectRange(const MUICursor& a, const MUICursor& b) const {
    return CompositeSelectRange(a, b);
}

void MUIBinaryObject::LiftCursor(MUICursor& cursor, int32_t direction) const {
    CompositeLiftCursor(cursor, direction);
}

MUICursor MUIBinaryObject::HitTest(int32_t x, int32_t y) const {
    if (x < first_->Box().absX) return MUICursor(Self(), 0);
    // The part is chosen by x alone, so a point above or below still finds one. With the base from
    // 100 to 130 and the script ending at 145, x = 120 goes to the base, 130 to the script and 145
    // to position 1.
    if (x < first_->Box().Right()) return first_->HitTest(x, y);
    if (x >= second_->Box().Right()) return MUICursor(Self(), 1);
    return second_->HitTest(x, y);
}

// --- Fractions -----------------------------------------------------------------------

void MUIDivide::Measure(int32_t level) {
    MUIBox& box = Box();
    box.x = 0;
    box.y = 0;
    Numerator()->Measure(level);
    Denominator()->Measure(level);
    MUIBox& numerator = Numerator()->Box();
    MUIBox& denominator = Denominator()->Box();
    MathDisplaySystem& display = ActiveMathDisplay();
    // The two aligners fill different fields: centring sets x and width, stacking sets y, height
    // and axis. A numerator 20 high with gap 6 puts the denominator at y = 26 and the axis, where
    // Draw puts the bar, at 23.
    CenterHorizontally(numerator, denominator, box);
    ColumnAligner(display.GetFractionGap(level)).Align(numerator, denominator, box);
    const int32_t pad = display.GetFractionMargin(level);
    // Added after centring, so both parts move equally and the bar sticks out on either side.
    // Widths 30 and 50 with pad 4 give x = 14 and 4 and a total width of 58. The sum relies on the
    // children's Measure having reset x, or repeated measuring would add up the pads.
    numerator.x += pad;
    denominator.x += pad;
    box.width += 2 * pad;
}

void MUIDivide::Place(int32_t level, int32_t x, int32_t y) {
    SetPlaced(level, x, y);
    Numerator()->Place(level, Box().absX, Box().absY);
    Denominator()->Place(level, Box().absX, Box().absY);
}

void MUIDivide::Draw(int32_t level, int32_t x, int32_t y) {
    MUIBox& box = Box();
    box.absX = x + box.x;
    box.absY = y + box.y;
    // HitTest looks up its margin by the stored level, so the level drawn with has to be recorded.
    SetLevel(level);
    Numerator()->Draw(level, box.absX, box.absY);
    Denominator()->Draw(level, box.absX, box.absY);
    ActiveMathDisplay().DrawFractionBar(level, box.absX, box.absX + box.width, box.absY + box.axis);
}

const MUIRef& MUIDivide::Wider() const {
    // With equal widths the denominator is chosen.
    return Denominator()->Box().width < Numerator()->Box().width ? Numerator() : Denominator();
}

int32_t MUIDivide::MoveCursor(MUICursor& cursor, int32_t direction, bool descend) const {
    // The same part is given for both ends, so entering from the left or the right leads into the
    // wider one.
    if (IsOnThis(cursor)) return EnterFromOutside(cursor, direction, Wider(), Wider());
    const bool inNumerator = Numerator()->ContainsCursor(cursor);
    if (!inNumerator && !Denominator()->ContainsCursor(cursor)) return kMUINotInside;
    const MUIRef& part = inNumerator ? Numerator() : Denominator();
    const int32_t answer = part->MoveCursor(cursor, direction, descend);
    if (answer != kMUIAtEdge) return answer;
    // Sideways moves leave the fraction instead of crossing to the other part; the bar is crossed
    // by up and down.
    if (direction == kMUILeft || direction == kMUIRight) {
        cursor = MUICursor(Self(), direction == kMUILeft ? 0 : 1);
        return kMUIMoved;
    }
    int32_t x = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    cursor.GetCaretLine(x, top, bottom);
    if (inNumerator && direction == kMUIDown) {
        // Hit testing at the caret's x picks the position in the other part closest to where the
        // caret stood.
        cursor = Denominator()->HitTest(x, bottom);
        return kMUIMoved;
    }
    if (!inNumerator && direction == kMUIUp) {
        cursor = Numerator()->HitTest(x, top);
        return kMUIMoved;
    }
    // Up from the numerator or down from the denominator is left to the enclosing object.
    return kMUIAtEdge;
}

MUICursor MUIDivide::HitTest(int32_t x, int32_t y) const {
    const int32_t margin = ActiveMathDisplay().GetFractionHitMargin(Level());
    const MUIBox& box = Box();
    if (x < box.absX + margin) return MUICursor(Self(), 0);
    if (x > box.Right() - margin) return MUICursor(Self(), 1);
    // The border lies halfway between the parts: with the numerator ending at 120 and the
    // denominator starting at 126, y = 122 goes to the numerator and 123 to the denominator.
    if (y < (Numerator()->Box().Bottom() + Denominator()->Box().absY) / 2) {
        return Numerator()->HitTest(x, y);
    }
    return Denominator()->HitTest(x, y);
}

std::wstring MUIDivide::ToLinearText() const {
    // The parentheses are written even around single symbols, so a sum keeps its grouping: a+b
    // over c gives "(a+b)/(c)".
    return L"(" + Numerator()->ToLinearText() + L")/(" + Denominator()->ToLinearText() + L")";
}

std::wstring MUIDivide::ToMathML() const {
    return L"<mfrac>" + Numerator()->ToMathML() + Denominator()->ToMathML() + L"</mfrac>";
}

// --- Scripts -------------------------------------------------------------------------

void MUISuperscript::MeasureParts(int32_t level) {
    MUIBox& box = Box();
    box.x = 0;
    box.y = 0;
    Base()->Measure(level);
    // Scripts are measured one level deeper than their base, so a script of a script is two levels
    // down. Place and Draw must use the same level + 1, or the sizes measured here would not match
    // what is drawn.
    Second()->Measure(level + 1);
    // Settles x and width only; the vertical part is left to the Measure of each script kind.
    RowAligner(0).Align(Base()->Box(), Second()->Box(), box);
}

void MUISuperscript::Measure(int32_t level) {
    MeasureParts(level);
    SuperscriptAligner(ActiveMathDisplay().GetScriptShift(level))
        .Align(Base()->Box(), Second()->Box(), Box());
}

void MUISubscript::Measure(int32_t level) {
    // Has to run first, because the aligner reads the heights it measures. Place and Draw are
    // inherited from MUISuperscript, since the two kinds differ in their offsets but not in how
    // these are applied.
    MeasureParts(level);
    SubscriptAligner(ActiveMathDisplay().GetScriptShift(level))
        .Align(Base()->Box(), Second()->Box(), Box());
}

void MUISuperscript::Place(int32_t level, int32_t x, int32_t y) {
    SetPlaced(level, x, y);
    Base()->Place(level, Box().absX, Box().absY);
    Second()->Place(level + 1, Box().absX, Box().absY);
}

void MUISuperscript::Draw(int32_t level, int32_t x, int32_t y) {
    MUIBox& box = Box();
    box.absX = x + box.x;
    box.absY = y + box.y;
    Base()->Draw(level, box.absX, box.absY);
    Second()->Draw(level + 1, box.absX, box.absY);
}

std::wstring MUISuperscript::ToLinearText() const {
    return Base()->ToLinearText() + L"^(" + Exponent()->ToLinearText() + L")";
}

std::wstring MUISuperscript::ToMathML() const {
    return L"<msup> " + Base()->ToMathML() + Exponent()->ToMathML() + L"</msup>";
}

std::wstring MUISubscript::ToLinearText() const {
    return Base()->ToLinearText() + L"[" + Index()->ToLinearText() + L"]";
}

std::wstring MUISubscript::ToMathML() const {
    return L"<msub> " + Base()->ToMathML() + Index()->ToMathML() + L"</msub>";
}

}  // namespace qb
