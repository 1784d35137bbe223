#pragma once

// A display with fixed character metrics and no device: every character of level 0
// is charWidth x charHeight pixels, smaller levels scale as a font would (0.75 at
// level 1, 0.55 at level 2, 0.5 deeper), and the derived metrics follow the same
// factors as the screen display. Layout without a window (tests, benchmarks, size
// estimates) goes through it; drawing does nothing.

#include "engine/notation/layout/math_display_system.h"

namespace qb {

class FixedMetricsDisplay : public MathDisplaySystem {
  public:
    FixedMetricsDisplay(int32_t charWidth, int32_t charHeight);

    int32_t CharWidth(int32_t level) const;
    int32_t CharHeight(int32_t level) const;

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

  private:
    // The product truncated to an integer and at least 1, as font metrics are.
    static int32_t Scaled(int32_t value, double factor);

    int32_t cw_;
    int32_t ch_;
};

}  // namespace qb
