/*
 * Keeps a row's items as shared handles and gives their cursor positions one continuous numbering.
 * Structural calls build new rows from copies of the handle list, so the receiver keeps its own
 * items. Measure sizes the items and joins their boxes; Place or Draw then turns the offsets into
 * device coordinates, which HitTest and CursorPoint rely on. The cursor code walks the items with
 * a running offset to translate between row positions and positions inside an item.
 */
#include "engine/notation/layout/mui_linear_object.h"

#include <algorithm>
#include <cwctype>
#include <utility>

#include "engine/notation/layout/mui_aligners.h"
#include "engine/notation/layout/mui_functional.h"
#include "engine/notation/layout/mui_string.h"
#include "engine/notation/layout/mui_ternary_object.h"

namespace qb {

MUILinearObject::MUILinearObject(MUIRef item) { items_.push_back(std::move(item)); }

MUILinearObject::MUILinearObject(MUIRef first, MUIRef second) {
    items_.push_back(std::move(first));
    items_.push_back(std::move(second));
}

MUILinearObject::MUILinearObject(HBMUIObjectList items) : items_(std::move(items)) {}

int32_t MUILinearObject::ItemsLength() const {
    int32_t total = 0;
    for (const MUIRef& item : items_) total += item->Length();
    return total;
}

// Positions run from 0 before the first item to the sum of the lengths behind the last, hence the
// extra 1: "ab" and a fraction give 1 + 2 + 1 = 4. The flag forces a new sum after a change.
int32_t MUILinearObject::Length() const {
    if (lengthStale_) {
        length_ = 1 + ItemsLength();
        lengthStale_ = false;
    }
    return length_;
}

// --- Structure -----------------------------------------------------------------------

MUIRef MUILinearObject::Head(int32_t position) const {
    if (position <= 0) return MakeStringLayout(std::wstring());
    if (position >= Length()) return Self();
    MUIRef result = MakeStringLayout(std::wstring());
    int32_t offset = 0;
    for (const MUIRef& item : items_) {
        if (offset >= position) break;
        const int32_t length = item->Length();
        // Items that end at or before the position go in whole, and the one it cuts gives its own
        // head. With "ab", a fraction and "cd", position 4 takes the first two whole, then Head(4
        // - 3) of "cd", which is "c".
        result =
            result->Concatenate(position >= offset + length ? item : item->Head(position - offset));
        offset += length;
    }
    return result;
}

MUIRef MUILinearObject::Tail(int32_t position) const {
    if (position <= 0) return Self();
    MUIRef result = MakeStringLayout(std::wstring());
    int32_t offset = 0;
    for (const MUIRef& item : items_) {
        const int32_t length = item->Length();
        if (offset < position) {
            if (position < offset + length) result = item->Tail(position - offset);
        } else {
            result = result->Concatenate(item);
        }
        offset += length;
    }
    return result;
}

MUIRef MUILinearObject::Append(const MUIRef& other) const {
    HBMUIObjectList items = items_;
    items.push_back(other);
    return MUIRef(new MUILinearObject(std::move(items)));
}

MUIRef MUILinearObject::Prepend(const MUIRef& other) const {
    HBMUIObjectList items;
    items.reserve(items_.size() + 1);
    items.push_back(other);
    items.insert(items.end(), items_.begin(), items_.end());
    return MUIRef(new MUILinearObject(std::move(items)));
}

MUIRef MUILinearObject::AppendText(const MUIRef& text) const {
    HBMUIObjectList items = items_;
    if (!items.empty() && items.back()->Kind() == kMUIKindString) {
        items.back() = items.back()->AppendText(text);
    } else {
        items.push_back(text);
    }
    return MUIRef(new MUILinearObject(std::move(items)));
}

MUIRef MUILinearObject::PrependText(const MUIRef& text) const {
    HBMUIObjectList items = items_;
    if (!items.empty() && items.front()->Kind() == kMUIKindString) {
        items.front() = items.front()->PrependText(text);
    } else {
        items.insert(items.begin(), text);
    }
    return MUIRef(new MUILinearObject(std::move(items)));
}

MUIRef MUILinearObject::Concatenate(const MUIRef& other) const {
    if (other->IsEmpty()) return Self();
    if (other->Kind() == kMUIKindString) return AppendText(other);
    if (other->Kind() == kMUIKindLinear) {
        // The kind test above makes the cast valid. The other row's items are spliced in, not
        // nested as Append would do; strings that meet at the seam stay separate items.
        const auto& tail = static_cast<const MUILinearObject&>(*other).items_;
        HBMUIObjectList items = items_;
        items.insert(items.end(), tail.begin(), tail.end());
        return MUIRef(new MUILinearObject(std::move(items)));
    }
    return Append(other);
}

// --- Geometry ------------------------------------------------------------------------

void MUILinearObject::Measure(int32_t level) {
    MUIBox& box = Box();
    box.x = 0;
    box.y = 0;
    box.width = 0;
    box.height = 0;
    box.axis = 0;
    if (!items_.empty()) {
        // Items must be measured before any offset is set, because measuring an item sets its own
        // x and y back to 0.
        for (const MUIRef& item : items_) item->Measure(level);
        // A copy, because the loop passes it as both input and result while the first item must
        // keep its own box.
        MUIBox row = items_.front()->Box();
        const RowAligner besides(0);
        for (size_t i = 1; i < items_.size(); ++i) {
            MUIBox& item = items_[i]->Box();
            besides.Align(row, item, row);
            AlignAxes(row, item, row);
        }
        // An item aligned above the first one has a negative y. Taking the smallest y off every
        // item makes the row start at 0: offsets 0 and -3 become 3 and 0, and height and axis grow
        // by 3.
        int32_t top = 0;
        for (const MUIRef& item : items_) top = std::min(top, item->Box().y);
        for (const MUIRef& item : items_) item->Box().y -= top;
        box.width = row.width;
        box.height = row.height - top;
        box.axis = row.axis - top;
    }
    lengthStale_ = true;
    (void)Length();
}

void MUILinearObject::Place(int32_t level, int32_t x, int32_t y) {
    // The row's own absolute position has to be written first, because the items are placed
    // relative to it.
    SetPlaced(level, x, y);
    for (const MUIRef& item : items_) item->Place(level, Box().absX, Box().absY);
}

void MUILinearObject::Draw(int32_t level, int32_t x, int32_t y) {
    MUIBox& box = Box();
    box.absX = x + box.x;
    box.absY = y + box.y;
    for (const MUIRef& item : items_) item->Draw(level, box.absX, box.absY);
}

// --- Cursor --------------------------------------------------------------------------

void MUILinearObject::Normalize(MUICursor& cursor, const MUIRef& item, int32_t offset) const {
    if (cursor.object.get() == item.get()) cursor = MUICursor(Self(), offset + cursor.position);
}

int32_t MUILinearObject::MoveCursor(MUICursor& cursor, int32_t direction, bool descend) const {
    // Without descend, a cursor on the row steps through the row's own numbering. An empty row
    // takes this path too, since items_.back() below needs at least one item.
    if (IsOnThis(cursor) && (!descend || items_.empty())) {
        return MUIObject::MoveCursor(cursor, direction, descend);
    }
    if (IsOnThis(cursor)) {
        // Into the item that holds the position.
        int32_t offset = 0;
        bool placed = false;
        for (const MUIRef& item : items_) {
            const int32_t length = item->Length();
            // The half-open test gives a boundary to the item that starts there: with "ab" and
            // "cd", row position 2 becomes position 0 of "cd".
            if (offset <= cursor.position && cursor.position < offset + length) {
                cursor = MUICursor(item, cursor.position - offset);
                placed = true;
                break;
            }
            offset += length;
        }
        if (!placed) EnterAtEnd(cursor, items_.back());
    }
    int32_t offset = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const MUIRef& item = items_[i];
        const int32_t answer = item->MoveCursor(cursor, direction, descend);
        if (answer == kMUIMoved) {
            Normalize(cursor, item, offset);
            return kMUIMoved;
        }
        if (answer == kMUIAtEdge) {
            if (direction == kMUILeft) {
                if (i == 0) return kMUIAtEdge;
                const MUIRef& previous = items_[i - 1];
                // The end of the previous item and the start of this one are the same place in the
                // row, so crossing over must also take one step. With "ab" and "cd", left from 0
                // in "cd" enters "ab" at 2, steps to 1, and becomes row position 0 + 1.
                EnterAtEnd(cursor, previous);
                previous->MoveCursor(cursor, kMUILeft, descend);
                Normalize(cursor, previous, offset - previous->Length());
                return kMUIMoved;
            }
            if (direction == kMUIRight) {
                if (i + 1 == items_.size()) return kMUIAtEdge;
                const MUIRef& next = items_[i + 1];
                // The mirrored crossing: from 2 in "ab" the cursor enters "cd" at 0 and steps to
                // 1, which is row position 2 + 1 = 3.
                EnterAtStart(cursor, next);
                next->MoveCursor(cursor, kMUIRight, descend);
                Normalize(cursor, next, offset + item->Length());
                return kMUIMoved;
            }
            return kMUIAtEdge;
        }
        offset += item->Length();
    }
    return kMUINotInside;
}

MUISelection MUILinearObject::SelectRange(const MUICursor& a, const MUICursor& b) const {
    if (IsOnThis(a) && IsOnThis(b)) return MUISelection(Self(), a.position, b.position);
    int32_t offset = 0;
    for (const MUIRef& item : items_) {
        if (item->ContainsCursor(a) && item->ContainsCursor(b)) {
            MUISelection inner = item->SelectRange(a, b);
            if (inner.object.get() == item.get()) {
                return MUISelection(Self(), inner.start + offset, inner.end + offset);
            }
            return inner;
        }
        offset += item->Length();
    }
    // Each end as a row position; an end deeper inside an item stands for the whole
    // item (its length is remembered).
    struct End {
        bool found = false;
        int32_t position = 0;
        int32_t extra = 0;
    };
    auto map = [&](const MUICursor& c) {
        End end;
        if (IsOnThis(c)) {
            end.found = true;
            end.position = c.position;
            return end;
        }
        int32_t o = 0;
        for (const MUIRef& item : items_) {
            // Tested before ContainsCursor, which is also true for a cursor on the item itself and
            // would lose its exact position.
            if (c.object.get() == item.get()) {
                end = End{true, o + c.position, 0};
                return end;
            }
            if (item->ContainsCursor(c)) {
                end = End{true, o, item->Length()};
                return end;
            }
            o += item->Length();
        }
        return end;
    };
    const End ea = map(a);
    const End eb = map(b);
    if (!ea.found || !eb.found) return MUISelection(Self(), 0, 0);
    const End& low = ea.position <= eb.position ? ea : eb;
    const End& high = ea.position <= eb.position ? eb : ea;
    // Either end may stand for a whole item, so both are extended before comparing. With "ab" and
    // a fraction, row position 2 and a cursor in the numerator both map to 2, and the maximum
    // still takes in the fraction: 2 to 3.
    const int32_t end = std::max(high.position + high.extra, low.position + low.extra);
    return MUISelection(Self(), low.position, end);
}

void MUILinearObject::LiftCursor(MUICursor& cursor, int32_t direction) const {
    if (IsOnThis(cursor)) return;
    int32_t offset = 0;
    for (const MUIRef& item : items_) {
        const int32_t length = item->Length();
        if (item->ContainsCursor(cursor)) {
            // Right puts the cursor behind the item, every other direction in front of it: from
            // inside a fraction at offset 2 that is 3 or 2.
            cursor = MUICursor(Self(), offset + (direction == kMUIRight ? length : 0));
            return;
        }
        offset += length;
    }
}

MUICursor MUILinearObject::HitTest(int32_t x, int32_t y) const {
    int32_t offset = 0;
    for (const MUIRef& item : items_) {
        // Items are tried from left to right by x, so a point in a gap lands in front of the next
        // item and a point past the last one at the row's end.
        if (x < item->Box().absX) return MUICursor(Self(), offset);
        if (x < item->Box().Right()) {
            MUICursor hit = item->HitTest(x, y);
            Normalize(hit, item, offset);
            return hit;
        }
        offset += item->Length();
    }
    return MUICursor(Self(), offset);
}

void MUILinearObject::CursorPoint(int32_t position, int32_t& x, int32_t& y) const {
    int32_t offset = 0;
    for (const MUIRef& item : items_) {
        const int32_t length = item->Length();
        // A boundary is answered by the item that starts there; the position behind the last item
        // falls through to the row's right edge.
        if (offset <= position && position < offset + length) {
            item->CursorPoint(position - offset, x, y);
            return;
        }
        offset += length;
    }
    x = Box().Right();
    y = Box().absY + Box().height / 2;
}

void MUILinearObject::ApplyToChildren(MUIFunctional& functional) {
    MUIObject::ApplyToChildren(functional);
    // A replaced item may have another length.
    lengthStale_ = true;
}

// --- Text ----------------------------------------------------------------------------

namespace {

// Characters that can continue a variable's name after the "d" of an integral: an
// operator, bracket, comma or space ends it. Strings merge when rows are joined, so
// "dx+1" holds the variable x followed by the rest of the enclosing sum.
bool IsNameCharacter(wchar_t c) {
    // Only ASCII goes through iswalnum. Beyond it the listed characters end a name, and any other,
    // such as a Greek letter, continues it.
    if (c < 0x80) return std::iswalnum(static_cast<wint_t>(c)) != 0 || c == L'_' || c == L'\'';
    switch (c) {
        case 0x00A0:
        case 0x00B1:
        case 0x00B7:
        case 0x00D7:
        case 0x00F7:
        case 0x2212:
        case 0x2260:
        case 0x2264:
        case 0x2265:
        case 0x22C5:
            return false;
        default:
            return true;
    }
}

}  // namespace

std::wstring MUILinearObject::ToLinearText() const {
    std::wstring text;
    for (size_t i = 0; i < items_.size(); ++i) {
        const MUIObject& item = *items_[i];
        if (item.Kind() != kMUIKindIntegration) {
            text += item.ToLinearText();
            continue;
        }
        // An integral is written only with the variable of a following "d..." string.
        if (i + 1 >= items_.size()) continue;
        const std::wstring* next = StringText(*items_[i + 1]);
        // Without such a string the integral adds nothing to the text, and the next item is
        // written as usual.
        if (next == nullptr || next->empty() || (*next)[0] != L'd') continue;
        const auto& integral = static_cast<const MUIIntegration&>(item);
        ++i;
        size_t end = 1;
        while (end < next->size() && IsNameCharacter((*next)[end])) ++end;
        if (end == 1 && next->size() == 1 && i + 1 < items_.size()) {
            // A lone "d" before a structured variable (an indexed name such as x[1]).
            ++i;
            text += integral.ToLinearText(items_[i]->ToLinearText());
            continue;
        }
        // With "dx+1" the scan stops at end = 2, so "x" goes to the integral and "+1" follows as
        // plain text. With "d+1" end stays 1 and the variable is empty.
        text += integral.ToLinearText(next->substr(1, end - 1));
        text += next->substr(end);
    }
    return text;
}

std::wstring MUILinearObject::ToMathML() const {
    // The mrow makes the whole row count as one argument where the parent element, such as a
    // fraction, takes a fixed number of children.
    std::wstring text = L"<mrow> ";
    for (const MUIRef& item : items_) text += item->ToMathML();
    text += L"</mrow>";
    return text;
}

}  // namespace qb
