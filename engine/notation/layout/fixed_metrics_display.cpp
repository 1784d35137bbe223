/*
 * Computes sizes for formula layout from one character cell, without a device. Text takes the cell
 * scaled by script level, times the number of characters, while gaps, radicals, brackets and big
 * operators are derived from the unscaled cell whatever the level. The constructor keeps both cell
 * sides at 1 or more and Scaled does the same for its products, so no scaled metric drops to zero.
 */
#include "engine/notation/layout/fixed_metrics_display.h"

#include <algorithm>

namespace qb {

namespace {

// Font scale of a script level.
double LevelScale(int32_t level) {
    if (level <= 0) return 1.0;
    if (level == 1) return 0.75;
    if (level == 2) return 0.55;
    return 0.5;
}

}  // namespace

FixedMetricsDisplay::FixedMetricsDisplay(int32_t charWidth, int32_t charHeight)
    : cw_(std::max(charWidth, 1)), ch_(std::max(charHeight, 1)) {}

int32_t FixedMetricsDisplay::Scaled(int32_t value, double factor) {
    // The cast drops the fraction instead of rounding: a height of 16 at level 2 is 8.8 and
    // becomes 8.
    return std::max(static_cast<int32_t>(value * factor), 1);
}

int32_t FixedMetricsDisplay::CharWidth(int32_t level) const {
    return Scaled(cw_, LevelScale(level));
}
int32_t FixedMetricsDisplay::CharHeight(int32_t level) const {
    return Scaled(ch_, LevelScale(level));
}

void FixedMetricsDisplay::GetTextExtent(const std::wstring& text, int32_t level, int32_t& width,
                                        int32_t& height) {
    width = CharWidth(level) * static_cast<int32_t>(text.size());
    // Empty text has no height as well as no width, so it adds nothing to a line.
    height = text.empty() ? 0 : CharHeight(level);
}

int32_t FixedMetricsDisplay::GetFractionGap(int32_t) { return Scaled(ch_, 0.3); }
int32_t FixedMetricsDisplay::GetFractionMargin(int32_t) { return Scaled(cw_, 0.5); }
int32_t FixedMetricsDisplay::GetScriptShift(int32_t) { return Scaled(ch_, 0.5); }

// The big operators are drawn in a font of twice the point size, at every level.
int32_t FixedMetricsDisplay::GetSumSignHeight() { return 2 * ch_; }
int32_t FixedMetricsDisplay::GetIntegralSignHeight() { return 2 * ch_; }
void FixedMetricsDisplay::GetSumSignSize(int32_t, int32_t& width, int32_t& height) {
    width = 2 * cw_;
    height = 2 * ch_;
}
void FixedMetricsDisplay::GetIntegralSignSize(int32_t level, int32_t& width, int32_t& height) {
    GetSumSignSize(level, width, height);
}

void FixedMetricsDisplay::GetRadicalMetrics(int32_t, int32_t contentWidth, int32_t contentHeight,
                                            int32_t& leftWidth, int32_t& topGap,
                                            int32_t& totalWidth, int32_t& totalHeight) {
    leftWidth = Scaled(cw_, 0.875);
    topGap = Scaled(ch_, 0.1);
    // Uses leftWidth, so that has to be set first. With 8 pixel characters the left part is 7 and
    // the right margin 2, making the root 9 wider than its content.
    totalWidth = contentWidth + Scaled(cw_, 0.25) + leftWidth;
    totalHeight = contentHeight + Scaled(ch_, 0.05) + topGap;
}

void FixedMetricsDisplay::GetLeftParenSize(int32_t, int32_t, int32_t contentHeight, int32_t& width,
                                           int32_t& height) {
    width = cw_;
    height = contentHeight + Scaled(ch_, 0.15);
}

void FixedMetricsDisplay::GetBarSize(int32_t level, int32_t contentWidth, int32_t contentHeight,
                                     int32_t& width, int32_t& height) {
    GetLeftParenSize(level, contentWidth, contentHeight, width, height);
}

}  // namespace qb
