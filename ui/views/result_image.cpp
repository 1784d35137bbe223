/*
 * Lays out and draws a result as two parts side by side, the name with its sign on the left and
 * the value on the right. Draw derives a style and a label from the result, Layout measures both
 * parts without painting, and DrawLayout paints them into the rectangles found. Measuring also
 * hands over the ready pictures of the parts, so that painting can copy them without another
 * lookup. LayOut and DrawLaidOutAt split the same path in two, so one layout can be painted at
 * several places, provided the result, style and flags stay the same.
 */
#include "ui/views/result_image.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/intl.h>
#include <wx/pen.h>

#include "doc/items/angle_mode.h"
#include "ui/draw/dv_dc.h"
#include "ui/notation/expression_bitmaps.h"
#include "ui/notation/math_drawing.h"
#include "ui/notation/symbol_display.h"
#include "ui/notation/text_pictures.h"
#include "ui/notation/value_buffer_set.h"
#include "ui/notation/image_buffer.h"

namespace qb {

// The label takes only the name and options from the result, so the name part can be measured,
// keyed and drawn without its value.
ktResultLabel::ktResultLabel(const ktResult& result, int displayFlags, int sign)
    : flags(displayFlags), name(result.name), options(result.options), signType(sign) {}

bool ktResultImage::IsValueShown(const ktResultOptions& options, int flags) {
    return ktResultOptions::IsShown(options, flags);
}

// Works on a copy, so the caller's style keeps its own layout option. Measuring and painting must
// both use the style made here, or the value may not fit its rectangle.
dvMathStyle ktResultImage::StyleFor(const ktResult& result, const dvMathStyle& style) {
    dvMathStyle copy = style;
    copy.SetLayoutOption(result.options.ShowIntermediate ? 1 : 0);
    return copy;
}

// Both MeasureValue and DrawValue pass through here, because the unit takes up room as well as
// ink.
dvMathStyle ktResultImage::WithValueUnit(const ktValuePtr& value, const dvMathStyle& style) {
    // An angle is typeset in the document's angle mode, so it carries that mode's unit:
    // "60°" in degrees; in radians the plain number.
    if (!value.GetAngleFlag()) return style;
    dvMathStyle withUnit = style;
    withUnit.SetUnit(AngleModeUnit(GetAngleMode()));
    return withUnit;
}

// The width is that of the DC's current font, so the style's font has to be selected before the
// call.
int ktResultImage::SpaceWidth(dvDC* dc) const {
    if (dc == nullptr || !dc->HasDC()) return 0;
    wxCoord width = 0;
    wxCoord height = 0;
    dc->GetDC()->GetTextExtent(wxS(" "), &width, &height);
    return width;
}

namespace {

// Whether the name spells anything, without spelling it out: a subscripted name always
// does (with its brackets), a plain one when its text is not empty.
bool HasText(const HBName& name) {
    return name.Kind() != kNameKindPlain || !name.Name().BaseText().empty();
}

// What the value part shows in place of a typeset value; empty when it shows the value.
wxString ValueText(const ktResult& result) {
    // A text of the result's own wins over its state: a pending result that has one shows that
    // text and not "(Calculating...)".
    if (!result.text.empty()) return result.text;
    switch (result.state) {
        case ktResult::kStateNone:
            return _("(Stopped)");
        case ktResult::kStatePending:
            return _("(Calculating...)");
        default:
            return wxString();
    }
}

}  // namespace

// The picture is handed out only for a typeset value that has one; otherwise the caller's pointer
// is left as it was, and DrawLayout takes an empty pointer as the sign to draw the value itself.
wxSize ktResultImage::MeasureValue(dvDC* dc, const ktResult* result, const dvMathStyle& style,
                                   int flags, std::shared_ptr<ktImageBuffer>* picture) const {
    if (dc == nullptr || !dc->HasDC() || result == nullptr) return wxSize(0, 0);
    if (!IsValueShown(result->options, flags)) return wxSize(0, 0);
    if (ValueText(*result).empty()) {
        const ktValuePtr value = result->GetValue();
        const dvMathStyle valueStyle = WithValueUnit(value, style);
        std::shared_ptr<ktImageBuffer> found = GetExpressionPicture(*dc, value, valueStyle);
        if (!found) return GetMathSize(*dc, value.GetExpression(GetAngleMode()), valueStyle);
        const wxSize size = found->GetSize();
        if (picture) *picture = std::move(found);
        return size;
    }
    // With drawing off the position does not matter. Sharing DrawValue for texts keeps the
    // measured and the drawn size the same.
    return DrawValue(dc, result, 0, 0, style, flags, false);
}

// The point (x, y) is the centre of the value, unlike in DrawName, where it is the top-left
// corner. A text of 50 by 20 at (100, 40) starts at (75, 30).
wxSize ktResultImage::DrawValue(dvDC* dc, const ktResult* result, int x, int y,
                                const dvMathStyle& style, int flags, bool draw) const {
    if (dc == nullptr || !dc->HasDC() || result == nullptr) return wxSize(0, 0);
    if (!IsValueShown(result->options, flags)) return wxSize(0, 0);
    const wxString text = ValueText(*result);
    if (text.empty()) {
        const ktValuePtr value = result->GetValue();
        const dvMathStyle valueStyle = WithValueUnit(value, style);
        if (draw) DrawExpression(*dc, value, wxPoint(x, y), valueStyle);
        return GetExpressionSize(*dc, value, valueStyle);
    }
    const wxFont& font = style.GetFont();
    wxCoord width = 0;
    wxCoord height = 0;
    // The font is passed along and not selected, so a call that only measures leaves the DC's font
    // alone.
    dc->GetDC()->GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
    if (draw) {
        dc->SetFont(font);
        dc->SetTextForeground(style.GetDrawingColour());
        dc->DrawText(text, x - width / 2, y - height / 2);
    }
    return wxSize(width, height);
}

wxSize ktResultImage::DrawName(const ktResultLabel& label, dvDC* dc, int x, int y,
                               const dvMathStyle& style, bool draw,
                               std::shared_ptr<ktImageBuffer>* picture) const {
    if (dc == nullptr || !dc->HasDC() || !ktSymbolDisplay::GetInstance()) return wxSize(0, 0);
    const bool valueShown = IsValueShown(label.options, label.flags);
    if ((label.flags & ktResultDisplay::kWithName) == 0) return wxSize(0, 0);
    // With the name suppressed and no value to stand before, a sign would have nothing to join, so
    // the part is empty even when a flag asks for a lone sign.
    if ((label.flags & ktResultDisplay::kNoName) != 0 && !valueShown) return wxSize(0, 0);

    // A result that is not shown in the figure, or shown in the output window, always
    // names itself; otherwise the result's own "show name" option decides.
    const bool nameDrawn = HasText(label.name) &&
                           (label.flags & ktResultDisplay::kNoName) == 0 &&
                           label.options.GetShowNameEffective();
    const bool signWanted = valueShown || (label.flags & ktResultDisplay::kSignWithoutValue) != 0;
    const bool signAllowed = nameDrawn || (label.flags & ktResultDisplay::kSignWithoutName) != 0;
    // The sign needs something on both sides, or a flag that excuses the missing one. With a value
    // shown but no name drawn, it appears only under kSignWithoutName; with a name but no value,
    // only under kSignWithoutValue.
    const bool signDrawn = signWanted && signAllowed;
    if (!nameDrawn && !signDrawn) return wxSize(0, 0);

    // Without a buffer the part is drawn directly and no picture is handed out, so DrawLayout will
    // come back here to paint it.
    if (const std::shared_ptr<ktImageBuffer> buffer = NameBuffer(label, dc, style, nameDrawn, signDrawn)) {
        if (draw) buffer->DrawAt(dc, x, y);
        if (picture) *picture = buffer;
        return buffer->GetSize();
    }
    return DrawNameDirect(label, dc, x, y, style, nameDrawn, signDrawn, draw);
}

// Expects a usable DC and an existing symbol display, which DrawName has checked. Measuring and
// drawing run through the same steps, so the size returned is the same for both.
wxSize ktResultImage::DrawNameDirect(const ktResultLabel& label, dvDC* dc, int x, int y,
                                     const dvMathStyle& style, bool nameDrawn, bool signDrawn,
                                     bool draw) const {
    const std::shared_ptr<ktSymbolDisplay> signs = ktSymbolDisplay::GetInstance();
    if (draw) dc->SetTextForeground(style.GetDrawingColour());
    wxSize size(0, 0);
    if (nameDrawn) {
        const wxFont& font = style.GetFont();
        if (draw) DrawTypesetName(*dc, label.name, wxPoint(x, y), &font, style.GetDrawingColour());
        size = MeasureTypesetName(label.name, &font);
    }
    if (signDrawn) {
        // The sign takes the point size of the DC's font: the style's.
        dc->SetFont(style.GetFont());
        if (draw) signs->Draw(dc, x + size.x, y, label.signType);
        const wxSize sign = signs->GetExtent(dc, label.signType);
        size.y = std::max(size.y, sign.y);
        // The space after the sign keeps the value from touching it. A name of 30 by 12, a sign of
        // 8 by 14 and a space of 4 give 42 by 14.
        size.x += sign.x + SpaceWidth(dc);
    }
    return size;
}

namespace {

// A whole number in decimal at the end of a key, without the stream formatting of
// std::to_wstring: the key is made for every result on every paint.
void AppendKeyNumber(std::wstring& key, long long value) {
    // The longest 64-bit number, with its minus sign, takes 20 characters. The conversion adds no
    // terminator, so the loop runs to the end it reports.
    char digits[24];
    const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), value);
    for (const char* c = digits; c != written.ptr; ++c) key += static_cast<wchar_t>(*c);
}

// Everything that changes how a name part looks, as one key of the value buffer set.
std::wstring NamePartKey(const ktResultLabel& label, const dvMathStyle& style, bool nameDrawn,
                         bool signDrawn) {
    // The flags and options are not in the key because they reach the picture only through
    // nameDrawn and signDrawn. Anything else that DrawNameDirect comes to depend on must be added
    // here, or a picture with the old look would be reused.
    const std::wstring& font = FontPictureKey(style.GetFont());
    const wxColour colour = style.GetDrawingColour();
    std::wstring key;
    // Room for the numbers, so that the key grows in one allocation.
    constexpr std::size_t kNumbersRoom = 32;
    key.reserve(kNumbersRoom + font.size() +
                (nameDrawn ? label.name.Name().BaseText().size() + label.name.Name().SubscriptText().size() : 0));
    if (nameDrawn) {
        const HBName& name = label.name;
        AppendKeyNumber(key, name.Kind());
        key += L'\x1f';
        // The separators keep the fields apart: base "A1" without a subscript and base "A" with
        // subscript "1" would otherwise give the same key.
        key += name.Name().BaseText();
        key += L'\x1f';
        key += name.Name().SubscriptText();
    }
    key += L'\x1e';
    if (signDrawn) AppendKeyNumber(key, label.signType);
    key += L'\x1e';
    key += font;
    key += L'\x1e';
    AppendKeyNumber(key, colour.IsOk() ? colour.GetRGBA() : 0u);
    return key;
}

}  // namespace

// Returns null when the DC has no buffer set, the part has no area or the picture cannot be drawn
// at once; the caller then draws directly.
std::shared_ptr<ktImageBuffer> ktResultImage::NameBuffer(const ktResultLabel& label, dvDC* dc,
                                                         const dvMathStyle& style, bool nameDrawn,
                                                         bool signDrawn) const {
    ktValueBufferSet* buffers = dc->GetValueBufferSet().get();
    if (buffers == nullptr) return nullptr;
    const std::wstring key = NamePartKey(label, style, nameDrawn, signDrawn);
    if (std::shared_ptr<ktImageBuffer> found = buffers->FindName(key)) return found;

    // Measured on the caller's DC, so the bitmap takes exactly the room the direct drawing
    // would; then drawn in black on white and turned into the colour with alpha, as the
    // value bitmaps are, so that it lies on any background.
    const wxFont previousFont = dc->GetDC()->GetFont();
    const wxSize size = DrawNameDirect(label, dc, 0, 0, style, nameDrawn, signDrawn, false);
    // Measuring a part with a sign selects the style's font into the caller's DC, so the earlier
    // font is put back.
    if (previousFont.IsOk()) dc->SetFont(previousFont);
    if (size.x <= 0 || size.y <= 0) return nullptr;
    auto buffer = std::make_shared<ktImageBuffer>();
    // The image keeps nothing, so the deferred drawing needs none of this one: it keeps
    // its own copies of what the label refers to.
    const auto draw = [name = label.name, options = label.options, flags = label.flags, sign = label.signType,
                       style, size, nameDrawn, signDrawn](ktImageBuffer& picture) {
        const ktResultLabel label(name, options, flags, sign);
        dvMathStyle ink = style;
        dvDC* target = nullptr;
        // On a shallow screen the text is drawn in its own colour on a white masked bitmap.
        // Otherwise the colour goes to the alpha picture and the ink must be black, since its
        // darkness becomes the opacity.
        if (ktImageBuffer::GetScreenDepth() < 16) {
            target = &picture.BeginMasked(size, wxWHITE_BRUSH);
        } else {
            target = &picture.BeginAlpha(size, style.GetDrawingColour());
            ink.SetColour(*wxBLACK);
        }
        if (!target->HasDC()) return false;
        ktResultImage().DrawNameDirect(label, target, 0, 0, ink, nameDrawn, signDrawn, true);
        picture.Render();
        return true;
    };
    // The size is already known, so a deferred buffer can be laid out and stored before its
    // picture exists. If the later drawing fails, the picture is reset.
    if (ktImageBuffer::IsWorthDeferring(*dc, size)) {
        buffer->Defer(size, [draw](ktImageBuffer& picture) {
            if (!draw(picture)) picture.Reset();
        });
    } else if (!draw(*buffer)) {
        // A failed picture is not stored, so the next paint tries again.
        return nullptr;
    }
    buffers->StoreName(key, buffer);
    return buffer;
}

// Only the rectangles move; the pictures have no position of their own and are shared with the
// original layout.
ktResultLayout ktResultLayout::MovedBy(const wxPoint& offset) const {
    ktResultLayout moved = *this;
    moved.whole.Offset(offset);
    moved.name.Offset(offset);
    moved.value.Offset(offset);
    return moved;
}

ktResultLayout ktResultImage::Layout(dvDC* dc, const ktResult* result, const wxPoint& position,
                                     const dvMathStyle& style, int flags,
                                     const ktResultLabel& label) const {
    std::shared_ptr<ktImageBuffer> valuePicture;
    const wxSize value = MeasureValue(dc, result, style, flags, &valuePicture);
    std::shared_ptr<ktImageBuffer> namePicture;
    const wxSize name = DrawName(label, dc, 0, 0, style, false, &namePicture);
    const int height = std::max(value.y, name.y);
    int left = position.x;
    int top = position.y;
    int centreLine = position.y + height / 2;
    // Without kCentred the position is the top-left corner of the whole; with it, the centre. A
    // name of 40 by 12 and a value of 60 by 20 at (100, 50) give a whole of 100 by 20 at (100,
    // 50), or at (50, 40) when centred.
    if ((flags & ktResultDisplay::kCentred) != 0) {
        left = position.x - (value.x + name.x) / 2;
        centreLine = position.y;
        top = position.y - height / 2;
    }
    ktResultLayout layout;
    layout.whole = wxRect(left, top, name.x + value.x, height);
    // Both parts are centred on one line, so the lower one sits in the middle of the taller. In
    // the centred example the name starts at (50, 44) and the value at (90, 40).
    layout.name = wxRect(left, centreLine - name.y / 2, name.x, name.y);
    layout.value = wxRect(left + name.x, centreLine - value.y / 2, value.x, value.y);
    layout.namePicture = std::move(namePicture);
    layout.valuePicture = std::move(valuePicture);
    return layout;
}

void ktResultImage::DrawLayout(dvDC* dc, const ktResult* result, const ktResultLayout& layout,
                               const dvMathStyle& resultStyle, int flags,
                               const ktResultLabel& label) const {
    const wxPen pen = dc->GetPen();
    const wxBrush brush = dc->GetBrush();
    // Typeset names and values set a pen of their own: the caller's comes back after them.
    // A part copied from its picture leaves pen and brush as they were.
    const auto restorePenAndBrush = [&] {
        dc->SetPen(*wxTRANSPARENT_PEN);
        dc->SetPen(pen);
        dc->SetBrush(brush);
    };
    if (layout.namePicture) {
        layout.namePicture->DrawAt(dc, layout.name.x, layout.name.y);
    } else {
        DrawName(label, dc, layout.name.x, layout.name.y, resultStyle, true);
        restorePenAndBrush();
    }
    // DrawValue wants a centre, so the rectangle is turned back into one. Odd sizes lose nothing,
    // as both ways halve alike: x = 90 and width 61 give 120, and 120 - 30 is 90 again.
    const int centreX = layout.value.x + layout.value.width / 2;
    const int centreY = layout.value.y + layout.value.height / 2;
    if (layout.valuePicture) {
        // Where DrawExpression puts the same picture.
        const wxSize size = layout.valuePicture->GetSize();
        layout.valuePicture->DrawAt(dc, centreX - size.x / 2, centreY - size.y / 2);
    } else {
        DrawValue(dc, result, centreX, centreY, resultStyle, flags, true);
        restorePenAndBrush();
    }
    // Comes after both parts, since it can only act on shapes already recorded.
    dc->GetShapeSet().CollapseToBounds();
}

wxRect ktResultImage::Draw(dvDC* dc, const ktResult* result, const wxPoint& position,
                           const dvMathStyle& style, int flags) const {
    if (dc == nullptr || !dc->HasDC() || result == nullptr) return wxRect();
    const dvMathStyle resultStyle = StyleFor(*result, style);
    const ktResultLabel label(*result, flags, kResultSignEquals);
    const ktResultLayout layout = Layout(dc, result, position, resultStyle, flags, label);
    DrawLayout(dc, result, layout, resultStyle, flags, label);
    return layout.whole;
}

// The layout is made for position (0, 0). With kCentred it lies around that point, so a whole of
// 100 by 20 starts at (-50, -10), and a later shift puts its centre on the target.
ktResultLayout ktResultImage::LayOut(dvDC* dc, const ktResult* result, const dvMathStyle& style,
                                     int flags) const {
    if (dc == nullptr || !dc->HasDC() || result == nullptr) return ktResultLayout();
    const dvMathStyle resultStyle = StyleFor(*result, style);
    const ktResultLabel label(*result, flags, kResultSignEquals);
    return Layout(dc, result, wxPoint(0, 0), resultStyle, flags, label);
}

wxRect ktResultImage::DrawLaidOutAt(dvDC* dc, const ktResult* result, const ktResultLayout& atOrigin,
                                    const s_point& position, const dvMathStyle& style,
                                    int flags) const {
    if (dc == nullptr || !dc->HasDC() || result == nullptr) return wxRect();
    // The position is rounded once, before the shift, so name and value move by the same whole
    // pixels and keep their distance.
    const ktResultLayout layout = atOrigin.MovedBy(RoundToPixel(position));
    DrawLayout(dc, result, layout, StyleFor(*result, style), flags, ktResultLabel(*result, flags, kResultSignEquals));
    return layout.whole;
}

wxRect ktResultImage::DrawAt(dvDC* dc, const ktResult* result, const s_point& position,
                             const dvMathStyle& style, int flags) const {
    if (dc == nullptr) return wxRect();
    return Draw(dc, result, RoundToPixel(position), style, flags);
}

// Nothing is painted, but the call is not without effect: it may store a name picture in the DC's
// buffer set, and measuring a sign without such a set leaves the style's font selected.
wxRect ktResultImage::GetBounds(dvDC* dc, const ktResult* result, const wxPoint& position,
                                const dvMathStyle& style, int flags) const {
    if (dc == nullptr || !dc->HasDC() || result == nullptr) return wxRect();
    const dvMathStyle resultStyle = StyleFor(*result, style);
    const ktResultLabel label(*result, flags, kResultSignEquals);
    return Layout(dc, result, position, resultStyle, flags, label).whole;
}

wxSize ktResultImage::GetSize(dvDC* dc, const ktResult* result, const dvMathStyle& style,
                              int flags) const {
    return GetBounds(dc, result, wxPoint(0, 0), style, flags).GetSize();
}

}  // namespace qb
