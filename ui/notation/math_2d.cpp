/*
 * Measures and draws typeset notation on a drawing context. The constructor builds five fonts,
 * puts the base font on the DC and derives the spacing metrics from its character size; these stay
 * fixed for the life of the display. Text measuring and drawing share one cache of character
 * extents, so a drawn string advances by the widths it was measured with. Brackets, bars and
 * radicals take their size from the measuring methods and get it back as arguments when drawn.
 * Without a DC the drawing methods do nothing, and the measuring ones either leave their outputs
 * untouched or use the base class's answer.
 */
#include "ui/notation/math_2d.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "ui/draw/dv_dc.h"

namespace qb {

namespace {

// The truncated product, at least 1, as every derived metric is.
int32_t ScaledMetric(int32_t value, double factor) {
    // The cast drops the fraction, so a small character size could give 0; the floor keeps every
    // gap and stroke at one unit or more.
    return std::max<int32_t>(1, static_cast<int32_t>(value * factor));
}

constexpr wchar_t kSumSign = L'\u03A3';
constexpr wchar_t kIntegralSign = L'\u222B';

}  // namespace

// With cw 8 and ch 16 the fraction gap is 4 (from 4.8), the radical stroke 3 (from 3.2), the tick
// 1 (from 1.6), and the extra radical height 1, raised from a truncated 0.8.
dvMath2DMetrics dvMath2DMetrics::FromCharSize(int32_t cw, int32_t ch) {
    dvMath2DMetrics m;
    m.fractionGap = ScaledMetric(ch, 0.3);
    m.fractionMargin = ScaledMetric(cw, 0.5);
    m.barInset = ScaledMetric(cw, 0.25);
    m.parenInset = ScaledMetric(cw, 0.25);
    m.parenWidth = cw;
    m.parenExtraHeight = ScaledMetric(ch, 0.15);
    m.scriptShift = ScaledMetric(ch, 0.5);
    m.radicalStroke = ScaledMetric(cw, 0.4);
    m.radicalTick = ScaledMetric(cw, 0.2);
    m.radicalLeftWidth = ScaledMetric(cw, 0.875);
    m.radicalRightMargin = ScaledMetric(cw, 0.25);
    m.radicalTopGap = ScaledMetric(ch, 0.1);
    m.radicalExtraHeight = ScaledMetric(ch, 0.05);
    return m;
}

// The order matters: the character width and height are read from whatever font is on the DC, so
// the base font must be set before the metrics are derived. Without a DC the fonts stay unset and
// the metrics keep their defaults of 1.
dvMath2D::dvMath2D(dvDC* dc, const dvMathStyle& style) : dc_(dc), font_(style.GetFont()) {
    if (!HasDC()) return;
    for (int level = 0; level < kBigOperatorFont; ++level) fonts_[level] = LevelFont(level);
    fonts_[kBigOperatorFont] = BigOperatorFont();
    dc_->SetFont(fonts_[0]);
    metrics_ = dvMath2DMetrics::FromCharSize(dc_->GetCharWidth(), dc_->GetCharHeight());
}

bool dvMath2D::HasDC() const { return dc_ != nullptr && dc_->HasDC(); }

// A 12 point base gives 12, 9, 6 (from 6.6) and 6 points at levels 0 to 3. Negative levels fall
// through to the full size.
int dvMath2D::LevelPointSize(int basePointSize, int32_t level) {
    double factor = 1.0;
    if (level == 1) {
        factor = 0.75;
    } else if (level == 2) {
        factor = 0.55;
    } else if (level >= 3) {
        factor = 0.5;
    }
    return std::max(1, static_cast<int>(basePointSize * factor));
}

// The size is changed on a copy, so font_ keeps the base size that the other levels are derived
// from. An invalid font is returned as it is, since it has no point size to read.
wxFont dvMath2D::LevelFont(int32_t level) const {
    wxFont font(font_);
    if (font.IsOk()) font.SetPointSize(LevelPointSize(font_.GetPointSize(), level));
    return font;
}

wxFont dvMath2D::BigOperatorFont() const {
    wxFont font(font_);
    if (font.IsOk()) font.SetPointSize(2 * font_.GetPointSize());
    return font;
}

// Clamping to 0 to 3 keeps deep script levels off index 4, which holds the big-operator font.
int dvMath2D::FontIndex(int32_t level) {
    return std::clamp<int32_t>(level, 0, kBigOperatorFont - 1);
}

// Needs a DC, which callers check first. The comparison is with the font now on the toolkit DC,
// not a remembered index, so a font set by someone else in between is noticed.
void dvMath2D::UseFont(int index) {
    // Comparing shares of one font is a pointer test; only another font is set again.
    if (!(dc_->GetDC()->GetFont() == fonts_[index])) dc_->SetFont(fonts_[index]);
}

// On a cache hit the font on the DC is not touched, so a caller that goes on to draw must call
// UseFont itself.
wxSize dvMath2D::CharExtent(wchar_t c, int fontIndex) {
    // The font index fills the upper 32 bits and the character the lower, so one character has a
    // separate entry per font: 'x' (0x78) in font 1 has the key 0x100000078.
    const uint64_t key = (static_cast<uint64_t>(fontIndex) << 32) | static_cast<uint32_t>(c);
    const auto found = extents_.find(key);
    if (found != extents_.end()) return found->second;
    UseFont(fontIndex);
    wxCoord w = 0;
    wxCoord h = 0;
    dc_->GetDC()->GetTextExtent(wxString(c), &w, &h);
    return extents_.emplace(key, wxSize(w, h)).first->second;
}

// --- Measuring --------------------------------------------------------------------------

void dvMath2D::GetTextExtent(const std::wstring& text, int32_t level, int32_t& width,
                             int32_t& height) {
    if (!HasDC()) return;
    const int index = FontIndex(level);
    UseFont(index);
    // Character by character, as DrawText places them, so that measured and drawn agree.
    width = 0;
    height = 0;
    // Widths add up while the height is that of the tallest character. Empty text therefore
    // measures 0 by 0, not one line high.
    for (const wchar_t c : text) {
        const wxSize extent = CharExtent(c, index);
        width += extent.x;
        height = std::max<int32_t>(height, extent.y);
    }
}

// With a DC the gap is the same at every level; the level counts only in the base class's
// fallback.
int32_t dvMath2D::GetFractionGap(int32_t level) {
    return HasDC() ? metrics_.fractionGap : MathDisplaySystem::GetFractionGap(level);
}

int32_t dvMath2D::GetFractionMargin(int32_t level) {
    return HasDC() ? metrics_.fractionMargin : MathDisplaySystem::GetFractionMargin(level);
}

int32_t dvMath2D::GetScriptShift(int32_t level) {
    return HasDC() ? metrics_.scriptShift : MathDisplaySystem::GetScriptShift(level);
}

// Leaves both outputs as they were without a DC, which is why the height getters test for one
// before calling it.
void dvMath2D::GetSignExtent(wchar_t sign, int32_t& width, int32_t& height) {
    if (!HasDC()) return;
    UseFont(kBigOperatorFont);
    const wxSize extent = CharExtent(sign, kBigOperatorFont);
    width = extent.x;
    height = extent.y;
}

int32_t dvMath2D::GetSumSignHeight() {
    if (!HasDC()) return MathDisplaySystem::GetSumSignHeight();
    int32_t width = 0;
    int32_t height = 0;
    GetSignExtent(kSumSign, width, height);
    return height;
}

int32_t dvMath2D::GetIntegralSignHeight() {
    if (!HasDC()) return MathDisplaySystem::GetIntegralSignHeight();
    int32_t width = 0;
    int32_t height = 0;
    GetSignExtent(kIntegralSign, width, height);
    return height;
}

void dvMath2D::GetSumSignSize(int32_t, int32_t& width, int32_t& height) {
    GetSignExtent(kSumSign, width, height);
}

void dvMath2D::GetIntegralSignSize(int32_t, int32_t& width, int32_t& height) {
    GetSignExtent(kIntegralSign, width, height);
}

void dvMath2D::GetRadicalMetrics(int32_t, int32_t contentWidth, int32_t contentHeight,
                                 int32_t& leftWidth, int32_t& topGap, int32_t& totalWidth,
                                 int32_t& totalHeight) {
    if (!HasDC()) return;
    leftWidth = metrics_.radicalLeftWidth;
    topGap = metrics_.radicalTopGap;
    // Content of 50 by 20 with cw 8 and ch 16 gives a width of 50 + 2 + 7 = 59 and a height of 20
    // + 1 + 1 = 22.
    totalWidth = contentWidth + metrics_.radicalRightMargin + metrics_.radicalLeftWidth;
    totalHeight = contentHeight + metrics_.radicalExtraHeight + metrics_.radicalTopGap;
}

void dvMath2D::GetLeftParenSize(int32_t, int32_t, int32_t contentHeight, int32_t& width,
                                int32_t& height) {
    if (!HasDC()) return;
    width = metrics_.parenWidth;
    height = contentHeight + metrics_.parenExtraHeight;
}

// Bars are sized like parentheses, so the two kinds of bracket take equal room around the same
// content.
void dvMath2D::GetBarSize(int32_t level, int32_t contentWidth, int32_t contentHeight,
                          int32_t& width, int32_t& height) {
    GetLeftParenSize(level, contentWidth, contentHeight, width, height);
}

// --- Drawing ----------------------------------------------------------------------------

void dvMath2D::DrawText(const std::wstring& text, int32_t level, int32_t x, int32_t y) {
    if (!HasDC()) return;
    const int index = FontIndex(level);
    UseFont(index);
    for (const wchar_t c : text) {
        dc_->DrawText(wxString(c), x, y);
        // The advance comes from the same cached extent that GetTextExtent adds up. The index is
        // the one set above, so a cache miss here does not change the font for the next character.
        x += CharExtent(c, index).x;
    }
}

void dvMath2D::DrawFractionBar(int32_t, int32_t left, int32_t right, int32_t y) {
    if (!HasDC()) return;
    // Both ends are drawn in by the inset: from 10 to 60 with an inset of 2, the line runs from 12
    // to 58.
    dc_->DrawLine(left + metrics_.barInset, y, right - metrics_.barInset, y);
}

void dvMath2D::DrawLeftParen(int32_t, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!HasDC()) return;
    // The left half of a rounded rectangle twice as wide, cut off by the clip.
    const int32_t left = x + metrics_.parenInset;
    dc_->PushClippingRegion(left, y, width, height);
    // This call goes straight to the toolkit DC, so the drawing switch has to be tested here. The
    // clip is pushed and popped either way, which keeps the two balanced.
    if (dc_->IsDrawingEnabled())
        dc_->GetDC()->DrawRoundedRectangle(left, y, 2 * width, height, width);
    dc_->PopClippingRegion();
}

void dvMath2D::DrawRightParen(int32_t, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!HasDC()) return;
    // The mirror of the left one: the rectangle starts one width before x and the clip keeps its
    // right half. At x 40 with width 8 it spans 32 to 48, and 40 to 48 shows.
    dc_->PushClippingRegion(x, y, width, height);
    if (dc_->IsDrawingEnabled())
        dc_->GetDC()->DrawRoundedRectangle(x - width, y, 2 * width, height, width);
    dc_->PopClippingRegion();
}

void dvMath2D::DrawBar(int32_t, int32_t x, int32_t y, int32_t height) {
    if (!HasDC()) return;
    dc_->DrawLine(x, y, x, y + height);
}

void dvMath2D::DrawRadical(int32_t, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!HasDC()) return;
    const int32_t s = metrics_.radicalStroke;
    const int32_t t = metrics_.radicalTick;
    const int32_t bottom = y + height;
    // The tick starts three eighths of the height above the bottom.
    const int32_t f = static_cast<int32_t>(static_cast<double>(bottom) - 0.375 * height);
    // Four joined strokes: the tick, the short way down, the long way up and the line over the
    // content. With y 100, height 40, tick 1 and stroke 3, from x 0 they pass (0,125), (1,125),
    // (4,140) and (7,100), then run level to the full width.
    dc_->DrawLine(x, f, x + t, f);
    dc_->DrawLine(x + t, f, x + t + s, bottom);
    dc_->DrawLine(x + t + s, bottom, x + t + 2 * s, y);
    dc_->DrawLine(x + t + 2 * s, y, x + width, y);
}

// Pen and brush are copied before being replaced, so the caller's drawing state survives. The
// rectangle is drawn with false and then added to the shape set explicitly as a solid one.
void dvMath2D::FillRecordedRect(const wxRect& r, const wxBrush& brush) {
    const wxPen savedPen = dc_->GetPen();
    const wxBrush savedBrush = dc_->GetBrush();
    dc_->SetPen(*wxTRANSPARENT_PEN);
    dc_->SetBrush(brush);
    dc_->DrawRectangle(r, false);
    dc_->GetShapeSet().AddSolidRect(r);
    // The restoring order of every drawing that borrows the DC: the null pen, then the
    // saved pen, then the saved brush.
    dc_->SetPen(*wxTRANSPARENT_PEN);
    dc_->SetPen(savedPen);
    dc_->SetBrush(savedBrush);
}

void dvMath2D::DrawPlaceholder(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!HasDC()) return;
    FillRecordedRect(wxRect(x, y, width, height), *wxLIGHT_GREY_BRUSH);
}

// The font is set here because a sign measured earlier is answered from the cache without setting
// it.
void dvMath2D::DrawSign(wchar_t sign, int32_t x, int32_t y) {
    if (!HasDC()) return;
    UseFont(kBigOperatorFont);
    dc_->DrawText(wxString(sign), x, y);
}

void dvMath2D::DrawSumSign(int32_t, int32_t x, int32_t y) { DrawSign(kSumSign, x, y); }

void dvMath2D::DrawIntegralSign(int32_t, int32_t x, int32_t y) {
    DrawSign(kIntegralSign, x, y);
}

void dvMath2D::DrawCaret(int32_t x, int32_t top, int32_t bottom) {
    if (!HasDC() || !showCaret_) return;
    const wxPen savedPen = dc_->GetPen();
    // Black at about half opacity, two units wide; only the pen is borrowed, so only the pen is
    // put back.
    dc_->SetPen(wxPen(wxColour(0, 0, 0, 128), 2, wxPENSTYLE_SOLID));
    dc_->DrawLine(x, top, x, bottom);
    dc_->SetPen(savedPen);
}

void dvMath2D::DrawSelection(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!HasDC()) return;
    // The edges are turned into a width and height. The brush has an alpha of 64 out of 255, so
    // where the DC honours alpha the notation under it stays readable.
    FillRecordedRect(wxRect(left, top, right - left, bottom - top),
                     wxBrush(wxColour(0, 0, 0, 64)));
}

}  // namespace qb
