#pragma once

// The display of typeset notation on a drawing context: the typesetting objects measure and
// draw themselves through it while it is the current display. Fonts shrink per script
// level; text is measured and drawn one character at a time, so that what is measured is
// exactly what is drawn; bars, radicals and brackets are drawn with the DC's pen, sized by
// metrics derived from the style font's character width and height.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include <wx/font.h>
#include <wx/gdicmn.h>

#include "engine/notation/layout/math_display_system.h"
#include "ui/notation/math_style.h"

namespace qb {

class dvDC;

// The metrics of a display, fixed when it is made from the style font's character width
// cw and height ch (each a truncated product, at least 1).
struct dvMath2DMetrics {
    int32_t fractionGap = 1;           // ch x 0.3
    int32_t fractionMargin = 1;        // cw x 0.5
    int32_t barInset = 1;              // cw x 0.25
    int32_t parenInset = 1;            // cw x 0.25
    int32_t parenWidth = 1;            // cw
    int32_t parenExtraHeight = 1;      // ch x 0.15
    int32_t scriptShift = 1;           // ch x 0.5
    int32_t radicalStroke = 1;         // cw x 0.4
    int32_t radicalTick = 1;           // cw x 0.2
    int32_t radicalLeftWidth = 1;      // cw x 0.875
    int32_t radicalRightMargin = 1;    // cw x 0.25
    int32_t radicalTopGap = 1;         // ch x 0.1
    int32_t radicalExtraHeight = 1;    // ch x 0.05

    static dvMath2DMetrics FromCharSize(int32_t cw, int32_t ch);
};

class dvMath2D : public MathDisplaySystem {
public:
    // Sets the style font on the DC and derives the metrics from it. A null DC, or one
    // without a toolkit DC, gives a display that measures and draws nothing.
    dvMath2D(dvDC* dc, const dvMathStyle& style);

    bool HasDC() const;
    dvDC* GetDC() const { return dc_; }
    const dvMath2DMetrics& GetMetrics() const { return metrics_; }
    // A caller that lays out notation without editing it may hide the caret.
    void SetShowCaret(bool show) { showCaret_ = show; }
    bool GetShowCaret() const { return showCaret_; }

    // The style font at a level: x1 at level 0 and above it, 0.75 at 1, 0.55 at 2, 0.5 at
    // 3 and deeper; truncated, at least 1 point.
    static int LevelPointSize(int basePointSize, int32_t level);
    wxFont LevelFont(int32_t level) const;
    // The style font at twice its size, for sum and integral signs at every level.
    wxFont BigOperatorFont() const;

    void GetTextExtent(const std::wstring& text, int32_t level, int32_t& width,
                       int32_t& height) override;
    int32_t GetFractionGap(int32_t level) override;
    int32_t GetFractionMargin(int32_t level) override;
    int32_t GetScriptShift(int32_t level) override;
    int32_t GetSumSignHeight() override;
    int32_t GetIntegralSignHeight() override;
    void GetSumSignSize(int32_t level, int32_t& width, int32_t& height) override;
    void GetIntegralSignSize(int32_t level, int32_t& width, int32_t& height) override;
    void GetRadicalMetrics(int32_t level, int32_t contentWidth, int32_t contentHeight,
                           int32_t& leftWidth, int32_t& topGap, int32_t& totalWidth,
                           int32_t& totalHeight) override;
    void GetLeftParenSize(int32_t level, int32_t contentWidth, int32_t contentHeight,
                          int32_t& width, int32_t& height) override;
    void GetBarSize(int32_t level, int32_t contentWidth, int32_t contentHeight, int32_t& width,
                    int32_t& height) override;

    void DrawText(const std::wstring& text, int32_t level, int32_t x, int32_t y) override;
    void DrawFractionBar(int32_t level, int32_t left, int32_t right, int32_t y) override;
    void DrawLeftParen(int32_t level, int32_t x, int32_t y, int32_t width,
                       int32_t height) override;
    void DrawRightParen(int32_t level, int32_t x, int32_t y, int32_t width,
                        int32_t height) override;
    void DrawBar(int32_t level, int32_t x, int32_t y, int32_t height) override;
    void DrawRadical(int32_t level, int32_t x, int32_t y, int32_t width,
                     int32_t height) override;
    void DrawPlaceholder(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void DrawSumSign(int32_t level, int32_t x, int32_t y) override;
    void DrawIntegralSign(int32_t level, int32_t x, int32_t y) override;
    void DrawCaret(int32_t x, int32_t top, int32_t bottom) override;
    void DrawSelection(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

private:
    // Fonts 0 to 3 are the level fonts (level 3 and deeper share one), 4 the big operators.
    static constexpr int kBigOperatorFont = 4;
    static int FontIndex(int32_t level);
    // Puts the font on the DC unless it is there already.
    void UseFont(int index);
    // The extent of one character in a font, measured by the toolkit once per display: a
    // formula measures each character when laid out and again when drawn.
    wxSize CharExtent(wchar_t c, int fontIndex);
    // The extent of one sign in the big-operator font.
    void GetSignExtent(wchar_t sign, int32_t& width, int32_t& height);
    void DrawSign(wchar_t sign, int32_t x, int32_t y);
    // A filled rectangle without outline, recorded as a solid rectangle; the DC's pen and
    // brush are put back afterwards.
    void FillRecordedRect(const wxRect& r, const wxBrush& brush);

    dvDC* dc_;
    wxFont font_;
    std::array<wxFont, 5> fonts_;
    std::unordered_map<uint64_t, wxSize> extents_;
    dvMath2DMetrics metrics_;
    bool showCaret_ = true;
};

}  // namespace qb
