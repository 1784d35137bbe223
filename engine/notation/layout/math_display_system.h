#pragma once

// The display through which typeset formulas measure and draw themselves. Layout
// objects know nothing of devices: every size, gap and glyph comes from the current
// display, which the drawing layer sets just before it asks a tree to measure, place
// or draw. The base class gives the neutral answers of each operation; a real display
// (fonts per script level, a device context) and the headless one used by tests and
// benchmarks override them.
//
// All sizes and coordinates are device pixels. A level is the script depth of the
// object being measured or drawn: 0 on the main line, one more for every exponent,
// index or limit.

#include <cstdint>
#include <string>

namespace qb {

class MathDisplaySystem {
  public:
    MathDisplaySystem() = default;
    MathDisplaySystem(const MathDisplaySystem&) = delete;
    MathDisplaySystem& operator=(const MathDisplaySystem&) = delete;
    // Displays are deleted through this class by the drawing layer.
    virtual ~MathDisplaySystem() = default;

    // --- Measuring (the operations are declared in their slot order) ---------------
    // The extent of the first count characters: the whole text when count reaches its
    // length, the empty text when count is 0 or less.
    virtual void GetPrefixExtent(const std::wstring& text, int32_t count, int32_t level,
                                 int32_t& width, int32_t& height);
    virtual void GetTextExtent(const std::wstring& text, int32_t level, int32_t& width,
                               int32_t& height);
    // Vertical space holding a fraction bar.
    virtual int32_t GetFractionGap(int32_t level);
    // Horizontal space added on each side of a fraction.
    virtual int32_t GetFractionMargin(int32_t level);
    // Band at a fraction's sides in which a click does not enter it.
    virtual int32_t GetFractionHitMargin(int32_t level);
    // Overlap of an exponent or index with its base.
    virtual int32_t GetScriptShift(int32_t level);
    virtual int32_t GetArrayRowGap(int32_t level);
    virtual int32_t GetArrayColumnGap(int32_t level);
    virtual int32_t GetSumSignHeight();
    virtual int32_t GetIntegralSignHeight();
    virtual void GetSumSignSize(int32_t level, int32_t& width, int32_t& height);
    virtual void GetIntegralSignSize(int32_t level, int32_t& width, int32_t& height);
    // The radicand's offset inside a root (leftWidth, topGap) and the root's size.
    virtual void GetRadicalMetrics(int32_t level, int32_t contentWidth, int32_t contentHeight,
                                   int32_t& leftWidth, int32_t& topGap, int32_t& totalWidth,
                                   int32_t& totalHeight);
    // The glyph box of a bracket around content of the given size.
    virtual void GetLeftParenSize(int32_t level, int32_t contentWidth, int32_t contentHeight,
                                  int32_t& width, int32_t& height);
    virtual void GetRightParenSize(int32_t level, int32_t contentWidth, int32_t contentHeight,
                                   int32_t& width, int32_t& height);
    virtual void GetBarSize(int32_t level, int32_t contentWidth, int32_t contentHeight,
                            int32_t& width, int32_t& height);
    // The size of an empty slot: the extent of the text "a".
    virtual void GetPlaceholderExtent(int32_t level, int32_t& width, int32_t& height);

    // --- Drawing ------------------------------------------------------------------
    // The text with its top-left corner at (x, y).
    virtual void DrawText(const std::wstring& text, int32_t level, int32_t x, int32_t y);
    virtual void DrawFractionBar(int32_t level, int32_t left, int32_t right, int32_t y);
    virtual void DrawLeftParen(int32_t level, int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void DrawRightParen(int32_t level, int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void DrawLeftBrace(int32_t level, int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void DrawRightBrace(int32_t level, int32_t x, int32_t y, int32_t width, int32_t height);
    // A vertical line from (x, y) to (x, y + height).
    virtual void DrawBar(int32_t level, int32_t x, int32_t y, int32_t height);
    virtual void DrawRadical(int32_t level, int32_t x, int32_t y, int32_t width, int32_t height);
    // A filled box marking an empty slot.
    virtual void DrawPlaceholder(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void DrawSumSign(int32_t level, int32_t x, int32_t y);
    virtual void DrawIntegralSign(int32_t level, int32_t x, int32_t y);

    // --- Caret and selection of the formula editor ----------------------------------
    virtual void DrawCaret(int32_t x, int32_t top, int32_t bottom);
    virtual void DrawSelection(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Drawing a mark again removes it.
    virtual void EraseCaret(int32_t x, int32_t top, int32_t bottom);
    virtual void EraseSelection(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual void MoveCaret(int32_t oldX, int32_t oldTop, int32_t oldBottom, int32_t newX,
                           int32_t newTop, int32_t newBottom);
    virtual void MoveSelection(int32_t oldLeft, int32_t oldTop, int32_t oldRight, int32_t oldBottom,
                               int32_t newLeft, int32_t newTop, int32_t newRight,
                               int32_t newBottom);

    // The display every layout object measures and draws through. Set and read on the
    // thread that draws; it is not cleared after use.
    static MathDisplaySystem* Current();
    static void SetCurrent(MathDisplaySystem* display);
};

// Makes a display current for one scope and restores the previous one.
class CurrentMathDisplay {
  public:
    explicit CurrentMathDisplay(MathDisplaySystem& display)
        : previous_(MathDisplaySystem::Current()) {
        MathDisplaySystem::SetCurrent(&display);
    }
    ~CurrentMathDisplay() { MathDisplaySystem::SetCurrent(previous_); }
    CurrentMathDisplay(const CurrentMathDisplay&) = delete;
    CurrentMathDisplay& operator=(const CurrentMathDisplay&) = delete;

  private:
    MathDisplaySystem* previous_;
};

// The display of layout code: the current one, or a display with the base class's
// answers when none is set, so that measuring without a device gives defined sizes
// instead of dereferencing null.
MathDisplaySystem& ActiveMathDisplay();

}  // namespace qb
