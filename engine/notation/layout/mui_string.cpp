/*
 * Implements the text leaf of the layout tree. The editing operations leave text_ untouched and
 * answer a layout, new or already existing. Measure fills the size in Box(), Place and Draw turn
 * the parent's corner into absolute coordinates, and only after that do HitTest and CursorPoint
 * give useful pixels. HitTest goes through CursorPoint, so clicks and caret agree on where a
 * character boundary lies.
 */
#include "engine/notation/layout/mui_string.h"

#include "engine/notation/layout/math_display_system.h"
#include "engine/notation/layout/mui_linear_object.h"

namespace qb {

// The composite constructors rely on this default when they swap a null child for MUIRef().
MUIObject* CountedRefDefault<MUIObject>::Make() { return new MUIString(); }

MUIRef MakeStringLayout(const std::wstring& text) { return MUIRef(new MUIString(text)); }

// The kind test makes the static_cast valid. The result points into the object and must not
// outlive it.
const std::wstring* StringText(const MUIObject& object) {
    if (object.Kind() != kMUIKindString) return nullptr;
    return &static_cast<const MUIString&>(object).Text();
}

// Head and Tail cut without overlap: for "abc", Head(2) is "ab" and Tail(2) is "c". Positions out
// of range are clamped, so Head(5) is the object itself.
MUIRef MUIString::Head(int32_t position) const {
    if (position <= 0) return MakeStringLayout(std::wstring());
    if (position < Length())
        return MakeStringLayout(text_.substr(0, static_cast<size_t>(position)));
    return Self();
}

MUIRef MUIString::Tail(int32_t position) const {
    if (position <= 0) return Self();
    if (position >= Length()) return MakeStringLayout(std::wstring());
    return MakeStringLayout(text_.substr(static_cast<size_t>(position)));
}

MUIRef MUIString::AppendText(const MUIRef& text) const {
    const std::wstring* other = StringText(*text);
    if (other == nullptr) return Append(text);
    return MakeStringLayout(text_ + *other);
}

MUIRef MUIString::PrependText(const MUIRef& text) const {
    const std::wstring* other = StringText(*text);
    if (other == nullptr) return Prepend(text);
    return MakeStringLayout(*other + text_);
}

MUIRef MUIString::Concatenate(const MUIRef& other) const {
    // Dropping an empty side keeps its placeholder box out of the joined row. If both are empty,
    // other is returned.
    if (IsEmpty()) return other;
    if (other->IsEmpty()) return Self();
    if (other->Kind() == kMUIKindString) return AppendText(other);
    return MUIRef(new MUILinearObject(Self()))->Concatenate(other);
}

MUIRef MUIString::Parenthesize() const { return MakeStringLayout(L"(" + text_ + L")"); }

void MUIString::Measure(int32_t level) {
    MUIBox& box = Box();
    // The offset restarts at zero on every pass because a parent's Measure adds its shifts to it
    // afterwards.
    box.x = 0;
    box.y = 0;
    MathDisplaySystem& display = ActiveMathDisplay();
    int32_t width = 0;
    int32_t height = 0;
    if (text_.empty()) {
        display.GetPlaceholderExtent(level, width, height);
    } else {
        display.GetTextExtent(text_, level, width, height);
    }
    box.width = width;
    box.height = height;
    box.axis = height / 2;
}

void MUIString::Place(int32_t level, int32_t x, int32_t y) { SetPlaced(level, x, y); }

void MUIString::Draw(int32_t level, int32_t x, int32_t y) {
    MUIBox& box = Box();
    box.absX = x + box.x;
    box.absY = y + box.y;
    MathDisplaySystem& display = ActiveMathDisplay();
    if (text_.empty()) {
        display.DrawPlaceholder(box.absX, box.absY, box.width, box.height);
    } else {
        display.DrawText(text_, level, box.absX, box.absY);
    }
}

int32_t MUIString::PositionX(int32_t position) const {
    int32_t x = 0;
    int32_t y = 0;
    CursorPoint(position, x, y);
    return x;
}

// Guesses an index from the average character width, then walks to the two boundaries around x and
// takes the nearer. With three characters of 8 pixels from absX 0, x = 13 starts at k = 1, stops
// between 8 and 16, and 13 is not below the mean 12, so the answer is 2.
MUICursor MUIString::HitTest(int32_t x, int32_t) const {
    const int32_t n = Length();
    if (n == 0) return MUICursor(Self(), 0);
    const int32_t charWidth = Box().width / n;
    // A box narrower than its character count gives charWidth 0; the walk then starts at 0 instead
    // of dividing by zero.
    int32_t k = charWidth == 0 ? 0 : (x - Box().absX) / charWidth;
    if (k < 0) return MUICursor(Self(), 0);
    if (k > n) return MUICursor(Self(), n);
    const int32_t xk = PositionX(k);
    if (xk == x) return MUICursor(Self(), k);
    int32_t left = 0;
    int32_t right = 0;
    if (xk > x) {
        while (PositionX(k) >= x) {
            // Reached when x lies less than one character left of the text, since the division
            // above truncates towards zero and leaves k at 0.
            if (k == 0) return MUICursor(Self(), 0);
            --k;
        }
        left = k;
        right = k + 1;
    } else {
        while (PositionX(k) < x) {
            ++k;
            if (k > n) return MUICursor(Self(), n);
        }
        left = k - 1;
        right = k;
    }
    const int32_t mean = (PositionX(left) + PositionX(right)) / 2;
    return MUICursor(Self(), x < mean ? left : right);
}

void MUIString::CursorPoint(int32_t position, int32_t& x, int32_t& y) const {
    const MUIBox& box = Box();
    y = box.absY + box.height / 2;
    if (position > Length()) {
        x = box.Right();
    } else if (position > 0) {
        int32_t width = 0;
        int32_t height = 0;
        ActiveMathDisplay().GetPrefixExtent(text_, position, Level(), width, height);
        x = box.absX + width;
    } else {
        x = box.absX;
    }
}

namespace {

bool IsOperatorChar(wchar_t c) {
    switch (c) {
        case L'&':
        case L'(':
        case L')':
        case L'*':
        case L'+':
        case L'-':
        case L'/':
        case L'<':
        case L'>':
        case L'|':
        case L'\u00B7':
            return true;
        default:
            return false;
    }
}

bool IsDigitChar(wchar_t c) { return c >= L'0' && c <= L'9'; }

void AppendOperator(std::wstring& out, wchar_t c) {
    out += L"<mo>";
    if (c == L'&') {
        out += L"&amp;";
    } else if (c == L'<') {
        out += L"&lt;";
    } else if (c == L'>') {
        out += L"&gt;";
    } else {
        out.push_back(c);
    }
    out += L"</mo>";
}

}  // namespace

// The first character of a token decides its type: "2x+1" gives the number 2, the identifier x,
// the operator + and the number 1, while "x2" stays one identifier.
std::wstring MUIString::ToMathML() const {
    std::wstring out = L"<mrow>";
    if (text_.empty()) out += L"<mi></mi>";
    size_t i = 0;
    while (i < text_.size()) {
        const wchar_t c = text_[i];
        if (IsOperatorChar(c)) {
            AppendOperator(out, c);
            ++i;
            continue;
        }
        // Starting one past i guarantees that the loop advances.
        size_t end = i + 1;
        if (IsDigitChar(c)) {
            while (end < text_.size() && (IsDigitChar(text_[end]) || text_[end] == L'.')) ++end;
            out += L"<mn>" + text_.substr(i, end - i) + L"</mn>";
        } else {
            // Operator characters end an identifier, so the markup characters & < >
            // never reach its text.
            while (end < text_.size() && !IsOperatorChar(text_[end])) ++end;
            out += L"<mi>" + text_.substr(i, end - i) + L"</mi>";
        }
        i = end;
    }
    out += L"</mrow>";
    return out;
}

}  // namespace qb
