/*
 * Turns draw calls into text that a test can compare. Sizes come from the fixed-metrics base
 * class, so positions are predictable, and the overrides only format their arguments and hand them
 * to Log, painting nothing.
 */
#pragma once

// A headless display for layout tests: fixed metrics (characters 8 x 16 pixels at
// level 0) and a log of every draw call, one line each, in call order.

#include <string>
#include <vector>

#include "engine/notation/layout/fixed_metrics_display.h"

namespace qb::layout_test {

class RecordingDisplay : public FixedMetricsDisplay {
  public:
    RecordingDisplay() : FixedMetricsDisplay(8, 16) {}

    // Grows with each logged call and is not cleared here, so a test that draws twice sees both
    // runs unless it empties the list.
    std::vector<std::wstring> calls;

    void DrawText(const std::wstring& text, int32_t level, int32_t x, int32_t y) override {
        // The text is quoted to keep its spaces apart from the numbers: "ab" at level 0, x 8, y 16
        // logs as Text "ab" 0 8 16.
        Log(L"Text \"" + text + L"\"", {level, x, y});
    }
    void DrawFractionBar(int32_t level, int32_t left, int32_t right, int32_t y) override {
        Log(L"FractionBar", {level, left, right, y});
    }
    void DrawLeftParen(int32_t level, int32_t x, int32_t y, int32_t w, int32_t h) override {
        Log(L"LeftParen", {level, x, y, w, h});
    }
    void DrawRightParen(int32_t level, int32_t x, int32_t y, int32_t w, int32_t h) override {
        Log(L"RightParen", {level, x, y, w, h});
    }
    void DrawLeftBrace(int32_t level, int32_t x, int32_t y, int32_t w, int32_t h) override {
        Log(L"LeftBrace", {level, x, y, w, h});
    }
    void DrawRightBrace(int32_t level, int32_t x, int32_t y, int32_t w, int32_t h) override {
        Log(L"RightBrace", {level, x, y, w, h});
    }
    void DrawBar(int32_t level, int32_t x, int32_t y, int32_t h) override {
        Log(L"Bar", {level, x, y, h});
    }
    void DrawRadical(int32_t level, int32_t x, int32_t y, int32_t w, int32_t h) override {
        Log(L"Radical", {level, x, y, w, h});
    }
    void DrawPlaceholder(int32_t x, int32_t y, int32_t w, int32_t h) override {
        // There is no level in this call, so the line's first number is x.
        Log(L"Placeholder", {x, y, w, h});
    }
    void DrawSumSign(int32_t level, int32_t x, int32_t y) override {
        Log(L"SumSign", {level, x, y});
    }
    void DrawIntegralSign(int32_t level, int32_t x, int32_t y) override {
        Log(L"IntegralSign", {level, x, y});
    }
    void DrawCaret(int32_t x, int32_t top, int32_t bottom) override {
        Log(L"Caret", {x, top, bottom});
    }
    void DrawSelection(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        // These are four edges, not a corner with width and height as in the bracket lines.
        Log(L"Selection", {left, top, right, bottom});
    }

  private:
    // The line is taken by value, extended in place and then moved into calls. Every number is
    // preceded by one space, which expected strings must match exactly.
    void Log(std::wstring line, std::initializer_list<int32_t> numbers) {
        for (const int32_t n : numbers) line += L" " + std::to_wstring(n);
        calls.push_back(std::move(line));
    }
};

}  // namespace qb::layout_test
